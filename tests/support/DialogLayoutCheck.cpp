// The layout check of dialogs.

#include "DialogLayoutCheck.h"

#include "ListHeaderCheck.h"

#include "dialogs/DialogControls.h"

#include <utility>

#include <wx/statbox.h>
#include <wx/window.h>

namespace {

std::string Name(wxWindow& control)
{
    return "control " + std::to_string(FromWxId(control.GetId())) + " \"" + control.GetLabel().utf8_string() + "\"";
}

std::string Describe(const wxRect& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

} // namespace

// Measures the dialog's own shown children, not their children, in coordinates of its client area.
// The geometry is judged first, then the left-edge groups, and the lists come last because the
// cell check may scroll a list and send it pointer events.
std::vector<std::string> CheckDialogLayout(wxWindow& dialog, const std::vector<std::vector<int>>& leftEdgeGroups)
{
    std::vector<std::string> problems;
    const wxSize client = dialog.GetClientSize();
    std::vector<wxWindow*> controls;
    for (wxWindow* child : dialog.GetChildren())
        if (child->IsShown())
            controls.push_back(child);
    for (size_t i = 0; i < controls.size(); ++i) {
        wxWindow& control = *controls[i];
        const wxRect rect = control.GetRect();
        // GetRight and GetBottom name the last pixel inside, hence >=: in a client area 200 wide,
        // x 190 with width 10 ends at 199 and passes, while x 191 ends at 200 and is reported.
        if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= client.x || rect.GetBottom() >= client.y)
            problems.push_back(Name(control) + " " + Describe(rect) + " leaves the client area " +
                               std::to_string(client.x) + "x" + std::to_string(client.y));
        const wxSize best = control.GetBestSize();
        if (rect.width < best.x || rect.height < best.y)
            problems.push_back(Name(control) + " " + Describe(rect) + " is smaller than its best size " +
                               std::to_string(best.x) + "x" + std::to_string(best.y));
        // A group frame still has to fit the client area and its best size, but takes no part in
        // the overlap test, whether it comes first or second in the pair.
        if (dynamic_cast<wxStaticBox*>(&control))
            continue;
        // Starting after i reports an overlapping pair once and never compares a control with
        // itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (dynamic_cast<wxStaticBox*>(controls[j]))
                continue;
            if (rect.Intersects(controls[j]->GetRect()))
                problems.push_back(Name(control) + " " + Describe(rect) + " overlaps " + Name(*controls[j]) + " " +
                                   Describe(controls[j]->GetRect()));
        }
    }
    for (const std::vector<int>& group : leftEdgeGroups) {
        // Negative until a member is found. A missing member is reported and skipped, so the next
        // one found sets the edge for the rest.
        int left = -1;
        for (int id : group) {
            wxWindow* control = FindControl(dialog, id);
            if (!control) {
                problems.push_back("group member " + std::to_string(id) + " is missing");
                continue;
            }
            if (left < 0)
                left = control->GetPosition().x;
            else if (control->GetPosition().x != left)
                problems.push_back(Name(*control) + " starts at x " + std::to_string(control->GetPosition().x) +
                                   ", its group at " + std::to_string(left));
        }
    }
    for (std::string& cut : CutListHeaders(dialog))
        problems.push_back(std::move(cut));
    for (std::string& cut : CutListCells(dialog))
        problems.push_back(std::move(cut));
    return problems;
}
