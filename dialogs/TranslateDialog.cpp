// Translated dialog texts with unique mnemonics.

#include "dialogs/MivorelDialog.h"
#include "dialogs/DialogText.h"

#include "dialogs/DialogControls.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/Translation.h"
#include "platform/gui/LabelTarget.h"
#include "platform/gui/WxText.h"

#include <vector>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

bool IsEllipsis(const WideString& text)
{
    return text == WideString(u"...") || text == WideString(u"\u2026");
}

// A control without a text of its own, which a label before it names. The toolkit's label
// keys cannot reach the drawn list control (its rows take the keyboard in a window of their
// own), so a label of one shows no access letter.
bool IsNamedControl(const wxWindow& control)
{
    return dynamic_cast<const wxTextCtrl*>(&control) || dynamic_cast<const wxComboBox*>(&control) ||
           dynamic_cast<const wxChoice*>(&control) || dynamic_cast<const wxListBox*>(&control) ||
           dynamic_cast<const wxSlider*>(&control) || dynamic_cast<const wxSpinCtrl*>(&control);
}

// The control a label names: the one right after it in the tab order when that one has no text
// of its own. Headings, unit labels after their box and labels of links name none.
wxWindow* NamedControl(wxWindow& dialog, wxWindow& label)
{
    const wxWindowList& children = dialog.GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it)
        if (*it == &label) {
            ++it;
            return it != children.end() && IsNamedControl(**it) ? *it : nullptr;
        }
    return nullptr;
}

// OK, Cancel and the "..." buttons keep their texts as they are. So do links: the toolkit's
// link shows a mnemonic's marker as a character of its text. A group's title and a label that
// names no control show none either: their access key would have nothing to move to.
bool TakesMnemonic(wxWindow& control, int controlId, const WideString& text, const WideString& current,
                   wxWindow* named)
{
    if (dynamic_cast<wxStaticBox*>(&control) || (dynamic_cast<wxStaticText*>(&control) && !named))
        return false;
    return controlId != 1 && controlId != 2 && !IsEllipsis(text) && !IsEllipsis(current) &&
           !dynamic_cast<wxHyperlinkCtrl*>(&control);
}

bool HasLabel(wxWindow& control)
{
    return !dynamic_cast<wxTextCtrl*>(&control) && !dynamic_cast<wxComboBox*>(&control) &&
           !dynamic_cast<wxChoice*>(&control);
}

struct Translated
{
    wxWindow* control;
    WideString text;
    int label;  // the index in the assigner; -1 for none
};

} // namespace

void TranslateDialog(wxWindow& dialog, int titleId)
{
    MnemonicAssigner mnemonics(GetLanguage());
    std::vector<Translated> translated;
    for (wxWindow* child : dialog.GetChildren()) {
        const int id = FromWxId(child->GetId());
        WideString text;
        if (id <= 0 || !HasLabel(*child) || !text.LoadString(id))
            continue;
        int label = -1;
        wxWindow* named = dynamic_cast<wxStaticText*>(child) ? NamedControl(dialog, *child) : nullptr;
        if (named && !SetLabelTarget(*child, *named))
            named = nullptr;
        if (TakesMnemonic(*child, id, text, ControlTextOf(*child), named))
            label = mnemonics.AddLabel(text);
        translated.push_back({child, text, label});
    }
    mnemonics.AssignMissing();
    for (Translated& entry : translated) {
        WideString shown = entry.text;
        // A label past the assigner's capacity keeps its text without a mnemonic.
        if (entry.label >= 0) {
            WideString marked;
            mnemonics.GetLabel(entry.label, marked);
            if (!marked.IsEmpty())
                shown = marked;
        }
        if (auto* button = dynamic_cast<wxButton*>(entry.control))
            SetButtonText(*button, ToWxText(shown));
        else
            entry.control->SetLabel(ToWxText(shown));
    }
    WideString title;
    if (title.LoadString(titleId))
        dialog.SetLabel(ToWxText(title));
}
