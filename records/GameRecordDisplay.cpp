// GameRecord: the display data of the current node, comments and old properties.
#include <algorithm>
#include <vector>

#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "records/Annotator.h"
#include "records/GameRecord.h"
#include "records/PropertyValues.h"

namespace {

// The open game's failure reports name this source and a fixed line per step, so reports
// from every version of the program read alike.
constexpr const char* FailureSource = "mwgame";

// The comment texts the program writes into game trees, by string id.
constexpr int FirstCommentString = 3600;
constexpr int LastCommentString = 3799;

// Points are numbered row * 20 + column, with rows from 0 and columns from 1, so the last point is
// (size - 1) * 20 + size. That gives 379 for size 19 and 169 for size 9. The range also covers
// numbers between the rows that are not on the board, which is why loops up to it test IsOnBoard.
int LastPoint(int size)
{
    return 21 * size - 20;
}

bool IsInherited(int number)
{
    return (PropertyFlags(number) & PropFlag::Inherited) != 0;
}

// The point set of a list property in effect at node: an inherited one from the nearest
// node at or above that has it, any other from the node itself.
bool PointsInEffect(Node node, int number, PointSet& set)
{
    // An inherited property ends at the nearest node that has it, even if its list there is empty;
    // the search does not go on to a fuller list further up.
    Node holder = IsInherited(number) ? node.FindUpWithProp(number) : node;
    set.Clear();
    return holder && holder.GetPointSetProp(number, set);
}

bool IsWordDelimiter(char16_t c)
{
    static const char16_t delimiters[] = u" \t\v\f\r\n.,?!'\"(){}[]";
    for (const char16_t* d = delimiters; *d; ++d)
        if (*d == c)
            return true;
    // The terminating zero counts as a delimiter too, which lets ForEachWord close the last word
    // at index Length().
    return c == 0;
}

// The point a comment word names: two or three characters that read as a whole point of
// the board size, the letter in either case; NO_MOVE otherwise.
int WordPoint(const WideString& word, int size)
{
    if (word.Length() != 2 && word.Length() != 3)
        return NO_MOVE;
    // Only the first character is raised to upper case, so "d4" reads like "D4". The word itself
    // stays as typed, for the caller to keep when it names no point.
    WideString upper = word;
    if (upper[0] >= u'a' && upper[0] <= u'z')
        upper.SetAt(0, static_cast<char16_t>(upper[0] - 32));
    int pos = 0;
    const int p = TextToPointW(upper, size, &pos, true);
    // The whole word must be used up: a point followed by a further character is an ordinary word
    // and not a coordinate.
    if (p == NO_MOVE || pos != upper.Length() || p < 1 || p > MAX_POINT)
        return NO_MOVE;
    return p;
}

// Calls visit(start, end) for every word of a comment (the delimiters between stay).
template <typename Visit>
void ForEachWord(const WideString& text, Visit visit)
{
    int start = 0;
    // The loop runs one past the last character to close the final word. Two delimiters in a row
    // give an empty word: "a, b" visits (0,1), (2,2) and (3,4). Visitors therefore check end >
    // start before they take a substring.
    for (int i = 0; i <= text.Length(); ++i)
        if (IsWordDelimiter(text[i]))
        {
            visit(start, i);
            start = i + 1;
        }
}

// A label without its colour character, its description and its annotation marks.
WideString CleanLabel(const WideString& label)
{
    // For example "*C?" becomes "C" and "b:text" becomes "b". A label that gained more numbers,
    // such as "12: 34", becomes "12", so a comment refers to the point by its first number.
    WideString text = label;
    if (!text.IsEmpty() && (text[0] == u'*' || text[0] == u'-' || text[0] == u'`'))
        text.DeleteFront(1);
    const int colon = text.Find(u':');
    if (colon >= 0)
        text.Delete(colon, text.Length() - colon);
    text.Remove(u'?');
    text.Remove(u'!');
    return text;
}

// A row of a marking table: number is the property, first and second are the bits its points get
// in the two flag words. A zero leaves that word as it is.
struct Mark
{
    int number;
    uint32_t first;
    uint32_t second;
};

} // namespace

// --- RecordDisplayData

void RecordDisplayData::Reset(int boardSize)
{
    // Brings everything back to an empty whole board except captionWanted, which belongs to the
    // display and survives a reset.
    size = boardSize;
    shownFirst = regionFirst = 1;
    shownLast = regionLast = LastPoint(boardSize);
    regionSet.Clear();
    caption.Clear();
    ClearPoints();
}

void RecordDisplayData::ClearPoints()
{
    // Index 0 is cleared as well, although it is not a point, so that the whole array is in a
    // known state.
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
    {
        flags[p][0] = flags[p][1] = 0;
        labels[p].Clear();
        values[p] = 0;
    }
}

char16_t RecordDisplayData::NextFreeLetter(bool upperFirst) const
{
    // Bits 0-25 upper-case letters, 26-51 lower-case, of one-letter labels ('A', 'b:text'),
    // behind the colour character a label may start with and before a good or bad mark ('*C?').
    uint64_t used = 0;
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
    {
        const WideString& label = labels[p];
        // The index of the letter itself: 1 behind a colour character, else 0. A label that is
        // empty or holds only the colour character has no letter and is skipped below.
        const int at = !label.IsEmpty() && (label[0] == u'`' || label[0] == u'-' || label[0] == u'*') ? 1 : 0;
        if (label.Length() <= at)
            continue;
        // A label that ends after its letter is treated as if a colon followed. "-b:text" has its
        // letter at 1 and uses up 'b' (bit 27), while "12" or "Ko" is followed by another
        // character and uses up nothing.
        const char16_t next = label.Length() > at + 1 ? label[at + 1] : u':';
        if (next != u':' && next != u'?' && next != u'!')
            continue;
        const char16_t c = label[at];
        if (c >= u'A' && c <= u'Z')
            used |= uint64_t{1} << (c - u'A');
        else if (c >= u'a' && c <= u'z')
            used |= uint64_t{1} << (26 + c - u'a');
    }
    const char16_t firstBase = upperFirst ? u'A' : u'a';
    const char16_t secondBase = upperFirst ? u'a' : u'A';
    const int firstShift = upperFirst ? 0 : 26;
    const int secondShift = upperFirst ? 26 : 0;
    for (int i = 0; i < 26; ++i)
        if (!(used & (uint64_t{1} << (firstShift + i))))
            return static_cast<char16_t>(firstBase + i);
    // Only 25 letters are tested here, because the last one is the answer in any case: when
    // everything is taken, it is handed out again instead of failing.
    for (int i = 0; i < 25; ++i)
        if (!(used & (uint64_t{1} << (secondShift + i))))
            return static_cast<char16_t>(secondBase + i);
    return static_cast<char16_t>(secondBase + 25);
}

