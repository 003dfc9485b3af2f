// Keeping what was played: File > Save, Save As, Save Copy As and Save All in the real window,
// with the save dialog answered by the test, the names it proposes, the title and the recent
// list afterwards, and a save that the system refuses.

#include "app/window/MainFrame.h"
#include "commands/NavigationCommands.h"
#include "library/GamesTab.h"
#include "foundation/CellList.h"
#include "foundation/Failure.h"
#include "records/Property.h"
#include "records/SgfReader.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/Utf8Text.h"
#include "GtpTestEngine.h"
#include "KeyTyping.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/msgdlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/generic/msgdlgg.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

int PointAt(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t BlackAt(const char* sgf)
{
    return MakeMove(PointAt(sgf), BLACK);
}

uint32_t WhiteAt(const char* sgf)
{
    return MakeMove(PointAt(sgf), WHITE);
}

using Lines = std::vector<std::vector<uint32_t>>;

// The moves of the main line of each game in the file at path.
Lines MainLines(const std::string& path)
{
    const std::string text = FileBytes(path);
    CellList read;
    ReadGamesFromText(text.c_str(), read);
    Lines lines;
    for (uint32_t handle : read) {
        std::vector<uint32_t> moves;
        for (Node node = Node(handle).FirstChild(); node; node = node.FirstChild())
            moves.push_back(node.GetMove());
        lines.push_back(moves);
        Node(handle).DeleteTree();
    }
    return lines;
}

class SaveTest : public MainWindowTest
{
protected:
    // A new main window whose message boxes take the next of m_answers (OK when none is left)
    // and are kept, and whose file dialogs take the next of m_choices (cancelled when none is
    // left).
    MainFrame& Start()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            if (m_answers.empty())
                return static_cast<int>(wxID_OK);
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
        m_frame->SetFileDialogRunner([this](FileDialogRequest& request) {
            m_requests.push_back(request);
            if (m_choices.empty())
                return false;
            request.path = std::u16string(m_choices.front().path.begin(), m_choices.front().path.end());
            request.filterIndex = m_choices.front().filterIndex;
            m_choices.erase(m_choices.begin());
            return true;
        });
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    // Closes the window as its close button does and waits until it is gone.
    void Quit()
    {
        MainFrame* frame = m_frame;
        m_frame = nullptr;
        ASSERT_TRUE(frame->Close());
        Settle();
        ASSERT_EQ(wxTopLevelWindows.Find(frame), nullptr) << "the window closed";
    }

    // Opens the file and goes to the end of its main line.
    void OpenAtEnd(const std::string& path)
    {
        ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
        m_frame->RunCommand(4086, false);
        Settle();
    }

    // A click on the board's point, as the pane hands it on.
    void Play(int point)
    {
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Press, point, {});
        m_frame->Ui().OnBoardMouse(BoardMouseEvent::Release, point, {});
        Settle();
        ASSERT_EQ(MovePoint(m_frame->Ui().GetCurrentGame().GetMove()), point) << "the click played there";
    }

    // A game in a file without a name yet, as a new game has, in the current tab.
    Node AddUnnamedGame(const char* sgf)
    {
        CellList read;
        ReadGamesFromText(sgf, read);
        const Node root(read.First());
        m_frame->Tabs().Tab(m_frame->Ui().GetCurrentTab())->Files().NewFile({root}, -1, nullptr);
        return root;
    }

    std::string NewestRecent() { return m_frame->Recent().Count() > 0 ? m_frame->Recent().Entry(0) : ""; }

    std::string Proposed(size_t request) { return U8(WideString(m_requests.at(request).path.c_str())); }

    struct Choice
    {
        std::string path;
        int filterIndex;
    };

    // The comment pane, shown and given the keyboard; the caller holds the RealInputLock.
    wxTextCtrl* FocusComment()
    {
        m_frame->RunCommand(4556, false);
        Settle();
        auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
        if (comment && GiveFocus(*m_frame, *comment)) {
            comment->SetInsertionPointEnd();
            return comment;
        }
        ADD_FAILURE() << "the comment pane did not take the keyboard";
        return nullptr;
    }

    // Types text through the X server at the end of the comment pane, which has the keyboard,
    // and waits until the pane shows what it should then.
    bool Type(wxTextCtrl& comment, const char* text, const std::string& shown)
    {
        if (!GiveFocus(*m_frame, comment))
            return false;
        comment.SetInsertionPointEnd();
        m_input.Text(text);
        const bool typed = WaitFor([&] { return comment.GetValue().utf8_string() == shown; });
        EXPECT_TRUE(typed) << comment.GetValue().utf8_string();
        return typed;
    }

    // The bytes of the file at path without its line breaks.
    static std::string Unbroken(const std::string& path)
    {
        std::string bytes = FileBytes(path);
        std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
        return bytes;
    }

    // Whether the file at path holds the text (line breaks left out).
    static std::function<bool()> Holds(const std::string& path, const std::string& text)
    {
        return [path, text] { return Unbroken(path).find(text) != std::string::npos; };
    }

    std::vector<std::string> m_messages;
    std::vector<int> m_answers;
    wxUIActionSimulator m_input;
    std::vector<FileDialogRequest> m_requests;
    std::vector<Choice> m_choices;
};

