// The arithmetic of the printed page.

#include "app/PrintPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

PageRect PrintPageRect(const PrinterPage& page, const PrintMargins& margins)
{
    if (page.ppiX <= 0 || page.ppiY <= 0)
        return {};
    constexpr int twipsPerInch = 1440;
    // The paper in twips, less the margins (thousandths of an inch in twips).
    const int paperRight = MulDivRound(page.paperWidth, twipsPerInch, page.ppiX);
    const int paperBottom = MulDivRound(page.paperHeight, twipsPerInch, page.ppiY);
    const int left = MulDivRound(margins.left, twipsPerInch, 1000);
    const int top = MulDivRound(margins.top, twipsPerInch, 1000);
    const int right = paperRight - MulDivRound(margins.right, twipsPerInch, 1000);
    const int bottom = paperBottom - MulDivRound(margins.bottom, twipsPerInch, 1000);
    PageRect rect{MulDivRound(left, page.ppiX, twipsPerInch), MulDivRound(top, page.ppiY, twipsPerInch),
                  MulDivRound(right, page.ppiX, twipsPerInch), MulDivRound(bottom, page.ppiY, twipsPerInch)};
    if (rect.IsEmpty())
        return {};
    return rect;
}

int ThousandthsToMillimetres(int thousandths)
{
    return MulDivRound(thousandths, 254, 10000);
}

PrintMargins MarginsFromMillimetres(const PrintMargins& stored, int left, int top, int right, int bottom)
{
    const auto take = [](int storedValue, int millimetres) {
        if (millimetres == ThousandthsToMillimetres(storedValue))
            return storedValue;
        return MulDivRound(std::max(millimetres, 0), 10000, 254);
    };
    return {take(stored.left, left), take(stored.top, top), take(stored.right, right), take(stored.bottom, bottom)};
}
