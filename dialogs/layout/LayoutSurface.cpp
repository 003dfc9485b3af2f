// Dialog-unit arithmetic shared by every surface.

#include "dialogs/layout/LayoutSurface.h"

#include <cstdint>

namespace BoxLayout {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t magnitude = (product < 0 ? -product : product);
    const int64_t divisor = (c < 0 ? -static_cast<int64_t>(c) : c);
    const int64_t rounded = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -rounded : rounded);
}

BaseUnits ComputeBaseUnits(int alphabetWidth, int fontHeight, int pixelsPerInch)
{
    BaseUnits units;
    units.largeFonts = pixelsPerInch >= 100;
    units.baseY = fontHeight;
    // The 52 letters give twice the average width; the +1 rounds it for small fonts only,
    // as the dialog manager has always done.
    units.baseX = (alphabetWidth / 26 + (units.largeFonts ? 0 : 1)) / 2;
    return units;
}

} // namespace BoxLayout
