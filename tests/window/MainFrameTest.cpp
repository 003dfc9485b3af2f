// The main window under a display: menus, tool bands and panes as built, the idle phase, opening
// a file into its games tab, and what closing the window keeps for the next start.

#include "app/Accelerators.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/GoInit.h"
#include "app/MenuModel.h"
#include "app/ToolbarModel.h"
#include "tests/support/Utf8Text.h"
#include "app/window/MainFrame.h"
#include "dialogs/FileProgressDialog.h"
#include "commands/GamesListCommands.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "app/RecentDocuments.h"
#include "platform/SettingsStore.h"
#include "records/Property.h"
#include "records/PropertyValues.h"
#include "display/LabelEditing.h"
#include "display/window/LabelEditor.h"
#include "engine/players/MivorelStatistics.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/MenuShortcut.h"
#include "platform/gui/ToolStrip.h"
#include "tests/platform/TemporaryFolders.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// The game name (GN) of the game that node lies in.
std::string GameName(Node node)
{
    WideString name;
    node.Root().GetTextProp(Prop::GN, name);
    return U8(name);
}

class MainFrameTest : public WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        StartProgramModules();
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_store = std::make_unique<SettingsStore>(m_xdg.Root() + "/Registry");
        m_options = std::make_unique<MivorelOptions>(*m_store);
        m_options->RegisterAll();
        while (TakePendingError()) {
        }
    }

    void TearDown() override
    {
        if (m_frame) {
            m_frame->Destroy();
            Settle();
        }
        m_options.reset();
        WindowTest::TearDown();
    }

    MainFrame& Open(const wxRect& placement = wxRect(0, 0, 1000, 760), bool maximized = false)
    {
        m_frame = new MainFrame(placement, maximized);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            if (m_answers.empty())
                return static_cast<int>(wxID_OK);
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = m_xdg.Root() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    TemporaryXdgFolders m_xdg;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
    MainFrame* m_frame = nullptr;
    std::vector<std::string> m_messages;
    // The answers of the next dialogs, in order (OK when none is left).
    std::vector<int> m_answers;
};

TEST_F(MainFrameTest, TheWindowShowsItsMenusBandsAndDefaultPanes)
{
    MainFrame& frame = Open();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(6), "&Help");
    // The menus show every command's key, the board's keys too, beside the label.
    EXPECT_EQ(bar->FindItem(4910)->GetItemLabel(), "&Open...");
    EXPECT_EQ(MenuShortcut(*bar->FindItem(4910)), "Ctrl+O");
    EXPECT_EQ(MenuShortcut(*bar->FindItem(4137)), "Ctrl+Shift+B");
    EXPECT_EQ(MenuShortcut(*bar->FindItem(4090)), "Right Arrow");

    // A first start has the standard tabs, the games tab shown with a new tab's panes: the
    // player rows, the navigation row, the board, the games and players lists and the comment.
    EXPECT_EQ(frame.Ui().GetCurrentTabKind(), TabKind::Games);
    EXPECT_GE(frame.Tabs().FindTabOfKind(TabKind::Problems), 0);
    EXPECT_GE(frame.Tabs().FindTabOfKind(TabKind::Library), 0);
    EXPECT_TRUE(frame.IsBandShown(9));
    EXPECT_FALSE(frame.IsBandShown(10));
    EXPECT_TRUE(frame.IsBandShown(1));
    EXPECT_TRUE(frame.PaneBar(Pane::Navigation)->IsShown());
    EXPECT_TRUE(frame.PaneBar(Pane::Games)->IsShown());
    const LayoutResult& layout = frame.LastLayout();
    EXPECT_EQ(frame.PaneWindow(Pane::Board)->GetRect(),
              wxRect(layout.board.x, layout.board.y, layout.board.width, layout.board.height));
    EXPECT_TRUE(frame.PaneWindow(Pane::Board)->IsShown());
    EXPECT_TRUE(frame.PaneWindow(Pane::Comment)->IsShown());
    EXPECT_TRUE(frame.PaneWindow(Pane::Games)->IsShown());
    EXPECT_FALSE(frame.LastLayout().mainSplitter.IsEmpty());

    // Hiding the games pane through its command lays the window out again.
    frame.RunCommand(4546, false);
    Settle();
    EXPECT_FALSE(frame.PaneBar(Pane::Games)->IsShown());
    EXPECT_FALSE(frame.IsBandShown(1));
    EXPECT_FALSE(frame.PaneWindow(Pane::Games)->IsShown());
    frame.RunCommand(4546, false);
    Settle();
    EXPECT_TRUE(frame.PaneWindow(Pane::Games)->IsShown());

    const std::string shot = std::string(MIVOREL_BINARY_DIR) + "/main-window.png";
    EXPECT_TRUE(Screenshot(frame, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST_F(MainFrameTest, TheIdlePhaseShowsOneQueuedReportAtATime)
{
    MainFrame& frame = Open();
    m_messages.clear();
    PostError(PendingError(529, WideString(u"/tmp/a.sgf"), PendingError::Error), false);
    PostError(PendingError(0, WideString(u"second"), PendingError::Information), false);
    frame.Ui().WindowIdle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("/tmp/a.sgf"), std::string::npos);
    frame.Ui().WindowIdle();
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1], "second");
    frame.Ui().WindowIdle();
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_F(MainFrameTest, OpeningAFileChoosesItsTabByExtensionAndShowsItsFirstGame)
{
    MainFrame& frame = Open();
    const std::string games = WriteFile("two.sgf", "(;GM[1]SZ[9]GN[first];B[cc];W[gg])(;GM[1]SZ[9]GN[second])");
    const std::string problems = WriteFile("set.PRB", "(;GM[1]SZ[9]GN[problem];AB[cc])");

    EXPECT_TRUE(frame.OpenCommandLineFile(games, 1));
    EXPECT_EQ(frame.Ui().GetCurrentTabKind(), TabKind::Games);
    Node shown = frame.Ui().GetCurrentGame();
    EXPECT_EQ(GameName(shown), "first");
    // Move 1 of the command line's -n.
    EXPECT_EQ(shown.Parent(), shown.Root());
    EXPECT_EQ(frame.GetTitle(), "two.sgf - Mivorel");

    // A problem file goes to the problems tab; a plain game file then stays in the tab shown.
    EXPECT_TRUE(frame.OpenCommandLineFile(problems, 0));
    EXPECT_EQ(frame.Ui().GetCurrentTabKind(), TabKind::Problems);
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "problem");
    EXPECT_TRUE(frame.OpenCommandLineFile(games, 0));
    EXPECT_EQ(frame.Ui().GetCurrentTabKind(), TabKind::Problems);
    shown = frame.Ui().GetCurrentGame();
    EXPECT_EQ(GameName(shown), "first");

    // A file that does not read says so with its path, and the game stays shown.
    m_messages.clear();
    EXPECT_FALSE(frame.OpenCommandLineFile(m_xdg.Root() + "/missing.sgf", 0));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("missing.sgf"), std::string::npos);
    EXPECT_EQ(frame.Ui().GetCurrentGame(), shown);
}

