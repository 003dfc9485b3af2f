// The players and files lists: rows, keys, sorting and the files' check boxes.
#include "display/window/FileAndPlayerPanes.h"

#include <vector>

#include <wx/renderer.h>
#include <wx/utils.h>

#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/PlayerArray.h"
#include "library/Progress.h"

namespace {

constexpr int kGameInfoCommand = 4072;
constexpr int kPlayerInfoCommand = 4622;

// Hands the sort keys over in the order in which SortKeys lists them.
CellList KeysOf(const ListColumns& columns)
{
    CellList keys;
    for (int key : columns.SortKeys())
        keys.Append(static_cast<uint32_t>(key));
    return keys;
}

}  // namespace

PlayersListPane::PlayersListPane(wxWindow* parent, UserInterface& ui)
    : ReportListPane(parent, "Players", wxLC_SINGLE_SEL), m_ui(ui), m_model(*this)
{
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (m_commandRunner)
            m_commandRunner(kPlayerInfoCommand);
    });
}

PlayersListPane::~PlayersListPane()
{
    // The list's own windows still send events while the base parts are destroyed.
    SetEvtHandlerEnabled(false);
}

// An empty text still reaches the columns, but the players keep their present order.
void PlayersListPane::SetSortText(const WideString& text)
{
    Columns().SortFromText(text);
    if (!text.IsEmpty())
        SortPlayers();
}

void PlayersListPane::SortPlayers()
{
    // Without an observed array there is nothing to sort; the order chosen stays in the columns
    // and is read from there at the next sort.
    if (PlayerArray* players = m_model.Observed())
    {
        // The keys have to be in place before Sort runs.
        players->SetSortKeys(KeysOf(Columns()));
        players->Sort();
    }
}

void PlayersListPane::GetRowText(int property, int row, WideString& out) const
{
    m_model.GetCellText(property, row, out);
}

void PlayersListPane::OnColumnClicked(int property)
{
    Columns().SortBy(property);
    SortPlayers();
}

// Returning true marks the key as used, even when no command runner is set; false leaves the key
// to the list.
bool PlayersListPane::OnListKey(const wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
        return false;
    if (m_commandRunner)
        m_commandRunner(kPlayerInfoCommand);
    return true;
}

FilesListPane::FilesListPane(wxWindow* parent, UserInterface& ui)
    : ReportListPane(parent, "Files", 0), m_ui(ui), m_model(*this)
{
    EnableCheckBoxes();
    // Both events share one handler, because it toggles the file rather than reading a new state
    // from the event.
    Bind(wxEVT_LIST_ITEM_CHECKED, &FilesListPane::OnChecked, this);
    Bind(wxEVT_LIST_ITEM_UNCHECKED, &FilesListPane::OnChecked, this);
    Bind(wxEVT_LIST_ITEM_FOCUSED, &FilesListPane::OnItemFocused, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &FilesListPane::OnActivated, this);
    // Builds a handler that stores the given value. Both captures of the inner lambda are copies,
    // as it runs long after inUse has returned, and Skip lets the control go on with its own
    // handling.
    auto inUse = [this](bool use) {
        return [this, use](wxEvent& event) {
            m_inUse = use;
            event.Skip();
        };
    };
    Bind(wxEVT_SET_FOCUS, inUse(true));
    Bind(wxEVT_KILL_FOCUS, inUse(false));
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, inUse(true));
    // A selection made while m_programChange is raised does not count as use of the list.
    Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        if (m_programChange == 0)
            m_inUse = true;
        event.Skip();
    });
}

void FilesListPane::GetSelectedFiles(std::vector<int>& files, int limit) const
{
    files.clear();
    FileGroup* group = m_model.Group();
    if (!group)
        return;
    // The search starts before the first row and ends at -1. With rows 1, 3 and 4 selected and a
    // limit of 2, the entries of rows 1 and 3 are returned. The entries come from the group's
    // list, so they need not equal the row numbers, and a row beyond that list ends the loop.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
         row >= 0 && row < group->List().Count() && static_cast<int>(files.size()) < limit;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        files.push_back(group->List().At(static_cast<int>(row)));
}

void FilesListPane::SyncToCurrentGame()
{
    FileGroup* group = m_model.Group();
    // Moving the selection now would disturb the user, so a list in use is left as it is.
    if (!group || m_inUse || HasFocus())
        return;
    const Node current = m_ui.GetCurrentGame();
    // Goes from the game's root to its file and from the file to its row. With no current game the
    // row is -1, which matches no selected row, so the loop below clears the whole selection.
    const int row = current ? group->List().RowOf(group->Files().IndexOfGame(current.Root())) : -1;
    for (long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); selected >= 0;
         selected = GetNextItem(selected, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (selected != row)
            SetRowState(static_cast<int>(selected), false, false);
    if (row >= 0)
    {
        SetRowState(row, true, true);
        EnsureVisible(row);
    }
}

FilesListPane::~FilesListPane()
{
    // Events arriving later would reach handlers whose members, such as m_model, are already
    // destroyed.
    SetEvtHandlerEnabled(false);
}

void FilesListPane::OnActivated(wxListEvent& event)
{
    // A double click on a row's box toggles its file like a click; elsewhere, and Enter, it
    // opens the game information.
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    wxRect row;
    const int index = static_cast<int>(event.GetIndex());
    // Enter raises the same event, so the left button must be down for the box to count. With a
    // row starting at 0 and a box 16 wide, the strip takes x up to 21; from 22 on the game
    // information opens.
    if (wxGetMouseState().LeftIsDown() && GetItemRect(index, row) && row.Contains(mouse) &&
        mouse.x < row.x + wxRendererNative::Get().GetCheckBoxSize(this).x + 6)
    {
        // With Control held, neither the file is toggled nor the information opened.
        if (!wxGetKeyState(WXK_CONTROL))
            ToggleEnabled(index);
        return;
    }
    if (m_commandRunner)
        m_commandRunner(kGameInfoCommand);
}

void FilesListPane::ToggleEnabled(int row)
{
    // The dialog is optional: without a maker the model gets a null pointer. It is owned here and
    // lives until the toggle is finished.
    std::unique_ptr<FileProgressDialog> progress = m_progressMaker ? m_progressMaker() : nullptr;
    m_model.ToggleEnabled(m_ui, row, progress.get());
    if (progress)
        progress->Close();
    // Toggling one row may change other selected rows as well, so all of them are redrawn.
    RedrawItems(0, GetItemCount() - 1);
}

void FilesListPane::GetRowText(int property, int row, WideString& out) const
{
    m_model.GetCellText(property, row, out);
}

bool FilesListPane::IsRowBold(int row) const
{
    return IsRowSelected(row) || IsRowFocused(row);
}

bool FilesListPane::OnGetItemIsChecked(long item) const
{
    // The control asks for the state as it draws and the model holds it, so a change shows only
    // after a redraw.
    return m_model.IsEnabled(static_cast<int>(item));
}

bool FilesListPane::OnListKey(const wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_LEFT:
    case WXK_RIGHT:
    {
        GoInDirectionCmd step(&m_ui, event.GetKeyCode() == WXK_LEFT ? Direction::Parent : Direction::FirstChild);
        m_ui.Perform(step);
        return true;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (m_commandRunner)
            m_commandRunner(kGameInfoCommand);
        return true;
    case WXK_SPACE:
    {
        // The control gets the key too, as it would without the box.
        const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (!event.ControlDown() && focused >= 0)
            ToggleEnabled(static_cast<int>(focused));
        return false;
    }
    default: return false;
    }
}

void FilesListPane::OnChecked(wxListEvent& event)
{
    // Changes made by the program, and those made with Control held, leave the file alone.
    if (m_programChange > 0 || wxGetKeyState(WXK_CONTROL))
        return;
    ToggleEnabled(static_cast<int>(event.GetIndex()));
}

void FilesListPane::OnItemFocused(wxListEvent& event)
{
    FileGroup* group = m_model.Group();
    const int row = static_cast<int>(event.GetIndex());
    if (m_programChange > 0 || !group || row < 0 || row >= group->List().Count())
        return;
    // The command gets the files in the order shown, so the row is also the position in the
    // vector: with entries 4, 7, 2 and row 1 it points at 7.
    std::vector<int> files;
    for (int i = 0; i < group->List().Count(); ++i)
        files.push_back(group->List().At(i));
    GoToFileCmd go(&m_ui, files, row);
    m_ui.Perform(go);
}