void ScoreGraphData::Clear()
{
    *this = ScoreGraphData();
}

// --- Refresh and display data

void GameRecord::Refresh()
{
    // An edit is followed by a refresh: the player names are looked up afresh.
    m_playerHolders[0] = m_playerHolders[1] = PlayerHolder{};
    // While tracking is off neither the display data nor the graph is rebuilt, so a command can
    // walk many nodes cheaply. The player lookups above are dropped even then, since an edit may
    // have changed them.
    if (!m_tracking)
        return;
    if (m_current)
    {
        BuildDisplayData();
        // The view hears of the new data only while the games array is followed and the record
        // stands in a listed game. The display data and the score graph are rebuilt regardless.
        if (m_arraySync && m_gameIndex >= 0)
        {
            m_matchWords[0] = Games().GetMatchWord(m_gameIndex);
            if (m_viewUpdate)
                m_viewUpdate();
        }
        RebuildScoreGraph();
    }
    else
    {
        // With no game shown, the points are emptied and the caption comes from string 3133. The
        // graph and the clock are cleared so that nothing of the last game stays visible.
        m_display->ClearPoints();
        m_display->caption = WideString(3133);
        if (m_arraySync && m_viewUpdate)
            m_viewUpdate();
        m_scoreGraph->Clear();
        m_clock.Reset();
    }
}

// Builds in layers, and the order matters. The stones come first, then the marks that test them,
// then diagram numbers, labels, overlays, recent move numbers and variation letters. Free letters
// for points named in the comment follow only when all other labels are known, and the caption
// comes last because it quotes those labels.
void GameRecord::BuildDisplayData()
{
    if (!m_current)
        return;
    RecordDisplayData& d = *m_display;
    const int size = m_board.Settings().size;
    const int last = LastPoint(size);

    // The part of the board shown.
    d.size = size;
    d.regionSet.Clear();
    d.shownFirst = d.regionFirst = 1;
    d.shownLast = d.regionLast = last;
    PointSet vw;
    if (PointsInEffect(m_current, Prop::VW, vw) && !vw.IsEmpty())
    {
        // Finds the smallest rectangle around the view points; the start values lie outside any
        // board, so the first point replaces them all. Points 64 (row 3, column 4) and 170 (row 8,
        // column 10) give regionFirst 64 and regionLast 170. regionSet keeps the exact points,
        // which need not fill the rectangle.
        int minRow = 99, maxRow = -1, minCol = 99, maxCol = -1;
        for (PointSetIterator it(vw); it.NotDone(); ++it)
        {
            minRow = std::min(minRow, *it / 20);
            maxRow = std::max(maxRow, *it / 20);
            minCol = std::min(minCol, *it % 20);
            maxCol = std::max(maxCol, *it % 20);
        }
        d.regionFirst = minRow * 20 + minCol;
        d.regionLast = maxRow * 20 + maxCol;
        // Without this option the whole board stays in the shown rectangle, and only the paint bit
        // below tells the points of the region from the rest.
        if (GetOption(Opt::ResizePartialBoard))
        {
            d.shownFirst = d.regionFirst;
            d.shownLast = d.regionLast;
        }
        d.regionSet = vw;
    }

    d.caption.Clear();
    // SetFlags only adds bits, so without this the marks of the node shown before would stay on
    // the board.
    d.ClearPoints();
    for (int p = 1; p <= last; ++p)
        if (m_board.IsOnBoard(p))
        {
            // The low three bits are the colour code of the point: 1 black, 2 white, 4 empty. The
            // later steps rely on them.
            d.flags[p][0] = m_board.GetStateBits(p, 7);
            // The view paints only points with this bit: all of a whole board.
            if (d.regionSet.IsEmpty() || d.regionSet.Contains(p))
                d.flags[p][1] |= 16;
        }

    if (GetOption(Opt::ShowZeroLibBlocks) && !m_board.IsPositionValid())
        for (int p = 1; p <= last; ++p)
            if (m_board.IsOnBoard(p) && m_board.IsOccupied(p) && m_board.NumLibertiesQuiet(p) == 0)
                d.labels[p] = u"0";

    // These marks show even when ShowProperties is off. The suggested move takes the bit of the
    // colour to play; NumberMove uses the same two bits when it marks a move's placement instead
    // of drawing its stone.
    const Mark engineMarks[] = {
        {SuggestedMoveProp, m_colorToPlay == WHITE ? 0x20000000u : 0x10000000u, 32},
        {61, 0x800000, 0},
        {62, 0x80000, 0},
        {233, 8, 0x100000},
        {234, 16, 0x100000},
        {235, 32, 0x100000},
    };
    PointSet set;
    for (const Mark& m : engineMarks)
        if (PointsInEffect(m_current, m.number, set))
            for (PointSetIterator it(set); it.NotDone(); ++it)
                d.SetFlags(*it, m.first, m.second);

    if (GetOption(Opt::ShowProperties))
    {
        const int ko = m_board.KoPoint();
        if (GetOption(Opt::ShowKoPoint) && ko != NO_MOVE && m_board.IsOnBoard(ko) && m_colorToPlay == m_board.KoColour())
            d.SetFlags(ko, 16, 0);
        // This edits the node itself. It must run before the marks, the diagram and the labels are
        // read, so that what it makes out of old properties shows in this same pass.
        ConvertOldProperties();
        if (GetOption(Opt::ShowMarks))
        {
            // Property 62 has already set bit 0x80000 from the table above, so MA adds nothing in
            // a node that holds 62. SL gives way to 61 over bit 0x800000 in the same manner.
            const Mark marks[] = {
                {Prop::TR, 0x40000, 0},
                {Prop::MA, m_current.HasProp(62) ? 0u : 0x80000u, 0},
                {Prop::SQ, 0x100000, 0},
                {Prop::RG, 0x200000, 0},
                {Prop::CR, 8, 0},
                {Prop::DD, 0x400000, 0},
                {Prop::SL, m_current.HasProp(61) ? 0u : 0x800000u, 0},
            };
            for (const Mark& m : marks)
                if (PointsInEffect(m_current, m.number, set))
                    for (PointSetIterator it(set); it.NotDone(); ++it)
                        d.SetFlags(*it, m.first, m.second);
        }
        if (GetOption(Opt::ShowTerritory))
            MarkTerritory();
        // Comes after MarkTerritory because it replaces the colour bits, which the tests for dead
        // stones and empty territory there still need as the board gave them.
        MarkSearchPattern();
    }
    const bool startsDiagram = NumberDiagram();

    if (GetOption(Opt::ShowProperties) && GetOption(Opt::ShowLabels))
        if (auto* lb = dynamic_cast<TextListProperty*>(m_current.FindProp(Prop::LB)))
            for (int i = 0; i < lb->Count(); ++i)
            {
                const int p = lb->PointAt(i);
                if (p < 1 || p > MAX_POINT)
                    continue;
                WideString text;
                // A label set earlier stays in front: the "0" of a block without liberties or a
                // diagram's move number. Move 12 on a point labelled A shows as "12: A".
                if (!d.labels[p].IsEmpty())
                {
                    text = d.labels[p];
                    text += u": ";
                }
                text += lb->LabelAt(i);
                d.labels[p] = text;
            }

    DrawOverlays(m_viewData);

    WideString caption = d.caption;
    // A node with FG was numbered forwards by NumberDiagram as the start of a diagram. Any other
    // node shows the last moves backwards from itself and the letters of its variations.
    if (!startsDiagram)
    {
        NumberRecentMoves(caption);
        LabelVariations();
    }

    // Points the comment names but nothing has labelled get a free letter each. Every letter given
    // counts as used for the next point, so two bare points become A and B when no other label
    // uses those letters.
    CellList points;
    GetCommentPoints(points);
    for (CellListIterator it(points); it; it.Next())
        if (d.labels[*it].IsEmpty())
            d.labels[*it] = WideString(d.NextFreeLetter(true));

    // The labels are complete by now and are wanted with or without a caption. Leaving here keeps
    // in d.caption what was written before, such as the diagram text.
    if (!d.captionWanted)
        return;
    WideString name;
    if (m_current.GetTextProp(Prop::N, name))
        caption += name;
    WideString comment;
    if (m_current.GetTextProp(Prop::C, comment))
    {
        if (!caption.IsEmpty())
            caption += u": ";
        comment.Replace(u'\r', u' ');
        comment.Replace(u'\n', u' ');
        comment.Replace(u'\t', u' ');
        // Needs the letters given out above: a coordinate in the comment is replaced by the label
        // its point now carries.
        if (GetOption(Opt::CommentCleanup))
            ReplaceCommentCoordinates(comment);
        caption += comment;
    }
    d.caption = caption;
}

