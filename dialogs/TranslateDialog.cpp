// Translated dialog texts with unique mnemonics.

#include "dialogs/MivorelDialog.h"
#include "dialogs/DialogText.h"

#include "dialogs/DialogControls.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/Translation.h"
#include "platform/gui/WxText.h"

#include <vector>

#include <wx/textctrl.h>
#include <wx/combobox.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>

namespace {

bool IsEllipsis(const WideString& text)
{
    return text == WideString(u"...") || text == WideString(u"\u2026");
}

// OK, Cancel and the "..." buttons keep their texts as they are. So do links: the toolkit's
// link shows a mnemonic's marker as a character of its text.
bool TakesMnemonic(wxWindow& control, int controlId, const WideString& text, const WideString& current)
{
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
        if (TakesMnemonic(*child, id, text, ControlTextOf(*child)))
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
        entry.control->SetLabel(ToWxText(shown));
    }
    WideString title;
    if (title.LoadString(titleId))
        dialog.SetLabel(ToWxText(title));
}
