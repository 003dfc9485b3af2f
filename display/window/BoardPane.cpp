// The board pane window.

#include "display/window/BoardPane.h"

#include "display/ContentBitmap.h"
#include "display/RecordView.h"
#include "display/SoftwareDrawer.h"
#include "display/window/PaneText.h"

#include <wx/utils.h>

BoardPane::BoardPane(wxWindow* parent) : BufferedPane(parent), GoBoardView(&content)
{
    SetName("Board");
    // The toolkit makes the second press of a quick pair a double click; it is a press of its
    // own all the same, or the second of two quick clicks would play or mark nothing.
    auto press = [this](wxMouseEvent& event) {
        SetFocus();
        OnMouse(BoardMouseEvent::Press, event);
    };
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (m_buttonDown)
            OnMouse(BoardMouseEvent::Drag, event);
        else
            ShowLabelToolTip(event.GetX(), event.GetY());
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        ShowLabelToolTip(-1, -1);
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (m_buttonDown)
            OnMouse(BoardMouseEvent::Release, event);
        event.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        int point = NO_MOVE;
        if (m_buttonDown || !m_menuHandler || !PixelToPoint(event.GetX(), event.GetY(), &point))
            return;
        m_menuHandler(point, event.GetPosition());
    });
    // A capture taken away (another window popped up) ends the click off the board.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (!m_buttonDown)
            return;
        m_buttonDown = false;
        if (m_mouseHandler)
            m_mouseHandler(BoardMouseEvent::Release, NO_MOVE, BoardMouseKeys{});
    });
}

void BoardPane::OnMouse(BoardMouseEvent kind, const wxMouseEvent& event)
{
    if (!m_mouseHandler)
        return;
    int point = NO_MOVE;
    if (!PixelToPoint(event.GetX(), event.GetY(), &point))
        point = NO_MOVE;
    BoardMouseKeys keys;
    keys.shift = event.ShiftDown();
    keys.ctrl = event.ControlDown();
    keys.alt = event.AltDown();
    keys.caps = wxGetKeyState(WXK_CAPITAL);
    keys.second = event.ButtonDClick(wxMOUSE_BTN_LEFT);
    if (kind == BoardMouseEvent::Press)
    {
        m_buttonDown = true;
        if (!HasCapture())
            CaptureMouse();
    }
    else if (kind == BoardMouseEvent::Release)
    {
        m_buttonDown = false;
        if (HasCapture())
            ReleaseMouse();
    }
    m_mouseHandler(kind, point, keys);
}

void BoardPane::ShowLabelToolTip(int x, int y)
{
    int point = NO_MOVE;
    WideString text;
    if (x >= 0 && y >= 0 && PixelToPoint(x, y, &point))
        text = ToolTipText(point);
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    if (text.IsEmpty())
        UnsetToolTip();
    else
        SetToolTip(PaneText(text));
}

BoardPane::~BoardPane() = default;

void BoardPane::LoadRecord(const RecordDisplayData& record)
{
    LoadRecordDisplay(content, record);
}

void BoardPane::ShowRecord(const RecordDisplayData& record, bool full)
{
    LoadRecord(record);
    ForgetRedrawn();
    if (BackBuffer().IsEmpty())
        return;
    // Draws the points that changed into the buffer and marks them for the next paint.
    GoBoardView::Update();
    // A new layout moves the board: the coordinates, the margins and the edges that the old
    // board covered are drawn only by a paint of the whole view.
    if (full || m_layoutChanged)
        RedrawAll();
    m_layoutChanged = false;
}

void BoardPane::InvalidatePoints(int left, int top, int right, int bottom, bool erase)
{
    if (erase)
        m_layoutChanged = true;
    InvalidateBuffer(left, top, right, bottom);
}

Drawer* BoardPane::GetBitmapDrawer(Bitmap* bitmap)
{
    if (bitmap == nullptr)
        return NewBufferDrawer();
    auto* picture = dynamic_cast<ContentBitmap*>(bitmap);
    return picture ? new SoftwareDrawer(picture->Picture(), true) : nullptr;
}

void BoardPane::DrawAll(Drawer& drawer, const PixelRect& rect)
{
    GoBoardView::Layout(rect, drawer);
    GoBoardView::Update();
    Paint(drawer);
}
