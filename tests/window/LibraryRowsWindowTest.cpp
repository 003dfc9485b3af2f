// The games list of a folder opened into a fresh window: a click on its first row opens that
// game, and after a restart the list shows the open game's row selected and in view, games
// equal under the sort in the same rows, and the quick-filter box no filter that is off.

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "commands/GamesListCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "display/window/GamesListPane.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "library/FileGroup.h"
#include "library/GamesTab.h"
#include "records/GameRecord.h"
#include "records/Property.h"
#include "app/HandlerDialogs.h"
#include "PointerWindow.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFolderGames = 200;

class LibraryRowsWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_folder = m_xdg.Root() + "/folder";
        std::filesystem::create_directories(m_folder);
        for (int i = 0; i < kFolderGames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/g%03d.sgf", i);
            std::ofstream(m_folder + name) << "(;GM[1]FF[4]SZ[19]GN[Game " << i << "]PB[B" << i << "]PW[W" << i
                                           << "];B[pd];W[dp];B[" << char('a' + i % 19) << "c])";
        }
    }

    void OpenFrame()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        const int tab = m_frame->Ui().GetCurrentTab();
        m_frame->Tabs().SetDisplayFlags(tab, m_frame->Tabs().GetDisplayFlags(tab) | (uint64_t{1} << Pane::Games));
        m_frame->Show();
        m_frame->LayoutWindows();
        Settle();
    }

    // File > Open Folder with the folder typed into its dialog.
    void OpenFolder()
    {
        ASSERT_TRUE(RunOpenFolder(m_folder));
        Settle();
        ASSERT_EQ(Games().GetItemCount(), kFolderGames);
    }

    GamesListPane& Games() { return *m_frame->GamesList(); }
    std::string CurrentGameName()
    {
        WideString name;
        if (Node current = m_frame->Ui().GetCurrentGame())
            current.Root().GetRootFieldText(Prop::GN, name);
        return NarrowString(name, 65001).Data();
    }
    std::string RowGameName(int row)
    {
        WideString name;
        Games().Model().GetArray().At(row).Root().GetRootFieldText(Prop::GN, name);
        return NarrowString(name, 65001).Data();
    }

    std::string m_folder;
};

// The tests that click through the X server run alone on the display (scripts/run-tests).
class LibraryRowsInputTest : public LibraryRowsWindowTest
{
};

TEST_F(LibraryRowsInputTest, AClickOnTheFirstRowAfterOpenFolderOpensItsGame)
{
    OpenFrame();
    const int library = m_frame->Tabs().FindTabOfKind(TabKind::Library);
    ASSERT_GE(library, 0);
    ASSERT_TRUE(m_frame->Ui().SwitchGamesTab(library));
    Settle();
    OpenFolder();
    const std::string first = RowGameName(0);
    ASSERT_NE(CurrentGameName(), first);

    wxUIActionSimulator input;
    RealInputLock lock;
    // The list holds the keyboard, as it does once the progress window has closed: it makes
    // its first row current without opening it.
    ASSERT_TRUE(GiveFocus(*m_frame, Games()));
    Settle();
    wxRect rect;
    ASSERT_TRUE(Games().GetItemRect(0, rect));
    const wxPoint screen = Games().ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    bool pointed = false;
    for (int attempt = 0; attempt < 50 && !pointed; ++attempt) {
        m_frame->Raise();
        input.MouseMove(screen);
        Settle();
        pointed = FocusTopWindowAtPointer(m_frame->GetTitle().utf8_string());
        if (!pointed)
            wxMilliSleep(20);
    }
    ASSERT_TRUE(pointed) << "another window stayed over the frame";
    input.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return CurrentGameName() == first; })) << "shown: " << CurrentGameName();
    EXPECT_TRUE(Games().IsRowSelected(0));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// A window closed with a game far down a long collection open, and opened again over the same
