// ViewData: the per-point display model and its labelling and outlining operations.
#include "display/ViewData.h"

#include "board/GoBoard.h"
#include "board/StarPoints.h"
#include "display/GoBoardView.h"
#include "foundation/Options.h"
#include "library/FusekiAnnotator.h"
#include "records/BoardAnnotators.h"

namespace {

// The library's statistics of a position go into the view data: caption, letter labels,
// point values and the shading of the searched area.
class LibraryView : public LibraryViewWriter
{
public:
    explicit LibraryView(ViewData& data) : m_data(data) {}
    void SetCaption(const WideString& caption) override { m_data.SetCaption(caption); }
    char16_t NextFreeLetter() override { return m_data.NextFreeLetter(true); }
    void SetLabel(int point, const WideString& text) override { m_data.SetLabel(point, text); }
    void SetValue(int point, int value) override { m_data.SetPointValue(point, value); }
    // The previous area is unmarked first, because MarkPoints only adds bits and would leave old
    // points shaded.
    void ShadeArea(const PointSet& area) override
    {
        m_data.ClearPointFlags(SearchedAreaFlag, 0);
        m_data.MarkPoints(area, SearchedAreaFlag, 0);
    }

private:
    // The same bit as Flag1::Dark.
    static constexpr uint32_t SearchedAreaFlag = 0x800000;
    ViewData& m_data;
};

// The comma expression installs the factory while this file's static objects are initialised; the
// constant exists only to make that happen.
const bool g_libraryViewInstalled = (SetLibraryViewFactory([](ViewData& data) -> std::unique_ptr<LibraryViewWriter> {
                                         return std::make_unique<LibraryView>(data);
                                     }),
                                     true);

// The records layer's annotators mark points of the view data through this function.
const bool g_markerInstalled = (SetViewPointMarker([](ViewData& data, int point, uint32_t flags1) {
                                    data.SetFlags(point, flags1, 0);
                                }),
                                true);

bool IsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsMark(char16_t c)
{
    return c == u'?' || c == u'!';
}

// One such character may stand before the label's text. SetLabel looks past it and GetLabelText
// removes it.
bool IsColorChar(char16_t c)
{
    return c == u'*' || c == u'-' || c == u'`';
}

// Only for characters that pass IsLetter: A is bit 0 and z is bit 57, so both cases fit into one
// 64-bit set.
uint64_t LetterBit(char16_t c)
{
    return uint64_t{1} << (c - u'A');
}

// The text after the letter candidate at k counts as a label letter's tail: nothing, ':'...,
// one or two of '?' '!' followed by ':'.
bool IsLetterTail(const WideString& text, int k)
{
    const int rest = text.Length() - k;
    if (rest == 0 || text[k] == u':')
        return true;
    if (rest >= 2 && IsMark(text[k]) && text[k + 1] == u':')
        return true;
    return rest >= 3 && IsMark(text[k]) && IsMark(text[k + 1]) && text[k + 2] == u':';
}

} // namespace

ViewData::ViewData(int boardSize)
{
    Reset(boardSize);
}

// The three lowest state bits of the board are stored directly as Flag1::Black, White and Empty.
// Points off the board keep the zero flags from Reset and so are not Shown.
ViewData::ViewData(const GoBoard& board) : ViewData(board.Size())
{
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (IsOnBoardOfSize(p, m_size))
        {
            m_flags[p][0] = board.GetStateBits(p, 7);
            m_flags[p][1] = Flag2::Shown;
        }
    }
}

// Returns everything but the attached view to the state of an empty content; the view stays
// attached. The points carry no flags at all afterwards, not even Empty or Shown.
void ViewData::Reset(int boardSize)
{
    m_size = boardSize;
    m_shown.SetFull(boardSize);
    m_region.SetFull(boardSize);
    ClearAll();
    m_caption.Clear();
    m_captionMode = 4;
    m_flag = false;
    m_pointMap = PointMap();
    m_pointMap2 = PointMap();
    m_pointSet.Clear();
}

void ViewData::ClearAll()
{
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        m_flags[p][0] = m_flags[p][1] = 0;
        m_labels[p].Clear();
        m_values[p] = 0;
    }
    m_usedLetters = 0;
}

// Leaves the flags alone, so stones and markings survive. The set of used letters goes with the
// labels it was built from.
void ViewData::ClearLabelsAndValues()
{
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        m_labels[p].Clear();
        m_values[p] = 0;
    }
    m_usedLetters = 0;
}

void ViewData::ClearPointFlags(uint32_t mask1, uint32_t mask2)
{
    for (auto& words : m_flags)
    {
        words[0] &= ~mask1;
        words[1] &= ~mask2;
    }
}

