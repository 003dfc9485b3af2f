// The progress window of the library's long file operations (reading and saving
// collections, loading a tab). The operation builds a FileProgressDialogImpl on the stack
// with a title and drives it through ProgressDialog; the window (template 264: two status
// lines, a bar and Cancel) appears only once the operation has lasted 600 ms, and goes when
// the object does. While it shows, the program's other windows take no input, so a click
// elsewhere cannot start a second operation inside the first; Cancel only asks the operation
// to stop. The texts set before the window appears are shown in it. GUI thread only.
#pragma once

#include <memory>

#include "dialogs/MivorelDialog.h"
#include "library/Progress.h"
#include "records/WaitCursor.h"

class wxWindowDisabler;

// The window itself: laid out as its template places it; Cancel sets the cancel flag only.
class FileProgressDialogWindow : public MivorelDialogImpl<FileProgressDialogWindow>
{
public:
    static constexpr int IDD = 264;
    static constexpr int TextId = 2113;
    static constexpr int BarId = 2111;
    static constexpr int Text2Id = 2115;

    FileProgressDialogWindow(UserInterface& owner, ProgressDialog& progress);

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void OnCloseCmd(int controlId) override;

private:
    ProgressDialog& m_progress;
};

class FileProgressDialogImpl : public FileProgressDialog
{
public:
    // How long an operation runs before the window appears, and how long a shown window
    // stays at the end so that its last state can be read.
    static constexpr int ShowAfterMs = 600;
    static constexpr int LingerMs = 200;

    FileProgressDialogImpl(UserInterface& ui, const WideString& title);
    ~FileProgressDialogImpl() override;
    FileProgressDialogImpl(const FileProgressDialogImpl&) = delete;
    FileProgressDialogImpl& operator=(const FileProgressDialogImpl&) = delete;

    // Makes the window (once) and shows the texts and the bar as they stand.
    void Show() override;
    void Close() override;
    // The window while it is shown; null before and after.
    FileProgressDialogWindow* Window() const { return m_window; }

protected:
    // Shows the window once the operation has lasted long enough, then the new state at once.
    void Repaint() override;
    // Lets the window handle its input (the Cancel button) and repaint; true when the
    // program is asked to quit meanwhile.
    bool ProcessMessages() override;
    // A message box over the progress window while it shows, else over the main window.
    int ShowBox(const WideString& text, int flags) override;

private:
    void EnsureShown();

    UserInterface& m_ui;
    WideString m_title;
    int m_started;
    FileProgressDialogWindow* m_window = nullptr;
    std::unique_ptr<wxWindowDisabler> m_othersDisabled;
    WaitCursor m_waitCursor;
};
