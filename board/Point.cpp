// Points and their texts.
#include "board/Point.h"

#include "board/BoardContext.h"

// Converts between point numbers, Go coordinates and SGF letters, and does small rectangle work on
// points. Writing goes through PointToText or PointToSgfText, with PointToFileText choosing
// between them; both reading functions share the ReadPoint template, so narrow and wide text
// follow the same rules. Point rows count from the top, Go coordinates from the bottom, so those
// conversions need the board size, taken from the current board when 0 is passed.
bool IsOnBoard(int p)
{
    return IsOnBoardOfSize(p, CurrentBoardSize());
}

// Tests the row or column instead of p + k * d, because the sum can land on another row. On 19 x
// 19, p = 19 with k = 3 and d = 1 gives 22, a valid point in row 2, while column 19 + 3 = 22 is
// rightly refused.
bool IsOnBoardAfterSteps(int p, int k, int d)
{
    int n = CurrentBoardSize();
    int row = PointRow(p);
    int column = PointColumn(p);
    switch (d)
    {
    case -20: return row - k >= 1;
    case -1: return column - k >= 1;
    case 1: return column + k <= n;
    case 20: return row + k <= n;
    default: return false;
    }
}

void PointToText(int p, NarrowString& text, int n)
{
    if (IsPass(p))
    {
        text += "Pass";
        return;
    }
    if (n == 0)
        n = CurrentBoardSize();
    text += ColumnLetter(PointColumn(p));
    // Flips the row: on 19 x 19 point 10 (column 10, row 1) becomes "K19".
    text.AppendInt(n - PointRow(p) + 1);
}

void PointToDisplayText(int p, WideString& text)
{
    if (IsPass(p))
    {
        text += WideString(3064);
        return;
    }
    NarrowString narrow;
    PointToText(p, narrow);
    for (int i = 0; i < narrow.Length(); ++i)
        text += static_cast<char16_t>(narrow[i]);
}

void SetPointDisplayText(int p, WideString& text)
{
    text.Clear();
    PointToDisplayText(p, text);
}

void PointToSgfText(int p, int fileVersion, NarrowString& text)
{
    // NO_MOVE and RESIGN_MOVE take this path too, so the text does not tell them from a pass.
    if (IsSpecialMove(p))
    {
        if (fileVersion == 3)
            text += "tt";
        return;
    }
    // SGF rows run from the top like point rows, so no flip is needed: point 44 (column 4, row 3)
    // gives "dc".
    text += static_cast<char>('a' + PointColumn(p) - 1);
    text += static_cast<char>('a' + PointRow(p) - 1);
}

void SetPointSgfText(int p, int fileVersion, NarrowString& text)
{
    text.Clear();
    PointToSgfText(p, fileVersion, text);
}

void PointToFileText(int p, int fileVersion, bool goCoordinates, NarrowString& text)
{
    text.Clear();
    if (goCoordinates && fileVersion >= 4)
        PointToText(p, text);
    else
        PointToSgfText(p, fileVersion, text);
}