TEST_F(SaveTest, SaveWritesThePlayedMoveUnderTheFilesNameAndClearsTheMark)
{
    MainFrame& frame = Start();
    const std::string path = WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])");
    OpenAtEnd(path);
    Play(PointAt("ee"));
    EXPECT_EQ(frame.GetTitle(), "game.sgf* - Mivorel");

    frame.RunCommand(4911, false);
    Settle();
    EXPECT_TRUE(m_requests.empty()) << "a named file is saved without a dialog";
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(MainLines(path), (Lines{{BlackAt("cc"), WhiteAt("gg"), BlackAt("ee")}}));
    EXPECT_EQ(frame.GetTitle(), "game.sgf - Mivorel");
    EXPECT_EQ(NewestRecent(), path);
}

TEST_F(SaveTest, SaveAsWritesTheChosenFormatAndTheFileTakesTheNewName)
{
    MainFrame& frame = Start();
    const std::string old = WriteScratchFile("old.sgf", "(;GM[1]FF[4]SZ[9];B[cc])");
    OpenAtEnd(old);
    Play(PointAt("gg"));
    const std::string renamed = m_xdg.Root() + "/renamed.sgf";
    m_choices = {{renamed, 0}};  // the FF[3] row
    frame.RunCommand(4912, false);
    Settle();

    ASSERT_EQ(m_requests.size(), 1u);
    const FileDialogRequest& asked = m_requests[0];
    EXPECT_FALSE(asked.open);
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(Proposed(0), old);
    EXPECT_EQ(asked.filterIndex, 1) << "FF[4] is offered first";
    EXPECT_EQ(asked.defaultExtension, u"sgf");
    EXPECT_EQ(U8(WideString(asked.filter.c_str())),
              "FF[3] Backwards Compatible (*.sgf)\t*.sgf;*.prb;*.mgt\tFF[4] Complete and Compact (*.sgf)\t"
              "*.sgf;*.prb;*.mgt\tCompressed Game Collection (*.mwc)\t*.mwc\tProblem Collections (*.prb)\t*.prb\t");

    EXPECT_NE(FileBytes(renamed).find("FF[3]"), std::string::npos);
    EXPECT_EQ(MainLines(renamed).at(0).size(), 2u);
    EXPECT_EQ(FileBytes(old), "(;GM[1]FF[4]SZ[9];B[cc])") << "the old file stays as it was";
    EXPECT_EQ(frame.GetTitle(), "renamed.sgf - Mivorel");
    EXPECT_EQ(NewestRecent(), renamed);

    // Cancelled, nothing is written.
    Play(PointAt("ee"));
    frame.RunCommand(4912, false);
    Settle();
    EXPECT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(MainLines(renamed).at(0).size(), 2u);
    EXPECT_EQ(frame.GetTitle(), "renamed.sgf* - Mivorel");
}

