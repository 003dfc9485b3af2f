// Drives a dialog from inside its modal loop as a user would: types into edits, clicks
// buttons, check boxes and radio buttons, picks combo-box entries, and takes the dialog's
// picture. Each step emits the events real input emits and runs once the loop has handled the
// previous one. A dialog still open after the last step is cancelled and counted as left open.
//
// DialogTestUserInterface is a headless user interface whose dialogs run under a driver; it
// records messages and beeps as HeadlessUserInterface does.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/HeadlessUserInterface.h"
#include "dialogs/DialogHost.h"

class wxDialog;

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

    // A file dialog asked for: its settings as given, and what the script answers.
    struct FileRequest
    {
        WideString defaultExtension;
        WideString filter;
        WideString path;
        bool overwritePrompt;
        bool open;
    };
    // The answers for the next file dialogs, in order: a path chooses it, none cancels. Without
    // an answer waiting, the dialog is cancelled.
    void QueueFileAnswer(std::optional<WideString> path) { m_fileAnswers.push_back(std::move(path)); }
    const std::vector<FileRequest>& FileRequests() const { return m_fileRequests; }
    bool RunFileDialog(wxWindow* owner, const WideString& defaultExtension, const WideString& filter,
                       WideString& path, int& filterIndex, bool overwritePrompt, bool open) override;

private:
    DialogDriver* m_driver = nullptr;
    std::deque<std::optional<WideString>> m_fileAnswers;
    std::vector<FileRequest> m_fileRequests;
};
