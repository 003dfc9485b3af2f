// The GTP engine list with its probe of every engine, and the editor of one engine slot.

#include "dialogs/GTPDialog.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "net/GTPConnection.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/ListHeader.h"

#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

namespace {

// Shows one table row per engine slot and fills its status by starting each configured engine and
// asking for name and version. FillList reads the stored entries, probes them and writes the rows;
// the edit and remove handlers change a stored entry and then call FillList again. EditGTPDialog
// therefore hands nothing back to the list: its Apply writes the slot itself. Rows are inserted in
// slot order without gaps, so a row number is also a slot number, and SelectedSlot depends on
// that.
enum : int
{
    kList = 2001, kListLabel = 2002, kEditButton = 2003, kRemoveButton = 2004, kLink = 2005,
    kExecutable = 2011, kExecutableLabel = 2012, kCommandLine = 2013, kCommandLineLabel = 2014,
    kBrowse = 2015, kNameLabel = 2016, kName = 2017,
};

constexpr int kLongestShownAnswer = 80;

} // namespace

// Converts at most 320 bytes (80 * 4), enough for 80 characters of up to four bytes each, so a
// huge answer is never converted whole. The answer "Engine\n" becomes "Engine " and, after the
// trim, "Engine".
WideString PrintableEngineText(const std::string& response)
{
    std::string bytes = response.substr(0, kLongestShownAnswer * 4);
    WideString text(NarrowString(bytes.c_str()), 0);
    WideString shown;
    for (int i = 0; i < text.Length() && shown.Length() < kLongestShownAnswer; ++i) {
        const char16_t c = text[i];
        // Covers 0x00-0x1F, 0x7F-0x9F and the replacement character U+FFFD. A line break (0x0A)
        // becomes a blank, while 0xA0 stays.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD;
        shown += control ? u' ' : c;
    }
    // Tests the whole text, since the shown part stops at 80: a text of 80 units gets no dots, one
    // of 81 gives 80 units and three dots.
    if (text.Length() > kLongestShownAnswer)
        shown += u"...";
    shown.TrimRight();
    return shown;
}

// Runs the engine synchronously, so the caller waits until it has answered or failed. A missing
// version is no error: the status then ends after the name. Once Start has succeeded, both
// outcomes reach Stop.
WideString ProbeGTPEngine(const WideString& executable, const WideString& commandLine)
{
    GTPConnection connection;
    if (!connection.Start(executable, commandLine))
        return WideString(3080);
    WideString status;
    std::string response;
    if (!connection.SendCommand("name", response)) {
        status = WideString(3079);
    } else {
        status = WideString(3078);
        status += PrintableEngineText(response);
        std::string version;
        if (connection.SendCommand("version", version)) {
            status += u' ';
            status += PrintableEngineText(version);
        }
    }
    connection.Stop();
    return status;
}

void GTPDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup bottoms(BottomEdge);
    RowsBox rows(&top);
    StaticBox label(&rows, kListLabel);
    ListViewBox list(&rows, kList, 372, 107, &bottoms);
    HyperLinkBox link(&rows, kLink);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox edit(&buttons, kEditButton);
    ButtonBox remove(&buttons, kRemoveButton, &bottoms);
    top.DoLayout(true);
    // Uses the final position of the remove button, which shares its bottom edge with the list, so
    // it has to follow DoLayout.
    edit.PlaceControl(remove);
}

bool GTPDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(Control(kLink)))
        link->SetURL(MoreEnginesAddress);
    auto& list = *dynamic_cast<wxListCtrl*>(Control(kList));
    list.SetSingleStyle(wxLC_SINGLE_SEL);
    const int width = list.GetClientSize().x;
    // The percentages add up to 100 and the division rounds down, so the columns never exceed the
    // client width: 410 pixels give 61, 164, 102 and 82, together 409.
    const struct
    {
        int title;
        int percent;
    } columns[] = {{3140, 15}, {3141, 40}, {3142, 25}, {3143, 20}};
    std::vector<wxString> headers;
    std::vector<int> widths;
    for (const auto& column : columns) {
        headers.push_back(ToWxText(WideString(column.title)));
        widths.push_back(width * column.percent / 100);
    }
    InsertFittedColumns(list, headers, widths);
    list.Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        UpdateButtons();
        event.Skip();
    });
    list.Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
        UpdateButtons();
        event.Skip();
    });
    OnCommand(kEditButton, wxEVT_BUTTON, "OnEdit", [this] {
        const int slot = SelectedSlot();
        if (slot < 0)
            return;
        EditGTPDialog edit(Owner(), slot);
        edit.DoModal(this);
        // Runs however the editor was closed, and starts every configured engine again.
        FillList();
    });
    OnCommand(kRemoveButton, wxEVT_BUTTON, "OnRemove", [this] {
        const int slot = SelectedSlot();
        if (slot < 0)
            return;
        // The slot is emptied in place; later slots keep their numbers.
        SetEngineEntry(slot, WideString(), WideString(), WideString());
        if (Options* options = GetOptionsObject())
            options->SaveChanged();
        FillList();
    });
    FillList();
    return true;
}

