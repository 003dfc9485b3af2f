/*
 * Finds list columns too narrow for their texts by measuring the texts in the toolkit's fonts and
 * adding the padding the toolkit draws with. The two checks that take a window first gather the
 * report lists below it, then compare each column's width with what its header or cells need. A
 * cut cell can be excused where the list has no width left to give and a tooltip shows the text.
 * The check of a single row is stricter: it uses the row's own font, counts its pictures and wants
 * the columns within the visible width. A result names the list, the text and the pixels, as in
 * "40 of 57".
 */
#include "ListHeaderCheck.h"

#include <algorithm>
#include <functional>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

namespace {

// Descends through nested panels, but neither into a list nor into another top-level window, whose
// lists are not part of this one's layout.
std::vector<wxListCtrl*> ReportLists(wxWindow& top)
{
    std::vector<wxListCtrl*> lists;
    std::function<void(wxWindow&)> walk = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (auto* list = dynamic_cast<wxListCtrl*>(child)) {
                if (list->InReportView())
                    lists.push_back(list);
            } else if (!child->IsTopLevel()) {
                walk(*child);
            }
        }
    };
    walk(top);
    return lists;
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// What the toolkit's rows need to draw text whole in column: they draw it 2 pixels into the
// column and clip it 8 pixels before the column's end, after the check box (with 5 pixels on
// either side) in the first column of a list with check boxes.
int CellNeed(wxListCtrl& list, int column, const wxString& text)
{
    wxWindow& rows = *list.GetTargetWindow();
    // A text 50 pixels wide needs 58 in a plain column. With a check box of 16 pixels in the first
    // column, another 2 + 16 + 10 are added, 86 in all.
    int need = rows.GetTextExtent(text).GetWidth() + 8;
    if (column == 0 && list.HasCheckBoxes())
        need += 2 + wxRendererNative::Get().GetCheckBoxSize(&rows).GetWidth() + 2 * 5;
    return need;
}

wxString HeaderText(wxListCtrl& list, int column)
{
    wxListItem item;
    // The mask tells GetColumn which fields to fill in; without it the text would stay empty.
    item.SetMask(wxLIST_MASK_TEXT);
    list.GetColumn(column, item);
    return item.GetText();
}

// What the toolkit's header needs to draw a column's label whole: 5 pixels on either side, in
// the header window's font.
int HeaderNeed(wxListCtrl& list, int column)
{
    // The header is recognised as the child that is not the rows window. A list without one is
    // measured in its own font.
    const wxWindow* header = nullptr;
    for (const wxWindow* child : list.GetChildren())
        if (child != list.GetTargetWindow())
            header = child;
    const wxWindow& measured = header ? *header : list;
    return measured.GetTextExtent(HeaderText(list, column)).GetWidth() + 2 * 5;
}

// The tooltip the rows show with the pointer over the cell.
wxString TooltipOver(wxListCtrl& list, long row, int column)
{
    wxWindow& rows = *list.GetTargetWindow();
    // Scrolls the row into view so that its rectangle lies where the pointer could be; the list
    // stays scrolled afterwards.
    list.EnsureVisible(row);
    wxRect cell;
    if (!list.GetSubItemRect(row, column, cell))
        return {};
    // The cell's place is given in the list's coordinates; the rows window lies below the header.
    const wxPoint inRows = cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2) -
                           rows.GetPosition();
    // The event is handed straight to the rows window and handled before ProcessEvent returns, so
    // the tooltip can be read right after it and the real pointer stays where it is.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(inRows);
    motion.SetEventObject(&rows);
    rows.GetEventHandler()->ProcessEvent(motion);
    return rows.GetToolTipText();
}

} // namespace

std::vector<std::string> CutListHeaders(wxWindow& top)
{
    std::vector<std::string> cut;
    for (wxListCtrl* list : ReportLists(top)) {
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            const int needed = HeaderNeed(*list, column);
            if (list->GetColumnWidth(column) < needed)
                cut.push_back("list " + Utf8(list->GetName()) + " \"" + Utf8(HeaderText(*list, column)) + "\": " +
                              std::to_string(list->GetColumnWidth(column)) + " of " + std::to_string(needed));
        }
    }
    return cut;
}

