// SGF value text of the property classes: writing, reading, colour swaps and transforms.
#include "records/PropertyValues.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "board/Symmetry.h"
#include "foundation/CodePageConvert.h"
#include "foundation/Options.h"

namespace {

// Text longer than 63 characters is cut by snprintf and does not overrun the buffer. The one use
// here, milliseconds as "%.3f", needs 12 at most, as in "-2147483.648".
void AppendFormatted(NarrowString& out, const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

// "%lf" as the C library reads it; false when nothing was read.
bool ScanDouble(const NarrowString& text, double& value)
{
    // Set first because sscanf leaves its target untouched when it reads nothing.
    value = 0;
    return std::sscanf(text.Data(), "%lf", &value) == 1;
}

// Real values are kept as whole steps: sixteenths of a point, milliseconds of a second.
constexpr double Sixteenths = 16.0;
constexpr double Milliseconds = 1000.0;

// value in steps, to the nearest step; 0 outside the 32-bit range. Rounding, not truncation:
// 6.3 is 100.8 sixteenths, which must come back as the step that is written as 6.3 again.
int32_t NearestStep(double value, double stepsPerUnit)
{
    const double scaled = std::round(value * stepsPerUnit);
    // Written as a negated range test so that NaN, for which every comparison is false, ends up at
    // 0 too. Both bounds are exclusive, so a result of exactly -2147483648 also gives 0.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return 0;
    // The range test above has to come first: converting a double that does not fit to int32_t is
    // undefined.
    return static_cast<int32_t>(scaled);
}

// The reader of ValueProperty. AppendStepsAsDecimal receives this same function, so its trial
// reading matches what ValueFromText will later do with the text.
double PlainDecimal(const NarrowString& text)
{
    return text.ParseDouble();
}

// The reader for TimeProperty, and for CouponProperty's trial reading, as that class reads its
// numbers with "%lf" too. Text without a number counts as 0.
double ScannedDecimal(const NarrowString& text)
{
    double value;
    return ScanDouble(text, value) ? value : 0;
}

// steps as the decimal with the fewest places, one at least, that read (as the property's
// reader does) gives the same step again: 104 sixteenths as 6.5, 101 as 6.3, 60 as 3.75.
// Every step has an exact decimal of at most four places (1/16 is 0.0625), well within
// MostPlaces.
void AppendStepsAsDecimal(NarrowString& out, int32_t steps, double stepsPerUnit, double (*read)(const NarrowString&))
{
    constexpr int MostPlaces = 6;
    NarrowString text;
    // For 60 sixteenths, 3.75 at one place prints as 3.8, which reads back as 60.8 and so as step
    // 61; two places give 3.75 and step 60. For 101, which is 6.3125, one place already does: 6.3
    // is 100.8, rounded to 101.
    for (int places = 1; places <= MostPlaces; ++places)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", places, steps / stepsPerUnit);
        // Assigned before the test, so if no attempt reads back as the same step the one with six
        // places is what gets appended. The smallest 32-bit value ends that way, since NearestStep
        // turns it into 0.
        text = buffer;
        if (NearestStep(read(text), stepsPerUnit) == steps)
            break;
    }
    out += text;
}

bool IsPointOnBoard(int p, int size) { return IsOnBoardOfSize(p, size); }

// A size of 0 or below means that the caller gave none. Row arithmetic and board tests below need
// a real edge, so they work with 19.
int BoardSizeOr(int size) { return size > 0 ? size : 19; }

// Text of a narrow value to UTF-16 in the file's code page.
WideString FromFileText(const NarrowString& text, int codePage) { return WideString(text, codePage); }

// Escapes text in a code page whose two-byte characters may end in '\' or ']'. A reader
// takes the byte after a lead byte as the character's second half whatever it is: a ']' there
// stays as it is (escaped, it would read as the end of the value to a reader that does not
// know the file was written here), a '\' is doubled, which every reader takes back as one.
void EscapeDoubleByteText(NarrowString& text, int codePage, bool composed)
{
    // Built byte by byte, not with ReplaceAll as in EscapeValueText, because a replacement cannot
    // tell a real ']' from one that is the second half of a character.
    NarrowString out;
    const int n = text.Length();
    for (int i = 0; i < n; ++i)
    {
        const char c = text[i];
        // A lead byte at the very end, or before a byte that cannot be a second half, is no pair
        // and goes through the ordinary escaping below.
        if (IsDoubleByteLead(codePage, static_cast<unsigned char>(c)) && i + 1 < n &&
            IsDoubleByteSecond(static_cast<unsigned char>(text[i + 1])))
        {
            out += c;
            const char second = text[++i];
            if (second == '\\')
                out += '\\';
            out += second;
            continue;
        }
        // A colon needs its backslash only in a composed value, where a bare one separates the two
        // parts.
        if (c == '\\' || c == ']' || (composed && c == ':'))
            out += '\\';
        out += c;
    }
    text = out;
}

// Converts and escapes a text part of a value.
NarrowString ToFileText(const WideString& text, int codePage, bool keepCR, bool composed)
{
    // Conversion comes first, since the escaping works on the bytes of the target code page and a
    // second byte may look like '\' or ']' only there.
    NarrowString out(text, codePage);
    if (!keepCR)
        out.Remove('\r');
    // The byte 0x81 serves as a probe for a code page with two-byte characters. For such a page
    // plain replacement could split a character, so the escaping has to go pair by pair.
    if (IsDoubleByteLead(codePage, 0x81))
        EscapeDoubleByteText(out, codePage, composed);
    else
        EscapeValueText(out, composed);
    return out;
}

// Changes the letter after a caret and keeps its case: "^B" becomes "^W" and "^w" becomes "^b".
// Letters without a caret stay, so a word like "Black" is not touched.
void SwapCaretColours(WideString& text)
{
    // Stops one short of the end, since a caret in last place has no letter to look at.
    for (int i = 0; i + 1 < text.Length(); ++i)
    {
        if (text[i] != u'^')
            continue;
        char16_t c = text[i + 1];
        char16_t swapped = c == u'B' ? u'W' : c == u'W' ? u'B' : c == u'b' ? u'w' : c == u'w' ? u'b' : c;
        if (swapped != c)
        {
            text.SetAt(i + 1, swapped);
            // Steps over the swapped letter. Without a swap the next character is examined as
            // well, so "^^B" becomes "^^W".
            ++i;
        }
    }
}

// Tells whether the code page is unable to express the text, not whether it holds characters above
// some code.
bool TextHasWideChars(const WideString& text, int codePage)
{
    return !CodePageCanSay(codePage, text.Data(), static_cast<size_t>(text.Length()));
}

// Takes long long so that callers can subtract two 32-bit values without overflow.
int Sign(long long d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }
int SignD(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Turns an ascending result round for descending order; 0 stays 0, so equal values remain equal
// either way.
int Directed(int result, bool ascending) { return ascending ? result : -result; }

} // namespace

// --- Shared helpers

int CompareTextValues(const WideString& a, const WideString& b, int number)
{
    // Three ways to compare: ranks by their value, player names without regard to case, everything
    // else by a leading number and then by text. The first two groups must match the list in
    // ComparesByLeadingInteger.
    switch (number)
    {
    case Prop::BR:
    case Prop::WR:
    case Prop::DI:
        // The cast widens the first operand, so the subtraction is done in 64 bits.
        return Sign(static_cast<long long>(RankTextToValue(a)) - RankTextToValue(b));
    case Prop::PB:
    case Prop::PW:
        return a.CompareNoCase(b);
    default:
    {
        long long x = 0;
        long long y = 0;
        bool hasX = ReadLeadingInteger(a, x);
        // The second text is read only if the first one has a number, because
        // CompareByLeadingIntegers uses numbers only when both sides have one.
        bool hasY = hasX && ReadLeadingInteger(b, y);
        return CompareByLeadingIntegers(a, hasX, x, b, hasY, y);
    }
    }
}

// Names the properties that CompareTextValues handles outside its default branch. Where this is
// true, ReadLeadingInteger and CompareByLeadingIntegers give the same order as CompareTextValues,
// so the numbers can be read beforehand. A case added to one switch belongs in the other.
bool ComparesByLeadingInteger(int number)
{
    switch (number)
    {
    case Prop::BR:
    case Prop::WR:
    case Prop::DI:
    case Prop::PB:
    case Prop::PW:
        return false;
    default:
        return true;
    }
}

// Accepts blanks, an optional minus and digits, and ignores what follows: " -12 moves" gives -12
// and "12.5" gives 12. A plus sign is not accepted. When it returns false, value is left
// unchanged.
bool ReadLeadingInteger(const WideString& text, long long& value)
{
    int i = 0;
    while (i < text.Length() && IsBlankChar(text[i]))
        ++i;
    bool negative = false;
    if (i < text.Length() && text[i] == u'-')
    {
        negative = true;
        ++i;
    }
    if (i >= text.Length() || text[i] < u'0' || text[i] > u'9')
        return false;
    long long n = 0;
    // The limit is tested before each digit, so n stays below 10^13 and cannot overflow. Digits
    // beyond that are left unread; numbers that differ only there count as equal and are then told
    // apart by their text.
    while (i < text.Length() && text[i] >= u'0' && text[i] <= u'9' && n < 1000000000000LL)
        n = n * 10 + (text[i++] - u'0');
    value = negative ? -n : n;
    return true;
}

int CompareByLeadingIntegers(const WideString& a, bool hasX, long long x, const WideString& b, bool hasY, long long y)
{
    // Equal numbers do not end the comparison: "7a" and "7b" fall through to the text. The values
    // x and y mean something only when their flags are set.
    if (hasX && hasY && x != y)
        return Sign(x - y);
    return a.Compare(b);
}


void EscapeValueText(NarrowString& text, bool composed)
{
    // Shortcut for text with nothing to escape. A colon alone passes it even when composed is
    // false, and then the replacements change nothing.
    if (text.FindAnyOf("]:\\") < 0)
        return;
    // Backslashes have to come first. Done later, this would double the ones just put before ']'
    // and turn "a]" into "a\\]" instead of "a\]".
    text.ReplaceAll("\\", "\\\\");
    text.ReplaceAll("]", "\\]");
    if (composed)
        text.ReplaceAll(":", "\\:");
}

// Writes one point, either as column letter and row number or as SGF letters. The first form needs
// both the option and version 4 or later; in it a special move other than a pass adds nothing.
void AppendPointFileText(NarrowString& out, int point, int version, int size)
{
    size = BoardSizeOr(size);
    if (GetOption(Opt::GoCoordsInFile) != 0 && version >= 4)
    {
        // Rows count from the bottom of this board, whatever the thread's current size.
        if (IsPass(point))
            out += "Pass";
        else if (!IsSpecialMove(point))
        {
            out += ColumnLetter(PointColumn(point));
            // Rows are counted from the top internally: on a board of 19, row 4 is written as 19 -
            // 4 + 1 = 16.
            out.AppendInt(size - PointRow(point) + 1);
        }
    }
    else
        PointToSgfText(point, version, out);
}

// --- SimpleProperty

bool SimpleProperty::ValueToText(NarrowString& out, int, int, int) const
{
    // Empty text with a true result: the property's presence is all it has to say, and the reader
    // below accepts any text for the same reason.
    out.Clear();
    return true;
}

bool SimpleProperty::ValueFromText(const NarrowString&, int, int, int) { return true; }

// --- IntProperty and its family

bool IntProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out.Clear();
    out.AppendInt(m_value);
    return true;
}

