#include "platform/gui/ListHeader.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

namespace {

// The list's window the rows are drawn in; the header is its other child.
wxWindow& RowsWindow(const wxListCtrl& list)
{
    wxWindow* rows = list.GetTargetWindow();
    return rows ? *rows : const_cast<wxListCtrl&>(list);
}

int Total(const std::vector<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// Takes excess pixels, one by one, from the column with the most room above its limit, so that
// the room is shared out evenly; answers what could not be taken.
int GiveWay(std::vector<int>& widths, const std::vector<int>& limits, int excess)
{
    while (excess > 0) {
        size_t roomiest = 0;
        for (size_t i = 1; i < widths.size(); ++i)
            if (widths[i] - limits[i] > widths[roomiest] - limits[roomiest])
                roomiest = i;
        if (widths.empty() || widths[roomiest] <= limits[roomiest])
            break;
        --widths[roomiest];
        --excess;
    }
    return excess;
}

// The text of the cell under point (in the rows window) when the cell cuts it; empty else.
wxString CutTextAt(const wxListCtrl& list, const wxPoint& point)
{
    int flags = 0;
    const long row = list.HitTest(point, flags);
    if (row < 0)
        return {};
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        wxRect cell;
        if (!list.GetSubItemRect(row, column, cell) || point.x < cell.x || point.x > cell.GetRight())
            continue;
        const wxString text = list.GetItemText(row, column);
        return ListCellWidth(list, column, text) > list.GetColumnWidth(column) ? text : wxString();
    }
    return {};
}

// The pointer over a cut cell shows its whole text as the rows' tooltip.
void ShowCutTextsAsTooltips(wxListCtrl& list)
{
    wxWindow& rows = RowsWindow(list);
    rows.Bind(wxEVT_MOTION, [&list, &rows](wxMouseEvent& event) {
        event.Skip();
        const wxString text = CutTextAt(list, event.GetPosition());
        if (text.empty()) {
            if (rows.GetToolTip())
                rows.UnsetToolTip();
        } else if (rows.GetToolTipText() != text) {
            rows.SetToolTip(text);
        }
    });
}

} // namespace

int ListHeaderWidth(const wxListCtrl& list, const wxString& header)
{
    // The header draws its label in its own font, with a margin on either side; it is the
    // list's child that is not the rows' window.
    constexpr int kLabelMargins = 2 * 8;
    const wxWindow* headerWindow = nullptr;
    for (const wxWindow* child : list.GetChildren())
        if (child != list.GetTargetWindow())
            headerWindow = child;
    const wxWindow& measured = headerWindow ? *headerWindow : static_cast<const wxWindow&>(list);
    return measured.GetTextExtent(header).GetWidth() + kLabelMargins;
}

int ListCellWidth(const wxListCtrl& list, int column, const wxString& text, bool bold)
{
    // The rows draw a cell's text from a small offset and clip it 8 pixels before the next
    // column; a few pixels more keep it clear of that edge.
    constexpr int kCellMargins = 12;
    wxFont font = RowsWindow(list).GetFont();
    if (bold)
        font.MakeBold();
    int width = 0, height = 0;
    RowsWindow(list).GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    width += kCellMargins;
    // The check box stands before the first column's text, with margins of 5 on either side
    // after the row's own offset of 2; a row's picture too, 5 pixels before the text.
    if (column == 0 && list.HasCheckBoxes())
        width += wxRendererNative::Get().GetCheckBoxSize(&RowsWindow(list)).GetWidth() + 2 * 5 + 2;
    int pictureWidth = 0, pictureHeight = 0;
    if (const wxImageList* pictures = list.GetImageList(wxIMAGE_LIST_SMALL);
        column == 0 && pictures && pictures->GetImageCount() > 0 && pictures->GetSize(0, pictureWidth, pictureHeight))
        width += pictureWidth + 5;
    return width;
}

std::vector<int> FitColumnWidths(std::vector<int> widths, const std::vector<int>& needs,
                                 const std::vector<int>& floors, int room)
{
    const int planned = Total(widths);
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(widths[i], needs[i]);
    GiveWay(widths, needs, Total(widths) - planned);
    if (room > 0)
        GiveWay(widths, floors, GiveWay(widths, needs, Total(widths) - room));
    return widths;
}

void InsertFittedColumns(wxListCtrl& list, const std::vector<wxString>& headers, std::vector<int> widths,
                         const std::vector<std::vector<wxString>>& contents)
{
    widths.resize(headers.size(), 0);
    std::vector<int> floors(headers.size());
    for (size_t i = 0; i < headers.size(); ++i)
        floors[i] = ListHeaderWidth(list, headers[i]);
    std::vector<int> needs = floors;
    for (size_t i = 0; i < contents.size() && i < headers.size(); ++i)
        for (const wxString& text : contents[i])
            needs[i] = std::max(needs[i], ListCellWidth(list, static_cast<int>(i), text));
    widths = FitColumnWidths(widths, needs, floors, 0);
    for (size_t i = 0; i < headers.size(); ++i)
        list.InsertColumn(static_cast<long>(i), headers[i], wxLIST_FORMAT_LEFT, widths[i]);
    ShowCutTextsAsTooltips(list);
}

void FitColumnsToTexts(wxListCtrl& list)
{
    const size_t count = static_cast<size_t>(std::max(0, list.GetColumnCount()));
    std::vector<int> widths(count), floors(count);
    for (size_t i = 0; i < count; ++i) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(static_cast<int>(i), header);
        floors[i] = ListHeaderWidth(list, header.GetText());
        widths[i] = list.GetColumnWidth(static_cast<int>(i));
    }
    std::vector<int> needs = floors;
    for (long row = 0; row < list.GetItemCount(); ++row)
        for (size_t i = 0; i < count; ++i)
            needs[i] = std::max(needs[i], ListCellWidth(list, static_cast<int>(i), list.GetItemText(row, static_cast<int>(i))));
    const std::vector<int> fitted = FitColumnWidths(widths, needs, floors, RowsWindow(list).GetClientSize().x);
    for (size_t i = 0; i < count; ++i)
        if (fitted[i] != widths[i])
            list.SetColumnWidth(static_cast<int>(i), fitted[i]);
}
