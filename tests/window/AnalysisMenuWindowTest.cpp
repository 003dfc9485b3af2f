// Analyze Game from the Tools menu of the real main window with the built-in engine: the
// dialog filled in as a user would, the main line analysed in the idle phase with the menu
// entry ticked meanwhile, and Stop Clock ending the job.
#include <filesystem>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "DialogDriver.h"
#include "WindowTestSupport.h"
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

class AnalysisMenuWindowTest : public MainWindowTest
{
protected:
    // Whether the menu shows the entry ticked now.
    bool Ticked(int id)
    {
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        if (item == nullptr)
            return false;
        m_frame->ApplyMenuStates(*item->GetMenu());
        return item->IsChecked();
    }

    // Idle rounds of the window until done() holds, a bounded number of times.
    template <class Condition>
    bool SettleUntil(Condition done)
    {
        for (int i = 0; i < 3000; ++i) {
            Settle();
            if (done())
                return true;
            wxMilliSleep(20);
        }
        return false;
    }
};

} // namespace

TEST_F(AnalysisMenuWindowTest, AnalyzeGameFromTheMenuAnalysesTheMainLineUntilStopClock)
{
    SetOption(Opt::SaveEachMove, 0);
    SetOption(Opt::ComputeOppTime, 0);
    SetOption(Opt::PlayerUsesLibrary, 0);
    SetOption(Opt::ShowMoves, 1);
    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    m_frame->Show();
    Settle();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("analyse.sgf", "(;GM[1]FF[4]SZ[9]KM[7];B[ee];W[cc];B[gc];W[cg];B[gg];W[cd])"), 0));
    Settle();
    WindowUserInterface& ui = m_frame->Ui();
    const Node root = ui.GetCurrentGame().Root();
    ASSERT_FALSE(Ticked(CommandId::AnalyzeGame));

    DialogDriver driver;
    driver.Click(1941).Type(1949, "0.2").Click(1);
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Analyze Game");
        return driver.Run(dialog);
    });
    wxCommandEvent menu(wxEVT_MENU, CommandId::AnalyzeGame);
    menu.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(menu);
    m_frame->SetModalRunner(nullptr);
    EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
    EXPECT_FALSE(driver.LeftOpen());
    EXPECT_EQ(GetOption(Opt::AnalyzeTimeLimit), 200);
    ASSERT_TRUE(ui.IsAnalyzingGame());
    EXPECT_TRUE(Ticked(CommandId::AnalyzeGame)) << "ticked while the job runs";

    // The root and the first move analysed: the engine's value and its candidates.
    ASSERT_TRUE(SettleUntil([&] { return root.FirstChild().HasProp(Prop::V); }));
    EXPECT_TRUE(root.HasProp(Prop::V));
    EXPECT_TRUE(root.HasProp(Prop::LB));
    EXPECT_TRUE(Ticked(CommandId::AnalyzeGame));

    m_frame->RunCommand(CommandId::StopClock, false);
    EXPECT_FALSE(ui.IsAnalyzingGame());
    EXPECT_FALSE(Ticked(CommandId::AnalyzeGame));
    ASSERT_TRUE(SettleUntil([&] { return !ui.Record().HasRunningTask(); }));
    Settle();
    Node last = root;
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
        last = n;
    EXPECT_FALSE(last.HasProp(Prop::V)) << "the job ended before the end of the line";
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "analyze-game.png").string()));
    ui.Record().DeletePlayers();
    EXPECT_TRUE(TakeWxAssertions().empty());
}