bool IntProperty::ValueFromText(const NarrowString& text, int version, int, int)
{
    // From version 4 on a size with a colon, such as "19:13", is refused before m_value changes,
    // because one integer cannot hold two sides. Earlier versions go straight to ParseInt.
    if (Number() == Prop::SZ && version >= 4 && text.Find(':') >= 0)
        return false;
    m_value = text.ParseInt();
    return true;
}

int IntProperty::Compare(const Property& other, bool ascending, int) const
{
    // Values of different classes have no order, so they count as equal.
    auto* o = dynamic_cast<const IntProperty*>(&other);
    if (!o)
        return 0;
    return Directed(Sign(static_cast<long long>(m_value) - o->m_value), ascending);
}

bool ValueProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out.Clear();
    // Has to name the same reader as ValueFromText; with another one the trial reading would prove
    // nothing about the round trip.
    AppendStepsAsDecimal(out, m_value, Sixteenths, PlainDecimal);
    return true;
}

bool ValueProperty::ValueFromText(const NarrowString& text, int, int, int)
{
    // Text whose value lies outside the 32-bit range of steps becomes 0 and is still accepted.
    m_value = NearestStep(PlainDecimal(text), Sixteenths);
    return true;
}

bool TimeProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out.Clear();
    // 90500 milliseconds are written as "90.5", the shortest form that reads back as 90500.
    AppendStepsAsDecimal(out, m_value, Milliseconds, ScannedDecimal);
    return true;
}

