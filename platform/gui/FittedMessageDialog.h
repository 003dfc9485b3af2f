// The program's message box: wx's generic one (the program's own window, which an ending run
// can close), laid out so that it fits the screen whatever its text. The generic box gives each
// line of the text a label as wide as the line, so a long line (a long sentence, a path) ran off
// the screen; here a text with a line wider than two thirds of the screen is wrapped to that
// width (at spaces, else after a separator of a path, else anywhere), and a text taller than two
// thirds of the screen scrolls. A text that fits keeps the generic layout.
#pragma once

#include <wx/generic/msgdlgg.h>

class FittedMessageDialog : public wxGenericMessageDialog
{
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

    // Makes the box's controls and fits them to the screen, once; ShowModal does it first.
    void LayOut();
    int ShowModal() override;

private:
    bool m_laidOut = false;
};

// The text broken into lines no wider than width as measured by the window's font: at spaces,
// else after a '/' or '\', else between any two characters. A line keeps the indentation of
// the line it came from.
wxString WrapToWidth(const wxString& text, int width, const wxWindow& measure);