// Shows a search pattern. QE, QB and QW list the points that may not be empty, black or white, and
// the colour code of each point is rewritten to the set of states still allowed. Only the current
// node's own lists count.
void GameRecord::MarkSearchPattern()
{
    if (!m_current.HasProp(Prop::QE) && !m_current.HasProp(Prop::QB) && !m_current.HasProp(Prop::QW))
        return;
    RecordDisplayData& d = *m_display;
    PointSet notEmpty, notBlack, notWhite;
    m_current.GetPointSetProp(Prop::QE, notEmpty);
    m_current.GetPointSetProp(Prop::QB, notBlack);
    m_current.GetPointSetProp(Prop::QW, notWhite);
    // The colours a point may hold, as the colour code of the first word: bit 0 black,
    // bit 1 white, bit 2 empty.
    const int last = LastPoint(m_board.Settings().size);
    for (int p = 1; p <= last; ++p)
    {
        if (!m_board.IsOnBoard(p))
            continue;
        const bool a = notEmpty.Contains(p), b = notBlack.Contains(p), c = notWhite.Contains(p);
        // Every state is excluded, which no colour code can express, so the point gets a bit of
        // its own in the second word and keeps its colour bits.
        if (a && b && c)
        {
            d.flags[p][1] |= 0x80000000u;
            continue;
        }
        // A point in none of the lists may hold anything; it is marked with the bit DD uses and
        // keeps its colour bits.
        if (!a && !b && !c)
        {
            d.flags[p][0] |= 0x400000;
            continue;
        }
        // Each list takes one bit away. A point in QB alone gets 2 | 4 = 6, white or empty; one in
        // both QE and QB gets 2, white only.
        const uint32_t code = (b ? 0u : 1u) | (c ? 0u : 2u) | (a ? 0u : 4u);
        d.flags[p][0] = (d.flags[p][0] & ~7u) | code;
    }
}