bool TimeProperty::ValueFromText(const NarrowString& text, int, int, int)
{
    m_value = NearestStep(ScannedDecimal(text), Milliseconds);
    return true;
}

bool MSecProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out.Clear();
    // Always three places, so 1500 gives "1.500". One step is exactly one unit of the third place,
    // so no trial reading is needed.
    AppendFormatted(out, "%.3f", m_value / Milliseconds);
    return true;
}

bool TimeTextProperty::ValueToText(NarrowString& out, int version, int size, int codePage) const
{
    // An empty m_text means that ValueFromText took the value as plain seconds and the number says
    // it all. Otherwise the text is written as it was read, so its wording survives.
    if (m_text.IsEmpty())
        return TimeProperty::ValueToText(out, version, size, codePage);
    out = ToFileText(m_text, codePage, false, false);
    return true;
}

// Keeps the text unless it is plain seconds within a plausible range. For other texts m_value is
// worked out from the hours and minutes found in it, or set to 0.
bool TimeTextProperty::ValueFromText(const NarrowString& text, int version, int size, int codePage)
{
    m_text = FromFileText(text, codePage);
    m_value = 0;
    if (text.IsEmpty())
    {
        m_text.Clear();
        return true;
    }
    // Reads the text as seconds first; the range test below then works on milliseconds.
    TimeProperty::ValueFromText(text, version, size, codePage);
    bool numeric = true;
    for (int i = 0; i < text.Length(); ++i)
    {
        char c = text[i];
        // Digits, blanks and dots only. A minus sign or any letter makes the value a text, even if
        // a number could be read from its start.
        if (!(c >= '0' && c <= '9') && !IsBlankChar(c) && c != '.')
            numeric = false;
    }
    // From one minute to ten hours. "3600" gives 3600000 and drops the text, while "30" gives
    // 30000, so its text stays and its value becomes 0 below.
    if (numeric && m_value >= 60000 && m_value <= 36000000)
    {
        m_text.Clear();
        return true;
    }
    // A time text: hours when an H occurs (then minutes), else minutes.
    bool hasH = text.FindAnyOf("hH") >= 0;
    bool hasM = text.FindAnyOf("mM") >= 0;
    // Discards the reading as seconds: for "90 min" it left 90000, which would be a minute and a
    // half.
    m_value = 0;
    if (!hasH && !hasM)
        return true;
    int pos = 0;
    long long first = 0, second = 0;
    // Skips to the next digits and reads them from pos on, so a second call carries on where the
    // first stopped. Without further digits the result is 0. Reading stops once the number reaches
    // 100000, which keeps the products below within 64 bits.
    auto nextNumber = [&](long long& out) {
        while (pos < text.Length() && (text[pos] < '0' || text[pos] > '9'))
            ++pos;
        out = 0;
        while (pos < text.Length() && text[pos] >= '0' && text[pos] <= '9' && out < 100000)
            out = out * 10 + (text[pos++] - '0');
    };
    nextNumber(first);
    long long hours = 0, minutes = first;
    if (hasH)
    {
        // With an H the first number is hours and the next one minutes: "1h 30m" gives 90 minutes,
        // or 5400000. "2 hours" has no second number, so its minutes are 0.
        hours = first;
        nextNumber(second);
        minutes = second;
    }
    // A time past the range of the millisecond value is no time at all: the text stays,
    // the value is 0, as for seconds out of range.
    const long long milliseconds = ((hours * 60) + minutes) * 60 * 1000;
    // The limit lies between 596 hours, which are 2145600000 milliseconds, and 597 hours, which
    // are 2149200000 and give 0.
    m_value = milliseconds <= INT32_MAX ? static_cast<int32_t>(milliseconds) : 0;
    return true;
}

