// PointSet, PointSetPair, PositionPattern, hash codes and the random tables.
#include "board/PointSet.h"

#include <atomic>
#include <mutex>

#include "board/BoardContext.h"
#include "board/GoBoardConst.h"
#include "board/Symmetry.h"
#include "foundation/Random.h"

namespace {

// Implements point sets as arrays of 32-bit words, where point p is bit p % 32 of word p / 32, and
// builds patterns and hash codes on them. Set algebra works a word at a time, neighbours come from
// shifting the whole array and masking the result, and components come from a flood fill over
// neighbour lists. PositionPattern keeps three sets of forbidden states and compares them with a
// board by overlap tests. Hash codes XOR entries of a shared random table, so InitHashTables must
// run before codes are made, and codes from before and after a refill do not compare.
struct ByteCounts
{
    uint8_t counts[256];
    constexpr ByteCounts() : counts()
    {
        for (int i = 0; i < 256; ++i)
        {
            int n = 0;
            for (int b = i; b; b >>= 1)
                n += b & 1;
            counts[i] = static_cast<uint8_t>(n);
        }
    }
};
constexpr ByteCounts BYTE_COUNTS;

// Entry n holds the points of an n x n board. Entry 0 is never filled, and AllPoints hands it out
// for sizes out of range.
struct AllPointsTable
{
    PointSet sets[MAX_BOARD_SIZE + 1];
    AllPointsTable()
    {
        for (int n = 1; n <= MAX_BOARD_SIZE; ++n)
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c)
                    sets[n].Add(MakePoint(c, r));
    }
};

// The local static is built on first use, once even when several threads arrive together.
const AllPointsTable& AllPointsSets()
{
    static const AllPointsTable table;
    return table;
}

// Entry k of tables A and B side by side, so that a hash update reads one cache line.
alignas(64) HashCode g_tables[HASH_TABLE_SIZE];
std::atomic<bool> g_tablesReady{false};

// Negative sizes also mean the current board.
int SizeOrCurrent(int n)
{
    return n > 0 ? n : CurrentBoardSize();
}

} // namespace

// Adds table counts for the four bytes: 0x00010003 gives 2 + 0 + 1 + 0 = 3.
int CountBits(uint32_t word)
{
    return BYTE_COUNTS.counts[word & 255] + BYTE_COUNTS.counts[(word >> 8) & 255] +
           BYTE_COUNTS.counts[(word >> 16) & 255] + BYTE_COUNTS.counts[word >> 24];
}

// word must not be 0, for which the builtin has no defined result; First and Seek test for that
// before calling.
int FindLowestBit(uint32_t word)
{
    return __builtin_ctz(word);
}

// Builds the table now instead of at the first AllPoints call.
void InitAllPointsSets()
{
    AllPointsSets();
}

const PointSet& PointSet::AllPoints(int n)
{
    return AllPointsSets().sets[n >= 0 && n <= MAX_BOARD_SIZE ? n : 0];
}

const PointSet& PointSet::OnBoard()
{
    return BoardContext().allPoints;
}

bool PointSet::AddIfAbsent(int p)
{
    if (Contains(p))
        return false;
    Add(p);
    return true;
}

void PointSet::Clear()
{
    for (uint32_t& w : m_words)
        w = 0;
}

bool PointSet::operator==(const PointSet& other) const
{
    for (int i = 0; i < WORDS; ++i)
        if (m_words[i] != other.m_words[i])
            return false;
    return true;
}

void PointSet::Swap(PointSet& other)
{
    PointSet t = *this;
    *this = other;
    other = t;
}

int PointSet::Count() const
{
    int n = 0;
    for (uint32_t w : m_words)
        n += CountBits(w);
    return n;
}

// Stops at the word where the count reaches n, so large sets are often settled early.
bool PointSet::HasAtLeast(int n) const
{
    int count = 0;
    for (uint32_t w : m_words)
    {
        count += CountBits(w);
        if (count >= n)
            return true;
    }
    return count >= n;
}

bool PointSet::HasAtMost(int n) const
{
    int count = 0;
    for (uint32_t w : m_words)
    {
        count += CountBits(w);
        if (count > n)
            return false;
    }
    return true;
}