TEST_F(MainFrameTest, ClosingKeepsTheTabsAndThePlacementForTheNextStart)
{
    MainFrame& frame = Open();
    frame.RunCommand(4556, false);  // hides the comment pane
    frame.SetSize(wxRect(30, 40, 900, 700));
    Settle();
    const wxRect placed = frame.GetRect();
    frame.Close();
    m_frame = nullptr;
    Settle();
    EXPECT_TRUE(std::filesystem::exists(MainFrame::SettingsPath()));
    EXPECT_EQ(GetOption(Opt::WindowW), placed.width);
    EXPECT_EQ(GetOption(Opt::WindowH), placed.height);
    EXPECT_EQ(GetOption(Opt::IsMaximized), 0);

    // The next window keeps the comment pane hidden.
    MainFrame& next = Open();
    const int tab = next.Ui().GetCurrentTab();
    EXPECT_EQ(next.Ui().GetCurrentTabKind(), TabKind::Games);
    EXPECT_EQ(next.Tabs().GetDisplayFlags(tab) & (uint64_t{1} << Pane::Comment), 0u);
    EXPECT_FALSE(next.PaneWindow(Pane::Comment)->IsShown());
}

// The first window of a new user opens as large as the primary screen's work area, which the
// options take as their default window size; a stored rectangle opens as stored, and one off
// every screen gives way to one inside the screen.
TEST_F(MainFrameTest, ANewUsersWindowIsTheScreensWorkAreaAndAStoredOneOpensAsStored)
{
    const wxRect screen = wxDisplay().GetClientArea();
    EXPECT_EQ(MainFrame::StartPlacement(), wxRect(0, 0, screen.width, screen.height));
    EXPECT_EQ(GetOption(Opt::WindowW), screen.width);
    EXPECT_EQ(GetOption(Opt::WindowH), screen.height);

    SetOption(Opt::WindowX, 30);
    SetOption(Opt::WindowY, 40);
    SetOption(Opt::WindowW, 700);
    SetOption(Opt::WindowH, 500);
    EXPECT_EQ(MainFrame::StartPlacement(), wxRect(30, 40, 700, 500));
    SetOption(Opt::WindowX, screen.GetRight() + 100);
    EXPECT_TRUE(screen.Contains(MainFrame::StartPlacement()));
}

