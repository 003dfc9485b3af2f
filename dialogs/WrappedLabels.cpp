// Labels broken at the width of their wrapped box.

#include "dialogs/WrappedLabels.h"

#include "dialogs/DialogControls.h"
#include "dialogs/WxLayoutSurface.h"

#include <wx/stattext.h>

namespace {

// Chinese, Japanese and Korean text has no blanks between its words: a line may end between
// any two of its characters.
bool IsIdeographic(wxUniChar c)
{
    const auto code = c.GetValue();
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// Closing marks stay at the end of the line before them.
bool MayStartLine(wxUniChar c)
{
    static const wxString closing = wxString::FromUTF8("、。，．：；！？）」』】〉》・ー.,:;!?)");
    return closing.Find(c) == wxNOT_FOUND;
}

// Breaks text greedily at blanks and between ideographs so that each line fits width; a
// word wider than width keeps its line.
wxString WrapText(const wxWindow& window, const wxString& text, int width)
{
    wxString wrapped;
    wxString line;
    size_t lastBreak = wxString::npos; // in line: where the line may end
    bool breakAtBlank = false;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\n') {
            wrapped += line + "\n";
            line.clear();
            lastBreak = wxString::npos;
            continue;
        }
        if (c == ' ') {
            lastBreak = line.length();
            breakAtBlank = true;
        } else if (!line.empty() && MayStartLine(c) &&
                   (IsIdeographic(c) || IsIdeographic(line[line.length() - 1]))) {
            lastBreak = line.length();
            breakAtBlank = false;
        }
        line += c;
        if (window.GetTextExtent(line).x <= width || lastBreak == wxString::npos || lastBreak == 0)
            continue;
        wrapped += line.Left(lastBreak) + "\n";
        line = line.Mid(lastBreak + (breakAtBlank ? 1 : 0));
        lastBreak = wxString::npos;
    }
    return wrapped + line;
}

} // namespace

void WrapLabel(wxWindow& window, int controlId, int widthDU)
{
    auto* label = dynamic_cast<wxStaticText*>(FindControl(window, controlId));
    if (!label)
        return;
    WxLayoutSurface surface(window);
    const int width = widthDU * surface.GetBaseUnits().baseX / 4;
    label->SetLabel(WrapText(*label, label->GetLabel(), width));
    // A label that keeps its size keeps the best size it was first measured with, too.
    label->InvalidateBestSize();
}