// Too many bits end the loop early, but equality can be judged only after the last word, as later
// words may still add bits.
bool PointSet::CountEquals(int n) const
{
    int count = 0;
    for (uint32_t w : m_words)
    {
        count += CountBits(w);
        if (count > n)
            return false;
    }
    return count == n;
}

bool PointSet::IsEmpty() const
{
    uint32_t any = 0;
    for (uint32_t w : m_words)
        any |= w;
    return any == 0;
}

// The low half is words 0 to 5, points 0 to 191. The other half tests split at the same word, so
// the two halves together cover the set exactly once.
bool PointSet::IsLowHalfEmpty() const
{
    for (int i = 0; i < 6; ++i)
        if (m_words[i])
            return false;
    return true;
}

bool PointSet::IsHighHalfEmpty() const
{
    for (int i = 6; i < WORDS; ++i)
        if (m_words[i])
            return false;
    return true;
}

// Gives the lowest point number, or NO_MOVE for an empty set.
int PointSet::First() const
{
    for (int i = 0; i < WORDS; ++i)
        if (m_words[i])
            return i * 32 + FindLowestBit(m_words[i]);
    return NO_MOVE;
}

void PointSet::ToList(CellList& list) const
{
    for (PointSetIterator it(*this); it.NotDone(); ++it)
        list.Append(static_cast<uint32_t>(*it));
}

void PointSet::SetFromList(const CellList& list)
{
    Clear();
    // Entries too large for the bit array are dropped, and duplicates merge into one bit.
    for (uint32_t p : list)
        if (p < WORDS * 32)
            Add(static_cast<int>(p));
}

PointSet PointSet::Union(const PointSet& a, const PointSet& b)
{
    PointSet r;
    for (int i = 0; i < WORDS; ++i)
        r.m_words[i] = a.m_words[i] | b.m_words[i];
    return r;
}

PointSet PointSet::Intersection(const PointSet& a, const PointSet& b)
{
    PointSet r;
    for (int i = 0; i < WORDS; ++i)
        r.m_words[i] = a.m_words[i] & b.m_words[i];
    return r;
}

PointSet PointSet::Minus(const PointSet& a, const PointSet& b)
{
    PointSet r;
    for (int i = 0; i < WORDS; ++i)
        r.m_words[i] = a.m_words[i] & ~b.m_words[i];
    return r;
}

PointSet& PointSet::operator|=(const PointSet& other)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] |= other.m_words[i];
    return *this;
}

void PointSet::Subtract(const PointSet& other)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] &= ~other.m_words[i];
}

void PointSet::Intersect(const PointSet& other)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] &= other.m_words[i];
}

void PointSet::IntersectUnion(const PointSet& a, const PointSet& b)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] &= a.m_words[i] | b.m_words[i];
}

void PointSet::OrAnd(const PointSet& a, const PointSet& b)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] |= a.m_words[i] & b.m_words[i];
}

void PointSet::OrXor(const PointSet& a, const PointSet& b)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] |= a.m_words[i] ^ b.m_words[i];
}

// Takes the bits under mask from source and keeps its own elsewhere: own 0011, source 1100 and
// mask 0110 give 0101.
void PointSet::MaskedAssign(const PointSet& source, const PointSet& mask)
{
    for (int i = 0; i < WORDS; ++i)
        m_words[i] = (source.m_words[i] & mask.m_words[i]) | (m_words[i] & ~mask.m_words[i]);
}

bool PointSet::ContainsAll(const PointSet& other) const
{
    for (int i = 0; i < WORDS; ++i)
        if (other.m_words[i] & ~m_words[i])
            return false;
    return true;
}

namespace {

// Looks for a single point that lies in all three sets; overlap of each two of them is not enough.
// No temporary set is built.
bool OverlapsAllRange(const PointSet& a, const PointSet& b, const PointSet& c, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (a.Word(i) & b.Word(i) & c.Word(i))
            return true;
    return false;
}

} // namespace

bool PointSet::OverlapsAll(const PointSet& a, const PointSet& b, const PointSet& c)
{
    return OverlapsAllRange(a, b, c, 0, WORDS);
}

bool PointSet::OverlapsAllLowHalf(const PointSet& a, const PointSet& b, const PointSet& c)
{
    return OverlapsAllRange(a, b, c, 0, 6);
}

