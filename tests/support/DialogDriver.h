// Drives a dialog from inside its modal loop as a user would: types into edits, clicks
// buttons, check boxes and radio buttons, picks combo-box entries, and takes the dialog's
// picture. Each step emits the events real input emits and runs once the loop has handled the
// previous one. A dialog still open after the last step is cancelled and counted as left open.
//
// DialogTestUserInterface is a headless user interface whose dialogs run under a driver; it
// records messages and beeps as HeadlessUserInterface does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/HeadlessUserInterface.h"
#include "dialogs/DialogHost.h"
#include "platform/gui/FileDialog.h"

class wxDialog;
class wxWindow;

// The control that has the focus within topLevel (a dialog), whichever window of the display
// has the keyboard; null when none of its controls has it.
wxWindow* FocusWithin(wxWindow& topLevel);

class DialogDriver
{
public:
    // Sets the edit's (or combo box's) text as typing does, with its text event.
    DialogDriver& Type(int controlId, const std::string& utf8);
    // A button click, a check box toggled, a radio button chosen: with their events.
    DialogDriver& Click(int controlId);
    // Chooses the entry of a combo box or drop-down list, with its selection event.
    DialogDriver& Pick(int controlId, int index);
    // Looks at the dialog in between steps.
    DialogDriver& Inspect(std::function<void(wxDialog&)> look);
    // Saves the dialog's picture as the X server shows it (DialogScreenshot.h).
    DialogDriver& Shoot(const std::string& name);

    // Runs the dialog's modal loop with the steps; answers the loop's end code.
    int Run(wxDialog& dialog);
    bool LeftOpen() const { return m_leftOpen; }
    // Steps that found no control or no dialog to act on.
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    struct Step
    {
        std::string what;
        std::function<void(wxDialog&)> act;
    };
    void RunStep(wxDialog& dialog, size_t index);

    std::vector<Step> m_steps;
    std::vector<std::string> m_problems;
    bool m_leftOpen = false;
};

class DialogTestUserInterface : public HeadlessUserInterface, public DialogHost
{
public:
    // The driver of the next dialog; without one, dialogs run wx's own loop.
    void SetDriver(DialogDriver* driver) { m_driver = driver; }

    wxWindow* ActiveWindow() override { return nullptr; }
    int RunModal(wxDialog& dialog) override;
    int ShowMessageOver(wxWindow*, const WideString& text, int flags) override { return ShowMessageText(text, flags); }
    // The file chooser's answer: what the next file dialogs get (false: cancelled). Without
    // one, file dialogs are cancelled. The requests are kept.
    void SetFileAnswer(std::function<bool(FileDialogRequest&)> answer) { m_fileAnswer = std::move(answer); }
    bool ChooseFile(wxWindow*, FileDialogRequest& request) override;
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }

private:
    DialogDriver* m_driver = nullptr;
    std::function<bool(FileDialogRequest&)> m_fileAnswer;
    std::vector<FileDialogRequest> m_fileRequests;
};