// settings, shows that game and its row: selected, and scrolled into view.
TEST_F(LibraryRowsWindowTest, ARestartShowsTheOpenGamesRowSelectedAndInView)
{
    std::string collection;
    for (int i = 0; i < kFolderGames; ++i)
        collection += "(;GM[1]FF[4]SZ[19]GN[Game " + std::to_string(i) + "];B[pd];W[dp])";
    const std::string path = WriteScratchFile("collection.sgf", collection);
    OpenFrame();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
    Settle();
    ASSERT_EQ(Games().GetItemCount(), kFolderGames);
    constexpr int kOpenRow = 150;
    GoToGameCmd open(&m_frame->Ui(), &Games().Model().GetArray(), kOpenRow, false, true);
    ASSERT_TRUE(m_frame->Ui().Perform(open));
    Settle();
    const std::string name = RowGameName(kOpenRow);
    ASSERT_EQ(CurrentGameName(), name);

    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    OpenFrame();
    ASSERT_EQ(Games().GetItemCount(), kFolderGames);
    EXPECT_EQ(CurrentGameName(), name) << "the board shows the game that was open";
    int row = -1;
    for (int i = 0; i < Games().GetItemCount(); ++i)
        if (RowGameName(i) == name)
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Games().IsRowSelected(row));
    EXPECT_EQ(Games().GetSelectedItemCount(), 1);
    const int top = Games().GetTopItem();
    EXPECT_LE(top, row);
    EXPECT_LT(row, top + Games().GetCountPerPage()) << "top row " << top << ", " << Games().GetCountPerPage()
                                                     << " rows a page";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// A list sorted by a key that many games share shows the same rows after a restart as before
// it: games of one date come in their order in the file, however often the list was sorted
// before.
TEST_F(LibraryRowsWindowTest, ARestartShowsGamesOfOneDateInTheSameRows)
{
    const char* dates[] = {"2003-04-05", "1999", "2011-10"};
    const char* players[] = {"Kato", "Abe", "Cho", "Ito"};
    std::string collection;
    for (int i = 0; i < 60; ++i)
        collection += "(;GM[1]FF[4]SZ[19]GN[Game " + std::to_string(i) + "]PB[" + players[i % 4] + "]DT[" +
                      dates[i % 3] + "];B[pd])";
    const std::string path = WriteScratchFile("dates.sgf", collection);
    OpenFrame();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
    Settle();
    ASSERT_EQ(Games().GetItemCount(), 60);
    for (const char16_t* sort : {u"+PB", u"-GN", u"+DT"})
        Games().SetSortText(WideString(sort));
    Settle();
    const auto rows = [this] {
        std::string shown;
        for (int row = 0; row < Games().GetItemCount(); ++row)
            shown += RowGameName(row) + ";";
        return shown;
    };
    std::string expected;
    for (int date : {1, 0, 2})
        for (int i = date; i < 60; i += 3)
            expected += "Game " + std::to_string(i) + ";";
    const std::string before = rows();
    EXPECT_EQ(before, expected);

    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    OpenFrame();
    ASSERT_EQ(Games().GetItemCount(), 60);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The quick-filter box says what filters: a player filter shows as "(custom filter)" while it
// is on; switched off, the box is empty, and stays so after a restart.
TEST_F(LibraryRowsWindowTest, TheQuickFilterBoxShowsNoFilterThatIsOffAlsoAfterARestart)
{
    const std::string path = WriteScratchFile("players.sgf", "(;GM[1]SZ[19]PB[Kato]PW[Abe])(;GM[1]SZ[19]PB[Cho]PW[Ito])");
    OpenFrame();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
    Settle();
    const auto box = [this] {
        m_frame->UpdateUIState();
        return m_frame->QuickFilterBox()->GetValue().utf8_string();
    };
    FilterPlayerCmd kato(&m_frame->Ui(), WideString(u"Kato"));
    ASSERT_TRUE(m_frame->Ui().Perform(kato));
    Settle();
    EXPECT_EQ(Games().GetItemCount(), 1);
    EXPECT_EQ(box(), "(custom filter)");
    FilterGamesCmd off(&m_frame->Ui(), false, false);
    ASSERT_TRUE(m_frame->Ui().Perform(off));
    Settle();
    EXPECT_EQ(Games().GetItemCount(), 2);
    EXPECT_EQ(box(), "");

    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    OpenFrame();
    EXPECT_EQ(box(), "");
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace
