// The games list: rows of the shown games, opening, keys and sorting.
#include "display/window/GamesListPane.h"

#include <wx/utils.h>

#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "display/window/TreeImages.h"
#include "foundation/Options.h"
#include "records/GameRecord.h"

namespace {

// Answers the list's requests for text, mark image, bold and tone from GamesListModel, row by row,
// and turns its events into commands on the user interface. Focus and selection events both end in
// OpenRow, which goes to the row's game. Navigation keys step through the current game instead.
// Sorting copies the column set's sort keys into the model's games array and then sorts that
// array, so the keys must be set on the columns first.
constexpr int kGameInfoCommand = 4072;

}  // namespace

GamesListPane::GamesListPane(wxWindow* parent, UserInterface& ui)
    : ReportListPane(parent, "Games", 0), m_ui(ui)
{
    // AssignImageList hands the images over to the control, which deletes them; SetImageList would
    // not.
    AssignImageList(MakeMarkImages(), wxIMAGE_LIST_SMALL);
    // Made before the handlers are bound, since OpenRow uses the model unchecked.
    m_model = std::make_unique<GamesListModel>(ui, *this);
    Bind(wxEVT_LIST_ITEM_FOCUSED, &GamesListPane::OnItemFocused, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &GamesListPane::OnItemSelected, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &GamesListPane::OnActivated, this);
}

GamesListPane::~GamesListPane()
{
    // The list's own windows still send events while the base parts are destroyed.
    SetEvtHandlerEnabled(false);
}

void GamesListPane::SetSortText(const WideString& text)
{
    // An empty text still reaches the column set, but the games array then keeps its keys and
    // order.
    Columns().SortFromText(text);
    if (!text.IsEmpty())
    {
        CellList keys;
        for (int key : Columns().SortKeys())
            keys.Append(static_cast<uint32_t>(key));
        GamesArray& games = m_model->GetArray();
        games.SetSortKeys(keys);
        games.Sort();
    }
}

void GamesListPane::SortGames()
{
    wxBusyCursor wait;
    CellList keys;
    for (int key : Columns().SortKeys())
        keys.Append(static_cast<uint32_t>(key));
    GamesArray& games = m_model->GetArray();
    games.SetSortKeys(keys);
    games.Sort();
    m_ui.AfterNavigate(false);
    m_ui.Record().OnCurrentNodeChanged(true);
}

void GamesListPane::GetRowText(int property, int row, WideString& out) const
{
    m_model->GetDisplayText(property, row, out);
}

int GamesListPane::GetRowImage(int row) const
{
    // States count from 1 and images from 0: state 1 gives image 0, and state 0 gives -1, the wx
    // value for no image.
    return m_model->GetStateImage(row) - 1;
}

bool GamesListPane::IsRowBold(int row) const
{
    return m_model->IsSelected(row);
}

CellTone GamesListPane::ToneOfCell(int property, int row) const
{
    return m_model->IsFriendCell(property, row) ? CellTone::Friend : CellTone::Plain;
}

void GamesListPane::OnColumnClicked(int property)
{
    Columns().SortBy(property);
    SortGames();
}

bool GamesListPane::OnListKey(const wxKeyEvent& event)
{
    int direction = -1;
    switch (event.GetKeyCode())
    {
    case WXK_LEFT: direction = Direction::Parent; break;
    case WXK_RIGHT: direction = Direction::FirstChild; break;
    case WXK_HOME: direction = Direction::Start; break;
    case WXK_END: direction = Direction::EndOfLine; break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter counts as handled even while no runner is set.
        if (m_commandRunner)
            m_commandRunner(kGameInfoCommand);
        return true;
    default: return false;
    }
    GoInDirectionCmd step(&m_ui, direction);
    m_ui.Perform(step);
    return true;
}

void GamesListPane::OnItemFocused(wxListEvent& event)
{
    OpenRow(static_cast<int>(event.GetIndex()));
}

void GamesListPane::OnItemSelected(wxListEvent& event)
{
    // The list makes its first row current, without a word, when it takes the keyboard with no
    // current row: a click on that row then only selects it.
    const int row = static_cast<int>(event.GetIndex());
    if (IsRowFocused(row))
        OpenRow(row);
}

void GamesListPane::OpenRow(int row)
{
    // One click can raise both a focus and a selection event; once the first has opened the game,
    // the second stops here. The row is checked for being negative before the model is asked about
    // it.
    if (m_programChange > 0 || row < 0 || m_model->ShowsCurrentGame(row))
        return;
    GoToGameCmd go(&m_ui, &m_model->GetArray(), row, GetOption(Opt::ShowEndOfGame) != 0, false);
    m_ui.Perform(go);
}

void GamesListPane::OnActivated(wxListEvent&)
{
    if (m_commandRunner)
        m_commandRunner(kGameInfoCommand);
}
