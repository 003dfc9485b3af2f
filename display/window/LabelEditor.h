// LabelEditor: the small box that opens over a board point to type its label. Tab and
// Shift+Tab walk right and left, the arrow keys in their direction, each step committing the
// text of the point it leaves; Enter commits and closes. Made once, then shown and hidden;
// while hidden its point is 381 (none). GUI thread only.
#pragma once

#include <wx/textctrl.h>

#include "records/Node.h"

class BoardPane;
class UserInterface;

class LabelEditor : public wxTextCtrl
{
public:
    static constexpr int kClosed = 381;

    LabelEditor(BoardPane& board, UserInterface& ui);

    // Commits the open text unless discard is set, then closes for point 381 or opens at
    // point with its label (or, with suggest, the label the editor proposes).
    void EditLabel(int point, bool suggest, bool discard);
    int Point() const { return m_point; }

private:
    void OnKey(wxKeyEvent& event);
    void Place();

    BoardPane& m_board;
    UserInterface& m_ui;
    int m_point = kClosed;
    Node m_node;
};
