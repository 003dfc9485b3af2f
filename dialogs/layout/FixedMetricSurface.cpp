// The display-free layout surface.

#include "dialogs/layout/FixedMetricSurface.h"

#include <algorithm>

namespace BoxLayout {

// Answers the layout's measuring calls from a table of controls and writes what the layout decides
// into separate maps for a test to read back. Controls have to be added before the layout runs,
// because a move or set-up for an id outside the table is dropped.
void FixedMetricSurface::AddControl(int id, const WideString& text, Size best)
{
    m_controls[id] = {text, best};
}

const ControlSetUp* FixedMetricSurface::SetUpOf(int id) const
{
    auto found = m_setUps.find(id);
    return found == m_setUps.end() ? nullptr : &found->second;
}

int FixedMetricSurface::TextHeight(const WideString& text, int width)
{
    // At least one character per line, so a zero or negative width still gives a usable limit.
    const int perLine = std::max(1, width / CharWidth);
    int lines = 1;
    int column = 0;
    int i = 0;
    const int n = text.Length();
    while (i < n) {
        if (text[i] == u'\n') {
            ++lines;
            column = 0;
            ++i;
            continue;
        }
        int end = i;
        while (end < n && text[end] != u' ' && text[end] != u'\n')
            ++end;
        const int word = end - i;
        // A word that starts a line is not split, however long. At 70 px (10 characters) "hello
        // big world" fills 9 characters with two words and would need 15 for the third, so it
        // takes two lines, 32 px.
        if (column > 0 && column + 1 + word > perLine) {
            ++lines;
            column = 0;
        }
        column += (column > 0 ? 1 : 0) + word;
        i = end < n && text[end] == u' ' ? end + 1 : end;
    }
    return lines * LineHeight;
}

WideString FixedMetricSurface::ControlText(int id)
{
    auto found = m_controls.find(id);
    return found == m_controls.end() ? WideString() : found->second.text;
}

Size FixedMetricSurface::ControlBestSize(int id)
{
    auto found = m_controls.find(id);
    return found == m_controls.end() ? Size{} : found->second.best;
}

void FixedMetricSurface::MoveControl(int id, const Rect& rect)
{
    if (m_controls.count(id) == 0)
        return;
    m_moved[id] = rect;
    ++m_moveCount;
}

void FixedMetricSurface::SetUpControl(int id, const ControlSetUp& setUp)
{
    if (m_controls.count(id) != 0)
        m_setUps[id] = setUp;
}

void FixedMetricSurface::SizeDialog(int width, int height, bool center)
{
    m_dialogSize = {width, height};
    m_centred = center;
}

} // namespace BoxLayout
