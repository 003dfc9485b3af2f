// The board view on a picture in memory.
#include "display/ImageBoardView.h"

#include "display/SoftwareDrawer.h"

ImageBoardView::ImageBoardView(ViewContent* content, int width, int height)
    : GoBoardView(content), m_window(width, height, MakePixel(255, 255, 255))
{
}

void ImageBoardView::PaintAll()
{
    std::unique_ptr<Drawer> drawer(GetBitmapDrawer(nullptr));
    Layout(WindowRect(), *drawer);
    // Takes the content's point maps and point set, which only an update reads.
    Update();
    Paint(*drawer);
}

void ImageBoardView::ClearRecords()
{
    m_drawn.clear();
    m_invalidated.clear();
}

void ImageBoardView::InvalidatePoints(int left, int top, int right, int bottom, bool)
{
    m_invalidated.push_back({left, top, right, bottom});
}

Drawer* ImageBoardView::GetBitmapDrawer(Bitmap* bitmap)
{
    if (bitmap == nullptr)
    {
        auto* drawer = new SoftwareDrawer(m_window);
        drawer->LogTouchedTo(&m_drawn);
        return drawer;
    }
    auto* content = dynamic_cast<ContentBitmap*>(bitmap);
    if (content == nullptr)
        return nullptr;
    return new SoftwareDrawer(content->Picture(), true);
}