// A maximized window covers the work area, where no window manager maximizes it too, and keeps
// the stored rectangle to restore to: closing keeps that rectangle for the next start.
TEST_F(MainFrameTest, AMaximizedWindowCoversTheWorkAreaAndKeepsItsStoredRectangle)
{
    const wxRect stored(60, 50, 700, 500);
    MainFrame& frame = Open(stored, true);
    EXPECT_EQ(frame.GetRect(), wxDisplay().GetClientArea());
    frame.Close();
    m_frame = nullptr;
    Settle();
    EXPECT_EQ(GetOption(Opt::IsMaximized), 1);
    EXPECT_EQ(wxRect(GetOption(Opt::WindowX), GetOption(Opt::WindowY), GetOption(Opt::WindowW),
                     GetOption(Opt::WindowH)),
              stored);
}

TEST_F(MainFrameTest, ClosingOffersToSaveAChangedFile)
{
    MainFrame& frame = Open();
    const std::string path = WriteFile("changed.sgf", "(;GM[1]SZ[9]GN[changed];B[cc])");
    ASSERT_TRUE(frame.OpenCommandLineFile(path, 0));
    frame.Ui().GetCurrentGame().Root().SetTextProp(Prop::C, WideString(u"edited"));
    frame.Ui().SetFileModified(true);
    EXPECT_EQ(frame.GetTitle(), "changed.sgf* - Mivorel");

    // Cancel keeps the window.
    m_messages.clear();
    m_answers = {wxID_CANCEL};
    EXPECT_FALSE(frame.Close());
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Save changes to changed.sgf?");
    EXPECT_TRUE(frame.IsShown());

    // Yes saves the file under its name, and the window closes.
    m_answers = {wxID_YES};
    EXPECT_TRUE(frame.Close());
    m_frame = nullptr;
    Settle();
    std::ifstream saved(path);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GN[changed]"), std::string::npos);
    EXPECT_NE(text.find("C[edited]"), std::string::npos) << text;
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_F(MainFrameTest, FileOpenAndTheRecentListOpenFilesAndKeepTheListInTheSettings)
{
    // The last run left one file in the list that is gone since.
    const std::string gone = m_xdg.Root() + "/gone.sgf";
    m_store->SetInt(RecentDocuments::kKey, "DocumentCount", 4);
    m_store->SetString(RecentDocuments::kKey, "Document1", gone);
    MainFrame& frame = Open();
    auto recent = [&frame] {
        std::vector<std::string> entries;
        for (int k = 0; k < frame.Recent().Count(); ++k)
            entries.push_back(frame.Recent().Entry(k));
        return entries;
    };
    auto item = [&frame]() -> wxMenuItem& { return *frame.GetMenuBar()->FindItem(MainFrame::kRecentMenuId); };
    EXPECT_EQ(item().GetItemLabelText(), "1 " + gone);

    // It says so and leaves the list, here and in the settings; the empty list shows its
    // placeholder, disabled.
    frame.OnFileRecent(RecentDocuments::kFirstCommand);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The following file could not be read:\n\n" + gone);
    EXPECT_TRUE(recent().empty());
    EXPECT_FALSE(item().IsEnabled());
    std::string stored;
    EXPECT_EQ(m_store->GetString(RecentDocuments::kKey, "Document1", stored), SettingsStatus::NotFound);

    const std::string first = WriteFile("first.sgf", "(;GM[1]SZ[9]GN[one];B[cc])");
    const std::string second = WriteFile("second.sgf", "(;GM[1]SZ[9]GN[two];B[gg])");
    const std::string added = WriteFile("added.sgf", "(;GM[1]SZ[9]GN[added])");
    std::vector<std::string> chosen;
    frame.SetFileDialogRunner([&chosen](FileDialogRequest& request) {
        EXPECT_TRUE(request.open);
        if (chosen.empty())
            return false;
        request.path = std::u16string(chosen.front().begin(), chosen.front().end());
        request.filterIndex = 2;
        chosen.erase(chosen.begin());
        return true;
    });

    // Open shows the file's game and puts it at the top of the list; the row chosen is kept.
    chosen = {first, second};
    frame.RunCommand(4910, false);
    frame.RunCommand(4910, false);
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "two");
    EXPECT_EQ(frame.GetTitle(), "second.sgf - Mivorel");
    EXPECT_EQ(recent(), (std::vector<std::string>{second, first}));
    EXPECT_EQ(GetOption(Opt::FileOpenFilterIndex), 2);
    EXPECT_EQ(item().GetItemLabelText(), "1 " + second);
    EXPECT_TRUE(item().IsEnabled());
    EXPECT_EQ(m_store->GetString(RecentDocuments::kKey, "Document1", stored), SettingsStatus::Ok);
    EXPECT_EQ(stored, second);

    // Add File opens the file at the place of the current game's file, but leaves the list
    // alone; Cancel does nothing.
    FileGroup& group = frame.Tabs().Tab(frame.Ui().GetCurrentTab())->Files();
    auto rowOf = [&group](const char* name) {
        for (int row = 0; row < group.Count(); ++row)
            if (group.FileAt(row) && group.FileAt(row)->GetFileName() == WideString(NarrowString(name), 65001))
                return row;
        return -1;
    };
    const int secondRow = rowOf("second.sgf");
    ASSERT_GE(secondRow, 0);
    chosen = {added};
    frame.RunCommand(4441, false);
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "added");
    EXPECT_EQ(rowOf("added.sgf"), secondRow);
    EXPECT_EQ(rowOf("second.sgf"), secondRow + 1);
    frame.RunCommand(4910, false);
    EXPECT_EQ(recent(), (std::vector<std::string>{second, first}));

    // A recent item opens its file and moves it to the top.
    frame.OnFileRecent(RecentDocuments::kFirstCommand + 1);
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "one");
    EXPECT_EQ(recent(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(m_store->GetString(RecentDocuments::kKey, "Document1", stored), SettingsStatus::Ok);
    EXPECT_EQ(stored, first);

    // A file of the command line joins the list at once but is stored with its next change.
    const std::string third = WriteFile("third.sgf", "(;GM[1]SZ[9]GN[three])");
    ASSERT_TRUE(frame.OpenCommandLineFile(third, 0));
    EXPECT_EQ(recent().front(), third);
    EXPECT_EQ(m_store->GetString(RecentDocuments::kKey, "Document1", stored), SettingsStatus::Ok);
    EXPECT_EQ(stored, first);
    EXPECT_EQ(m_messages.size(), 1u);
}

int g_clock = 0;

TEST_F(MainFrameTest, TheQuickFilterBoxFiltersOnceTypingPausesAndShowsTheTabsText)
{
    // The clock moves by hand, so that no test waits for the pause.
    g_clock = 1000;
    SetClockSource([] { return g_clock; });
    MainFrame& frame = Open();
    GamesTab& tab = *frame.Tabs().Tab(frame.Ui().GetCurrentTab());
    auto filterText = [&tab] {
        WideString text;
        tab.CurrentFilter().DisplayText(text);
        return U8(text);
    };
    ASSERT_NE(frame.QuickFilterBox(), nullptr);
    wxTextCtrl& box = *frame.QuickFilterBox();
    box.SetValue("Shusaku");
    Settle();
    g_clock += 100;
    box.AppendText(" Genan");
    Settle();
    EXPECT_EQ(filterText(), "");
    g_clock += 149;
    Settle();
    EXPECT_EQ(filterText(), "");
    g_clock += 1;
    Settle();
    EXPECT_EQ(filterText(), "Shusaku Genan");
    EXPECT_EQ(box.GetValue(), "Shusaku Genan");

    // Opening a file switches the filter off first.
    FilterGamesCmd filterOn(&frame.Ui(), true, false);
    frame.Ui().Perform(filterOn);
    EXPECT_TRUE(tab.CurrentFilter().active);
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteFile("open.sgf", "(;GM[1]SZ[9]PB[Kato])"), 0));
    EXPECT_FALSE(tab.CurrentFilter().active);

    // Another tab shows its own text; the focus command selects it for typing over.
    const int problems = frame.Tabs().FindTabOfKind(TabKind::Problems);
    frame.Tabs().Tab(problems)->CurrentFilter().SetQuickText(WideString(u"Kisei"));
    frame.Ui().SwitchGamesTab(problems);
    frame.UpdateUIState();
    EXPECT_EQ(box.GetValue(), "Kisei");
    // The command selects the text at once; the selection lives while the box keeps the
    // keyboard. Another test's window on the same display may take the keyboard at any moment
    // (the box then shows the tab's text again, unselected): the window is brought to the top
    // under the display's lock and the command given again, a bounded number of times. Only an
    // attempt whose box lost the keyboard is tried again: a box that kept it throughout must
    // still hold the selection once the events have settled.
    {
        RealInputLock display;
        auto lostKeyboard = std::make_shared<bool>(false);
        box.Bind(wxEVT_KILL_FOCUS, [lostKeyboard](wxFocusEvent& event) {
            *lostKeyboard = true;
            event.Skip();
        });
        bool keptKeyboard = false;
        for (int attempt = 0; attempt < 20 && !keptKeyboard; ++attempt) {
            GiveFocus(*frame.Window(), *frame.Window());
            *lostKeyboard = false;
            frame.RunCommand(4308, false);
            const wxString selectedAtOnce = box.GetStringSelection();
            Settle();
            keptKeyboard = !*lostKeyboard && wxWindow::FindFocus() == &box;
            if (keptKeyboard) {
                EXPECT_EQ(selectedAtOnce, "Kisei");
                EXPECT_EQ(box.GetStringSelection(), "Kisei") << "the box kept the keyboard but lost the selection";
            }
        }
        EXPECT_TRUE(keptKeyboard) << "another window took the keyboard at every attempt";
    }
    SetClockSource(nullptr);
}

