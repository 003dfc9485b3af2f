// The Options sheet, its page base and the commands that open it.

#include "dialogs/OptionsPropertySheet.h"

#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "dialogs/ControlExchange.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/MivorelDialog.h"
#include "dialogs/OptionsTabComputer.h"
#include "dialogs/OptionsTabFiles.h"
#include "dialogs/OptionsTabView.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/AutoUpdateDialog.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "net/HttpRequest.h"
#include "platform/gui/LabelTarget.h"
#include "records/GameContest.h"
#include "resources/DialogTemplates.h"

#include <wx/bookctrl.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#ifdef __WXGTK__
#include <glib-object.h>
#endif

namespace {

// The room around a tab's title.
constexpr int TabPadding = 40;

// Without the window's services: no association, wx's own file dialog.
class PlainOptionsServices : public OptionsSheetServices
{
public:
    explicit PlainOptionsServices(UserInterface& owner) : m_owner(owner) {}

    bool AssociateFileTypes(bool, bool) override { return false; }

    // wx's dialog adds no extension of its own: the plain form takes the name as given.
    bool RunFileDialog(wxWindow* owner, const WideString&, const WideString& filter, WideString& path, int&,
                       bool overwritePrompt, bool open) override
    {
        wxString wildcard = ToWxText(filter);
        wildcard.Replace("\t", "|");
        if (wildcard.EndsWith("|"))
            wildcard.RemoveLast();
        long style = open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
        if (!open && overwritePrompt)
            style |= wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(owner, wxString(), wxString(), ToWxText(path), wildcard, style);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const std::u16string units = FromWx(dialog.GetPath());
        path = WideString(units.c_str());
        return true;
    }

    void CheckForUpdates(bool automatic, bool report, bool showSettings) override
    {
        ::CheckForUpdates(m_owner, automatic, report, showSettings, BuiltInVersionFetch());
    }

private:
    UserInterface& m_owner;
};

} // namespace

OptionsSheetServices& ServicesOf(UserInterface& owner, std::unique_ptr<OptionsSheetServices>& plain)
{
    if (auto* services = dynamic_cast<OptionsSheetServices*>(&owner))
        return *services;
    if (!plain)
        plain = std::make_unique<PlainOptionsServices>(owner);
    return *plain;
}

// --- Page base

MivorelTabBase::MivorelTabBase(UserInterface& owner, int resourceId) : m_owner(owner), m_resourceId(resourceId)
{
}

MivorelTabBase::~MivorelTabBase() = default;

WideString MivorelTabBase::TabTitle() const
{
    WideString title;
    if (title.LoadString(m_resourceId))
        return title;
    if (const DialogTemplate* dialogTemplate = FindDialogTemplate(m_resourceId))
        return WideString(NarrowString(dialogTemplate->title), 65001);
    return WideString();
}

DialogHost& MivorelTabBase::Host()
{
    return HostOf(m_owner, m_plainHost);
}

bool MivorelTabBase::CreatePage(OptionsPropertySheet& sheet, wxWindow& book)
{
    m_sheet = &sheet;
    return FindDialogTemplate(m_resourceId) && Create(&book, wxID_ANY);
}

void MivorelTabBase::Initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_resourceId);
    const wxString label = GetLabel();
    CreateTemplateControls(*this, *dialogTemplate);
    SetLabel(label);
    // The page keeps its caption: the sheet's tab shows it.
    TranslateDialog(*this, 0);
    OnInitDialog();
    DoDataExchange(false);
    EnableControls();
    if (m_sheet)
        m_sheet->FitPages();
}

void MivorelTabBase::OnSetActive(int index)
{
    m_pageIndex = index;
    SetOption(Opt::ActiveOptionsTab, index);
}

bool MivorelTabBase::ReadPage()
{
    return DoDataExchange(true);
}

wxWindow* MivorelTabBase::Control(int controlId)
{
    return FindControl(*this, controlId);
}

bool MivorelTabBase::DoDataExchange(bool save, int controlId)
{
    ExchangeList list;
    Exchange(list);
    const ExchangeEntry* failed = nullptr;
    switch (ExchangeEntries(*this, list, save, controlId, [this](int id) { return Control(id); }, failed)) {
    case ExchangeResult::Done:
        return true;
    case ExchangeResult::Unreadable:
        OnExchangeError(failed->controlId);
        return false;
    case ExchangeResult::Invalid:
        OnValidateError(failed->controlId, *failed);
        return false;
    }
    return true;
}