bool TimeTextProperty::HasWideChars(int codePage) const { return TextHasWideChars(m_text, codePage); }

// --- ListProperty family

void ListProperty::GetPointSet(PointSet& set) const
{
    // The set receives only values from 1 to MAX_POINT, each once. Order, repetitions and entries
    // outside that range are lost, so it is no full copy of m_points.
    set.Clear();
    for (uint32_t p : m_points)
        if (static_cast<int>(p) >= 1 && static_cast<int>(p) <= MAX_POINT)
            set.Add(static_cast<int>(p));
}

void ListProperty::SetPointSet(const PointSet& set)
{
    m_points.Clear();
    for (PointSetIterator it(set); it.NotDone(); ++it)
        m_points.Append(static_cast<uint32_t>(*it));
}

// Chooses between three forms: rectangles when compression is on, two corners for VW in old
// versions, else point after point. Several values are joined by "][", without the outermost
// brackets.
bool ListProperty::ValueToText(NarrowString& out, int version, int size, int) const
{
    out.Clear();
    size = BoardSizeOr(size);
    // An empty list is written only where the property's flags allow an empty value; false reports
    // that there is nothing to write.
    if (m_points.IsEmpty())
        return (Flags() & PropFlag::WriteEmpty) != 0;
    if (version > 3 && GetOption(Opt::WriteCompressed) != 0 && m_points.HasAtLeast(2))
    {
        PointSet set;
        // The rectangles are cut out of this copy, so m_points keeps its contents and order.
        GetPointSet(set);
        bool firstEntry = true;
        auto inSet = [&](int column, int row) {
            return column >= 1 && column <= size && row >= 1 && row <= size && set.Contains(MakePoint(column, row));
        };
        // Each round takes away at least the point it started from, so the loop ends. A point
        // beyond the given size cannot grow and comes out on its own.
        while (!set.IsEmpty())
        {
            int p = set.First();
            int left = PointColumn(p), top = PointRow(p);
            int right = left, bottom = top;
            // Grows the rectangle to the right or downwards, whichever adds more full lines, and
            // down on a tie. For a full block three wide and two high, started at its top left,
            // the first turn finds r = 2 and d = 1 and takes two columns; the second takes one
            // row; the third finds nothing and stops.
            for (;;)
            {
                int r = 0;
                for (int column = right + 1; column <= size; ++column, ++r)
                {
                    bool full = true;
                    for (int row = top; row <= bottom && full; ++row)
                        full = inSet(column, row);
                    if (!full)
                        break;
                }
                // Counted against the old width, without the columns just found. That is why only
                // one direction may be taken each turn: the corner between the two has not been
                // checked.
                int d = 0;
                for (int row = bottom + 1; row <= size; ++row, ++d)
                {
                    bool full = true;
                    for (int column = left; column <= right && full; ++column)
                        full = inSet(column, row);
                    if (!full)
                        break;
                }
                if (d >= 1 && d >= r)
                    bottom += d;
                else if (r >= 1 && r > d)
                    right += r;
                else
                    break;
            }
            if (!firstEntry)
                out += "][";
            firstEntry = false;
            AppendPointFileText(out, p, version, size);
            int q = MakePoint(right, bottom);
            // A rectangle of a single point is written as the bare point, without a colon.
            if (q != p)
            {
                out += ':';
                AppendPointFileText(out, q, version, size);
            }
            // Removes what has been written, so that the rectangles do not overlap and no point
            // appears twice.
            for (RectIterator it(p, q); it.NotDone(); it.Next())
                set.Remove(it.Current());
        }
        return true;
    }
    // Versions up to 3 write a view as two values, the top left and bottom right corners of the
    // box around its points. ValueFromText fills the box again. If no point is on the board, the
    // plain list below is used.
    if (version <= 3 && Number() == Prop::VW)
    {
        PointRect rect;
        for (uint32_t p : m_points)
            if (IsPointOnBoard(static_cast<int>(p), size))
                rect.Include(static_cast<int>(p));
        if (!rect.IsEmpty())
        {
            AppendPointFileText(out, MakePoint(rect.left, rect.top), version, size);
            out += "][";
            AppendPointFileText(out, MakePoint(rect.right, rect.bottom), version, size);
            return true;
        }
    }
    // A flag, not a position in the list, because skipped special moves must not leave a "][" at
    // the front.
    bool firstEntry = true;
    for (uint32_t value : m_points)
    {
        int p = static_cast<int>(value);
        if (IsSpecialMove(p))
            continue;
        if (!firstEntry)
            out += "][";
        firstEntry = false;
        AppendPointFileText(out, p, version, size);
    }
    return true;
}