// Marks the territory lists of the current node, then its dead stones, and for a node with TB or
// TW also the borders between areas and the counted points. It relies on the colour bits set from
// the board and reads the node's own lists only.
void GameRecord::MarkTerritory()
{
    RecordDisplayData& d = *m_display;
    static const Mark marks[] = {
        {Prop::TB, 0x8000, 0},  {Prop::TW, 0x4000, 0},  {Prop::TY, 0x400, 0},
        {Prop::TZ, 0, 2},       {Prop::KB, 0, 0x10000}, {Prop::KW, 0, 0x20000},
        {Prop::TX, 0, 0x400},   {Prop::TC, 8, 0},       {Prop::TP, 0, 1},
    };
    PointSet set;
    bool territory = false;
    for (const Mark& m : marks)
        if (m_current.GetPointSetProp(m.number, set))
        {
            // Only TB and TW make a territory with borders; the other lists just mark their
            // points.
            territory |= m.number == Prop::TB || m.number == Prop::TW;
            for (PointSetIterator it(set); it.NotDone(); ++it)
                d.SetFlags(*it, m.first, m.second);
        }
    // A dead stone shows as dead from the moment it is listed, whether or not the region
    // around it has become anyone's territory yet; one listed stone stands for its block.
    if (m_current.GetPointSetProp(Prop::DS, set))
    {
        PointSet dead;
        for (PointSetIterator it(set); it.NotDone(); ++it)
            if (m_board.IsOnBoard(*it) && m_board.IsOccupied(*it))
                m_board.AddStonesToSet(*it, dead);
        for (PointSetIterator it(dead); it.NotDone(); ++it)
            d.SetFlags(*it, 0x10000, 0);
    }
    if (!territory)
        return;
    const int last = LastPoint(m_board.Settings().size);
    const bool counted = m_territoryMode || m_board.IsGameOver();
    // Both tables go by the same index: the neighbour at offsets[k] is the one across the side
    // that borders[k] draws.
    static const int offsets[4] = {-20, -1, 1, 20};
    static const uint32_t borders[4] = {0x2000000, 0x1000000, 0x4000000, 0x8000000};
    // The border test compares the plain marks, read before any point gets its border bits.
    uint32_t first[POINT_ARRAY_SIZE] = {};
    for (int p = 1; p <= last; ++p)
        first[p] = d.flags[p][0];
    for (int p = 1; p <= last; ++p)
    {
        if (!m_board.IsOnBoard(p))
            continue;
        const uint32_t f = first[p];
        uint32_t add1 = 0, add2 = 0;
        for (int k = 0; k < 4; ++k)
        {
            const int q = p + offsets[k];
            // A border lies where exactly the TB or TW mark differs. Each point tests its own
            // neighbours, so both sides of a border get their bit: a TB point beside an unmarked
            // one gives a difference of 0x8000 for either. The edge of the board draws none.
            if (q >= 1 && q <= last && m_board.IsOnBoard(q) && ((first[q] ^ f) & 0xc000))
                add1 |= borders[k];
        }
        // A white stone inside TB (0x8000 with 2) or a black stone inside TW (0x4000 with 1) is
        // dead and gets the same bit as the stones from DS.
        if ((f & 0x8002) == 0x8002 || (f & 0x4001) == 0x4001)
            add1 |= 0x10000;
        if (counted)
        {
            // Once the position is being counted, empty points in TB or TW get a bit of their own.
            // Stones do not, since the test asks for the empty bit 4.
            if ((f & 0x8004) == 0x8004)
                add1 |= 128;
            if ((f & 0x4004) == 0x4004)
                add1 |= 0x100;
            if (f & 0x400)
                add2 |= 128;
        }
        d.SetFlags(p, add1, add2);
    }
}

// --- Move numbers and variation letters

bool GameRecord::NumberMove(Node node, int number, bool showStones, bool markPlacement, bool caption,
                            bool captionInFront, bool annotationMarks, bool markOnly, PointSet& seen,
                            WideString& captionText, bool& first)
{
    RecordDisplayData& d = *m_display;
    // The return value tells the caller whether the node used up a number. A node without a move
    // returns false, so setup nodes do not shift the numbering.
    if (!node.HasMove())
    {
        if (showStones)
        {
            PointSet stones;
            for (int colour = BLACK; colour <= WHITE; ++colour)
                if (node.GetPointSetProp(colour == BLACK ? Prop::AB : Prop::AW, stones))
                    for (PointSetIterator it(stones); it.NotDone(); ++it)
                        if ((d.flags[*it][0] & 7) == 4)
                        {
                            d.flags[*it][0] = (d.flags[*it][0] & ~7u) | static_cast<uint32_t>(colour);
                            seen.Remove(*it);
                        }
        }
        return false;
    }
    const uint32_t move = node.GetMove();
    const int p = MovePoint(move);
    // A pass has no point to label but is still a move, so it returns true and the count goes on.
    if (IsSpecialMove(p) || p < 1 || p > MAX_POINT)
        return true;
    const int colour = MoveColour(move);
    uint32_t& f = d.flags[p][0];
    // The first move on an empty point either puts its stone in the picture or, with
    // markPlacement, leaves the point empty and adds a colour bit. In the second case the point
    // still reads as empty for a later move there, so the test of 0x30000000 keeps the first
    // colour.
    if (showStones && seen.Contains(p) && (f & 7) == 4)
    {
        if (markPlacement)
        {
            if (!(f & 0x30000000))
                f |= colour == WHITE ? 0x20000000u : 0x10000000u;
        }
        else
            f = (f & ~7u) | static_cast<uint32_t>(colour & 3);
    }
    // Drops the bit that CR, TC and property 233 set, so the number is not drawn together with
    // that mark.
    if (GetOption(Opt::HideRedDots))
        f &= ~8u;
    if (markOnly)
    {
        d.flags[p][1] |= 0x100;
        return true;
    }
    WideString& label = d.labels[p];
    // seen holds the points that may take a plain number. The first number on such a point stands
    // alone; the point stays in the set, but its filled label sends later moves to the branch
    // below.
    if (seen.Contains(p) && label.IsEmpty())
    {
        label.AppendInt(number);
        if (annotationMarks && node.HasPropertyList())
            node.GetPropertyList().AppendMoveAnnotationText(label);
        f |= 0x80000000u;
        return true;
    }
    // The point was numbered or labelled before: the number joins its label.
    if (label.Find(u':') >= 0)
        label += u' ';
    else if (!label.IsEmpty())
        label += u": ";
    else
        label += u':';
    label.AppendInt(number);
    if (caption)
    {
        WideString entry;
        entry.AppendInt(number);
        entry += GetStringOption(Opt::MoveNAtM);
        // The join above has made sure of a colon. Text in front of it names the point, so "12:
        // 34" gives an entry for 34 that refers to 12; with the colon at 0 the board coordinate is
        // used.
        const int colon = label.Find(u':');
        WideString where;
        if (colon > 0)
            label.SubString(0, colon - 1, where);
        else
            PointToDisplayText(p, where);
        entry += where;
        // Despite its name, first becomes true once this walk has written an entry. The first
        // entry is set off from older caption text by two blanks, later ones by a semicolon.
        const char16_t* separator = first ? u"; " : (captionText.IsEmpty() ? u"" : u"  ");
        // A walk up the tree meets the highest number first, so its entries go in front and the
        // caption still reads in rising order.
        if (captionInFront)
        {
            entry += separator;
            entry += captionText;
            captionText = entry;
        }
        else
        {
            captionText += separator;
            captionText += entry;
        }
        first = true;
    }
    return true;
}

