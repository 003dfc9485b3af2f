// The games-tab and folder dialogs run from the main window's commands with their real dialogs
// filled as a user does: what is typed reaches the tabs and the files list. And the performance
// check on the window's engine board, which it leaves as it found it.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/window/MainFrame.h"
#include "board/GoBoard.h"
#include "dialogs/FolderDialogs.h"
#include "dialogs/GamesTabDialogs.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "tests/support/Utf8Text.h"

#include <wx/dialog.h>
#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <fstream>

namespace {

// Drives the new-tab, tab-options and open-folder commands, and the performance check, through a
// real MainFrame. In the first two tests a DialogDriver is loaded with typing and clicks that take
// effect only when RunWithDialog runs the command and the frame hands its modal dialog to the
// runner. Message boxes never reach the driver; their texts collect in m_messages, which the tests
// read to tell success from refusal. Open must come first, because the helper works on m_frame.
// The performance test installs its own runner, as it has no dialog to fill in.
class HandlerDialogsWindowTest : public MainWindowTest
{
protected:
    MainFrame& Open()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    // Runs the command with the driver answering its dialog; message boxes are kept and closed.
    void RunWithDialog(int id, DialogDriver& driver)
    {
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            // Message boxes are sorted out first, so the driver's steps are spent only on the
            // command's own dialog.
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog)) {
                m_messages.push_back(box->GetMessage().utf8_string());
                return static_cast<int>(wxID_OK);
            }
            return driver.Run(dialog);
        });
        // A failed ASSERT here returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_TRUE(m_frame->RunCommand(id, false));
        Settle();
        EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
        EXPECT_FALSE(driver.LeftOpen());
    }

    // Adds up over all runs within one test and is not cleared between them, so the counts checked
    // are totals.
    std::vector<std::string> m_messages;
};

TEST_F(HandlerDialogsWindowTest, NewTabAndTabOptionsTakeWhatIsTyped)
{
    MainFrame& frame = Open();
    const int tabs = frame.Tabs().TabCount();
    DialogDriver add;
    add.Type(AddTabDialog::NameId, "Openings").Click(1);
    RunWithDialog(CommandId::NewTab, add);
    // The old count doubles as the index of the added tab: with 3 tabs before, the new one is
    // Tab(3).
    ASSERT_EQ(frame.Tabs().TabCount(), tabs + 1);
    EXPECT_EQ(U8(frame.Tabs().Tab(tabs)->GetName()), "Openings");

    DialogDriver rename;
    rename.Type(EditTabDialog::NameId, "Fuseki").Click(EditTabDialog::AskSaveId).Click(1);
    // Read before the dialog runs, since the click on AskSaveId flips the setting and the check
    // below compares against the old value.
    const bool askedSave = frame.Tabs().Tab(tabs)->save;
    SetCommandContext(ContextKind::GamesTab, tabs);
    RunWithDialog(CommandId::TabOptions, rename);
    EXPECT_EQ(U8(frame.Tabs().Tab(tabs)->GetName()), "Fuseki");
    EXPECT_NE(frame.Tabs().Tab(tabs)->save, askedSave);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(HandlerDialogsWindowTest, OpenFolderOpensTheTypedFolderIntoTheCurrentTab)
{
    MainFrame& frame = Open();
    const std::string folder = std::filesystem::path(WriteScratchFile("a.sgf", "(;GM[1]SZ[9];B[cc])")).parent_path();
    WriteScratchFile("b.sgf", "(;GM[1]SZ[9];B[dd])");
    SetOption(Opt::OpenFolderDoSave, 0);
    DialogDriver open;
    open.Type(OpenFolderDialog::FolderId, folder).Click(1);
    RunWithDialog(CommandId::OpenFolder, open);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_EQ(U8(GetStringOption(Opt::OpenFolderPath)), folder);
    GamesTab* tab = frame.Tabs().Tab(frame.Ui().GetCurrentTab());
    ASSERT_NE(tab, nullptr);
    // A lower bound, so further files in the scratch folder do not fail the test.
    EXPECT_GE(tab->Files().Count(), 2);

    // A folder that is not there: its message, and nothing more opened.
    const int files = tab->Files().Count();
    DialogDriver gone;
    gone.Type(OpenFolderDialog::FolderId, folder + "/gone").Click(1);
    RunWithDialog(CommandId::OpenFolder, gone);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(folder + "/gone"), std::string::npos) << m_messages[0];
    EXPECT_EQ(tab->Files().Count(), files);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(HandlerDialogsWindowTest, PerformanceCheckLeavesTheEngineBoardAsItFoundIt)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteScratchFile("big.sgf", "(;GM[1]SZ[19];B[pd];W[dp];B[pp])"), 0));
    frame.RunCommand(CommandId::EndOfMainLineOfPlay, false);
    Settle();
    // A reference, not a copy: the reads after the check see whatever state it left on the board.
    GoBoard& board = frame.Ui().DisplayBoard();
    const HashCode before = board.GetHashCode();
    frame.SetModalRunner([&](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
            m_messages.push_back(box->GetMessage().utf8_string());
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(frame.RunCommand(CommandId::PerformanceCheck, false));
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // measured speed open.
    EXPECT_EQ(m_messages[0].rfind("Performance check:\n\nExecute/undo moves per second: ", 0), 0u) << m_messages[0];
    EXPECT_EQ(board.GetHashCode(), before);
    // The game holds B[pd], W[dp] and B[pp], so three moves are on the board and White is next.
    EXPECT_EQ(board.MoveNumber(), 3);
    EXPECT_TRUE(board.IsLegal(MakePoint(4, 4), WHITE)) << "the board plays on";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
