// IGSWindow: the server pane of the main window, holding IGSOutputView, the read-only rich text
// in which the connection shows the server's lines, the user's own commands and connection
// errors, each in its style, in a monospaced font. The connection writes through IGSOutput;
// the frame's edit commands reach the text through View(). GUI thread only.
#pragma once

#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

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
    // Past MaxCharacters the oldest lines are dropped down to three quarters of it. Inside a
    // Batch the text waits until the batch closes.
    void AppendText(const WideString& text, int style) override;
    // The attributes of style.
    wxTextAttr StyleAttr(int style) const;

    // The characters appended in the batches open now, not yet in the control.
    size_t Gathered() const { return m_gathered; }
    // Whether the end is still to be scrolled into view by an idle pass.
    bool WaitsToShowEnd() const { return m_endPending; }

    // While one lives, what is appended is gathered and goes into the text when it closes: one
    // insertion for all of it, one style per run of lines in one style, one scroll. Each line
    // the toolkit takes on its own costs it a relayout and a scroll, which a server that floods
    // pays thousands of times a second. Batches nest; each one writes out what waits when it
    // closes, so that a wait inside one still shows the lines before it. A batch on a view
    // that goes meanwhile does nothing when it closes.
    class Batch
    {
    public:
        explicit Batch(IGSOutputView& view);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        wxWeakRef<IGSOutputView> m_view;
    };

private:
    // A run of appended text in one style, not yet in the control.
    struct Run
    {
        wxString text;
        int style;
    };

    // Writes the runs waiting into the control.
    void WriteRuns();
    void DropOldestLines();
    // Scrolls the end into view; a hidden control does not scroll, so it waits until shown.
    void ShowEnd();
    bool EndInView();
    void OnIdle(wxIdleEvent& event);
    // The toolkit gives the control its text anew when a frozen window thaws, which shows the
    // text from its top: the end is scrolled into view again.
    void DoThaw() override;

    wxFont m_font;
    std::vector<Run> m_waiting;
    size_t m_gathered = 0;
    int m_batches = 0;
    // The end is to be scrolled into view in an idle pass, tried at most MaxEndTries times.
    static constexpr int MaxEndTries = 20;
    bool m_endPending = false;
    int m_endTries = 0;
};

class IGSWindow : public wxWindow
{
public:
    explicit IGSWindow(wxWindow* parent);

    IGSOutputView& View() { return *m_view; }

private:
    IGSOutputView* m_view;
};