// Numbers the last moves from the current node upwards. The latest move on a point is met first
// and gets the plain number; earlier moves there join its label and are named in the caption.
void GameRecord::NumberRecentMoves(WideString& caption)
{
    int n = GetMoveNumber(GetOption(Opt::StartBranchesAt1) != 0);
    int count = GetOption(Opt::ShowMoveNumber) ? std::max(1, GetOption(Opt::MoveNumbersToShow)) : 0;
    PointSet seen;
    const int last = LastPoint(m_board.Settings().size);
    // Every board point may take a plain number here, whether a stone stands on it or not, because
    // the moves numbered are those already played.
    for (int p = 1; p <= last; ++p)
        if (m_board.IsOnBoard(p))
            seen.Add(p);
    bool first = false;
    const bool markOnly = GetOption(Opt::MarkNotNumber) != 0;
    // count falls with every node visited, n only with nodes that hold a move. Setup or comment
    // nodes on the way therefore use up part of the moves to show, but no number.
    for (Node node = m_current; node && n >= 1 && count-- >= 1; node = node.Parent())
    {
        if (NumberMove(node, n, false, false, true, true, true, markOnly, seen, caption, first))
            --n;
        // Tested after numbering: the move of the node that starts the diagram is still shown,
        // those of the diagram before it are not.
        if (node.HasProp(Prop::FG))
            break;
    }
}

void GameRecord::LabelVariations()
{
    if (!m_current || (m_markupFlags & 2))
        return;
    // Bit 1 of the markup flags labels the current node's siblings instead of its children, bit 2
    // switches the letters off, and bit 4 starts at 'A' instead of 'a'.
    const bool siblingStyle = (m_markupFlags & 1) != 0;
    Node parent = siblingStyle ? m_current.Parent() : m_current;
    if (parent.IsNull())
        return;
    RecordDisplayData& d = *m_display;
    char letter = (m_markupFlags & 4) ? 'A' : 'a';
    PointSet seen;
    const Node firstChild = parent.FirstChild();
    for (Node c = firstChild; c; c = c.NextSibling())
    {
        // Among siblings the main line shows as "@" and uses no letter, so the first variation is
        // always 'a' or 'A'.
        const bool main = siblingStyle && c == firstChild;
        const int p = c.HasMove() ? MovePoint(c.GetMove()) : NO_MOVE;
        // The current node is left out, since in sibling style its own move is already on the
        // board.
        if (p >= 1 && p <= MAX_POINT && c != m_current)
        {
            WideString& label = d.labels[p];
            const bool wasEmpty = label.IsEmpty();
            // Recognises a label such as "a!" that an earlier child in this loop annotated. When a
            // second child plays the same point, the marks are taken off, because they would no
            // longer belong to one move.
            const bool longKind = label.Length() > 1 && label[1] != u':' && seen.Contains(p);
            if (wasEmpty)
                label = main ? WideString(u"@") : WideString(static_cast<char16_t>(letter));
            else if (longKind)
            {
                label.Remove(u'!');
                label.Remove(u'?');
            }
            if ((wasEmpty || !longKind) && c.HasPropertyList() && c.GetPropertyList().AppendMoveAnnotationText(label))
                seen.Add(p);
        }
        // The letter moves on even for a child that got no label, such as a pass or the current
        // node, so a variation keeps its letter as the user steps between siblings.
        if (!main)
            letter = NextLabelLetterLowerFirst(letter);
    }
}

// --- Diagrams

namespace {

// Finds the node whose move a diagram counts from. With skipBack it climbs at least one node to
// the move before, but not past the root or the start of a variation. If it then stands on a node
// without a move, it follows first children down to one; the result can still lack a move at the
// end of a line.
Node DiagramStart(Node node, bool skipBack)
{
    Node start = node;
    if (skipBack)
        while ((!start.HasMove() || start == node) && start.Parent() && !start.IsVariation())
            start = start.Parent();
    while (!start.HasMove() && start.FirstChild())
        start = start.FirstChild();
    return start;
}

} // namespace

int GetDiagramFlags(Node node, int& printMode)
{
    int flags = 0;
    if (auto* fg = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG)))
        flags = fg->Value();
    // The option's flags replace the node's own, but 0x8000 stays set, so a caller can still tell
    // that they came from the option.
    if (flags & 0x8000)
        flags = GetOption(Opt::DiagramFlags) | 0x8000;
    Node pm = node.FindUpWithProp(Prop::PM);
    printMode = pm ? pm.GetIntProp(Prop::PM) : GetOption(Opt::PrintNumbers);
    return flags;
}

