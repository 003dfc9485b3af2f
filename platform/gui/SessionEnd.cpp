// The toolkit's dialogs and menus at an end request, the loops of wx's modal dialogs, and the
// loss of the display.

#include "platform/gui/SessionEnd.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <unordered_set>

#include <gtk/gtk.h>
// Last: its macros (None, Status, True) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

// The depth of the loop that runs the caller: 1 straight from the main loop, one more for
// each loop run from a handler (a dialog's, a popup menu's, a yield); 0 before any runs.
int LoopDepth()
{
    return g_main_depth();
}

void (*g_whenDisplayLost)() = nullptr;
XIOErrorHandler g_toolkitIOErrorHandler = nullptr;

int OnDisplayLost(Display* display)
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
    std::unordered_set<GtkWidget*> ofWx;
    for (wxWindow* window : wxTopLevelWindows)
        ofWx.insert(window->GetHandle());
    // Held while they are answered: an answer may end a loop whose caller destroys windows.
    std::vector<GtkWidget*> windows;
    GList* list = gtk_window_list_toplevels();
    for (GList* cell = list; cell; cell = cell->next)
        windows.push_back(GTK_WIDGET(g_object_ref(cell->data)));
    g_list_free(list);
    for (GtkWidget* window : windows) {
        if (!gtk_widget_get_visible(window) || ofWx.contains(window))
            continue;
        if (GTK_IS_DIALOG(window)) {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
        } else if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window)); child && GTK_IS_MENU_SHELL(child)) {
            gtk_menu_shell_cancel(GTK_MENU_SHELL(child));
        }
    }
    for (GtkWidget* window : windows)
        g_object_unref(window);
}

ModalLoops::ModalLoops()
{
    Register();
}

int ModalLoops::Enter(wxDialog* dialog)
{
    m_open.push_back({dialog, LoopDepth()});
    return wxID_NONE;
}

void ModalLoops::Exit(wxDialog* dialog)
{
    const auto last = std::find_if(m_open.rbegin(), m_open.rend(), [dialog](const Open& open) {
        return open.dialog == dialog;
    });
    if (last != m_open.rend())
        m_open.erase(std::next(last).base());
}

wxDialog* ModalLoops::CurrentDialog() const
{
    if (m_open.empty())
        return nullptr;
    const Open& innermost = m_open.back();
    return innermost.dialog->IsModal() && LoopDepth() == innermost.depth + 1 ? innermost.dialog : nullptr;
}

bool ModalLoops::InMainLoop() const
{
    // A dialog opened before the main loop runs (a message at the start) runs its loop at the
    // main loop's depth.
    return m_open.empty() && LoopDepth() == 1;
}

void CallWhenDisplayLost(void (*whenLost)())
{
    g_whenDisplayLost = whenLost;
    if (!g_toolkitIOErrorHandler)
        g_toolkitIOErrorHandler = XSetIOErrorHandler(&OnDisplayLost);
}
