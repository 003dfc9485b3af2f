// The arithmetic of the printed page: where on the paper the board is laid out, from the
// printer's figures and the page margins. Platform-neutral.
#pragma once

// What a printer tells of its page, in device pixels: the printable area's offset from the
// paper's corner, the whole paper's size and the pixels per inch.
struct PrinterPage
{
    int offsetX = 0;
    int offsetY = 0;
    int paperWidth = 0;
    int paperHeight = 0;
    int ppiX = 0;
    int ppiY = 0;
};

// Page margins in thousandths of an inch.
struct PrintMargins
{
    int left = 500;
    int top = 500;
    int right = 500;
    int bottom = 500;

    bool operator==(const PrintMargins&) const = default;
};

// A rectangle of device pixels, right and bottom exclusive.
struct PageRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const PageRect&) const = default;
};

// a x b / c rounded to the nearest integer (halves away from zero), computed without
// overflow; 0 for c = 0.
int MulDivRound(int a, int b, int c);

// The rectangle the board is laid out in, in device pixels from the paper's corner: the paper
// in twips less the margins, converted back with the pixels per inch. Empty when the margins
// leave nothing or the printer gives no size.
PageRect PrintPageRect(const PrinterPage& page, const PrintMargins& margins);

// The page setup dialog keeps its margins in whole millimetres: the stored margins are
// changed only where the dialog's value differs from the stored one as it showed it.
int ThousandthsToMillimetres(int thousandths);
PrintMargins MarginsFromMillimetres(const PrintMargins& stored, int left, int top, int right, int bottom);