// Numbers the moves of the diagram the current node starts, forwards along first children, and
// puts their stones on the position shown. Returns false for a node without FG, which
// BuildDisplayData takes as the sign to number recent moves instead.
bool GameRecord::NumberDiagram()
{
    if (!m_current.HasProp(Prop::FG))
        return false;
    RecordDisplayData& d = *m_display;
    int printMode = 0;
    const int f = GetDiagramFlags(m_current, printMode);
    int number = m_current.GetIntProp(Prop::MN);
    const int last = LastPoint(m_board.Settings().size);
    if (f & 0x200)
        for (int p = 1; p <= last; ++p)
            if (m_board.IsOnBoard(p))
                d.flags[p][1] |= 64;
    WideString caption;
    if (!(f & 2))
        if (auto* fg = dynamic_cast<IntTextProperty*>(m_current.FindProp(Prop::FG)))
            caption = fg->Text();
    // Adds the range of move numbers behind the FG text, if flag 0x1000 asks for it.
    GetDiagramInfo(caption, true, true);
    const Node start = DiagramStart(m_current, (f & 0x2000) != 0);
    // An MN of 0 counts as none, and the number comes from the tree. In print mode 2 only its last
    // two digits are kept, so 151 starts at 51; a number given by MN is used as it is.
    if (number == 0)
    {
        number = start.GetMoveNumber(false, true);
        if (printMode == 2)
            number %= 100;
    }
    if (printMode != 0)
    {
        // Numbers may stand alone on the points empty in the position shown. The moves of start
        // and of the current node can already be on the board, so their points are added;
        // otherwise their numbers would be treated as repeats.
        PointSet seen = m_board.EmptyPoints();
        auto addMove = [&](Node n) {
            if (n.HasMove() && !IsSpecialMoveWord(n.GetMove()))
                seen.Add(MovePoint(n.GetMove()));
        };
        addMove(start);
        if (start != m_current)
            addMove(m_current);
        bool first = false;
        for (Node n = start; n; n = n.FirstChild())
        {
            // The next FG begins another diagram. The current node has an FG itself and can lie
            // below start, so both are exempt from the test.
            if (n != m_current && n != start && n.HasProp(Prop::FG))
                break;
            if (NumberMove(n, number, true, (f & 0x4000) != 0, !(f & 4), false, false, false, seen, caption, first))
                ++number;
        }
    }
    d.caption = caption;
    return true;
}

bool GameRecord::GetDiagramInfo(WideString& text, bool withBrackets, bool onlyIfNumbered) const
{
    if (!m_current || !m_current.HasProp(Prop::FG))
        return false;
    int printMode = 0;
    const int f = GetDiagramFlags(m_current, printMode);
    if (onlyIfNumbered && !(f & 0x1000))
        return false;
    const Node start = DiagramStart(m_current, ((f >> 13) & 1) != 0);
    const int startNumber = start.GetMoveNumber(false, true);
    int firstNumber = m_current.GetIntProp(Prop::MN);
    if (firstNumber == 0)
        firstNumber = startNumber;
    Node end = start;
    for (Node n = start.FirstChild(); n && !n.HasProp(Prop::FG); n = n.FirstChild())
        end = n;
    // A single node with nothing after it has no range to give, and text stays untouched.
    if (end == start && !start.HasChild())
        return false;
    // The end is counted from the same base as the first number. If the diagram runs from move 51
    // to 80 and MN is 1, the last number is 80 - 51 + 1 = 30 and the text reads "(1-30)".
    const int lastNumber = end.GetMoveNumber(false, true) - startNumber + firstNumber;
    if (!text.IsEmpty())
        text += u' ';
    if (withBrackets)
        text += u'(';
    text.AppendInt(firstNumber);
    if (lastNumber != firstNumber)
    {
        text += u'-';
        text.AppendInt(lastNumber);
    }
    if (withBrackets)
        text += u')';
    return true;
}

// --- Overlays

bool GameRecord::DrawOverlays(ViewData* data)
{
    // Each kind of overlay gets the input it works on: the board, this record or the current node.
    auto mark = [&](Annotator* a) -> bool {
        switch (a->Kind())
        {
        case Annotator::ByBoard: return a->AnnotateNode(m_board, data);
        case Annotator::ByRecord: return ApplyRecordAnnotator(a, data);
        default: return a->MatchesNode(m_current, data);
        }
    };
    if (m_firstOverlay)
        mark(m_firstOverlay.get());
    if (m_libraryOverlay && !Games().OverlayOff() && !m_clickFlag)
        mark(m_libraryOverlay.get());
    // Only the annotators in the list decide the answer, not the two overlays above. With null
    // data there is nothing to mark, so the first one that says yes settles it; with data all of
    // them run.
    bool answer = false;
    if (GetOption(Opt::ShowAnnotators))
        for (auto& a : m_annotators)
        {
            answer = mark(a.get());
            if (answer && !data)
                return true;
        }
    return answer;
}

// --- Old properties

void GameRecord::ConvertOldProperties()
{
    if (!m_current)
        return;
    // Unless this option is set, the old properties stay and are converted again at each build.
    // The steps below therefore add to sets or test for existing properties, so that a repeat
    // changes nothing more.
    const bool dropOld = GetOption(Opt::SkipUnknownProps) != 0;
    PointSet old;
    if (m_current.GetPointSetProp(Prop::M, old))
    {
        PointSet ma, tr;
        m_current.GetPointSetProp(Prop::MA, ma);
        m_current.GetPointSetProp(Prop::TR, tr);
        for (PointSetIterator it(old); it.NotDone(); ++it)
        {
            // M did not say which mark was meant: an empty point becomes MA and a stone TR. Both
            // sets start from what the node already has, so newer marks are kept.
            if (m_board.IsEmpty(*it))
                ma.Add(*it);
            else
                tr.Add(*it);
        }
        SetPointSetOrDelete(m_current, Prop::TR, tr);
        SetPointSetOrDelete(m_current, Prop::MA, ma);
        if (dropOld)
            m_current.DeleteProp(Prop::M);
    }
    CellList letters;
    if (m_current.GetListProp(Prop::L, letters) && !letters.IsEmpty())
    {
        Node target = m_current;
        // Letters in a node with WX and no LB of its own belong to the diagram begun further up,
        // so they go to the nearest FG node above, if there is one.
        if (m_current.HasProp(Prop::WX) && !m_current.HasProp(Prop::LB) && m_current.Parent())
            if (Node fg = m_current.Parent().FindUpWithProp(Prop::FG))
                target = fg;
        auto* lb = dynamic_cast<TextListProperty*>(target.FindProp(Prop::LB));
        if (!lb)
        {
            lb = dynamic_cast<TextListProperty*>(Property::Create(Prop::LB));
            // Once added, the property belongs to the node. If the node refuses it, it must be
            // deleted here, and the letters are then not converted.
            if (lb && !target.AddProp(lb))
            {
                delete lb;
                lb = nullptr;
            }
        }
        if (lb)
        {
            // The letters follow the order of the list, so the first point of L becomes A, the
            // second the next letter.
            char letter = 'A';
            for (CellListIterator it(letters); it; it.Next())
            {
                lb->SetLabel(static_cast<int>(*it), WideString(static_cast<char16_t>(letter)));
                letter = NextLabelLetter(letter);
            }
        }
        if (dropOld)
            m_current.DeleteProp(Prop::L);
    }
    ConvertPictureText(dropOld);
}