// Reads one value and appends its points, so a property with several values is read by repeated
// calls. m_points is not cleared first.
bool ListProperty::ValueFromText(const NarrowString& text, int version, int size, int)
{
    size = BoardSizeOr(size);
    int pos = 0;
    int p = TextToPoint(text, size, &pos);
    bool real = IsPointOnBoard(p, size);
    // Needs at least two characters after the colon for a second point. "aa:cc" has them and is
    // taken as a rectangle; with fewer, the first point alone is kept.
    if (real && pos < text.Length() && text[pos] == ':' && text.Length() - pos - 1 >= 2)
    {
        ++pos;
        int q = TextToPoint(text, size, &pos);
        // Checked before anything is appended, so a refused value leaves the list as it was.
        if (!IsPointOnBoard(q, size))
            return false;
        for (RectIterator it(p, q); it.NotDone(); it.Next())
            m_points.Append(static_cast<uint32_t>(it.Current()));
        return true;
    }
    if (!text.IsEmpty() && real)
    {
        m_points.Append(static_cast<uint32_t>(p));
        // The counterpart of the two corners written for old versions: the first value is kept as
        // a point, and the second, which makes the length 2, replaces both with the full
        // rectangle.
        if (version <= 3 && Number() == Prop::VW && m_points.Length() == 2)
        {
            int a = static_cast<int>(m_points.First());
            int b = static_cast<int>(m_points.Last());
            m_points.Clear();
            for (RectIterator it(a, b); it.NotDone(); it.Next())
                m_points.Append(static_cast<uint32_t>(it.Current()));
        }
        return true;
    }
    // Text that gives no board point is accepted only if it is blank, and then adds nothing.
    return text.IsBlank();
}

void ListProperty::TransformPoints(const PointTransform& transform)
{
    CellList mapped;
    for (uint32_t value : m_points)
    {
        int p = static_cast<int>(value);
        // Values outside 1 to POINT_ARRAY_SIZE - 1 are not given to the transform but copied, so
        // the list keeps its length and order.
        mapped.Append(static_cast<uint32_t>(p >= 1 && p < POINT_ARRAY_SIZE ? transform.Apply(p) : p));
    }
    m_points = std::move(mapped);
}

// --- PlayerProperty

bool PlayerProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out = m_colour == 2 ? "W" : "B";
    return true;
}

bool PlayerProperty::ValueFromText(const NarrowString& text, int, int, int)
{
    char c = text.IsEmpty() ? 0 : text[0];
    // White is "W", "w" or "2"; everything else, empty text included, is black.
    m_colour = (c == 'W' || c == 'w' || c == '2') ? 2 : 1;
    return true;
}

// --- TextProperty and ResultProperty

bool TextProperty::ValueToText(NarrowString& out, int, int, int codePage) const
{
    // Carriage returns stay only in properties that have the SimpleText flag; for the others
    // ToFileText removes them.
    out = ToFileText(m_text, codePage, (Flags() & PropFlag::SimpleText) != 0, false);
    return true;
}

bool TextProperty::ValueFromText(const NarrowString& text, int, int, int codePage)
{
    // Nothing is unescaped here, so the text has to arrive with its escapes already resolved.
    // ValueToText adds them anew, and leftover backslashes would be doubled.
    m_text = FromFileText(text, codePage);
    return true;
}

void TextProperty::SwapColors() { SwapCaretColours(m_text); }

bool TextProperty::ContainsText(const WideString& pattern, bool caseSensitive) const
{
    return m_text.Contains(pattern.Data(), caseSensitive);
}

bool TextProperty::HasWideChars(int codePage) const { return TextHasWideChars(m_text, codePage); }