void MivorelTabBase::OnExchangeError(int controlId)
{
    // The field may sit on a page the user is not looking at: bring that page forward, so the
    // beep and the focus point at something visible.
    if (m_sheet && m_sheet->CurrentPage() != m_pageIndex)
        m_sheet->ShowPage(m_pageIndex);
    m_owner.Beep(1);
    if (wxWindow* control = Control(controlId))
        control->SetFocus();
}

void MivorelTabBase::OnValidateError(int controlId, const ExchangeEntry& entry)
{
    OnExchangeError(controlId);
    if (!entry.ranged)
        return;
    wxWindow& over = m_sheet ? static_cast<wxWindow&>(*m_sheet) : static_cast<wxWindow&>(*this);
    if (entry.kind == ExchangeKind::Int)
        ShowRangeMessage(m_owner, over, static_cast<int>(entry.min), static_cast<int>(entry.max));
    else
        ShowFloatRangeMessage(m_owner, over, entry.min, entry.max);
}

void MivorelTabBase::OnCommand(int controlId, wxEventType type, const char* handlerName, std::function<void()> handler)
{
    Bind(wxEventTypeTag<wxCommandEvent>(type), [this, handlerName, handler = std::move(handler)](wxCommandEvent& event) {
        try {
            handler();
            return;
        } catch (const std::exception& error) {
            const std::string message = std::string("MivorelTabImpl::") + handlerName + ": " + error.what();
            ReportFailure(false, message.c_str(), __FILE__, __LINE__);
        } catch (...) {
            const std::string message = std::string("MivorelTabImpl::") + handlerName + ": unknown exception";
            ReportFailure(false, message.c_str(), __FILE__, __LINE__);
        }
        event.Skip();
    }, ToWxId(controlId));
}

void MivorelTabBase::BindDefaults(int controlId)
{
    OnCommand(controlId, wxEVT_BUTTON, "OnDefaults", [this] {
        OnDefaults();
        DoDataExchange(false);
    });
}

// --- Sheet

namespace {

// Member order; the Updates page is made sixth but shown eighth.
std::vector<MivorelTabBase*> MakePages(UserInterface& owner)
{
    return {new OptionsTabView(owner),     new OptionsTabGeneral(owner), new OptionsTabEdit(owner),
            new OptionsTabFiles(owner),    new OptionsTabLibrary(owner), new OptionsTabUpdates(owner),
            new OptionsTabComputer(owner), new OptionsTabMivorel(owner), new OptionsTabReset(owner)};
}

} // namespace

OptionsPropertySheet::OptionsPropertySheet(UserInterface& owner, int startPage)
    : m_owner(owner), m_startPage(startPage)
{
    m_pages = MakePages(owner);
}

OptionsPropertySheet::~OptionsPropertySheet()
{
    HideTabsBeforeThePagesGo();
    // Pages that never became windows of the book are the sheet's to delete.
    for (MivorelTabBase* page : m_pages)
        if (!page->GetParent())
            delete page;
}

void OptionsPropertySheet::HideTabsBeforeThePagesGo()
{
#ifdef __WXGTK__
    // The book takes its pages out one by one as it goes. Under an accessibility client (a
    // screen reader, or a desktop that listens), GTK then asks each page's accessible for its
    // tab label after the page has left the book, and prints a critical for every page. With
    // the tabs hidden the accessible asks for no label.
    if (wxBookCtrlBase* book = GetBookCtrl(); book && book->GetHandle())
        g_object_set(G_OBJECT(book->GetHandle()), "show-tabs", FALSE, nullptr);
#endif
}

void OptionsPropertySheet::BuildPages()
{
    const int tabOrder[] = {0, 1, 2, 3, 4, 6, 7, 5, 8};
    wxBookCtrlBase* book = GetBookCtrl();
    for (int member : tabOrder) {
        MivorelTabBase* page = m_pages[static_cast<size_t>(member)];
        if (!page->CreatePage(*this, *book))
            continue;
        if (!book->AddPage(page, ToWxText(page->TabTitle()))) {
            page->Destroy();
            m_pages[static_cast<size_t>(member)] = nullptr;
            continue;
        }
        m_tabs.push_back(page);
    }
    std::erase(m_pages, nullptr);
}

