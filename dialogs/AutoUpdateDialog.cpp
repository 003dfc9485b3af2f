// The update check, the update dialog and the More Options dialog.

#include "dialogs/AutoUpdateDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DialogText.h"
#include "dialogs/FileProgressDialog.h"
#include "dialogs/OptionsPropertySheet.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Clock.h"
#include "foundation/OptionRanges.h"
#include "foundation/Options.h"
#include "net/HttpRequest.h"
#include "resources/ProgramVersion.h"

#include <wx/combobox.h>
#include <wx/hyperlink.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace BoxLayout;

namespace {

constexpr int InformationIcon = 64;
// The options the More Options list offers: the general ones, not the engine's.
constexpr int FirstEngineOption = 340;

WideString ProgramVersion()
{
    return WideString(NarrowString(ProgramVersionText()), 65001);
}

// The options the list leaves out besides the protected ones: the current date and the
// window's greatest width belong to the program, not to the user.
bool IsListed(int n)
{
    if (n == 144 || n == 145)
        return false;
    Options* options = GetOptionsObject();
    return !(options ? options->IsProtected(n) : n == Opt::ExecutablePathPlayer);
}

} // namespace

// --- Update check

UpdateCheckResult CheckForUpdates(UserInterface& owner, bool automatic, bool report, bool showSettings,
                                  const VersionFetch& fetch)
{
    if (automatic && (GetOption(Opt::UpdateCheckAuto) == 0 ||
                      GetDayNumber() - GetOption(Opt::UpdateCheckLast) < GetOption(Opt::UpdateCheckDays)))
        return UpdateCheckResult::NotDue;
    if (!fetch) {
        // Nothing to fetch from: asking again can never help, so the user is told why.
        if (report)
            owner.ShowMessage(5956, InformationIcon);
        return UpdateCheckResult::Failed;
    }
    WideString text;
    bool fetched = false;
    {
        FileProgressDialogImpl progress(owner, WideString(3136));
        fetched = fetch(text, &progress);
    }
    int fetchedVersion[4] = {};
    int ownVersion[4] = {};
    const bool readable = fetched && ReadVersionText(text, fetchedVersion);
    // A failed check changes nothing: the next one is due as if it had not happened.
    if (!readable || !ReadVersionText(ProgramVersion(), ownVersion)) {
        if (report)
            owner.ShowMessage(595, MsgBox::ErrorIcon);
        return UpdateCheckResult::Failed;
    }
    SetOption(Opt::UpdateCheckLast, GetDayNumber());
    if (IsNewerVersion(fetchedVersion, ownVersion)) {
        AutoUpdateDialog dialog(owner, VersionText(fetchedVersion), showSettings);
        dialog.DoModal();
        return UpdateCheckResult::Newer;
    }
    if (report)
        owner.ShowMessage(588, InformationIcon);
    return UpdateCheckResult::UpToDate;
}

VersionFetch BuiltInVersionFetch()
{
    if (*VersionFileAddress() == 0)
        return {};
    return CheckForUpdate;
}

// --- Update dialog

AutoUpdateDialog::AutoUpdateDialog(UserInterface& owner, const WideString& newVersion, bool showSettings)
    : MivorelDialogImpl(owner), m_newVersion(newVersion), m_showSettings(showSettings)
{
}

bool AutoUpdateDialog::OnInitDialog()
{
    const WideString changes = WebPageAddress("changes.html");
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(Control(2516))) {
        link->SetLabel(ToWxText(changes));
        link->SetURL(ToWxText(changes));
        Bind(wxEVT_HYPERLINK, [this, changes](wxHyperlinkEvent&) { Owner().OpenDocument(changes); }, 2516);
    }
    if (wxWindow* own = Control(2517))
        own->SetLabel(ToWxText(ProgramVersion()));
    if (wxWindow* fetched = Control(2518))
        fetched->SetLabel(ToWxText(m_newVersion));
    if (wxWindow* settings = Control(2514))
        settings->Show(m_showSettings);
    OnCommand(2514, wxEVT_BUTTON, "OnSettings", [this] {
        // The sheet opens over this dialog, which stays open.
        SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::UpdatesPage);
        ShowOptionsSheet(Owner());
    });
    return MivorelDialogBase::OnInitDialog();
}

void AutoUpdateDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup versions(LeftEdge);
    RowsBox rows(&top);
    StaticBox available(&rows, 2511);
    SequenceBox ownRow(&rows);
    SpaceBox ownIndent(&ownRow, 0);
    StaticBox ownLabel(&ownRow, 2512);
    DynamicBox own(&ownRow, 2517, &versions);
    SequenceBox newRow(&rows);
    SpaceBox newIndent(&newRow, 0);
    StaticBox newLabel(&newRow, 2513);
    DynamicBox fetched(&newRow, 2518, &versions);
    StaticBox readAbout(&rows, 2515);
    SequenceBox linkRow(&rows);
    SpaceBox linkIndent(&linkRow, 0);
    HyperLinkBox link(&linkRow, 2516);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox settings(&buttons, 2514);
    top.DoLayout(true);
}

