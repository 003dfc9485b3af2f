// The board pane window.

#include "display/window/BoardPane.h"

#include "display/ContentBitmap.h"
#include "display/RecordView.h"
#include "display/SoftwareDrawer.h"

BoardPane::BoardPane(wxWindow* parent) : BufferedPane(parent), GoBoardView(&content)
{
    SetName("Board");
    // TODO: clicks play moves and set marks through the board click tracker of the commands
    // once it is on main; until then a click only gives the board the focus.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        event.Skip();
    });
}

BoardPane::~BoardPane() = default;

void BoardPane::ShowRecord(const RecordDisplayData& record)
{
    LoadRecordDisplay(content, record);
    ForgetRedrawn();
    if (BackBuffer().IsEmpty())
        return;
    // Draws the points that changed into the buffer and marks them for the next paint.
    GoBoardView::Update();
}

void BoardPane::InvalidatePoints(int left, int top, int right, int bottom, bool)
{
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
