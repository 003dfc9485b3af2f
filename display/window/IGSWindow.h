// IGSWindow: the server pane of the main window, holding IGSOutputView, the read-only rich text
// in which the connection shows the server's lines, the user's own commands and connection
// errors, each in its style, in a monospaced font. The connection writes through IGSOutput;
// the frame's edit commands reach the text through View(). GUI thread only.
#pragma once

#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "net/IGSConnection.h"

class IGSOutputView : public wxTextCtrl, public IGSOutput
{
public:
    explicit IGSOutputView(wxWindow* parent);

    // A server that floods never grows the text past this: the oldest whole lines go first.
    static constexpr long MaxCharacters = 1L << 20;

    using wxTextCtrl::AppendText;
    // Appends text at the end in style (IGSOutput::Style): plain black, sent blue and bold,
    // error red and bold; the text before keeps its own style, and the end is scrolled into view.
    // Past MaxCharacters the oldest lines are dropped down to three quarters of it.
    void AppendText(const WideString& text, int style) override;
    // The attributes of style.
    wxTextAttr StyleAttr(int style) const;

private:
    void DropOldestLines();

    wxFont m_font;
};

class IGSWindow : public wxWindow
{
public:
    explicit IGSWindow(wxWindow* parent);

    IGSOutputView& View() { return *m_view; }

private:
    IGSOutputView* m_view;
};
