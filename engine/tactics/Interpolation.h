// Linear interpolation between two points, held flat outside them.
#pragma once

// y0 up to x0, y1 from x1 on, a straight line between.
inline double InterpolateLinear(double x, double x0, double x1, double y0, double y1)
{
    if (x <= x0)
        return y0;
    if (x >= x1)
        return y1;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}