bool PointSet::OverlapsAllHighHalf(const PointSet& a, const PointSet& b, const PointSet& c)
{
    return OverlapsAllRange(a, b, c, 6, WORDS);
}

int PointSet::CountIntersection(const PointSet& other) const
{
    int n = 0;
    for (int i = 0; i < WORDS; ++i)
        n += CountBits(m_words[i] & other.m_words[i]);
    return n;
}

// The complement is taken within the current board, so column 0 and points beyond the board size
// do not appear in it.
void PointSet::AssignComplement(const PointSet& other)
{
    *this = Minus(OnBoard(), other);
}

void PointSet::Complement()
{
    AssignComplement(PointSet(*this));
}

PointSet PointSet::GetComplement() const
{
    return Minus(OnBoard(), *this);
}

// Adds s to every point number, carrying the top bits of each word into the next: point 31 with s
// = 1 becomes bit 0 of word 1, point 32. s must be 1 to 31, since s = 0 would shift by 32, which
// is undefined. out must be another set, because word i - 1 is read after out's word i - 1 was
// written.
void PointSet::ShiftedUp(int s, PointSet& out) const
{
    out.m_words[0] = m_words[0] << s;
    for (int i = 1; i < WORDS; ++i)
        out.m_words[i] = (m_words[i] << s) | (m_words[i - 1] >> (32 - s));
}

void PointSet::ShiftedDown(int s, PointSet& out) const
{
    for (int i = 0; i < WORDS - 1; ++i)
        out.m_words[i] = (m_words[i] >> s) | (m_words[i + 1] << (32 - s));
    out.m_words[WORDS - 1] = m_words[WORDS - 1] >> s;
}

// source must not be this set, or the later shifts would start from points just added.
void PointSet::AddShifted(const PointSet& source, int a, int b)
{
    PointSet shifted;
    for (int s : {a, b})
    {
        source.ShiftedUp(s, shifted);
        *this |= shifted;
        source.ShiftedDown(s, shifted);
        *this |= shifted;
    }
}

// Shifts by 1 reach the columns beside, shifts by 20 the rows above and below. The result is not
// masked: from column 19 a step right lands in column 0 of the next row, which is off every board,
// and on smaller boards it lands in an unused column. Callers must therefore intersect with a
// board or mask. out must not be this set, as it is cleared first.
void PointSet::Neighbours4(PointSet& out) const
{
    out.Clear();
    out.AddShifted(*this, 1, 20);
}

void PointSet::Grow()
{
    GrowWithin(OnBoard());
}

void PointSet::GrowOfSize(int n)
{
    GrowWithin(AllPoints(n));
}

// Only the new points are masked; points already in the set stay even when they lie outside mask.
void PointSet::GrowWithin(const PointSet& mask)
{
    PointSet n;
    Neighbours4(n);
    OrAnd(n, mask);
}

void PointSet::Grow8()
{
    PointSet n;
    Neighbours4(n);
    // Shifts by 19 and 21 give the diagonals: one row on, and one column back or forward.
    n.AddShifted(*this, 19, 21);
    OrAnd(n, OnBoard());
}

void PointSet::Border(PointSet& out) const
{
    Neighbours4(out);
    out.Intersect(OnBoard());
    // Members that touch other members are among the neighbours too, so the set itself has to be
    // taken out.
    out.Subtract(*this);
}

void PointSet::Neighbourhood8(PointSet& out) const
{
    Neighbours4(out);
    out.AddShifted(*this, 19, 21);
    out.Intersect(OnBoard());
    out.Subtract(*this);
}

void PointSet::GrowBorder(PointSet& out)
{
    Border(out);
    *this |= out;
}

// out receives just the points added by this step, so repeated calls advance a front one step at a
// time, and an empty out means that growth has ended.
void PointSet::GrowBorderWithin(const PointSet& mask, PointSet& out)
{
    Neighbours4(out);
    out.Subtract(*this);
    out.Intersect(mask);
    *this |= out;
}

