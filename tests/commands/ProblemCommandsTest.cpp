// A problem session in a problem tab: the user's clicks, the computer's answers from the
// problem's tree, the solved and missed marks, the choice of the next problem (file order,
// random order, orientation and colours), the way back to a choice, the solution replay and
// adding the position to a problem collection file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CommandScript.h"
#include "board/Symmetry.h"
#include "commands/BoardClickTracker.h"
#include "commands/ProblemCommands.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "records/SgfReader.h"

namespace {

// Three problems, Black to play. In each, the first line is correct and the second wrong.
const char* const Problems =
    "(;GM[1]SZ[9]GN[one]AB[bb]AW[cb][bc]PL[B](;B[cc];W[dc];B[cd]C[RIGHT])(;B[dd];W[cc]))"
    "(;GM[1]SZ[9]GN[two]AB[gg]AW[hg][gh]PL[B](;B[hh]C[Correct])(;B[ff];W[hh]))"
    "(;GM[1]SZ[9]GN[three]AB[ee]AW[fe]PL[B](;B[ff];W[fd];B[gf]C[RIGHT])(;B[ed];W[ff]))";

class ProblemCommandsTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::DelayNoComment, 0);
        SetOptionForTest(Opt::DelayAtComment, 0);
        for (int option : {Opt::RandomOrder, Opt::RandomOrient, Opt::RandomColor, Opt::RandomChoice,
                           Opt::RepeatProblems, Opt::TriangleIsBad})
            SetOptionForTest(option, 0);
    }

    // Opens the problems in the first tab, made a problem tab, with solving on.
    std::vector<Node> OpenProblems(const char* sgf = Problems)
    {
        Ui().HeadlessTabs().Tab(0).kind = TabKind::Problems;
        std::vector<Node> roots = Ui().OpenSgf(sgf);
        EXPECT_TRUE(Run<SolveProblemsCmd>(true));
        return roots;
    }

    // A click as the board pane gives it, then the idle step that answers.
    void ClickAndAnswer(int point)
    {
        Ui().PrepareBoardClick();
        BoardClickTracker tracker(&Ui());
        tracker.Press(point, false, false, false, false);
        tracker.Release(point, false, false, false, false);
        Ui().IdleStep();
    }

    std::string GameName(Node node)
    {
        WideString name;
        node.Root().GetTextProp(Prop::GN, name);
        return U8(name);
    }

    uint32_t CurrentMove() { return Ui().GetCurrentGame().GetMove(); }
};

TEST_F(ProblemCommandsTest, TheComputerAnswersFromTheTreeAndTheOutcomeIsMarked)
{
    std::vector<Node> roots = OpenProblems();
    SolveProblemsCmd toggle(&Ui(), false);
    EXPECT_TRUE(Ui().IsChecked(toggle));
    // The next moves are not marked while solving.
    EXPECT_NE(Ui().Record().GetMarkupFlags() & 2, 0);

    // Solved: the user's moves follow the correct line, the computer answers W[dc].
    ClickAndAnswer(P("cc"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("dc"), WHITE));
    ClickAndAnswer(P("cd"));
    EXPECT_TRUE(roots[0].HasProp(Prop::CH));
    EXPECT_FALSE(roots[0].HasProp(Prop::HO));

    // Missed by a move the problem does not know: nothing is played.
    Ui().Record().GoToNode(roots[1], false, -1);
    ClickAndAnswer(P("aa"));
    EXPECT_EQ(Ui().GetCurrentGame(), roots[1]);
    EXPECT_EQ(roots[1].NumChildren(), 2);
    EXPECT_TRUE(roots[1].HasProp(Prop::HO));

    // Missed by the wrong line: the computer refutes it from the tree.
    Ui().Record().GoToNode(roots[2], false, -1);
    ClickAndAnswer(P("ed"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("ff"), WHITE));
    Ui().IdleStep();
    EXPECT_TRUE(roots[2].HasProp(Prop::HO));

    // Switched off, moves off the tree are played freely again.
    EXPECT_TRUE(Run<SolveProblemsCmd>(false));
    EXPECT_FALSE(Ui().IsSolvingProblems());
    Ui().Record().GoToNode(roots[1], false, -1);
    ClickAndAnswer(P("aa"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("aa"), BLACK));
}

TEST_F(ProblemCommandsTest, TheNextProblemFollowsTheFileOrderAndWrapsAround)
{
    std::vector<Node> roots = OpenProblems();
    roots[1].SetIntProp(Prop::CH, 1);
    Ui().Record().GoToNode(roots[0].FirstChild(), false, -1);
    ASSERT_TRUE(Run<NextProblemCmd>());
    EXPECT_EQ(GameName(Ui().GetCurrentGame()), "three");
    EXPECT_EQ(Ui().GetCurrentGame(), roots[2]);
    ASSERT_TRUE(Run<NextProblemCmd>());
    EXPECT_EQ(GameName(Ui().GetCurrentGame()), "one");

    // The current game comes again only when it is the last unsolved one; a fresh start
    // clears its missed mark.
    roots[2].SetIntProp(Prop::CH, 1);
    roots[0].SetIntProp(Prop::HO, 1);
    SetOptionForTest(Opt::RepeatProblems, 1);
    ASSERT_TRUE(Run<NextProblemCmd>());
    EXPECT_EQ(GameName(Ui().GetCurrentGame()), "one");
    EXPECT_FALSE(roots[0].HasProp(Prop::HO));
}

