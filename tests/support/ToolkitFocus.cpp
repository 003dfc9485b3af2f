// The focus within one top-level window, as the toolkit keeps it for that window. Unlike
// wxWindow::FindFocus, it does not depend on which window of the display has the keyboard:
// without a window manager, a window that another test program maps under the pointer takes
// the keyboard at any moment, and the toolkit then reports no focused control at all.
#include "DialogDriver.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <functional>

wxWindow* FocusWithin(wxWindow& topLevel)
{
    GtkWidget* toplevel = topLevel.IsTopLevel() ? gtk_widget_get_toplevel(topLevel.GetHandle()) : nullptr;
    GtkWidget* focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
    if (focus == nullptr)
        return nullptr;
    // The deepest window whose widget is the focused widget or holds it.
    wxWindow* found = nullptr;
    std::function<void(wxWindow&)> descend = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            GtkWidget* widget = child->GetHandle();
            if (child->IsTopLevel() || widget == nullptr)
                continue;
            if (widget == focus || gtk_widget_is_ancestor(focus, widget)) {
                found = child;
                descend(*child);
                return;
            }
        }
    };
    descend(topLevel);
    return found;
}
