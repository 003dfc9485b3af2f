// The toolkit's dialogs and menus at an end request, its loop depth, and the loss of the display.
// The toolkit's calls are looked up in the running program, which wx has linked with GTK and
// Xlib: the build needs neither's headers.

#include "platform/gui/SessionEnd.h"

#include <dlfcn.h>

#include <vector>

namespace {

struct ListCell
{
    void* data;
    ListCell* next;
    ListCell* previous;
};

using TypeId = unsigned long;
using IOErrorHandler = int (*)(void* display);

// GTK's answer of a dialog's Cancel button.
constexpr int kResponseCancel = -6;

struct ToolkitCalls
{
    ListCell* (*listToplevels)() = nullptr;
    void (*freeList)(ListCell*) = nullptr;
    TypeId (*dialogType)() = nullptr;
    TypeId (*menuShellType)() = nullptr;
    int (*isA)(void* instance, TypeId type) = nullptr;
    int (*isVisible)(void* widget) = nullptr;
    void* (*childOf)(void* bin) = nullptr;
    void (*respond)(void* dialog, int response) = nullptr;
    void (*cancelMenu)(void* menuShell) = nullptr;
    void* (*hold)(void* object) = nullptr;
    void (*release)(void* object) = nullptr;
    int (*loopDepth)() = nullptr;
    IOErrorHandler (*setIOErrorHandler)(IOErrorHandler) = nullptr;

    bool HaveWindows() const
    {
        return listToplevels && freeList && dialogType && menuShellType && isA && isVisible && childOf &&
               respond && cancelMenu && hold && release;
    }
};

template <typename Call>
void Find(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

const ToolkitCalls& Calls()
{
    static const ToolkitCalls calls = [] {
        ToolkitCalls c;
        Find(c.listToplevels, "gtk_window_list_toplevels");
        Find(c.freeList, "g_list_free");
        Find(c.dialogType, "gtk_dialog_get_type");
        Find(c.menuShellType, "gtk_menu_shell_get_type");
        Find(c.isA, "g_type_check_instance_is_a");
        Find(c.isVisible, "gtk_widget_get_visible");
        Find(c.childOf, "gtk_bin_get_child");
        Find(c.respond, "gtk_dialog_response");
        Find(c.cancelMenu, "gtk_menu_shell_cancel");
        Find(c.hold, "g_object_ref");
        Find(c.release, "g_object_unref");
        Find(c.loopDepth, "g_main_depth");
        Find(c.setIOErrorHandler, "XSetIOErrorHandler");
        return c;
    }();
    return calls;
}

void (*g_whenDisplayLost)() = nullptr;
IOErrorHandler g_toolkitIOErrorHandler = nullptr;

int OnDisplayLost(void* display)
{
    if (auto whenLost = g_whenDisplayLost) {
        g_whenDisplayLost = nullptr;
        whenLost();
    }
    // The toolkit's own handler says that the display is gone and ends the process.
    return g_toolkitIOErrorHandler ? g_toolkitIOErrorHandler(display) : 0;
}

} // namespace

void CancelToolkitWaits()
{
    const ToolkitCalls& gtk = Calls();
    if (!gtk.HaveWindows())
        return;
    // Held while they are answered: an answer may end a loop whose caller destroys windows.
    std::vector<void*> windows;
    ListCell* list = gtk.listToplevels();
    for (ListCell* cell = list; cell; cell = cell->next)
        windows.push_back(gtk.hold(cell->data));
    gtk.freeList(list);
    for (void* window : windows) {
        if (!gtk.isVisible(window))
            continue;
        if (gtk.isA(window, gtk.dialogType())) {
            gtk.respond(window, kResponseCancel);
        } else if (void* child = gtk.childOf(window); child && gtk.isA(child, gtk.menuShellType())) {
            gtk.cancelMenu(child);
        }
    }
    for (void* window : windows)
        gtk.release(window);
}

bool InNestedEventLoop()
{
    // The main loop's own dispatch is the first level; each loop run from a handler adds one.
    const ToolkitCalls& gtk = Calls();
    return gtk.loopDepth && gtk.loopDepth() > 1;
}

void CallWhenDisplayLost(void (*whenLost)())
{
    const ToolkitCalls& gtk = Calls();
    g_whenDisplayLost = whenLost;
    if (!gtk.setIOErrorHandler || g_toolkitIOErrorHandler)
        return;
    g_toolkitIOErrorHandler = gtk.setIOErrorHandler(&OnDisplayLost);
}
