// The games tab strip, the games list and the game tree in the real window: what they show
// for a fixture collection, and real clicks, keys and a drag through the X server.

#include "app/window/MainFrame.h"
#include "display/InfoTree.h"
#include "display/window/BoardPane.h"
#include "display/window/GameTreePane.h"
#include "display/window/PaneText.h"
#include "library/PaneIds.h"
#include "display/window/FileAndPlayerPanes.h"
#include "display/window/GamesListPane.h"
#include "library/FileGroup.h"
#include "display/window/TabStripPane.h"
#include "app/CommandIds.h"
#include "commands/GamesListCommands.h"
#include "commands/NavigationCommands.h"
#include "foundation/Options.h"
#include "records/GameRecord.h"
#include "records/Property.h"
#include "PointerWindow.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Three games: variations with a label and a diagram, 27 variations at one node, a plain game.
std::string Collection()
{
    std::string beta = "(;GM[1]FF[4]SZ[19]GN[Beta]PB[Zed]PW[Ann];B[aa]";
    for (int i = 0; i < 27; ++i)
        beta += std::string("(;W[") + char('a' + i % 19) + char('b' + i / 19) + "])";
    beta += ")";
    return "(;GM[1]FF[4]SZ[19]GN[Alpha]PB[Cho]PW[Abe];B[pd]"
           "(;W[dp]C[First])(;W[dd]LB[pp:(B) D4 Q16]FG[0:Diagram])(;W[pp]N[Third]))" +
           beta + "(;GM[1]FF[4]SZ[19]GN[Gamma]PB[Mia]PW[Bob];B[cc];W[dd];B[ee])";
}

constexpr int kGamesPane = Pane::Games;
constexpr int kMoveTreePane = Pane::MoveTree;

std::string Text(const wxString& text)
{
    return text.utf8_string();
}

class ListPanesWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetOption(Opt::ExpandNextMove, 1);
        m_path = WriteScratchFile("fixture.sgf", Collection());
        OpenFrame();
    }

    void OpenFrame()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        const int tab = m_frame->Ui().GetCurrentTab();
        // The games list and the game tree, without the players list.
        m_frame->Tabs().SetDisplayFlags(tab, (m_frame->Tabs().GetDisplayFlags(tab) | (uint64_t{1} << kGamesPane) |
                                              (uint64_t{1} << kMoveTreePane)) & ~(uint64_t{1} << Pane::Players));
        m_frame->Show();
        m_frame->LayoutWindows();
        Settle();
        // A game tree tall enough for a drag between variations.
        for (int attempt = 0; attempt < 4 && Tree().GetClientSize().y < 200; ++attempt) {
            const int before = Tree().GetClientSize().y;
            m_frame->OnSplitterDrag(Pane::MoveTree, -150);
            Settle();
            if (Tree().GetClientSize().y <= before)
                m_frame->OnSplitterDrag(Pane::MoveTree, 300);
            Settle();
        }
        ASSERT_TRUE(m_frame->OpenCommandLineFile(m_path, 0));
        Settle();
    }

    void GoTo(Node node)
    {
        GoToNodeCmd go(&m_frame->Ui(), node);
        ASSERT_TRUE(m_frame->Ui().Perform(go));
        Settle();
    }
    GamesListPane& Games() { return *m_frame->GamesList(); }
    GameTreePane& Tree() { return *m_frame->GameTree(); }
    Node Current() { return m_frame->Ui().GetCurrentGame(); }
    std::string CurrentGameName()
    {
        WideString name;
        if (Current())
            Current().Root().GetPropText(112, name);  // GN
        return Text(PaneText(name));
    }
    // The games list's texts of one column, top to bottom.
    std::string Column(int property)
    {
        const int column = Games().Columns().IndexOf(property);
        std::string out;
        for (int row = 0; row < Games().GetItemCount(); ++row)
            out += Text(Games().CellText(row, column)) + " ";
        return out;
    }
    std::string ItemText(const Info* info) { return Text(Tree().GetItemText(Tree().ItemId(info->Item()))); }
    // The items below the top item in the tree's order.
    std::vector<Info*> TopItems() { return Items(Tree().Top()); }
    std::vector<Info*> Items(Info* top)
    {
        std::vector<Info*> items;
        const wxTreeItemId topId = Tree().ItemId(top->Item());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId id = Tree().GetFirstChild(topId, cookie); id.IsOk(); id = Tree().GetNextChild(topId, cookie))
            for (int i = 0; i < top->ChildCount(); ++i)
                if (Tree().ItemId(top->Child(i)->Item()) == id)
                    items.push_back(top->Child(i));
        return items;
    }

    // Puts the pointer on a client point of the window, with the frame on top under it and
    // given the keyboard; false when another window stayed there.
    bool PointAt(wxWindow& window, const wxPoint& client)
    {
        const wxPoint screen = window.ClientToScreen(client);
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_frame->Raise();
            m_input.MouseMove(screen);
            Settle();
            if (FocusTopWindowAtPointer(Text(m_frame->GetTitle())))
                return true;
            wxMilliSleep(20);
        }
        return false;
    }
    bool Click(wxWindow& window, const wxPoint& client)
    {
        if (!PointAt(window, client))
            return false;
        m_input.MouseClick();
        Settle();
        return true;
    }
    // Sends a key to the focused window and waits until the condition holds.
    bool Key(int key, const std::function<bool()>& condition)
    {
        m_input.Char(key);
        return WaitFor(condition);
    }
    wxPoint RowPoint(int row)
    {
        wxRect rect;
        Games().GetItemRect(row, rect);
        return wxPoint(rect.x + 20, rect.y + rect.height / 2);
    }
    // A point in the header of a column, at a fraction of its width (so that two clicks can
    // land apart, which the toolkit would otherwise take for a double click).
    wxPoint HeaderPoint(int column, double at = 0.5)
    {
        wxRect row;
        Games().GetItemRect(0, row);
        int x = 0;
        for (int i = 0; i < column; ++i)
            x += Games().GetColumnWidth(i);
        return wxPoint(x + static_cast<int>(Games().GetColumnWidth(column) * at), std::max(2, row.y / 2));
    }
    wxPoint ItemPoint(const Info* info)
    {
        wxRect rect;
        Tree().GetBoundingRect(Tree().ItemId(info->Item()), rect, true);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    std::string m_path;
    wxUIActionSimulator m_input;
};

TEST_F(ListPanesWindowTest, ShowsTheStripTheGamesListAndTheGameTree)
{
    ASSERT_NE(m_frame->TabStrip(), nullptr);
    EXPECT_TRUE(m_frame->TabStrip()->IsShown());
    const wxRect current = m_frame->TabStrip()->TabRect(m_frame->Ui().GetCurrentTab());
    EXPECT_GT(current.width, 2 * 11);
    EXPECT_EQ(Games().GetItemCount(), 3);
    Games().Columns().FromText(PaneWide(",GN,90;,PB,90;,_#,40;"));
    EXPECT_EQ(Column(112), "Alpha Beta Gamma ");
    EXPECT_EQ(Column(157), "1 2 3 ");

    // The third variation of Alpha, and the 27th of Beta, by their branch items.
    Node root = Current().Root();
    Node third = root.FirstChild().FirstChild().NextSibling().NextSibling();
    GoTo(third);
    RootInfo* top = Tree().Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(ItemText(top), "Alpha");
    std::vector<Info*> items = TopItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(ItemText(items[0]), "1 -> c \"Third\"");
    // The current move is named as the board labels it: with its move number.
    EXPECT_EQ(ItemText(items[1]), "2 \"Third\" ");
    EXPECT_TRUE(Tree().IsBold(Tree().ItemId(items[1]->Item())));
    EXPECT_FALSE(Tree().IsBold(Tree().ItemId(items[0]->Item())));
    EXPECT_EQ(Tree().SelectedInfo(), items[1]);
    EXPECT_GE(Tree().GetClientSize().y, 150);
    m_frame->Refresh();
    m_frame->Update();
    Settle();
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "list-panes.png").string()));

    Node beta = Games().Model().GetArray().At(1).Root();
    GoTo(beta.FirstChild().FirstChild().LastSibling());
    items = TopItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(ItemText(items[0]), "1 -> #27 ");
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The tests of the fixture that click and type through the X server: another test's window
// would take the input, so they run alone on the display (scripts/run-tests).
class ListPanesInputTest : public ListPanesWindowTest
{
};