// An idle phase follows every event; timer 1 wakes it only while work waits for time to pass
// (here automatic replay and the quick filter's pause), and news from another thread wakes it
// without any event or timer.
TEST_F(MainFrameTest, TheIdleTimerRunsOnlyWhileWorkWaitsForTime)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteFile("replay.sgf", "(;GM[1]SZ[9];B[cc];W[gg];B[cg];W[gc])"), 1));
    // The last pass may have come too soon after the one before: the timer runs until the
    // pass put off has run.
    EXPECT_TRUE(WaitFor([&frame] { return !frame.IdleTimerRuns(); })) << "the timer runs with nothing to wait for";

    frame.Ui().StartAutoReplay(false);
    Settle();
    EXPECT_TRUE(frame.IdleTimerRuns()) << "automatic replay";
    frame.Ui().StopAutoReplay();
    EXPECT_TRUE(WaitFor([&frame] { return !frame.IdleTimerRuns(); })) << "after automatic replay";

    wxTextCtrl& box = *frame.QuickFilterBox();
    box.AppendText("Kato");
    Settle();
    EXPECT_TRUE(frame.IdleTimerRuns()) << "the quick filter's pause";
    EXPECT_TRUE(WaitFor([&frame] { return !frame.IdleTimerRuns(); })) << "after the quick filter's pause";
    WideString filter;
    frame.Tabs().Tab(frame.Ui().GetCurrentTab())->CurrentFilter().DisplayText(filter);
    EXPECT_EQ(U8(filter), "Kato");

    // A message queued by another thread shows in an event loop that nothing else wakes.
    wxEventLoop loop;
    bool shown = false;
    bool timedOut = false;
    frame.SetModalRunner([&](wxDialog&) {
        shown = true;
        loop.Exit();
        return static_cast<int>(wxID_OK);
    });
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        timedOut = true;
        loop.Exit();
    });
    std::thread([] { PostError(PendingError(0, WideString(u"From a thread"), PendingError::Information), false); }).join();
    limit.StartOnce(10000);
    loop.Run();
    EXPECT_TRUE(shown && !timedOut) << "the message waited for the limit's own event";
}