TEST_F(SaveTest, SaveCopyAsWritesTheWholeTabAndLeavesTheFilesAsTheyAre)
{
    MainFrame& frame = Start();
    const std::string first = WriteScratchFile("first.sgf", "(;GM[1]SZ[9]GN[first];B[aa])");
    const std::string second = WriteScratchFile("second.sgf", "(;GM[1]SZ[9]GN[second];B[bb])");
    OpenAtEnd(first);
    OpenAtEnd(second);
    Play(PointAt("ee"));
    const std::string copy = m_xdg.Root() + "/copy.sgf";
    m_choices = {{copy, 1}};
    frame.RunCommand(4248, false);
    Settle();

    EXPECT_EQ(MainLines(copy), (Lines{{BlackAt("aa")}, {BlackAt("bb"), WhiteAt("ee")}}));
    EXPECT_EQ(frame.GetTitle(), "second.sgf* - Mivorel") << "the file keeps its name and its mark";
    EXPECT_EQ(FileBytes(second), "(;GM[1]SZ[9]GN[second];B[bb])");
    EXPECT_EQ(NewestRecent(), copy);
}

// The name the dialog offers: the file's own, with sgf for a format the program only reads, or
// one made from the game for a game that has no file yet. None of them is saved unasked.
TEST_F(SaveTest, TheSaveDialogProposesANameThatFileNamesTake)
{
    MainFrame& frame = Start();
    struct Case
    {
        const char* name;  // the file's name; null for a new game without a file
        const char* game;
        std::string proposed;
    };
    const Case cases[] = {
        {"old.go", "(;GM[1]SZ[9];B[cc])", m_xdg.Root() + "/old.sgf"},
        {"board.UGI", "(;GM[1]SZ[9];B[cc])", m_xdg.Root() + "/board.sgf"},
        {nullptr, "(;GM[1]SZ[9]PW[Lee: Sedol]PB[Cho/Hun]DT[2024-01-02])", "Lee_ Sedol-Cho_Hun-2024-01-02.sgf"},
        {nullptr, "(;GM[1]SZ[9]GN[Final?]PW[a]PB[b])", "Final_.sgf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        std::string path;
        if (c.name) {
            path = WriteScratchFile(c.name, c.game);
            OpenAtEnd(path);
        } else {
            const Node root = AddUnnamedGame(c.game);
            GamesArray& shown = frame.Tabs().Tab(frame.Ui().GetCurrentTab())->Games().Games();
            GoToGameCmd show(&frame.Ui(), &shown, shown.FindGame(root, false, -1), false, false);
            frame.Ui().Perform(show);
        }
        m_requests.clear();
        frame.RunCommand(4911, false);
        Settle();
        ASSERT_EQ(m_requests.size(), 1u) << "Save asks for a name";
        EXPECT_EQ(Proposed(0), c.proposed);
        if (c.name) {
            EXPECT_EQ(FileBytes(path), c.game) << "nothing was saved";
        }
    }
}

// Save All writes every file of the tab; a new game without a file name is given one first.
TEST_F(SaveTest, SaveAllWritesEveryChangedFileOfTheTab)
{
    MainFrame& frame = Start();
    const std::string first = WriteScratchFile("first.sgf", "(;GM[1]SZ[9]GN[first];B[aa])");
    const std::string second = WriteScratchFile("second.sgf", "(;GM[1]SZ[9]GN[second];B[bb])");
    OpenAtEnd(first);
    Play(PointAt("cc"));
    AddUnnamedGame("(;GM[1]SZ[9]GN[new];B[ff])");
    OpenAtEnd(second);
    Play(PointAt("dd"));
    const std::string named = m_xdg.Root() + "/named.sgf";
    m_choices = {{named, 1}};
    frame.RunCommand(4536, false);
    Settle();
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(Proposed(0), "new.sgf");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(MainLines(named), (Lines{{BlackAt("ff")}}));
    EXPECT_EQ(MainLines(first), (Lines{{BlackAt("aa"), WhiteAt("cc")}}));
    EXPECT_EQ(MainLines(second), (Lines{{BlackAt("bb"), WhiteAt("dd")}}));
    EXPECT_EQ(frame.GetTitle(), "second.sgf - Mivorel");
    FileArray& files = frame.Ui().Files();
    for (int index = 0; index < files.Count(); ++index)
        if (files.At(index)) {
            EXPECT_FALSE(files.At(index)->modified) << U8(files.At(index)->path);
        }
}

// A save that the system refuses tells the user once, with the file and the reason, and sends
// nothing to the failure queue; the old file and the changed mark stay.
TEST_F(SaveTest, ARefusedSaveSaysWhyOnceAndKeepsTheOldFile)
{
    MainFrame& frame = Start();
    const std::string original = "(;GM[1]FF[4]SZ[9];B[cc])";
    const struct
    {
        bool fullDisk;  // else the file's name is a loop of symbolic links
        const char* name;
        const char* reason;
    } cases[] = {
        {true, "full.sgf", "File too large"},
        {false, "loop.sgf", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScratchFile(c.name, original);
        OpenAtEnd(path);
        Play(PointAt("ee"));
        if (!c.fullDisk) {
            std::filesystem::remove(path);
            std::filesystem::create_symlink("back.sgf", path);
            std::filesystem::create_symlink(c.name, m_xdg.Root() + "/back.sgf");
        }
        m_messages.clear();
        // A file-size limit fails the write as a full disk does.
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 16;
        if (c.fullDisk) {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        frame.RunCommand(4911, false);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        Settle();

        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].find(path), std::string::npos) << m_messages[0];
        EXPECT_NE(m_messages[0].find(c.reason), std::string::npos) << m_messages[0];
        EXPECT_FALSE(TakePendingError().has_value());
        EXPECT_EQ(frame.GetTitle(), std::string(c.name) + "* - Mivorel");
        if (c.fullDisk) {
            EXPECT_EQ(FileBytes(path), original);
        } else {
            EXPECT_EQ(std::filesystem::read_symlink(path), "back.sgf");
        }
    }
}

// The system's save dialog as the adapter sets it up: over the window, in the proposed file's
// folder, with the rows in the toolkit's form. Cancelled (through the toolkit's hook for modal
// dialogs, before it shows), it changes nothing.
TEST_F(SaveTest, TheSystemSaveDialogShowsTheProposalAndCancelChangesNothing)
{
    MainFrame& frame = Start();
    class Answer : public wxModalDialogHook
    {
    public:
        wxFileDialog* seen = nullptr;
        wxWindow* parent = nullptr;
        std::string folder, name, wildcard;
        int row = -1;

    protected:
        int Enter(wxDialog* dialog) override
        {
            seen = dynamic_cast<wxFileDialog*>(dialog);
            if (!seen)
                return wxID_NONE;
            parent = seen->GetParent();
            folder = seen->GetDirectory().ToStdString(wxConvUTF8);
            name = seen->GetFilename().ToStdString(wxConvUTF8);
            wildcard = seen->GetWildcard().ToStdString(wxConvUTF8);
            row = seen->GetFilterIndex();
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    } hook;
    hook.Register();
    FileDialogRequest request;
    request.overwritePrompt = true;
    request.filter = u"Games (*.sgf)\t*.sgf;*.mgt\tCollections (*.mwc)\t*.mwc\t";
    request.defaultExtension = u"sgf";
    const std::u16string folder(m_xdg.Root().begin(), m_xdg.Root().end());
    request.path = folder + u"/proposed";
    request.filterIndex = 1;
    EXPECT_FALSE(RunSystemFileDialog(&frame, request));
    ASSERT_NE(hook.seen, nullptr);
    EXPECT_EQ(hook.parent, &frame);
    EXPECT_EQ(hook.folder, m_xdg.Root());
    EXPECT_EQ(hook.name, "proposed");
    EXPECT_EQ(hook.wildcard, "Games (*.sgf)|*.sgf;*.mgt|Collections (*.mwc)|*.mwc");
    EXPECT_EQ(hook.row, 1);
    EXPECT_EQ(request.path, folder + u"/proposed");
    hook.Unregister();
}

// A name typed without its extension may name, once the extension is added, a file that
// exists: the user is asked before it is replaced, and No shows the file dialog again.
TEST_F(SaveTest, ASaveNameWithoutExtensionAsksBeforeReplacingTheFileWithIt)
{
    MainFrame& frame = Start();
    const std::string existing = WriteScratchFile("kept.sgf", "(;GM[1]SZ[9])");
    class Answer : public wxModalDialogHook
    {
    public:
        std::string bare;
        std::vector<int> answers;  // to the question, in turn
        int fileDialogs = 0;
        std::vector<std::string> questions;

    protected:
        int Enter(wxDialog* dialog) override
        {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                // The bare name while answers are left, Cancel after.
                ++fileDialogs;
                if (questions.size() == answers.size())
                    return wxID_CANCEL;
                files->SetPath(wxString::FromUTF8(bare));
                // The toolkit takes the folder of the path in when its events have run.
                for (int round = 0; round < 200 && files->GetPath().empty(); ++round) {
                    Settle();
                    if (files->GetPath().empty())
                        wxMilliSleep(10);
                }
                return wxID_OK;
            }
            if (auto* question = dynamic_cast<wxMessageDialog*>(dialog)) {
                questions.push_back(question->GetMessage().ToStdString(wxConvUTF8));
                return answers.at(questions.size() - 1);
            }
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    };
    const struct
    {
        std::vector<int> answers;
        bool saved;
        int fileDialogs;
    } cases[] = {
        {{wxID_YES}, true, 1},
        {{wxID_NO}, false, 2},
        {{wxID_NO, wxID_YES}, true, 2},
    };
    for (const auto& c : cases) {
        Answer hook;
        hook.bare = m_xdg.Root() + "/kept";
        hook.answers = c.answers;
        hook.Register();
        FileDialogRequest request;
        request.overwritePrompt = true;
        request.filter = u"Games (*.sgf)\t*.sgf\t";
        request.defaultExtension = u"sgf";
        const bool saved = RunSystemFileDialog(&frame, request);
        hook.Unregister();
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(hook.fileDialogs, c.fileDialogs);
        ASSERT_FALSE(hook.questions.empty());
        EXPECT_NE(hook.questions[0].find("kept.sgf"), std::string::npos) << hook.questions[0];
        if (saved) {
            EXPECT_EQ(request.path, std::u16string(existing.begin(), existing.end()));
        }
    }
}

// The extension a save name gets follows the file-type row chosen, so that a compressed
// collection chosen by its row is not written under the name of a plain game file.
TEST(FileDialogRows, TheChosenRowsFirstPatternNamesTheExtension)
{
    const std::u16string filter = u"Games (*.sgf)\t*.sgf;*.mgt\tCollections (*.mwc)\t*.mwc\tAll\t*.*\tOne\tgame.*\t";
    const struct
    {
        int row;
        std::u16string extension;
    } cases[] = {{0, u"sgf"}, {1, u"mwc"}, {2, u""}, {3, u""}, {4, u""}, {-1, u""}};
    for (const auto& c : cases)
        EXPECT_EQ(RowExtension(filter, c.row), c.extension) << c.row;
    EXPECT_EQ(RowExtension(u"Games\t*.sgf", 0), u"sgf") << "without the closing tab";
}

// Letters typed into the comment of a Shift_JIS game that the code page has no room for are
// saved (the file turns to UTF-8) and are there when the file is opened again.
TEST_F(SaveTest, LettersTypedIntoAShiftJisGameAreThereAfterSaveAndReopen)
{
    Start();
    // "囲碁" in Shift_JIS.
    const std::string path = WriteScratchFile("sjis.sgf", "(;GM[1]FF[4]CA[Shift_JIS]SZ[9];B[cc]C[\x88\xcd\x8c\xe9])");
    OpenAtEnd(path);
    m_frame->RunCommand(4556, false); // the comment pane
    Settle();
    auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
    ASSERT_NE(comment, nullptr);
    ASSERT_EQ(comment->GetValue().utf8_string(), "\u56f2\u7881");
    RealInputLock keyboard;
    ASSERT_TRUE(GiveFocus(*m_frame, *comment));
    comment->SetInsertionPointEnd();
    comment->WriteText(wxString::FromUTF8(" M\u00fcller \u00f1"));
    // Saved with the keyboard still in the pane.
    ASSERT_EQ(wxWindow::FindFocus(), comment);
    m_frame->RunCommand(4911, false);
    Settle();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_NE(FileBytes(path).find("CA[utf-8]"), std::string::npos) << FileBytes(path);
    Quit();

    Start();
    OpenAtEnd(path);
    m_frame->RunCommand(4556, false);
    Settle();
    comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetValue().utf8_string(), "\u56f2\u7881 M\u00fcller \u00f1");
    EXPECT_TRUE(m_messages.empty());
}

// The file choosers that Open and Save As show carry those titles.
TEST_F(SaveTest, TheFileChoosersOfOpenAndSaveAsHaveTitles)
{
    Start();
    OpenAtEnd(WriteScratchFile("titled.sgf", "(;GM[1]FF[4]SZ[9];B[cc])"));
    m_frame->RunCommand(4910, false);
    m_frame->RunCommand(4912, false);
    Settle();
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_TRUE(m_requests[0].open);
    EXPECT_EQ(U8(WideString(m_requests[0].title.c_str())), "Open");
    EXPECT_FALSE(m_requests[1].open);
    EXPECT_EQ(U8(WideString(m_requests[1].title.c_str())), "Save As");
}

// Typed through the X server, so run with the display to themselves.
class CommentTypingInputTest : public SaveTest
{
};

// What is typed into the comment pane is the game's before a command reads or writes the
// game, although the pane keeps the keyboard: Ctrl+S and File > Save write it, and F4, which
// goes to the next game, leaves it in the game it was typed for.
TEST_F(CommentTypingInputTest, ACommentStillBeingTypedIsSavedByTheKeyAndTheMenu)
{
    Start();
    const std::string path = WriteScratchFile("two.sgf", "(;GM[1]FF[4]SZ[9];B[cc])(;GM[1]FF[4]SZ[9];B[gg])");
    OpenAtEnd(path);
    RealInputLock keyboard;
    wxTextCtrl* comment = FocusComment();
    ASSERT_NE(comment, nullptr);

    ASSERT_TRUE(Type(*comment, "first", "first"));
    m_input.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor(Holds(path, "B[cc]C[first]"))) << FileBytes(path);
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetTitle() == "two.sgf - Mivorel"; })) << m_frame->GetTitle();

    // File > Save, the menu opened and its entry chosen by their letters.
    ASSERT_TRUE(Type(*comment, " second", "first second"));
    bool opened = false;
    auto onOpen = [&](wxMenuEvent& event) {
        event.Skip();
        if (opened || !event.GetMenu() || !event.GetMenu()->FindItem(4911))
            return;
        opened = true;
        const wxString label = event.GetMenu()->FindItem(4911)->GetItemLabel();
        const int amp = label.Find('&');
        ASSERT_NE(amp, wxNOT_FOUND) << label;
        const std::string key = label.Mid(static_cast<size_t>(amp) + 1, 1).Lower().utf8_string();
        m_frame->CallAfter([key] { EXPECT_TRUE(TypeKey(key)); });
    };
    m_frame->Bind(wxEVT_MENU_OPEN, onOpen);
    const wxString file = m_frame->GetMenuBar()->GetMenuLabel(0);
    ASSERT_NE(file.Find('&'), wxNOT_FOUND) << file;
    m_input.Char(file.Lower()[static_cast<size_t>(file.Find('&')) + 1].GetValue(), wxMOD_ALT);
    EXPECT_TRUE(WaitFor(Holds(path, "B[cc]C[first second]"))) << FileBytes(path);
    m_frame->Unbind(wxEVT_MENU_OPEN, onOpen);
    EXPECT_TRUE(opened);

    // F4 goes to the next game; the text stays with the first game.
    ASSERT_TRUE(Type(*comment, " third", "first second third"));
    const Node first = m_frame->Ui().GetCurrentGame().Root();
    m_input.Char(WXK_F4);
    EXPECT_TRUE(WaitFor([&] { return m_frame->Ui().GetCurrentGame().Root() != first; }));
    EXPECT_TRUE(WaitFor([&] { return comment->GetValue().empty(); })) << comment->GetValue();
    EXPECT_EQ(m_frame->GetTitle(), "two.sgf* - Mivorel");
    m_input.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor(Holds(path, "B[cc]C[first second third]"))) << FileBytes(path);
    EXPECT_TRUE(m_messages.empty());
}

