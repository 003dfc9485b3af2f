#include "ListHeaderCheck.h"

#include <functional>

#include <wx/listctrl.h>

std::vector<std::string> CutListHeaders(wxWindow& top)
{
    // The toolkit's header draws a label with 5 pixels on either side.
    constexpr int kLabelMargins = 2 * 5;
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
    std::vector<std::string> cut;
    for (wxListCtrl* list : lists) {
        const wxWindow* header = nullptr;
        for (const wxWindow* child : list->GetChildren())
            if (child != list->GetTargetWindow())
                header = child;
        const wxWindow& measured = header ? *header : *list;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
            list->GetColumn(column, item);
            const int needed = measured.GetTextExtent(item.GetText()).GetWidth() + kLabelMargins;
            if (list->GetColumnWidth(column) < needed)
                cut.push_back("list " + list->GetName().utf8_string() + " \"" + item.GetText().utf8_string() + "\": " +
                              std::to_string(list->GetColumnWidth(column)) + " of " + std::to_string(needed));
        }
    }
    return cut;
}