TEST_F(MainFrameTest, ADamagedFileGivesAClearMessageAndTheWindowStaysUsable)
{
    MainFrame& frame = Open();
    const struct
    {
        const char* name;
        std::string text;
        bool opens;
        const char* message;
    } cases[] = {
        {"prose.sgf", "This is not a game record.\n", false, "The following file could not be read:"},
        {"zeros.sgf", std::string(64, '\0'), false, "The following file could not be read:"},
        {"empty.sgf", "", false, "The following file could not be read:"},
        // A cut file opens with what it holds, and the reader says where it ends.
        {"cut.sgf", "(;GM[1]SZ[9]GN[cut];B[cc];W[gg", true, ""},
    };
    for (const auto& c : cases) {
        m_messages.clear();
        const std::string path = WriteFile(c.name, c.text);
        EXPECT_EQ(frame.OpenCommandLineFile(path, 0), c.opens) << c.name;
        ASSERT_EQ(m_messages.size(), 1u) << c.name;
        EXPECT_EQ(m_messages[0].rfind(c.message, 0), 0u) << m_messages[0];
        // The path, and for a cut file where it ends.
        EXPECT_NE(m_messages[0].find(path), std::string::npos) << m_messages[0];
        if (c.opens) {
            EXPECT_NE(m_messages[0].find(": line 1, column 29: "), std::string::npos) << m_messages[0];
        }
    }
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "cut");

    // Once the message is closed, a good file opens through the same routine.
    const std::string good = WriteFile("good.sgf", "(;GM[1]SZ[9]GN[good];B[ee])");
    m_messages.clear();
    EXPECT_TRUE(frame.OpenCommandLineFile(good, 0));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(GameName(frame.Ui().GetCurrentGame()), "good");
    EXPECT_EQ(frame.GetTitle(), "good.sgf - Mivorel");
}

