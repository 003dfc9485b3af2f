/*
 * Star points are the crossings of the lines set in a per-size bit mask, so two lines give four
 * points and three give nine. A lone centre cannot come from the mask, because its line would
 * cross the others too; the point test adds it separately, following the layout options.
 */
#include "board/StarPoints.h"

#include "board/Point.h"
#include "foundation/Options.h"

uint32_t StarPointLines(int n)
{
    auto line = [](int k) { return 1u << k; };
    uint32_t mask = 0;
    if (n >= 10)
    {
        mask = line(4) | line(n - 3);
        if ((n % 2 == 1 && n >= 15) || (n == 13 && GetOption(Opt::HoshiOn13x13) == 9))
            mask |= line((n + 1) / 2);
    }
    else if (n == 8 || n == 9)
    {
        mask = line(3) | line(n - 2);
        if (n == 9 && GetOption(Opt::HoshiOn9x9) == 9)
            mask |= line(5);
    }
    return mask;
}

bool IsStarPoint(int n, uint32_t lines, int p)
{
    const int column = PointColumn(p), row = PointRow(p);
    if (((lines >> column) & 1) && ((lines >> row) & 1))
        return true;
    // The centre point of an odd board from 5 up, unless its layout asks for corners only.
    const int middle = (n + 1) / 2;
    // Sizes 5 and 7 have an empty mask, so this centre is their only star point.
    if (n % 2 == 0 || n < 5 || column != middle || row != middle)
        return false;
    if (n == 9)
        return GetOption(Opt::HoshiOn9x9) != 4;
    if (n == 13)
        return GetOption(Opt::HoshiOn13x13) != 4;
    return true;
}
