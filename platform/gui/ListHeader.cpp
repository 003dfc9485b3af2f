#include "platform/gui/ListHeader.h"

#include <algorithm>
#include <cstddef>

#include <wx/listctrl.h>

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

void InsertFittedColumns(wxListCtrl& list, const std::vector<wxString>& headers, std::vector<int> widths)
{
    widths.resize(headers.size(), 0);
    std::vector<int> needed(headers.size());
    int missing = 0;
    for (size_t i = 0; i < headers.size(); ++i) {
        needed[i] = ListHeaderWidth(list, headers[i]);
        missing += std::max(0, needed[i] - widths[i]);
        widths[i] = std::max(widths[i], needed[i]);
    }
    // Pixel by pixel from the column with the most room left, so the room is shared out evenly.
    while (missing > 0) {
        size_t roomiest = 0;
        for (size_t i = 1; i < headers.size(); ++i)
            if (widths[i] - needed[i] > widths[roomiest] - needed[roomiest])
                roomiest = i;
        if (widths[roomiest] <= needed[roomiest])
            break;
        --widths[roomiest];
        --missing;
    }
    for (size_t i = 0; i < headers.size(); ++i)
        list.InsertColumn(static_cast<long>(i), headers[i], wxLIST_FORMAT_LEFT, widths[i]);
}
