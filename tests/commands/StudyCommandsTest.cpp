// Move marks, guessing, the games-list export and the longest moves.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "commands/NavigationCommands.h"
#include "commands/StudyCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/Property.h"

namespace {

class StudyTest : public TreeCommandTest
{
protected:
    // Opens sgf with its games in one collection file, unmodified.
    void OpenInFile(const char* sgf)
    {
        Node root = Open(sgf);
        m_files.AddFile({root});
    }

    int Style() { return Ui().Record().GetMarkupFlags(); }
    void SetStyle(int style) { Ui().SetMarkupStyle(style); }
    bool Checked(int mode)
    {
        ShowNextMoveCmd command(&Ui(), mode);
        return Ui().IsChecked(command);
    }
    // The message ids waiting in the queue, taken out of it.
    std::vector<int> PendingIds()
    {
        std::vector<int> ids;
        while (auto record = TakePendingError())
            ids.push_back(record->id);
        return ids;
    }

    InstalledFiles m_files;
};

// Each row: the style and guessing before, the menu entry, the style and guessing after and
// the check marks of the four entries afterwards.
TEST_F(StudyTest, ShowNextMoveModes)
{
    struct Case
    {
        int style;
        bool guessing;
        int mode;
        int styleAfter;
        bool guessingAfter;
        const char* checks;   // modes 0 to 3
    };
    const Case cases[] = {
        {0, false, 0, 2, false, "-X--"},
        {2, false, 0, 0, false, "X-X-"},
        {1, true, 0, 1, false, "X--X"},
        {0, true, 0, 2, false, "-X--"},
        {0, false, 3, 5, false, "X--X"},
        {5, true, 2, 0, false, "X-X-"},
        {4, false, 1, 6, false, "-X--"},
    };
    SetOptionForTest(Opt::SaveMarkup, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("style " + std::to_string(c.style) + " mode " + std::to_string(c.mode));
        Open("(;SZ[9];B[ee])");
        SetStyle(c.style);
        Ui().SetGuessing(c.guessing);
        ASSERT_TRUE(Run<ShowNextMoveCmd>(c.mode));
        EXPECT_EQ(Style(), c.styleAfter);
        EXPECT_EQ(Ui().IsGuessing(), c.guessingAfter);
        std::string checks;
        for (int mode = 0; mode < 4; ++mode)
            checks += Checked(mode) ? 'X' : '-';
        EXPECT_EQ(checks, c.checks);
        if (c.styleAfter != c.style)
        {
            EXPECT_EQ(GetOption(Opt::AutoMarkup), (c.styleAfter & 2) ? 0 : 1);
            EXPECT_EQ(GetOption(Opt::MarkupAlternate), c.styleAfter & 1);
            EXPECT_EQ(GetOption(Opt::MarkupUppercase), (c.styleAfter & 4) ? 1 : 0);
        }
    }
}

// With SaveMarkup the root gets ST and the file is modified when the value changes; without
// it ST goes and the modified flag stays as it was.
TEST_F(StudyTest, ShowNextMoveStoresTheStyleAsSaveMarkupSays)
{
    OpenInFile("(;SZ[9]ST[2];B[ee])");
    SetStyle(2);
    SetOptionForTest(Opt::SaveMarkup, 0);
    ASSERT_TRUE(Run<ShowNextMoveCmd>(0));
    EXPECT_FALSE(At("0").HasProp(Prop::ST));
    EXPECT_FALSE(Ui().IsFileModified());

    SetOptionForTest(Opt::SaveMarkup, 1);
    ASSERT_TRUE(Run<ShowNextMoveCmd>(3));
    EXPECT_EQ(At("0").GetIntProp(Prop::ST), 5);
    EXPECT_TRUE(Ui().IsFileModified());
    Ui().SetFileModified(false);
    // Already style 5: nothing happens.
    ASSERT_TRUE(Run<ShowNextMoveCmd>(3));
    EXPECT_FALSE(Ui().IsFileModified());
}

TEST_F(StudyTest, GuessingHidesTheNextMovesAndShowsThemAgain)
{
    SetOptionForTest(Opt::SaveMarkup, 0);
    Open("(;SZ[9];B[ee])");
    SetStyle(0);
    GuessNextMoveCmd guess(&Ui());
    ASSERT_TRUE(Ui().Perform(guess));
    EXPECT_TRUE(Ui().IsGuessing());
    EXPECT_TRUE(Ui().IsChecked(guess));
    EXPECT_EQ(Style(), 2);
    ASSERT_TRUE(Run<GuessNextMoveCmd>());
    EXPECT_FALSE(Ui().IsGuessing());
    EXPECT_EQ(Style(), 0);

    // With the alternate style only the guess byte changes.
    SetStyle(1);
    ASSERT_TRUE(Run<GuessNextMoveCmd>());
    EXPECT_TRUE(Ui().IsGuessing());
    EXPECT_EQ(Style(), 1);

    // Markup was off when guessing began: it stays off afterwards.
    Ui().SetGuessing(false);
    SetStyle(2);
    ASSERT_TRUE(Run<GuessNextMoveCmd>());
    ASSERT_TRUE(Run<GuessNextMoveCmd>());
    EXPECT_EQ(Style(), 2);
}

TEST_F(StudyTest, ResetGuessClearsCountersAndMarks)
{
    for (int option : {Opt::GuessRight, Opt::GuessWrong, Opt::GuessNear, Opt::GuessSoon})
        SetOptionForTest(option, 3);
    // No game: the counters only.
    ASSERT_TRUE(Run<ResetGuessCmd>());
    EXPECT_EQ(GetOption(Opt::GuessWrong), 0);

    std::vector<Node> roots = Ui().OpenSgf("(;SZ[9];B[ee];W[gg])(;SZ[9];B[cc])");
    m_files.AddFile(roots);
    SetOptionForTest(Opt::GuessRight, 5);
    CellList points;
    points.Append(static_cast<uint32_t>(MakePoint(2, 2)));
    for (Node node : {roots[0].FirstChild(), roots[1].FirstChild()})
    {
        node.SetListProp(233, points);
        node.SetListProp(235, points);
        node.SetIntProp(236, 1);
    }
    GoTo("0+1");
    ASSERT_TRUE(Run<ResetGuessCmd>());
    EXPECT_EQ(GetOption(Opt::GuessRight), 0);
    for (Node node : {roots[0].FirstChild(), roots[1].FirstChild()})
        for (int mark : {233, 234, 235, 236})
            EXPECT_FALSE(node.HasProp(mark)) << mark;
    EXPECT_FALSE(Ui().IsFileModified());
}

TEST_F(StudyTest, ExportWritesTheShownGamesAndOpensTheFile)
{
    std::vector<Node> roots = Ui().OpenSgf("(;SZ[9]PB[a])(;SZ[9]PB[b])");
    ASSERT_TRUE(Run<WriteStatisticsCmd>(W("/tmp/list.xls"), true));
    ASSERT_EQ(Ui().ExportedLists().size(), 1u);
    EXPECT_EQ(U8(Ui().ExportedLists()[0].first), "/tmp/list.xls");
    EXPECT_EQ(Ui().ExportedLists()[0].second, roots);
    ASSERT_EQ(Ui().OpenedDocuments().size(), 1u);
    ASSERT_TRUE(Run<WriteStatisticsCmd>(W("/tmp/list.xls"), false));
    EXPECT_EQ(Ui().OpenedDocuments().size(), 1u);
}

// Five moves with time information: count 10 marks those five in order of time used, the
// earlier of two equal ones first, then fails with message 593; checkmarks along the line go.
TEST_F(StudyTest, LongestMovesGetHotspots)
{
    const char* game = "(;SZ[9]BL[600]WL[600];B[ee]BL[590]CH[1];W[gg]WL[560];B[cc]BL[550];W[dd]WL[550]"
                       ";B[ff]BL[549];W[hh])";
    OpenInFile(game);
    ASSERT_TRUE(Run<MarkLongestMovesCmd>(3));
    EXPECT_EQ(PendingIds(), std::vector<int>({592}));
    std::string marked;
    for (Node n = At("0"); n; n = n.FirstChild())
        marked += n.HasProp(Prop::HO) ? 'H' : '.';
    EXPECT_EQ(marked, ".HHH...");
    EXPECT_FALSE(At("0+1").HasProp(Prop::CH));

    Ui().SetFileModified(false);
    EXPECT_FALSE(Run<MarkLongestMovesCmd>(10));
    EXPECT_EQ(PendingIds(), std::vector<int>({593}));
    marked.clear();
    for (Node n = At("0"); n; n = n.FirstChild())
        marked += n.HasProp(Prop::HO) ? 'H' : '.';
    EXPECT_EQ(marked, ".HHHHH.");
    EXPECT_TRUE(Ui().IsFileModified());
}

TEST_F(StudyTest, LongestMovesScriptSavesTheExpectedGame)
{
    ScriptResult result = RunScriptOn(Ui(), "(;SZ[9]BL[300]WL[300];B[ee]BL[280];W[gg]WL[250];B[cc]BL[279])",
                                      {Step<GoInDirectionCmd>(Direction::EndOfLine), Step<MarkLongestMovesCmd>(2)});
    EXPECT_EQ(result.performed, std::vector<bool>({true, true}));
    EXPECT_EQ(result.sgf, DataFile("longest_moves.sgf"));
}

} // namespace
