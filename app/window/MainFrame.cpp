// The main frame: creation, command routing, idle phase, closing.

#include "app/window/MainFrame.h"

#include "app/Accelerators.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/MenuModel.h"
#include "app/ToolbarModel.h"
#include "app/ButtonStates.h"
#include "app/CommandStates.h"
#include "app/OpenFilters.h"
#include "app/window/FramePrinting.h"
#include "app/window/FrameTabHandlers.h"
#include "app/window/PlaceholderPane.h"
#include "app/window/SharedGameGuard.h"
#include "app/window/SplashWindow.h"
#include "app/window/SplitterBar.h"
#include "app/window/ToolbarPictures.h"
#include "commands/GamesListCommands.h"
#include "commands/NavigationCommands.h"
#include "display/window/BoardPane.h"
#include "display/window/GameTreePane.h"
#include "display/window/FileAndPlayerPanes.h"
#include "library/PlayerArray.h"
#include "display/window/GamesListPane.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/FileProgressDialog.h"
#include "display/window/TabStripPane.h"
#include "display/window/TranslationListPane.h"
#include "display/window/IGSWindow.h"
#include "display/window/ScorePane.h"
#include "dialogs/OptionsPropertySheet.h"
#include "commands/OptionCommands.h"
#include "dialogs/PrintSetupDialog.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "platform/Folders.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/ToolStrip.h"
#include "platform/gui/UndoableText.h"
#include "platform/gui/WindowManager.h"
#include "platform/gui/WxText.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

namespace {

// Accelerators of the frame's own table carry their command id plus this offset, so that the
// dispatcher knows a key asked for the command.
constexpr int kAcceleratorOffset = 20000;

// The view points into the string and copies nothing, so it must not outlive the text or be used
// after the text changes. Passing a temporary is fine while the view is used up within the same
// expression, as in UiText.
std::u16string_view View(const WideString& text)
{
    return {text.Data(), static_cast<size_t>(text.Length())};
}

// 65001 is the code page number of UTF-8, so the bytes are decoded as UTF-8 whatever the system's
// own code page is.
WideString WidePath(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

// The text passes through UTF-16 units, the form in which WideString takes it. The length passed
// to Append counts units, so a character beyond the basic plane counts as two.
WideString FromWxText(const wxString& text)
{
    const std::u16string units = FromWx(text);
    WideString out;
    out.Append(units.data(), static_cast<int>(units.size()));
    return out;
}

// The name after the last separator of path.
WideString FileNameOf(const WideString& path)
{
    // The later of the two separators wins, so paths that mix both kinds work. For "a/b.sgf" the
    // slash is at 1 and characters 2 to 6 give "b.sgf". Without a separator the maximum is
    // negative and the whole path is the name.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    WideString name = path;
    if (slash >= 0)
        path.SubString(slash + 1, path.Length() - 1, name);
    return name;
}

wxString UiText(int id)
{
    return ToWx(View(WideString(id)));
}

} // namespace

// The handlers that need the window: focus, tool bands, tabs, help, files and printing.
class MainFrame::FrameHandlers : public CommandHandlers
{
public:
    // This runs in the frame's initializer list, before the frame has created its panes. The
    // handlers therefore look the panes up through the frame at each call and cope with missing
    // ones.
    explicit FrameHandlers(MainFrame& frame) : m_frame(frame), m_printing(frame) {}

    FramePrinting& Printing() { return m_printing; }

    GamesArray* GamesListArray() override
    {
        // Null tells the caller that this window has no games list, as in a secondary frame, which
        // does not create the list panes.
        return m_frame.m_games ? &m_frame.m_games->Model().GetArray() : nullptr;
    }

    int SelectedPlayer() override
    {
        PlayersListPane* players = m_frame.m_playersPane;
        // Starting the search at -1 asks the list for its first selected row. The list itself
        // answers -1 when nothing is selected, the same value as for a missing pane.
        return players ? static_cast<int>(players->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
    }

    bool PlayersPaneHasFocus() override { return m_frame.PaneHasFocus(Pane::Players); }

    WideString PlayerNameAt(int row) override
    {
        PlayersListPane* players = m_frame.m_playersPane;
        PlayerArray* array = players ? players->Model().Observed() : nullptr;
        // The row is checked against the number of rows shown, since the caller's index may come
        // from a selection made before the list shrank. A missing array or a row out of range
        // gives an empty name.
        return array && row >= 0 && row < array->Shown() ? array->NameAt(row) : WideString();
    }

    TranslationListModel* TranslationList() override
    {
        return m_frame.m_translationPane ? &m_frame.m_translationPane->Model() : nullptr;
    }

    ListColumns* ColumnsOfList(int listKind) override
    {
        // The numbers 1, 11 and 7 are the ones under which CreateListPanes sets the captions of
        // the same three lists. Another number or a pane that was not created gives null.
        switch (listKind) {
        case 1: return m_frame.m_games ? &m_frame.m_games->Columns() : nullptr;
        case 11: return m_frame.m_playersPane ? &m_frame.m_playersPane->Columns() : nullptr;
        case 7: return m_frame.m_filesPane ? &m_frame.m_filesPane->Columns() : nullptr;
        default: return nullptr;
        }
    }

    std::unique_ptr<FileProgressDialog> MakeProgress(int titleId) override
    {
        return std::make_unique<FileProgressDialogImpl>(m_frame.Ui(), WideString(titleId));
    }

    bool RunHandler(UserInterface& ui, const CommandStep& step) override
    {
        // The frame's table is asked first, so an entry there takes the place of a base handler
        // with the same key. A table entry counts as run whatever it did, because the functions
        // return nothing.
        auto found = Table().find(step.handler);
        if (found == Table().end())
            return CommandHandlers::RunHandler(ui, step);
        found->second(m_frame, ui, step);
        return true;
    }

    bool HasHandler(HandlerKey handler) const override
    {
        // This must look in the same two places as RunHandler; otherwise a command could appear
        // available without a handler, or the reverse.
        return Table().count(handler) != 0 || CommandHandlers::HasHandler(handler);
    }

private:
    using Function = void (*)(MainFrame&, UserInterface&, const CommandStep&);

    // The pane is a template argument, not a parameter, so that each instance has the plain
    // signature the table stores.
    template <int pane>
    static void Focus(MainFrame& frame, UserInterface&, const CommandStep&)
    {
        frame.FocusPane(pane);
    }

    static const std::map<HandlerKey, Function>& Table()
    {
        // The table is built at the first use and shared by all frames. That is why its functions
        // capture nothing and receive the frame as an argument.
        static const std::map<HandlerKey, Function> table = {
            {HandlerKey::FocusBoard, Focus<Pane::Board>},
            {HandlerKey::FocusComment, Focus<Pane::Comment>},
            {HandlerKey::FocusFiles, Focus<Pane::Files>},
            {HandlerKey::FocusGames, Focus<Pane::Games>},
            {HandlerKey::FocusPlayers, Focus<Pane::Players>},
            {HandlerKey::FocusMoveTree, Focus<Pane::MoveTree>},
            {HandlerKey::FocusInput, Focus<Pane::Input>},
            {HandlerKey::FocusQuickFilter,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.FocusQuickFilter(); }},
            {HandlerKey::CommitLabelEdit,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Ui().CommitLabelEdit(); }},
            {HandlerKey::OnOpen,
             [](MainFrame& frame, UserInterface&, const CommandStep& step) {
                 // A step without arguments means a plain open, so the argument list is tested
                 // before its first element is read.
                 frame.OnOpen(!step.args.empty() && step.args[0] != 0);
             }},
            {HandlerKey::OnSave, [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.OnSave(); }},
            {HandlerKey::SaveFileAs,
             [](MainFrame& frame, UserInterface&, const CommandStep& step) {
                 // Here the arguments are required: at() throws when one is missing, and
                 // RunCommand catches and reports that when the command came through it.
                 frame.Ui().SaveFileAs(static_cast<int>(step.args.at(0)), step.args.at(1) != 0);
             }},
            {HandlerKey::SaveCollection,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Ui().SaveCollection(); }},
            {HandlerKey::OnFilterGames,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.OnFilterGames(); }},
            {HandlerKey::OnOptions, [](MainFrame&, UserInterface& ui, const CommandStep&) { OnOptions(ui); }},
            {HandlerKey::OnLibrarySettings,
             [](MainFrame&, UserInterface& ui, const CommandStep&) { OnLibrarySettings(ui); }},
            {HandlerKey::OnAbout,
             [](MainFrame& frame, UserInterface& ui, const CommandStep&) { ShowAboutBox(ui, &frame); }},
            {HandlerKey::OnContactSupport,
             [](MainFrame&, UserInterface& ui, const CommandStep&) { ContactSupport(ui); }},
            {HandlerKey::OnFilterGamesDialog,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.OnFilterGamesDialog(); }},
            {HandlerKey::SetLanguage,
             [](MainFrame& frame, UserInterface&, const CommandStep& step) {
                 frame.SetLanguage(static_cast<int>(step.args.at(0)));
             }},
            {HandlerKey::OnLanguage, [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.OnLanguage(); }},
            {HandlerKey::OnMergeTranslations,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.OnMergeTranslations(); }},
            {HandlerKey::OnShowTerminalWindow,
             [](MainFrame& frame, UserInterface&, const CommandStep&) {
                 // The present state is inverted, so the same command opens and closes the server
                 // window.
                 frame.ShowServerWindow(!frame.IsServerWindowShown());
             }},
            {HandlerKey::ToggleToolBand,
             [](MainFrame& frame, UserInterface&, const CommandStep& step) {
                 frame.ToggleToolBand(static_cast<int>(step.args.at(0)));
             }},
            {HandlerKey::OnPrintSetup,
             [](MainFrame&, UserInterface& ui, const CommandStep&) { RunPrintSetup(ui); }},
            {HandlerKey::OnTabColor,
             [](MainFrame& frame, UserInterface& ui, const CommandStep& step) {
                 // The qualified name calls the base class directly. A normal virtual call would
                 // find this table entry again and recurse without end. The refresh comes second
                 // so that it follows the base handler's work.
                 frame.Handlers().CommandHandlers::RunHandler(ui, step);
                 frame.RefreshPanes();
             }},
            {HandlerKey::CloseSelectedFiles,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Ui().CloseSelectedFiles(); }},
            {HandlerKey::RevertSelectedFiles,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Ui().RevertSelectedFiles(); }},
            {HandlerKey::OnAssignUniqueGameIDs,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { AssignUniqueGameIds(frame); }},
            {HandlerKey::OnCloseTab,
             [](MainFrame& frame, UserInterface&, const CommandStep& step) {
                 CloseGamesTab(frame, static_cast<int>(step.args.at(0)));
             }},
            {HandlerKey::OnPageSetup,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Printing().OnPageSetup(); }},
            {HandlerKey::OnPrint,
             [](MainFrame& frame, UserInterface&, const CommandStep&) { frame.Printing().OnPrint(); }},
            {HandlerKey::OnNewBoardWindow,
             [](MainFrame& frame, UserInterface& ui, const CommandStep&) {
                 frame.OpenNewBoardWindow(ui.GetCurrentGame());
             }},
        };
        return table;
    }

    MainFrame& m_frame;
    FramePrinting m_printing;
};

