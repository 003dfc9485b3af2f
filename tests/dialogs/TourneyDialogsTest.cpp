// The tourney, analyse-game and export-list dialogs: what they open with, what they grey,
// the values they refuse, the choosers they ask, and what OK stores.

#include "LibraryDialogTestSupport.h"

#include "dialogs/TourneyDialogs.h"
#include "foundation/Options.h"
#include "library/TourneySettings.h"

namespace {

// Runs the tourney, analyse-game and export-list dialogs under a driver whose steps are queued
// before the dialog opens. Inspect steps copy control states into local variables during the run,
// and the expectations compare them once Run has returned. File choosers are answered from a queue
// in the user interface, which also records each request, so answers must be queued before Run.
// The tourney dialog is judged by the options it stores, the other two by their public fields.
class TourneyDialogsTest : public LibraryDialogTest
{
};

// Builds a tourney that differs between tests only in its length and the games already played.
// Colour swapping starts switched on, which is why a single click on SwapId later ends in a stored
// 0.
TourneySettings TourneyOf(int games, int played)
{
    return TourneySettings(games, 1.0, LibWide("GNU Go"), LibWide("Mivorel"), LibWide("/tmp/openings.sgf"),
                           LibWide("club"), true, played);
}

// The controls that are greyed while a tourney continues. The expected vectors take their length
// from this array, so an id added here is checked without further changes.
constexpr int kPlayerControls[] = {TourneyDialog::ProgramId, TourneyDialog::OpponentId, TourneyDialog::OpeningsId,
                                   TourneyDialog::SkipId, TourneyDialog::BrowseId, TourneyDialog::SwapId};
// The counterpart: these must stay editable while a tourney continues.
constexpr int kAlwaysEditable[] = {TourneyDialog::GameCountId, TourneyDialog::TimeFactorId, TourneyDialog::CommentId};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class TourneyDialogsScreenTest : public TourneyDialogsTest
{
};

// A finished tourney cannot be continued; one under way opens continuing, with the players,
// positions, skip count and swap greyed, and "Start new tourney" brings them back.
TEST_F(TourneyDialogsScreenTest, ContinuingGreysThePlayersAndAFinishedTourneyCannotContinue)
{
    {
        TourneyDialog dialog(Ui());
        // All 10 of 10 games are played, so nothing is left to continue: the dialog must open on a
        // new tourney with the player fields enabled.
        dialog.SetFromTourney(TourneyOf(10, 10));
        DialogDriver driver;
        // Each flag starts with the opposite of what is expected, so the test also fails when the
        // Inspect step never runs.
        bool newChosen = false, continueEnabled = true, programEnabled = false;
        driver.Inspect([&](wxDialog& d) {
            newChosen = LibChecked(d, TourneyDialog::NewId);
            continueEnabled = LibEnabled(d, TourneyDialog::ContinueId);
            programEnabled = LibEnabled(d, TourneyDialog::ProgramId);
        }).Click(2);
        EXPECT_EQ(Run(dialog, driver), 2);
        EXPECT_TRUE(newChosen);
        EXPECT_FALSE(continueEnabled);
        EXPECT_TRUE(programEnabled);
    }
    TourneyDialog dialog(Ui());
    // With 3 of 10 games played the dialog opens on continuing. The steps look at that state,
    // switch to a new tourney, look again and switch back before OK, so startKind must end as 1.
    dialog.SetFromTourney(TourneyOf(10, 3));
    DialogDriver driver;
    std::vector<bool> greyedWhileContinuing, editableWhileContinuing, enabledAfterNew;
    driver.Inspect([&](wxDialog& d) {
        for (int id : kPlayerControls)
            greyedWhileContinuing.push_back(!LibEnabled(d, id));
        for (int id : kAlwaysEditable)
            editableWhileContinuing.push_back(LibEnabled(d, id));
    }).Shoot("tourney").Click(TourneyDialog::NewId).Inspect([&](wxDialog& d) {
        for (int id : kPlayerControls)
            enabledAfterNew.push_back(LibEnabled(d, id));
    }).Click(TourneyDialog::ContinueId).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    // Comparing whole vectors also checks their length: a skipped Inspect leaves an empty vector,
    // which does not match.
    EXPECT_EQ(greyedWhileContinuing, std::vector<bool>(std::size(kPlayerControls), true));
    EXPECT_EQ(editableWhileContinuing, std::vector<bool>(std::size(kAlwaysEditable), true));
    EXPECT_EQ(enabledAfterNew, std::vector<bool>(std::size(kPlayerControls), true));
    EXPECT_EQ(dialog.startKind, 1);
}

// Values typed and OK: refused ones keep the dialog open with the message naming the bounds;
// good ones land in options 260 to 266.
TEST_F(TourneyDialogsTest, RefusesCountsAndFactorsOutOfRangeAndStoresTheRest)
{
    const struct
    {
        int control;
        const char* typed;
        // Numbers outside the range get the message, text that is no number only the beep. "1e9"
        // is read as a number in exponent form, so it is refused with the range message and not
        // like "half".
        const char* message;  // "" for a beep alone
    } refused[] = {
        {TourneyDialog::GameCountId, "32001", "Please enter a valid value (from 0 to 32000)."},
        {TourneyDialog::SkipId, "-1", "Please enter a valid value (from 0 to 32000)."},
        {TourneyDialog::GameCountId, "ten", ""},
        {TourneyDialog::TimeFactorId, "0", "Please enter a valid value (from 0.010 to 100.000)."},
        {TourneyDialog::TimeFactorId, "1e9", "Please enter a valid value (from 0.010 to 100.000)."},
        {TourneyDialog::TimeFactorId, "half", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.typed));
        // The user interface is shared by all cases, so messages of the previous case would spoil
        // the count below.
        Ui().ClearMessages();
        TourneyDialog dialog(Ui());
        dialog.SetFromTourney(TourneyOf(10, 0));
        DialogDriver driver;
        driver.Type(c.control, c.typed).Click(1);
        EXPECT_EQ(Run(dialog, driver), 2);
        EXPECT_TRUE(driver.LeftOpen());
        if (*c.message) {
            ASSERT_EQ(Ui().Messages().size(), 1u);
            EXPECT_EQ(LibUtf8(Ui().Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(Ui().Messages().empty());
        }
        // The game count option is looked at in every case, also when another field was refused:
        // one bad field must keep the whole dialog from storing.
        EXPECT_EQ(GetOption(Opt::TourneyNumGames), GetOptionDefault(Opt::TourneyNumGames)) << "nothing stored";
    }

    TourneyDialog dialog(Ui());
    dialog.SetFromTourney(TourneyOf(10, 0));
    // Spaces and an umlaut in the path show that it passes unchanged from the chooser through the
    // edit into the option.
    const std::string openings = m_options->Folder() + "/Partien mit Leerzeichen/Eröffnungen.sgf";
    Ui().QueueFileAnswer(LibWide(openings));
    DialogDriver driver;
    std::string shownOpenings;
    driver.Type(TourneyDialog::GameCountId, "32000")
        .Type(TourneyDialog::TimeFactorId, "0.5")
        .Type(TourneyDialog::ProgramId, "Engine A")
        .Type(TourneyDialog::CommentId, "autumn")
        .Click(TourneyDialog::BrowseId)
        .Inspect([&](wxDialog& d) { shownOpenings = LibShown(d, TourneyDialog::OpeningsId); })
        .Click(TourneyDialog::SwapId)
        .Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    ASSERT_EQ(Ui().FileRequests().size(), 1u);
    const auto& request = Ui().FileRequests()[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(LibUtf8(request.defaultExtension), "sgf");
    EXPECT_EQ(LibUtf8(request.filter), "SGF Files (*.sgf;*.mwc)\t*.sgf;*.mwc;\t");
    // The recorded request holds the path the chooser was opened with, not the answer it gave;
    // that one is compared with the edit's text in the next line.
    EXPECT_EQ(LibUtf8(request.path), "/tmp/openings.sgf") << "the chooser starts at the typed file";
    EXPECT_EQ(shownOpenings, openings);
    // The factor is stored as text with three decimals, so the typed "0.5" comes back as "0.500".
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TourneyTimeFactor)), "0.500");
    EXPECT_EQ(GetOption(Opt::TourneyNumGames), 32000);
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TourneyProgram)), "Engine A");
    // The opponent was not typed over, and OK stores it all the same from the tourney the dialog
    // was filled with.
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TourneyOpponent)), "Mivorel");
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TourneyStartPos)), openings);
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::TourneyComment)), "autumn");
    EXPECT_EQ(GetOption(Opt::TourneySwapColors), 0);
    EXPECT_EQ(dialog.startKind, 0);
}

