// WindowProgress: the progress window of the library's long file operations (reading and
// saving collections, loading a tab). The operation builds one on the stack with a title and
// drives it through ProgressDialog; a small modeless window with two status lines, a bar and
// a Cancel button appears only once the operation has lasted 600 ms, and goes when the
// object does. While it shows, the program's other windows take no input: the user can only
// cancel. GUI thread only.
#pragma once

#include <memory>

#include "library/Progress.h"
#include "records/WaitCursor.h"

class WindowUserInterface;
class wxDialog;
class wxWindowDisabler;

class WindowProgress : public FileProgressDialog
{
public:
    // The control ids of the window.
    static constexpr int kTextId = 2113;
    static constexpr int kBarId = 2111;
    static constexpr int kText2Id = 2115;
    // How long an operation runs before the window appears, and how long a shown window
    // stays at the end so that its last state can be read.
    static constexpr int kShowAfterMs = 600;
    static constexpr int kLingerMs = 200;

    WindowProgress(WindowUserInterface& ui, const WideString& title);
    ~WindowProgress() override;
    WindowProgress(const WindowProgress&) = delete;
    WindowProgress& operator=(const WindowProgress&) = delete;

    // Makes the window (once) and shows the texts and the bar as they stand.
    void Show() override;
    void Close() override;
    // The window while it is shown; null before and after.
    wxDialog* Window() const { return m_window; }

protected:
    // Shows the window once the operation has lasted long enough, then the new state at once.
    void Repaint() override;
    // Lets the window handle its input (the Cancel button) and repaint.
    bool ProcessMessages() override;
    // A message box over the progress window while it shows, else over the main window.
    int ShowBox(const WideString& text, int flags) override;

private:
    void EnsureShown();

    WindowUserInterface& m_ui;
    WideString m_title;
    int m_started;
    wxDialog* m_window = nullptr;
    std::unique_ptr<wxWindowDisabler> m_othersDisabled;
    WaitCursor m_waitCursor;
};