// What the tab strip reaches of the frame: the lists' layouts and the panes.
class MainFrame::StripHost : public GamesTabStripHost
{
public:
    explicit StripHost(MainFrame& frame) : m_frame(frame) {}

    bool GetListLayouts(ListLayouts& out) override
    {
        GamesListPane* games = m_frame.m_games;
        // The three lists are stored together or not at all: with one pane missing, out stays
        // untouched and the caller is told false.
        if (!games || !m_frame.m_playersPane || !m_frame.m_filesPane)
            return false;
        games->Columns().ToText(out.gamesColumns);
        games->Columns().SortToText(out.gamesSort);
        m_frame.m_playersPane->Columns().ToText(out.playersColumns);
        m_frame.m_playersPane->Columns().SortToText(out.playersSort);
        m_frame.m_filesPane->Columns().ToText(out.filesColumns);
        m_frame.m_filesPane->Columns().SortToText(out.filesSort);
        return true;
    }

    void ApplyListLayouts(int tab, const ListLayouts& layouts) override
    {
        GamesListPane* games = m_frame.m_games;
        PlayersListPane* players = m_frame.m_playersPane;
        FilesListPane* files = m_frame.m_filesPane;
        // The check covers all three lists before the first change, so a tab's layout is not
        // applied halfway.
        if (!games || !players || !files)
            return;
        games->Columns().FromText(layouts.gamesColumns);
        games->SetSortText(layouts.gamesSort);
        games->Refresh();
        // The tab is dereferenced without a test, so the index must belong to an existing tab.
        GamesTab& shown = *m_frame.m_tabs.Tab(tab);
        // The pane is pointed at the new tab's players before the columns and the sort are
        // applied, so that the settings meet the array they belong to. The files pane below
        // follows the same order.
        players->Model().SetArray(&shown.Games().Players());
        players->Columns().FromText(layouts.playersColumns);
        players->SetSortText(layouts.playersSort);
        players->Refresh();
        files->Model().SetGroup(&shown.Files());
        files->Columns().FromText(layouts.filesColumns);
        files->Columns().SortFromText(layouts.filesSort);
        files->Refresh();
        // A translation tab has no layout field of its own: its columns travel in the games list's
        // field. The row count is set anew because the list now stands for another table.
        if (TranslationListPane* translation = m_frame.m_translationPane; translation && shown.Kind() == TabKind::Translation) {
            translation->Columns().FromText(layouts.gamesColumns);
            translation->Model().SetRowCount();
        }
    }

    void AfterActivate(int) override
    {
        // The panes are placed first, since the new tab may show other panes; the repaint then
        // covers the final arrangement.
        m_frame.m_ui.LayoutPanes();
        m_frame.RefreshPanes();
    }

    void FocusGames() override { m_frame.FocusPane(Pane::Games); }

    bool LibraryGamesEmpty() override
    {
        // A missing library tab counts as empty too, so the caller needs no separate test.
        GamesArray* library = m_frame.m_tabs.TabGames(m_frame.m_tabs.FindTabOfKind(TabKind::Library));
        return !library || library->Count() == 0;
    }

private:
    MainFrame& m_frame;
};

FramePrinting& MainFrame::Printing()
{
    // The static cast holds because the constructor puts a FrameHandlers into m_handlers. Storing
    // another handler class there would break this method.
    return static_cast<FrameHandlers&>(*m_handlers).Printing();
}

wxRect MainFrame::StartPlacement()
{
    const wxRect screen = wxDisplay().GetClientArea();
    SetOptionScreenSize(screen.width, screen.height);
    const wxRect placement(GetOption(Opt::WindowX), GetOption(Opt::WindowY), GetOption(Opt::WindowW),
                           GetOption(Opt::WindowH));
    // A stored rectangle that is too small, or that lies wholly off the screen, is replaced by
    // four fifths of the work area, 40 pixels in from its corner. A work area of 1920 by 1040 at
    // 0,0 gives a window of 1536 by 832 at 40,40. A window that is still partly visible keeps its
    // place.
    if (placement.width < 200 || placement.height < 150 || !screen.Intersects(placement))
        return wxRect(screen.x + 40, screen.y + 40, screen.width * 4 / 5, screen.height * 4 / 5);
    return placement;
}

// The first frame is the case without a primary and without a start node; all the work is in the
// other constructor.
MainFrame::MainFrame(const wxRect& placement, bool maximized) : MainFrame(nullptr, Node(), placement, maximized) {}

// The first frame owns the file array, while a secondary frame refers to its primary's, so the
// primary must outlive it. Members are initialised in the order of their declaration: m_ownFiles
// has to come before m_files, and m_files before m_tabs and m_ui. The timers' ids 1 and 2 are the
// ones bound further down, and the repeater starts and stops timer 2 through its callbacks.
MainFrame::MainFrame(MainFrame* primary, Node start, const wxRect& placement, bool maximized)
    : wxFrame(nullptr, wxID_ANY, "Mivorel", placement.GetPosition(), placement.GetSize(),
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN),
      m_primary(primary), m_ownFiles(primary ? nullptr : std::make_unique<FileArray>()),
      m_files(primary ? primary->m_files : *m_ownFiles), m_tabs(m_files), m_ui(m_tabs, *this),
      m_handlers(std::make_unique<FrameHandlers>(*this)), m_idleTimer(this, 1), m_repeatTimer(this, 2),
      m_repeater([this](int id) { RunCommand(id, false); },
                 [this](int milliseconds) { m_repeatTimer.StartOnce(std::max(1, milliseconds)); },
                 [this] { m_repeatTimer.Stop(); })
{
    WideString title;
    LoadStringTableText(128, title);
    SetTitle(ToWx(View(title)));
    m_smallScreen = wxDisplay(0u).GetGeometry().GetWidth() <= 800;

    // The recent files are read after the menus are made, because they are shown in a submenu that
    // has to exist by then.
    CreateMenus();
    InitRecentMenu();
    CreatePanes();
    CreateBands();
    m_ui.CreateFonts();
    // The keys come after the panes, since the board and the games list receive tables of their
    // own.
    CreateAccelerators();
    // A new tab's side column leaves the board column its bands whole in the window as it
    // opens (maximized: the screen's work area); on a small screen the games list then scrolls
    // sideways.
    LayoutInput opening = MakeLayoutInput();
    if (maximized)
        opening.clientWidth = wxDisplay().GetClientArea().width;
    // The limit is set before the tabs are read or the start node is shown, so it already holds
    // for the tabs that these steps create.
    m_tabs.SetSideWidthLimit(PaneLayout::SideWidthLeaving(opening, BoardBandsWidth()));

    if (IsSecondary())
        ShowStartNode(start);
    else
        ReadTabs();

    Bind(wxEVT_MENU, &MainFrame::OnCommand, this);
    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        // States are worked out when a menu opens, so they match the present game and focus
        // without being kept up to date while the menu is closed.
        if (wxMenu* menu = event.GetMenu())
            ApplyMenuStates(*menu);
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    // This gives the remembered rectangle a value before the first size or move event, and a value
    // to save if the window starts maximized.
    m_restoredRect = placement;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The rectangle is noted before the layout, and the event is passed on so that the toolkit
        // does its own part too.
        RememberRestoredRect();
        LayoutWindows();
        event.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        RememberRestoredRect();
        event.Skip();
    });
    // The timer does no work itself. It wakes the idle phase, so that waiting work is done in one
    // place, OnIdle.
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); }, 1);
    Bind(wxEVT_TIMER, &MainFrame::OnRepeatTimer, this, 2);
    // News from other threads (a queued report, a player's error) wakes the idle phase.
    if (!IsSecondary())
        SetIdleWake([] { wxWakeUpIdle(); });
    // Set after the panes, the tabs and the event bindings exist, and before the maximizing below,
    // which can already cause size events.
    m_created = true;
    if (maximized) {
        Maximize();
        // Where no window manager maximizes it, the window covers the screen's work area itself.
        if (!WindowManagerMaximizes()) {
            // Remembering this rectangle lets RememberRestoredRect tell the covering window from
            // one that the user sized, so it is not saved as the restored size.
            m_maximizedCover = wxDisplay().GetClientArea();
            SetSize(m_maximizedCover);
        }
    }
    LayoutWindows();
}

