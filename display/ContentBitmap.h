// Pictures of what the board draws at a point (stones, small stones, marks, rings, the stone
// shadow, the star-point dot), rendered once per cell size with an alpha channel and then
// copied or blended for every point that shows them. Rendering works on a canvas four times
// the cell size, reduced 4:1; a second, black-on-white pass of the same shapes gives the
// alpha channel.
#pragma once

#include "display/Colors.h"
#include "display/Drawer.h"
#include "display/PixelImage.h"

// The largest cell size a picture is made for.
constexpr int MaxContentCellSize = 200;

// What a picture shows.
namespace ContentKind {
enum : int
{
    Cell = 0,          // blank, opaque: the picture a point is composed in
    StarPoint = 1,
    BlackStone = 2,
    WhiteStone = 3,
    SmallBlackStone = 4,
    SmallWhiteStone = 5,
    TriangleBlack = 6,
    TriangleWhite = 7,
    DiamondBlack = 8,
    DiamondWhite = 9,
    CrossBlack = 10,
    CrossWhite = 11,
    RedRing = 12,
    DarkBlueRing = 13,
    BlueRing = 14,
    GreyRing = 15,
    Shadow = 16,
    Count = 17,
};
}

class SoftwareDrawer;

class ContentBitmap : public Bitmap
{
public:
    // Renders kind at cellSize (1 to MaxContentCellSize). background is recorded only.
    ContentBitmap(int kind, RGBValue background, int cellSize);

    int Kind() const { return m_kind; }
    int CellSize() const { return m_cell; }
    RGBValue Background() const { return m_background; }
    // cell x cell pixels, colour premultiplied by alpha.
    const PixelImage& Picture() const { return m_picture; }
    PixelImage& Picture() { return m_picture; }

    // Draws the kind on the canvas (side 4 x cell), normal or mask pass.
    void DrawContent(PixelImage& canvas, bool mask) const;

private:
    int m_kind;
    RGBValue m_background;
    int m_cell;
    PixelImage m_picture;
};

// Line width of the marks on the canvas of a cell size.
int MarkPenWidth(int cellSize);

// The reflection term of one pixel of a shaded stone at (x, y) in half-pixel units from the
// centre, on a sphere of radius r; also the cosine of incidence and the depth (0 at the
// top, 1 at the rim).
float CalcCosAngleReflection2View(int x, int y, int r, float& incidence, float& depth);

// Writes every pixel of a square canvas of side d with the shaded stone of code 2 (black)
// or 3 (white); other codes leave the canvas unchanged.
void DrawShadedStone(PixelImage& canvas, int code, bool outline);

// A step of the stone drawing failed: flat stones from now on (option StoneQuality 0, saved
// at once); the first time in a run also message 591 and a failure report naming the step.
void StoneDrawingFailed(const char* step);