bool OptionsPropertySheet::Run(wxWindow* parent)
{
    if (!Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE))
        return false;
    CreateButtons(wxOK | wxCANCEL);
    for (const wxWindowID id : {wxID_OK, wxID_CANCEL})
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id)))
            SetButtonText(*button, wxGetStockLabel(id, wxSTOCK_NOFLAGS));
    BuildPages();
    Bind(wxEVT_HELP, [](wxHelpEvent&) {});
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetEventObject() == GetBookCtrl())
            OnPageChanged(event.GetSelection());
        event.Skip();
    });
    // Every tab's title in view, as a sheet whose tabs wrap shows them.
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        m_tabsWidth += GetBookCtrl()->GetTextExtent(GetBookCtrl()->GetPageText(i)).x + TabPadding;
    m_largestPage = LargestPageSize();
    FitPages();
    const int start = m_startPage >= 0 && m_startPage < PageCountShown() ? m_startPage : 0;
    if (m_tabs.empty())
        return false;
    GetBookCtrl()->ChangeSelection(static_cast<size_t>(start));
    OnPageChanged(start);
    CentreOnParent();
    std::unique_ptr<DialogHost> plain;
    return FromWxId(HostOf(m_owner, plain).RunModal(*this)) == 1;
}

void OptionsPropertySheet::OnPageChanged(int index)
{
    if (index < 0 || index >= PageCountShown())
        return;
    MivorelTabBase& page = *m_tabs[static_cast<size_t>(index)];
    if (!page.IsInitialised()) {
        if (!m_sheetPrepared) {
            // The first page to open prepares the sheet: centred, its caption "Options".
            m_sheetPrepared = true;
            PrepareDialog(m_owner, *this, 209, true);
        }
        page.Initialise();
    }
    page.OnSetActive(index);
}

int OptionsPropertySheet::CurrentPage() const
{
    return const_cast<OptionsPropertySheet*>(this)->GetBookCtrl()->GetSelection();
}

void OptionsPropertySheet::ShowPage(int index)
{
    if (index >= 0 && index < PageCountShown())
        GetBookCtrl()->SetSelection(static_cast<size_t>(index));
}

wxSize OptionsPropertySheet::LargestPageSize()
{
    // A scratch page is made and filled as its real one will be, without the sheet: it reads
    // the options into its controls and writes nothing back.
    wxSize largest;
    for (MivorelTabBase* scratch : MakePages(m_owner)) {
        if (FindDialogTemplate(scratch->ResourceId()) && scratch->Create(GetBookCtrl(), wxID_ANY)) {
            scratch->Hide();
            scratch->Initialise();
            largest.IncTo(scratch->GetMinSize());
            scratch->Destroy();
        } else {
            delete scratch;
        }
    }
    return largest;
}

void OptionsPropertySheet::FitPages()
{
    const wxSize before = GetSize();
    // The book holds the largest page, and every tab's title.
    wxSize pages(m_tabsWidth, 0);
    pages.IncTo(m_largestPage);
    for (MivorelTabBase* page : m_tabs)
        if (page->IsInitialised())
            pages.IncTo(page->GetMinSize());
    wxBookCtrlBase* book = GetBookCtrl();
    book->SetMinSize(book->CalcSizeFromPage(pages));
    book->InvalidateBestSize();
    LayoutDialog();
    Fit();
    wxSize size = GetSize();
    size.IncTo(before);
    SetSize(size);
}

void OptionsPropertySheet::OnOk()
{
    if (!m_pagesForgotten) {
        // Every shown page is checked before any writes, so that a bad value on a later page
        // leaves the options as they were.
        for (MivorelTabBase* page : m_tabs)
            if (page->IsInitialised() && !page->ReadPage())
                return;
        for (MivorelTabBase* page : m_tabs)
            if (page->IsInitialised())
                page->WritePage();
    }
    EndModal(wxID_OK);
}

// --- Commands

bool ShowOptionsSheet(UserInterface& owner)
{
    std::unique_ptr<DialogHost> plain;
    OptionsPropertySheet sheet(owner, GetOption(Opt::ActiveOptionsTab));
    return sheet.Run(HostOf(owner, plain).ActiveWindow());
}

void OnOptions(UserInterface& owner)
{
    if (ShowOptionsSheet(owner))
        PerformOptionsCmd(owner);
}

void OnLibrarySettings(UserInterface& owner)
{
    SetOption(Opt::ActiveOptionsTab, OptionsPropertySheet::LibraryPage);
    if (ShowOptionsSheet(owner))
        owner.Record().RefreshLibraryOverlay();
}
