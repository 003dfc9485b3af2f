// The control a dialog's label names: the label's access key moves the keyboard there, as a
// label's access key does beside an edit box. The toolkit's calls are looked up in the running
// program, which wx has linked with GTK. GUI thread only.
#pragma once

class wxWindow;

// The label's access key gives target the keyboard (to target's first focusable window when
// target itself takes none). False when the toolkit's calls are missing or no window of target
// takes the keyboard; the key then does nothing.
bool SetLabelTarget(wxWindow& label, wxWindow& target);
