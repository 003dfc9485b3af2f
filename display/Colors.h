// The program's colour codes 0 to 41 and the colour arithmetic behind them. An RGB value has
// red in bits 0-7, green in bits 8-15 and blue in bits 16-23, the rest zero.
#pragma once

#include <cstdint>

using RGBValue = uint32_t;

constexpr RGBValue MakeRGB(int r, int g, int b)
{
    return static_cast<RGBValue>(r & 255) | (static_cast<RGBValue>(g & 255) << 8) |
           (static_cast<RGBValue>(b & 255) << 16);
}
constexpr int RedOf(RGBValue c) { return static_cast<int>(c & 255); }
constexpr int GreenOf(RGBValue c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(RGBValue c) { return static_cast<int>((c >> 16) & 255); }

// Codes with a fixed meaning to the board view.
namespace ColorCode {
enum : int
{
    Black = 0,
    White = 1,
    BlackStone = 2,
    WhiteStone = 3,
    BoardDark = 5,
    BlackArea = 6,
    Board = 7,
    WhiteArea = 8,
    BoardLight = 9,
    Red = 20,
    Blue = 24,
    DarkGrey = 19,
    DarkBlue = 28,
    Window = 39,
    // Not a colour: the cell is shaded by the number in its label.
    ShadeByLabel = 42,
};
}

// The colour of a code under the colour mode: pale first ((2c + 255)/3), then dark (4c/5).
// Codes outside 0..41 are black. Board shades (5 to 15) follow the board-colour options and
// the stone greys (2, 3) the stone-colour options.
RGBValue ColorCodeToRGB(int code, bool pale, bool dark);

// The colour that code 39 stands for; white unless the window side sets the system's colour.
RGBValue SystemWindowColor();
void SetSystemWindowColor(RGBValue rgb);

// hue in degrees, s and v in 0..1.
RGBValue HSVToRGB(int hue, double s, double v);
void RGBToHSV(RGBValue rgb, int& hue, double& s, double& v);
RGBValue DarkerShade(RGBValue rgb, double f);
RGBValue LighterShade(RGBValue rgb, double f);
