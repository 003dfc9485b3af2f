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
    SetInsertionPoint(GetLastPosition());
    ShowPosition(GetLastPosition());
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
