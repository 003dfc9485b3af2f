// The drawing surface of the board view model. It knows nothing of boards: it fills
// rectangles, draws circles, pies, lines and text, hands out and draws cached point pictures,
// and turns colour codes into RGB values under its colour mode (pale, dark). A drawer lives
// for one drawing pass. Coordinates are device pixels; rectangles are left, top, right,
// bottom with right and bottom exclusive.
#pragma once

#include "display/Colors.h"
#include "foundation/WideString.h"

// A cached square picture of one point content, made by Drawer::CreateBitmap and owned by
// its caller.
class Bitmap
{
public:
    virtual ~Bitmap() = default;
};

// Directions of DrawPie: neighbour offsets on a board row of 20.
namespace PieDirection {
enum : int
{
    West = -1,
    East = 1,
    North = -20,
    South = 20,
    NorthWest = -21,
    NorthEast = -19,
    SouthWest = 19,
    SouthEast = 21,
};
}

// Text alignment of DrawText.
enum class TextAlign : int
{
    Left = 0,
    Centre = 1,
    Right = 2,
};

class Drawer
{
public:
    virtual ~Drawer() = default;

    // Marks the rectangle of the drawer's window for repainting; nothing without a window.
    virtual void InvalidateRect(int left, int top, int right, int bottom, bool erase) = 0;
    // A border width of 1 or more draws a black border of that width inside the rectangle.
    virtual void FillRectRGB(int left, int top, int right, int bottom, RGBValue rgb, int border) = 0;
    // Codes 10 to 15 fill their hatch pattern and ignore the border.
    virtual void FillRect(int left, int top, int right, int bottom, int code, int border) = 0;
    // Filled circle in the square at left, top; diameters below 5 fill a square instead.
    virtual void DrawCircle(int left, int top, int diameter, int fillCode, int penWidth, int penCode) = 0;
    // Outline of the given width, drawn inward.
    virtual void FrameRect(int left, int top, int right, int bottom, int code, int width) = 0;
    // Board colour with a diagonal-cross hatch: negative levels lighten, positive ones darken.
    virtual void ShadeRect(int left, int top, int right, int bottom, int level) = 0;
    virtual void GradientRect(int left, int top, int right, int bottom, RGBValue from, RGBValue to,
                              bool vertical) = 0;
    // Pie of the circle in the square at left, top, counter-clockwise from start to end
    // (PieDirection values); diameters of 4 and below fill a square instead.
    virtual void DrawPie(int left, int top, int diameter, int fillCode, int penWidth, int start, int end) = 0;
    // Solid line; the end point itself is not drawn.
    virtual void DrawLine(int x1, int y1, int x2, int y2, int code, int width) = 0;
    // One line of text vertically centred in the box. A leading '*', '-' or '`' picks red,
    // mauve or purple and is not shown; a three-digit number too wide for the box shows its
    // last two digits. shortened (may be null) tells whether the text was cut.
    virtual void DrawText(int left, int top, int right, int bottom, const WideString& text, TextAlign align,
                          bool ellipsis, bool white, bool fillBackground, bool* shortened) = 0;
    virtual void GetTextExtent(const WideString& text, int& width, int& height) = 0;
    // Makes the board font of the given size in points current; the third argument has no
    // effect.
    virtual void SelectFont(bool negativeHeight, int points, int unused = 0) = 0;
    virtual void SelectSystemFont(int height) = 0;
    // Drawing for paper: a printer drawer, or option PrintOnScreen set.
    virtual bool IsPrintStyle() = 0;
    virtual void SetColorMode(bool pale, bool dark) = 0;

    void FillSquare(int left, int top, int size, int code, int border)
    {
        FillRect(left, top, left + size, top + size, code, border);
    }
    virtual void FillSolidRGB(int left, int top, int right, int bottom, RGBValue rgb)
    {
        FillRectRGB(left, top, right, bottom, rgb, 0);
    }
    virtual void FillSolid(int left, int top, int right, int bottom, int code)
    {
        FillRect(left, top, right, bottom, code, 0);
    }
    void HorzLineRGB(int x, int y, int length, RGBValue rgb, int width)
    {
        FillSolidRGB(x, y, x + length, y + width, rgb);
    }
    void HorzLine(int x, int y, int length, int code, int width) { FillSolid(x, y, x + length, y + width, code); }
    void VertLineRGB(int x, int y, int length, RGBValue rgb, int width)
    {
        FillSolidRGB(x, y, x + width, y + length, rgb);
    }
    void VertLine(int x, int y, int length, int code, int width) { FillSolid(x, y, x + width, y + length, code); }

    // The content kind rendered at the cell size; null above 200 pixels or on failure.
    virtual Bitmap* CreateBitmap(int kind, int backgroundCode, int cellSize) = 0;
    // Copies the picture's square to left, top.
    virtual void DrawBitmap(int left, int top, const Bitmap& bitmap) = 0;
    // Blends the picture by its alpha, at 170/255 when pale; only drawers into a Bitmap blend.
    virtual void BlendBitmap(int left, int top, const Bitmap& bitmap) = 0;
    virtual int TwipsToPixels(int twips) = 0;
    virtual void SetBrushOrigin(int x, int y) = 0;
    virtual RGBValue ColorOf(int code) = 0;
};

// The part of DrawText that is the same on every surface: strips the colour character and
// returns the text that is drawn; color is the colour character's, else white or black.
WideString LabelTextAndColor(Drawer& drawer, const WideString& text, bool white, RGBValue& color);
// The left edge of a text width wide, aligned in the box from left to right.
int AlignedTextLeft(int left, int right, int width, TextAlign align);
// A text of exactly three leading digits (followed by a non-digit or the end) loses its first
// digit; true when it did.
bool DropFirstOfThreeDigits(WideString& text);
// Circles and pies below this diameter are drawn as filled squares on every surface.
constexpr int kSmallestRoundShape = 5;
// The width of a circle's or pie's square: a filled shape without a pen reaches one pixel
// further; an unfilled one without a pen gets a one-pixel pen.
int RoundShapeExtent(int diameter, int fillCode, int& penWidth);
// The hatch of the board's pattern codes 10 to 15: pattern bit 1 "\", bit 2 "/", and the colour
// code of its lines; false for any other code, which is filled plainly.
bool PatternHatch(int code, int& pattern, int& lineCode);
// The colour of a shaded rectangle's hatch lines over the background, by shade level.
RGBValue ShadeHatchColor(RGBValue background, int level);
// Fits the text to a box of boxWidth as every surface's DrawText does: a three-digit number
// loses its first digit when it does not fit, a centred text too wide for the box is set left,
// and with ellipsis a text still too wide ends in "...". width and height are the extent of
// the text as it will be drawn; shortened, when given, says whether any of that happened.
void FitTextToBox(Drawer& drawer, WideString& shown, int boxWidth, TextAlign& align, bool ellipsis, int& width,
                  int& height, bool* shortened);