// Works in two passes: the first finds what each column needs over its header and the rows, the
// second judges each cell. Without tooltipsServe a cut cell is reported outright; with it, the
// first reason that applies is given: unused width, spare width in other columns, or a tooltip
// that differs from the text.
std::vector<std::string> CutListCells(wxWindow& top, bool tooltipsServe)
{
    // Room a column keeps beyond what the toolkit needs, as a program's own margins do, is not
    // room it could give.
    constexpr int kMarginSlack = 8;
    std::vector<std::string> cut;
    for (wxListCtrl* list : ReportLists(top)) {
        const int columns = list->GetColumnCount();
        // A negative count would turn into a huge size in the cast.
        std::vector<int> needs(static_cast<size_t>(std::max(0, columns)));
        int total = 0;
        for (int column = 0; column < columns; ++column) {
            needs[column] = HeaderNeed(*list, column);
            for (long row = 0; row < list->GetItemCount(); ++row)
                needs[column] = std::max(needs[column], CellNeed(*list, column, list->GetItemText(row, column)));
            total += list->GetColumnWidth(column);
        }
        // Negative when the columns are together wider than the visible rows, so there is nothing
        // unused to give.
        const int unused = list->GetTargetWindow()->GetClientSize().x - total;
        for (long row = 0; row < list->GetItemCount(); ++row) {
            for (int column = 0; column < columns; ++column) {
                const wxString text = list->GetItemText(row, column);
                const int need = CellNeed(*list, column, text);
                const int width = list->GetColumnWidth(column);
                if (width >= need)
                    continue;
                const std::string where = "list " + Utf8(list->GetName()) + " row " + std::to_string(row) + " \"" +
                                          Utf8(text) + "\": " + std::to_string(width) + " of " + std::to_string(need);
                // A column of 120 pixels that needs 90 could give 120 - 90 - 8 = 22; one of 95
                // gives 0. The max keeps a column that is itself too narrow from reducing the sum.
                int spare = 0;
                for (int other = 0; other < columns; ++other)
                    if (other != column)
                        spare += std::max(0, list->GetColumnWidth(other) - needs[other] - kMarginSlack);
                if (!tooltipsServe)
                    cut.push_back(where);
                else if (unused > 0)
                    cut.push_back(where + ", with " + std::to_string(unused) + " pixels of the list unused");
                else if (spare > 0)
                    cut.push_back(where + ", while other columns have " + std::to_string(spare) + " pixels to spare");
                else if (TooltipOver(*list, row, column) != text)
                    cut.push_back(where + ", and its tooltip does not show it");
            }
        }
    }
    return cut;
}

// One cell can be reported twice, for its width and for its place. Tooltips excuse nothing here.
std::vector<std::string> CutRowCells(wxListCtrl& list, long row)
{
    std::vector<std::string> cut;
    wxWindow& rows = *list.GetTargetWindow();
    // A row without a font of its own is drawn in the font of the rows window. A bold row needs
    // more width than that font would suggest.
    wxFont font = list.GetItemFont(row);
    if (!font.IsOk())
        font = rows.GetFont();
    const int shown = rows.GetClientSize().x;
    int start = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        wxListItem cell;
        cell.SetId(row);
        cell.SetColumn(column);
        cell.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
        list.GetItem(cell);
        int need = 0;
        rows.GetTextExtent(cell.GetText(), &need, nullptr, nullptr, nullptr, &font);
        // CellNeed measures in the window's font, so the text is measured above in the row's font,
        // and the empty string adds just the padding and any check box.
        need += CellNeed(list, column, wxString());
        int pictureWidth = 0, pictureHeight = 0;
        // A negative index means no picture, and GetSize fails for an index the image list does
        // not have; neither adds any width.
        if (const wxImageList* pictures = list.GetImageList(wxIMAGE_LIST_SMALL);
            cell.GetImage() >= 0 && pictures && pictures->GetSize(cell.GetImage(), pictureWidth, pictureHeight))
            need += pictureWidth + 5;
        const int width = list.GetColumnWidth(column);
        const std::string where = "list " + Utf8(list.GetName()) + " row " + std::to_string(row) + " \"" +
                                  Utf8(cell.GetText()) + "\"" + (font.GetWeight() == wxFONTWEIGHT_BOLD ? " (bold)" : "");
        if (width < need)
            cut.push_back(where + ": " + std::to_string(width) + " of " + std::to_string(need));
        // start is the sum of the widths before this column. With 240 pixels shown, columns of 100
        // and 150 end at 100 and 250, so the second is reported; one ending exactly at 240 passes.
        if (start + width > shown)
            cut.push_back(where + ": its column ends at " + std::to_string(start + width) + ", past the " +
                          std::to_string(shown) + " pixels shown");
        start += width;
    }
    return cut;
}