// Filter Games switches the tab's filter on and off once the tab has a filter expression;
// without one it asks for the expression first (the filter dialog, not there yet).
TEST_F(MainFrameTest, FilterGamesSwitchesTheTabsFilter)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteFile("two.sgf", "(;GM[1]SZ[9]PB[Kato])(;GM[1]SZ[9]PB[Sato])"), 0));
    GamesTab& tab = *frame.Tabs().Tab(frame.Ui().GetCurrentTab());
    GamesArray& games = *frame.Ui().GetCurrentTabGames();
    ASSERT_EQ(games.Count(), 2);

    // Without an expression the filter dialog opens; OK on its empty rows leaves the filter off.
    m_messages.clear();
    frame.RunCommand(4543, false);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(tab.CurrentFilter().active);

    tab.CurrentFilter().SetQuickText(WideString(u"Kato"));
    m_messages.clear();
    frame.RunCommand(4543, false);
    Settle();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(tab.CurrentFilter().active);
    EXPECT_EQ(games.ShownCount(), 1);
    frame.RunCommand(4543, false);
    Settle();
    EXPECT_FALSE(tab.CurrentFilter().active);
    EXPECT_EQ(games.ShownCount(), 2);
}

// The progress window of a long file operation: nothing within the first 600 ms; then the
// title, the two lines and the bar as the operation sets them, the other windows without
// input, messages over the progress window, and Cancel that asks the operation to stop while
// the window stays until the operation closes it.
TEST_F(MainFrameTest, TheProgressWindowShowsLateAndItsCancelAsksTheOperationToStop)
{
    MainFrame& frame = Open();
    SetClockSource([] { return g_clock; });
    g_clock = 1000;
    {
        FileProgressDialogImpl quick(frame.Ui(), WideString(u"Opening Games..."));
        g_clock += FileProgressDialogImpl::ShowAfterMs - 1;
        quick.SetText(WideString(u"a.sgf"));
        quick.SetProgress(1, 2, 0);
        EXPECT_EQ(quick.Window(), nullptr);
        EXPECT_FALSE(quick.PollCancel());
    }
    EXPECT_TRUE(frame.IsEnabled());

    FileProgressDialogImpl progress(frame.Ui(), WideString(u"Opening Games..."));
    progress.SetText(WideString(u"a.sgf"));
    g_clock += FileProgressDialogImpl::ShowAfterMs;
    progress.SetProgress(3, 10, 50);
    wxDialog* window = progress.Window();
    ASSERT_NE(window, nullptr);
    auto line = [&](int id) { return static_cast<wxStaticText*>(window->FindWindow(id))->GetLabel(); };
    auto bar = [&] { return static_cast<wxGauge*>(window->FindWindow(FileProgressDialogWindow::BarId))->GetValue(); };
    EXPECT_EQ(window->GetTitle(), "Opening Games...");
    EXPECT_EQ(line(FileProgressDialogWindow::TextId), "a.sgf");
    EXPECT_EQ(bar(), 35);
    progress.SetText2(WideString(u"3 / 10 files"));
    EXPECT_EQ(line(FileProgressDialogWindow::Text2Id), "3 / 10 files");
    progress.SetProgress(5, 0, 7);
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(frame.IsEnabled()) << "the main window takes no input meanwhile";

    wxWindow* owner = nullptr;
    frame.SetModalRunner([&](wxDialog& dialog) {
        owner = dialog.GetParent();
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(progress.ShowMessage(516, ProgressDialog::OkCancel | ProgressDialog::WarningIcon),
              ProgressDialog::AnswerCancel);
    EXPECT_EQ(owner, window);

    EXPECT_FALSE(progress.PollCancel());
    wxWindow* cancel = window->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(progress.PollCancel());
    EXPECT_EQ(progress.Window(), window);
    EXPECT_TRUE(window->IsShown()) << "Cancel leaves closing to the operation";

    progress.Close();
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_TRUE(frame.IsEnabled());
    SetClockSource(nullptr);
}

TEST_F(MainFrameTest, TheLabelEditorSuggestsStepsAndCommitsLabels)
{
    MainFrame& frame = Open();
    const std::string path =
        WriteFile("labels.sgf", "(;GM[1]SZ[9]LB[aa:A][bb:B][cc:D];B[ee]LB[aa:B][bb:C];W[ff];B[gg]LB[aa:long])");
    ASSERT_TRUE(frame.OpenCommandLineFile(path, 0));
    const Node root = frame.Ui().GetCurrentGame().Root();
    const int dd = MakePoint(4, 4);
    const struct
    {
        Node node;
        int point;
        int start;
        const char* suggested;
    } suggestions[] = {
        {root, dd, 0, "C"},                                  // after A and B, before D
        {root, MakePoint(1, 1), 0, "A"},                     // the point's own label
        {root.FirstChild(), dd, 0, "D"},                     // after B and C
        {root.FirstChild().FirstChild(), dd, 'a', "a"},      // no labels: option MarkLabelStart
        {root.FirstChild().FirstChild(), dd, 0, ""},
        {root.FirstChild().FirstChild().FirstChild(), dd, 'a', ""},  // only a long label
    };
    for (const auto& c : suggestions) {
        SetOption(Opt::MarkLabelStart, c.start);
        EXPECT_EQ(U8(SuggestedLabel(c.node, c.point)), c.suggested) << c.suggested;
    }

    PointRect region;
    region.SetFull(9);
    const struct
    {
        int from;
        LabelStep step;
        int to;
    } steps[] = {
        {MakePoint(1, 1), LabelStep::Left, MakePoint(9, 9)},  {MakePoint(9, 9), LabelStep::Right, MakePoint(1, 1)},
        {MakePoint(1, 4), LabelStep::Left, MakePoint(9, 3)},  {MakePoint(9, 4), LabelStep::Right, MakePoint(1, 5)},
        {MakePoint(4, 4), LabelStep::Right, MakePoint(5, 4)}, {MakePoint(3, 1), LabelStep::Up, MakePoint(3, 9)},
        {MakePoint(3, 9), LabelStep::Down, MakePoint(3, 1)},  {MakePoint(3, 5), LabelStep::Up, MakePoint(3, 4)},
    };
    for (const auto& c : steps)
        EXPECT_EQ(StepLabelPoint(c.from, c.step, region), c.to) << c.from;

    // The editor opens over the point with its suggestion; a step commits the typed text to
    // the point it leaves, closing commits the last one and hides the box.
    frame.RunCommand(4087, false);  // the start of the game
    ASSERT_EQ(frame.Ui().GetCurrentGame(), root);
    frame.Ui().EditLabel(dd, WideString(), false);
    LabelEditor* editor = frame.Ui().GetLabelEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->GetValue(), "C");
    editor->ChangeValue("X");
    // A step suggests nothing: the box shows the new point's label, here none.
    editor->EditLabel(StepLabelPoint(dd, LabelStep::Right, region), false, false);
    EXPECT_EQ(editor->GetValue(), "");
    editor->ChangeValue("Y");
    editor->EditLabel(LabelEditor::kClosed, false, false);
    EXPECT_FALSE(editor->IsShown());
    auto label = [&root](int point) {
        WideString text;
        auto* labels = dynamic_cast<TextListProperty*>(root.FindProp(Prop::LB));
        return labels && labels->GetLabel(point, text) ? U8(text) : std::string("none");
    };
    EXPECT_EQ(label(dd), "X");
    EXPECT_EQ(label(MakePoint(5, 4)), "Y");
    // Discarding closes without a change.
    frame.Ui().EditLabel(dd, WideString(), false);
    EXPECT_EQ(editor->GetValue(), "X");
    editor->ChangeValue("Z");
    frame.Ui().EditLabel(LabelEditor::kClosed, WideString(), true);
    EXPECT_EQ(label(dd), "X");
}

// An engine player whose search statistics the test chooses.
class StatisticsPlayer : public Player
{
public:
    StatisticsPlayer(GoBoard& board, std::shared_ptr<SearchStatistics> statistics)
        : Player(board, nullptr, BLACK, 1, WideString(u"Engine"), nullptr), m_statistics(std::move(statistics))
    {
    }
    std::shared_ptr<SearchStatistics> CloneStatistics() override
    {
        return std::shared_ptr<SearchStatistics>(m_statistics->Clone());
    }
    void GenerateMove(GameClock&, PlayerMoveTask&) override {}

private:
    std::shared_ptr<SearchStatistics> m_statistics;
};

TEST_F(MainFrameTest, TheSearchStatusShowsTheEnginesStatusFlag)
{
    MainFrame& frame = Open();
    auto plain = std::make_shared<SearchStatistics>();
    auto engineOff = std::make_shared<MivorelStatistics>();
    auto engineOn = std::make_shared<MivorelStatistics>();
    engineOn->SetStatusFlag(true);
    for (auto* statistics : {&*plain, static_cast<SearchStatistics*>(&*engineOff), static_cast<SearchStatistics*>(&*engineOn)})
    {
        statistics->evaluations = 300;
        statistics->timeUsed = 1000;
        statistics->maxDepth = 2;
        statistics->partialDepth = 4;
    }
    struct Case
    {
        std::shared_ptr<SearchStatistics> statistics;
        const char* text;
    };
    const Case cases[] = {{plain, " E=300 (300/s) D=2.04"},
                          {engineOff, " E=300 (300/s) D=2.04"},
                          {engineOn, " E=300 (300/s) U D=2.04"}};
    for (const Case& c : cases)
    {
        GameContest& contest = frame.Ui().Record();
        contest.SetPlayer(BLACK, MakeWorker<StatisticsPlayer>(contest.GetBoard(), c.statistics));
        WideString text;
        frame.Ui().GetSearchStatusText(text);
        EXPECT_EQ(U8(text), c.text);
        contest.DeletePlayers();
    }
}

TEST_F(MainFrameTest, AWxAssertionIsRecordedForTheTestToFail)
{
    wxFAIL_MSG("checked by the test");
    const std::vector<std::string> seen = TakeWxAssertions();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("checked by the test"), std::string::npos);
}

