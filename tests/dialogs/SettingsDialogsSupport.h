// What the tests of the settings and editing dialogs share: a headless user interface whose
// dialogs (nested ones too) run under drivers taken in the order the dialogs open, and a
// fixture with the program's modules and options in scratch folders.
#pragma once

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "dialogs/DialogControls.h"
#include "dialogs/MivorelDialog.h"
#include "foundation/Failure.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/WxText.h"

#include <deque>
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/textctrl.h>

class QueuedDialogsUi : public DialogTestUserInterface
{
public:
    // The driver of the next dialog that opens; a dialog without one is not shown and counts
    // as cancelled (and as a problem).
    void QueueDriver(DialogDriver& driver) { m_drivers.push_back(&driver); }
    int RunModal(wxDialog& dialog) override
    {
        // The toolkit's own dialogs (the font dialog) are answered without being shown.
        if (!dynamic_cast<MivorelDialogBase*>(&dialog) && answerToolkitDialog)
            return answerToolkitDialog(dialog);
        if (m_drivers.empty()) {
            unexpectedDialogs.push_back(std::string(dialog.GetTitle().utf8_str()));
            return wxID_CANCEL;
        }
        DialogDriver* driver = m_drivers.front();
        m_drivers.pop_front();
        return driver->Run(dialog);
    }
    void CreateFonts() override { ++fontsMade; }
    // File dialogs: each records its request and answers the next path (cancelled when none).
    bool ChooseFile(wxWindow*, FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        if (fileAnswers.empty())
            return false;
        request.path = FromWx(wxString::FromUTF8(fileAnswers.front()));
        fileAnswers.pop_front();
        return true;
    }

    std::vector<FileDialogRequest> fileRequests;
    std::deque<std::string> fileAnswers;

    std::function<int(wxDialog&)> answerToolkitDialog;
    std::vector<std::string> unexpectedDialogs;
    int fontsMade = 0;

private:
    std::deque<DialogDriver*> m_drivers;
};

class SettingsDialogTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // A handler that threw is a fault of the dialog.
        while (auto report = TakePendingError())
            ADD_FAILURE() << "failure report: " << Utf8Of(report->text);
        MainWindowTest::TearDown();
    }

    // The Escape key as the dialog gets it first.
    static void PressEscape(wxDialog& dialog)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(key);
    }
    // The close box of the title bar.
    static void PressCloseBox(wxDialog& dialog) { dialog.Close(); }

    // Runs the dialog under driver and expects every step to have found what it acted on.
    // Dialogs that it opens in turn take the nested drivers in order.
    int Run(QueuedDialogsUi& ui, MivorelDialogBase& dialog, DialogDriver& driver,
            std::vector<DialogDriver*> nested = {})
    {
        ui.QueueDriver(driver);
        for (DialogDriver* inner : nested)
            ui.QueueDriver(*inner);
        const int result = dialog.DoModal();
        nested.insert(nested.begin(), &driver);
        for (DialogDriver* each : nested)
            for (const std::string& problem : each->Problems())
                ADD_FAILURE() << problem;
        for (const std::string& title : ui.unexpectedDialogs)
            ADD_FAILURE() << "a dialog opened without a driver: " << title;
        return result;
    }

    static std::string Utf8Of(const WideString& text)
    {
        return std::string(wxString(ToWx(std::u16string_view(text.Data(), text.Length()))).utf8_str());
    }
    static WideString WideOf(const std::string& utf8)
    {
        const std::u16string text = FromWx(wxString::FromUTF8(utf8));
        return WideString(text.data(), static_cast<int>(text.size()));
    }
    static std::string TextOf(wxDialog& dialog, int id)
    {
        wxWindow* control = FindWindowIn(dialog, id);
        auto* edit = dynamic_cast<wxTextCtrl*>(control);
        return edit ? std::string(edit->GetValue().utf8_str()) : std::string("<no edit>");
    }
    static bool IsEnabledIn(wxDialog& dialog, int id)
    {
        wxWindow* control = FindWindowIn(dialog, id);
        return control && control->IsEnabled();
    }
    static wxWindow* FindWindowIn(wxDialog& dialog, int id) { return FindControl(dialog, id); }
};
