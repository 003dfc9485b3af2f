// Helpers shared by the drawers.
#include "display/Drawer.h"

#include <algorithm>

namespace {
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

// A label that holds just the colour character comes back empty. A second such character is
// ordinary text, so "**" shows one star in the colour of code 20.
WideString LabelTextAndColor(Drawer& drawer, const WideString& text, bool white, RGBValue& color)
{
    int colorCode = -1;
    if (!text.IsEmpty())
    {
        switch (text[0])
        {
        case u'*': colorCode = 20; break;
        case u'-': colorCode = 38; break;
        case u'`': colorCode = 37; break;
        default: break;
        }
    }
    color = drawer.ColorOf(colorCode >= 0 ? colorCode : white ? ColorCode::White : ColorCode::Black);
    if (colorCode < 0)
        return text;
    WideString rest(text);
    rest.DeleteFront(1);
    return rest;
}

int AlignedTextLeft(int left, int right, int width, TextAlign align)
{
    // A text wider than the box gets a negative offset and overhangs both sides: left 10, right 30
    // and width 24 give 8.
    if (align == TextAlign::Centre)
        return left + (right - left - width) / 2;
    if (align == TextAlign::Right)
        return right - width;
    return left;
}

bool DropFirstOfThreeDigits(WideString& text)
{
    // The length test must come first, as the indexing relies on it. "107" becomes "07" and "107a"
    // becomes "07a", but "1070" stays whole.
    if (text.Length() < 3 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]))
        return false;
    if (text.Length() > 3 && IsDigit(text[3]))
        return false;
    text.DeleteFront(1);
    return true;
}

void FitTextToBox(Drawer& drawer, WideString& shown, int boxWidth, TextAlign& align, bool ellipsis, int& width,
                  int& height, bool* shortened)
{
    if (shortened != nullptr)
        *shortened = false;
    drawer.GetTextExtent(shown, width, height);
    // A number exactly as wide as the box is shortened too, while the later steps act on a text
    // strictly wider than it.
    if (width >= boxWidth && DropFirstOfThreeDigits(shown))
    {
        if (shortened != nullptr)
            *shortened = true;
        drawer.GetTextExtent(shown, width, height);
    }
    if (align == TextAlign::Centre && width > boxWidth)
    {
        align = TextAlign::Left;
        if (shortened != nullptr)
            *shortened = true;
    }
    if (ellipsis && width > boxWidth)
    {
        const WideString dots(u"...");
        // Each trial is measured with the dots attached. If no character fits beside them, the
        // loop ends on an empty text and "..." alone is shown.
        while (!shown.IsEmpty())
        {
            shown.Delete(shown.Length() - 1, 1);
            WideString trial(shown);
            trial += dots;
            drawer.GetTextExtent(trial, width, height);
            if (width <= boxWidth)
                break;
        }
        shown += dots;
        drawer.GetTextExtent(shown, width, height);
    }
}

int RoundShapeExtent(int diameter, int fillCode, int& penWidth)
{
    if (penWidth != 0)
        return diameter;
    if (fillCode != 0)
        return diameter + 1;
    penWidth = 1;
    return diameter;
}

bool PatternHatch(int code, int& pattern, int& lineCode)
{
    static constexpr int patterns[6] = {2, 1, 2, 1, 3, 3};
    static constexpr int lineCodes[6] = {8, 6, 1, 0, 6, 8};
    if (code < 10 || code > 15)
        return false;
    // Code 10 gives pattern 2 with line colour 8; code 14 gives pattern 3, both diagonals, with
    // line colour 6.
    pattern = patterns[code - 10];
    lineCode = lineCodes[code - 10];
    return true;
}

RGBValue ShadeHatchColor(RGBValue background, int level)
{
    // Level -1 lightens by 0.3 and level 1 darkens by 0.2; the cap of 0.75 holds from -10 down and
    // from 18 up. Level 0 returns the background itself.
    if (level < 0)
        return LighterShade(background, std::min((5.0 - level) / 20, 0.75));
    if (level >= 1)
        return DarkerShade(background, std::min((level + 5.0) / 30, 0.75));
    return background;
}