void ViewData::MarkPoints(const PointSet& set, uint32_t mask1, uint32_t mask2)
{
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        // The set's points are checked against the array before they serve as an index.
        if (*it < POINT_ARRAY_SIZE)
            SetFlags(*it, mask1, mask2);
    }
}

// Replaces both words, unlike SetFlags, which only adds bits.
void ViewData::SetPointFlags(int p, uint64_t flags)
{
    m_flags[p][0] = Word1(flags);
    m_flags[p][1] = Word2(flags);
}

void ViewData::SetFlags(int p, uint32_t mask1, uint32_t mask2)
{
    m_flags[p][0] |= mask1;
    m_flags[p][1] |= mask2;
}

void ViewData::ClearFlags(int p, uint32_t mask1, uint32_t mask2)
{
    m_flags[p][0] &= ~mask1;
    m_flags[p][1] &= ~mask2;
}

// Besides storing the text, records its letter as used for NextFreeLetter. For "*A:3" the star is
// skipped and A counts, since a colon follows; "A3" is no letter label. The letter of a label
// overwritten here stays in use.
void ViewData::SetLabel(int p, const WideString& text)
{
    m_labels[p] = text;
    const int k = !text.IsEmpty() && IsColorChar(text[0]) ? 1 : 0;
    if (k < text.Length() && IsLetter(text[k]) && IsLetterTail(text, k + 1))
        m_usedLetters |= LetterBit(text[k]);
}

// Gives the part of the label meant for display: "*A:3" becomes "A". The stored label keeps its
// full text. A label such as ":3" leaves nothing and returns false.
bool ViewData::GetLabelText(int p, WideString& text) const
{
    text = m_labels[p];
    if (!text.IsEmpty() && IsColorChar(text[0]))
        text.DeleteFront(1);
    const int colon = text.Find(u':');
    if (colon >= 0)
        text.Delete(colon, text.Length() - colon);
    return !text.IsEmpty();
}

// Goes through one case and then the other, without reserving the result; that happens when
// SetLabel stores it.
char16_t ViewData::NextFreeLetter(bool upperFirst) const
{
    const char16_t first = upperFirst ? u'A' : u'a', second = upperFirst ? u'a' : u'A';
    for (char16_t c = first; c < first + 26; ++c)
    {
        if ((m_usedLetters & LetterBit(c)) == 0)
            return c;
    }
    // Only 25 letters are tested here, because the last one is the answer in any case. With upper
    // case first, z is returned even when it is already used.
    for (char16_t c = second; c < second + 25; ++c)
    {
        if ((m_usedLetters & LetterBit(c)) == 0)
            return c;
    }
    return static_cast<char16_t>(second + 25);
}

void ViewData::ClearLabels()
{
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        // A kept label loses everything from its first blank on, so "12 15" becomes "12".
        if (m_flags[p][0] & Flag1::KeepLabel)
        {
            const int blank = m_labels[p].Find(u' ');
            if (blank >= 0)
                m_labels[p].Delete(blank, m_labels[p].Length() - blank);
        }
        else
            m_labels[p].Clear();
    }
    m_usedLetters = 0;
}

// Adds number n to a point that may already have a label: "3" and n = 7 give "3 7", so a point
// played twice shows both numbers.
void ViewData::LabelOne(int p, int n, uint32_t smallStone)
{
    WideString label = m_labels[p];
    if (!label.IsEmpty())
    {
        // A lone "A" gives way to the number 1, while "B" would become "B 1".
        if (n == 1 && label == u"A")
            label.Clear();
        else
            label += u' ';
    }
    label.AppendInt(n);
    SetLabel(p, label);
    // The small stone goes only on an empty point that has none yet, so the first move there
    // decides the colour.
    if (smallStone != 0 && (m_flags[p][0] & Flag1::Empty) &&
        (m_flags[p][0] & (Flag1::SmallBlack | Flag1::SmallWhite)) == 0)
        m_flags[p][0] |= smallStone;
}

// Numbers the points from 1, starting with colour and alternating. With colour 4 no small stones
// are drawn. Small stones of an earlier sequence are removed first, since LabelOne would not
// replace them.
void ViewData::LabelSequence(const CellList& points, int colour)
{
    ClearPointFlags(Flag1::SmallBlack | Flag1::SmallWhite | Flag1::SmallGrey, 0);
    int n = 1;
    for (CellListIterator it(points); it; it.Next())
    {
        const int p = static_cast<int>(*it);
        // A special move has no point to label but uses up its number: point, special move, point
        // gives the labels 1 and 3.
        if (IsSpecialMove(p))
            ++n;
        else if (p >= 1 && p <= MAX_POINT)
        {
            const uint32_t stone = colour == 4 ? 0u : colour == 1 ? uint32_t{Flag1::SmallBlack} : uint32_t{Flag1::SmallWhite};
            LabelOne(p, n, stone);
            ++n;
        }
        // Turns change after every entry, special moves included. Colours 3 and 4 are not sides
        // that alternate and stay as they are.
        if (colour < 3)
            colour = Opponent(colour);
    }
}

