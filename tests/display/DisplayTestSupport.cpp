/*
 * Turns readable test input into what the display code takes: a diagram into point flags,
 * coordinate text into a point, UTF-16 into printable ASCII.
 */
#include "DisplayTestSupport.h"

#include "board/Point.h"
#include "foundation/NarrowString.h"

void SetPosition(ViewData& data, const char* diagram)
{
    const int n = data.GetBoardSize();
    int index = 0;
    for (const char* c = diagram; *c != '\0'; ++c)
    {
        uint32_t stone;
        switch (*c)
        {
        case '.': stone = Flag1::Empty; break;
        case 'X': stone = Flag1::Black; break;
        case 'O': stone = Flag1::White; break;
        default: continue;
        }
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_LT(index, n * n) << "diagram too long";
        // On a 9x9 board index 10 gives row 1, column 1, hence MakePoint(2, 2).
        const int row = index / n, column = index % n;
        const int p = MakePoint(column + 1, row + 1);
        data.ClearFlags(p, Flag1::Empty | Flag1::Black | Flag1::White, 0);
        data.SetFlags(p, stone, Flag2::Shown);
        ++index;
    }
    ASSERT_EQ(index, n * n) << "diagram too short";
}

int At(const char* coordinates, int n)
{
    return TextToPoint(NarrowString(coordinates), n, nullptr, true);
}

std::string U8String(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}
