// What the box layout needs of a dialog: its base units, text measurement, its controls'
// texts and best sizes, moving them, and sizing the dialog. The window side implements it on
// a wx dialog (WxLayoutSurface); FixedMetricSurface serves tests without a display. Every
// operation on a control id that the dialog does not have is harmless: no text, no move.
#pragma once

#include "foundation/WideString.h"

namespace BoxLayout {

struct Size
{
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const Rect&) const = default;
};

// The two base units of dialog units and the large-fonts flag.
struct BaseUnits
{
    int baseX = 0;
    int baseY = 0;
    bool largeFonts = false;
};

// a × b / c rounded to the nearest integer, halves away from zero, computed without
// overflow; -1 when c is 0 (as the platform call it stands for).
int MulDiv(int a, int b, int c);

// The base units from the dialog font: alphabetWidth is the pixel width of the 52 Latin
// letters, fontHeight the font's height, pixelsPerInch the screen's horizontal resolution.
BaseUnits ComputeBaseUnits(int alphabetWidth, int fontHeight, int pixelsPerInch);

// What a box kind sets on its control after moving it.
struct ControlSetUp
{
    int visibleItems = 0;    // drop-down lists: the least number of rows the list shows
    int textLimit = 0;       // edits: the most characters, 0 for no limit
    bool isLink = false;     // labels shown as links: the clickable area follows the label
};

class LayoutSurface
{
public:
    virtual ~LayoutSurface() = default;

    virtual BaseUnits GetBaseUnits() = 0;
    // Single-line width of a text in pixels, in the dialog font.
    virtual int TextWidth(const WideString& text) = 0;
    // Height in pixels of a text wrapped at width pixels.
    virtual int TextHeight(const WideString& text, int width) = 0;
    // The control's current text; empty for a control without text or an unknown id.
    virtual WideString ControlText(int id) = 0;
    // The least size the toolkit needs to show the control; 0 × 0 for an unknown id.
    virtual Size ControlBestSize(int id) = 0;
    virtual void MoveControl(int id, const Rect& rect) = 0;
    virtual void SetUpControl(int id, const ControlSetUp& setUp) = 0;
    // Gives the dialog a client area of width × height pixels; with center, centres it on
    // its parent, else keeps the client area's position.
    virtual void SizeDialog(int width, int height, bool center) = 0;
};

} // namespace BoxLayout
