// What the board view reads of a position: per point two 32-bit flag words (read together
// with word 1 in the low half), a label and a shade value; for the board its size, the shown
// and region rectangles, a caption, two point maps and a highlighted point set.
// ViewData is the one implementation.
#pragma once

#include <cstdint>

#include "board/Point.h"
#include "board/PointSet.h"
#include "display/PointMap.h"
#include "foundation/WideString.h"

class GoBoardView;

// Bits of flag word 1.
namespace Flag1 {
enum : uint32_t
{
    Black = 0x1,          // black stone; on an empty point a black half disc
    White = 0x2,          // white stone; both bits: a disc half black, half white
    Empty = 0x4,          // empty intersection: grid lines and star point
    RedDot = 0x8,
    BlueDot = 0x10,
    GreenDot = 0x20,
    YellowDot = 0x40,
    BlackDot = 0x80,
    WhiteDot = 0x100,
    SquareDots = 0x200,   // indicators as squares
    Background14 = 0x400, // with a territory bit the variants 10 to 13
    Background25 = 0x800,
    Background31 = 0x1000,
    Background34 = 0x2000,
    WhiteArea = 0x4000,   // both area bits: shaded by the number in the label
    BlackArea = 0x8000,
    Minus = 0x10000,      // dead stone
    Plus = 0x20000,
    Triangle = 0x40000,
    CrossMark = 0x80000,
    Square = 0x100000,
    Diamond = 0x200000,
    Pale = 0x400000,
    Dark = 0x800000,
    OutlineWest = 0x1000000,   // towards p - 1
    OutlineNorth = 0x2000000,  // towards p - 20
    OutlineEast = 0x4000000,   // towards p + 1
    OutlineSouth = 0x8000000,  // towards p + 20
    SmallBlack = 0x10000000,
    SmallWhite = 0x20000000,
    SmallGrey = 0x40000000,
    KeepLabel = 0x80000000,    // ClearLabels keeps the label's first word
};
}

// Bits of flag word 2.
namespace Flag2 {
enum : uint32_t
{
    OrangeDot = 0x1,
    RedMark = 0x2,        // red ring on a stone, red grid lines on an empty point
    Background15 = 0x4,
    Background14 = 0x8,
    Shown = 0x10,         // on the board and shown
    DashedFrame = 0x20,
    NoStarPoint = 0x40,
    DarkVariant = 0x80,
    GreyDot = 0x100,
    GreyMark = 0x400,
    InPointSet = 0x800,   // computed by the view
    BlueOutlineWest = 0x1000,
    BlueOutlineNorth = 0x2000,
    BlueOutlineEast = 0x4000,
    BlueOutlineSouth = 0x8000,
    DarkBlueMark = 0x10000,
    BlueMark = 0x20000,
    ShadowFromLeft = 0x40000,  // computed by the view
    ShadowFromAbove = 0x80000, // computed by the view
    IndicatorX = 0x100000,
    PaleStone = 0x200000,
    Shortened = 0x20000000,    // computed by the view
    Changed = 0x40000000,      // computed by the view
    RedCross = 0x80000000,
};
}

inline uint64_t MakeFlags(uint32_t word1, uint32_t word2)
{
    return static_cast<uint64_t>(word1) | (static_cast<uint64_t>(word2) << 32);
}
inline uint32_t Word1(uint64_t flags) { return static_cast<uint32_t>(flags); }
inline uint32_t Word2(uint64_t flags) { return static_cast<uint32_t>(flags >> 32); }

class ViewContent
{
public:
    virtual ~ViewContent() = default;

    virtual int GetBoardSize() const = 0;
    virtual const PointRect& GetShownRect() const = 0;
    virtual const PointRect& GetRegionRect() const = 0;
    virtual const WideString& GetCaption() const = 0;
    // Side to play appended by diagram export: 1 Black, 2 White, 4 none.
    virtual int GetCaptionMode() const = 0;
    virtual bool GetFlag() const = 0;
    virtual uint64_t GetPointFlags(int p) const = 0;
    virtual const WideString& GetLabel(int p) const = 0;
    virtual int GetPointValue(int p) const = 0;
    // Copies the view's cached picture into this content.
    virtual void LoadFromView(const GoBoardView& view) = 0;
    virtual void Assign(const ViewContent& other) = 0;
    // Brings the attached view up to date; nothing without one.
    virtual void Refresh() = 0;
    virtual const PointMap& GetPointMap() const = 0;
    virtual const PointMap& GetPointMap2() const = 0;
    virtual const PointSet& GetPointSet() const = 0;
    // Attaches a view (null detaches).
    virtual void SetView(GoBoardView* view) = 0;
};