int TextProperty::Compare(const Property& other, bool ascending, int mode) const
{
    auto* o = dynamic_cast<const TextProperty*>(&other);
    if (!o)
        return 0;
    // From FirstDynamic on, mode names a value derived from the text, not the text itself. If it
    // cannot be had for either side, the two count as equal.
    if (mode >= Prop::FirstDynamic)
    {
        WideString a, b;
        if (!DynamicPropertyValue(m_text, mode, a) || !DynamicPropertyValue(o->m_text, mode, b))
            return 0;
        return Directed(a.Compare(b), ascending);
    }
    return Directed(CompareTextValues(m_text, o->m_text, Number()), ascending);
}

ResultInfo ParseResult(const WideString& text)
{
    ResultInfo info;
    if (text.IsEmpty())
        return info;
    char16_t first = text[0];
    if (first == u'B' || first == u'b' || first == u'W' || first == u'w')
    {
        info.winner = (first == u'B' || first == u'b') ? 1 : 2;
        // The fallback for a winner without a known detail, such as "B" or "B+"; the tests below
        // refine it.
        info.kind = ResultInfo::Win;
        if (text.Length() >= 3 && text[1] == u'+')
        {
            char16_t c = text[2];
            if (c >= u'0' && c <= u'9')
            {
                info.kind = ResultInfo::Score;
                // Parsing starts behind the '+': "W+6.5" gives winner 2 and score 6.5.
                int pos = 2;
                info.score = text.ParseDouble(pos);
            }
            else if (c == u'R' || c == u'r')
                info.kind = ResultInfo::Resignation;
            else if (c == u'T' || c == u't')
                info.kind = ResultInfo::Time;
            else if (c == u'F' || c == u'f')
                info.kind = ResultInfo::Forfeit;
            else if (text.Contains(u"DRAW", false) || text.Contains(u"JIGO", false))
                info.kind = ResultInfo::Score;
        }
        return info;
    }
    if (first == u'?')
        info.kind = ResultInfo::Unknown;
    else if (first == u'0' || text.StartsWith(u"DRAW", false) || text.StartsWith(u"JIGO", false))
        info.kind = ResultInfo::Score;
    else if (text.StartsWith(u"VOID", false))
        info.kind = ResultInfo::Void;
    else
        info.kind = ResultInfo::Other;
    return info;
}

// Takes the winner off the front, so "W+6.5" gives "6.5" and "B+R" gives "R". Text without such a
// start is returned whole.
WideString ResultDetail(const WideString& text)
{
    WideString detail;
    if (text.Length() >= 2 && (text.StartsWith(u"B+") || text.StartsWith(u"W+")))
        text.SubString(2, text.Length() - 1, detail);
    else
        detail = text;
    return detail;
}

int CompareResults(const WideString& a, const WideString& b, int mode)
{
    ResultInfo x = ParseResult(a);
    ResultInfo y = ParseResult(b);
    // Depends on the order of the kinds in ResultInfo: those that can be ranked have to stand
    // before Other.
    bool xClassified = x.kind < ResultInfo::Other;
    bool yClassified = y.kind < ResultInfo::Other;
    if (!xClassified || !yClassified)
    {
        // Results that could be classified come before free text; two free texts are compared as
        // text.
        if (xClassified != yClassified)
            return xClassified ? -1 : 1;
        return CompareTextValues(a, b, Prop::RE);
    }
    auto sortValue = [mode](const ResultInfo& r) {
        // The 0.001 sets a win by 0 apart from a draw. Wins without a score start at 29992, far
        // above usual scores, and are grouped by their kind.
        double v = r.kind == ResultInfo::Score ? r.score + (r.winner != 0 ? 0.001 : 0.0) : 29992.0 + r.kind;
        if (mode == Prop::Score)
            return std::fabs(v);
        // White's wins are negated, so ascending order runs from White's clearest wins through
        // draws to Black's: "W+6.5" is -6.501, a draw 0 and "B+0.5" 0.501. In Score mode only the
        // size counts.
        return r.winner == 2 ? -v : v;
    };
    return SignD(sortValue(x) - sortValue(y));
}

int ResultProperty::Compare(const Property& other, bool ascending, int mode) const
{
    auto* o = dynamic_cast<const TextProperty*>(&other);
    if (!o)
        return 0;
    return Directed(CompareResults(m_text, o->Text(), mode), ascending);
}

// --- TextListProperty

TextListProperty::TextListProperty(const TextListProperty& other)
    : Property(other), m_points(other.m_points), m_labels(other.m_labels)
{
}

// The position found here is valid in m_points and m_labels alike. The two run in parallel, so
// each change must keep their length and order in step.
int TextListProperty::IndexOf(int point) const
{
    int i = 0;
    for (uint32_t p : m_points)
    {
        if (static_cast<int>(p) == point)
            return i;
        ++i;
    }
    return -1;
}

bool TextListProperty::GetLabel(int point, WideString& out) const
{
    int i = IndexOf(point);
    if (i < 0)
        return false;
    out = m_labels[static_cast<size_t>(i)];
    return true;
}

