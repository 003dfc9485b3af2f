// A label's access key and the control it names, through the toolkit's own label mnemonics.

#include "platform/gui/LabelTarget.h"

#include <dlfcn.h>

#include <wx/button.h>

namespace {

struct ToolkitCalls
{
    void (*setMnemonicWidget)(GtkWidget* label, GtkWidget* widget) = nullptr;
    int (*canFocus)(GtkWidget* widget) = nullptr;
    unsigned long (*labelType)() = nullptr;
    int (*isA)(void* instance, unsigned long type) = nullptr;
};

const ToolkitCalls& Calls()
{
    static const ToolkitCalls calls = [] {
        ToolkitCalls c;
        c.setMnemonicWidget = reinterpret_cast<void (*)(GtkWidget*, GtkWidget*)>(
            dlsym(RTLD_DEFAULT, "gtk_label_set_mnemonic_widget"));
        c.canFocus = reinterpret_cast<int (*)(GtkWidget*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_can_focus"));
        c.labelType = reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "gtk_label_get_type"));
        c.isA = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        return c;
    }();
    return calls;
}

// The widget of window or of its first descendant that takes the keyboard.
GtkWidget* FocusWidget(wxWindow& window)
{
    GtkWidget* widget = window.GetConnectWidget();
    if (widget && window.AcceptsFocus() && Calls().canFocus(widget))
        return widget;
    for (wxWindow* child : window.GetChildren())
        if (GtkWidget* found = FocusWidget(*child))
            return found;
    return nullptr;
}

}  // namespace

bool SetLabelTarget(wxWindow& label, wxWindow& target)
{
    const ToolkitCalls& gtk = Calls();
    GtkWidget* labelWidget = label.GetHandle();
    if (!gtk.setMnemonicWidget || !gtk.canFocus || !gtk.labelType || !gtk.isA || !labelWidget ||
        !gtk.isA(labelWidget, gtk.labelType()))
        return false;
    GtkWidget* widget = FocusWidget(target);
    if (!widget)
        return false;
    gtk.setMnemonicWidget(labelWidget, widget);
    return true;
}

void SetButtonText(wxButton& button, const wxString& text)
{
    // wx asks for the stock item only while the button has a stock id.
    const wxWindowID id = button.GetId();
    button.SetId(wxID_NONE);
    button.SetLabel(text);
    button.SetId(id);
}
