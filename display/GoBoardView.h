// The platform-neutral board view: shows one ViewContent in a rectangle of pixels through a
// Drawer. It keeps its own copy of the content's point state, lays the board out for its
// window, draws single points, the whole board with coordinate bands and caption, redraws
// only the points that changed, and turns pixels into points. The window side derives from
// it and supplies InvalidatePoints and GetBitmapDrawer.
//
// Locks: the view lock (content pointer, cached state, layout; recursive) and the bitmap
// lock (the picture cache and the drawing of one point). The bitmap lock is only ever taken
// inside the view lock or alone.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "board/PointSet.h"
#include "display/ContentBitmap.h"
#include "display/Drawer.h"
#include "display/PixelRect.h"
#include "display/PointMap.h"
#include "display/ViewContent.h"

class GoBoardView
{
public:
    // Shows content (also its home content) and loads it; nothing is laid out yet.
    explicit GoBoardView(ViewContent* content);
    // Detaches the content it shows, which must still exist.
    virtual ~GoBoardView();
    GoBoardView(const GoBoardView&) = delete;
    GoBoardView& operator=(const GoBoardView&) = delete;

    // ---- frame and layout
    // Draws the whole view from the cached state.
    virtual void Paint(Drawer& drawer);
    // The board area widened by the line width on every side.
    virtual PixelRect GetBoardRect() const;
    // Draws point p with its cell's top-left corner at (x, y); text is the label up to ':'.
    virtual void DrawPoint(Drawer& drawer, int x, int y, int p, uint32_t w1, uint32_t w2, int value,
                           const WideString& text);
    // Lays the view out for the window rectangle r; returns the previous view rectangle.
    virtual PixelRect Layout(const PixelRect& r, Drawer& drawer);
    // Marks a rectangle of the view's window for repainting.
    virtual void InvalidatePoints(int left, int top, int right, int bottom, bool erase) = 0;
    // A new drawer on the bitmap, or on the view's window for null; the caller deletes it.
    virtual Drawer* GetBitmapDrawer(Bitmap* bitmap) = 0;
    virtual void DrawCaption(Drawer& drawer);

    // ---- point drawing steps (the cell's top-left corner is x, y)
    virtual void DrawCellShade(Drawer& e, int x, int y, uint32_t w1, uint32_t w2, int value, int p,
                               const WideString& text, int code);
    virtual void DrawEdgeMargin(Drawer& d, int x, int y, uint32_t w1, uint32_t w2, int p, int code);
    virtual void DrawPointGrid(Drawer& e, int x, int y, uint32_t w1, uint32_t w2, int p, const WideString& text);
    virtual void DrawIndicatorDots(Drawer& e, int x, int y, uint32_t w1, uint32_t w2);
    virtual void DrawRedRing(Drawer& e, int x, int y);
    // 1 dark blue, 2 blue; anything else draws nothing.
    virtual void DrawBlueRing(Drawer& e, int x, int y, int which);
    virtual void DrawGreyRing(Drawer& e, int x, int y);
    virtual void DrawPlusMinus(Drawer& e, int x, int y, uint32_t w1, uint32_t w2);
    // Mark colour 1: black lines (light background), 2: white lines (on a black stone).
    virtual void DrawTriangleMark(Drawer& e, int markColor, int x, int y);
    virtual void DrawCrossMark(Drawer& e, int markColor, int x, int y);
    virtual void DrawDiamondMark(Drawer& e, int markColor, int x, int y);
    virtual void DrawSquareMark(Drawer& e, int markColor, int x, int y);
    virtual void DrawSquareFrame(Drawer& e, int x, int y);
    virtual void DrawCross(Drawer& e, int x, int y);
    void DrawIndicatorX(Drawer& e, int code, int x, int y);

    // ---- content and update
    // Shows new content from now on and returns the previous one. The new content starts as
    // a copy of what the view shows; the next Update draws the difference.
    ViewContent* SetViewContent(ViewContent* content);
    ViewContent* GetViewContent() const { return m_content; }
    ViewContent* GetHomeContent() const { return m_homeContent; }
    // Brings the window up to date: lays out again when the board or a display option
    // changed, and redraws exactly the points whose state changed.
    void Update();
    // Copies the content into the cached state without drawing.
    void LoadContent();
    void RelayoutIfChanged();
    void SetLayoutNeeded();
    void ForceRelayout();
    // The view's own bits of a point: stones displayed left and above, point-set membership.
    uint64_t ApplyShadowBits(int p, uint64_t flags) const;
    uint64_t ApplyPointSetBit(int p, uint64_t flags) const;
    // Holds the view lock: an owner changes a content that this view shows from another
    // thread under it.
    std::unique_lock<std::recursive_mutex> LockContent() const;