void TextListProperty::RemoveLabel(int point)
{
    int i = IndexOf(point);
    if (i < 0)
        return;
    // RemoveNth counts from 1, the vector from 0. Both entries have to go, or later labels would
    // belong to the wrong points.
    m_points.RemoveNth(i + 1);
    m_labels.erase(m_labels.begin() + i);
}

void TextListProperty::SetLabel(int point, const WideString& text)
{
    // Removing first keeps one label per point. A replaced label moves to the end, which is also
    // where it will be written.
    RemoveLabel(point);
    m_points.Append(static_cast<uint32_t>(point));
    m_labels.push_back(text);
}

bool TextListProperty::HasLabel(const WideString& text) const
{
    for (const WideString& label : m_labels)
        if (label == text)
            return true;
    return false;
}

bool TextListProperty::ValueToText(NarrowString& out, int version, int size, int codePage) const
{
    out.Clear();
    if (m_labels.empty())
        return false;
    int i = 0;
    for (uint32_t p : m_points)
    {
        if (i > 0)
            out += "][";
        AppendPointFileText(out, static_cast<int>(p), version, size);
        out += ':';
        // Composed, because the colon after the point is the separator: a label "A:B" is written
        // as "A\:B".
        out += ToFileText(m_labels[static_cast<size_t>(i)], codePage, false, true);
        ++i;
    }
    return true;
}

bool TextListProperty::ValueFromText(const NarrowString& text, int, int size, int codePage)
{
    // A value read as MM turns the property into LB, and it is treated as LB from here on.
    if (Number() == Prop::MM)
        SetNumber(Prop::LB);
    size = BoardSizeOr(size);
    int colon = -1;
    // Two characters before the colon cover SGF letters and points like "D4"; three cover points
    // like "D16". The shorter form is tried first, so a colon inside the label is not mistaken for
    // the separator.
    if (text.Length() > 2 && text[2] == ':')
        colon = 2;
    else if (text.Length() > 3 && text[3] == ':')
        colon = 3;
    if (colon < 0)
        return false;
    NarrowString pointText(text.Data(), colon);
    int pos = 0;
    int p = TextToPoint(pointText, size, &pos);
    // The point has to use up all the text before the colon; leftover characters make the value
    // invalid.
    if (!IsPointOnBoard(p, size) || pos != colon)
        return false;
    NarrowString rest;
    text.SubString(colon + 1, text.Length() - 1, rest);
    // If a point occurs twice, the later label replaces the earlier one.
    SetLabel(p, FromFileText(rest, codePage));
    return true;
}

void TextListProperty::TransformPoints(const PointTransform& transform)
{
    CellList mapped;
    for (uint32_t value : m_points)
    {
        int p = static_cast<int>(value);
        // Only the points change. Their order must stay, since each label finds its point by
        // position.
        mapped.Append(static_cast<uint32_t>(p >= 1 && p < POINT_ARRAY_SIZE ? transform.Apply(p) : p));
    }
    m_points = std::move(mapped);
}

bool TextListProperty::ContainsText(const WideString& pattern, bool caseSensitive) const
{
    for (const WideString& label : m_labels)
        if (label.Contains(pattern.Data(), caseSensitive))
            return true;
    return false;
}

bool TextListProperty::HasWideChars(int codePage) const
{
    for (const WideString& label : m_labels)
        if (TextHasWideChars(label, codePage))
            return true;
    return false;
}

// --- IntTextProperty

bool IntTextProperty::ValueToText(NarrowString& out, int, int, int codePage) const
{
    out.Clear();
    // -1 stands for no value and is written as empty text; a text stored beside it is not written
    // either.
    if (m_value == -1)
        return true;
    out.AppendInt(m_value);
    out += ':';
    out += ToFileText(m_text, codePage, false, true);
    return true;
}

bool IntTextProperty::ValueFromText(const NarrowString& text, int, int, int codePage)
{
    // Read with 32-bit wrap-around: a number too long for "%d" is not undefined here.
    int pos = 0;
    int number;
    // Without a readable number m_value keeps what it had, while the text is always set anew.
    if (text.ReadInt(pos, number))
        m_value = number;
    int colon = text.Find(':');
    m_text.Clear();
    // The first colon separates number and text, so "257:Fig 1" gives 257 and "Fig 1". Without a
    // colon the text stays empty.
    if (colon >= 0)
    {
        NarrowString rest;
        text.SubString(colon + 1, text.Length() - 1, rest);
        m_text = FromFileText(rest, codePage);
    }
    return true;
}

bool IntTextProperty::ContainsText(const WideString& pattern, bool caseSensitive) const
{
    return m_text.Contains(pattern.Data(), caseSensitive);
}

bool IntTextProperty::HasWideChars(int codePage) const { return TextHasWideChars(m_text, codePage); }

// --- UnknownProperty

