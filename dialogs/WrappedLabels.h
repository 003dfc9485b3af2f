// Wrapped labels: the toolkit measures a label on one line, so a long text would make its
// wrapped box (MultiLineBox) as wide as the whole text. The dialogs with such labels break
// them at the box's width before their layout, after the texts are translated.
#pragma once

class wxWindow;

// Breaks the label's text at word ends (and, in Chinese, Japanese and Korean text, between
// characters) so that no line is wider than widthDU, in the dialog units of window (the
// dialog or the option page that holds the label).
void WrapLabel(wxWindow& window, int controlId, int widthDU);
