// A rectangle of pixels: left, top, right, bottom, right and bottom exclusive.
#pragma once

struct PixelRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    PixelRect Intersect(const PixelRect& other) const;
    PixelRect Union(const PixelRect& other) const; // an empty side is ignored
    PixelRect Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    bool operator==(const PixelRect&) const = default;
};