// The extension text of old diagram records: "Picture=" with two corners, the first move
// number and the diagram number (18 characters), or "DefPic=001" for the whole board.
void GameRecord::ConvertPictureText(bool dropOld)
{
    WideString wx;
    if (!m_current.GetTextProp(Prop::WX, wx))
        return;
    const int size = m_board.Settings().size;
    const int lastPoint = LastPoint(size);
    const bool defPic = wx.Contains(u"DefPic=001");
    // The fixed length is what makes the cuts below valid: 8 characters of "Picture=", two for
    // each corner, three for the first move and three for the diagram number. Both ends of
    // SubString are included.
    const bool picture = wx.Contains(u"Picture=") && wx.Length() == 18;
    if (defPic || picture)
    {
        int corner1 = 1, corner2 = lastPoint;
        WideString firstMove(u"1"), diagram(u"001");
        if (defPic)
        {
            if (!m_current.HasProp(Prop::FG))
                if (auto* fg = dynamic_cast<IntTextProperty*>(Property::Create(Prop::FG)))
                {
                    // The value -1 only marks a diagram still to be filled in; the end of this
                    // method replaces it by the real flags and name.
                    fg->SetValue(-1);
                    if (!m_current.AddProp(fg))
                        delete fg;
                }
        }
        else
        {
            WideString part;
            wx.SubString(8, 9, part);
            corner1 = TextToPointW(part, size);
            wx.SubString(10, 11, part);
            corner2 = TextToPointW(part, size);
            wx.SubString(12, 14, firstMove);
            wx.SubString(15, 17, diagram);
        }
        // A whole-board picture normally needs no VW. It does when a partial view is inherited
        // from above, because only a VW in this node can end that one. A VW the node already has
        // is left alone.
        const bool wholeBoard = corner1 == 1 && corner2 == lastPoint;
        PointSet above;
        const bool viewAbove = m_current.Parent() && PointsInEffect(m_current.Parent(), Prop::VW, above) && !above.IsEmpty();
        if (m_board.IsOnBoard(corner1) && m_board.IsOnBoard(corner2) && (!wholeBoard || viewAbove)
            && !m_current.HasProp(Prop::VW))
        {
            // The corners may come in either order. Corners 64 and 170 give rows 3 to 8 and
            // columns 4 to 10, a list of 42 points.
            const int top = std::min(corner1 / 20, corner2 / 20), bottom = std::max(corner1 / 20, corner2 / 20);
            const int left = std::min(corner1 % 20, corner2 % 20), right = std::max(corner1 % 20, corner2 % 20);
            CellList view;
            for (int row = top; row <= bottom; ++row)
                for (int col = left; col <= right; ++col)
                    view.Append(static_cast<uint32_t>(row * 20 + col));
            m_current.SetListProp(Prop::VW, view);
        }
        int pos = 0, number = 0;
        // The number may be padded with blanks on the left. It is taken only if the rest of the
        // field is a number and the node has no MN yet.
        firstMove.TrimLeft();
        if (firstMove.ReadInt(pos, number) && pos == firstMove.Length() && !m_current.HasProp(Prop::MN))
            m_current.SetIntProp(Prop::MN, number);
        // Any other value means the diagram has its own flags and text, which stay. Bit 0x1000 in
        // the new value makes GetDiagramInfo add the move range to the caption.
        if (auto* fg = dynamic_cast<IntTextProperty*>(m_current.FindProp(Prop::FG)); fg && fg->Value() == -1)
        {
            fg->SetValue(0x1101);
            WideString name(u"ZuVerav");
            name += diagram;
            fg->SetText(name);
        }
    }
    if (dropOld)
        m_current.DeleteProp(Prop::WX);
}

// --- Comments

void GameRecord::GetCommentPoints(CellList& points) const
{
    points.Clear();
    WideString comment;
    if (!GetOption(Opt::CommentCleanup) || !m_current || !m_current.GetTextProp(Prop::C, comment))
        return;
    const int size = m_board.Settings().size;
    ForEachWord(comment, [&](int start, int end) {
        WideString word;
        if (end > start)
            comment.SubString(start, end - 1, word);
        const int p = WordPoint(word, size);
        // A point named twice is listed once, at its first place, so the free letters follow the
        // order in which the comment names the points.
        if (p != NO_MOVE)
            points.AddIfAbsent(static_cast<uint32_t>(p));
    });
}

// Rewrites the coordinates in a comment as the labels on the board: with A on D4, "Black D4, then"
// becomes "Black A, then". It reads the labels of the display data, so these must have been built
// for the same node beforehand.
void GameRecord::ReplaceCommentCoordinates(WideString& text) const
{
    const int size = m_board.Settings().size;
    WideString out;
    ForEachWord(text, [&](int start, int end) {
        WideString word;
        if (end > start)
            text.SubString(start, end - 1, word);
        const int p = WordPoint(word, size);
        out += p != NO_MOVE ? CleanLabel(m_display->labels[p]) : word;
        // The delimiter is copied as it stands; behind the last word there is none.
        if (end < text.Length())
            out += text[end];
    });
    text = out;
}

// With no node remembered, the next UpdateComment stores nothing and only reads the current node's
// comment.
void GameRecord::ForgetComment()
{
    m_commentNode = Node();
    m_commentRaw = false;
    m_commentPoints.Clear();
}

