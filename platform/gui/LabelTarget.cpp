// A label's access key and the control it names, through the toolkit's own label mnemonics.

#include "platform/gui/LabelTarget.h"

#include <wx/button.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace {

// The widget of window or of its first descendant that takes the keyboard.
GtkWidget* FocusWidget(wxWindow& window)
{
    GtkWidget* widget = window.GetConnectWidget();
    if (widget && window.AcceptsFocus() && gtk_widget_get_can_focus(widget))
        return widget;
    for (wxWindow* child : window.GetChildren())
        if (GtkWidget* found = FocusWidget(*child))
            return found;
    return nullptr;
}

}  // namespace

bool SetLabelTarget(wxWindow& label, wxWindow& target)
{
    GtkWidget* labelWidget = label.GetHandle();
    if (!labelWidget || !GTK_IS_LABEL(labelWidget))
        return false;
    GtkWidget* widget = FocusWidget(target);
    if (!widget)
        return false;
    gtk_label_set_mnemonic_widget(GTK_LABEL(labelWidget), widget);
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
