// The Go server connection dialogs.

#include "dialogs/GoServerDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "platform/gui/ListHeader.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

using namespace BoxLayout;

namespace {

// Shows the stored Go server entries in a list and opens a second dialog to edit one of them. The
// list keeps no copy of its own: FillList reads the entries again after an edit or a removal, and
// a row's number is its entry's index. The edit dialog reads its entry in the constructor,
// exchanges the fields with the controls and writes the whole entry back in Apply. The encoding
// has two forms on the way, the descriptive text of the combo box and the bare charset name that
// is stored.
enum : int
{
    kList = 2232, kEdit = 2234, kRemove = 2235, kAdd = 2236, kEncoding = 2262,
};

// Bounds the rows of the list, the search for a free entry and the index EditEntry accepts, so the
// three stay in step.
constexpr int kEntries = 10;

} // namespace

WideString EncodingOfComboText(const WideString& text)
{
    int colon = -1;
    // The loop runs on to the end, so a later colon replaces an earlier one and a description may
    // hold colons itself.
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] == u':')
            colon = i;
    if (colon < 0)
        return text;
    // In "Japanese (Shift-JIS): shift_jis" the colon is at 20, the blank at 21 is skipped, and the
    // 9 characters from 22 on are returned. A colon at the very end gives an empty text.
    int start = colon + 1;
    while (start < text.Length() && text[start] == u' ')
        ++start;
    return WideString(text.Data() + start, text.Length() - start);
}

void GoServersDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup bottoms(BottomEdge);
    RowsBox rows(&top);
    StaticBox label(&rows, 2231);
    // The list and the Remove button share the group of bottom edges, so the button column ends
    // level with the list.
    ListViewBox list(&rows, kList, 372, 107, &bottoms);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox add(&buttons, kAdd);
    ButtonBox edit(&buttons, kEdit);
    ButtonBox remove(&buttons, kRemove, &bottoms);
    top.DoLayout(true);
    // Add, Edit and Remove stand together at the foot of the button column.
    edit.PlaceControl(remove);
    // Add takes its place from Edit, so this has to follow the move of Edit to Remove.
    add.PlaceControl(edit);
}

void GoServersDialog::FillControls()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (list) {
        // SelectedRow reports one row only, so the list must not allow several to be selected.
        list->SetSingleStyle(wxLC_SINGLE_SEL);
        const int width = list->GetClientSize().GetWidth();
        // The percentages below add up to 76, and the other 24 are shared equally by the five
        // columns. A width of 500 gives 24 extra each and columns of 124, 114, 64, 99 and 99.
        // Rounding down keeps the sum within the width.
        const int extra = (width * 24 / 100) / 5;
        const struct
        {
            int title;
            int percent;
        } columns[] = {{3144, 20}, {3145, 18}, {3146, 8}, {3147, 15}, {3148, 15}};
        std::vector<wxString> headers;
        std::vector<int> widths;
        for (const auto& column : columns) {
            headers.push_back(ToWxText(WideString(column.title)));
            widths.push_back(width * column.percent / 100 + extra);
        }
        InsertFittedColumns(*list, headers, widths);
        // Deselecting counts too, since Edit and Remove must go grey when no row is left selected.
        for (wxEventType type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED})
            OnCommand(kList, type, "UpdateButtons", [this] { UpdateButtons(); });
        OnCommand(kList, wxEVT_LIST_ITEM_ACTIVATED, "OnEdit", [this] { EditEntry(SelectedRow()); });
    }
    OnCommand(kEdit, wxEVT_BUTTON, "OnEdit", [this] { EditEntry(SelectedRow()); });
    OnCommand(kAdd, wxEVT_BUTTON, "OnAdd", [this] { OnAdd(); });
    OnCommand(kRemove, wxEVT_BUTTON, "OnRemove", [this] { OnRemove(); });
    // Comes after the columns are inserted, because the rows set texts in columns 1 to 4.
    FillList();
}

// Ten rows, row i for entry i; the password and the computer player are never shown.
void GoServersDialog::FillList()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (!list)
        return;
    wxBusyCursor wait;
    // Read before the rows are deleted, as the selection goes with them.
    const int selected = SelectedRow();
    list->DeleteAllItems();
    for (int i = 0; i < kEntries; ++i) {
        WideString name, host, port, user, password, encoding, computer;
        bool accept = false;
        if (GetServerEntry(i, name, host, port, user, password, encoding, computer, accept)) {
            list->InsertItem(i, ToWxText(name));
            list->SetItem(i, 1, ToWxText(host));
            list->SetItem(i, 2, ToWxText(port));
            list->SetItem(i, 3, ToWxText(user));
            list->SetItem(i, 4, ToWxText(encoding));
        } else {
            // A missing entry still takes a row with a placeholder text; leaving it out would
            // shift the later rows away from their entry indexes.
            list->InsertItem(i, ToWxText(WideString(3081)));
        }
    }
    FitColumnsToTexts(*list);
    // The same number of rows is inserted each time, so the old row number is still valid here.
    if (selected >= 0)
        list->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    UpdateButtons();
}