void GTPDialog::FillList()
{
    // The probes below run on this thread; the busy cursor lasts until the function returns.
    wxBusyCursor wait;
    auto& list = *dynamic_cast<wxListCtrl*>(Control(kList));
    list.DeleteAllItems();
    for (int slot = 0; slot < SlotCount; ++slot) {
        WideString name, executable, commandLine, status;
        if (GetEngineEntry(slot, name, executable, commandLine))
            status = ProbeGTPEngine(executable, commandLine);
        else
            name = WideString(3081);
        const long item = list.InsertItem(slot, ToWxText(name));
        list.SetItem(item, 1, ToWxText(executable));
        list.SetItem(item, 2, ToWxText(commandLine));
        list.SetItem(item, 3, ToWxText(status));
    }
    FitColumnsToTexts(list);
    UpdateButtons();
}

// Gives -1 when no row is selected, so callers test for a negative slot first. Single selection
// makes the first hit the only one.
int GTPDialog::SelectedSlot()
{
    auto& list = *dynamic_cast<wxListCtrl*>(Control(kList));
    return static_cast<int>(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void GTPDialog::UpdateButtons()
{
    const int slot = SelectedSlot();
    WideString name, executable, commandLine;
    // Edit is open to an empty slot too, which is how an engine gets added; Remove needs a stored
    // entry.
    EnableDlgItem(*this, kEditButton, slot >= 0);
    EnableDlgItem(*this, kRemoveButton, slot >= 0 && GetEngineEntry(slot, name, executable, commandLine));
}

void EditGTPDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rights(RightEdge);
    RowsBox rows(&top);
    StaticBox nameLabel(&rows, kNameLabel);
    EditBox nameEdit(&rows, kName, 212, &rights);
    StaticBox executableLabel(&rows, kExecutableLabel);
    SequenceBox executableRow(&rows);
    EditBox executableEdit(&executableRow, kExecutable, 212, &rights);
    BrowseButtonBox browse(&executableRow, kBrowse);
    StaticBox commandLineLabel(&rows, kCommandLineLabel);
    EditBox commandLineEdit(&rows, kCommandLine, 212, &rights);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void EditGTPDialog::FillControls()
{
    WideString storedName, storedExecutable, storedCommandLine;
    if (GetEngineEntry(index, storedName, storedExecutable, storedCommandLine)) {
        name = storedName;
        executable = storedExecutable;
        commandLine = storedCommandLine;
    }
}

bool EditGTPDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    OnCommand(kBrowse, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(); });
    return true;
}

void EditGTPDialog::OnBrowse()
{
    // Takes over a path typed by hand, so that the file dialog starts from it. Only this control
    // is exchanged; a cancelled choice keeps the typed path.
    DoDataExchange(true, kExecutable);
    FileDialogRequest request;
    request.open = true;
    // Description and pattern, each ended by a tab.
    request.filter = std::u16string(WideString(3090).Data()) + u"\t*\t";
    request.path.assign(executable.Data(), static_cast<size_t>(executable.Length()));
    if (!Host().ChooseFile(this, request))
        return;
    executable = WideString(request.path.data(), static_cast<int>(request.path.size()));
    DoDataExchange(false, kExecutable);
}

void EditGTPDialog::Exchange(ExchangeList& list)
{
    list.Text(kName, name);
    list.Text(kExecutable, executable);
    list.Text(kCommandLine, commandLine);
}

bool EditGTPDialog::Apply()
{
    SetEngineEntry(index, name, executable, commandLine);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}
