// Search values as text.
#include "board/SearchValue.h"

#include "foundation/Random.h"

int MovesToResult(int32_t v)
{
    // Within a band of 256 values a larger magnitude means fewer moves: 31999 gives 255 - 254 = 1.
    return 255 - ((Abs(v) - 1) % 256);
}

int KoRank(int32_t v)
{
    // Magnitudes 30465 to 30720 give 3 and each further 256 one less; from 31233 on the result is
    // 0, no ko.
    int rank = 122 - (Abs(v) - 1) / 256;
    return rank > 0 ? rank : 0;
}

bool IsLadderBandValue(int32_t v)
{
    // Both signs cover magnitudes 31232 to 31487; the half-open ends make the negative bounds
    // differ by one.
    return (v >= -31487 && v < -31231) || (v >= 31232 && v < 31488);
}

bool IsSekiValue(int32_t v)
{
    return (v >= -31743 && v < -31487) || (v >= 31488 && v < 31744);
}

void FormatSearchValue(int32_t v, WideString& text, int unit, bool roundToHalf, bool noPrefix)
{
    if (unit < 1)
        unit = 1;
    const WideString prefix(v > 0 ? 3053 : 3054);
    // Must come before the decided test, which infinity passes too.
    if (IsInfiniteValue(v))
    {
        text += v >= 1 ? u"+8" : u"-8";
        return;
    }
    if (IsDecidedValue(v))
    {
        if (!noPrefix)
            text += prefix;
        // Magnitude 31232 has ko rank 1 and also lies in the ladder band; this order reads it as
        // ko.
        if (KoRank(v) != 0)
            text += WideString(3049);
        else if (IsLadderBandValue(v))
            text += WideString(3050);
        else if (IsSekiValue(v))
            text += WideString(3051);
        int moves = MovesToResult(v);
        if (moves >= 2)
        {
            WideString movesText(3052);
            movesText.FillPlaceholder(u'^', moves);
            text += movesText;
        }
        return;
    }
    int m = Abs(v);
    if (roundToHalf && unit != 1)
    {
        int half = unit / 2 > 0 ? unit / 2 : 1;
        // With unit 16, 21 becomes (4 + 21) / 8 * 8 = 24, shown as 1.5, while 3 becomes 0 and gets
        // the text without a prefix.
        m = ((unit / 4 + m) / half) * half;
    }
    if (m == 0)
    {
        text += WideString(3055);
        return;
    }
    if (!noPrefix)
        text += prefix;
    if (unit == 1)
        text.AppendInt(Abs(v));
    else
        text.AppendDouble(static_cast<double>(m) / unit, 1);
}

void SearchValueToText(int32_t v, WideString& text, int unit, bool roundToHalf, bool noPrefix)
{
    text.Clear();
    FormatSearchValue(v, text, unit, roundToHalf, noPrefix);
}

void SearchValueToText(int32_t v, NarrowString& text, int unit, bool roundToHalf, bool noPrefix)
{
    WideString wide;
    FormatSearchValue(v, wide, unit, roundToHalf, noPrefix);
    text = NarrowString(wide, 0);
}

bool IsBlunderJump(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)
{
    const int32_t s = Abs(f - e) + Abs(e - d) + Abs(d - a);
    // The limits scale with the average step: steps 6, 3 and 3 give small 8 and large 48, its
    // minimum. A total of 1 or 2 divides to 0, so the test fails.
    const int32_t small = 2 * (s / 3);
    const int32_t large = 4 * (s / 3) > 48 ? 4 * (s / 3) : 48;
    return Abs(f - e) <= small && Abs(e - d) <= small && Abs(d - a) <= small && Abs(b - a) >= large &&
           Abs(c - d) >= large;
}