// The order below follows who uses whom: other windows first, then the current game, the timers
// and the connection, and the observing panes last. Members are destroyed after this body and the
// toolkit's child windows after that, so whatever must not outlive its data is taken down here by
// hand.
MainFrame::~MainFrame()
{
    // The secondary frames use the files and the tabs' games of this one: they go first.
    CloseSecondaries();
    DetachSecondary();
    // The game leaves its node while the tabs and panes are all still there; held, so that
    // the clock, the history and the views do not follow a window that is going.
    {
        // The guard lives until the closing brace, so it covers the move to no node and ends
        // before the rest is taken apart.
        GameRecordSyncGuard hold(m_ui.Record(), false, false);
        m_ui.Record().GoToNode(Node(), false, -1);
    }
    // A tick that arrived during the teardown would reach a frame that is partly gone.
    m_idleTimer.Stop();
    m_repeatTimer.Stop();
    // The wake function is set by the first frame alone, so a closing secondary frame leaves it in
    // place for the others.
    if (!IsSecondary())
        SetIdleWake(nullptr);
    // The connection writes into the server pane: it is closed while the pane is still there.
    if (ServerLink* server = m_ui.GetServerLink())
        server->Disconnect();
    // The panes are destroyed after the frame's own parts: the comment pane losing the focus
    // then must not reach them.
    if (m_comment) {
        m_comment->Unbind(wxEVT_SET_FOCUS, &MainFrame::OnCommentFocus, this);
        m_comment->Unbind(wxEVT_KILL_FOCUS, &MainFrame::OnCommentFocus, this);
    }
    // The lists and the game tree observe the games and the tabs of the user interface, which
    // goes before the child windows.
    DestroyListPanes();
    // A secondary frame takes itself out of its primary's list. Otherwise the idle timer and the
    // closing code, which walk that list, would reach a deleted frame.
    if (m_primary) {
        std::vector<MainFrame*>& list = m_primary->m_secondaries;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void MainFrame::DestroyListPanes()
{
    // The pane is taken by reference to the member pointer, so the member itself becomes null.
    // Null panes, as in a secondary frame, pass through harmlessly because deleting null does
    // nothing.
    auto destroy = [this](auto*& pane) {
        // Entries of the pane table that point to this window are cleared before the delete, so
        // PaneWindow does not hand out a dead pointer.
        for (wxWindow*& view : m_views)
            if (view == pane)
                view = nullptr;
        delete pane;
        pane = nullptr;
    };
    destroy(m_strip);
    destroy(m_games);
    destroy(m_playersPane);
    destroy(m_filesPane);
    destroy(m_gameTree);
    destroy(m_translationPane);
    // These are second pointers to the windows deleted above and would dangle. PaneWindow answers
    // from them too.
    m_translationList = nullptr;
    m_tabStrip = nullptr;
    m_gamesList = nullptr;
    m_playersList = nullptr;
    m_filesList = nullptr;
}

void MainFrame::ShowListMenu(wxWindow* over, int menuKind, int contextKind, int item)
{
    // The context is set before the menu is built, so that the model, the states and the command
    // chosen later all refer to the item that was clicked.
    SetCommandContext(contextKind, item);
    wxMenu* menu = MakeMenu(BuildContextMenuModel(menuKind));
    ApplyMenuStates(*menu);
    // An empty menu is not opened. PopupMenu returns once the menu has closed and does not take it
    // over, so it is deleted here.
    if (menu->GetMenuItemCount() > 0)
        over->PopupMenu(menu);
    delete menu;
}

namespace {

// The board menu's Label with Number entry shows the number it would write, keeping the
// mnemonic letter the menu gave it when the new text still holds that letter.
wxString NumberLabel(const wxString& shown, int number)
{
    WideString text(3088);
    WideString digits;
    digits.AppendInt(number);
    text.FillPlaceholder(u'^', digits);
    wxString label = ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
    const int amp = shown.Find('&');
    // The test on the next position guards against a label that ends in the mark. The letter is
    // then searched without regard to case: from "La&bel" comes b, and the new text "Label 12"
    // becomes "La&bel 12". If the letter no longer occurs, the label has no access key.
    if (amp != wxNOT_FOUND && static_cast<size_t>(amp + 1) < shown.length()) {
        const wxString letter = shown.Mid(amp + 1, 1).Lower();
        const int at = label.Lower().Find(letter);
        if (at != wxNOT_FOUND)
            label.insert(static_cast<size_t>(at), "&");
    }
    return label;
}

} // namespace

void MainFrame::ShowBoardMenu(int point, const wxPoint& at)
{
    BoardPane* pane = Board();
    if (!pane || !m_ui.GetCurrentGame())
        return;
    GoBoard& board = m_ui.DisplayBoard();
    board.Touch(point);
    // Menu 13 stands for a point that is empty but not legal for the side to play. An occupied
    // point gives 0, tested first, and an empty legal one gives 1.
    int kind = 13;
    if (board.GetColour(point) != EMPTY)
        kind = 0;
    else if (board.IsLegal(point, m_ui.Record().GetColorToPlay()))
        kind = 1;
    SetCommandContext(ContextKind::BoardPoint, point);
    // The buttons are brought up to date with the new context before the menu opens, as no idle
    // phase has passed since the context changed.
    UpdateUIState();
    wxMenu* menu = MakeMenu(BuildContextMenuModel(kind));
    ApplyMenuStates(*menu);
    if (wxMenuItem* item = menu->FindItem(CommandId::LabelWithNumber)) {
        // Zero means there is no number to show, and the entry keeps the label from the menu
        // model.
        if (const int number = MoveNumberAtPoint(m_ui, point); number != 0)
            item->SetItemLabel(NumberLabel(item->GetItemLabel(), number));
    }
    pane->PopupMenu(menu, at);
    delete menu;
}

void MainFrame::SetBandText(int band, const WideString& text)
{
    const wxString shown = ToWx(View(text));
    // The bars are searched for the band, so the caller need not know which pane hosts it. A band
    // that no bar has is passed over quietly.
    for (BandBar* bar : m_bars)
        if (bar && bar->HasBand(band))
            bar->SetBandCaption(band, shown);
}

void MainFrame::OnCommentFocus(wxFocusEvent& event)
{
    // The direction is taken from the event and not from the current focus, which is just changing
    // at this moment. The event is passed on because the text control needs its own focus
    // handling, such as the caret.
    UpdateComment(event.GetEventType() == wxEVT_SET_FOCUS);
    RefreshPanes();
    event.Skip();
}

std::string MainFrame::SettingsPath()
{
    const WideString& option = GetStringOption(Opt::SettingsFile);
    // A stored path of one character or none counts as unset, and the file in the data folder is
    // used. The result is UTF-8 in both WideString conversions around it: here and in WidePath.
    if (option.Length() > 1)
        return std::string(NarrowString(option, 65001).Data());
    return DataFolder() + "/Settings.xml";
}

namespace {

int KeypadTwin(int key)
{
    // The answer 0 means that the key has no second code on the keypad, and the caller then adds
    // no second entry.
    switch (key) {
    case WXK_LEFT: return WXK_NUMPAD_LEFT;
    case WXK_RIGHT: return WXK_NUMPAD_RIGHT;
    case WXK_UP: return WXK_NUMPAD_UP;
    case WXK_DOWN: return WXK_NUMPAD_DOWN;
    case WXK_HOME: return WXK_NUMPAD_HOME;
    case WXK_END: return WXK_NUMPAD_END;
    case WXK_PAGEUP: return WXK_NUMPAD_PAGEUP;
    case WXK_PAGEDOWN: return WXK_NUMPAD_PAGEDOWN;
    case WXK_DELETE: return WXK_NUMPAD_DELETE;
    case WXK_INSERT: return WXK_NUMPAD_INSERT;
    case WXK_RETURN: return WXK_NUMPAD_ENTER;
    default: return 0;
    }
}

} // namespace

void MainFrame::CreateAccelerators()
{
    auto table = [](std::span<const AcceleratorEntry> entries, int offset) {
        std::vector<wxAcceleratorEntry> out;
        for (const AcceleratorEntry& entry : entries) {
            // A key without a counterpart in the toolkit is left out; the command stays reachable
            // by other ways.
            const int key = WxKeyOfVirtualKey(entry.key);
            if (key == 0)
                continue;
            int flags = wxACCEL_NORMAL;
            if (entry.flags & AccelFlag::Control)
                flags |= wxACCEL_CTRL;
            if (entry.flags & AccelFlag::Shift)
                flags |= wxACCEL_SHIFT;
            if (entry.flags & AccelFlag::Alt)
                flags |= wxACCEL_ALT;
            // The offset marks the source of the command: command 500 is registered as 20500, and
            // OnCommand subtracts 20000 again and notes that a key was used.
            out.emplace_back(flags, key, entry.command + offset);
            // The keypad's arrows and page keys (Num Lock off) and its Enter are the same keys
            // as the others to the user; the toolkit gives them codes of their own.
            if (const int twin = KeypadTwin(key))
                out.emplace_back(flags, twin, entry.command + offset);
        }
        return wxAcceleratorTable(static_cast<int>(out.size()), out.data());
    };
    SetAcceleratorTable(table(MainAccelerators(), kAcceleratorOffset));
    // The board and games-list keys act only while those panes have the focus.
    if (wxWindow* board = PaneWindow(Pane::Board))
        board->SetAcceleratorTable(table(BoardAccelerators(), kAcceleratorOffset));
    if (m_gamesList)
        m_gamesList->SetAcceleratorTable(table(GamesListAccelerators(), kAcceleratorOffset));
}

void MainFrame::CreatePanes()
{
    // The band bars of the 34 panes; those of panes 13 and 23 stack their bands.
    for (int pane = 0; pane < Pane::Count; ++pane) {
        // The bars are children of the frame, which destroys them with itself. They start hidden,
        // and the layout later decides which ones show.
        m_bars[pane] = new BandBar(this, wxID_ANY, pane == Pane::Tools || pane == Pane::ToolsHead);
        m_bars[pane]->Hide();
    }
    const wxColour paneColour(236, 236, 230);
    // The window is created hidden for the same reason as the bars: it has no place before the
    // first layout.
    auto placeholder = [&](const char* name) {
        auto* window = new PlaceholderPane(this, name, paneColour);
        window->Hide();
        return window;
    };
    auto* board = new BoardPane(this);
    board->SetMouseHandler([this](BoardMouseEvent kind, int point, const BoardMouseKeys& keys) {
        m_ui.OnBoardMouse(kind, point, keys);
    });
    board->SetMenuHandler([this](int point, const wxPoint& at) { ShowBoardMenu(point, at); });
    m_views[Pane::Board] = board;
    // The comment, the game tree, the server window and the lists are the first frame's.
    if (!IsSecondary())
        CreateTextPanes();
    m_views[Pane::Empty] = placeholder("");
    if (!IsSecondary())
        CreateListPanes();
    // Unlike the lists, the score graph exists in secondary frames too. RefreshScores relies on
    // that and casts m_scoreGraph back without a test for null.
    auto* scores = new ScorePane(this, m_ui.Record().ScoreGraph(), m_ui.Record(), &m_tabs);
    scores->SetMoveHandler([this](int move) {
        // A click on the graph moves through a command, as other navigation does, and does not
        // touch the record directly.
        GoToMoveNumberCmd go(&m_ui, move);
        m_ui.Perform(go);
    });
    scores->Hide();
    m_scoreGraph = scores;
    if (!IsSecondary())
        CreateTabStrip();
    // Pane::Count is one past the last pane number. It tells OnSplitterDrag that the main splitter
    // was dragged and not the splitter of a pane.
    m_mainSplitter = new SplitterBar(this, true, [this](int delta) { OnSplitterDrag(Pane::Count, delta); });
    m_mainSplitter->Hide();
    for (auto& border : m_borders)
        border = new PlaceholderPane(this, "", paneColour.ChangeLightness(95));
    for (int pane = 0; pane < Pane::Count; ++pane) {
        // The pane number is captured by value, because the function runs long after the loop
        // variable is gone.
        m_splitters[pane] = new SplitterBar(this, false, [this, pane](int delta) { OnSplitterDrag(pane, delta); });
        m_splitters[pane]->Hide();
    }
}

void MainFrame::CreateTextPanes()
{
    // A size of its own, however small: the layout places the pane, and the toolkit need not
    // lay out sample text for a best size that nothing asks for.
    m_comment = new UndoableText(this, wxSize(1, 1), wxTE_MULTILINE | wxBORDER_NONE);
    m_comment->SetName("Comment");
    m_comment->Hide();
    // Taking and leaving the focus exchanges the comment with the current node: the text is
    // stored as typed and shown translated again when the pane is left.
    m_comment->Bind(wxEVT_SET_FOCUS, &MainFrame::OnCommentFocus, this);
    m_comment->Bind(wxEVT_KILL_FOCUS, &MainFrame::OnCommentFocus, this);
    // The right button opens the comment menu only when option CommentPopupMenu asks for it.
    m_comment->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) {
        if (!GetOption(Opt::CommentPopupMenu))
            return;
        // The menu is made anew at each click, so its entries fit the present state. The event is
        // not passed on in either case, which keeps the control's own right-button handling out.
        wxMenu* menu = MakeMenu(BuildContextMenuModel(33));
        ApplyMenuStates(*menu);
        if (menu->GetMenuItemCount() > 0)
            m_comment->PopupMenu(menu);
        delete menu;
    });
    m_views[Pane::Comment] = m_comment;
    m_gameTree = new GameTreePane(this, m_ui);
    m_gameTree->Hide();
    // The tree has no text entry of its own, so a typed character moves the focus to the comment
    // and is written there.
    m_gameTree->SetCharHandler([this](wxChar ch) { TypeIntoComment(ch); });
    m_gameTree->Initialize();
    m_views[Pane::MoveTree] = m_gameTree;
    m_serverWindow = new IGSWindow(this);
    m_serverWindow->Hide();
    m_views[Pane::Output] = m_serverWindow;
}

