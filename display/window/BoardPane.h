// BoardPane: the board pane window. It owns a board view model bound to the window: the view
// draws through a drawer on the pane's back buffer (stones shaded per pixel, marks and grid by
// our code), and an update of the shown node redraws only the points whose state changed.
// GUI thread only.
#pragma once

#include <functional>

#include "display/GoBoardView.h"
#include "display/ViewData.h"
#include "display/window/BufferedPane.h"

struct RecordDisplayData;

// What the left mouse button did on the board: the press, a move while it is down (the pane
// holds the mouse capture), the release.
enum class BoardMouseEvent
{
    Press,
    Drag,
    Release,
};

// The keys held at a mouse event; caps is Caps Lock toggled on.
struct BoardMouseKeys
{
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps = false;
    // The press is the second of a double click.
    bool second = false;
};

// Receives the board point under the mouse (381 outside the board) with the keys.
using BoardMouseHandler = std::function<void(BoardMouseEvent, int point, const BoardMouseKeys&)>;
// Receives a right click on a board point with the click's position in the pane.
using BoardMenuHandler = std::function<void(int point, const wxPoint& at)>;

// The view data, made before the view that shows it.
struct BoardPaneContent
{
    ViewData content{19};
};

class BoardPane : private BoardPaneContent, public BufferedPane, public GoBoardView
{
public:
    explicit BoardPane(wxWindow* parent);
    ~BoardPane() override;

    // Shows the record's current node, redrawing the points that changed, or the whole pane
    // when the layout changed (board size, coordinates, caption, font) or full is set.
    void ShowRecord(const RecordDisplayData& record, bool full = false);
    // Takes the record's current node into the view data without drawing, for those who read
    // the labels the board shows (the move tree) before the board is refreshed.
    void LoadRecord(const RecordDisplayData& record);
    // Where the left-button presses, drags and releases go; none drops them.
    void SetMouseHandler(BoardMouseHandler handler) { m_mouseHandler = std::move(handler); }
    // Where a right click on a point goes (the point's context menu); none drops it. A right
    // click off the board or while a left-button press is tracked is ignored.
    void SetMenuHandler(BoardMenuHandler handler) { m_menuHandler = std::move(handler); }
    // The tooltip shown over the board now: the hovered label's text (its description after
    // ':', such as the counts of a matched next move); empty for none.
    const WideString& LabelToolTip() const { return m_toolTip; }

    void InvalidatePoints(int left, int top, int right, int bottom, bool erase) override;
    Drawer* GetBitmapDrawer(Bitmap* bitmap) override;

protected:
    void DrawAll(Drawer& drawer, const PixelRect& rect) override;

private:
    void OnMouse(BoardMouseEvent kind, const wxMouseEvent& event);
    // Shows the tooltip of the label under the pixel; none off the board or at (-1, -1).
    void ShowLabelToolTip(int x, int y);

    BoardMouseHandler m_mouseHandler;
    BoardMenuHandler m_menuHandler;
    // The view laid itself out anew: the bands around the board are to be drawn again too.
    bool m_layoutChanged = false;
    // A press was handed on and its release is still to come.
    bool m_buttonDown = false;
    WideString m_toolTip;
};