    // ---- geometry
    void ComputeDisplaySymmetry();
    int GetDisplaySymmetry() const { return m_displaySymmetry; }
    int ToDisplayPoint(int p) const;
    int FromDisplayPoint(int q) const;
    void PointToPixel(int p, int& x, int& y) const;
    // The cell of p, right and bottom inclusive; false for NO_MOVE.
    bool GetPointRect(int p, PixelRect& r) const;
    // True when the pixel lies on the board area; p gets the point under the pixel clamped
    // into the area.
    bool PixelToPoint(int x, int y, int* p) const;
    bool HasToolTip(int p) const;
    // The tooltip of the point: its label without the colour mark when the label was drawn
    // shortened or carries a description after ':'; empty otherwise.
    WideString ToolTipText(int p) const;
    // Size of an edge cell with its share of the margin, from p's own column (row).
    int CellWidth(int p, int& x) const;
    int CellHeight(int p, int& y) const;

    // ---- pictures
    // The cached picture of a kind, made on first use; false in print style or when none
    // can be made.
    bool UseBitmap(int kind, Drawer& drawer);
    // Requires: the bitmap lock is held.
    void DeleteBitmaps();
    const Bitmap* GetBitmap(int kind) const { return m_bitmaps[kind].get(); }

    // ---- cached state, read by contents that copy the view
    uint64_t GetCachedFlags(int p) const { return MakeFlags(m_flags[p][0], m_flags[p][1]); }
    const WideString& GetCachedLabel(int p) const { return m_labels[p]; }
    int GetCachedValue(int p) const { return m_values[p]; }
    const WideString& GetCachedCaption() const { return m_caption; }
    const PointRect& GetShownRect() const { return m_shown; }
    const PointMap& GetPointMap() const { return m_pointMap; }
    const PointMap& GetPointMap2() const { return m_pointMap2; }
    const PointSet& GetPointSet() const { return m_pointSet; }
    int GetBoardSize() const { return m_boardSize; }
    int GetCell() const { return m_cell; }
    int GetLineWidth() const { return m_lineWidth; }
    int GetMargin() const { return m_margin; }
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }
    int GetStarPointRadius() const { return m_starRadius; }
    const PixelRect& GetViewRect() const { return m_viewRect; }
    bool IsLayoutNeeded() const { return m_layoutNeeded; }

protected:
    int Columns() const { return m_shown.right - m_shown.left + 1; }
    int Rows() const { return m_shown.bottom - m_shown.top + 1; }
    // Whether the content's board or a display option differs from the last layout.
    bool LayoutInputsChanged() const;
    void MarkAllChanged();
    // Whether any shown point of the cached state lies on the board: without a game none
    // does, and the board has no coordinates to show.
    bool ShowsBoard() const;
    void MeasureCoordLabels(Drawer& drawer);
    void MeasureCaptionHeight(Drawer& drawer);
    // The label up to its first ':'.
    static WideString ShownText(const WideString& label);
    // A mark without its picture, in lines.
    void DrawMarkLines(Drawer& e, int kind, int markColor, int x, int y);
    // Blends the picture of kind when there is one; false otherwise.
    bool BlendKind(Drawer& e, int kind, int x, int y);

    ViewContent* m_content;
    ViewContent* m_homeContent;
    mutable std::recursive_mutex m_viewLock;
    std::mutex m_bitmapLock;
    uint32_t m_flags[POINT_ARRAY_SIZE][2] = {};
    WideString m_labels[POINT_ARRAY_SIZE];
    int m_values[POINT_ARRAY_SIZE] = {};
    int m_boardSize;
    int m_displaySymmetry = 0;
    uint32_t m_starLines = 0;
    int m_starRadius = 1;
    int m_fontSize;
    bool m_showCoordinates;
    bool m_showCaption;
    bool m_stonesAlike;
    bool m_layoutNeeded = true;
    bool m_relayoutForced = true;
    PointRect m_shown;
    WideString m_caption;
    int m_cell = 1;
    int m_lineWidth = 1;
    int m_margin = 3;
    int m_coordWidth = 0;
    int m_coordHeight = 0;
    int m_captionHeight = 0;
    int m_originX = 0;
    int m_originY = 0;
    PixelRect m_viewRect;
    PointMap m_pointMap;
    PointMap m_pointMap2;
    PointSet m_pointSet;
    std::unique_ptr<Bitmap> m_bitmaps[ContentKind::Count];
};

// Line colour of grid lines and flat-stone outlines: 28, 29, 20, 19 for the blue, red and
// grey marks, else 0.
int MarkColorCode(uint32_t w1, uint32_t w2);
// Exchanges the bits of a and b: a set bit on either side is set on the other; both set
// stay set.
uint32_t SwapFlagPair(uint32_t flags, uint32_t a, uint32_t b);
// Option LibShowColorSwap is set.
bool IsLibShowColorSwapOn();
int CountBits64(uint64_t value);