// The time per move: 0.0005 beeps without a message, 2.5 is taken; with one game "All games"
// is greyed but keeps its check. Cancel stores nothing anywhere.
TEST_F(TourneyDialogsScreenTest, AnalyzeGameRefusesTinyTimesSilentlyAndKeepsAGreyedCheck)
{
    SetOption(Opt::AnalyzeAllGames, 1);
    SetOption(Opt::AnalyzeMainLine, 0);
    // The record holds a single game, which is what greys "All games" although its option was set
    // to 1 above.
    Ui().OpenSgf("(;GM[1]SZ[19];B[dd])");
    AnalyzeGameDialog dialog(Ui());
    EXPECT_EQ(dialog.movesKind, 1);
    DialogDriver driver;
    bool allEnabled = true, allChecked = false;
    // The first OK meets 0.0005 and must leave the dialog open, or the following steps would find
    // nothing to act on. The second OK, after 2.5 and the click on the main line, ends it.
    driver.Inspect([&](wxDialog& d) {
        allEnabled = LibEnabled(d, AnalyzeGameDialog::AllGamesId);
        allChecked = LibChecked(d, AnalyzeGameDialog::AllGamesId);
    }).Shoot("analyze-game").Type(AnalyzeGameDialog::SecondsId, "0.0005").Click(1)
        .Type(AnalyzeGameDialog::SecondsId, "2.5").Click(AnalyzeGameDialog::MainLineId).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_FALSE(allEnabled);
    EXPECT_TRUE(allChecked);
    // Exactly one beep: the refused 0.0005 gives it, the accepted 2.5 adds none.
    EXPECT_EQ(Ui().Beeps().size(), 1u);
    EXPECT_TRUE(Ui().Messages().empty());
    EXPECT_FLOAT_EQ(dialog.secondsPerMove, 2.5f);
    // The greyed check box still counts, so the caller gets 1 even with one game.
    EXPECT_EQ(dialog.allGames, 1);
    EXPECT_EQ(dialog.movesKind, 0);
    // movesKind went from 1 to 0 through the click on the main line, so a dialog that saved its
    // choice would have changed this option.
    EXPECT_EQ(GetOption(Opt::AnalyzeMainLine), 0) << "the dialog writes no option";
}

TEST_F(TourneyDialogsScreenTest, ExportListAsksASaveDialogWithOverwritePrompt)
{
    SetStringOption(Opt::WriteStatFile, LibWide("/tmp/list.txt"));
    ExportStatDialog dialog(Ui());
    Ui().QueueFileAnswer(LibWide("/tmp/Spiele ü/list.xls"));
    // The two answers serve the two clicks on Browse in order: the first picks a file, the second
    // stands for a cancelled chooser.
    Ui().QueueFileAnswer(std::nullopt);
    DialogDriver driver;
    driver.Shoot("export-statistics").Click(ExportStatDialog::BrowseId).Click(ExportStatDialog::BrowseId)
        .Click(ExportStatDialog::ShowId).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    ASSERT_EQ(Ui().FileRequests().size(), 2u);
    const auto& request = Ui().FileRequests()[0];
    EXPECT_FALSE(request.open);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(LibUtf8(request.defaultExtension), "txt");
    // Each file type is a description and its patterns, both ended by a tab. The chosen .xls name
    // is kept although the default extension is txt.
    EXPECT_EQ(LibUtf8(request.filter),
              "Text (Tab delimited) (*.txt)\t*.txt;\tMicrosoft Excel Workbook (*.xls)\t*.xls;\t");
    EXPECT_EQ(LibUtf8(request.path), "/tmp/list.txt");
    EXPECT_EQ(LibUtf8(dialog.statFile), "/tmp/Spiele ü/list.xls") << "a cancelled chooser keeps the chosen file";
    // The box opens as the option says and one click turns it over, so the expected value is the
    // opposite of the option, whatever its default is.
    EXPECT_EQ(dialog.showFile, GetOption(Opt::GameListShowFile) != 0 ? 0 : 1);
}

} // namespace
