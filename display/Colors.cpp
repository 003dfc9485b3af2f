// Colour codes and HSV arithmetic.
#include "display/Colors.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/Options.h"

namespace {

// Turns a colour code into RGB in two steps: BaseColor finds the plain colour in the options, the
// board shades, the window colour or a fixed table, and ColorCodeToRGB then applies the pale and
// dark modes. The HSV functions serve the board shades and the lighter and darker variants. The
// window colour is the only state kept here; everything else is computed anew on each call.
std::atomic<RGBValue> g_windowColor{MakeRGB(255, 255, 255)};

RGBValue Grey(int g)
{
    return MakeRGB(g, g, g);
}

RGBValue FixedColor(int code)
{
    switch (code)
    {
    case 0: return MakeRGB(0, 0, 0);
    case 1: return MakeRGB(255, 255, 255);
    case 4: return Grey(220);
    case 16: return Grey(167);
    case 17: return Grey(191);
    case 18: return Grey(215);
    case 19: return Grey(79);
    case 20: return MakeRGB(255, 0, 0);
    case 21: return MakeRGB(255, 127, 127);
    case 22: return MakeRGB(255, 191, 191);
    case 23: return MakeRGB(191, 0, 0);
    case 24:
    case 29: return MakeRGB(0, 0, 255);
    case 25: return MakeRGB(127, 255, 255);
    case 26: return MakeRGB(191, 255, 255);
    case 27: return MakeRGB(0, 0, 191);
    case 28: return MakeRGB(0, 0, 175);
    case 30: return MakeRGB(0, 255, 0);
    case 31: return MakeRGB(127, 255, 127);
    case 32: return MakeRGB(191, 255, 191);
    case 33: return MakeRGB(255, 255, 0);
    case 34: return MakeRGB(255, 255, 127);
    case 35: return MakeRGB(255, 255, 191);
    case 36: return MakeRGB(255, 160, 66);
    case 37: return MakeRGB(112, 0, 138);
    case 38: return MakeRGB(118, 80, 124);
    case 40: return MakeRGB(1, 68, 207);
    case 41: return MakeRGB(184, 204, 236);
    default: return MakeRGB(0, 0, 0);
    }
}

// The board shades, in double precision on the integer option values.
RGBValue BoardShade(int code)
{
    const int hue = GetOption(Opt::BoardColorHue);
    // Doubles keep the fractions of the sevenths below. The value option counts darkness: at 70,
    // codes 6, 7, 8 and 9 subtract 80, 70, 60 and 20 from 255, giving brightness 175, 185, 195 and
    // 235, while code 5 gets 0.7 × 115 = 80.5.
    const double s = GetOption(Opt::BoardColorSat);
    const double v = GetOption(Opt::BoardColorVal);
    switch (code)
    {
    case 5:
        return HSVToRGB(hue, std::min(2 * s, 255.0) / 255, 0.7 * (255 - std::min(2 * v, 255.0)) / 255);
    case 6:
    case 10:
    case 12:
        return HSVToRGB(hue, std::min(s + s / 7, 255.0) / 255, (255 - std::min(v + v / 7, 255.0)) / 255);
    case 8:
    case 11:
    case 13:
        return HSVToRGB(hue, (6 * s / 7) / 255, (255 - 6 * v / 7) / 255);
    case 9:
        return HSVToRGB(hue, (2 * s / 7) / 255, (255 - 2 * v / 7) / 255);
    default: // 7, 14, 15
        return HSVToRGB(hue, s / 255, (255 - v) / 255);
    }
}

RGBValue BaseColor(int code)
{
    if (code == 2)
        return Grey(GetOption(Opt::BlackStoneColor) & 255);
    if (code == 3)
        return Grey(GetOption(Opt::WhiteStoneColor) & 255);
    if (code >= 5 && code <= 15)
        return BoardShade(code);
    if (code == 39)
        return SystemWindowColor();
    return FixedColor(code);
}

} // namespace

RGBValue SystemWindowColor()
{
    // Relaxed order is enough because the colour is a single value that announces no other data.
    return g_windowColor.load(std::memory_order_relaxed);
}

void SetSystemWindowColor(RGBValue rgb)
{
    g_windowColor.store(rgb, std::memory_order_relaxed);
}

RGBValue ColorCodeToRGB(int code, bool pale, bool dark)
{
    RGBValue c = BaseColor(code);
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    // The order of the two modes matters: 100 becomes 151 when pale and then 120 when dark,
    // whereas dark first would end at 138.
    if (pale)
    {
        r = (2 * r + 255) / 3;
        g = (2 * g + 255) / 3;
        b = (2 * b + 255) / 3;
    }
    if (dark)
    {
        r = 4 * r / 5;
        g = 4 * g / 5;
        b = 4 * b / 5;
    }
    return MakeRGB(r, g, b);
}

RGBValue HSVToRGB(int hue, double s, double v)
{
    // Truncates without clamping, so s and v must stay within 0..1: 1.01 would become 257, which
    // MakeRGB masks to 1.
    auto channel = [](double x) { return static_cast<int>(x * 255); };
    if (s == 0)
        return Grey(channel(v));
    // The 60-degree sector and the position f within it. Hue 30 with s = v = 1 gives sector 0, f =
    // 0.5 and t = 0.5, hence (255, 127, 0).
    int i = hue / 60;
    double f = hue / 60.0 - i;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (i)
    {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = v; g = t; b = p; break;
    }
    return MakeRGB(channel(r), channel(g), channel(b));
}

void RGBToHSV(RGBValue rgb, int& hue, double& s, double& v)
{
    const double r = RedOf(rgb) / 255.0, g = GreenOf(rgb) / 255.0, b = BlueOf(rgb) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    v = hi;
    s = hi == 0 ? 0 : (hi - lo) / hi;
    // Greys have no hue; leaving here also avoids dividing by a zero delta.
    if (s == 0)
    {
        hue = 0;
        return;
    }
    const double delta = hi - lo;
    double h;
    if (r == hi)
        h = (g - b) / delta;
    else if (g == hi)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    h *= 60;
    // Reds leaning to blue come out negative: (255, 0, 127) gives about -29.9, stored as 330.
    if (h < 0)
        h += 360;
    hue = static_cast<int>(h);
}

RGBValue DarkerShade(RGBValue rgb, double f)
{
    int h;
    double s, v;
    RGBToHSV(rgb, h, s, v);
    // Greys and fully saturated colours keep their saturation, since s(1 - s) is 0 for both. With
    // f = 0.2, s = 0.5 rises to 0.55 and v drops by a fifth; f = 1 gives black.
    return HSVToRGB(h, std::min(1.0, s + f * s * (1 - s)), (1 - f) * v);
}

RGBValue LighterShade(RGBValue rgb, double f)
{
    int h;
    double s, v;
    RGBToHSV(rgb, h, s, v);
    // Moves towards white, reached at f = 1: s = 0.5 and v = 0.6 become 0.25 and 0.8 for f = 0.5.
    return HSVToRGB(h, (1 - f) * s, std::min(1.0, v + (1 - v) * f));
}
