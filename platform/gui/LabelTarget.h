// The control a dialog's label names: the label's access key moves the keyboard there, as a
// label's access key does beside an edit box. GUI thread only.
#pragma once

class wxWindow;

// The label's access key gives target the keyboard (to target's first focusable window when
// target itself takes none). False when label is not the toolkit's label or no window of target
// takes the keyboard; the key then does nothing.
bool SetLabelTarget(wxWindow& label, wxWindow& target);