// Takes the edited text in and gives the text to show back. The input is first stored in the node
// it came from, which may no longer be the current one, then text is filled anew from the current
// node. modified tells whether the tree changed, the result whether text did. Each step catches
// its own failure, so one that fails does not stop the rest.
bool GameRecord::UpdateComment(WideString& text, bool& modified, bool raw)
{
    const WideString original = text;
    modified = false;
    const WideString marker(3130);
    // Only a comment handed out raw is written back. Any other may have had its coordinates or its
    // language changed, and storing it would overwrite the author's text.
    const bool storeBack = m_commentNode && m_commentRaw;
    try
    {
        const int at = marker.IsEmpty() ? -1 : text.Find(marker.Data());
        // For a root the text holds two comments: the game comment GC in front of the marker and
        // the node's comment C behind it. The last step below puts them together in this order,
        // and this one takes them apart.
        if (storeBack && m_commentNode.IsRoot() && at >= 0)
        {
            WideString gameComment;
            if (at > 0)
                text.SubString(0, at - 1, gameComment);
            gameComment.TrimRight();
            WideString old;
            m_commentNode.GetTextProp(Prop::GC, old);
            // Writing only a real difference keeps modified false when the user merely looked at
            // the comment.
            if (!(old == gameComment))
            {
                m_commentNode.SetTextProp(Prop::GC, gameComment);
                modified = true;
            }
            text.DeleteFront(std::min(text.Length(), at + marker.Length()));
            text.TrimLeft();
        }
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment1", FailureSource, 1854);
    }
    try
    {
        if (storeBack)
        {
            WideString old;
            const bool has = m_commentNode.GetTextProp(Prop::C, old);
            // An emptied comment deletes the property instead of storing an empty one. If the
            // stored text was empty as well, this does not count as a change.
            if (!text.IsEmpty())
            {
                if (!has || !(old == text))
                {
                    m_commentNode.SetTextProp(Prop::C, text);
                    modified = true;
                }
            }
            else if (has)
            {
                m_commentNode.DeleteProp(Prop::C);
                modified = modified || !old.IsEmpty();
            }
        }
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment2", FailureSource, 1876);
    }
    try
    {
        text.Clear();
        if (m_current)
            m_current.GetTextProp(Prop::C, text);
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment3", FailureSource, 1883);
    }
    try
    {
        if (GetOption(Opt::CommentCleanup) && !raw && !text.IsEmpty())
        {
            // Rebuilds the labels with the comment just stored, so that points it newly names have
            // their letters before the coordinates are replaced.
            Refresh();
            ReplaceCommentCoordinates(text);
        }
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment4", FailureSource, 1897);
    }
    try
    {
        if (GetOption(Opt::CommentTranslate) && !raw)
            TranslateComment(text);
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment5", FailureSource, 1903);
    }
    try
    {
        WideString gameComment;
        if (m_current && m_current.IsRoot() && m_current.GetTextProp(Prop::GC, gameComment) && !gameComment.IsEmpty())
        {
            // The blank lines around the marker are trimmed off again when the text is stored, so
            // they do not pile up with each round trip.
            WideString combined = gameComment;
            combined += u"\r\n\r\n";
            combined += marker;
            combined += u"\r\n\r\n";
            combined += text;
            text = combined;
        }
    }
    catch (...)
    {
        ReportFailure(false, "GameRecord::UpdateComment6", FailureSource, 1923);
    }
    // The next call stores its input in this node, so both fields must describe the text just
    // handed out.
    m_commentNode = m_current;
    m_commentRaw = raw;
    return !(text == original);
}

// Translates a comment the program wrote itself and fills in its colour names. "^B wins" is split
// into the letter B and the plain text "^ wins". The plain text is looked up as a whole, and each
// "^" then takes the next letter. A comment the user changed matches no string and keeps its
// wording.
void GameRecord::TranslateComment(WideString& text) const
{
    // The colour letters after the placeholders come out first, so the text compares with
    // the English texts of the comment strings.
    std::vector<char16_t> letters;
    WideString plain;
    for (int i = 0; i < text.Length(); ++i)
    {
        plain += text[i];
        if (text[i] == u'^' && IsAsciiLetter(text[i + 1]))
            letters.push_back(text[++i]);
    }
    if (GetTranslationTable() && GetLanguage() != 9)
        if (const WideString* english = GetEnglishTexts())
            for (int id = FirstCommentString; id <= LastCommentString && id < TranslationTable::NumIds; ++id)
            {
                // The first empty entry ends the search, so the comment strings must follow one
                // another without a gap.
                if (english[id].IsEmpty())
                    break;
                if (english[id] == plain)
                {
                    plain = GetUIText(id);
                    break;
                }
            }
    WideString out;
    size_t k = 0;
    for (int i = 0; i < plain.Length(); ++i)
    {
        // A "^" beyond the letters collected is ordinary text and is copied.
        if (plain[i] != u'^' || k >= letters.size())
        {
            out += plain[i];
            continue;
        }
        int id = 0;
        switch (letters[k++])
        {
        case u'B': id = 3122; break;
        case u'W': id = 3123; break;
        case u'b': id = 3134; break;
        case u'w': id = 3135; break;
        default: break;
        }
        if (id)
            out += WideString(id);
        else
            out += plain[i];
    }
    text = out;
}

// Writes a program string as the current node's comment, with a colour letter behind each "^" for
// TranslateComment to read. The remembered comment is dropped first; otherwise the next
// UpdateComment could store the old text on screen over the new one.
void GameRecord::SetCommentFromString(int stringId)
{
    m_commentPoints.Clear();
    m_commentNode = Node();
    m_commentRaw = false;
    if (!m_current)
        return;
    WideString text(stringId);
    const bool black = m_board.GetToPlay() != WHITE;
    for (int i = 0; i < text.Length(); ++i)
    {
        if (text[i] != u'^')
            continue;
        const char16_t next = text[i + 1];
        // A placeholder that already names its colour is kept, whoever is to play.
        if (next == u'B' || next == u'W' || next == u'b' || next == u'w')
            continue;
        // A capital letter picks the colour name for the start of a sentence. In "Good. ^ wins"
        // the "^" is at 6, with a full stop at 4 and a blank at 5, so Black gives "^B"; in the
        // middle of a sentence it would be "^b".
        const bool sentenceStart =
            i == 0 || (i >= 2 && (text[i - 2] == u'.' || text[i - 2] == u'?' || text[i - 2] == u'!') && IsBlankChar(text[i - 1]));
        char16_t letter = black ? u'b' : u'w';
        if (sentenceStart)
            letter = black ? u'B' : u'W';
        text.Insert(i + 1, letter);
    }
    if (text.IsEmpty())
        m_current.DeleteProp(Prop::C);
    else
        m_current.SetTextProp(Prop::C, text);
}
