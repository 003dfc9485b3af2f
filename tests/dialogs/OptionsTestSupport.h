// What the tests of the Options sheet and the application dialogs share: a dialog-test user
// interface that also answers the sheet's services (the real file association in the scratch
// data folder, a chosen file-dialog answer, the update check against a given address), the
// options in a scratch settings store, a one-answer HTTP server, and small readers of the
// sheet under test.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "tests/support/Utf8Text.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"
#include "tests/net/LoopbackListener.h"

#include "dialogs/OptionsPropertySheet.h"

class wxPropertySheetDialog;

class OptionsTestUi : public DialogTestUserInterface, public OptionsSheetServices
{
public:
    bool AssociateFileTypes(bool withGo, bool withUgf) override;
    bool RunFileDialog(wxWindow* owner, const WideString& defaultExtension, const WideString& filter,
                       WideString& path, int& filterIndex, bool overwritePrompt, bool open) override;
    void CheckForUpdates(bool automatic, bool report, bool showSettings) override;

    // The version file's address for the update check; empty: the build names none.
    std::string versionUrl;
    // The file dialog's answer: empty for Cancel.
    std::string fileDialogAnswer;
    WideString fileDialogFilter;
    int updateChecks = 0;
};

class OptionsDialogTest : public WindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The settings store's file as bytes.
    std::string StoreBytes();
    // The sheet of the running driver.
    static wxPropertySheetDialog& SheetOf(wxDialog& dialog);
    static int CurrentPageOf(wxDialog& dialog);
    static void ShowPageOf(wxDialog& dialog, int index);

    TestOptions m_options;
    OptionsTestUi m_ui;
};

// Answers every request with one HTTP answer whose body is body, until destroyed.
class VersionFileServer
{
public:
    explicit VersionFileServer(std::string body);
    ~VersionFileServer();
    std::string Url() const;
    int Requests() const { return m_requests; }

private:
    void Serve();
    std::string m_body;
    LoopbackListener m_listen;
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// Message 540 with the bounds as the dialogs fill them.
std::string RangeMessage(const char* min, const char* max);
