// The problem trainer in the real window, along the paths a user takes: a collection opened
// from the command line, File > Open or Add File, as .prb or as .sgf, solving as the program
// starts or switched on by the menu or the band's button, and collections whose wrong tries are
// marked by comments, BM or triangles. A wrong answer is refuted from the problem's tree with
// the refutation's comment shown; the counter beside Next Problem and the games list's marks
// follow each outcome.

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "display/window/GamesListPane.h"
#include "foundation/Options.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/ToolStrip.h"
#include "platform/gui/WxText.h"
#include "records/GameContest.h"
#include "WindowTestSupport.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

int ProblemPoint(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

// How the collection reaches the window.
enum class OpenBy { CommandLine, FileOpen, AddFile };
// How problem solving comes on: as the program starts (option TurnOnProblemSolving on), or,
// with that option off, by the user through the menu entry or the band's button.
enum class SolvingBy { AsStarted, Menu, Button };
// How the user asks for the next problem.
enum class NextBy { Menu, Button };

struct TrainerPath
{
    const char* name;
    const char* fileName;
    // Two problems: the first is answered wrongly, the second rightly.
    const char* collection;
    OpenBy open;
    SolvingBy solving;
    NextBy next;
    bool triangleIsBad;
    const char* wrong;       // the user's wrong try in the first problem
    const char* refutation;  // the computer's answer to it from the tree
    const char* refutationComment;
    std::vector<const char*> right;  // the user's moves that solve the second problem
};

// Black to play; ee answers the first, hg the second; ce and gh are refuted.
const char* const kMarkedByCorrect =
    "(;GM[1]FF[4]SZ[9]GN[one]AB[cc][dc]AW[cd][dd]PL[B]"
    "(;B[ee]C[Correct])(;B[ce];W[ee]C[White lives.]))"
    "(;GM[1]FF[4]SZ[9]GN[two]AB[gg]AW[hh]PL[B]"
    "(;B[hg]C[Correct])(;B[gh];W[hg]C[No.]))";

// White to play without PL, the second problem's setup in its root's first child; the wrong
// tries are marked only by comments ("Incorrect", "Wrong"), refuted over several moves; the
// second problem's right line is two moves of the user's.
const char* const kMarkedByComments =
    "(;GM[1]FF[4]SZ[9]GN[one]AB[cc][dc]AW[cd][dd]"
    "(;W[ee];B[ef];W[fe]C[RIGHT])(;W[ce]C[Incorrect];B[ee]C[Black kills.];W[ef];B[fe]))"
    "(;GM[1]FF[4]SZ[9]GN[two];AB[gg]AW[hh]"
    "(;W[gh]C[Wrong];B[hg]C[Too slow.])(;W[hg];B[gh];W[hi]C[Correct]))";

// Wrong tries marked by BM; the right answer is only the remaining main line.
const char* const kMarkedByBadMove =
    "(;GM[1]FF[4]SZ[9]GN[one]AB[cc][dc]AW[cd][dd]PL[B]"
    "(;B[ee])(;B[ce]BM[1];W[ee]C[Refuted.]))"
    "(;GM[1]FF[4]SZ[9]GN[two]AB[gg]AW[hh]"
    "(;B[gh]BM[1];W[hg])(;B[hg]))";

// Wrong tries marked by a triangle on their own point.
const char* const kMarkedByTriangle =
    "(;GM[1]FF[4]SZ[9]GN[one]AB[cc][dc]AW[cd][dd]PL[B]"
    "(;B[ee]C[Correct])(;B[ce]TR[ce];W[ee]C[Refuted.]))"
    "(;GM[1]FF[4]SZ[9]GN[two]AB[gg]AW[hh]PL[B]"
    "(;B[gh]TR[gh];W[hg])(;B[hg]C[Correct]))";

void PrintTo(const TrainerPath& path, std::ostream* out)
{
    *out << path.name;
}

const TrainerPath kPaths[] = {
    {"PrbFromTheCommandLineSolvingAsStarted", "set.prb", kMarkedByCorrect, OpenBy::CommandLine,
     SolvingBy::AsStarted, NextBy::Button, false, "ce", "ee", "White lives.", {"hg"}},
    {"PrbByFileOpenSolvingByTheMenu", "set.prb", kMarkedByCorrect, OpenBy::FileOpen, SolvingBy::Menu,
     NextBy::Menu, false, "ce", "ee", "White lives.", {"hg"}},
    {"SgfByFileOpenInTheProblemsTabAsStarted", "set.sgf", kMarkedByComments, OpenBy::FileOpen,
     SolvingBy::AsStarted, NextBy::Button, false, "ce", "ee", "Black kills.", {"hg", "hi"}},
    {"SgfByAddFileSolvingByTheButton", "set.sgf", kMarkedByBadMove, OpenBy::AddFile, SolvingBy::Button,
     NextBy::Menu, false, "ce", "ee", "Refuted.", {"hg"}},
    {"PrbMarkedByTrianglesAsStarted", "set.prb", kMarkedByTriangle, OpenBy::CommandLine,
     SolvingBy::AsStarted, NextBy::Button, true, "ce", "ee", "Refuted.", {"hg"}},
};

class ProblemTrainerWindowTest : public MainWindowTest
{
protected:
    // The window from a fresh settings folder, with the trainer's options as the path has them.
    void Start(bool triangleIsBad, bool solvingAsStarted)
    {
        // The computer answers at once.
        SetOption(Opt::DelayNoComment, 0);
        SetOption(Opt::DelayAtComment, 0);
        SetOption(Opt::TriangleIsBad, triangleIsBad);
        // A user who switches solving on by hand has turned the start in solving off.
        SetOption(Opt::TurnOnProblemSolving, solvingAsStarted);
        // Next Problem keeps the problem as it stands in the file, so the clicks find it.
        SetOption(Opt::RandomOrient, 0);
        SetOption(Opt::RandomColor, 0);
        m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
        m_frame->Show();
        Settle();
    }

    void Open(const TrainerPath& path)
    {
        const std::string file = WriteScratchFile(path.fileName, path.collection);
        if (path.open == OpenBy::CommandLine) {
            ASSERT_TRUE(m_frame->OpenCommandLineFile(file, 0));
            return;
        }
        // A collection not named .prb goes where the user stands: in the problems tab.
        const int problems = m_frame->Tabs().FindTabOfKind(TabKind::Problems);
        ASSERT_GE(problems, 0);
        m_frame->Ui().SwitchGamesTab(problems);
        Settle();
        m_frame->SetFileDialogRunner([file](FileDialogRequest& request) {
            request.path = FromWx(wxString::FromUTF8(file));
            return true;
        });
        m_frame->RunCommand(path.open == OpenBy::AddFile ? CommandId::AddFile : CommandId::Open, false);
        Settle();
    }

    void SwitchSolvingOn(SolvingBy by)
    {
        m_frame->UpdateUIState();
        if (by == SolvingBy::AsStarted)
            return;
        ASSERT_FALSE(m_frame->Ui().IsSolvingProblems()) << "solving came on although the option is off";
        if (by == SolvingBy::Menu)
            m_frame->RunCommand(CommandId::ProblemSolving, false);
        else
            PressButton(CommandId::ProblemSolvingOptions);
        Settle();
    }

    void PressButton(int id)
    {
        for (int band = 0; band < MainFrame::kToolbarCount; ++band)
            if (ToolStrip* strip = m_frame->Toolbar(band); strip && strip->FindButton(id)) {
                strip->Click(id);
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }

    void Click(const char* sgf)
    {
        ASSERT_TRUE(ClickBoardPoint(*m_frame->Board(), ProblemPoint(sgf)));
        m_frame->UpdateUIState();
    }

    // Runs the idle steps, which answer and judge at most every so often, until done holds or
    // a bounded number of rounds has passed; answers done.
    bool WaitFor(const std::function<bool()>& done)
    {
        for (int round = 0; round < 300 && !done(); ++round) {
            wxMilliSleep(10);
            wxWakeUpIdle();
            Settle();
            m_frame->UpdateUIState();
        }
        return done();
    }

    wxString ButtonText(int id)
    {
        for (int band = 0; band < MainFrame::kToolbarCount; ++band)
            if (ToolStrip* strip = m_frame->Toolbar(band))
                if (ToolStrip::Button* button = strip->FindButton(id))
                    return button->text;
        return "(no button)";
    }

    wxString Comment()
    {
        auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
        return comment ? comment->GetValue() : wxString("(no comment pane)");
    }

    Node Current() { return m_frame->Ui().GetCurrentGame(); }
};

class ProblemTrainerPathTest : public ProblemTrainerWindowTest, public ::testing::WithParamInterface<TrainerPath>
{
protected:
    void SetUp() override
    {
        ProblemTrainerWindowTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            Start(GetParam().triangleIsBad, GetParam().solving == SolvingBy::AsStarted);
    }
};

TEST_P(ProblemTrainerPathTest, AWrongAnswerIsRefutedAndCountedAndARightOneSolves)
{
    const TrainerPath& path = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(path));
    ASSERT_EQ(m_frame->Ui().GetCurrentTabKind(), TabKind::Problems);
    ASSERT_NO_FATAL_FAILURE(SwitchSolvingOn(path.solving));
    ASSERT_TRUE(m_frame->Ui().IsSolvingProblems());
    m_frame->RunCommand(4556, false);  // the comment pane
    Settle();
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 0");
    const int user = Current().GetColorToPlay();

    Click(path.wrong);
    // The refutation from the tree is played and its comment shown.
    EXPECT_TRUE(WaitFor([this, user] {
        return ButtonText(CommandId::NextProblem) == " 0 / 1" && Current().HasMove() &&
               MoveColour(Current().GetMove()) != user;
    }));
    EXPECT_EQ(Current().GetMove(), MakeMove(ProblemPoint(path.refutation), 3 - user));
    EXPECT_EQ(Comment(), path.refutationComment);
    EXPECT_EQ(ButtonText(CommandId::ProblemStatus), "Wrong");
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 1");
    GamesListPane& list = *m_frame->GamesList();
    EXPECT_EQ(list.Model().GetStateImage(0), 4) << "the missed problem's hotspot";
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) /
                                      (std::string("problem-wrong-") + path.name + ".png")).string()));

    if (path.next == NextBy::Button)
        PressButton(CommandId::NextProblem);
    else
        m_frame->RunCommand(CommandId::NextProblem, false);
    Settle();
    for (const char* move : path.right) {
        // Each move of the user's waits for the computer's answer to the one before.
        EXPECT_TRUE(WaitFor([this, user] { return Current().GetColorToPlay() == user; }));
        Click(move);
    }
    EXPECT_TRUE(WaitFor([this] { return ButtonText(CommandId::NextProblem) == " 1 / 2"; }));
    EXPECT_EQ(ButtonText(CommandId::ProblemStatus), "Solved");
    EXPECT_EQ(list.Model().GetStateImage(1), 2) << "the solved problem's checkmark";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, ProblemTrainerPathTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<TrainerPath>& info) { return info.param.name; });

TEST_F(ProblemTrainerWindowTest, AClickOffTheTreePlaysNothingAndCountsAsMissed)
{
    Start(false, true);
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("set.prb", kMarkedByCorrect), 0));
    ASSERT_TRUE(m_frame->Ui().IsSolvingProblems());
    const Node setup = Current();
    m_frame->UpdateUIState();
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 0");

    // A stone is no answer and no try: nothing happens.
    Click("cc");
    Settle();
    EXPECT_EQ(Current(), setup);
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 0");

    // An empty point that no line of the problem plays is a miss, and nothing is played.
    Click("gc");
    EXPECT_TRUE(WaitFor([this] { return ButtonText(CommandId::NextProblem) == " 0 / 1"; }));
    EXPECT_EQ(Current(), setup);
    EXPECT_FALSE(setup.HasChild() && setup.FirstChild().NextSibling().NextSibling()) << "no new line in the tree";
    EXPECT_EQ(m_frame->GamesList()->Model().GetStateImage(0), 4) << "the missed problem's hotspot";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
