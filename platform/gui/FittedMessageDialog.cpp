// The message box fitted to the screen.

#include "platform/gui/FittedMessageDialog.h"

#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace {

int Width(const wxWindow& measure, const wxString& text)
{
    return measure.GetTextExtent(text).x;
}

// How many characters of the start of word fit width (at least one): up to and with the last
// separator of a path among them when there is one, so that a path breaks between its parts.
size_t FittingStart(const wxString& word, int width, const wxWindow& measure)
{
    size_t fits = 1;
    size_t tooMany = word.length() + 1;
    while (fits + 1 < tooMany) {
        const size_t middle = (fits + tooMany) / 2;
        if (Width(measure, word.Left(middle)) <= width)
            fits = middle;
        else
            tooMany = middle;
    }
    const size_t separator = word.find_last_of("/\\", fits - 1);
    return separator != wxString::npos && separator > 0 ? separator + 1 : fits;
}

} // namespace

wxString WrapToWidth(const wxString& text, int width, const wxWindow& measure)
{
    wxString wrapped;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            wrapped += '\n';
        const wxString& line = lines[n];
        const size_t start = line.find_first_not_of(' ');
        if (start == wxString::npos || Width(measure, line) <= width) {
            wrapped += line;
            continue;
        }
        const wxString indent = line.Left(start);
        const int room = width - Width(measure, indent);
        wxString current = indent;
        bool holdsWord = false;
        for (const wxString& word : wxSplit(line.Mid(start), ' ', '\0')) {
            const wxString longer = holdsWord ? current + ' ' + word : current + word;
            if (Width(measure, longer) <= width) {
                current = longer;
                holdsWord = true;
                continue;
            }
            if (holdsWord)
                wrapped += current + '\n';
            // A word wider than a whole line (a path) is broken where it must be.
            wxString rest = word;
            while (!rest.empty() && Width(measure, rest) > room) {
                const size_t cut = FittingStart(rest, room, measure);
                wrapped += indent + rest.Left(cut) + '\n';
                rest = rest.Mid(cut);
            }
            current = indent + rest;
            holdsWord = true;
        }
        wrapped += current;
    }
    return wrapped;
}

void FittedMessageDialog::LayOut()
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    DoCreateMsgdialog();
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect area = wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
    const int mostWidth = area.width * 2 / 3;
    const int mostHeight = area.height * 2 / 3;
    // The generic layout: a label for each line of the text, all in one sizer.
    std::vector<wxStaticText*> labels;
    for (wxWindow* child : GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            labels.push_back(label);
    wxSizer* lines = labels.empty() ? nullptr : labels.front()->GetContainingSizer();
    if (!lines)
        return;
    int widest = 0;
    for (wxStaticText* label : labels)
        widest = std::max(widest, label->GetBestSize().x);
    if (widest <= mostWidth && lines->GetMinSize().y <= mostHeight)
        return;
    const wxString text = WrapToWidth(GetFullMessage(), mostWidth, *labels.front());
    lines->Clear(true);
    auto* label = new wxStaticText(this, wxID_ANY, text);
    const wxSize best = label->GetBestSize();
    if (best.y <= mostHeight) {
        lines->Add(label);
    } else {
        // Too tall for the screen: the text scrolls in a part of the box.
        auto* scroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        label->Reparent(scroller);
        auto* inside = new wxBoxSizer(wxVERTICAL);
        inside->Add(label);
        scroller->SetSizer(inside);
        scroller->SetScrollRate(0, GetCharHeight());
        scroller->SetMinSize(wxSize(best.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scroller), mostHeight));
        lines->Add(scroller);
    }
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

int FittedMessageDialog::ShowModal()
{
    LayOut();
    return wxMessageDialogBase::ShowModal();
}