TEST_F(ProblemCommandsTest, SolvedFilesSayAllIsSolvedAndMissedOnesComeBackOnlyWhenAsked)
{
    std::vector<Node> roots = OpenProblems();
    roots[0].SetIntProp(Prop::CH, 1);
    roots[1].SetIntProp(Prop::CH, 1);
    roots[2].SetIntProp(Prop::HO, 1);
    Ui().Record().GoToNode(roots[0], false, -1);
    Ui().ClearMessages();
    EXPECT_FALSE(Run<NextProblemCmd>());
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>{509});
    EXPECT_EQ(Ui().GetCurrentGame(), roots[0]);

    SetOptionForTest(Opt::RepeatProblems, 1);
    EXPECT_TRUE(Run<NextProblemCmd>());
    EXPECT_EQ(Ui().GetCurrentGame(), roots[2]);

    // Outside a problem tab there is no next problem.
    Ui().HeadlessTabs().Tab(0).kind = TabKind::Games;
    EXPECT_FALSE(Enabled<NextProblemCmd>());
}

TEST_F(ProblemCommandsTest, RandomChoiceOrientationAndColoursKeepTheProblemWhole)
{
    std::vector<Node> roots = OpenProblems();
    roots[1].SetIntProp(Prop::CH, 1);
    SetOptionForTest(Opt::RandomOrder, 1);
    std::set<std::string> chosen;
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_TRUE(Run<NextProblemCmd>());
        chosen.insert(GameName(Ui().GetCurrentGame()));
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"one", "three"}));

    // Turned: the stones and the solution move together under one of the eight symmetries.
    SetOptionForTest(Opt::RandomOrder, 0);
    SetOptionForTest(Opt::RandomOrient, 1);
    SetOptionForTest(Opt::RandomColor, 1);
    roots[0].SetIntProp(Prop::CH, 1);
    roots[1].DeleteProp(Prop::CH);
    roots[2].SetIntProp(Prop::CH, 1);
    bool swapped = false;
    bool turned = false;
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_TRUE(Run<NextProblemCmd>());
        Node root = Ui().GetCurrentGame();
        ASSERT_EQ(root, roots[1]);
        int toPlay = root.GetIntProp(Prop::PL);
        int own = toPlay;
        int other = own ^ 3;
        PointSet ownStones;
        PointSet otherStones;
        root.GetPointSetProp(own == BLACK ? Prop::AB : Prop::AW, ownStones);
        root.GetPointSetProp(other == BLACK ? Prop::AB : Prop::AW, otherStones);
        ASSERT_EQ(ownStones.Count(), 1);
        ASSERT_EQ(otherStones.Count(), 2);
        // The mover's colour is the colour of the one stone, whichever it is now.
        swapped |= own == WHITE;
        const uint32_t answer = root.FirstChild().GetMove();
        EXPECT_EQ(MoveColour(answer), own);
        bool found = false;
        for (int s = 0; s < 8 && !found; ++s)
        {
            const PointTransform t(s, 9);
            found = ownStones.Contains(t.Apply(P("gg"))) && otherStones.Contains(t.Apply(P("hg"))) &&
                    otherStones.Contains(t.Apply(P("gh"))) && MovePoint(answer) == t.Apply(P("hh"));
        }
        EXPECT_TRUE(found);
        turned |= !ownStones.Contains(P("gg"));
        EXPECT_EQ(Ui().GetProblemReplyColor(), other);
    }
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(turned);
}

TEST_F(ProblemCommandsTest, BackToChoiceReplayAndResetStatistics)
{
    std::vector<Node> roots = OpenProblems();
    ClickAndAnswer(P("cc"));
    ClickAndAnswer(P("cd"));
    Node last = Ui().GetCurrentGame();
    ASSERT_EQ(last.GetMove(), MakeMove(P("cd"), BLACK));
    // From the user's second move back to the computer's answer, where the user chose it.
    EXPECT_TRUE(Run<BackToChoiceCmd>());
    EXPECT_EQ(CurrentMove(), MakeMove(P("dc"), WHITE));
    // From the answer back to the setup.
    EXPECT_TRUE(Run<BackToChoiceCmd>());
    EXPECT_EQ(Ui().GetCurrentGame(), roots[0]);
    EXPECT_FALSE(Enabled<BackToChoiceCmd>());

    // The replay of a solved problem keeps it solved; of another it counts as missed.
    EXPECT_TRUE(Run<ReplaySolutionCmd>());
    EXPECT_TRUE(Ui().IsSolutionReplay());
    EXPECT_FALSE(roots[0].HasProp(Prop::HO));
    Ui().StopAutoReplay();
    Ui().Record().GoToNode(roots[1], false, -1);
    EXPECT_TRUE(Run<ReplaySolutionCmd>());
    EXPECT_TRUE(roots[1].HasProp(Prop::HO));

    InstalledFiles files;
    files.AddFile(roots);
    EXPECT_TRUE(Run<ResetProblemsCmd>());
    for (Node root : roots)
    {
        EXPECT_FALSE(root.HasProp(Prop::CH));
        EXPECT_FALSE(root.HasProp(Prop::HO));
    }
    EXPECT_TRUE(files.IsModified(0));
    EXPECT_EQ(Ui().GetCurrentGame(), roots[1]);
}

class AddProblemTest : public ProblemCommandsTest
{
protected:
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AddProblemTest, ThePositionIsAppendedToTheCollectionAndReadsBack)
{
    Node root = Open("(;GM[1]SZ[9]AB[cc]AW[dd];B[ee]TR[ee];W[ff](;B[gg]TE[1])(;B[hh]))");
    Node marked = root.FirstChild().FirstChild();
    Ui().Record().GoToNode(marked, false, -1);
    const std::string path = m_folder + "/problems.sgf";
    const WideString file = W(path);

    EXPECT_TRUE(Run<AddProblemCmd>(file, WideString(u"Corner"), WideString(u"Book"), false, true, true));
    EXPECT_TRUE(marked.HasProp(Prop::HO));
    EXPECT_TRUE(Run<AddProblemCmd>(file, WideString(u"Second"), WideString(u"Book"), false, false, false));

    CellList read;
    ReadGamesFromText(ReadFile(path).c_str(), read);
    ASSERT_EQ(read.Length(), 2);
    Node first(read.First());
    WideString name;
    ASSERT_TRUE(first.GetTextProp(Prop::GN, name));
    EXPECT_EQ(U8(name), "Corner");
    PointSet black;
    PointSet white;
    ASSERT_TRUE(first.GetPointSetProp(Prop::AB, black));
    ASSERT_TRUE(first.GetPointSetProp(Prop::AW, white));
    EXPECT_TRUE(black.Contains(P("cc")) && black.Contains(P("ee")));
    EXPECT_TRUE(white.Contains(P("dd")) && white.Contains(P("ff")));
    // The answer marked good becomes the problem's move; the unmarked one does not.
    ASSERT_EQ(first.NumChildren(), 1);
    EXPECT_EQ(first.FirstChild().GetMove(), MakeMove(P("gg"), BLACK));
    EXPECT_FALSE(first.HasProp(Prop::HO));
    Node second(read.Last());
    ASSERT_TRUE(second.GetTextProp(Prop::GN, name));
    EXPECT_EQ(U8(name), "Second");
    for (uint32_t handle : read)
        Node(handle).DeleteTree();
}

TEST_F(AddProblemTest, ANewGameAfterTheAddIsAnEmptyRecordOfTheSameBoardRulesAndView)
{
    Node root = Open("(;GM[1]SZ[13]RU[Chinese]PB[Ann]VW[aa:cc]AB[bb];B[ee];W[ff])");
    Ui().Record().GoToNode(root.FirstChild().FirstChild(), false, -1);
    const std::string path = m_folder + "/problems.sgf";
    ASSERT_TRUE(Run<AddProblemCmd>(W(path), WideString(u"Corner"), WideString(), true, false, false));
    Node game = Ui().GetCurrentGame();
    ASSERT_TRUE(game && game.IsRoot());
    EXPECT_NE(game, root);
    EXPECT_EQ(Ui().HeadlessTabs().Tab(0).games.Count(), 2);
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[13]\r\nRU[Chinese]VW[aa:cc]\r\n)\r\n\r\n");
    EXPECT_FALSE(Ui().Record().HasPlayer(BLACK) || Ui().Record().HasPlayer(WHITE));
}

TEST_F(AddProblemTest, AFailedAppendIsReportedAndMarksNothing)
{
    Node root = Open("(;GM[1]SZ[9]AB[cc]AW[dd])");
    const std::string path = m_folder + "/no-such-folder/problems.sgf";
    Ui().ClearMessages();
    EXPECT_FALSE(Run<AddProblemCmd>(W(path), WideString(u"Corner"), WideString(), false, true, false));
    ASSERT_EQ(Ui().MessageIds(), std::vector<int>{527});
    EXPECT_NE(U8(Ui().Messages()[0].text).find(path), std::string::npos);
    EXPECT_EQ(Ui().Messages()[0].flags, MsgBox::ErrorIcon);
    EXPECT_FALSE(root.HasProp(Prop::CH));
    EXPECT_FALSE(std::filesystem::exists(path));
    TakeFailures();
}

} // namespace