void MainFrame::CreateListPanes()
{
    m_games = new GamesListPane(this, m_ui);
    m_games->Hide();
    m_games->SetCharHandler([this](wxChar ch) { TypeIntoComment(ch); });
    m_games->SetCaptionHandler([this](const WideString& caption) { SetBandText(1, caption); });
    // The list's own actions run as commands by id, with false because no accelerator key caused
    // them.
    m_games->SetCommandRunner([this](int id) { RunCommand(id, false); });
    m_games->SetMenuHandler([this](bool header, int index) {
        const bool server = m_ui.GetCurrentTabKind() == TabKind::Server;
        // The menu depends on two facts, the tab kind and whether the header was clicked. On a
        // server tab the header gives menu 17 and a row gives 14; on other tabs these are 21 and
        // 20. The context number is 6 for a header and 2 for a row of this list, and index then
        // counts columns or rows accordingly.
        ShowListMenu(m_games, header ? (server ? 17 : 21) : (server ? 14 : 20), header ? 6 : 2, index);
    });
    // The same window is kept under a second pointer, from which PaneWindow answers.
    // DestroyListPanes has to clear both.
    m_gamesList = m_games;
    m_filesPane = new FilesListPane(this, m_ui);
    m_filesPane->Hide();
    m_filesPane->SetCharHandler([this](wxChar ch) { TypeIntoComment(ch); });
    m_filesPane->SetCaptionHandler([this](const WideString& caption) { SetBandText(7, caption); });
    m_filesPane->SetCommandRunner([this](int id) { RunCommand(id, false); });
    // The pane gets a way to make a progress box, not a box, so that one is created when a long
    // operation needs it.
    m_filesPane->SetProgressMaker([this]() -> std::unique_ptr<FileProgressDialog> {
        return std::make_unique<FileProgressDialogImpl>(m_ui, WideString(3131));
    });
    m_filesPane->SetMenuHandler([this](bool header, int index) {
        // The files list uses the same two menus on every tab kind. Its rows have context 5, while
        // headers share 6 with the other lists.
        ShowListMenu(m_filesPane, header ? 26 : 30, header ? 6 : 5, index);
    });
    m_filesList = m_filesPane;
    m_playersPane = new PlayersListPane(this, m_ui);
    m_playersPane->Hide();
    m_playersPane->SetCharHandler([this](wxChar ch) { TypeIntoComment(ch); });
    m_playersPane->SetCaptionHandler([this](const WideString& caption) { SetBandText(11, caption); });
    m_playersPane->SetCommandRunner([this](int id) { RunCommand(id, false); });
    m_playersPane->SetMenuHandler([this](bool header, int index) {
        const bool server = m_ui.GetCurrentTabKind() == TabKind::Server;
        // The choice works as in the games list, with menus 34 and 31 on a server tab, 25 and 28
        // elsewhere, and context 3 for rows.
        ShowListMenu(m_playersPane, header ? (server ? 34 : 25) : (server ? 31 : 28), header ? 6 : 3, index);
    });
    m_playersList = m_playersPane;
    // The style wxTE_PROCESS_ENTER is needed for the text-enter event bound below; without it the
    // Enter key does not arrive as that event.
    auto* input = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1, 1),
                                 wxTE_PROCESS_ENTER | wxBORDER_NONE);
    input->SetName("Input");
    input->Hide();
    input->Bind(wxEVT_TEXT_ENTER, [this, input](wxCommandEvent&) {
        // The text is read before the line is cleared, and cleared before it is sent, so the line
        // is ready again while the server input is handled.
        const WideString text = FromWxText(input->GetValue());
        input->Clear();
        m_ui.SendServerInput(text);
    });
    m_inputLine = input;
    // The pane asks for its table through this function each time, so it follows the current tab.
    // On a tab of another kind the cast fails and the answer is null.
    m_translationPane = new TranslationListPane(this, [this]() -> TranslationTable* {
        auto* tab = dynamic_cast<TranslationTab*>(m_tabs.Tab(m_ui.GetCurrentTab()));
        return tab ? &tab->Table() : nullptr;
    });
    m_translationPane->Hide();
    m_translationPane->SetCommandRunner([this](int id) { RunCommand(id, false); });
    m_translationList = m_translationPane;
}

void MainFrame::CreateTabStrip()
{
    // The host is made first because the strip keeps using it. The destructor deletes the strip in
    // its body, before the members such as this host go.
    m_stripHost = std::make_unique<StripHost>(*this);
    m_strip = new TabStripPane(this, m_ui, m_tabs, *m_stripHost);
    m_strip->Hide();
    m_strip->SetMenuHandler([this](int tab) { ShowListMenu(m_strip, 24, 4, tab); });
    m_tabStrip = m_strip;
}

wxWindow* MainFrame::PaneWindow(int pane)
{
    // Null means that the window has no such pane, which happens in secondary frames and for
    // numbers out of range. Callers have to test the result.
    switch (pane) {
    case Pane::Files: return m_filesList;
    case Pane::Games: return m_gamesList;
    case Pane::Players: return m_playersList;
    case Pane::ScoreGraph: return m_scoreGraph;
    case Pane::Input: return m_inputLine;
    case Pane::Translation: return m_translationList;
    // The quick-filter box takes the edit commands (Ctrl+A selects its text) as a pane does.
    case PaneId::QuickFilter: return m_quickFilter;
    default: return pane >= 0 && pane < Pane::Count ? m_views[pane] : nullptr;
    }
}

BoardPane* MainFrame::Board()
{
    // The cast holds because CreatePanes puts a BoardPane into this slot. Until then the answer is
    // null, and callers test for that.
    return static_cast<BoardPane*>(m_views[Pane::Board]);
}

bool MainFrame::RunCommand(int id, bool fromAccelerator)
{
    try {
        // Text still being typed in the comment is stored first, so the command works on the node
        // as the user sees it and a change of node does not lose the text.
        TakeCommentEdit();
        // The Shift key is read at the moment the command runs, so it counts for buttons and menus
        // as well as for keys.
        return ExecuteCommand(m_ui, *m_handlers, id, wxGetKeyState(WXK_SHIFT), fromAccelerator);
    } catch (...) {
        // The exception stops here and does not travel into the toolkit's event loop. The caller
        // sees false, as for a command that was not carried out.
        ReportFailure(false, "MainFrame::OnCommand", __FILE__, __LINE__);
        return false;
    }
}

namespace {

// The ids that the frame carries out itself, before the dispatcher, with a handler step.
const std::map<int, HandlerKey>& FrameHandlerIds()
{
    static const std::map<int, HandlerKey> handlers = {
        {CommandId::PageSetup, HandlerKey::OnPageSetup},
        {CommandId::PrintSetup, HandlerKey::OnPrintSetup},
        {CommandId::Print, HandlerKey::OnPrint},
    };
    return handlers;
}

bool IsBandToggle(int id)
{
    // The toggles form one unbroken range of ids, both ends included; an id placed inside the
    // range becomes a band toggle.
    return id >= CommandId::FirstBandToggle && id <= CommandId::LastBandToggle;
}

} // namespace

