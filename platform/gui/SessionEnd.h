// The toolkit's side of a run that is told to end while its window waits for an answer, and of
// a run whose display goes away. The toolkit (GTK under wx) runs its own dialogs (the file and
// folder choosers behind wxFileDialog and wxDirDialog, the print and page setup dialogs, its
// message boxes) and popup menus in loops of their own, which the wx dialogs' EndModal does not
// reach. GUI thread only.
#pragma once

// Answers every dialog of the toolkit's own that is shown as if its Cancel were chosen, and
// closes every popup menu: their loops return to their callers, which carry on as after a
// cancel. The wx dialogs that the program runs itself are left to their EndModal.
void CancelToolkitWaits();

// Whether the caller runs inside a nested event loop (a dialog's or a popup menu's wait, a
// yield of long work) rather than straight from the main loop: a window may be destroyed only
// from the main loop, since a caller further up may still hold it, or a dialog on its stack
// that belongs to it.
bool InNestedEventLoop();

// Calls whenLost once when the connection to the display breaks (the X server ends, the
// network to a remote display goes), before the toolkit ends the process as it always does
// then. whenLost must not touch any window or the toolkit: the display is gone.
void CallWhenDisplayLost(void (*whenLost)());
