// The virtual report list: columns, rows on demand, keys and header clicks.
#include "display/window/ReportListPane.h"

#include "platform/gui/ListHeader.h"

#include <algorithm>

// Virtual mode stores no rows: the control asks OnGetItemText, OnGetItemColumnImage and the
// attribute methods about a row when it needs it, so only the row count is ever handed over. The
// size of 1 by 1 is a placeholder until the parent lays the list out, which is why EnsureVisible
// may have to wait.
ReportListPane::ReportListPane(wxWindow* parent, const wxString& name, long style)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1),
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_NONE | style)
{
    SetName(name);
    // The column set inserts, titles and measures its columns through this object, so it is
    // attached here and detached again in the destructor.
    m_columns.SetControl(this);
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_boldAttr.SetFont(bold);
    m_friendAttr.SetFont(bold);
    m_friendAttr.SetTextColour(wxColour(0, 0, 127));
    m_ignoredAttr.SetTextColour(wxColour(167, 167, 167));
    Bind(wxEVT_KEY_DOWN, &ReportListPane::OnKeyDown, this);
    Bind(wxEVT_CHAR, &ReportListPane::OnChar, this);
    Bind(wxEVT_LIST_COL_CLICK, &ReportListPane::OnColumnClick, this);
    Bind(wxEVT_SIZE, &ReportListPane::OnSized, this);
    // Skip lets the control and other handlers see the event too. A row that becomes selected may
    // turn bold, and its columns may then be too narrow for it.
    const auto fitBold = [this](wxListEvent& event) {
        event.Skip();
        FitBoldRow(static_cast<int>(event.GetIndex()));
    };
    Bind(wxEVT_LIST_ITEM_SELECTED, fitBold);
    Bind(wxEVT_LIST_ITEM_FOCUSED, fitBold);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& event) {
        if (m_menuHandler && event.GetIndex() >= 0)
            m_menuHandler(false, static_cast<int>(event.GetIndex()));
    });
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& event) {
        if (m_menuHandler && event.GetColumn() >= 0)
            m_menuHandler(true, event.GetColumn());
    });
}

ReportListPane::~ReportListPane()
{
    // The members are destroyed before the wxListCtrl base, so events sent during the teardown
    // must no longer reach handlers that use them.
    SetEvtHandlerEnabled(false);
    m_columns.SetControl(nullptr);
}

void ReportListPane::SelectAllRows()
{
    // A counter instead of a flag: when one such change runs inside another, the value stays above
    // zero until the outermost one is done.
    ++m_programChange;
    for (long row = 0; row < GetItemCount(); ++row)
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    --m_programChange;
}

wxString ReportListPane::CellText(int row, int column) const
{
    return OnGetItemText(row, column);
}

// Rows come out in list order and each ends with a newline, the last one too. Two selected rows of
// two cells give "a", tab, "b", newline, "c", tab, "d", newline; no selection gives an empty text.
WideString ReportListPane::SelectedRowsText() const
{
    wxString text;
    const std::vector<int> order = ColumnOrder();
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        for (size_t i = 0; i < order.size(); ++i)
        {
            if (i > 0)
                text += '\t';
            text += OnGetItemText(row, order[i]);
        }
        text += '\n';
    }
    return PaneWide(text);
}

int ReportListPane::InsertColumn(int position, const WideString& header, int width)
{
    const wxString text = PaneText(header);
    // A negative width leaves the fitting to the toolkit. Otherwise the header sets the minimum: a
    // width of 40 under a header that needs 55 gives 55.
    const int shown = width < 0 ? wxLIST_AUTOSIZE_USEHEADER : std::max(width, ListHeaderWidth(*this, text));
    const long index = wxListCtrl::InsertColumn(position, text, wxLIST_FORMAT_LEFT, shown);
    return static_cast<int>(index);
}

bool ReportListPane::DeleteColumn(int index)
{
    return wxListCtrl::DeleteColumn(index);
}

void ReportListPane::SetColumnHeader(int index, const WideString& header)
{
    wxListItem item;
    // Only the text is marked as valid, so SetColumn leaves the width and alignment as they are.
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(PaneText(header));
    SetColumn(index, item);
    // A header of another language may be longer than the width the column was given.
    const int needed = ListHeaderWidth(*this, item.GetText());
    if (GetColumnWidth(index) < needed)
        SetColumnWidth(index, needed);
}

std::vector<int> ReportListPane::ColumnOrder() const
{
    std::vector<int> order(static_cast<size_t>(std::max(0, GetColumnCount())));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    return order;
}

int ReportListPane::ColumnWidth(int index) const
{
    return GetColumnWidth(index);
}

void ReportListPane::SetItemCount(int count)
{
    ++m_programChange;
    // This has to be read before the base call, after which GetItemCount already returns the new
    // number.
    const bool shorter = count < GetItemCount();
    wxListCtrl::SetItemCount(std::max(0, count));
    // The toolkit keeps the scroll position of the longer list until its next layout, and a
    // position past the end of the shorter one draws its rows below a blank area: the list
    // starts again from its first row, and the owner brings its current row into view.
    if (shorter && count > 0)
        wxListCtrl::EnsureVisible(0);
    Refresh();
    --m_programChange;
}

