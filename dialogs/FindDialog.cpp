// The find dialog: the list of property entries, the checks that exclude each other and the
// enabling of the range and emphasis fields.

#include "dialogs/FindDialog.h"

#include "dialogs/ComboFillers.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

namespace {

// kSingle and kDouble belong to one radio group: Exchange names only the first, and emphasisIndex
// counts from it.
enum : int
{
    kMatchCase = 1100, kAllGames = 1101, kVariationsFirst = 1102, kFindText = 1103,
    kMainLineOnly = 1106, kVariationsOnly = 1107, kLimitRange = 1108, kFromMove = 1109, kToMove = 1110,
    kFromLabel = 1117, kToLabel = 1118, kMatchEmphasis = 1119, kSingle = 1120, kDouble = 1121,
    kWhatFrame = 1122, kTextLabel = 1123, kWhereFrame = 1124, kHowFrame = 1125, kAnnotationsNext = 1127,
};

} // namespace

void FindDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Shared by the three frames and the text combo, so their right edges end up in one line.
    BoxGroup rights(RightEdge);
    RowsBox rows(&top);
    GroupBox what(&rows, kWhatFrame, false, &rights);
    StaticBox textLabel(&what, kTextLabel);
    ComboBox text(&what, kFindText, 100, 30, &rights);
    CheckBox matchCaseBox(&what, kMatchCase);
    RadioSeqBox emphasisRow(&what);
    CheckBox emphasis(&emphasisRow, kMatchEmphasis);
    SpaceBox gap1(&emphasisRow, 3);
    RadioBox single(&emphasisRow, kSingle);
    SpaceBox gap2(&emphasisRow, 3);
    RadioBox doubled(&emphasisRow, kDouble);
    GroupBox where(&rows, kWhereFrame, false, &rights);
    CheckBox mainLine(&where, kMainLineOnly);
    CheckBox variations(&where, kVariationsOnly);
    CheckBox limit(&where, kLimitRange);
    RadioSeqBox rangeRow(&where);
    SpaceBox indent(&rangeRow, 0);
    StaticBox fromLabel(&rangeRow, kFromLabel);
    EditBox from(&rangeRow, kFromMove, 35);
    SpaceBox gap3(&rangeRow, 0);
    StaticBox toLabel(&rangeRow, kToLabel);
    EditBox to(&rangeRow, kToMove, 35);
    CheckBox all(&where, kAllGames);
    GroupBox how(&rows, kHowFrame, false, &rights);
    CheckBox first(&how, kVariationsFirst);
    CheckBox annotations(&how, kAnnotationsNext);
    AlignRowsBox buttons(&top);
    ButtonBox findNext(&buttons, FindNextButton);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void FindDialog::FillControls()
{
    auto& combo = *dynamic_cast<wxComboBox*>(Control(kFindText));
    combo.Clear();
    // An item "Comment" is listed as "<Comment>"; the brackets set a property entry apart from
    // plain text typed by the user.
    for (const WideString& item : propertyItems) {
        if (item.IsEmpty()) {
            combo.Append(wxString("-"));
            continue;
        }
        WideString entry(u"<");
        entry += item;
        entry += u">";
        combo.Append(ToWxText(entry));
    }
    // The text to find may be free text that is no entry; it is then inserted, so the last search
    // still shows.
    SelectOrInsertComboText(combo, findText);
}

bool FindDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    // Set once here, because the caller decides it through allGamesEnabled; EnableControls, which
    // runs on every click, leaves this box alone.
    EnableDlgItem(*this, kAllGames, allGamesEnabled != 0);
    // The id is captured by value, so the shared handler knows which box was clicked.
    for (int id : {kMatchEmphasis, kMainLineOnly, kVariationsOnly, kLimitRange})
        OnCommand(id, wxEVT_CHECKBOX, "OnScopeClick", [this, id] { OnScopeClick(id); });
    // This button has its own id, not the usual 1 of an OK button, so it reads the fields and
    // closes the dialog itself. When the read fails the dialog stays open; answer 1 tells the
    // caller to search.
    OnCommand(FindNextButton, wxEVT_BUTTON, "OnFindNext", [this] {
        if (DoDataExchange(true))
            EndDialog(1);
    });
    // The toolkit gives the focus to a window that is shown, so this waits for the showing.
    CallAfter([this] {
        auto* combo = dynamic_cast<wxComboBox*>(Control(kFindText));
        combo->SetFocus();
        combo->SelectAll();
    });
    return true;
}

// Asks the control and not the field, as the fields are only current after an exchange. A missing
// control counts as not ticked.
bool FindDialog::IsTicked(int controlId)
{
    auto* check = dynamic_cast<wxCheckBox*>(Control(controlId));
    return check && check->GetValue();
}

void FindDialog::OnScopeClick(int controlId)
{
    // Acts only when the click has left both boxes ticked, and then the one clicked last wins:
    // ticking "variations only" unticks "main line only". Unticking a box does not tick the other,
    // so both may be off. SetValue sends no check box event, so this handler is not entered again.
    if ((controlId == kMainLineOnly || controlId == kVariationsOnly) && IsTicked(kMainLineOnly) &&
        IsTicked(kVariationsOnly)) {
        const int other = controlId == kMainLineOnly ? kVariationsOnly : kMainLineOnly;
        dynamic_cast<wxCheckBox*>(Control(other))->SetValue(false);
    }
    EnableControls();
}

// Runs on each click of the four boxes, so it takes both states afresh from the controls. The
// range labels are greyed along with their fields.
void FindDialog::EnableControls()
{
    const bool range = IsTicked(kLimitRange);
    for (int id : {kFromLabel, kToLabel, kFromMove, kToMove})
        EnableDlgItem(*this, id, range);
    const bool emphasis = IsTicked(kMatchEmphasis);
    for (int id : {kSingle, kDouble})
        EnableDlgItem(*this, id, emphasis);
}

// Disabled fields are exchanged too: fromMove and toMove keep their numbers while limitRange is 0,
// and emphasisIndex its choice while matchEmphasis is 0. Whoever uses them must look at the check
// first.
void FindDialog::Exchange(ExchangeList& list)
{
    list.Check(kMatchCase, matchCase);
    list.Check(kMatchEmphasis, matchEmphasis);
    list.Radio(kSingle, emphasisIndex);
    list.Check(kAnnotationsNext, moveAnnotationsNext);
    list.Check(kMainLineOnly, mainLineOnly);
    list.Check(kVariationsOnly, variationsOnly);
    list.Check(kLimitRange, limitRange);
    // Both ends take 0 to 9999 and are not compared with each other here.
    list.Int(kFromMove, fromMove, 0, MaxMoveNumber);
    list.Int(kToMove, toMove, 0, MaxMoveNumber);
    list.Check(kVariationsFirst, variationsFirst);
    list.Check(kAllGames, allGames);
    list.Text(kFindText, findText);
}