// --- More options

MoreOptionsDialog::MoreOptionsDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
}

WideString MoreOptionsDialog::EntryOf(int n)
{
    const char* key = GetOptionKey(n);
    if (n < 0 || n >= FirstEngineOption || !key || !IsListed(n))
        return WideString();
    WideString entry(NarrowString(key), 65001);
    entry += u": ";
    WideString value;
    if (GetOptionText(n, value)) {
        entry += value;
        WideString defaultText;
        if (!IsDefaultOption(n) && GetOptionDefaultText(n, defaultText)) {
            entry += u" [";
            entry += defaultText;
            entry += u"]";
        }
    }
    return entry;
}

int MoreOptionsDialog::OptionOfEntry(const WideString& entry)
{
    const int colon = entry.Find(u':');
    if (colon < 1)
        return -1;
    WideString key;
    entry.SubString(0, colon - 1, key);
    return FindOption(NarrowString(key, 65001));
}

void MoreOptionsDialog::LayoutDialog()
{
    // The list's entries decide how wide the box must be: fill it first.
    FillList();
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup fields(LeftEdge);
    RowsBox rows(&top);
    // A column, not a sequence: the toolkit's combo box is taller than a sequence's line.
    ColsBox optionRow(&rows);
    StaticBox optionLabel(&optionRow, 1267);
    EditBox option(&optionRow, 1265, 180, &fields);
    SequenceBox valueRow(&rows);
    StaticBox valueLabel(&valueRow, 1266);
    EditBox value(&valueRow, 1264, 180, &fields);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void MoreOptionsDialog::FillList()
{
    auto* combo = dynamic_cast<wxComboBox*>(Control(1265));
    if (!combo)
        return;
    struct Entry
    {
        std::string key;  // lower case
        WideString text;
    };
    std::vector<Entry> entries;
    for (int n = 0; n < FirstEngineOption; ++n) {
        WideString text = EntryOf(n);
        if (text.IsEmpty())
            continue;
        std::string key = GetOptionKey(n);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        entries.push_back({key, text});
    }
    // Sorted by key ignoring case, an underscore before the letters; option 211 keeps a
    // position in this order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    combo->Clear();
    for (const Entry& entry : entries)
        combo->Append(ToWxText(entry.text));
    const int index = GetOption(Opt::MoreOptionsIndex);
    if (index >= 0 && index < static_cast<int>(combo->GetCount()))
        combo->SetSelection(index);
}

void MoreOptionsDialog::FillControls()
{
    const int n = SelectedOption();
    if (n < 0 || !GetOptionText(n, m_valueText))
        m_valueText.Clear();
    OnCommand(1265, wxEVT_COMBOBOX, "OnSelectionChange", [this] { OnSelectionChange(); });
}

void MoreOptionsDialog::Exchange(ExchangeList& list)
{
    list.Text(1264, m_valueText);
}

int MoreOptionsDialog::SelectedOption()
{
    auto* combo = dynamic_cast<wxComboBox*>(Control(1265));
    if (!combo || combo->GetSelection() == wxNOT_FOUND)
        return -1;
    const std::u16string text = FromWx(combo->GetString(static_cast<unsigned>(combo->GetSelection())));
    return OptionOfEntry(WideString(text.c_str()));
}

void MoreOptionsDialog::OnSelectionChange()
{
    const int n = SelectedOption();
    if (n >= 0 && GetOptionText(n, m_valueText))
        DoDataExchange(false);
}

void MoreOptionsDialog::OnCloseCmd(int controlId)
{
    if (controlId == 2) {
        EndDialog(2);
        return;
    }
    if (!DoDataExchange(true))
        return;
    const int n = SelectedOption();
    if (n < 0) {
        EndDialog(1);
        return;
    }
    // A value the option cannot take (letters for a number, a number outside its range, a
    // text too long to keep) keeps the dialog open and says what the option takes.
    const OptionTextCheck check = CheckOptionText(n, m_valueText);
    if (check != OptionTextCheck::Fits || !SetOptionFromText(n, m_valueText)) {
        OnDataExchangeError(1264, true);
        ShowMessageOverDialog(Owner(), *this, OptionTextCheckMessage(n, check), MsgBox::WarningIcon);
        return;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(Control(1265)))
        SetOption(Opt::MoreOptionsIndex, combo->GetSelection());
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    EndDialog(1);
}