// Every id that a menu, a tool band or a key can send, with where it comes from.
std::map<int, std::string> SentIds()
{
    std::map<int, std::string> ids;
    std::function<void(const MenuNode&, const std::string&)> walk = [&](const MenuNode& popup,
                                                                          const std::string& where) {
        for (const MenuNode& entry : popup.children) {
            if (entry.submenu)
                walk(entry, where);
            else if (!entry.IsSeparator() && entry.id != kRecentFilesPlaceholder)
                ids.emplace(entry.id, where);
        }
    };
    walk(BuildMenuBarModel(), "the menu bar");
    for (int kind = 0; kind < kContextMenuCount; ++kind)
        walk(BuildContextMenuModel(kind), "context menu " + std::to_string(kind));
    for (int band = 1; band < kToolBandCount; ++band)
        for (const ToolItem& item : ToolBandItems(band, false))
            if (item.id != 0 && !item.placeholder)
                ids.emplace(item.id, "tool band " + std::to_string(band));
    // Shift+F1 is the toolkit's own context help, not a command of the window.
    for (const AcceleratorEntry& entry : AllAccelerators())
        if (entry.command >= CommandId::RangeFirst && entry.command <= CommandId::RangeLast)
            ids.emplace(entry.command, "a key");
    // The entries that the menus add as the translation tables, filters and comments are there.
    for (int id = CommandId::FirstCannedComment; id <= CommandId::LastCannedComment; ++id)
        ids.emplace(id, "the comment menu");
    for (int id = CommandId::FirstNamedFilter; id <= CommandId::LastNamedFilter; ++id)
        ids.emplace(id, "the filter menu");
    for (int n = 0; n <= CommandId::LastLanguage - CommandId::FirstLanguage; ++n) {
        WideString name;
        if (GetNativeLanguageName(n, name) && name.Length() > 0 && name[0] != u'-') {
            ids.emplace(CommandId::FirstLanguage + n, "the language items");
            ids.emplace(CommandId::FirstTranslationLanguage + n, "the translation languages");
        }
    }
    return ids;
}