// Numbers like LabelSequence, but takes the colour from each move word, so two moves in a row by
// one side are shown correctly.
void ViewData::LabelMoveSequence(const CellList& moves)
{
    ClearPointFlags(Flag1::SmallBlack | Flag1::SmallWhite | Flag1::SmallGrey, 0);
    int n = 1;
    for (CellListIterator it(moves); it; it.Next())
    {
        const int p = MovePoint(*it);
        if (IsSpecialMove(p))
            ++n;
        else if (p >= 1 && p <= MAX_POINT)
        {
            LabelOne(p, n, MoveColour(*it) == BLACK ? Flag1::SmallBlack : Flag1::SmallWhite);
            ++n;
        }
    }
}

// Gives the unlabelled points A to Z, then a to z. Points that already have a label are skipped
// without using up a letter, which also covers a point listed twice. Counting starts at A whatever
// letters are in use, and from the 52nd label on every further one is z.
void ViewData::LabelWithLetters(const CellList& values, bool moveWords)
{
    char16_t letter = u'A';
    for (CellListIterator it(values); it; it.Next())
    {
        const int p = moveWords ? MovePoint(*it) : static_cast<int>(*it);
        if (p < 1 || p > MAX_POINT || !m_labels[p].IsEmpty())
            continue;
        SetLabel(p, WideString(letter));
        if (letter == u'Z')
            letter = u'a';
        else if (letter != u'z')
            ++letter;
    }
}

void ViewData::LabelPointsWithLetters(const CellList& moves)
{
    LabelWithLetters(moves, true);
}

void ViewData::LabelPointListWithLetters(const CellList& points)
{
    LabelWithLetters(points, false);
}

// A point is inside when it has a bit of either mask; a mask of 0 matches nothing.
void ViewData::MarkFlagBoundary(uint32_t mask1, uint32_t mask2, bool withWord2)
{
    PointSet inside;
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (IsOnBoardOfSize(p, m_size) && ((m_flags[p][0] & mask1) || (m_flags[p][1] & mask2)))
            inside.Add(p);
    }
    MarkRegionBoundary(inside, withWord2);
}

// Outlines the set along the grid steps where membership changes. Both neighbours are marked: with
// p inside and p + 1 outside, p gets OutlineEast and p + 1 OutlineWest. Earlier outline bits stay,
// so several sets can be outlined in turn.
void ViewData::MarkRegionBoundary(const PointSet& set, bool withWord2)
{
    struct Side
    {
        int offset;
        uint32_t bit1;
        uint32_t bit2;
    };
    static constexpr Side sides[4] = {{-1, Flag1::OutlineWest, Flag2::BlueOutlineWest},
                                      {-20, Flag1::OutlineNorth, Flag2::BlueOutlineNorth},
                                      {1, Flag1::OutlineEast, Flag2::BlueOutlineEast},
                                      {20, Flag1::OutlineSouth, Flag2::BlueOutlineSouth}};
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, m_size))
            continue;
        for (const Side& side : sides)
        {
            const int q = p + side.offset;
            // Neighbours off the board are ruled out first, so no outline runs along the board's
            // edge.
            if (IsOnBoardOfSize(q, m_size) && set.Contains(q) != set.Contains(p))
            {
                m_flags[p][0] |= side.bit1;
                if (withWord2)
                    m_flags[p][1] |= side.bit2;
            }
        }
    }
}

void ViewData::AutoCrop()
{
    PointRect content;
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, m_size))
            continue;
        // Plain empty points, the pale and dark shading and a suppressed star point do not count
        // as content; stones, other marks and labels do.
        const bool shows = (m_flags[p][0] & ~(Flag1::Empty | Flag1::Pale | Flag1::Dark)) != 0 ||
                           (m_flags[p][1] & ~(Flag2::Shown | Flag2::NoStarPoint)) != 0 || !m_labels[p].IsEmpty();
        if (shows)
            content.Include(p);
    }
    // With nothing to show, the region stays as it was.
    if (content.IsEmpty())
        return;
    const int n = m_size;
    // One line of margin is kept around the content, and a side within four lines of the edge
    // extends to it. On size 19, left 4 gives 1 and left 5 gives 4; right 15 gives 16 and right 16
    // gives 19.
    m_region.left = content.left < 5 ? 1 : content.left - 1;
    m_region.top = content.top < 5 ? 1 : content.top - 1;
    m_region.right = content.right > n - 4 ? n : content.right + 1;
    m_region.bottom = content.bottom > n - 4 ? n : content.bottom + 1;
}

