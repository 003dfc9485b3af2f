/*
 * Turns the display data of a board region into a diagram of characters, either plain text or the
 * wiki form whose lines start with $$. WriteTextDiagram appends a header line, then the rows from
 * top to bottom, with an edge line where the region reaches the top or bottom of the board. For a
 * point, AppendStone or AppendEmpty picks one character from its label and flags. A cell is two
 * characters wide, and the edge and coordinate lines must keep to that width.
 */
#include "commands/TextDiagram.h"

#include "board/Point.h"
#include "board/StarPoints.h"
#include "records/GameRecord.h"

namespace {

constexpr uint64_t CircleMarks = 0x1F8ull | (0x101ull << 32);
constexpr uint64_t SquareMark = 0x100000;
constexpr uint64_t NoStarPoint = 0x40ull << 32;
// A counted position draws its territory as black and white dots, two of the circle-class
// bits, beside the territory's own area bits: territory is not a mark.
constexpr uint64_t TerritoryArea = 0xC000;
constexpr uint64_t TerritoryDots = 0x180;

// 0x4104 has an area bit, so its dot is dropped and 0x4004 remains, which is no circle mark; 0x104
// has no area bit and keeps its dot.
uint64_t MarkFlags(uint64_t flags)
{
    return (flags & TerritoryArea) ? flags & ~TerritoryDots : flags;
}

const char16_t* const LineEnd = u"\r\n";

bool IsBlank(const WideString& text)
{
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] != u' ' && (text[i] < u'\t' || text[i] > u'\r'))
            return false;
    return true;
}

bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Board columns are lettered A to T without I.
char16_t ColumnLetter(int x)
{
    // Column 8 gives H, 9 gives J and 19 gives T: from 9 on, leaving out the -1 skips the I.
    return static_cast<char16_t>(x <= 8 ? u'A' + x - 1 : u'A' + x);
}

void AppendRowNumber(WideString& text, int n)
{
    if (n <= 9)
        text += u' ';
    text.AppendInt(n);
}

struct Region
{
    int left, right, top, bottom;
};

void AppendCoordinateLine(const Region& r, WideString& text)
{
    text += u"  ";
    if (r.left == 1)
        text += u"  ";
    for (int x = r.left; x <= r.right; ++x)
    {
        text += u' ';
        text += ColumnLetter(x);
    }
    text += LineEnd;
}

void AppendEdgeLine(const Region& r, int size, bool wiki, bool coordinates, WideString& text)
{
    if (wiki)
        text += u"$$";
    else if (coordinates)
        text += u"  ";
    if (r.left == 1)
        text += u" +";
    // Two characters a column, as in the rows: with both borders, 9 columns make 2 + 18 + 2 = 22
    // here and there.
    for (int x = r.left; x <= r.right; ++x)
        text += u"--";
    if (r.right == size)
        text += u"-+";
    text += LineEnd;
}

void AppendStone(uint64_t flags, const WideString& label, bool wiki, WideString& text)
{
    const char16_t c = label.IsEmpty() ? 0 : label[0];
    // Labels 1 to 9 replace the stone, and 10 becomes 0 in the wiki form. Other numbers, such as
    // 12, or 10 in plain text, fall through to the stone symbol, where a circle mark wins over a
    // square.
    if (c >= u'0' && c <= u'9')
    {
        const int k = label.ParseInt();
        if (wiki && k == 10)
        {
            text += u" 0";
            return;
        }
        if (k >= 1 && k <= 9)
        {
            text += u' ';
            text += static_cast<char16_t>(u'0' + k);
            return;
        }
    }
    const bool circled = (MarkFlags(flags) & CircleMarks) != 0, squared = (flags & SquareMark) != 0;
    if (flags & 2)
        text += circled ? u" W" : squared ? u" @" : u" O";
    else
        text += circled ? u" B" : squared ? u" #" : u" X";
}

void AppendEmpty(int size, int p, uint64_t flags, const WideString& label, bool wiki, WideString& text)
{
    char16_t c = label.IsEmpty() ? 0 : label[0];
    // B, W, C and S stand for marks in the diagram, so a wiki label is written in lower case: A
    // becomes a.
    if (wiki && IsUpper(c))
        c = static_cast<char16_t>(c - u'A' + u'a');
    text += u' ';
    if (IsLower(c) || (!wiki && IsUpper(c)))
        text += c;
    else if (MarkFlags(flags) & CircleMarks)
        text += u'C';
    else if (flags & SquareMark)
        text += u'S';
    else if (IsStarPoint(size, p) && !(flags & NoStarPoint))
        text += u',';
    else
        text += u'.';
}

} // namespace

void WriteTextDiagram(const RecordDisplayData& view, int colourToPlay, bool wiki, bool coordinates, WideString& text)
{
    const int size = view.size;
    const Region r{PointColumn(view.regionFirst), PointColumn(view.regionLast), PointRow(view.regionFirst),
                   PointRow(view.regionLast)};

    if (wiki)
    {
        text += u"$$";
        text += colourToPlay == 2 ? u'W' : u'B';
        if (coordinates)
            text += u'c';
    }
    if (!IsBlank(view.caption))
    {
        if (wiki)
            text += u' ';
        text += view.caption;
    }
    // Written even when nothing precedes it, so plain text with a blank caption starts with an
    // empty line.
    text += LineEnd;

    const bool numbered = coordinates && !wiki;
    if (numbered)
        AppendCoordinateLine(r, text);
    if (r.top == 1)
        AppendEdgeLine(r, size, wiki, coordinates, text);
    for (int y = r.top; y <= r.bottom; ++y)
    {
        // Rows are numbered from the bottom: on a 19 board y 1 gives 19 and y 19 gives 1.
        const int n = size + 1 - y;
        if (wiki)
            text += u"$$";
        else if (coordinates)
            AppendRowNumber(text, n);
        for (int x = r.left; x <= r.right; ++x)
        {
            const int p = MakePoint(x, y);
            // The second word is widened before the shift, since a 32-bit value cannot be shifted
            // by 32 places.
            const uint64_t flags = static_cast<uint64_t>(view.flags[p][0]) | (static_cast<uint64_t>(view.flags[p][1]) << 32);
            if (x == 1)
                text += u" |";
            if (flags & 3)
                AppendStone(flags, view.labels[p], wiki, text);
            else if (flags & 4)
                AppendEmpty(size, p, flags, view.labels[p], wiki, text);
            if (x == size)
                text += u" |";
        }
        if (numbered)
        {
            text += u' ';
            AppendRowNumber(text, n);
        }
        text += LineEnd;
    }
    if (r.bottom == size)
        AppendEdgeLine(r, size, wiki, coordinates, text);
    if (numbered)
        AppendCoordinateLine(r, text);
}
