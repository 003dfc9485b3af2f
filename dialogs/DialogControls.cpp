// Template controls as wx windows.

#include "dialogs/DialogControls.h"

#include "platform/gui/LabelTarget.h"
#include "platform/gui/WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Turns a dialog template into wx child windows and reads their texts back. CreateTemplateControls
// walks the template's table and hands each entry to CreateControl, which picks the wx class from
// the entry's kind and its style from the entry's flags. ToWxId is applied both when a control is
// created and when FindControl looks it up, so callers can use template ids throughout.
// ControlTextOf takes such a window and chooses the getter that suits its class.
int ToWxId(int controlId)
{
    if (controlId == 1)
        return wxID_OK;
    if (controlId == 2)
        return wxID_CANCEL;
    return controlId;
}

// The inverse of ToWxId: wxID_OK becomes 1 and wxID_CANCEL becomes 2, so code that compares
// template ids can take the id from a wx event.
int FromWxId(int wxId)
{
    if (wxId == wxID_OK)
        return 1;
    if (wxId == wxID_CANCEL)
        return 2;
    return wxId;
}

namespace {

wxButton* CreateButton(wxWindow& dialog, int id, const wxString& text)
{
    auto* button = new wxButton(&dialog, id, text);
    SetButtonText(*button, text);
    return button;
}

// The dialog is the parent of each window made here and deletes it, so the raw pointer returned
// carries no ownership.
wxWindow* CreateControl(wxWindow& dialog, const DialogControlTemplate& control)
{
    const int id = ToWxId(control.id);
    const wxString text = wxString::FromUTF8(control.text);
    const bool group = control.style & ControlStyle::Group;
    switch (control.kind) {
    case ControlKind::Button:
        return CreateButton(dialog, id, text);
    case ControlKind::DefaultButton: {
        wxButton* button = CreateButton(dialog, id, text);
        button->SetDefault();
        return button;
    }
    case ControlKind::CheckBox:
        return new wxCheckBox(&dialog, id, text);
    case ControlKind::RadioButton:
        // wxRB_GROUP starts a new set of exclusive buttons, and the radio buttons created after it
        // without the flag join that set. The grouping therefore depends on the template's order.
        return new wxRadioButton(&dialog, id, text, wxDefaultPosition, wxDefaultSize, group ? wxRB_GROUP : 0);
    case ControlKind::GroupFrame:
        return new wxStaticBox(&dialog, id, text);
    case ControlKind::Label:
        // Labels keep the size the layout gives them, whatever text is set later.
        return new wxStaticText(&dialog, id, text, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    case ControlKind::Link:
        // The explicit style replaces wxHL_DEFAULT_STYLE, so the link is left aligned and has no
        // context menu.
        return new wxHyperlinkCtrl(&dialog, id, text, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxHL_ALIGN_LEFT | wxNO_BORDER);
    case ControlKind::Edit: {
        long style = 0;
        if (control.style & ControlStyle::ReadOnly)
            style |= wxTE_READONLY;
        if (control.style & ControlStyle::MultiLine)
            style |= wxTE_MULTILINE;
        if (control.style & ControlStyle::Password)
            style |= wxTE_PASSWORD;
        // A read-only edit without the Border flag loses its frame and looks like plain text that
        // can still be selected.
        if ((control.style & ControlStyle::ReadOnly) && !(control.style & ControlStyle::Border))
            style |= wxBORDER_NONE;
        return new wxTextCtrl(&dialog, id, text, wxDefaultPosition, wxDefaultSize, style);
    }
    case ControlKind::ComboBox:
        // The list starts empty and is filled later; with wxCB_SORT wx places added entries in
        // alphabetical order, whatever order they are added in.
        return new wxComboBox(&dialog, id, text, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              (control.style & ControlStyle::Sort) ? wxCB_SORT : 0);
    case ControlKind::DropDownList:
        return new wxChoice(&dialog, id);
    case ControlKind::ListView:
        return new wxListCtrl(&dialog, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN);
    case ControlKind::Slider:
        return new wxSlider(&dialog, id, 0, 0, 100);
    case ControlKind::ProgressBar:
        return new wxGauge(&dialog, id, 100);
    case ControlKind::Line:
        return new wxStaticLine(&dialog, id);
    }
    // Reached only by a kind that matches no case. CreateTemplateControls ignores the result, so
    // such an entry simply leaves no control.
    return nullptr;
}

} // namespace

void CreateTemplateControls(wxWindow& dialog, const DialogTemplate& dialogTemplate)
{
    dialog.SetLabel(wxString::FromUTF8(dialogTemplate.title));
    for (int i = 0; i < dialogTemplate.controlCount; ++i)
        CreateControl(dialog, dialogTemplate.controls[i]);
}

wxWindow* FindControl(wxWindow& dialog, int controlId)
{
    // Zero stands for no control and is answered before wx searches for it.
    if (controlId == 0)
        return nullptr;
    return dialog.FindWindow(ToWxId(controlId));
}

WideString ControlTextOf(wxWindow& control)
{
    wxString text;
    // The combo box has to be tested before wxChoice, because wxComboBox derives from wxChoice on
    // some platforms and text typed by hand would then be missed. wxControl comes last for the
    // same reason: it is the base of the classes above it.
    if (auto* combo = dynamic_cast<wxComboBox*>(&control))
        text = combo->GetValue();
    else if (auto* choice = dynamic_cast<wxChoice*>(&control))
        text = choice->GetStringSelection();
    else if (auto* entry = dynamic_cast<wxTextCtrl*>(&control))
        text = entry->GetValue();
    else if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(&control))
        text = link->GetLabel();
    else if (dynamic_cast<wxGauge*>(&control) || dynamic_cast<wxSlider*>(&control) ||
             dynamic_cast<wxListCtrl*>(&control) || dynamic_cast<wxStaticLine*>(&control))
        return WideString();
    else if (auto* labelled = dynamic_cast<wxControl*>(&control))
        text = labelled->GetLabelText();
    else
        text = control.GetLabel();
    const std::u16string units = FromWx(text);
    return WideString(units.c_str());
}