int GoServersDialog::SelectedRow()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    // Starting at -1 makes the search begin with the first row; the result is -1 when nothing is
    // selected.
    return list ? static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
}

void GoServersDialog::UpdateButtons()
{
    const int row = SelectedRow();
    WideString name;
    EnableDlgItem(*this, kEdit, row >= 0);
    // Edit also works on an unused row, which creates an entry at that index, while Remove needs a
    // stored name. The row is tested first, so GetServerName is not asked about -1.
    EnableDlgItem(*this, kRemove, row >= 0 && GetServerName(row, name));
}

void GoServersDialog::EditEntry(int index)
{
    // Edit and activation pass SelectedRow directly, which may be -1.
    if (index < 0 || index >= kEntries)
        return;
    GoServerDialog dialog(Owner(), index);
    dialog.DoModal(this);
    FillList();
}

void GoServersDialog::OnAdd()
{
    WideString name;
    // Takes the lowest index without a name; the message below appears only when all are in use.
    for (int i = 0; i < kEntries; ++i)
        if (!GetServerName(i, name)) {
            EditEntry(i);
            return;
        }
    Host().ShowMessageOver(this, WideString(542), MsgBox::ErrorIcon);
}

void GoServersDialog::OnRemove()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Overwrites the entry with empty texts and a cleared flag. Nothing moves up, so the other
    // entries keep their indexes.
    SetServerEntry(row, WideString(), WideString(), WideString(), WideString(), WideString(), WideString(),
                   WideString(), false);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    FillList();
}

GoServerDialog::GoServerDialog(UserInterface& owner, int index) : MivorelDialogImpl(owner), index(index)
{
    bool acceptFlag = false;
    if (GetServerEntry(index, name, host, port, user, password, encoding, computer, acceptFlag))
        accept = acceptFlag ? 1 : 0;
}

void GoServerDialog::Exchange(ExchangeList& list)
{
    list.Text(2253, name);
    list.Text(2255, host);
    list.Text(2259, port);
    list.Text(2256, user);
    list.Text(2261, password);
    // After the user picks from the list this holds the whole descriptive text, which Apply cuts
    // down to the charset name.
    list.Text(kEncoding, encoding);
}

void GoServerDialog::LayoutDialog()
{
    // The encodings go in first, so that the layout gives the box the width its entries need.
    if (auto* combo = dynamic_cast<wxComboBox*>(Control(kEncoding)))
        FillEncodingCombo(*combo, encoding);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rights(RightEdge), portLeft(LeftEdge), passwordLeft(LeftEdge);
    RowsBox rows(&top);
    StaticBox nameLabel(&rows, 2252);
    EditBox nameEdit(&rows, 2253, 150, &rights);
    ColsBox hostLabels(&rows);
    StaticBox hostLabel(&hostLabels, 2254);
    StaticBox portLabel(&hostLabels, 2258, false, &portLeft);
    SequenceBox hostRow(&rows);
    EditBox hostEdit(&hostRow, 2255, 100);
    EditBox portEdit(&hostRow, 2259, 40, &rights);
    // The constructor takes one group, already used for the right edge; joining the second lines
    // the field up with the port label in the row above.
    portEdit.JoinGroup(portLeft);
    ColsBox userLabels(&rows);
    StaticBox userLabel(&userLabels, 2257);
    StaticBox passwordLabel(&userLabels, 2260, false, &passwordLeft);
    SequenceBox userRow(&rows);
    EditBox userEdit(&userRow, 2256, 70);
    EditBox passwordEdit(&userRow, 2261, 70, &rights);
    passwordEdit.JoinGroup(passwordLeft);
    StaticBox encodingLabel(&rows, 2263);
    ComboBox encodingCombo(&rows, kEncoding, 150, 40, &rights);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void GoServerDialog::FillControls()
{
    // The stored charset name shows in the form of the list's entries.
    WideString described;
    // A name without a match stays as stored, and Apply passes it through unchanged as long as it
    // has no colon.
    if (!encoding.IsEmpty() && MatchCodePageName(encoding, described))
        encoding = described;
}

bool GoServerDialog::Apply()
{
    SetServerEntry(index, name, host, port, user, password, EncodingOfComboText(encoding), computer, accept == 1);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}