// Whether id reaches a command or a handler that exists, in every context a menu may leave.
bool ReachesSomething(MainFrame& frame, int id)
{
    if (MainFrame::IsOwnCommand(id)) {
        const std::optional<HandlerKey> handler = MainFrame::OwnCommandHandler(id);
        return !handler || frame.Handlers().HasHandler(*handler);
    }
    const std::pair<int, int> contexts[] = {
        {ContextKind::None, -1}, {ContextKind::BoardPoint, 40}, {ContextKind::GamesRow, 0},
        {ContextKind::PlayersRow, 0}, {ContextKind::GamesTab, 0}, {ContextKind::ColumnHeader, 0},
    };
    bool reaches = true;
    for (const auto& [kind, item] : contexts) {
        SetCommandContext(kind, item);
        const CommandPlan plan = ResolveCommandId(frame.Ui(), frame.Handlers(), id, false, false);
        reaches = reaches && plan.handled;
        for (const CommandStep& step : plan.steps)
            reaches = reaches && (step.kind == CommandStep::Kind::Command ? BuildCommand(frame.Ui(), step) != nullptr
                                                                          : frame.Handlers().HasHandler(step.handler));
    }
    ResetCommandContext();
    return reaches;
}

std::string Named(int id)
{
    const char* name = CommandIdName(id);
    return std::to_string(id) + (name ? std::string(" ") + name : std::string());
}

TEST_F(MainFrameTest, EverySentIdReachesACommandOrAHandlerOrIsOnTheListOfIdsStillToCome)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteFile("game.sgf", "(;GM[1]SZ[9];B[cc];W[gg])"), 0));
    const std::map<int, std::string> sent = SentIds();
    for (const auto& [id, where] : sent) {
        if (ReachesSomething(frame, id))
            EXPECT_FALSE(IsStillToCome(id)) << Named(id) << " from " << where << " reaches its work: take it off the list";
        else
            EXPECT_TRUE(IsStillToCome(id)) << Named(id) << " from " << where << " reaches nothing that exists";
    }
    // A row of the list is an id that something sends, or a range (a dynamic menu, the list
    // columns) of which something sends an id.
    for (const CommandIdSpan& span : CommandIdsStillToCome()) {
        auto first = sent.lower_bound(span.first);
        EXPECT_TRUE(first != sent.end() && first->first <= span.last)
            << Named(span.first) << " is on the list, but nothing sends it";
    }
}

} // namespace
