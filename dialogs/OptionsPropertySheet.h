// The Options dialog: one modal property sheet with nine pages, each editing a group of the
// numbered options. A page's controls are made, and its options read, only when the page is
// first shown; OK checks every page that was shown and, only when all of them pass, writes
// their options (pages never shown write nothing). Cancel writes nothing, but the page last
// shown is remembered in option 227 as soon as it is shown. Nothing is saved to the settings
// store here: the caller does that. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>
#include <wx/propdlg.h>

#include "dialogs/DataExchange.h"
#include "dialogs/DialogHost.h"
#include "foundation/WideString.h"

class OptionsPropertySheet;
class UserInterface;

// What the pages need of the program that the dialogs' layer cannot reach itself: the
// window user interface implements it; a user interface that does not gets the answers
// below.
class OptionsSheetServices
{
public:
    virtual ~OptionsSheetServices() = default;
    // Makes the program the opener of its record files (.go and .ugf/.ugi as asked); false
    // when that failed. Without services: false.
    virtual bool AssociateFileTypes(bool withGo, bool withUgf) = 0;
    // The system's file dialog, as WindowUserInterface::RunFileDialog.
    virtual bool RunFileDialog(wxWindow* owner, const WideString& defaultExtension, const WideString& filter,
                               WideString& path, int& filterIndex, bool overwritePrompt, bool open) = 0;
    // The update check (AutoUpdateDialog.h) with the program's own version file.
    virtual void CheckForUpdates(bool automatic, bool report, bool showSettings) = 0;
};

// The services of owner: owner itself when it offers them, else plain ones made in plain.
OptionsSheetServices& ServicesOf(UserInterface& owner, std::unique_ptr<OptionsSheetServices>& plain);

// The base of every option page: a panel of the sheet's book with the page's template
// controls, the exchange of its value fields with the rules of the dialog base, and the
// range message 540 for integers and decimals alike.
class MivorelTabBase : public wxPanel
{
public:
    MivorelTabBase(UserInterface& owner, int resourceId);
    ~MivorelTabBase() override;

    int ResourceId() const { return m_resourceId; }
    // The page's tab title: its string, else its template's caption.
    WideString TabTitle() const;
    // The tab index, stored at every activation.
    int PageIndex() const { return m_pageIndex; }
    bool IsInitialised() const { return m_initialised; }
    UserInterface& Owner() { return m_owner; }
    OptionsPropertySheet* Sheet() { return m_sheet; }

    // The sheet's steps. Create makes the (empty) panel in book; Initialise makes the controls
    // and runs OnInitDialog, once.
    bool CreatePage(OptionsPropertySheet& sheet, wxWindow& book);
    void Initialise();
    void OnSetActive(int index);
    // OK, first step: reads the controls into the fields with their checks. False (after the
    // beep, the focus and message 540 where it applies) keeps the sheet open.
    virtual bool ReadPage();
    // OK, second step, once every shown page has read well: writes the options and triggers
    // the refreshes they need.
    virtual void WritePage() = 0;

    wxWindow* Control(int controlId);
    bool DoDataExchange(bool save, int controlId = -1);
    // Runs handler for events of type from the control, inside a catch-all that reports.
    void OnCommand(int controlId, wxEventType type, const char* handlerName, std::function<void()> handler);

protected:
    // The page's own opening after the controls exist and the texts are translated: hide
    // controls, lay out, fill lists, read options into the fields; the base then loads the
    // controls and runs EnableControls.
    virtual void OnInitDialog() = 0;
    virtual void EnableControls() {}
    virtual void Exchange(ExchangeList& list) = 0;
    // The "Defaults" button: the fields get the registered defaults; the base loads them.
    virtual void OnDefaults() {}
    // Binds the Defaults button with this id.
    void BindDefaults(int controlId);
    DialogHost& Host();

private:
    void OnExchangeError(int controlId);
    void OnValidateError(int controlId, const ExchangeEntry& entry);

    UserInterface& m_owner;
    int m_resourceId;
    OptionsPropertySheet* m_sheet = nullptr;
    int m_pageIndex = 0;
    bool m_initialised = false;
    std::unique_ptr<DialogHost> m_plainHost;
};

template <class X>
class MivorelTabImpl : public MivorelTabBase
{
public:
    explicit MivorelTabImpl(UserInterface& owner) : MivorelTabBase(owner, X::IDD) {}
};

class OptionsPropertySheet : public wxPropertySheetDialog
{
public:
    // Tab indexes, as stored in option 227.
    enum Page : int
    {
        ViewPage = 0,
        GeneralPage,
        EditPage,
        SgfPage,
        LibraryPage,
        AnalyzePage,
        EnginePage,
        UpdatesPage,
        ResetPage,
        PageCount
    };

    // startPage outside the pages starts on the first.
    OptionsPropertySheet(UserInterface& owner, int startPage);
    ~OptionsPropertySheet() override;

    // Makes the window over parent and runs it through the owner's host: true for OK.
    bool Run(wxWindow* parent);

    MivorelTabBase& GetPage(int index) { return *m_pages[static_cast<size_t>(index)]; }
    int PageCountShown() const { return static_cast<int>(m_tabs.size()); }
    // Shows the page of the tab index (the validation's way back to a page).
    void ShowPage(int index);
    int CurrentPage() const;
    // After a reset of every option: OK then writes no page.
    void ForgetPages() { m_pagesForgotten = true; }
    bool PagesForgotten() const { return m_pagesForgotten; }
    // A page was made: the sheet holds the largest page and every tab's title.
    void FitPages();

private:
    void BuildPages();
    // The size of the largest page, measured on scratch pages that are never shown, so that
    // the sheet has its one size from the start and paging never moves its tabs and buttons.
    wxSize LargestPageSize();
    // Before the book lets go of its pages.
    void HideTabsBeforeThePagesGo();
    void OnPageChanged(int index);
    void OnOk();

    UserInterface& m_owner;
    int m_startPage;
    // Member order; the tabs hold them in tab order.
    std::vector<MivorelTabBase*> m_pages;
    std::vector<MivorelTabBase*> m_tabs;
    int m_tabsWidth = 0;
    wxSize m_largestPage;
    bool m_sheetPrepared = false;
    bool m_pagesForgotten = false;
    std::unique_ptr<DialogHost> m_plainHost;
};

// Runs the sheet over the owner's active window, starting on the page of option 227 (the
// first page for an index outside the pages): true when closed with OK.
bool ShowOptionsSheet(UserInterface& owner);
// The "Options..." command: the sheet, and on OK the options command that saves and applies
// the changed options.
void OnOptions(UserInterface& owner);
// The "Library Settings" command: the sheet on the Library page; on OK the current game's
// library overlay is worked out again. The options are saved with the next save.
void OnLibrarySettings(UserInterface& owner);
