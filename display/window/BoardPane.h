// BoardPane: the board pane window. It owns a board view model bound to the window: the view
// draws through a drawer on the pane's back buffer (stones shaded per pixel, marks and grid by
// our code), and an update of the shown node redraws only the points whose state changed.
// GUI thread only.
#pragma once

#include "display/GoBoardView.h"
#include "display/ViewData.h"
#include "display/window/BufferedPane.h"

struct RecordDisplayData;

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

    // Shows the record's current node, redrawing the points that changed.
    void ShowRecord(const RecordDisplayData& record);

    void InvalidatePoints(int left, int top, int right, int bottom, bool erase) override;
    Drawer* GetBitmapDrawer(Bitmap* bitmap) override;

protected:
    void DrawAll(Drawer& drawer, const PixelRect& rect) override;
};