void ReportListPane::RedrawItems(int first, int last)
{
    const int count = GetItemCount();
    // The range is cut to the existing rows: with 5 rows, -2 to 9 becomes 0 to 4. In an empty list
    // last becomes -1 and nothing is redrawn.
    first = std::max(0, first);
    last = std::min(last, count - 1);
    if (first <= last)
        RefreshItems(first, last);
}

void ReportListPane::SetRowState(int row, bool selected, bool focused)
{
    if (row < 0 || row >= GetItemCount())
        return;
    ++m_programChange;
    // The mask names both states, so a false argument clears its state instead of leaving it as it
    // was.
    SetItemState(row, (selected ? wxLIST_STATE_SELECTED : 0) | (focused ? wxLIST_STATE_FOCUSED : 0),
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    --m_programChange;
    // This comes after the state change because IsRowBold by default asks the control whether the
    // row is selected.
    FitBoldRow(row);
}

void ReportListPane::FitBoldRow(int row)
{
    if (row < 0 || row >= GetItemCount() || !IsRowBold(row))
        return;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const wxString text = OnGetItemText(row, column);
        const int width = GetColumnWidth(column);
        const int bold = ListCellWidth(*this, column, text, true);
        // With a width of 60, a text of 55 that needs 62 in bold widens the column to 62. A text
        // of 70 was cut off in the normal weight already and changes nothing. Columns only grow
        // here.
        if (bold > width && ListCellWidth(*this, column, text) <= width)
            SetColumnWidth(column, bold);
    }
}

bool ReportListPane::IsRowSelected(int row) const
{
    return row >= 0 && row < GetItemCount() && GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

bool ReportListPane::IsRowFocused(int row) const
{
    return row >= 0 && row < GetItemCount() && GetItemState(row, wxLIST_STATE_FOCUSED) != 0;
}

int ReportListPane::SelectedCount() const
{
    return GetSelectedItemCount();
}

void ReportListPane::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // A list not laid out yet (the window being made) would scroll for a height of next to
    // nothing and leave the row above its top: the row comes into view once the list has its
    // size.
    if (GetClientSize().y < GetCharHeight()) {
        // Only the latest row is remembered; OnSized picks it up.
        m_rowToShow = row;
        return;
    }
    // Clearing the pending row keeps a later resize from scrolling back to it.
    m_rowToShow = -1;
    wxListCtrl::EnsureVisible(row);
}

void ReportListPane::OnSized(wxSizeEvent& event)
{
    event.Skip();
    if (m_rowToShow >= 0)
        CallAfter([this] { EnsureVisible(m_rowToShow); });
}

void ReportListPane::OnLanguageChanged()
{
    m_columns.RefreshTitles();
    OnLanguageRows();
}

void ReportListPane::SetCaption(const WideString& caption)
{
    if (m_captionHandler)
        m_captionHandler(caption);
}

wxString ReportListPane::OnGetItemText(long item, long column) const
{
    WideString text;
    // The control counts columns by position while the owner knows them by property, so the column
    // set translates between the two.
    GetRowText(m_columns.ColumnIdAt(static_cast<int>(column)), static_cast<int>(item), text);
    return PaneText(text);
}

int ReportListPane::OnGetItemColumnImage(long item, long column) const
{
    return column == 0 ? GetRowImage(static_cast<int>(item)) : -1;
}

wxItemAttr* ReportListPane::OnGetItemAttr(long item) const
{
    return IsRowBold(static_cast<int>(item)) ? &m_boldAttr : nullptr;
}

wxItemAttr* ReportListPane::OnGetItemColumnAttr(long item, long column) const
{
    // A tone takes precedence over the row's own look. Plain cells go through the virtual
    // OnGetItemAttr, so a derived class that overrides it colours them as well.
    switch (ToneOfCell(m_columns.ColumnIdAt(static_cast<int>(column)), static_cast<int>(item))) {
    case CellTone::Friend: return &m_friendAttr;
    case CellTone::Ignored: return &m_ignoredAttr;
    default: return OnGetItemAttr(item);
    }
}

void ReportListPane::OnKeyDown(wxKeyEvent& event)
{
    // A key that is not skipped never reaches the control, so its own row navigation depends on
    // OnListKey returning false.
    if (!OnListKey(event))
        event.Skip();
}

void ReportListPane::OnChar(wxKeyEvent& event)
{
    const int code = event.GetUnicodeKey();
    if (m_charHandler && !event.HasAnyModifiers() && IsCommentChar(code))
        m_charHandler(static_cast<wxChar>(code));
    else
        event.Skip();
}

void ReportListPane::OnColumnClick(wxListEvent& event)
{
    const int property = m_columns.ColumnIdAt(event.GetColumn());
    // A property of 0 stands for no column, so such a click is dropped.
    if (property != 0)
        OnColumnClicked(property);
}
