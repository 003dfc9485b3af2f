// The box layout on a wx dialog.

#include "dialogs/WxLayoutSurface.h"
#include "dialogs/DialogText.h"

#include "dialogs/DialogControls.h"
#include "platform/gui/WxText.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace {

// A screen context with the GUI font: every dialog uses that font, so any context does.
class FontContext
{
public:
    FontContext() { m_dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)); }
    wxScreenDC& operator*() { return m_dc; }
    wxScreenDC* operator->() { return &m_dc; }

private:
    wxScreenDC m_dc;
};

} // namespace

BoxLayout::BaseUnits WxLayoutSurface::GetBaseUnits()
{
    static const BoxLayout::BaseUnits units = [] {
        FontContext dc;
        const int alphabet = dc->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").GetWidth();
        return BoxLayout::ComputeBaseUnits(alphabet, dc->GetCharHeight(), dc->GetPPI().GetWidth());
    }();
    return units;
}

int WxLayoutSurface::TextWidth(const WideString& text)
{
    FontContext dc;
    wxCoord width = 0, height = 0;
    dc->GetMultiLineTextExtent(ToWxText(text), &width, &height);
    return width;
}

int WxLayoutSurface::TextHeight(const WideString& text, int width)
{
    // Greedy word wrap, as the platform's word-break drawing does; a word longer than the
    // width stands on a line of its own.
    FontContext dc;
    const int lineHeight = dc->GetCharHeight();
    int lines = 0;
    wxString all = ToWxText(text);
    for (const wxString& paragraph : wxSplit(all, '\n', 0)) {
        ++lines;
        wxString line;
        for (const wxString& word : wxSplit(paragraph, ' ', 0)) {
            const wxString candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && dc->GetTextExtent(candidate).GetWidth() > width) {
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
        }
    }
    return std::max(lines, 1) * lineHeight;
}

wxWindow* WxLayoutSurface::Control(int id)
{
    return FindControl(m_dialog, id);
}

WideString WxLayoutSurface::ControlText(int id)
{
    wxWindow* control = Control(id);
    return control ? ControlTextOf(*control) : WideString();
}

BoxLayout::Size WxLayoutSurface::ControlBestSize(int id)
{
    wxWindow* control = Control(id);
    if (!control)
        return {};
    const wxSize best = control->GetBestSize();
    return {best.GetWidth(), best.GetHeight()};
}

void WxLayoutSurface::MoveControl(int id, const BoxLayout::Rect& rect)
{
    if (wxWindow* control = Control(id))
        control->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
}

void WxLayoutSurface::SetUpControl(int id, const BoxLayout::ControlSetUp& setUp)
{
    // GTK's drop-down lists size their pop-up themselves, and links keep their clickable area
    // with their window: only the text limit has something to set.
    if (setUp.textLimit > 0)
        if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(id)))
            edit->SetMaxLength(setUp.textLimit);
}

void WxLayoutSurface::SizeDialog(int width, int height, bool center)
{
    m_dialog.SetClientSize(width, height);
    if (!m_dialog.IsTopLevel()) {
        m_dialog.SetMinClientSize(wxSize(width, height));
        return;
    }
    if (center)
        m_dialog.CentreOnParent();
}
