// The frame's own commands in the real window: Clear Cache, Revert to Saved and Close File on
// the selected file, and closing a games tab.

#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/window/MainFrame.h"
#include "commands/GamesListCommands.h"
#include "engine/tactics/MivoBoard.h"
#include "library/GamesTab.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>

#include <deque>
#include <fstream>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number of moves on the main line of the game that node lies in.
int MainLineMoves(Node node)
{
    int moves = 0;
    for (Node at = node.Root().FirstChild(); at; at = at.FirstChild())
        ++moves;
    return moves;
}

class FrameCommandsTest : public MainWindowTest
{
protected:
    // A main window whose message boxes take the answers queued (OK when none is), and are kept.
    MainFrame& Start()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            if (m_answers.empty())
                return static_cast<int>(wxID_OK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    void Open(const std::string& path)
    {
        ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
        m_frame->RunCommand(CommandId::EndOfMainLineOfPlay, false);
        Settle();
    }

    // A click on the board's point, as the pane hands it on.
    void Play(int point)
    {
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Press, point, {});
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Release, point, {});
        Settle();
    }

    int TabCount() { return m_frame->Tabs().TabCount(); }

    std::vector<std::string> m_messages;
    std::deque<int> m_answers;
};

TEST_F(FrameCommandsTest, ClearCacheForgetsTheTacticalAnswersOfTheBoard)
{
    MainFrame& frame = Start();
    auto& board = dynamic_cast<MivoBoard&>(frame.Ui().DisplayBoard());
    HashCode key;
    key.first = 12345;
    board.ResultCache()->Add(key, std::make_unique<TacticsResultCache::Record>());
    ASSERT_EQ(board.ResultCache()->Count(), 1);

    EXPECT_TRUE(frame.RunCommand(CommandId::ClearCache, false));
    EXPECT_EQ(board.ResultCache()->Count(), 0) << "the next question is searched again";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FrameCommandsTest, RevertToSavedReadsTheChangedFileAgainOnlyWhenTheUserAgrees)
{
    MainFrame& frame = Start();
    const std::string text = "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
    const std::string path = WriteScratchFile("game.sgf", text);
    Open(path);
    // Nothing changed: nothing to ask.
    frame.RunCommand(CommandId::RevertToSaved, false);
    EXPECT_TRUE(m_messages.empty());

    Play(MakePoint(5, 5));
    ASSERT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 3);
    m_answers = {wxID_CANCEL};
    frame.RunCommand(CommandId::RevertToSaved, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Discard changes to game.sgf?"}));
    EXPECT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 3) << "cancelled: the change stays";
    EXPECT_TRUE(frame.Ui().IsFileModified());

    frame.RunCommand(CommandId::RevertToSaved, false);
    Settle();
    ASSERT_TRUE(frame.Ui().GetCurrentGame()) << "the game is shown again";
    EXPECT_EQ(MainLineMoves(frame.Ui().GetCurrentGame()), 2) << "as the file on disk has it";
    EXPECT_FALSE(frame.Ui().IsFileModified());
    EXPECT_EQ(frame.GetTitle(), "game.sgf - Mivorel");
    EXPECT_EQ(FileText(path), text);
}

TEST_F(FrameCommandsTest, CloseFileOffersAChangedFileForSavingAndCancelKeepsItOpen)
{
    MainFrame& frame = Start();
    const std::string text = "(;GM[1]FF[4]SZ[9];B[cc];W[gg])";
    const std::string path = WriteScratchFile("game.sgf", text);
    Open(path);
    FileGroup& files = frame.Tabs().Tab(frame.Ui().GetCurrentTab())->Files();
    const int before = files.Count();
    Play(MakePoint(5, 5));

    m_answers = {wxID_CANCEL};
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Save changes to game.sgf ?"}));
    EXPECT_TRUE(frame.Ui().GetCurrentGame());
    EXPECT_EQ(files.Count(), before);

    m_answers = {wxID_NO};
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_FALSE(frame.Ui().GetCurrentGame()) << "the board lets go of the closed file's game";
    EXPECT_EQ(files.Count(), before - 1);
    EXPECT_EQ(FileText(path), text) << "No drops the change";
    EXPECT_EQ(frame.GetTitle(), "Mivorel");

    // An unchanged file closes without a question.
    Open(path);
    frame.RunCommand(CommandId::CloseFile, false);
    Settle();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(files.Count(), before - 1);
}

TEST_F(FrameCommandsTest, ClosingATabRefusesTheOriginalsAndAsksForItsChangedFiles)
{
    MainFrame& frame = Start();
    const int tabs = TabCount();
    SetCommandContext(ContextKind::GamesTab, 0);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    ASSERT_EQ(m_messages, std::vector<std::string>({"Sorry, the original tabs cannot be closed."}));
    EXPECT_EQ(TabCount(), tabs);

    AddTabCmd add(&frame.Ui(), 0, WideString(u"Mine"));
    ASSERT_TRUE(frame.Ui().Perform(add));
    const int mine = frame.Ui().GetCurrentTab();
    ASSERT_EQ(TabCount(), tabs + 1);
    Open(WriteScratchFile("mine.sgf", "(;GM[1]FF[4]SZ[9];B[cc])"));
    ASSERT_EQ(frame.Ui().GetCurrentTab(), mine);
    Play(MakePoint(5, 5));

    m_answers = {wxID_CANCEL};
    SetCommandContext(ContextKind::GamesTab, mine);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1], "Save changes to mine.sgf ?");
    EXPECT_EQ(TabCount(), tabs + 1) << "cancelled: the tab stays";

    m_answers = {wxID_NO};
    SetCommandContext(ContextKind::GamesTab, mine);
    frame.RunCommand(CommandId::CloseTab, false);
    Settle();
    EXPECT_EQ(TabCount(), tabs);
    // From the main menu (no tab clicked) the command does nothing.
    frame.RunCommand(CommandId::CloseTab, false);
    EXPECT_EQ(m_messages.size(), 3u);
}

} // namespace
