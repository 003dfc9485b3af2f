// The problem trainer in the real window: a problem collection opened in the problems tab,
// solving switched on, answers clicked on the board. A wrong answer is refuted from the
// problem's tree with the refutation's comment shown, the counter beside Next Problem and the
// games list's marks follow each outcome.

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "display/window/GamesListPane.h"
#include "foundation/Options.h"
#include "platform/gui/ToolStrip.h"
#include "records/GameContest.h"
#include "WindowTestSupport.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>

namespace {

int ProblemPoint(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

class ProblemTrainerWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The computer answers at once.
        SetOption(Opt::DelayNoComment, 0);
        SetOption(Opt::DelayAtComment, 0);
        m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
        m_frame->Show();
        Settle();
        // Black to play in both; in the first, ee is the answer and ce is refuted by ee.
        const std::string problems = WriteScratchFile(
            "set.prb",
            "(;GM[1]FF[4]SZ[9]GN[one]AB[cc][dc]AW[cd][dd]PL[B]"
            "(;B[ee]C[Correct])(;B[ce];W[ee]C[White lives.]))"
            "(;GM[1]FF[4]SZ[9]GN[two]AB[gg]AW[hh]PL[B]"
            "(;B[hg]C[Correct])(;B[gh];W[hg]C[No.]))");
        ASSERT_TRUE(m_frame->OpenCommandLineFile(problems, 0));
        ASSERT_EQ(m_frame->Ui().GetCurrentTabKind(), TabKind::Problems);
        if (!m_frame->Ui().IsSolvingProblems())
            m_frame->RunCommand(CommandId::ProblemSolving, false);
        Settle();
        ASSERT_TRUE(m_frame->Ui().IsSolvingProblems());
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

TEST_F(ProblemTrainerWindowTest, AWrongAnswerIsRefutedAndCountedAndARightOneSolves)
{
    m_frame->RunCommand(4556, false);  // the comment pane
    Settle();
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 0");

    Click("ce");
    // The refutation from the tree is played and its comment shown.
    EXPECT_TRUE(WaitFor([this] { return ButtonText(CommandId::NextProblem) == " 0 / 1" && Current().HasMove() &&
                                        MoveColour(Current().GetMove()) == WHITE; }));
    EXPECT_EQ(Current().GetMove(), MakeMove(ProblemPoint("ee"), WHITE));
    EXPECT_EQ(Comment(), "White lives.");
    EXPECT_EQ(ButtonText(CommandId::ProblemStatus), "Wrong");
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 0 / 1");
    GamesListPane& list = *m_frame->GamesList();
    EXPECT_EQ(list.Model().GetStateImage(0), 4) << "the missed problem's hotspot";
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "problem-wrong.png").string()));

    m_frame->RunCommand(CommandId::NextProblem, false);
    Settle();
    Click("hg");
    EXPECT_TRUE(WaitFor([this] { return ButtonText(CommandId::NextProblem) == " 1 / 2"; }));
    EXPECT_EQ(ButtonText(CommandId::ProblemStatus), "Solved");
    EXPECT_EQ(ButtonText(CommandId::NextProblem), " 1 / 2");
    EXPECT_EQ(list.Model().GetStateImage(1), 2) << "the solved problem's checkmark";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