bool PointSet::ContainsNeighbourOf(int p) const
{
    const GoBoardConst* geometry = CurrentBoardConst();
    if (!geometry)
        return false;
    // The lists end with 0, which can serve as the end mark because point 0 is never on a board. A
    // null list counts as having no neighbours.
    for (const uint16_t* q = geometry->neighbours4[p]; q && *q; ++q)
        if (Contains(*q))
            return true;
    return false;
}

bool PointSet::ContainsNeighbour8Of(int p) const
{
    const GoBoardConst* geometry = CurrentBoardConst();
    if (!geometry)
        return false;
    for (const uint16_t* q = geometry->neighbours8[p]; q && *q; ++q)
        if (Contains(*q))
            return true;
    return false;
}

// Grows the outside by one step and removes it from the set. The outside holds board points only,
// so the board's edge does not count as a border: a full board keeps all its points.
void PointSet::Interior(PointSet& out) const
{
    PointSet outside = GetComplement();
    outside.Grow();
    out = Minus(*this, outside);
}

void PointSet::RemoveEdge()
{
    PointSet interior;
    Interior(interior);
    *this = interior;
}

PointRect PointSet::BoundingRect() const
{
    PointRect rect;
    for (PointSetIterator it(*this); it.NotDone(); ++it)
        rect.Include(*it);
    return rect;
}

// Prefers the middle of the bounding rectangle, rounded down, and otherwise the member nearest to
// it by the larger of column and row distance. For points 1 and 4 the middle is 2, the distances
// are 1 and 2, and the result is 1.
int PointSet::CentreMost() const
{
    if (IsEmpty())
        return NO_MOVE;
    PointRect rect = BoundingRect();
    int column = (rect.left + rect.right) / 2;
    int row = (rect.top + rect.bottom) / 2;
    int centre = MakePoint(column, row);
    if (Contains(centre))
        return centre;
    int best = NO_MOVE;
    int bestDistance = 38;
    for (PointSetIterator it(*this); it.NotDone(); ++it)
    {
        int dc = Abs(PointColumn(*it) - column);
        int dr = Abs(PointRow(*it) - row);
        int distance = dc > dr ? dc : dr;
        // The strict comparison keeps the lowest point number among equals, because the walk is in
        // ascending order.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = *it;
        }
    }
    return best;
}

// Equal counts plus every image found in other prove equality only if transform sends different
// points to different points.
bool PointSet::MatchesUnderTransform(const PointTransform& transform, const PointSet& other) const
{
    if (Count() != other.Count())
        return false;
    for (PointSetIterator it(*this); it.NotDone(); ++it)
    {
        int image = transform.Apply(*it);
        // The range test comes first, so that Contains is not asked about a bit outside the array.
        if (image < 0 || image >= WORDS * 32 || !other.Contains(image))
            return false;
    }
    return true;
}

void PointSet::ConnectedComponent(int p, PointSet& out) const
{
    ConnectedComponent(p, 0, out);
}

void PointSet::ConnectedComponent(int p, int n, PointSet& out) const
{
    // Works on a copy, because extraction removes the component from the set it runs on.
    PointSet work = *this;
    work.ExtractComponent(p, n, out);
}

// Moves the component of p from this set into out by a flood fill, where n = 0 means the current
// size. out must be another set. It stays empty, and this set unchanged, when p is not a member or
// the size is outside 2 to MAX_BOARD_SIZE.
void PointSet::ExtractComponent(int p, int n, PointSet& out)
{
    out.Clear();
    n = SizeOrCurrent(n);
    if (n < 2 || n > MAX_BOARD_SIZE || p < 0 || p >= WORDS * 32 || !Contains(p))
        return;
    GoBoardConst::Ensure(n);
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    int stack[POINT_ARRAY_SIZE];
    int top = 0;
    Remove(p);
    out.Add(p);
    stack[top++] = p;
    while (top > 0)
    {
        int q = stack[--top];
        // A point without a neighbour list stays in the component but leads no further.
        if (q > MAX_POINT || !geometry.neighbours4[q])
            continue;
        for (const uint16_t* r = geometry.neighbours4[q]; *r; ++r)
            if (Contains(*r))
            {
                // Removing a point when it is pushed, not when it is popped, marks it as seen, so
                // none enters the stack twice.
                Remove(*r);
                out.Add(*r);
                stack[top++] = *r;
            }
    }
}

// An empty set counts as connected. Otherwise the component of the first point must be the whole
// set, by the current board's neighbours.
bool PointSet::IsConnected() const
{
    int first = First();
    if (first == NO_MOVE)
        return true;
    PointSet component;
    ConnectedComponent(first, component);
    return component == *this;
}

PointSetIterator::PointSetIterator(const PointSet& set) : m_set(set), m_bits(set.Word(0)), m_index(0)
{
    Seek();
}

// For temporaries such as the intersections in BoardStonesCode: the set is kept in m_own and m_set
// is set up from there. Members are initialised in order of declaration, so m_own must be declared
// before m_set.
PointSetIterator::PointSetIterator(PointSet&& set)
    : m_own(std::in_place, set), m_set(*m_own), m_bits(m_set.Word(0)), m_index(0)
{
    Seek();
}

// m_bits holds the bits of the current word not yet visited. Words without any are skipped; at the
// end m_index reaches WORDS and m_point keeps its old value.
void PointSetIterator::Seek()
{
    while (m_bits == 0)
    {
        if (++m_index >= PointSet::WORDS)
            return;
        m_bits = m_set.Word(m_index);
    }
    m_point = m_index * 32 + FindLowestBit(m_bits);
}

void PointSetIterator::operator++()
{
    // Clears the lowest set bit, the point just visited: 1100 becomes 1000.
    m_bits &= m_bits - 1;
    Seek();
}

PointSetComponentIterator::PointSetComponentIterator(const PointSet& set, int n)
    : m_rest(set), m_size(n)
{
    Next();
}

// Each call takes one component out of m_rest, starting from its lowest point, so the walk ends
// when m_rest is empty.
void PointSetComponentIterator::Next()
{
    int p = m_rest.First();
    if (p == NO_MOVE)
    {
        m_current.Clear();
        m_done = true;
        return;
    }
    m_rest.ExtractComponent(p, m_size, m_current);
    if (m_current.IsEmpty())
    {
        // A point the size's neighbour lists do not know still forms a component of its own.
        m_rest.Remove(p);
        m_current.Add(p);
    }
}

// ---- PointSetPair

void PointSetPair::Clear()
{
    sets[0].Clear();
    sets[1].Clear();
}

PointSetPair& PointSetPair::operator|=(const PointSetPair& other)
{
    sets[0] |= other.sets[0];
    sets[1] |= other.sets[1];
    return *this;
}

bool PointSetPair::operator==(const PointSetPair& other) const
{
    return sets[0] == other.sets[0] && sets[1] == other.sets[1];
}

void PointSetPair::Swap(PointSetPair& other)
{
    sets[0].Swap(other.sets[0]);
    sets[1].Swap(other.sets[1]);
}

void PointSetPair::SubtractFromBoth(const PointSet& set)
{
    sets[0].Subtract(set);
    sets[1].Subtract(set);
}

bool PointSetPair::Covers(const PointSet& set) const
{
    return Union().ContainsAll(set);
}

// ---- AreaRegion

AreaRegion::AreaRegion()
    : area(PointSet::OnBoard()), all(area)
{
}

// all joins area with the fixed stones of both colours; the extra sets are not part of it.
AreaRegion::AreaRegion(const PointSet& area, const PointSetPair& fixed, const PointSetPair& extra)
    : area(area), fixed(fixed), extra(extra), all(PointSet::Union(area, fixed.Union()))
{
}

void AreaRegion::Swap(AreaRegion& other)
{
    area.Swap(other.area);
    fixed.Swap(other.fixed);
    extra.Swap(other.extra);
    all.Swap(other.all);
}

// ---- hash codes

void InitHashTables()
{
    for (int i = 0; i < HASH_TABLE_SIZE; ++i)
    {
        g_tables[i].first = Random32();
        g_tables[i].second = Random32();
    }
    // The flag is set after the last entry, and the release store pairs with the acquire load in
    // HashTablesReady: a thread that sees true also sees the filled table.
    g_tablesReady.store(true, std::memory_order_release);
}

bool HashTablesReady()
{
    return g_tablesReady.load(std::memory_order_acquire);
}

uint32_t HashTableA(int k)
{
    return g_tables[k].first;
}

uint32_t HashTableB(int k)
{
    return g_tables[k].second;
}

// XOR ignores order, so "ab" and "ba" hash alike and a character that occurs twice cancels out.
// Equal hashes do not prove equal texts. The index goes up to 1023, which the table must hold.
uint32_t HashText(const WideString& text)
{
    uint32_t h = 0;
    for (int i = 0; i < text.Length(); ++i)
        h ^= g_tables[text[i] & 0x3FF].first;
    return h;
}

// XOR undoes itself, so the same call puts an entry in and takes it out again.
void HashCode::XorEntry(int k)
{
    first ^= g_tables[k].first;
    second ^= g_tables[k].second;
}

// mask is a power of two, not a run of ones: 0u - 16 is 0xFFFFFFF0, which clears the low four
// bits. value must be below mask, or it would alter the bits that are kept.
void HashCode::StoreLowBits(uint32_t value, uint32_t mask)
{
    first = (first & (0u - mask)) | value;
}

bool HashCode::EqualsIgnoringLowBits(const HashCode& other, uint32_t mask) const
{
    uint32_t high = 0u - mask;
    return second == other.second && (first & high) == (other.first & high);
}

HashCode MakeRandomHashCode()
{
    HashCode code;
    code.first = Random32();
    code.second = Random32();
    return code;
}

// Black stones use entry p and white ones 380 + p, so with points up to 379 the two ranges do not
// meet. The order of the walk does not matter.
HashCode BoardStonesCode(const BoardColourSets& board, const PointSet& area)
{
    HashCode code;
    for (PointSetIterator it(PointSet::Intersection(board.black, area)); it.NotDone(); ++it)
        code.XorEntry(*it);
    for (PointSetIterator it(PointSet::Intersection(board.white, area)); it.NotDone(); ++it)
        code.XorEntry(380 + *it);
    return code;
}

// ---- PositionPattern

void PositionPattern::Clear()
{
    notEmpty.Clear();
    notBlack.Clear();
    notWhite.Clear();
}

void PositionPattern::Swap(PositionPattern& other)
{
    notEmpty.Swap(other.notEmpty);
    notBlack.Swap(other.notBlack);
    notWhite.Swap(other.notWhite);
}

bool PositionPattern::IsEmpty() const
{
    return notEmpty.IsEmpty() && notBlack.IsEmpty() && notWhite.IsEmpty();
}

// The pattern stores what is forbidden, so each state missing from allowed adds p to a set. With
// only ALLOW_BLACK, p goes into notEmpty and notWhite. Calls can only narrow a point; one that
// ends up in all three sets matches no board.
void PositionPattern::Restrict(int p, int allowed)
{
    if (!(allowed & ALLOW_EMPTY))
        notEmpty.Add(p);
    if (!(allowed & ALLOW_BLACK))
        notBlack.Add(p);
    if (!(allowed & ALLOW_WHITE))
        notWhite.Add(p);
}

void PositionPattern::RestrictSet(const PointSet& set, int allowed)
{
    if (!(allowed & ALLOW_EMPTY))
        notEmpty |= set;
    if (!(allowed & ALLOW_BLACK))
        notBlack |= set;
    if (!(allowed & ALLOW_WHITE))
        notWhite |= set;
}

// The union of the forbidden states demands both patterns at once.
void PositionPattern::Merge(const PositionPattern& other)
{
    notEmpty |= other.notEmpty;
    notBlack |= other.notBlack;
    notWhite |= other.notWhite;
}

PointSet PositionPattern::ConstrainedPoints() const
{
    PointSet r = PointSet::Union(notEmpty, notBlack);
    r |= notWhite;
    return r;
}

PointSet PositionPattern::FreePoints() const
{
    return PointSet::Minus(PointSet::OnBoard(), ConstrainedPoints());
}

// Points that must hold a stone and have at least one colour ruled out; points where either colour
// will do are left out.
PointSet PositionPattern::OccupiedConstrained() const
{
    PointSet r = notEmpty;
    r.IntersectUnion(notBlack, notWhite);
    return r;
}

PointSet PositionPattern::StonesOf(int colour) const
{
    // A stone is certain to be of one colour when empty and the other colour are both forbidden.
    return PointSet::Intersection(notEmpty, colour == BLACK ? notWhite : notBlack);
}

PositionPattern PositionPattern::FromBoard(const BoardColourSets& board)
{
    PositionPattern pattern;
    pattern.SetFromBoard(board);
    return pattern;
}

// Forbids two of the three states at each point, leaving the one on the board: a black stone is in
// notEmpty and notWhite.
void PositionPattern::SetFromBoard(const BoardColourSets& board)
{
    notEmpty = PointSet::Union(board.black, board.white);
    notBlack = PointSet::Union(board.white, board.empty);
    notWhite = PointSet::Union(board.black, board.empty);
}

// Points outside area end up in none of the sets and so are unconstrained.
PositionPattern PositionPattern::FromBoardWithin(const BoardColourSets& board, const PointSet& area)
{
    PositionPattern pattern = FromBoard(board);
    pattern.notEmpty.Intersect(area);
    pattern.notBlack.Intersect(area);
    pattern.notWhite.Intersect(area);
    return pattern;
}

PositionPattern PositionPattern::FromBoardOnArea(const BoardColourSets& board, int size, const PointSet& area)
{
    return FromBoardWithin(board, PointSet::Intersection(area, PointSet::AllPoints(size)));
}

// The board matches when no point has a state that is forbidden there, which takes three set tests
// and no walk over points.
bool PositionPattern::MatchesBoard(const BoardColourSets& board) const
{
    return !board.empty.Overlaps(notEmpty) && !board.black.Overlaps(notBlack) && !board.white.Overlaps(notWhite);
}

bool PositionPattern::MatchesBoardWithin(const BoardColourSets& board, const PointSet& area) const
{
    return !PointSet::OverlapsAll(board.empty, notEmpty, area) &&
           !PointSet::OverlapsAll(board.black, notBlack, area) &&
           !PointSet::OverlapsAll(board.white, notWhite, area);
}

// The pair lists stones only, so a point that must not be empty has to be covered by one of its
// two sets.
bool PositionPattern::MatchesStones(const PointSetPair& pair) const
{
    return pair.Covers(notEmpty) && !pair[BLACK].Overlaps(notBlack) && !pair[WHITE].Overlaps(notWhite);
}

// notEmpty with notWhite marks points where only black fits, and notEmpty with notBlack those for
// white. The result is false once the pair has a stone of that very colour on such a point. The
// two half versions together give the same answer.
bool PositionPattern::ExcludesPair(const PointSetPair& pair) const
{
    return !PointSet::OverlapsAll(pair[BLACK], notEmpty, notWhite) &&
           !PointSet::OverlapsAll(pair[WHITE], notEmpty, notBlack);
}

bool PositionPattern::ExcludesPairLowHalf(const PointSetPair& pair) const
{
    return !PointSet::OverlapsAllLowHalf(pair[BLACK], notEmpty, notWhite) &&
           !PointSet::OverlapsAllLowHalf(pair[WHITE], notEmpty, notBlack);
}

bool PositionPattern::ExcludesPairHighHalf(const PointSetPair& pair) const
{
    return !PointSet::OverlapsAllHighHalf(pair[BLACK], notEmpty, notWhite) &&
           !PointSet::OverlapsAllHighHalf(pair[WHITE], notEmpty, notBlack);
}

// Here the pair's stones inside area are held against the forbidden states directly, whether or
// not the point may be empty.
bool PositionPattern::ExcludesWithin(const PointSet& area, const PointSetPair& pair) const
{
    return !PointSet::OverlapsAll(area, notBlack, pair[BLACK]) && !PointSet::OverlapsAll(area, notWhite, pair[WHITE]);
}

::HashCode PositionPattern::HashCode() const
{
    ::HashCode code;
    // The three sets use separate ranges of the table, starting at 0, 380 and 760, so the same
    // point adds a different entry for each. With points up to 379 the table needs at least 1140
    // entries.
    for (PointSetIterator it(notBlack); it.NotDone(); ++it)
        code.XorEntry(*it);
    for (PointSetIterator it(notWhite); it.NotDone(); ++it)
        code.XorEntry(380 + *it);
    for (PointSetIterator it(notEmpty); it.NotDone(); ++it)
        code.XorEntry(760 + *it);
    return code;
}
