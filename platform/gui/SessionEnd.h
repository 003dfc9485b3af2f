// The toolkit's side of a run that is told to end while its window waits for an answer, and of
// a run whose display goes away. Dialogs wait for their answer in loops nested in the main
// loop: the program's own dialogs and message boxes and the system's choosers in wx's modal
// loops, which end with EndModal; the toolkit's (GTK under wx) own dialogs (its print and page
// setup dialogs, its message boxes, the questions its choosers ask) and popup menus in loops of
// their own, which EndModal does not reach. GUI thread only.
#pragma once

#include <wx/modalhook.h>

#include <vector>

class wxDialog;

// Answers every dialog of the toolkit's own that is shown as if its Cancel were chosen, and
// closes every popup menu: their loops return to their callers, which carry on as after a
// cancel. The dialogs that wx runs are left to their EndModal (ModalLoops::CurrentDialog).
void CancelToolkitWaits();

// Keeps track of the modal loops that wx runs for its dialogs, innermost last, while it lives.
// A modal loop can be ended only while it is the loop that runs: wx leaves any other running,
// so a dialog below another, told to end in the same pass, stays in its loop for good. And a
// window may be destroyed only from the main loop, since a caller further up may still hold
// it, or a dialog on its stack that belongs to it.
class ModalLoops : public wxModalDialogHook
{
public:
    ModalLoops();
    ModalLoops(const ModalLoops&) = delete;
    ModalLoops& operator=(const ModalLoops&) = delete;

    // The dialog whose own modal loop runs the caller; null when the caller runs in another
    // loop: the main loop, or a wait nested in the dialog's loop (a toolkit dialog, a popup
    // menu, the yield of long work), which must return first.
    wxDialog* CurrentDialog() const;
    // Whether the caller runs straight from the main loop, with no dialog, menu or yield
    // waiting further up.
    bool InMainLoop() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Open
    {
        wxDialog* dialog;
        // The loop depth that opened it: its own loop runs one deeper.
        int depth;
    };
    std::vector<Open> m_open;
};

// Calls whenLost once when the connection to the display breaks (the X server ends, the
// network to a remote display goes), before the toolkit ends the process as it always does
// then. whenLost must make no request of the display, which is gone: it may read what the
// windows hold in the program's own memory.
void CallWhenDisplayLost(void (*whenLost)());
