// Moving values between a window's controls and the fields of its exchange list.

#include "dialogs/ControlExchange.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace {

// The radio buttons of the group that starts at first: first and the radio buttons after it
// up to the next one that starts a group or the next control that is no radio button.
std::vector<wxRadioButton*> RadioGroup(wxWindow& dialog, wxWindow* first)
{
    // Membership follows the order of the dialog's direct children, not the ids, so the order of
    // the windows decides each button's index. The result is empty when first is no radio button
    // or not a direct child.
    std::vector<wxRadioButton*> group;
    bool inGroup = false;
    for (wxWindow* child : dialog.GetChildren()) {
        if (child == first)
            inGroup = true;
        if (!inGroup)
            continue;
        auto* radio = dynamic_cast<wxRadioButton*>(child);
        // The group flag ends the group only once it has a member, because first normally carries
        // that flag itself. Buttons A (flag), B, C (flag) give A and B.
        if (!radio || (!group.empty() && radio->HasFlag(wxRB_GROUP)))
            break;
        group.push_back(radio);
    }
    return group;
}

// An edit field gets its text through ChangeValue, which unlike SetValue sends no text event, so
// loading is not mistaken for typing. A control of no listed kind shows the text as its label.
void SetControlText(wxWindow& control, const WideString& text)
{
    const wxString value = ToWxText(text);
    if (auto* choice = dynamic_cast<wxChoice*>(&control))
        choice->SetStringSelection(value);
    else if (auto* combo = dynamic_cast<wxComboBox*>(&control))
        combo->SetValue(value);
    else if (auto* edit = dynamic_cast<wxTextCtrl*>(&control))
        edit->ChangeValue(value);
    else
        control.SetLabel(value);
}

// Both limits are allowed values, and an entry without a range accepts everything.
bool InRange(const ExchangeEntry& entry, double value)
{
    return !entry.ranged || (value >= entry.min && value <= entry.max);
}

} // namespace

// entry.value is an untyped pointer, and the kind alone decides how it is read: int for Check,
// Radio and Int, otherwise float, double or WideString. A kind that does not match the field would
// access memory as the wrong type.
void LoadExchangeEntry(wxWindow& dialog, wxWindow& control, const ExchangeEntry& entry)
{
    switch (entry.kind) {
    case ExchangeKind::Check:
        if (auto* check = dynamic_cast<wxCheckBox*>(&control))
            check->SetValue(*static_cast<int*>(entry.value) != 0);
        break;
    case ExchangeKind::Radio: {
        const std::vector<wxRadioButton*> group = RadioGroup(dialog, &control);
        const int index = *static_cast<int*>(entry.value);
        // An index outside the group, such as the -1 that saving stores for no choice, matches no
        // button, so none is switched on.
        for (size_t i = 0; i < group.size(); ++i)
            group[i]->SetValue(static_cast<int>(i) == index);
        break;
    }
    case ExchangeKind::Int: {
        if (auto* slider = dynamic_cast<wxSlider*>(&control)) {
            slider->SetValue(*static_cast<int*>(entry.value));
            break;
        }
        WideString text;
        text.AppendInt(*static_cast<int*>(entry.value));
        SetControlText(control, text);
        break;
    }
    case ExchangeKind::Float:
        // The 6 here and the 15 for a double equal the number of decimal digits each type reliably
        // holds.
        SetControlText(control, FormatDialogFloat(*static_cast<float*>(entry.value), 6));
        break;
    case ExchangeKind::Double:
        SetControlText(control, FormatDialogFloat(*static_cast<double*>(entry.value), 15));
        break;
    case ExchangeKind::Text:
        SetControlText(control, *static_cast<WideString*>(entry.value));
        break;
    }
}

// A field is written only after its text has been read and checked, so a refused entry keeps its
// old value.
ExchangeResult SaveExchangeEntry(wxWindow& dialog, wxWindow& control, const ExchangeEntry& entry)
{
    switch (entry.kind) {
    case ExchangeKind::Check:
        if (auto* check = dynamic_cast<wxCheckBox*>(&control))
            *static_cast<int*>(entry.value) = check->GetValue() ? 1 : 0;
        return ExchangeResult::Done;
    case ExchangeKind::Radio: {
        const std::vector<wxRadioButton*> group = RadioGroup(dialog, &control);
        // Stays -1 when no button of the group is on.
        int index = -1;
        for (size_t i = 0; i < group.size() && index < 0; ++i)
            if (group[i]->GetValue())
                index = static_cast<int>(i);
        *static_cast<int*>(entry.value) = index;
        return ExchangeResult::Done;
    }
    case ExchangeKind::Int: {
        int value = 0;
        if (auto* slider = dynamic_cast<wxSlider*>(&control))
            value = slider->GetValue();
        else if (!ParseDialogInt(ControlTextOf(control), value))
            return ExchangeResult::Unreadable;
        // A number outside the range is Invalid, while text that is no number is Unreadable, so
        // the caller can tell the two apart: with limits 8 and 48, 50 gives Invalid.
        if (!InRange(entry, value))
            return ExchangeResult::Invalid;
        *static_cast<int*>(entry.value) = value;
        return ExchangeResult::Done;
    }
    case ExchangeKind::Float:
    case ExchangeKind::Double: {
        double value = 0;
        if (!ParseDialogFloat(ControlTextOf(control), value))
            return ExchangeResult::Unreadable;
        // Checked before the value is narrowed to float, so rounding cannot move it across a
        // limit.
        if (!InRange(entry, value))
            return ExchangeResult::Invalid;
        if (entry.kind == ExchangeKind::Float)
            *static_cast<float*>(entry.value) = static_cast<float>(value);
        else
            *static_cast<double*>(entry.value) = value;
        return ExchangeResult::Done;
    }
    case ExchangeKind::Text: {
        const WideString text = ControlTextOf(control);
        // A maxLength of 0 sets no limit. Longer text is refused, not cut: with 10, a length of 10
        // passes and 11 fails.
        if (entry.maxLength > 0 && text.Length() > entry.maxLength)
            return ExchangeResult::Invalid;
        *static_cast<WideString*>(entry.value) = text;
        return ExchangeResult::Done;
    }
    }
    return ExchangeResult::Done;
}


// Transfers in list order and, when saving, stops at the first refusal. Entries before that one
// have already changed their fields: if the second of three fails, the first field is new and the
// third still old.
ExchangeResult ExchangeEntries(wxWindow& window, const ExchangeList& list, bool save, int controlId,
                               const std::function<wxWindow*(int)>& findControl, const ExchangeEntry*& failed)
{
    failed = nullptr;
    for (const ExchangeEntry& entry : list.Entries()) {
        // -1 selects the whole list. The loop goes on after a match, so several entries for one
        // control all take part.
        if (controlId != -1 && entry.controlId != controlId)
            continue;
        wxWindow* control = findControl(entry.controlId);
        // An entry whose control is not found is passed over and is no failure; its field keeps
        // its value.
        if (!control)
            continue;
        if (!save) {
            LoadExchangeEntry(window, *control, entry);
            continue;
        }
        const ExchangeResult result = SaveExchangeEntry(window, *control, entry);
        if (result != ExchangeResult::Done) {
            failed = &entry;
            return result;
        }
    }
    return ExchangeResult::Done;
}
