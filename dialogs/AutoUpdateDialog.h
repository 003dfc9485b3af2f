// The update check with the dialog it shows when a newer version exists, and the More
// Options dialog, which edits any ordinary option by its key as text.
#pragma once

#include <functional>

#include "dialogs/MivorelDialog.h"

class ProgressDialog;

class AutoUpdateDialog : public MivorelDialogImpl<AutoUpdateDialog>
{
public:
    static constexpr int IDD = 284;
    // showSettings: offer "Settings...", which opens the Options sheet on the Updates page.
    AutoUpdateDialog(UserInterface& owner, const WideString& newVersion, bool showSettings);

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;

private:
    WideString m_newVersion;
    bool m_showSettings;
};

// Fetches the version file's text; false when it could not. An empty one: the build names no
// version file, so nothing is ever fetched.
using VersionFetch = std::function<bool(WideString& text, ProgressDialog* progress)>;

// The fetch of the version file this build names; empty when it names none.
VersionFetch BuiltInVersionFetch();

enum class UpdateCheckResult
{
    NotDue,    // an automatic check that is off or not due yet
    Newer,     // the update dialog was shown
    UpToDate,
    Failed,    // no text fetched, or one that names no version
};

// The update check. An automatic check runs only when option 309 is on and option 308 days
// have passed since option 307, and reports nothing but a newer version. A fetched text
// stores today in option 307. report: say "up to date" (588), "failed" (595) or, with an
// empty fetch, that this build fetches nothing (5956) too.
UpdateCheckResult CheckForUpdates(UserInterface& owner, bool automatic, bool report, bool showSettings,
                                  const VersionFetch& fetch);

class MoreOptionsDialog : public MivorelDialogImpl<MoreOptionsDialog>
{
public:
    static constexpr int IDD = 236;
    explicit MoreOptionsDialog(UserInterface& owner);

    // The list entry of option n ("key: value", with " [default]" when it differs); empty for
    // an option the list leaves out.
    static WideString EntryOf(int n);
    // The option an entry names: its key before the first colon; -1 for none.
    static int OptionOfEntry(const WideString& entry);

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;
    void OnCloseCmd(int controlId) override;

private:
    void FillList();
    int SelectedOption();
    void OnSelectionChange();

    WideString m_optionText;
    WideString m_valueText;
};