const std::map<int, void (MainFrame::*)()>& MainFrame::FrameActions()
{
    // These actions need just the frame, so they are plain methods and not handler steps with
    // arguments.
    static const std::map<int, void (MainFrame::*)()> actions = {
        {CommandId::Exit, &MainFrame::OnExit},
        {CommandId::ClosePane, &MainFrame::OnClosePane},
    };
    return actions;
}

bool MainFrame::IsOwnCommand(int id)
{
    // The three tests here have to match the three branches of RunOwnCommand. An id accepted here
    // without a branch there would be swallowed without effect.
    return IsBandToggle(id) || FrameActions().count(id) != 0 || FrameHandlerIds().count(id) != 0;
}

std::optional<HandlerKey> MainFrame::OwnCommandHandler(int id)
{
    auto found = FrameHandlerIds().find(id);
    if (found == FrameHandlerIds().end())
        return std::nullopt;
    // The caller gets a copy of the key, and an empty optional for an id that belongs to the
    // normal dispatcher.
    return found->second;
}

void MainFrame::RunOwnCommand(int id)
{
    if (IsBandToggle(id)) {
        OnToggleToolBand(id);
        return;
    }
    if (auto action = FrameActions().find(id); action != FrameActions().end()) {
        (this->*action->second)();
        return;
    }
    if (std::optional<HandlerKey> handler = OwnCommandHandler(id))
        RunHandlerStep(*handler);
}

void MainFrame::RunHandlerStep(HandlerKey handler)
{
    const CommandStep step = CommandStep::Call(handler);
    // A key that neither the frame's table nor the base class can run is reported to the user and
    // does not fail silently.
    if (!m_handlers->RunHandler(m_ui, step))
        ShowNotYetImplemented(m_ui, step);
}

void MainFrame::OnExit()
{
    // Close raises the close event, so leaving by the menu asks the same questions about changed
    // files as closing the window does.
    Close();
}

void MainFrame::OnCommand(wxCommandEvent& event)
{
    // The comment is taken here as well as in RunCommand, because recent files and the frame's own
    // commands below do not pass through RunCommand.
    TakeCommentEdit();
    int id = event.GetId();
    bool fromAccelerator = false;
    // The shifted range is tested as a whole: id 20500 becomes command 500 and counts as a key if
    // 500 lies within the command range. This has to come first, because the comparisons below use
    // plain ids.
    if (id >= kAcceleratorOffset + CommandId::RangeFirst && id <= kAcceleratorOffset + CommandId::RangeLast) {
        id -= kAcceleratorOffset;
        fromAccelerator = true;
    }
    // The click that ends a held button has been performed already.
    if (m_repeater.SwallowsCommand(id))
        return;
    // The menu has ids of its own, which are mapped to the list's numbers by position: the third
    // entry, kRecentMenuId + 2, becomes kFirstCommand + 2. RebuildRecentMenu does the reverse.
    if (id >= kRecentMenuId && id < kRecentMenuId + RecentDocuments::kMaxEntries) {
        OnFileRecent(id - kRecentMenuId + RecentDocuments::kFirstCommand);
        return;
    }
    if (IsOwnCommand(id)) {
        RunOwnCommand(id);
        return;
    }
    // A command that was not handled is passed on, so the toolkit can look for another handler.
    if (!RunCommand(id, fromAccelerator))
        event.Skip();
}

void MainFrame::OnIdle(wxIdleEvent& event)
{
    try {
        // Work comes first and the display last, so that the buttons and fields show the results
        // of this pass.
        m_ui.WindowIdle();
        FilterOnPause();
        UpdateUIState();
    } catch (...) {
        ReportFailure(false, "MainFrame::OnIdle", __FILE__, __LINE__);
    }
    // This stands outside the try block, so the timer is set for the remaining work even after a
    // pass that failed.
    RunIdleTimerWhileWorkWaits();
    event.Skip();
}

bool MainFrame::IdleWorkWaits()
{
    // Each part is something that finishes after a delay and not after an event: the user
    // interface's polling work, typed filter text, held-back search figures and a shown server
    // window that has yet to scroll to its end.
    return m_ui.IdleWorkWaits() || m_quickFilterState.IsPending() || m_searchFiguresWait ||
           (m_serverWindow && m_serverWindow->View().WaitsToShowEnd() && IsServerWindowShown());
}

void MainFrame::RunIdleTimerWhileWorkWaits()
{
    // An idle phase follows every event; only work that waits for time to pass needs timer 1,
    // which the first frame runs for the secondary frames too: every 250 ms while work polls,
    // else once, when the earliest work due at a known moment is due.
    MainFrame& primary = Primary();
    const auto now = std::chrono::steady_clock::now();
    bool waits = primary.IdleWorkWaits();
    auto due = primary.m_ui.NextIdleWorkDue();
    for (MainFrame* secondary : primary.m_secondaries) {
        waits = waits || secondary->IdleWorkWaits();
        // The earliest moment of all frames is kept, because one timer serves them all. A frame
        // with nothing due gives an empty value and does not take part.
        if (const auto next = secondary->m_ui.NextIdleWorkDue(); next && (!due || *next < *due))
            due = next;
    }
    wxTimer& timer = primary.m_idleTimer;
    // Work past its moment that this pass could not do (a box is open over the window) is
    // polled for like the rest.
    if (waits || (due && *due <= now)) {
        // A running poll is left alone. Restarting it at each idle phase would push its next tick
        // away again and again while events keep coming.
        if (!primary.m_idleTimerPolls || !timer.IsRunning())
            timer.Start(250);
        primary.m_idleTimerPolls = true;
        primary.m_idleTimerDue.reset();
        return;
    }
    primary.m_idleTimerPolls = false;
    if (!due) {
        timer.Stop();
        primary.m_idleTimerDue.reset();
        return;
    }
    // A timer that rang a little early is set again for the rest.
    if (timer.IsRunning() && primary.m_idleTimerDue == due)
        return;
    using namespace std::chrono;
    // Rounding up keeps the timer from ringing before the moment: 0.4 ms becomes 1 ms. The clamp
    // gives at least 1 ms and at most a day, 86,400,000 ms, which fits an int; a later moment is
    // simply set again after that day.
    const auto wait = ceil<milliseconds>(*due - now);
    timer.StartOnce(static_cast<int>(std::clamp<milliseconds::rep>(wait.count(), 1, 24 * 3600 * 1000)));
    primary.m_idleTimerDue = due;
}

CommandStateFacts MainFrame::StateFacts()
{
    CommandStateFacts facts;
    // PaneHasFocus also counts controls inside a pane. If no pane in the list has the focus,
    // focusPane keeps its default value.
    for (int pane : {Pane::Board, Pane::Comment, Pane::Files, Pane::Games, Pane::Input, Pane::Players,
                     Pane::MoveTree})
        if (PaneHasFocus(pane))
            facts.focusPane = pane;
    wxWindow* focus = FindFocus();
    facts.quickFilterFocused = m_quickFilter && focus == m_quickFilter;
    facts.menuPane = m_menuPane;
    facts.hasInputLine = m_inputLine != nullptr;
    facts.serverWindowShown = IsServerWindowShown();
    // The cast also copes with a missing tab, since casting a null pointer gives null. The server
    // index keeps its default on tabs of other kinds.
    if (auto* server = dynamic_cast<ServerGamesTab*>(m_tabs.Tab(m_ui.GetCurrentTab())))
        facts.serverIndex = server->serverEntry;
    if (GetTranslationTable())
        facts.translationLanguage = GetLanguage();
    return facts;
}

void MainFrame::ApplyMenuStates(wxMenu& menu)
{
    // The facts are gathered once for the whole menu, so all entries are judged by the same focus
    // and tab.
    const CommandStateFacts facts = StateFacts();
    for (wxMenuItem* item : menu.GetMenuItems()) {
        const int id = item->GetId();
        // Separators, submenus and ids outside the command range have no command state, so they
        // keep what the menu model gave them.
        if (item->IsSeparator() || item->IsSubMenu() || id < CommandId::RangeFirst || id > CommandId::RangeLast)
            continue;
        ::CommandState state = GetCommandState(m_ui, *m_handlers, facts, id);
        // For the entries that switch list columns the check comes from the lists and not from the
        // general state. This call therefore follows GetCommandState, whose answer it may replace.
        GetColumnCheck(ListSets(), id, state.checked);
        item->Enable(state.enabled);
        // The toolkit accepts a check just on entries made checkable, so the others receive the
        // enabled state alone.
        if (item->IsCheckable())
            item->Check(state.checked);
    }
}

ListColumnSets MainFrame::ListSets()
{
    // The sets may hold null pointers, in a secondary frame or once the panes are destroyed.
    ListColumnSets lists;
    lists.games = m_games ? &m_games->Columns() : nullptr;
    lists.players = m_playersPane ? &m_playersPane->Columns() : nullptr;
    lists.files = m_filesPane ? &m_filesPane->Columns() : nullptr;
    return lists;
}

void MainFrame::CommandState(int id, bool& enabled, bool& checked)
{
    ::CommandState state = GetCommandState(m_ui, *m_handlers, StateFacts(), id);
    // The same two steps as in ApplyMenuStates, for a single command, so a caller sees the state
    // that the menu would show.
    GetColumnCheck(ListSets(), id, state.checked);
    enabled = state.enabled;
    checked = state.checked;
}

void MainFrame::UpdateUIState()
{
    // Idle events can arrive before the window is complete, and toolkit windows may be touched
    // from the main thread alone.
    if (!IsReady() || !wxIsMainThread())
        return;
    // The title goes first because it also hands the current path and file name to the user
    // interface, on which states worked out below can depend.
    UpdateTitleState();
    const CommandStateFacts facts = StateFacts();
    // Which strips show, asked once: the toolkit answers by walking up the window's parents.
    std::array<ToolStrip*, std::tuple_size_v<decltype(m_toolbars)>> shown{};
    for (size_t band = 0; band < m_toolbars.size(); ++band)
        if (m_toolbars[band] && m_toolbars[band]->IsShownOnScreen())
            shown[band] = m_toolbars[band];
    for (const auto& [id, kind] : CommandStateIds()) {
        // Menu entries get their state when their menu opens, so computing it here at each idle
        // phase would be wasted work.
        if (kind != StateShown::MenuAndButton)
            continue;
        // When several shown strips have the button, the last one found is updated. A button on no
        // shown strip costs no state computation.
        ToolStrip* strip = nullptr;
        for (ToolStrip* candidate : shown)
            if (candidate && candidate->FindButton(id))
                strip = candidate;
        if (!strip)
            continue;
        // The leading colons choose the type: inside this class the plain name CommandState means
        // the member function.
        const ::CommandState state = GetCommandState(m_ui, *m_handlers, facts, id);
        strip->SetEnabled(id, state.enabled);
        strip->SetChecked(id, state.checked);
    }
    // Texts, pictures and fields follow the states. The filter box comes last, so that it shows
    // the expression of the tab as it now is.
    UpdateMenuTexts();
    UpdateButtonImages();
    UpdateFields();
    SyncQuickFilter();
}