namespace {

template <typename Char>
char16_t Lower(Char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : static_cast<char16_t>(c);
}

// Only the text is folded, so word must be lower case. The caller checks first that enough
// characters remain.
template <typename String>
bool MatchesNoCase(const String& text, int at, const char* word)
{
    for (int i = 0; word[i]; ++i)
        if (Lower(text[at + i]) != static_cast<char16_t>(word[i]))
            return false;
    return true;
}

template <typename String>
int ReadPoint(const String& text, int n, int* position, bool goCoordinatesOnly)
{
    if (n == 0)
        n = CurrentBoardSize();
    const int length = text.Length();
    int pos = position ? *position : 0;
    if (pos < 0 || pos > length)
        return NO_MOVE;
    const int remaining = length - pos;
    int result = NO_MOVE;
    int advance = 0;

    // advance may already be set when the point proves to be off the board; it is then ignored
    // because result is still NO_MOVE.
    auto finish = [&]() {
        if (result != NO_MOVE && position)
            *position = pos + advance;
        return result;
    };

    if (!goCoordinatesOnly && remaining >= 2)
    {
        auto first = text[pos];
        auto second = text[pos + 1];
        bool secondLower = second >= 'a' && second <= 's';
        bool secondUpper = second >= 'A' && second <= 'S';
        if (first >= 'a' && first <= 's' && (secondLower || secondUpper))
        {
            int column = first - 'a' + 1;
            int row = (secondLower ? second - 'a' : second - 'A') + 1;
            if (column <= n && row <= n)
            {
                result = MakePoint(column, row);
                advance = 2;
            }
            // A pair of SGF letters is settled here even when it is off the board; it is not tried
            // again in another form.
            return finish();
        }
    }
    if (!goCoordinatesOnly)
    {
        // Success without any advance: a caller that reads in a loop must check for the end of the
        // text itself.
        if (remaining == 0)
        {
            result = PASS_MOVE;
            return finish();
        }
        if (remaining >= 2 && text[pos] == 't' && text[pos + 1] == 't')
        {
            result = PASS_MOVE;
            advance = 2;
            return finish();
        }
    }
    // The words count only when they are the whole rest of the text.
    if (remaining == 4 && MatchesNoCase(text, pos, "pass"))
    {
        result = PASS_MOVE;
        advance = 4;
        return finish();
    }
    if (remaining == 6 && MatchesNoCase(text, pos, "resign"))
    {
        result = RESIGN_MOVE;
        advance = 6;
        return finish();
    }
    if (remaining >= 2)
    {
        auto letter = text[pos];
        auto digit = text[pos + 1];
        if (letter >= 'A' && letter <= 'T' && digit >= '0' && digit <= '9')
        {
            // 'I' and 'J' both give column 9; from 'J' on the skipped letter makes up for the
            // missing + 1, so 'T' is 19.
            int column = letter <= 'H' ? letter - 'A' + 1 : (letter == 'I' ? 9 : letter - 'A');
            int m = digit - '0';
            advance = 2;
            if (remaining >= 3 && text[pos + 2] >= '0' && text[pos + 2] <= '9')
            {
                m = m * 10 + (text[pos + 2] - '0');
                advance = 3;
            }
            // "D4" on 19 x 19 gives row 16 and point 304; "D0" gives row 20 and is refused.
            int row = n - m + 1;
            if (column <= n && row >= 1 && row <= n)
                result = MakePoint(column, row);
        }
    }
    return finish();
}

} // namespace

int TextToPoint(const NarrowString& text, int n, int* position, bool goCoordinatesOnly)
{
    return ReadPoint(text, n, position, goCoordinatesOnly);
}

int TextToPointW(const WideString& text, int n, int* position, bool goCoordinatesOnly)
{
    return ReadPoint(text, n, position, goCoordinatesOnly);
}

void PointRect::Include(int p)
{
    int column = PointColumn(p);
    int row = PointRow(p);
    // Four separate tests, since the first point put into an empty rectangle must set both left
    // and right, and both top and bottom.
    if (column < left)
        left = column;
    if (column > right)
        right = column;
    if (row < top)
        top = row;
    if (row > bottom)
        bottom = row;
}

bool PointRect::Contains(int p) const
{
    int column = PointColumn(p);
    int row = PointRow(p);
    return column >= left && column <= right && row >= top && row <= bottom;
}

// The points may be any two opposite corners: 25 (column 5, row 2) and 63 (column 3, row 4) span
// columns 3 to 5 and rows 2 to 4.
RectIterator::RectIterator(int p, int q)
{
    int c1 = PointColumn(p), c2 = PointColumn(q);
    int r1 = PointRow(p), r2 = PointRow(q);
    m_left = c1 < c2 ? c1 : c2;
    m_right = c1 < c2 ? c2 : c1;
    m_top = r1 < r2 ? r1 : r2;
    m_bottom = r1 < r2 ? r2 : r1;
    m_column = m_left;
    m_row = m_top;
}

void RectIterator::Next()
{
    if (m_column < m_right)
        ++m_column;
    else
    {
        // After the last point this moves m_row past m_bottom, which ends NotDone.
        m_column = m_left;
        ++m_row;
    }
}
