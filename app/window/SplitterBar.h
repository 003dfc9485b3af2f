// SplitterBar: the bar between two panes (or beside the side column) that the user drags; on
// release it tells the frame how far it moved, and the frame lays the panes out again within
// their limits.
#pragma once

#include <functional>

#include <wx/window.h>

class SplitterBar : public wxWindow
{
public:
    // vertical: the bar runs top to bottom and moves sideways (the main splitter).
    // dropped(delta): the distance of the drag, in pixels along the moving direction.
    SplitterBar(wxWindow* parent, bool vertical, std::function<void(int delta)> dropped);

private:
    int Along(const wxPoint& screen) const { return m_vertical ? screen.x : screen.y; }

    bool m_vertical;
    std::function<void(int)> m_dropped;
    int m_start = 0;
    bool m_dragging = false;
};
