// The control a dialog's label names: the label's access key moves the keyboard there, as a
// label's access key does beside an edit box; and buttons that take no access key of the
// toolkit's own. GUI thread only.
#pragma once

class wxButton;
class wxString;
class wxWindow;

// The label's access key gives target the keyboard (to target's first focusable window when
// target itself takes none). False when label is not the toolkit's label or no window of target
// takes the keyboard; the key then does nothing.
bool SetLabelTarget(wxWindow& label, wxWindow& target);

// Shows the text on the button as written. For a button with the id of OK or Cancel and the
// stock text, wx would show the toolkit's stock item instead, whose access key ("_OK",
// "_Cancel") takes that letter from the dialog's labels: Alt and the letter would reach the
// button first, and the control a label names only when pressed again.
void SetButtonText(wxButton& button, const wxString& text);