void MainFrame::UpdateButtonImages()
{
    ButtonStateFacts facts;
    facts.coloursSwapped = Board() && Board()->GetPointMap2().ColorSwap();
    for (const StateButton& button : StateImageButtons()) {
        // Hidden bands of the marks, the annotations and the find keep their pictures.
        if ((button.band == 13 || button.band == 16 || button.band == 10) && !IsBandShown(button.band))
            continue;
        const int image = button.id == CommandId::PropertyToSearchFor ? FindButtonImage(m_ui)
                                                                      : GetButtonImage(m_ui, facts, button.id);
        // A negative number means that the button has no picture for the present state, and the
        // one it shows stays.
        if (image >= 0)
            SetButtonImage(button.band, button.id, image);
    }
}

void MainFrame::SetButtonImage(int band, int id, int image)
{
    ToolStrip* strip = m_toolbars[band];
    if (!strip || !strip->FindButton(id))
        return;
    // Each state's picture is drawn once, when it is first shown.
    auto [at, added] = m_stateImages.try_emplace({id, image}, -1);
    // The -1 is a placeholder for a new entry and is replaced by the picture's index at once. The
    // drawing function takes its values by copy, so it does not depend on this call still running.
    // Later calls with the same id and picture skip this and reuse the index.
    if (added)
        at->second = m_images[band]->Add(
            [id, image, size = ToolBandImageSize(band)] { return DrawToolStatePicture(id, image, size); });
    strip->SetImage(id, at->second);
}

void MainFrame::UpdateTitleState()
{
    // The title names the file of the current game; a blank stands for no game.
    WideString name, path;
    if (Node node = m_ui.GetCurrentGame()) {
        // The record keeps the current node's root: no walk up the game at every pass.
        if (FileInfo* file = m_files.At(m_files.IndexOfGame(m_ui.Record().GetCurrentRoot()))) {
            name = file->GetFileName();
            path = file->path;
        }
    } else if (auto* translation = dynamic_cast<TranslationTab*>(m_tabs.Tab(m_ui.GetCurrentTab()))) {
        name = translation->fileName;
    } else {
        // A single blank is a name of its own here: UpdateWindowTitle shows the program's name
        // alone for it, while an empty name means a game whose file has no name yet.
        name = WideString(u" ");
    }
    // The user interface keeps them too: New Game asks whether the file has a name.
    m_ui.SetSelectionTexts(path, name);
    const bool modified = m_ui.IsFileModified();
    // This runs at every idle phase, so the window title is set just when the name or the changed
    // mark differs from what is shown.
    if (name == m_nameText && modified == m_shownModified)
        return;
    m_nameText = name;
    m_shownModified = modified;
    UpdateWindowTitle();
}

namespace {

// The character a menu label marks as its access key ("&&" is a plain ampersand); 0 for none.
char16_t MenuMnemonic(const wxString& label)
{
    // The loop stops one short of the end, so a last ampersand without a letter is ignored. In
    // "Save && &Close" the pair is skipped as a whole and the answer is C; without the extra step
    // the second ampersand of the pair would be read as a mark.
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return static_cast<char16_t>(static_cast<wxUniChar>(label[i + 1]).GetValue());
        ++i;
    }
    return 0;
}

} // namespace

void MainFrame::UpdateMenuTexts()
{
    wxMenuBar* bar = GetMenuBar();
    for (auto& [id, shown] : m_menuTexts) {
        WideString text;
        // Only a text that changed is looked up in the menus.
        if (!GetCommandMenuText(m_ui, id, text) || text == shown)
            continue;
        wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
        // The remembered text is left as it was when the entry is not found, so the next pass
        // tries again.
        if (!item)
            continue;
        shown = text;
        // The new text keeps the access key the item got among its menu's labels.
        const wxString current = item->GetItemLabel();
        // The assigner works by the rules of the current language. Raising the old letter to upper
        // case gives it the form in which MarkMnemonic is asked to mark it in the new text.
        const MnemonicAssigner marker(GetLanguage());
        const char16_t mnemonic = marker.ToUpper(MenuMnemonic(current));
        const wxString label = ToWx(View(marker.MarkMnemonic(text, mnemonic)));
        if (current != label)
            item->SetItemLabel(label);
    }
}

void MainFrame::ForgetMenuTexts()
{
    // Emptying the remembered texts makes the next UpdateMenuTexts treat each non-empty text as
    // changed, which is needed when the menus have been given fresh labels.
    for (auto& entry : m_menuTexts)
        entry.second = WideString();
}

void MainFrame::SetFieldText(int id, const WideString& text)
{
    const wxString shown = ToWx(View(text));
    // The field is looked for on all strips, so callers need not know its band. Missing strips and
    // strips without the button are passed over.
    for (ToolStrip* strip : m_toolbars)
        if (strip && strip->FindButton(id))
            strip->SetText(id, shown);
}

void MainFrame::ShowField(int id, bool visible)
{
    // The search is the same as in SetFieldText, and several strips with the same button all
    // change together.
    for (ToolStrip* strip : m_toolbars)
        if (strip && strip->FindButton(id))
            strip->SetButtonVisible(id, visible);
}

void MainFrame::UpdateFields()
{
    GameContest& game = m_ui.Record();
    const int kind = m_ui.GetCurrentTabKind();
    // The texts of the modes: problem, guesses, matching, scoring or playing, the move number
    // or the diagram of the node, the find; and the buttons only some play modes show.
    for (int id : {CommandId::ProblemStatus, CommandId::NextProblem, CommandId::GuessRightMove,
                   CommandId::GuessWrongMove, CommandId::GuessRightAreaWrongMove,
                   CommandId::GuessRightMoveWrongTiming, CommandId::MatchCountField,
                   CommandId::TenukiPercentage, CommandId::ScoreField, CommandId::PlayingMoveField,
                   CommandId::CurrentMoveNumber, CommandId::PropertyToSearchFor}) {
        // These two fields belong to band 19, and their texts are not worked out while it is
        // hidden.
        if ((id == CommandId::MatchCountField || id == CommandId::TenukiPercentage) && !IsBandShown(19))
            continue;
        WideString text;
        // A false answer leaves the field's present text alone; it does not clear it.
        if (GetStatusFieldText(m_ui, id, text))
            SetFieldText(id, text);
    }
    // The language a translation tab edits and how much of it is translated.
    if (auto* translation = dynamic_cast<TranslationTab*>(m_tabs.Tab(m_ui.GetCurrentTab()))) {
        TranslationTable& table = translation->Table();
        WideString text;
        // The text is the language's own name, a blank and a percentage, such as "Deutsch 85%".
        GetNativeLanguageName(table.GetLanguage(), text);
        text += u" ";
        text.AppendInt(table.GetTranslatedPercent(table.GetLanguage()));
        text += u"%";
        SetFieldText(CommandId::TranslationLanguage, text);
    }
    for (int id : {CommandId::MarkEnclosedTerritory, CommandId::MarkWhiteTerritory,
                   CommandId::MarkBlackTerritory, CommandId::ShowComputerLookahead}) {
        // A false answer means that the present mode has no opinion about the button, so its
        // visibility stays.
        bool shown = false;
        if (GetModeButtonShown(m_ui, id, shown))
            ShowField(id, shown);
    }
    // Search figures, at most twice a second: newer ones wait for their half second.
    WideString seconds, status;
    m_ui.GetSearchSeconds(seconds);
    m_ui.GetSearchStatusText(status);
    const auto now = std::chrono::steady_clock::now();
    // The flag keeps the idle timer polling until the held-back figures can be shown. If figures
    // were shown at 10.0 s and new ones come at 10.2 s, it is set until the pass at or after 10.5
    // s. Unchanged figures do not set it, so the timer can rest.
    m_searchFiguresWait = now < m_nextSearchRefresh && (seconds != m_searchSeconds || status != m_searchStatus);
    if (now >= m_nextSearchRefresh) {
        m_nextSearchRefresh = now + std::chrono::milliseconds(500);
        m_searchSeconds = seconds;
        m_searchStatus = status;
        SetFieldText(CommandId::TimeSearched, seconds);
        SetFieldText(CommandId::SearchStatus, status);
    }
    // Players, clocks and captures.
    game.Clock().ChargeElapsed();
    for (int colour : {BLACK, WHITE}) {
        WideString player;
        game.GetPlayerText(colour, player);
        if (player.Length() <= 2)
            player += u"        ";
        SetFieldText(colour == BLACK ? CommandId::BlackPlayer : CommandId::WhitePlayer, player);
        SetFieldText(colour == BLACK ? CommandId::BlackTimeRemaining : CommandId::WhiteTimeRemaining,
                     ClockFieldText(game.Clock().GetTimeLeft(colour), game.Clock().GetStonesLeft(colour)));
        const int captures = m_ui.DisplayBoard().Prisoners(colour);
        const int field = colour == BLACK ? CommandId::BlackCaptures : CommandId::WhiteCaptures;
        // At zero captures the text is left as it was, because the field is hidden just below. The
        // next count above zero rewrites the text before the field appears again.
        if (captures != 0) {
            WideString count;
            count.AppendInt(captures);
            SetFieldText(field, count);
        }
        ShowField(field, captures != 0);
    }
    // Buttons of the server and of the tabs that take files.
    const bool server = kind == TabKind::Server;
    for (int id : {CommandId::AvailablePlayers, CommandId::StrongPlayers, CommandId::Friends,
                   CommandId::MatchRequest, CommandId::ObservePlayer, CommandId::PlayerInfo})
        ShowField(id, server);
    // These buttons are looked for on band 1 alone, so buttons with the same ids on other strips
    // are not affected. They show on every tab kind except the server and matching tabs.
    for (int id : {CommandId::NewGame, CommandId::Open, CommandId::Save})
        if (ToolStrip* strip = m_toolbars[1])
            strip->SetButtonVisible(id, !server && kind != TabKind::Matching);
    if (ToolStrip* strip = m_toolbars[1])
        strip->SetButtonVisible(CommandId::NewFile, false);
}