// Covers the region only, so marks outside the cropped part do not appear in the result.
uint64_t ViewData::UnionOfPointFlags() const
{
    uint64_t all = 0;
    for (int row = m_region.top; row <= m_region.bottom; ++row)
    {
        for (int column = m_region.left; column <= m_region.right; ++column)
            all |= GetPointFlags(MakePoint(column, row));
    }
    return all;
}

// Rebuilds all points from the sets. Everything is cleared first because the later steps only add
// bits, and the stones come before the test for dead stones, which reads them.
void ViewData::ShowTerritory(const TerritoryDisplaySets& sets, bool detailed)
{
    ClearAll();
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, m_size))
            continue;
        const uint32_t stone = sets.blackStones.Contains(p)   ? Flag1::Black
                               : sets.whiteStones.Contains(p) ? Flag1::White
                                                              : Flag1::Empty;
        SetFlags(p, stone, Flag2::Shown);
    }
    MarkPoints(sets.blackArea, Flag1::BlackArea, 0);
    MarkPoints(sets.whiteArea, Flag1::WhiteArea, 0);
    MarkPoints(sets.neutral, Flag1::Background14, 0);
    // Where the two areas touch, both calls mark the same border, which merely sets the same bits
    // again.
    MarkRegionBoundary(sets.blackArea, false);
    MarkRegionBoundary(sets.whiteArea, false);
    MarkPoints(sets.unsettled, 0, Flag2::RedMark);
    MarkPoints(sets.blackKeep, 0, Flag2::DarkBlueMark);
    MarkPoints(sets.whiteKeep, 0, Flag2::BlueMark);
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        const uint32_t w1 = m_flags[p][0];
        // A stone inside the opponent's area is dead. This needs both the stone and the area bits
        // set above.
        if (((w1 & Flag1::BlackArea) && (w1 & Flag1::White)) || ((w1 & Flag1::WhiteArea) && (w1 & Flag1::Black)))
            m_flags[p][0] |= Flag1::Minus;
    }
    if (detailed)
    {
        MarkPoints(PointSet::Intersection(sets.blackArea, sets.divider), Flag1::BlackDot, 0);
        MarkPoints(PointSet::Intersection(sets.whiteArea, sets.divider), Flag1::WhiteDot, 0);
        MarkPoints(sets.pending, 0, Flag2::OrangeDot);
        MarkPoints(sets.contested, Flag1::RedDot, 0);
    }
    MarkPoints(sets.blackExtraWeight, 0, Flag2::Background14);
    MarkPoints(sets.whiteExtraWeight, 0, Flag2::Background15);
}

// Takes over what the view last cached. The region becomes the full board, and caption mode and
// flag return to their defaults instead of coming from the view.
void ViewData::LoadFromView(const GoBoardView& view)
{
    // SetLabel only adds letters, so the set starts empty and is rebuilt from the copied labels.
    m_usedLetters = 0;
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        SetPointFlags(p, view.GetCachedFlags(p));
        SetLabel(p, view.GetCachedLabel(p));
    }
    m_shown = view.GetShownRect();
    m_region.SetFull(m_size);
    m_caption = view.GetCachedCaption();
    m_captionMode = 4;
    m_flag = false;
    m_pointMap = view.GetPointMap();
    m_pointMap2 = view.GetPointMap2();
    m_pointSet = view.GetPointSet();
}

// Copies through the interface, so any implementation can be the source. Unlike LoadFromView, it
// also takes the region, caption mode and flag from there.
void ViewData::Assign(const ViewContent& other)
{
    m_usedLetters = 0;
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        SetPointFlags(p, other.GetPointFlags(p));
        SetLabel(p, other.GetLabel(p));
    }
    m_shown = other.GetShownRect();
    m_region = other.GetRegionRect();
    m_caption = other.GetCaption();
    m_captionMode = other.GetCaptionMode();
    m_flag = other.GetFlag();
    m_pointMap = other.GetPointMap();
    m_pointMap2 = other.GetPointMap2();
    m_pointSet = other.GetPointSet();
}

void ViewData::Refresh()
{
    if (m_view != nullptr)
        m_view->Update();
}

uint32_t ViewData::HoshiMask(int n)
{
    return StarPointLines(n);
}

bool ViewData::IsHoshi(int n, uint32_t mask, int p)
{
    return IsStarPoint(n, mask, p);
}