void UnknownProperty::GetId(char id[2]) const
{
    // A missing character is given as 0, and the result has no terminator.
    id[0] = m_id.Length() > 0 ? m_id[0] : 0;
    id[1] = m_id.Length() > 1 ? m_id[1] : 0;
}

void UnknownProperty::SetId(char c1, char c2)
{
    m_id.Clear();
    if (c1 != 0)
        m_id += c1;
    // A second character without a first is dropped, so the identifier never has a gap.
    if (c1 != 0 && c2 != 0)
        m_id += c2;
}

bool UnknownProperty::ValueToText(NarrowString& out, int, int, int codePage) const
{
    // A reader of a two-byte code page takes the byte after a lead byte as its second half,
    // even the backslash of an escape or the closing ']'. A lead byte kept as read but not followed
    // by an ordinary second byte (the file said it in another code page, or it was cut) is
    // written escaped, which reads back as that byte alone.
    out.Clear();
    const int n = m_values.Length();
    for (int i = 0; i < n; ++i)
    {
        const char c = m_values[i];
        // The stored values already hold their escapes and the "][" between them. An escape is
        // copied as a pair, so the byte behind the backslash is not examined as a lead byte.
        if (c == '\\' && i + 1 < n)
        {
            out += c;
            out += m_values[++i];
            continue;
        }
        if (IsDoubleByteLead(codePage, static_cast<unsigned char>(c)))
        {
            // The cast keeps bytes from 0x80 up positive, so that -1 can stand for the end of the
            // values.
            const int next = i + 1 < n ? static_cast<unsigned char>(m_values[i + 1]) : -1;
            if (next != '\\' && next != ']' && IsDoubleByteSecond(next))
            {
                out += c;
                out += m_values[++i];
                continue;
            }
            out += '\\';
        }
        out += c;
    }
    return true;
}

bool UnknownProperty::ValueFromText(const NarrowString& text, int, int, int)
{
    NarrowString escaped = text;
    // Same order as in EscapeValueText: backslashes before brackets.
    escaped.ReplaceAll("\\", "\\\\");
    escaped.ReplaceAll("]", "\\]");
    // A flag of its own, because an empty first value leaves m_values empty but still needs the
    // separator before the second.
    if (m_hasValue)
        m_values += "][";
    m_values += escaped;
    m_hasValue = true;
    return true;
}

// --- MoveProperty

bool MoveProperty::ValueToText(NarrowString& out, int version, int size, int) const
{
    out.Clear();
    AppendPointFileText(out, MovePoint(m_move), version, size);
    return true;
}

bool MoveProperty::ValueFromText(const NarrowString& text, int, int size, int)
{
    size = BoardSizeOr(size);
    int p = TextToPoint(text, size);
    // A pass is accepted beside the points of the board; for other text m_move keeps its value.
    if (p != PASS_MOVE && !IsPointOnBoard(p, size))
        return false;
    // The colour comes from the property, not the text: the two lowest flag bits are 1 for "B" and
    // 2 for "W".
    m_move = MakeMove(p, static_cast<int>(Flags() & 3));
    return true;
}

void MoveProperty::SwapColors()
{
    int p = MovePoint(m_move);
    if (IsSpecialMove(p))
        return;
    Property::SwapColors();
    int colour = MoveColour(m_move);
    // 3 - colour exchanges 1 and 2; other values are left as they are.
    if (colour == 1 || colour == 2)
        m_move = MakeMove(p, 3 - colour);
}

void MoveProperty::TransformPoints(const PointTransform& transform)
{
    int p = MovePoint(m_move);
    // The move is rebuilt from the new point and its old colour. Points outside the range are not
    // given to the transform.
    if (p >= 1 && p < POINT_ARRAY_SIZE)
        m_move = MakeMove(transform.Apply(p), MoveColour(m_move));
}

// --- CouponProperty

bool CouponProperty::ValueToText(NarrowString& out, int, int, int) const
{
    out.Clear();
    // A zero in the middle means that there is no setting, and it is written as empty text.
    // ValueFromText refuses such a value, so reading never stores one.
    if (m_values[1] == 0)
        return true;
    // Plain signed decimals, so that the reader (three "%lf" numbers) takes them back.
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            out += ':';
        AppendStepsAsDecimal(out, m_values[i], Sixteenths, ScannedDecimal);
    }
    return true;
}

bool CouponProperty::ValueFromText(const NarrowString& text, int, int, int)
{
    // A value without all three numbers is refused and leaves the settings as they were: a
    // second EG value of a node must not undo the first. So is a setting without a decrease,
    // which is no coupon game and is written as nothing.
    double a, b, c;
    // The second number is tested after rounding: 0.03 is 0.48 sixteenths, which becomes 0 and is
    // refused although the text is not zero.
    if (std::sscanf(text.Data(), "%lf:%lf:%lf", &a, &b, &c) != 3 || NearestStep(b, Sixteenths) == 0)
        return false;
    m_values[0] = NearestStep(a, Sixteenths);
    m_values[1] = NearestStep(b, Sixteenths);
    m_values[2] = NearestStep(c, Sixteenths);
    return true;
}