void MainFrame::OnQuickFilterText()
{
    // Typing just records the text and the time. The filtering waits for FilterOnPause, so a fast
    // typist does not filter the games at each letter.
    m_quickFilterState.TextChanged(FromWxText(m_quickFilter->GetValue()), GetClockMSec());
}

void MainFrame::FilterOnPause()
{
    WideString text;
    // TakeDue answers false while nothing is pending or the pause has not passed, which ends most
    // idle passes here.
    if (!m_quickFilterState.TakeDue(GetClockMSec(), text))
        return;
    QuickFilterCmd filter(&m_ui, text);
    m_ui.Perform(filter);
}

void MainFrame::FilterNow()
{
    // Return does what the filter button does, without waiting for the pause: the games are
    // filtered by what the box holds.
    WideString text;
    // Taking the pending text also removes it, so FilterOnPause does not run the same filter a
    // second time. With nothing pending the box's present text is used.
    if (!m_quickFilterState.TakePending(text))
        text = FromWxText(m_quickFilter->GetValue());
    QuickFilterCmd filter(&m_ui, text);
    m_ui.Perform(filter);
    // The expression is set first and the filter switched on second, so the games are filtered by
    // the new text and not by the previous one.
    FilterGamesCmd on(&m_ui, true, false);
    m_ui.Perform(on);
}

void MainFrame::SyncQuickFilter()
{
    GamesTab* tab = m_tabs.Tab(m_ui.GetCurrentTab());
    if (!m_quickFilter || !tab)
        return;
    WideString text;
    tab->CurrentFilter().DisplayText(text);
    // The box is written just when the state accepts the new text as different, which leaves the
    // caret alone otherwise. ChangeValue sends no text event, so this update does not come back as
    // typing.
    if (m_quickFilterState.SetText(text))
        m_quickFilter->ChangeValue(ToWx(View(text)));
}

void MainFrame::FocusQuickFilter()
{
    if (!m_quickFilter)
        return;
    // The games pane is shown and focused first, because the box cannot take the focus while it is
    // hidden. The focus then moves on to the box with its text selected for overtyping.
    FocusPane(Pane::Games);
    m_quickFilter->SetFocus();
    m_quickFilter->SelectAll();
}

void MainFrame::OnToggleToolBand(int id)
{
    const int band = BandOfToggleCommand(id);
    const int tab = m_ui.GetCurrentTab();
    if (band == 0 || tab < 0)
        return;
    // The shift is done before the bitwise and, so this reads the single display bit of the tools
    // pane. A band hosted there would stay invisible with the pane hidden, so the pane is shown
    // first.
    if (GetToolbarHostPane(band) == Pane::Tools && !(m_tabs.GetDisplayFlags(tab) >> Pane::Tools & 1)) {
        ShowPaneCmd tools(&m_ui, uint64_t{1} << Pane::Tools, true);
        m_ui.Perform(tools);
    }
    if (band != 27) {
        // The mask is built from a 64-bit one because there are 34 panes: pane 33 needs bit 33,
        // which a shift of a plain int could not reach.
        ShowPaneCmd toggle(&m_ui, uint64_t{1} << GetPaneBitOfToolbar(band), false);
        m_ui.Perform(toggle);
    }
    m_ui.RefreshViews();
}

// This takes a band number directly, where OnToggleToolBand takes a command id. It also passes
// true for the band's pane, as FocusPane does when it makes a pane visible, and not the false used
// for switching.
void MainFrame::ToggleToolBand(int band)
{
    const int tab = m_ui.GetCurrentTab();
    if (tab < 0)
        return;
    if (GetToolbarHostPane(band) == Pane::Tools && !(m_tabs.GetDisplayFlags(tab) >> Pane::Tools & 1)) {
        ShowPaneCmd tools(&m_ui, uint64_t{1} << Pane::Tools, true);
        m_ui.Perform(tools);
    }
    // Band 27 has no pane switched for it here; for that band just the step above and the refresh
    // below apply.
    if (band != 27) {
        ShowPaneCmd show(&m_ui, uint64_t{1} << GetPaneBitOfToolbar(band), true);
        m_ui.Perform(show);
    }
    m_ui.RefreshViews();
}

void MainFrame::OnClosePane()
{
    // The pane is the one whose menu was opened last, and a negative number means none. The second
    // test protects panes that must stay.
    if (m_menuPane < 0 || !IsClosablePane(m_menuPane))
        return;
    ShowPaneCmd toggle(&m_ui, uint64_t{1} << m_menuPane, false);
    m_ui.Perform(toggle);
    LayoutWindows();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The comment is stored before the questions are asked, so a file changed just by the text
    // being typed is offered for saving too.
    TakeCommentEdit();
    if (IsSecondary()) {
        OnCloseSecondary(event);
        return;
    }
    // Every tab of this window offers its changed files for saving; a refusal keeps it open.
    // A close that cannot be refused asks nothing.
    for (int tab = 0; event.CanVeto() && tab < m_tabs.TabCount(); ++tab) {
        // Tabs that belong to another window's user interface are passed over; that window asks
        // about them when it closes.
        if (m_tabs.Tab(tab)->Owner() == &m_ui && !m_ui.CanCloseTab(tab, true)) {
            event.Veto();
            return;
        }
    }
    // The secondary frames close with it; one that keeps a file it alone shows open keeps
    // this one open too.
    for (MainFrame* secondary : std::vector<MainFrame*>(m_secondaries)) {
        // A frame already waiting for its deletion has closed and must not be asked a second time.
        if (wxTheApp && wxTheApp->IsScheduledForDestruction(secondary))
            continue;
        // The argument forces the close when this event itself cannot be refused, so both windows
        // follow the same rule.
        if (!secondary->Close(!event.CanVeto())) {
            event.Veto();
            return;
        }
    }
    // The state is saved once nothing can refuse the close any more, and while the tabs and lists
    // still exist. Destroy comes last: for a top-level window it schedules the deletion, so this
    // handler can still return normally.
    SaveState();
    m_idleTimer.Stop();
    Destroy();
}

void MainFrame::SaveState()
{
    // After a reset nothing is written at all, since saving would put the old values back over the
    // cleared ones.
    if (OptionsWereReset())
        return;
    // Text still being typed in the quick-filter box belongs to the tab's filter.
    if (WideString text; m_quickFilterState.TakePending(text)) {
        QuickFilterCmd filter(&m_ui, text);
        m_ui.Perform(filter);
    }
    // The tab strip leaves its lists' layouts in the current tab.
    if (m_strip)
        m_strip->Strip().SavePaneLayouts();
    const std::filesystem::path settings(SettingsPath());
    // The folder may not exist at the first run, and the file cannot be written without it.
    EnsureFolder(settings.parent_path().string());
    // A failed write is reported, but the window's place and the options are still saved below.
    if (!WriteSettingsFile(WidePath(settings.string()), m_tabs, m_ui))
        ReportFailure(false, "MainFrame::SaveState(Settings.xml)", __FILE__, __LINE__);
    const bool maximized = IsMaximized() || IsIconized();
    SetOption(Opt::IsMaximized, maximized ? 1 : 0);
    // A maximized window keeps its restored rectangle.
    const wxRect rect = maximized ? m_restoredRect : GetRect();
    SetOption(Opt::WindowX, rect.x);
    SetOption(Opt::WindowY, rect.y);
    SetOption(Opt::WindowW, rect.width);
    SetOption(Opt::WindowH, rect.height);
    // The changed options are written after the window values were set above, so they are part of
    // the same save.
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    m_ui.Record().DeletePlayers();
}

void MainFrame::RememberRestoredRect()
{
    // A window that covers the screen in place of a maximize restores to the stored rectangle.
    if (!IsMaximized() && !IsIconized() && !IsFullScreen() && GetRect() != m_maximizedCover)
        m_restoredRect = GetRect();
}

void MainFrame::UpdateWindowTitle()
{
    // Remembered as shown, so that a save straight after a change takes the mark away again.
    m_shownModified = m_ui.IsFileModified();
    wxString title;
    // The single blank set by UpdateTitleState means that there is no game. An empty name falls to
    // the text with id 3038, and a real name gets a star while it is changed, as in "game.sgf*"
    // before the program's name.
    if (m_nameText.Length() == 1 && m_nameText[0] == u' ') {
        title = "Mivorel";
    } else {
        title = m_nameText.Length() == 0 ? UiText(3038) : ToWx(View(m_nameText));
        if (m_shownModified)
            title += "*";
        title += " - Mivorel";
    }
    SetTitle(title);
}

void MainFrame::RefreshBoard(bool full)
{
    BoardPane* board = Board();
    if (!board)
        return;
    // The pane is given the record's display data and the wish for a full redraw; a window without
    // a board pane ignores the call.
    board->ShowRecord(m_ui.Record().DisplayData(), full);
}

void MainFrame::UpdateComment()
{
    UpdateComment(PaneHasFocus(Pane::Comment));
}

void MainFrame::UpdateComment(bool focused)
{
    if (!m_comment)
        return;
    // The control's text goes in and may come back replaced. The record decides both whether the
    // box needs new text and whether the node has changed.
    WideString text = FromWxText(m_comment->GetValue());
    bool modified = false;
    // The game translates the comment (option CommentTranslate) unless it is being edited.
    if (m_ui.Record().UpdateComment(text, modified, focused)) {
        // ChangeValue sends no text event, so the update is not mistaken for typing. It is called
        // just for a new text, which keeps the caret in place while the user writes.
        m_comment->ChangeValue(ToWx(View(text)));
        m_comment->SetInsertionPointEnd();
    }
    // The file is marked after the box was updated, and left alone when the exchange changed
    // nothing in the node.
    if (modified)
        m_ui.SetFileModified(true);
}

