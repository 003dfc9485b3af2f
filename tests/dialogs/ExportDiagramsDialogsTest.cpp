// The export diagrams dialogs: the fields enabled by the format, the choice and the caption;
// the browse buttons starting at the typed path; the layout text as the export reads it; and
// the advanced settings, which only OK stores.

#include "SettingsDialogsSupport.h"

#include "dialogs/DiagramDialogs.h"
#include "dialogs/ExportDiagramsDialogs.h"
#include "foundation/Options.h"

#include <wx/slider.h>

namespace {

const char* const kGame = "(;GM[1]FF[4]SZ[9];B[aa];W[bb])";

class ExportDiagramsDialogsTest : public SettingsDialogTest
{
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class ExportDiagramsDialogsScreenTest : public ExportDiagramsDialogsTest
{
};

TEST_F(ExportDiagramsDialogsScreenTest, FormatChoiceAndCaptionEnableTheirFieldsAsOneTable)
{
    struct Seen
    {
        bool epsFile, appendName, pdfFile, gameInfo, allGames, toPlay, comment;
    };
    auto look = [](wxDialog& d) {
        return Seen{IsEnabledIn(d, 1300) && IsEnabledIn(d, 1318), IsEnabledIn(d, 1322),
                    IsEnabledIn(d, 1317) && IsEnabledIn(d, 1320), IsEnabledIn(d, 1312), IsEnabledIn(d, 1315),
                    IsEnabledIn(d, 1323), IsEnabledIn(d, 1326)};
    };
    for (const int games : {1, 2}) {
        SCOPED_TRACE(std::to_string(games) + " games");
        QueuedDialogsUi ui;
        ui.OpenSgf(games == 2 ? std::string(kGame) + kGame : std::string(kGame));
        SetOption(Opt::ExportFormat, 0);
        SetOption(Opt::ExportWhat, 0);
        SetOption(Opt::ExportCaption, 1);
        ExportDiagramsDialog dialog(ui);
        DialogDriver driver;
        std::vector<Seen> seen;
        driver.Inspect([&](wxDialog& d) { seen.push_back(look(d)); })
            .Click(1308).Inspect([&](wxDialog& d) { seen.push_back(look(d)); })
            .Click(1304).Click(1311).Inspect([&](wxDialog& d) { seen.push_back(look(d)); });
        if (games == 2)
            driver.Shoot("export-diagrams");
        driver.Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_TRUE(seen[0].epsFile && seen[0].appendName);
        EXPECT_FALSE(seen[0].pdfFile || seen[0].gameInfo || seen[0].allGames);
        EXPECT_TRUE(seen[0].toPlay && seen[0].comment);
        EXPECT_FALSE(seen[1].epsFile || seen[1].appendName) << "PDF chosen";
        EXPECT_TRUE(seen[1].pdfFile && seen[1].gameInfo);
        EXPECT_EQ(seen[2].allGames, games == 2) << "all diagrams chosen";
        EXPECT_FALSE(seen[2].toPlay || seen[2].comment) << "no caption";
        EXPECT_EQ(dialog.format, 1);
        EXPECT_EQ(dialog.what, 1);
        EXPECT_EQ(dialog.caption, 0);
    }
}

// Browsing starts at the path typed, not the one the dialog opened with, and shows the path
// chosen; Cancel of the file dialog keeps what was typed.
TEST_F(ExportDiagramsDialogsTest, BrowsingStartsAtTheTypedPath)
{
    QueuedDialogsUi ui;
    ui.OpenSgf(kGame);
    SetOption(Opt::ExportFormat, 0);
    ui.fileAnswers.push_back("/tmp/chosen.eps");
    ExportDiagramsDialog dialog(ui);
    DialogDriver driver;
    std::string shown;
    driver.Type(1300, "/tmp/typed.eps").Click(1318).Inspect([&](wxDialog& d) { shown = TextOf(d, 1300); })
        .Click(1308).Type(1317, "/tmp/typed.pdf").Click(1320).Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    ASSERT_EQ(ui.fileRequests.size(), 2u);
    EXPECT_EQ(ui.fileRequests[0].path, u"/tmp/typed.eps");
    EXPECT_EQ(ui.fileRequests[0].defaultExtension, u"eps");
    EXPECT_FALSE(ui.fileRequests[0].open);
    EXPECT_TRUE(ui.fileRequests[0].overwritePrompt);
    EXPECT_EQ(ui.fileRequests[0].filter, u"Encapsulated PostScript (*.eps)\t*.eps\t");
    EXPECT_EQ(ui.fileRequests[1].path, u"/tmp/typed.pdf");
    EXPECT_EQ(ui.fileRequests[1].defaultExtension, u"pdf");
    EXPECT_EQ(shown, "/tmp/chosen.eps");
    EXPECT_EQ(Utf8Of(dialog.epsFile), "/tmp/chosen.eps");
    EXPECT_EQ(Utf8Of(dialog.pdfFile), "/tmp/typed.pdf");
}

TEST_F(ExportDiagramsDialogsTest, LayoutTextsAsTheExportReadsThemAsOneTable)
{
    const struct
    {
        const char* text;
        int columns;
        int rows;
    } cases[] = {
        {"3 x 4 (12)", 3, 4}, {"99 x 2", 50, 2}, {"0 x 7", 1, 7},      {"11520 twips (Full page)", 11520, -1},
        {"303 twips", 303, -1}, {"twips", 1, 1}, {"", 1, 1},           {"x x y", 1, 1},
    };
    for (const auto& c : cases) {
        int columns = 0, rows = 0;
        ReadExportLayout(WideOf(c.text), columns, rows);
        EXPECT_EQ(columns, c.columns) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

// "More..." opens the advanced settings over the dialog: Defaults then Cancel stores nothing;
// OK stores the sliders, the check box and the texts.
TEST_F(ExportDiagramsDialogsScreenTest, AdvancedSettingsStoreOnlyOnOk)
{
    const int sliderOptions[] = {Opt::ExportLines, Opt::ExportEdges, Opt::ExportMarks, Opt::ExportStones, Opt::ExportHoshi};
    for (int option : sliderOptions)
        SetOption(option, 70);
    SetOption(Opt::ExportBoldNumbers, 0);
    SetStringOption(Opt::BeforeToPlay, WideOf(" / "));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QueuedDialogsUi ui;
        ui.OpenSgf(kGame);
        ExportDiagramsDialog dialog(ui);
        DialogDriver outer, more;
        outer.Click(1325).Click(2);
        int lines = -1;
        std::string separator;
        more.Click(1902).Inspect([&](wxDialog& d) {
            lines = static_cast<wxSlider*>(FindWindowIn(d, 1910))->GetValue();
            separator = TextOf(d, 1903);
        });
        if (ok) {
            more.Inspect([](wxDialog& d) { static_cast<wxSlider*>(FindWindowIn(d, 1906))->SetValue(35); })
                .Type(1925, "^ at ^").Shoot("export-more").Click(1);
        } else {
            more.Click(2);
        }
        EXPECT_EQ(Run(ui, dialog, outer, {&more}), 2);
        EXPECT_FALSE(more.LeftOpen());
        EXPECT_EQ(lines, GetOptionDefault(Opt::ExportLines));
        EXPECT_EQ(separator, "  -  ");
        if (!ok) {
            for (int option : sliderOptions)
                EXPECT_EQ(GetOption(option), 70);
            EXPECT_EQ(GetOption(Opt::ExportBoldNumbers), 0);
            EXPECT_EQ(Utf8Of(GetStringOption(Opt::BeforeToPlay)), " / ");
        } else {
            EXPECT_EQ(GetOption(Opt::ExportStones), 35);
            EXPECT_EQ(GetOption(Opt::ExportLines), GetOptionDefault(Opt::ExportLines));
            EXPECT_EQ(GetOption(Opt::ExportBoldNumbers), GetOptionDefault(Opt::ExportBoldNumbers) != 0 ? 1 : 0);
            EXPECT_EQ(Utf8Of(GetStringOption(Opt::BeforeToPlay)), "  -  ");
            EXPECT_EQ(Utf8Of(GetStringOption(Opt::MoveNAtM)), "^ at ^");
        }
    }
}

// A damaged stored choice opens as the first choice, so that OK never stores "none".
TEST_F(ExportDiagramsDialogsTest, StoredChoicesOutOfRangeOpenAsTheFirst)
{
    QueuedDialogsUi ui;
    ui.OpenSgf(kGame);
    SetOption(Opt::ExportWhat, 7);
    SetOption(Opt::DiagramIndex, -2);
    ExportDiagramsDialog exportDialog(ui);
    NewDiagramDialog insertDialog(ui);
    DialogDriver exportDriver, insertDriver;
    exportDriver.Click(1);
    insertDriver.Click(1);
    EXPECT_EQ(Run(ui, exportDialog, exportDriver), 1);
    EXPECT_EQ(Run(ui, insertDialog, insertDriver), 1);
    EXPECT_EQ(exportDialog.what, 0);
    EXPECT_EQ(insertDialog.choice, 0);
}

} // namespace
