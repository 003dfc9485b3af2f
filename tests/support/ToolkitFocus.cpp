// The focus within one top-level window, as the toolkit keeps it for that window. Unlike
// wxWindow::FindFocus, it does not depend on which window of the display has the keyboard:
// without a window manager, a window that another test program maps under the pointer takes
// the keyboard at any moment, and the toolkit then reports no focused control at all. The
// toolkit's three calls are looked up in the running program, which wx has linked with it.
#include "DialogDriver.h"

#include <dlfcn.h>
#include <wx/window.h>

#include <functional>

namespace {

using Widget = GtkWidget;

struct ToolkitCalls
{
    Widget* (*toplevel)(Widget*) = nullptr;
    Widget* (*focus)(Widget*) = nullptr;
    int (*isAncestor)(Widget*, Widget*) = nullptr;
};

const ToolkitCalls& Calls()
{
    static const ToolkitCalls calls = [] {
        ToolkitCalls c;
        c.toplevel = reinterpret_cast<Widget* (*)(Widget*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
        c.focus = reinterpret_cast<Widget* (*)(Widget*)>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
        c.isAncestor = reinterpret_cast<int (*)(Widget*, Widget*)>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
        return c;
    }();
    return calls;
}

} // namespace

wxWindow* FocusWithin(wxWindow& topLevel)
{
    const ToolkitCalls& gtk = Calls();
    if (!gtk.toplevel || !gtk.focus || !gtk.isAncestor || !topLevel.IsTopLevel())
        return nullptr;
    Widget* focus = gtk.focus(gtk.toplevel(topLevel.GetHandle()));
    if (focus == nullptr)
        return nullptr;
    // The deepest window whose widget is the focused widget or holds it.
    wxWindow* found = nullptr;
    std::function<void(wxWindow&)> descend = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            Widget* widget = child->GetHandle();
            if (child->IsTopLevel() || widget == nullptr)
                continue;
            if (widget == focus || gtk.isAncestor(focus, widget)) {
                found = child;
                descend(*child);
                return;
            }
        }
    };
    descend(topLevel);
    return found;
}
