// The server pane and its output text.
#include "display/window/IGSWindow.h"

#include <wx/sizer.h>

#include "platform/gui/WxText.h"

IGSOutputView::IGSOutputView(wxWindow* parent)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1, 1),
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxVSCROLL | wxBORDER_STATIC),
      m_font(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE))
{
    SetName("Server Output");
    SetFont(m_font);
    Bind(wxEVT_IDLE, &IGSOutputView::OnIdle, this);
}

bool IGSOutputView::EndInView()
{
    const wxPoint end = PositionToCoords(GetLastPosition());
    // A toolkit that cannot tell is taken at its word.
    return end == wxDefaultPosition || (end.y >= 0 && end.y <= GetClientSize().GetHeight());
}

void IGSOutputView::ShowEnd()
{
    SetInsertionPoint(GetLastPosition());
    ShowPosition(GetLastPosition());
    if (!IsShownOnScreen())
    {
        m_endTries = 0;
        m_endPending = true;
        return;
    }
    // A control shown again has not laid its lines out yet, and the toolkit drops a scroll to
    // a line it has not laid out: the scroll bar is moved to the end instead. A few idle
    // passes try again; a control too small for one line never sees its end.
    if (!EndInView())
        SetScrollPos(wxVERTICAL, GetScrollRange(wxVERTICAL));
    m_endPending = !EndInView() && ++m_endTries < MaxEndTries;
    if (!m_endPending)
        m_endTries = 0;
}

void IGSOutputView::DoThaw()
{
    wxTextCtrl::DoThaw();
    // A thawed control gets its text anew and shows it from the top.
    m_endTries = 0;
    m_endPending = true;
}

void IGSOutputView::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // Lines came while the server window was hidden (as it is during a game), or the frame
    // was laid out: the newest lines are shown, not the top.
    if (m_endPending && IsShownOnScreen())
        ShowEnd();
}

wxTextAttr IGSOutputView::StyleAttr(int style) const
{
    // The whole font goes with each style: a style that named only the weight would fall back
    // to the toolkit's default family.
    switch (style) {
    case IGSOutput::Sent: return wxTextAttr(wxColour(0, 0, 255), wxNullColour, m_font.Bold());
    case IGSOutput::Error: return wxTextAttr(wxColour(255, 0, 0), wxNullColour, m_font.Bold());
    default: return wxTextAttr(*wxBLACK, wxNullColour, m_font);
    }
}

void IGSOutputView::AppendText(const WideString& text, int style)
{
    wxString added = ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
    // The toolkit refuses a whole insertion that holds a NUL, and with it every line gathered
    // with that one.
    added.Replace(wxString(1, wxUniChar(0)), wxString());
    if (added.empty())
        return;
    m_gathered += added.length();
    if (!m_waiting.empty() && m_waiting.back().style == style)
        m_waiting.back().text += added;
    else
        m_waiting.push_back({std::move(added), style});
    if (m_batches == 0)
        WriteRuns();
}

IGSOutputView::Batch::Batch(IGSOutputView& view) : m_view(&view)
{
    ++view.m_batches;
}

IGSOutputView::Batch::~Batch()
{
    if (!m_view)
        return;
    --m_view->m_batches;
    m_view->WriteRuns();
}

void IGSOutputView::WriteRuns()
{
    if (m_waiting.empty())
        return;
    wxString all;
    for (const Run& run : m_waiting)
        all += run.text;
    long from = GetLastPosition();
    SetInsertionPointEnd();
    WriteText(all);
    for (const Run& run : m_waiting) {
        const long to = from + static_cast<long>(run.text.length());
        SetStyle(from, to, StyleAttr(run.style));
        from = to;
    }
    m_waiting.clear();
    m_gathered = 0;
    if (GetLastPosition() > MaxCharacters)
        DropOldestLines();
    ShowEnd();
}

void IGSOutputView::DropOldestLines()
{
    long cut = GetLastPosition() - MaxCharacters / 4 * 3;
    long column = 0, line = 0;
    // To the start of the next line, so that no line is left cut; a text without a line end
    // there is cut where it is.
    if (PositionToXY(cut, &column, &line) && column > 0) {
        const long next = XYToPosition(0, line + 1);
        if (next > 0)
            cut = next;
    }
    Remove(0, cut);
}

IGSWindow::IGSWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE),
      m_view(new IGSOutputView(this))
{
    SetName("Server Window");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}