void MainFrame::TakeCommentEdit()
{
    // Without the focus there is nothing half typed, because leaving the pane already stored its
    // text in OnCommentFocus.
    if (PaneHasFocus(Pane::Comment))
        UpdateComment(true);
}

void MainFrame::RefreshScores()
{
    auto* scores = static_cast<ScorePane*>(m_scoreGraph);
    // An empty back buffer means that the graph has not been drawn yet, so there is nothing to
    // bring up to date. The qualifier picks the graph's own Update, as a toolkit window has a
    // method of that name too.
    if (!scores->BackBuffer().IsEmpty())
        scores->ScoreGraph::Update();
}

void MainFrame::RefreshPanes()
{
    // The borders alone are repainted here; the panes' contents have refresh calls of their own.
    for (wxWindow* border : m_borders)
        border->Refresh();
}

bool MainFrame::IsServerWindowShown() const
{
    return m_serverWindow && m_serverWindow->IsShown();
}

void MainFrame::ShowServerWindow(bool show)
{
    // The wish is recorded and the layout carries it out, so the window keeps its state when a
    // later layout runs for another reason.
    m_serverWindowWanted = show;
    LayoutWindows();
}

void MainFrame::FocusPane(int pane)
{
    wxWindow* window = PaneWindow(pane);
    if (!window)
        return;
    // The pane is made visible before it gets the focus, since a hidden window cannot take it. The
    // board needs no such command.
    if (pane != Pane::Board) {
        ShowPaneCmd show(&m_ui, uint64_t{1} << pane, true);
        m_ui.Perform(show);
    }
    window->SetFocus();
}

void MainFrame::TypeIntoComment(wxChar ch)
{
    // The focus moves first, which exchanges the comment with the node, and the character is then
    // added to that text. In a secondary frame there is no comment box and the character is
    // dropped.
    FocusPane(Pane::Comment);
    if (m_comment)
        m_comment->WriteText(wxString(ch));
}

bool MainFrame::PaneHasFocus(int pane)
{
    wxWindow* window = PaneWindow(pane);
    // The walk goes from the focused window up through its parents, so a control inside the pane
    // counts as well. A missing pane or no focus at all gives false.
    for (wxWindow* focus = FindFocus(); focus && window; focus = focus->GetParent())
        if (focus == window)
            return true;
    return false;
}

int MainFrame::ShowModal(wxDialog& dialog)
{
    // A runner that has been set takes the place of the real modal loop and supplies the dialog's
    // answer itself.
    return m_modalRunner ? m_modalRunner(dialog) : dialog.ShowModal();
}

void MainFrame::ReadTabs()
{
    // The games tabs as the last run left them, then the standard tabs that are missing.
    ReadSettingsFile(WidePath(SettingsPath()), m_tabs, m_ui);
    // The standard tabs are completed after the reading, so tabs from the file are not doubled and
    // a missing or unreadable file still leaves tabs to work with.
    m_tabs.EnsureDefaultTabs(&m_ui);
    int active = m_tabs.ActiveRead();
    // The stored index may not fit the tabs that now exist, and a matching tab is not taken up
    // again at the start. In both cases the first tab is shown.
    if (active < 0 || active >= m_tabs.TabCount() || m_tabs.TabKind(active) == TabKind::Matching)
        active = 0;
    m_ui.SwitchGamesTab(active);
}

bool MainFrame::OpenCommandLineFile(const std::string& commandPath, int moveNumber)
{
    std::string path;
    // Quotation marks that came along from the command line are removed wherever they stand; a
    // path of nothing else counts as empty.
    for (char c : commandPath)
        if (c != '"')
            path += c;
    if (path.empty())
        return false;
    std::error_code error;
    // A relative path is completed with the working folder, so the recent list stays valid in a
    // later run from elsewhere. The form with an error code reports trouble without throwing.
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        return false;
    // Normalising removes steps such as ".." from the text, so "/games/old/../a.sgf" becomes
    // "/games/a.sgf" and one file does not appear under two spellings.
    const WideString widePath = WidePath(full.lexically_normal().string());
    const WideString name = WidePath(full.filename().string());
    if (!OpenFile(widePath, name, true, moveNumber, true, false))
        return false;
    // The false leaves the list unwritten for now; just the menu is brought up to date.
    AddRecentFile(widePath, false);
    return true;
}

bool MainFrame::OpenFile(const WideString& path, const WideString& name, bool report, int moveNumber,
                         bool commandLine, bool add)
{
    (void)commandLine;
    // The tab shows all its games before the new file arrives.
    FilterGamesCmd unfilter(&m_ui, false, false);
    m_ui.Perform(unfilter);
    const bool opened = m_ui.OpenFileInGamesTab(path, name, moveNumber, true, add);
    // The message depends on report, so a caller can try a file quietly and act on the result
    // itself.
    if (!opened && report)
        m_ui.ShowMessageParam(529, path, MsgBox::ErrorIcon);
    // The title is set at once, without waiting for the next idle phase.
    if (opened)
        UpdateTitleState();
    return opened;
}

void MainFrame::OnFilterGames()
{
    const int tab = m_ui.GetCurrentTab();
    GamesTab* games = m_tabs.Tab(tab);
    if (!games)
        return;
    // A tab without a filter expression asks for one first.
    if (!games->CurrentFilter().Root()) {
        RunHandlerStep(HandlerKey::OnFilterGamesDialog);
        return;
    }
    // The command receives the opposite of the present state, so the same button switches an
    // existing filter on and off.
    FilterGamesCmd toggle(&m_ui, !games->CurrentFilter().active, false);
    m_ui.Perform(toggle);
}

void MainFrame::OnOpen(bool add)
{
    WideString filter;
    for (const OpenFilterRow& row : OpenDialogFilters()) {
        // Each row becomes a label followed by its patterns in brackets, a tab, the bare patterns
        // and another tab. For the patterns "*.sgf" the part after the label is " (*.sgf)", a tab,
        // "*.sgf" and a tab.
        filter += WideString(row.labelId);
        filter += WidePath(std::string(" (") + row.patterns + ")\t" + row.patterns + "\t");
    }
    const int rows = static_cast<int>(OpenDialogFilters().size());
    // The stored row may be out of range when the list of filters has changed. With 5 rows, a
    // stored 7 becomes 4 and a negative value becomes 0.
    int filterIndex = std::clamp(GetOption(Opt::FileOpenFilterIndex), 0, rows - 1);
    WideString path;
    if (!m_ui.RunFileDialog(nullptr, WideString(), filter, path, filterIndex, false, true))
        return;
    // The row is remembered once the user has confirmed, even if opening the file then fails;
    // Cancel leaves the stored row alone.
    SetOption(Opt::FileOpenFilterIndex, filterIndex);
    // Files added to the tab's present games are not entered in the recent list, just those opened
    // on their own.
    if (OpenFile(path, FileNameOf(path), true, 0, false, add) && !add)
        AddRecentFile(path, true);
}

void MainFrame::OnSave()
{
    // A translation tab keeps no games: its translation memory is what it saves.
    if (m_ui.GetCurrentTabKind() == TabKind::Translation) {
        RunHandlerStep(HandlerKey::OnSaveTranslation);
        return;
    }
    m_ui.SaveGameAs(-1);
}

bool MainFrame::RunFileDialog(wxWindow* owner, FileDialogRequest& request)
{
    // A runner that has been set answers the request in place of the system's dialog, as with
    // ShowModal.
    return m_fileDialogRunner ? m_fileDialogRunner(request) : RunSystemFileDialog(owner, request);
}

void MainFrame::OnFileRecent(int id)
{
    std::string path;
    // An id without an entry gives the error sound and changes nothing.
    if (!m_recent.PathOf(id, path)) {
        m_ui.Beep(MsgBox::ErrorIcon);
        return;
    }
    const WideString widePath = WidePath(path);
    // The list corrects itself: a file that opened moves to the top, and one that failed is
    // removed after OpenFile has shown its message. Either way the ids of the entries can shift,
    // so the menu is rebuilt and the list written.
    if (OpenFile(widePath, FileNameOf(widePath), true, 0, false, false))
        m_recent.MoveToNewest(id);
    else
        m_recent.Remove(id);
    RebuildRecentMenu();
    WriteRecentList();
}

void MainFrame::AddRecentFile(const WideString& path, bool write)
{
    // The recent list keeps its paths as UTF-8, the form that OnFileRecent turns back with
    // WidePath.
    m_recent.Add(std::string(NarrowString(path, 65001).Data()));
    RebuildRecentMenu();
    if (write)
        WriteRecentList();
}

void MainFrame::InitRecentMenu()
{
    // Without options of the expected kind the list stays empty, and the menu is still built
    // below.
    if (auto* options = dynamic_cast<GoOptions*>(GetOptionsObject()))
        m_recent.Read(options->Store());
    RebuildRecentMenu();
}

bool MainFrame::WriteRecentList()
{
    auto* options = dynamic_cast<GoOptions*>(GetOptionsObject());
    // False covers both a missing store and a failed write.
    return options && m_recent.Write(options->Store());
}

void MainFrame::RebuildRecentMenu()
{
    if (!m_recentMenu)
        return;
    // Position 0 is removed again and again, since the entries behind it move up. Destroy also
    // deletes the entry, which merely removing it from the menu would not do.
    while (m_recentMenu->GetMenuItemCount() > 0)
        m_recentMenu->Destroy(m_recentMenu->FindItemByPosition(0));
    // The list's numbers are turned into the menu's own ids, the reverse of the step in OnCommand:
    // kFirstCommand + 2 becomes kRecentMenuId + 2. The list also says which entries can be chosen,
    // and its texts are UTF-8.
    for (const RecentDocuments::MenuItem& item : m_recent.MenuItems(m_noRecentText))
        m_recentMenu->Append(item.id - RecentDocuments::kFirstCommand + kRecentMenuId, wxString::FromUTF8(item.text))->Enable(item.enabled);
}