// Ctrl+A selects the whole text of the edit that has the keyboard: the quick-filter box as
// the comment pane, although the same key is the menu's Select All.
TEST_F(CommentTypingInputTest, CtrlASelectsTheTextOfTheQuickFilterBoxAndOfTheComment)
{
    Start();
    OpenAtEnd(WriteScratchFile("kato.sgf", "(;GM[1]FF[4]SZ[9]PB[Kato];B[cc])"));
    RealInputLock keyboard;
    wxTextCtrl* box = m_frame->QuickFilterBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(GiveFocus(*m_frame, *box));
    m_input.Text("Kato");
    ASSERT_TRUE(WaitFor([&] { return box->GetValue() == "Kato"; })) << box->GetValue();
    box->SetInsertionPointEnd();
    ASSERT_EQ(box->GetStringSelection(), "");
    m_input.Char('a', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return box->GetStringSelection() == "Kato"; })) << box->GetStringSelection();

    wxTextCtrl* comment = FocusComment();
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(Type(*comment, "note", "note"));
    ASSERT_EQ(comment->GetStringSelection(), "");
    m_input.Char('a', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return comment->GetStringSelection() == "note"; })) << comment->GetStringSelection();
    EXPECT_TRUE(m_messages.empty());
}

// Exit with the keyboard in the comment pane after typing asks whether to save, and Yes writes
// what was typed.
TEST_F(CommentTypingInputTest, ExitAsksToSaveACommentStillBeingTyped)
{
    Start();
    const std::string path = WriteScratchFile("typed.sgf", "(;GM[1]FF[4]SZ[9];B[cc])");
    OpenAtEnd(path);
    {
        RealInputLock keyboard;
        wxTextCtrl* comment = FocusComment();
        ASSERT_NE(comment, nullptr);
        ASSERT_TRUE(Type(*comment, "unsaved", "unsaved"));

        // Cancel keeps the window.
        m_answers = {wxID_CANCEL};
        m_input.Char('q', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&] { return !m_messages.empty(); }));
        ASSERT_EQ(m_messages, std::vector<std::string>{"Save changes to typed.sgf?"});
        EXPECT_TRUE(m_frame->IsShown());
        EXPECT_EQ(FileBytes(path), "(;GM[1]FF[4]SZ[9];B[cc])");
    }
    // Yes saves and the window closes.
    m_answers = {wxID_YES};
    Quit();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(Holds(path, "B[cc]C[unsaved]")()) << FileBytes(path);
}

// A game GNU Go played, two moves added on the board, Save As under a new name, quit; the
// next start with that file shows the two moves.
TEST_F(SaveTest, TwoMovesAddedToAGnuGoGameAreThereAfterSaveAsAndARestart)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::string played = m_xdg.Root() + "/gnugo.sgf";
    // GNU Go plays a short game against itself and writes it.
    const int status = RunInChild([&played] {
        const int null = open("/dev/null", O_RDWR);
        for (int stream : {0, 1, 2})
            dup2(null, stream);
        execl(GtpTestEngine::GnuGoPath, "gnugo", "--boardsize", "9", "--level", "0", "--seed", "1", "--benchmark",
              "8", "-o", played.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_EQ(status, 0);

    // Opened with File > Open.
    Start();
    m_choices = {{played, 0}};
    m_frame->RunCommand(4910, false);
    m_frame->RunCommand(4086, false);
    Settle();
    ASSERT_TRUE(m_requests.at(0).open);
    const std::vector<uint32_t> before = MainLines(played).at(0);
    ASSERT_GE(before.size(), 8u);
    // The first two empty points along the top row.
    std::vector<int> added;
    for (int column = 1; column <= 9 && added.size() < 2; ++column)
        if (m_frame->Ui().DisplayBoard().GetColour(MakePoint(column, 1)) == EMPTY)
            added.push_back(MakePoint(column, 1));
    ASSERT_EQ(added.size(), 2u);
    Play(added[0]);
    Play(added[1]);
    const std::string kept = m_xdg.Root() + "/kept.sgf";
    m_choices = {{kept, 1}};
    m_frame->RunCommand(4912, false);
    Settle();
    EXPECT_EQ(m_frame->GetTitle(), "kept.sgf - Mivorel");
    Quit();

    // The next start with the file on its command line.
    Start();
    OpenAtEnd(kept);
    const Node last = m_frame->Ui().GetCurrentGame();
    EXPECT_EQ(MovePoint(last.GetMove()), added[1]);
    EXPECT_EQ(MovePoint(last.Parent().GetMove()), added[0]);
    const GoBoard& board = m_frame->Ui().DisplayBoard();
    EXPECT_NE(board.GetColour(added[0]), EMPTY);
    EXPECT_NE(board.GetColour(added[1]), EMPTY);
    EXPECT_NE(board.GetColour(added[0]), board.GetColour(added[1]));
    std::vector<uint32_t> line = MainLines(kept).at(0);
    ASSERT_EQ(line.size(), before.size() + 2);
    line.resize(before.size());
    EXPECT_EQ(line, before) << "GNU Go's moves come first";
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