TEST_F(ListPanesInputTest, RealClicksKeysAndADragWorkTheListAndTheTree)
{
    RealInputLock input;
    Games().Columns().FromText(PaneWide(",GN,90;,PB,90;,_#,40;"));
    Settle();

    // A row click opens its game.
    ASSERT_TRUE(Click(Games(), RowPoint(2)));
    ASSERT_TRUE(WaitFor([&] { return CurrentGameName() == "Gamma"; })) << CurrentGameName();

    // A header click sorts by its column; a second one reverses the order.
    ASSERT_TRUE(Click(Games(), HeaderPoint(1, 0.2)));
    ASSERT_TRUE(WaitFor([&] { return Column(118) == "Cho Mia Zed "; })) << Column(118);
    ASSERT_TRUE(Click(Games(), HeaderPoint(1, 0.8)));
    ASSERT_TRUE(WaitFor([&] { return Column(118) == "Zed Mia Cho "; })) << Column(118);

    // Home, End, Left and Right step through the current game.
    ASSERT_TRUE(GiveFocus(*m_frame, Games()));
    const Node gammaRoot = Current().Root();
    ASSERT_TRUE(Key(WXK_END, [&] { return Current() && !Current().FirstChild(); }));
    ASSERT_TRUE(Key(WXK_HOME, [&] { return Current() == gammaRoot || Current().Parent() == gammaRoot; }));
    const Node start = Current();
    ASSERT_TRUE(Key(WXK_RIGHT, [&] { return Current().Parent() == start; }));
    ASSERT_TRUE(Key(WXK_LEFT, [&] { return Current() == start; }));

    // A typed letter lands in the comment pane.
    auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(GiveFocus(*m_frame, Games()));
    ASSERT_TRUE(Key('x', [&] { return comment->GetValue() == "x"; })) << Text(comment->GetValue());
    comment->Clear();

    // Dragging the last of Alpha's three variations onto the first makes it the first child.
    const int alpha = Games().Model().GetArray().FindGame(Node(), false, -1);
    (void)alpha;
    int alphaRow = -1;
    for (int row = 0; row < Games().GetItemCount(); ++row)
        if (Text(Games().CellText(row, 0)) == "Alpha")
            alphaRow = row;
    ASSERT_GE(alphaRow, 0);
    ASSERT_TRUE(Click(Games(), RowPoint(alphaRow)));
    ASSERT_TRUE(WaitFor([&] { return CurrentGameName() == "Alpha"; }));
    const Node root = Current().Root();
    GoTo(root.FirstChild());
    Info* currentItem = TopItems().back();
    const std::vector<Info*> moves = Items(currentItem);
    ASSERT_EQ(moves.size(), 3u);
    const Node first = root.FirstChild().FirstChild();
    const Node last = first.LastSibling();
    ASSERT_TRUE(PointAt(Tree(), ItemPoint(moves[2])));
    m_input.MouseDown();
    const wxPoint from = Tree().ClientToScreen(ItemPoint(moves[2]));
    const wxPoint to = Tree().ClientToScreen(ItemPoint(moves[0]));
    for (int step = 1; step <= 8; ++step) {
        m_input.MouseMove(from + (to - from) * step / 8);
        Settle();
    }
    ASSERT_TRUE(WaitFor([&] { return Tree().IsDragging() && Tree().DropPosition() == 0; }))
        << Tree().IsDragging() << " " << Tree().DropPosition();
    m_input.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return !Tree().IsDragging(); }));
    EXPECT_EQ(root.FirstChild().FirstChild(), last);
    EXPECT_EQ(last.NextSibling(), first);
    // The saved file holds the variations in their new order.
    m_frame->OnSave();
    std::ifstream in(m_path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t third = saved.find("W[pp]");
    const size_t firstMove = saved.find("W[dp]");
    const size_t second = saved.find("W[dd]");
    ASSERT_NE(third, std::string::npos) << saved;
    EXPECT_LT(third, firstMove) << saved;
    EXPECT_LT(firstMove, second) << saved;

    // A click on a move of the tree goes to it once the button is up.
    Settle();
    const std::vector<Info*> after = Items(TopItems().back());
    ASSERT_EQ(after.size(), 3u);
    ASSERT_TRUE(Click(Tree(), ItemPoint(after[0])));
    ASSERT_TRUE(WaitFor([&] { return Current() == last; }));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// Each tab keeps its games list's columns and sort order when the strip switches away and
// back, and after a restart through Settings.xml.
TEST_F(ListPanesInputTest, SwitchingTabsKeepsEachTabsColumnsAndSortOrder)
{
    const int games = m_frame->Ui().GetCurrentTab();
    const int library = m_frame->Tabs().FindTabOfKind(TabKind::Library);
    ASSERT_GE(library, 0);
    ASSERT_NE(library, games);
    const wxString layout = ",GN,90;,PB,90;";
    Games().Columns().FromText(PaneWide(layout));
    Games().Columns().SortBy(118);
    Games().Columns().SortBy(118);  // descending
    WideString sort;
    Games().Columns().SortToText(sort);
    ASSERT_EQ(Text(PaneText(sort)), "-PB");

    TabStripPane& strip = *m_frame->TabStrip();
    auto centre = [&](int tab) {
        const wxRect rect = strip.TabRect(tab);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    {
        RealInputLock input;
        ASSERT_TRUE(Click(strip, centre(library)));
        ASSERT_TRUE(WaitFor([&] { return m_frame->Ui().GetCurrentTab() == library; }));
        WideString shown;
        Games().Columns().ToText(shown);
        EXPECT_NE(Text(PaneText(shown)), Text(layout));
        ASSERT_TRUE(Click(strip, centre(games)));
        ASSERT_TRUE(WaitFor([&] { return m_frame->Ui().GetCurrentTab() == games; }));
    }
    WideString shown;
    Games().Columns().ToText(shown);
    EXPECT_EQ(Text(PaneText(shown)), Text(layout));
    Games().Columns().SortToText(sort);
    EXPECT_EQ(Text(PaneText(sort)), "-PB");

    // Closing saves the layouts into Settings.xml; the next window reads them back.
    m_frame->Close(true);
    Settle();
    m_frame = nullptr;
    OpenFrame();
    ASSERT_EQ(m_frame->Ui().GetCurrentTab(), games);
    Games().Columns().ToText(shown);
    EXPECT_EQ(Text(PaneText(shown)), Text(layout));
    Games().Columns().SortToText(sort);
    EXPECT_EQ(Text(PaneText(sort)), "-PB");
    EXPECT_EQ(Column(118), "Zed Mia Cho ");
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// Clearing a file's box in the files list drops its games from the games list; ticking it
// again brings them back.
TEST_F(ListPanesInputTest, ClearingAFilesBoxDropsItsGamesFromTheGamesList)
{
    const int tab = m_frame->Ui().GetCurrentTab();
    m_frame->Tabs().SetDisplayFlags(tab, m_frame->Tabs().GetDisplayFlags(tab) | (uint64_t{1} << Pane::Files));
    m_frame->LayoutWindows();
    const std::string other = WriteScratchFile("other.sgf", "(;GM[1]SZ[9]GN[Delta];B[cc])(;GM[1]SZ[9]GN[Eps];B[dd])");
    ASSERT_TRUE(m_frame->OpenFile(PaneWide(wxString::FromUTF8(other)), PaneWide("other.sgf"), true, 0, false, true));
    Settle();
    FilesListPane& files = *m_frame->FilesList();
    ASSERT_TRUE(files.IsShown());
    ASSERT_EQ(files.GetItemCount(), 2);
    ASSERT_EQ(Games().GetItemCount(), 5);
    int row = -1;
    FileGroup* group = files.Model().Group();
    ASSERT_NE(group, nullptr);
    for (int i = 0; i < group->List().Count(); ++i)
        if (group->Files().At(group->List().At(i))->path.Length() > 0 &&
            Text(PaneText(group->Files().At(group->List().At(i))->path)).find("other.sgf") != std::string::npos)
            row = i;
    ASSERT_GE(row, 0);
    // Navigation selects the current game's file while the list is not in use.
    for (int game : {0, 4, 1}) {
        GoToGameCmd go(&m_frame->Ui(), &Games().Model().GetArray(), game, false, true);
        ASSERT_TRUE(m_frame->Ui().Perform(go));
        Settle();
        const bool inOther = CurrentGameName() == "Delta" || CurrentGameName() == "Eps";
        EXPECT_EQ(files.GetSelectedItemCount(), 1) << game;
        EXPECT_EQ(files.IsRowSelected(row), inOther) << game << " " << CurrentGameName();
    }
    wxRect rect;
    files.GetItemRect(row, rect);
    {
        RealInputLock input;
        ASSERT_TRUE(Click(files, wxPoint(rect.x + 10, rect.y + rect.height / 2 + 4)));
        ASSERT_TRUE(WaitFor([&] { return Games().GetItemCount() == 3; })) << Games().GetItemCount();
        EXPECT_FALSE(files.Model().IsEnabled(row));
        // Apart from the first click, so that the toolkit takes no double click.
        ASSERT_TRUE(Click(files, wxPoint(rect.x + 10, rect.y + rect.height / 2 - 4)));
        ASSERT_TRUE(WaitFor([&] { return Games().GetItemCount() == 5; })) << Games().GetItemCount();
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// Select All reaches the games and files lists; the players list takes no select-all.
TEST_F(ListPanesWindowTest, SelectAllSelectsEveryRowOfTheGamesList)
{
    UserInterface& ui = m_frame->Ui();
    EXPECT_TRUE(ui.SendEditRequest(Pane::Games, EditRequest::SelectAll));
    EXPECT_EQ(Games().GetSelectedItemCount(), 3);
    EXPECT_TRUE(ui.SendEditRequest(Pane::Games, EditRequest::HasSelection));
    EXPECT_TRUE(ui.SendEditRequest(Pane::Files, EditRequest::SelectAll));
    EXPECT_EQ(m_frame->FilesList()->GetSelectedItemCount(), m_frame->FilesList()->GetItemCount());
    EXPECT_FALSE(ui.SendEditRequest(Pane::Players, EditRequest::SelectAll));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// After a click on the board, the board has the keyboard: the arrows, Home and End step
// through the game as they do from the games list, and so do the keypad's (Num Lock off),
// which leave the keyboard on the board too.
TEST_F(ListPanesInputTest, AfterAClickOnTheBoardItsKeysStepThroughTheGame)
{
    int gamma = -1;
    for (int row = 0; row < Games().GetItemCount(); ++row)
        if (Text(Games().CellText(row, Games().Columns().IndexOf(112))) == "Gamma")
            gamma = row;
    ASSERT_GE(gamma, 0);
    GoToGameCmd open(&m_frame->Ui(), &Games().Model().GetArray(), gamma, false, true);
    ASSERT_TRUE(m_frame->Ui().Perform(open));
    Settle();
    const Node root = Current().Root();
    GoTo(root);
    BoardPane& board = *m_frame->Board();
    RealInputLock input;
    // A click in the board's margin, where no move is played.
    ASSERT_TRUE(Click(board, wxPoint(2, 2)));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == &board; }));
    const Node first = root.FirstChild();
    struct Keys
    {
        const char* what;
        int right, end, left, home;
    };
    const Keys keys[] = {{"keys", WXK_RIGHT, WXK_END, WXK_LEFT, WXK_HOME},
                         {"keypad", WXK_NUMPAD_RIGHT, WXK_NUMPAD_END, WXK_NUMPAD_LEFT, WXK_NUMPAD_HOME}};
    for (const Keys& k : keys) {
        SCOPED_TRACE(k.what);
        GoTo(root);
        ASSERT_TRUE(Key(k.right, [&] { return Current() == first; })) << "Right";
        ASSERT_TRUE(Key(k.end, [&] { return Current() && !Current().FirstChild(); })) << "End";
        const Node last = Current();
        ASSERT_TRUE(Key(k.left, [&] { return Current() == last.Parent(); })) << "Left";
        ASSERT_TRUE(Key(k.home, [&] { return Current() == root || Current() == first; })) << "Home";
        EXPECT_EQ(wxWindow::FindFocus(), &board) << "the keys leave the focus on the board";
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace

namespace {

// Fifty games, twenty of them with White "Lee" spread over the whole list.
std::string FiftyGames()
{
    std::string text;
    for (int i = 0; i < 50; ++i) {
        const std::string white = i % 5 < 2 ? "Lee" : "Kim" + std::to_string(i);
        text += "(;GM[1]FF[4]SZ[19]GN[G" + std::to_string(i) + "]PB[Cho]PW[" + white + "]DT[2001-01-" +
                std::to_string(10 + i % 20) + "];B[pd];W[dp])";
    }
    return text;
}

// Filtering a long list that was scrolled to its end leaves a short list drawn from its first
// row, with no blank space above it, and without a switch of tabs to mend it.
TEST_F(ListPanesInputTest, AFilteredListScrolledDownShowsItsRowsFromTheTop)
{
    const std::string path = WriteScratchFile("fifty.sgf", FiftyGames());
    ASSERT_TRUE(m_frame->OpenFile(PaneWide(wxString::FromUTF8(path)), PaneWide("fifty.sgf"), true, 0, false, true));
    Settle();
    ASSERT_GE(Games().GetItemCount(), 50);
    Games().Columns().FromText(PaneWide(",GN,90;,PB,90;,PW,90;,DT,90;"));
    Games().Columns().SortBy(Prop::DT);
    Games().SortGames();
    Settle();
    // The last row current, and the list scrolled down to it.
    const int last = Games().GetItemCount() - 1;
    GoToGameCmd open(&m_frame->Ui(), &Games().Model().GetArray(), last, false, true);
    ASSERT_TRUE(m_frame->Ui().Perform(open));
    Games().EnsureVisible(last);
    Settle();
    ASSERT_GT(Games().GetTopItem(), 0) << "the list is scrolled down";

    wxTextCtrl* box = m_frame->QuickFilterBox();
    ASSERT_NE(box, nullptr);
    // The name typed (the box hands it on once typing pauses), then the filter button.
    box->ChangeValue("Lee");
    QuickFilterCmd typed(&m_frame->Ui(), PaneWide("Lee"));
    ASSERT_TRUE(m_frame->Ui().Perform(typed));
    ASSERT_TRUE(m_frame->RunCommand(CommandId::FilterGames, false)) << "the filter button";
    ASSERT_TRUE(WaitFor([&] { return Games().GetItemCount() == 20; })) << Games().GetItemCount();
    m_frame->Refresh();
    m_frame->Update();
    Settle();
    const int shown = Games().GetItemCount();
    const int top = Games().GetTopItem();
    const int perPage = Games().GetCountPerPage();
    EXPECT_GE(top, 0);
    EXPECT_TRUE(top == 0 || top + perPage <= shown) << "no blank rows past the end: top " << top << ", "
                                                    << perPage << " a page, " << shown << " rows";
    wxRect first;
    ASSERT_TRUE(Games().GetItemRect(top, first));
    EXPECT_GE(first.y, 0);
    EXPECT_LT(first.y, 3 * first.height) << "the top row stands at the top of the list";
    for (int row = 0; row < shown; ++row)
        EXPECT_NE(Text(Games().CellText(row, 2)).find("Lee"), std::string::npos) << row;
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "list-filtered.png").string()));

    // Return filters by what the box holds, whether or not typing has paused.
    box->ChangeValue("Kim");
    RealInputLock input;
    ASSERT_TRUE(GiveFocus(*m_frame, *box));
    ASSERT_TRUE(Key(WXK_RETURN, [&] { return Games().GetItemCount() == 30; })) << Games().GetItemCount();
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace
