// The per-game summaries, the placements of a search pattern and the search over a games array.
#include "library/LibrarySearch.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "board/BoardContext.h"
#include "board/Symmetry.h"

namespace {

// A steady clock is read, so a change of the system time can't shorten or stretch a search; only
// differences between two readings mean anything.
int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Six-bit two's complement field, the counterpart of the masking in PointMap::Make: 63 reads back
// as -1, 44 as -20, while 1 and 20 stay as they are.
int SignedField(uint32_t word, int shift)
{
    int value = static_cast<int>((word >> shift) & 63);
    return value >= 32 ? value - 64 : value;
}

// Passes, moves off a board of this size and moves without a proper colour fail here; such nodes
// are still played, but they neither count as moves nor serve as continuations.
bool IsOrdinaryMove(uint32_t move, int size)
{
    int p = MovePoint(move);
    return !IsSpecialMove(p) && IsOnBoardOfSize(p, size) && MoveColour(move) >= 1 && MoveColour(move) <= 2;
}

// The one point of a set; 0 when it holds none or several.
int OnlyPoint(const PointSet& set)
{
    int point = 0;
    for (int i = 0; i < PointSet::WORDS; ++i)
        if (uint32_t word = set.Word(i))
        {
            // word & (word - 1) drops the lowest set bit, so anything left means a second point in
            // the same word; a point already found in an earlier word ends the scan too.
            if (point != 0 || (word & (word - 1)) != 0)
                return 0;
            point = i * 32 + std::countr_zero(word);
        }
    return point;
}

// The fewest steps between direct neighbours from p to a point of set; 99 for an empty set.
int StepsToSet(int p, const PointSet& set)
{
    // Stones in between are not looked at, the distance is plain columns plus rows. 99 exceeds any
    // distance on the board, so an empty set fails every "near enough" test of the callers.
    int best = 99;
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        int q = *it;
        int d = std::abs(PointColumn(p) - PointColumn(q)) + std::abs(PointRow(p) - PointRow(q));
        best = std::min(best, d);
    }
    return best;
}

// The on-board points of the first line of size.
bool IsOnFirstLine(int p, int size)
{
    if (!IsOnBoardOfSize(p, size))
        return false;
    int c = PointColumn(p);
    int r = PointRow(p);
    return c == 1 || r == 1 || c == size || r == size;
}

// How far a frame's axis reaches from the anchor before it leaves the board.
int Reach(int anchor, int step, int size)
{
    // The number of steps that can still be taken, not of points: on 19 lines an anchor in column
    // 16 reaches 3 to the right and 15 to the left. An unknown step gives -1, too short for any
    // area.
    switch (step)
    {
    case 1: return size - PointColumn(anchor);
    case -1: return PointColumn(anchor) - 1;
    case 20: return size - PointRow(anchor);
    case -20: return PointRow(anchor) - 1;
    default: return -1;
    }
}

// Local coordinates of p in a map (steps along different axes).
void LocalCoordinates(uint32_t map, int p, int& x, int& y)
{
    // Inverts origin + x * column step + y * row step. With origin 19 and steps -1 and 20, point
    // 37 (row 2, column 17) becomes x = 2, y = 1. When the column step is 20 or -20 the axes are
    // exchanged, so x is taken from the rows. Points behind the origin give negative values, which
    // MapMove relies on to reject them.
    int o = PointMap::Origin(map);
    int cs = PointMap::ColumnStep(map);
    int rs = PointMap::RowStep(map);
    int dc = PointColumn(p) - PointColumn(o);
    int dr = PointRow(p) - PointRow(o);
    if (cs == 1 || cs == -1)
    {
        x = dc * cs;
        y = dr * (rs / 20);
    }
    else
    {
        x = dr * (cs / 20);
        y = dc * rs;
    }
}

} // namespace

// ---- Per-game summary

const GameMatchData& BuildGameMatchData(Node root)
{
    // Plays the main line once and notes on which points a black stone, a white stone or a capture
    // ever occurred. The complements of these sets let a search drop placements without replaying
    // the game.
    int size = 0;
    if (!root.QueryIntProp(Prop::SZ, size) || size < 2 || size > MAX_BOARD_SIZE)
        size = CurrentBoardSize();
    BitBoard board(size);
    PointSet everBlack;
    PointSet everWhite;
    PointSet everCaptured;
    uint32_t key = 0;
    int moves = 0;
    int captured[POINT_ARRAY_SIZE];
    PointTransform symmetries[8];
    for (int s = 0; s < 8; ++s)
        symmetries[s] = PointTransform(s, size);
    for (Node node = root; node; node = node.FirstChild())
    {
        int count = 0;
        node.PlayOnBitBoard(board, captured, &count);
        for (int i = 0; i < count; ++i)
            everCaptured.Add(captured[i]);
        // A node without a move may place or remove any number of stones, so the whole resulting
        // position is merged instead of a single point.
        if (!node.HasMove())
        {
            everBlack |= board.Stones(BLACK);
            everWhite |= board.Stones(WHITE);
            continue;
        }
        uint32_t move = node.GetMove();
        if (!IsOrdinaryMove(move, size))
            continue;
        int p = MovePoint(move);
        (MoveColour(move) == BLACK ? everBlack : everWhite).Add(p);
        ++moves;
        // Moves 3, 6, 9 and so on up to 30 enter the key, at most ten of them. Each is replaced by
        // the smallest of its eight images, so a turned or mirrored copy of a game gets the same
        // key; on 19 lines all four corner points hash as point 1. Being an XOR, the key ignores
        // the order of the sampled moves.
        if (moves <= 30 && moves % 3 == 0)
        {
            int smallest = p;
            for (const PointTransform& t : symmetries)
                smallest = std::min(smallest, t.Apply(p));
            key ^= HashTableA(smallest);
        }
    }
    GameMatchData data;
    const PointSet& onBoard = PointSet::AllPoints(size);
    data.neverBlack = PointSet::Minus(onBoard, everBlack);
    data.neverWhite = PointSet::Minus(onBoard, everWhite);
    data.neverCaptured = PointSet::Minus(onBoard, everCaptured);
    data.key = key & 0x3FFFFFFF;
    root.StoreMatchData(data);
    root.SetRootIntField(Prop::NM, std::min(moves, Node::MaxCountedMoves));
    // The reference points at the summary kept with the root, not at the local copy, so the
    // summary must be stored before this line.
    return *root.MatchData();
}

// A stored summary is returned as it is; only a root without one costs a walk through the game.
const GameMatchData& GetGameMatchData(Node root)
{
    if (const GameMatchData* data = root.MatchData())
        return *data;
    return BuildGameMatchData(root);
}

GameKeyIndex::GameKeyIndex() : m_buckets(Buckets) {}

// Masking with Buckets - 1 picks a bucket evenly only while Buckets is a power of two. Nothing is
// compared here, so a caller that wants each game once has to ask FindGame first.
void GameKeyIndex::AddGame(Node root)
{
    m_buckets[GetGameMatchData(root).key & (Buckets - 1)].push_back(root.Handle());
}

// Narrows down in three stages: the bucket, the full key, then the three point sets compared under
// symmetry. The sets must be filled in the same order on both sides. existing is written only when
// a game is found.
bool GameKeyIndex::FindGame(Node root, Node& existing) const
{
    const GameMatchData& data = GetGameMatchData(root);
    int size = 19;
    root.QueryIntProp(Prop::SZ, size);
    SymmetryKey mine;
    mine.sets[0] = data.neverBlack;
    mine.sets[1] = data.neverWhite;
    mine.sets[2] = data.neverCaptured;
    for (NodeHandle handle : m_buckets[data.key & (Buckets - 1)])
    {
        Node other(handle);
        const GameMatchData& theirs = GetGameMatchData(other);
        if (theirs.key != data.key)
            continue;
        SymmetryKey key;
        key.sets[0] = theirs.neverBlack;
        key.sets[1] = theirs.neverWhite;
        key.sets[2] = theirs.neverCaptured;
        if (SameUnderSymmetry(mine, key, true, size))
        {
            existing = other;
            return true;
        }
    }
    return false;
}

// ---- Placements

uint32_t PointMap::Make(int origin, int columnStep, int rowStep, bool swap)
{
    // Origin in bits 0 to 9, column step in bits 10 to 15, row step in bits 16 to 21, with the
    // swap flag added. Masking with 63 stores -1 as 63 and -20 as 44, which SignedField turns
    // back.
    return uint32_t(origin & 0x3FF) | (uint32_t(columnStep & 63) << 10) | (uint32_t(rowStep & 63) << 16) |
           (swap ? SwapBit : 0);
}

int PointMap::Origin(uint32_t map) { return static_cast<int>(map & 0x3FF); }
int PointMap::ColumnStep(uint32_t map) { return SignedField(map, 10); }
int PointMap::RowStep(uint32_t map) { return SignedField(map, 16); }

// Only stores the pattern and its size. Analyze has to run before Generate, which depends on the
// kind, the frame and the board size found there.
PatternVariants::PatternVariants(const PositionPattern& pattern, int positionSize)
    : m_pattern(pattern), m_positionSize(positionSize), m_boardSize(positionSize)
{
}

// Sorts the area by the board edges its bounding rectangle touches, since that decides where it
// may lie in a game: corner areas in corners, side areas along sides, floating ones off the first
// line.
void PatternVariants::Analyze()
{
    PointRect rect = m_pattern.ConstrainedPoints().BoundingRect();
    const int size = m_positionSize;
    m_width = rect.right - rect.left + 1;
    m_height = rect.bottom - rect.top + 1;
    m_left = rect.left;
    m_top = rect.top;
    m_kind = None;
    // An area only one line wide or high keeps the kind None, so Generate makes no placements and
    // the search ends at once without results.
    if (m_width < 2 || m_height < 2)
        return;
    // The frame gives the area local coordinates: x and y start at 0 in the chosen corner of the
    // rectangle and grow into the area. Placements differ only in the origin and steps these
    // coordinates are applied to.
    auto frame = [&](int row, int column, int cs, int rs, int kind) {
        m_frame = PointMap::Make(MakePoint(column, row), cs, rs, false);
        m_kind = kind;
    };
    // The other end of the area's edge line. AddAtAnchor needs it to tell whether a placement
    // still lies along an edge.
    auto extent = [&](int row, int column) { m_edgeExtent = MakePoint(column, row); };
    const int top = rect.top, bottom = rect.bottom, left = rect.left, right = rect.right;
    // Corners are tried before sides because a corner area touches two edges and would pass a side
    // test as well.
    if (top == 1 && left == 1)
        frame(1, 1, 1, 20, Corner);
    else if (top == 1 && right == size)
        frame(1, right, -1, 20, Corner);
    else if (bottom == size && left == 1)
        frame(bottom, 1, 1, -20, Corner);
    else if (bottom == size && right == size)
        frame(bottom, right, -1, -20, Corner);
    else if (left == 1)
    {
        frame(top, 1, 1, 20, Side);
        extent(bottom, 1);
    }
    else if (top == 1)
    {
        frame(1, right, -1, 20, Side);
        extent(1, left);
    }
    else if (right == size)
    {
        frame(bottom, right, -1, -20, Side);
        extent(top, right);
    }
    else if (bottom == size)
    {
        frame(bottom, left, 1, -20, Side);
        extent(bottom, right);
    }
    else
        frame(top, left, 1, 20, Floating);
    // An area filling the board has already been taken as a corner in the first test; it is set
    // apart here because it only makes sense on games of its own size.
    if (m_kind == Corner && m_width == size && m_height == size)
        m_kind = WholeBoard;
    // Smaller areas are looked for on 19 lines whatever the size of the position, so a corner from
    // a 13-line board is searched in 19-line games.
    m_boardSize = m_kind == WholeBoard ? size : 19;
    // The last point of a 19-line board is 21 * 19 - 20 = 379, so 380 means that no origins are
    // left to resume from. Only floating areas can need more than one batch.
    m_resume = m_kind == Floating ? 0 : 380;
}

// Replaces the current placements. For a floating area each call makes the next batch from
// m_resume on; indices into the former list are void afterwards.
void PatternVariants::Generate(bool swap)
{
    m_variants.clear();
    const int size = m_boardSize;
    if (m_kind == WholeBoard || m_kind == Corner)
    {
        const int corners[4] = {1, size, 20 * size - 19, 21 * size - 20};
        for (int corner : corners)
            AddAtAnchor(corner, false, swap);
    }
    else if (m_kind == Side)
    {
        for (int p = 1; p <= 21 * size - 20; ++p)
            if (IsOnFirstLine(p, size))
            {
                int c = PointColumn(p);
                int r = PointRow(p);
                // The distance to the nearest edge in the other direction: corners are left out.
                int far = std::max(std::min(c, size + 1 - c), std::min(r, size + 1 - r));
                // On the first line one of the two distances is 1, so far is the distance along
                // the edge to the nearer corner; a corner itself gives 1 and is skipped.
                if (far >= 2)
                    AddAtAnchor(p, true, swap);
            }
    }
    else if (m_kind == Floating)
        AddFloating(swap);
}

void PatternVariants::AddAtAnchor(int anchor, bool edge, bool swap)
{
    static const int kSteps[8][2] = {{1, 20}, {20, 1}, {-1, 20}, {20, -1}, {1, -20}, {-20, 1}, {-1, -20}, {-20, -1}};
    const int size = m_boardSize;
    const int w = m_width;
    const int h = m_height;
    for (const auto& steps : kSteps)
    {
        int reachX = Reach(anchor, steps[0], size);
        int reachY = Reach(anchor, steps[1], size);
        // A corner area may fill the reach exactly, while a side area must leave one line free, or
        // it would touch a second edge. With a width of 4 and a reach of 3 the corner fits (3 > 3
        // is false) and the side does not (4 > 3).
        if (edge ? (w > reachX || h > reachY) : (w - 1 > reachX || h - 1 > reachY))
            continue;
        if (edge)
        {
            // Both ends of the area's edge line must land on the first line. For a left-side area
            // of height 3 anchored at row 5, column 1, the far end is local (0, 2): steps 1 and 20
            // put it at row 7, column 1 and pass, while steps 20 and 1 put it at row 5, column 3
            // and are refused.
            int x = 0;
            int y = 0;
            LocalCoordinates(m_frame, m_edgeExtent, x, y);
            if (!IsOnFirstLine(anchor + x * steps[0] + y * steps[1], size))
                continue;
        }
        AddVariant(anchor, steps[0], steps[1], swap);
    }
}

void PatternVariants::AddFloating(bool swap)
{
    const int size = m_boardSize;
    const int w = m_width;
    const int h = m_height;
    // The scan runs over top left corners and has to reach far enough for both the upright and the
    // turned shape, so the smaller measure bounds it; each shape is then tested by itself.
    // Starting at 2 and ending at size - 1 keeps the area off the first line.
    const int m = std::min(w, h);
    for (int r = 2; r <= size - m + 1; ++r)
        for (int c = 2; c <= size - m + 1; ++c)
        {
            int origin = MakePoint(c, r);
            if (origin < m_resume)
                continue;
            if (c + w - 1 <= size - 1 && r + h - 1 <= size - 1)
            {
                AddVariant(MakePoint(c, r), 1, 20, swap);
                AddVariant(MakePoint(c + w - 1, r), -1, 20, swap);
                AddVariant(MakePoint(c + w - 1, r + h - 1), -1, -20, swap);
                AddVariant(MakePoint(c, r + h - 1), 1, -20, swap);
            }
            // The turned shape, with width and height exchanged. As above, the mirrored placements
            // start from another corner of the same rectangle, so that all four cover the same
            // points.
            if (c + h - 1 <= size - 1 && r + w - 1 <= size - 1)
            {
                AddVariant(MakePoint(c, r), 20, 1, swap);
                AddVariant(MakePoint(c + h - 1, r), 20, -1, swap);
                AddVariant(MakePoint(c + h - 1, r + w - 1), -20, -1, swap);
                AddVariant(MakePoint(c, r + w - 1), -20, 1, swap);
            }
            // One origin can add eight placements, doubled by colour swapping. Stopping while 16
            // no longer fit keeps AddVariant from dropping some of an origin's placements, and
            // m_resume makes the next batch begin right after this origin.
            if (Count() + 16 > MaxVariants)
            {
                m_resume = origin + 1;
                return;
            }
        }
    m_resume = 380;
}

void PatternVariants::AddVariant(int origin, int columnStep, int rowStep, bool swap)
{
    // A placement and its colour-swapped twin are added together or not at all.
    if (Count() + (swap ? 2 : 1) > MaxVariants)
        return;
    Variant v;
    v.map = PointMap::Make(origin, columnStep, rowStep, false);
    v.pattern.Clear();
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // The same local coordinates are read through the frame in the searched position and
            // through the new origin and steps in the game.
            int source = PointMap::Place(m_frame, x, y);
            int target = origin + x * columnStep + y * rowStep;
            if (m_pattern.notEmpty.Contains(source))
                v.pattern.notEmpty.Add(target);
            if (m_pattern.notBlack.Contains(source))
                v.pattern.notBlack.Add(target);
            if (m_pattern.notWhite.Contains(source))
                v.pattern.notWhite.Add(target);
        }
    // A point that is neither empty nor white must be black, and the other way round. The key
    // points are one needed stone of each colour for quick rejection; 0 stands for none, as point
    // numbers start at 1.
    auto derive = [](Variant& variant) {
        variant.mustBlack = PointSet::Intersection(variant.pattern.notEmpty, variant.pattern.notWhite);
        variant.mustWhite = PointSet::Intersection(variant.pattern.notEmpty, variant.pattern.notBlack);
        variant.constrained = variant.pattern.ConstrainedPoints();
        variant.keyBlack = variant.mustBlack.IsEmpty() ? 0 : variant.mustBlack.First();
        variant.keyWhite = variant.mustWhite.IsEmpty() ? 0 : variant.mustWhite.First();
    };
    derive(v);
    m_variants.push_back(v);
    if (swap)
    {
        v.map |= PointMap::SwapBit;
        // Exchanging the two forbidden colours is enough to swap the pattern, because notEmpty
        // holds for either colour. The needed stones and key points depend on them and must be
        // derived again.
        v.pattern.notBlack.Swap(v.pattern.notWhite);
        derive(v);
        m_variants.push_back(v);
    }
}

// A placement is possible only if each stone it needs stood on its point at some time in the game.
// Those stones need not have been there together, so the survivors still have to pass Matches.
// With first the list is filled anew, otherwise it is only thinned out.
bool PatternVariants::SelectCandidates(const GameMatchData& data, bool first, std::vector<int>& candidates) const
{
    auto possible = [&](int i) {
        const Variant& v = m_variants[i];
        // The one needed stone of each colour first: mostly its point never had one.
        if ((v.keyBlack != 0 && data.neverBlack.Contains(v.keyBlack)) ||
            (v.keyWhite != 0 && data.neverWhite.Contains(v.keyWhite)))
            return false;
        return !v.mustBlack.Overlaps(data.neverBlack) && !v.mustWhite.Overlaps(data.neverWhite);
    };
    if (first)
    {
        candidates.clear();
        for (int i = 0; i < Count(); ++i)
            if (possible(i))
                candidates.push_back(i);
    }
    else
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [&](int i) { return !possible(i); }),
                         candidates.end());
    return !candidates.empty();
}

bool PatternVariants::CanStillMatch(const GameMatchData& data, const BitBoard& board, PointSetPair& checked,
                                    std::vector<int>& candidates) const
{
    // Stones that are never captured stay to the end of the game: a candidate that forbids
    // their colour on their point can never match again. Candidates only leave the list, so
    // the staying stones already checked against it need no second look.
    PointSet newBlack = PointSet::Intersection(board.Stones(BLACK), data.neverCaptured);
    PointSet newWhite = PointSet::Intersection(board.Stones(WHITE), data.neverCaptured);
    newBlack.Subtract(checked[BLACK]);
    newWhite.Subtract(checked[WHITE]);
    // Without new staying stones no candidate can have become impossible, which spares the scan of
    // the list for this move.
    if (newBlack.IsEmpty() && newWhite.IsEmpty())
        return !candidates.empty();
    checked[BLACK] |= newBlack;
    checked[WHITE] |= newWhite;
    // Mostly the one stone of the last move is new.
    if (const int p = OnlyPoint(PointSet::Union(newBlack, newWhite)))
    {
        const bool black = newBlack.Contains(p);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](int i) {
                                            const PositionPattern& pattern = m_variants[i].pattern;
                                            return (black ? pattern.notBlack : pattern.notWhite).Contains(p);
                                        }),
                         candidates.end());
        return !candidates.empty();
    }
    // Several new stones at once occur after setup nodes, or when a game is resumed and the record
    // of checked stones starts empty.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](int i) {
                                        const Variant& v = m_variants[i];
                                        return newBlack.Overlaps(v.pattern.notBlack) ||
                                               newWhite.Overlaps(v.pattern.notWhite);
                                    }),
                     candidates.end());
    return !candidates.empty();
}

bool PatternVariants::Matches(int variant, const BitBoard& board) const
{
    const Variant& v = m_variants[variant];
    const PointSet& black = board.Stones(BLACK);
    const PointSet& white = board.Stones(WHITE);
    // One stone of each colour the placement needs, looked at first: most placements fail there.
    if ((v.keyBlack != 0 && !black.Contains(v.keyBlack)) || (v.keyWhite != 0 && !white.Contains(v.keyWhite)))
        return false;
    // Collects every violation in one mask: black stones where black is forbidden, white where
    // white is forbidden, and empty points that need a stone. Any bit left over means no match.
    uint32_t wrong = 0;
    for (int i = 0; i < PointSet::WORDS; ++i)
        wrong |= (black.Word(i) & v.pattern.notBlack.Word(i)) | (white.Word(i) & v.pattern.notWhite.Word(i)) |
                 (v.pattern.notEmpty.Word(i) & ~(black.Word(i) | white.Word(i)));
    return wrong == 0;
}

// Goes from the game through the placement's local coordinates back to the searched position.
// Colours are left alone; callers turn them for swapped placements.
int PatternVariants::MapMove(int variant, int point) const
{
    int x = 0;
    int y = 0;
    LocalCoordinates(m_variants[variant].map, point, x, y);
    // Must come before Place: a coordinate outside the board could otherwise run over into a
    // neighbouring row and give a wrong but valid point.
    if (x < 0 || y < 0 || x >= m_positionSize || y >= m_positionSize)
        return 0;
    int mapped = PointMap::Place(m_frame, x, y);
    return IsOnBoardOfSize(mapped, m_positionSize) ? mapped : 0;
}

// Decides whether a move counts as a continuation or as play elsewhere. A move on a constrained
// point counts; outside them only corner areas accept moves, and only close to the stones of the
// pattern. The board must already match the placement.
bool PatternVariants::IsMoveInArea(const BitBoard& board, const PointSetPair& currentStones, int point,
                                   int variant) const
{
    const Variant& v = m_variants[variant];
    if (v.constrained.Contains(point))
        return true;
    if (m_kind != Corner)
        return false;
    PointSet stonePoints = PointSet::Union(v.mustBlack, v.mustWhite);
    if (StepsToSet(point, stonePoints) > 5)
        return false;
    int mapped = MapMove(variant, point);
    // A move that would land within two steps of a stone in currentStones is not counted.
    if (mapped == 0 || StepsToSet(mapped, currentStones.Union()) <= 2)
        return false;
    // The pattern's stone must be as near to the move as any stone on the board. If it is 3 steps
    // away and another stone 2, then 3 <= 2 fails and the move belongs elsewhere.
    int k = StepsToSet(point, PointSet::Union(board.Stones(BLACK), board.Stones(WHITE)));
    if (k >= 5)
        return true;
    return StepsToSet(point, stonePoints) <= k;
}

// Numbers the eight triangles between the diagonals and middle lines clockwise from 1, the upper
// half of the right side. On 19 lines row 4, column 17 gives 1 and row 3, column 16 gives 8.
// FindContinuation prefers the lowest number.
int PointOctant(int p, int size)
{
    int r = PointRow(p);
    int c = PointColumn(p);
    int n = size + 1;
    int h = n / 2;
    if (r + c < n)
        return c < r ? 5 + (r < h ? 1 : 0) : 7 + (c >= h ? 1 : 0);
    return c >= r ? 1 + (r >= h ? 1 : 0) : 3 + (c < h ? 1 : 0);
}

// ---- The search

LibrarySearch::LibrarySearch(GamesArray& games, bool allGames, const PositionPattern& pattern,
                             const PointSetPair& currentStones, int colourToPlay, bool swapColors, bool followUp,
                             bool captureContext, int timeLimitMs)
    : m_games(games), m_allGames(allGames), m_currentStones(currentStones), m_colourToPlay(colourToPlay),
      m_swapColors(swapColors), m_followUp(followUp), m_captureContext(captureContext),
      m_variants(pattern, CurrentBoardSize()), m_board(19), m_startMs(NowMs()), m_timeLimitMs(timeLimitMs)
{
    // The order matters: Generate needs the results of Analyze, and Run needs placements. When the
    // constructor returns, the search already stands on its first result or at its end, so callers
    // test HasMore before reading and call Step afterwards.
    m_variants.Analyze();
    m_variants.Generate(swapColors);
    Run(false);
}

int LibrarySearch::GameLimit() const
{
    return m_allGames ? m_games.Count() : m_games.ShownCount();
}

bool LibrarySearch::HasMore() const
{
    // A timeout leaves gameIndex inside the range, so the flag has to be tested as well.
    return gameIndex < GameLimit() && !timedOut;
}

void LibrarySearch::Step()
{
    Run(true);
}

void LibrarySearch::NextGame()
{
    ++gameIndex;
    m_atStart = true;
    m_candidates.clear();
    m_resumeMove = -1;
    m_boardNode = Node();
    // When the games are used up but placements of a floating area are left, the next batch starts
    // again at game 0. gameIndex can therefore fall back, and one game can be visited once per
    // batch.
    if (gameIndex >= GameLimit() && !m_variants.AllMade())
    {
        m_variants.Generate(m_swapColors);
        gameIndex = 0;
    }
}

void LibrarySearch::Run(bool resume)
{
    if (m_variants.Count() == 0)
    {
        gameIndex = GameLimit();
        return;
    }
    // Candidates left over from the last result mean that the same game may hold another one, so
    // the search stays there. m_atStart tells a game not yet begun, whose list is also empty, from
    // one that is finished.
    if (resume && !m_atStart && m_candidates.empty())
        NextGame();
    while (gameIndex < GameLimit())
    {
        Node entry = m_games.At(gameIndex);
        if (entry && MatchGame(entry.Root()))
            return;
        // The clock is read only between games and after at least 8192 played nodes, so a search
        // can run somewhat past its limit. Time is counted from construction and includes what the
        // caller spends between steps.
        if (m_stepCount >= 8192 && m_timeLimitMs > 0)
        {
            m_stepCount = 0;
            if (NowMs() - m_startMs >= m_timeLimitMs)
            {
                timedOut = true;
                return;
            }
        }
        NextGame();
    }
}

// Looks for the next result in one game. True leaves it in matchNode, continuation and tenuki,
// with the untried placements in m_candidates for the following call; false means that the game is
// done.
bool LibrarySearch::MatchGame(Node root)
{
    matchNode = Node();
    continuation = NO_MOVE;
    tenuki = false;
    const GameMatchData& data = GetGameMatchData(root);
    bool first = m_atStart;
    m_atStart = false;
    const Node resumeAt = first ? Node() : m_boardNode;
    m_boardNode = Node();
    // Going on with a game, its candidates were chosen from the same summary already.
    if (first ? !m_variants.SelectCandidates(data, true, m_candidates) : m_candidates.empty())
        return false;
    int size = 19;
    root.QueryIntProp(Prop::SZ, size);
    // Emptying the list makes sure that a later Run leaves this game instead of resuming it.
    if (size != m_variants.BoardSize())
    {
        m_candidates.clear();
        return false;
    }
    // A game's next result is looked for from its last first match on: the board still holds
    // that position when the last result was reported there, else the game is replayed.
    Node start = root;
    int moves = 0;
    if (resumeAt)
    {
        start = resumeAt;
        moves = m_resumeMove;
    }
    else
    {
        // The board has moved past the last first match, so the game is replayed from the root;
        // m_resumeMove then keeps positions up to that match from being tested again.
        m_board.Reset(size);
        root.PlayOnBitBoard(m_board, nullptr, nullptr);
    }
    // Empty at each call, so a resumed search checks all staying stones once more against its
    // candidates.
    PointSetPair checked;
    std::vector<int> matched;
    std::vector<int> withBit;
    std::vector<int> matching;
    bool found = false;
    for (Node node = start;;)
    {
        // The position is tested before the next move is played, because that move is the possible
        // continuation. A first match thus needs an ordinary move to follow; the final position of
        // a game is not tested.
        Node next = node.FirstChild();
        if (!next)
            break;
        uint32_t move = next.HasMove() ? next.GetMove() : uint32_t(NO_MOVE);
        bool ordinary = next.HasMove() && IsOrdinaryMove(move, size);
        if (ordinary && moves > m_resumeMove)
        {
            // If the side to move in the game is not the one to play in the searched position,
            // only colour-swapped placements can match. Without colour swapping such positions are
            // passed over.
            bool swapped = MoveColour(move) != m_colourToPlay;
            if (!found && !m_variants.CanStillMatch(data, m_board, checked, m_candidates))
                return false;
            withBit.clear();
            for (int v : found ? matched : m_candidates)
                if (PointMap::IsSwapped(m_variants.At(v).map) == swapped)
                    withBit.push_back(v);
            if (!withBit.empty())
            {
                matching.clear();
                for (int v : withBit)
                    if (m_variants.Matches(v, m_board))
                        matching.push_back(v);
                // After play elsewhere the area has changed without a counted continuation: the
                // result stands, with tenuki set and no move.
                if (found && matching.empty())
                    return true;
                if (!matching.empty())
                {
                    if (!found)
                    {
                        found = true;
                        matched = matching;
                        matchNode = node;
                        matchMoveNumber = moves;
                        m_resumeMove = moves;
                        // Every placement that matches here leaves the list, so a placement yields
                        // at most one result per game per batch. Symmetric placements that match
                        // together form a single result.
                        for (int v : matching)
                            m_candidates.erase(std::find(m_candidates.begin(), m_candidates.end(), v));
                    }
                    if (FindContinuation(move, matching))
                    {
                        // The board can be reused by the next call only while it still shows the
                        // first match. After later moves the node stays unset and the game is
                        // replayed.
                        if (moves == m_resumeMove)
                            m_boardNode = node;
                        return true;
                    }
                    // The first move elsewhere ends the search for this result unless follow-ups
                    // are wanted; then play goes on until a local move comes, the area changes or
                    // the game ends.
                    if (!tenuki)
                    {
                        tenuki = true;
                        if (!m_followUp)
                        {
                            if (moves == m_resumeMove)
                                m_boardNode = node;
                            return true;
                        }
                    }
                }
            }
        }
        int count = 0;
        next.PlayOnBitBoard(m_board, nullptr, &count);
        if (ordinary)
            ++moves;
        ++m_stepCount;
        node = next;
    }
    // The game ended after play elsewhere without a local answer, which is still a result.
    if (found)
        return true;
    m_candidates.clear();
    return false;
}

// Needs at least one match. If several symmetric placements match, the move may map to several
// points; the one with the lowest octant, then the lowest point number, wins, so that equivalent
// moves are counted on one point.
bool LibrarySearch::FindContinuation(uint32_t move, const std::vector<int>& matches)
{
    matchedVariant = m_variants.At(matches.front()).map;
    int point = MovePoint(move);
    int best = -1;
    int bestPoint = 0;
    int bestOctant = 99;
    for (int v : matches)
    {
        if (!m_variants.IsMoveInArea(m_board, m_currentStones, point, v))
            continue;
        int mapped = m_variants.MapMove(v, point);
        if (mapped == 0)
            continue;
        int octant = PointOctant(mapped, m_variants.PositionSize());
        if (best < 0 || octant < bestOctant || (octant == bestOctant && mapped < bestPoint))
        {
            best = v;
            bestPoint = mapped;
            bestOctant = octant;
        }
    }
    // Taken only at the first match, while tenuki is still false, so the context shows the stones
    // as they were when the position was reached, not after later moves elsewhere.
    if (m_captureContext && !tenuki)
    {
        contextSets = PointSetPair{};
        const PatternVariants::Variant& v = m_variants.At(matches.front());
        bool swapped = PointMap::IsSwapped(v.map);
        for (int colour = BLACK; colour <= WHITE; ++colour)
            for (PointSetIterator it(m_board.Stones(colour)); it.NotDone(); ++it)
                if (int mapped = m_variants.MapMove(matches.front(), *it))
                    contextSets[swapped ? Opponent(colour) : colour].Add(mapped);
    }
    if (best < 0)
    {
        continuation = NO_MOVE;
        return false;
    }
    uint32_t map = m_variants.At(best).map;
    // Turned back into the colours of the searched position. Since MatchGame passes only
    // placements whose swap flag fits the mover, the result is the colour to play there.
    int colour = MoveColour(move);
    if (PointMap::IsSwapped(map))
        colour = Opponent(colour);
    continuation = MakeMove(bestPoint, colour);
    matchedVariant = map;
    return true;
}

void LibrarySearch::GetResultRecord(uint32_t& word1, uint32_t& word2) const
{
    // Bits 0 to 10 hold the move number, 11 to 20 the point, 21 the play elsewhere and 22 a white
    // continuation. Black at point 64 after 30 moves without play elsewhere gives 30 + 64 * 2048 =
    // 131102. The second word is the placement with its swap flag.
    word1 = uint32_t(matchMoveNumber & 0x7FF) | (uint32_t(MovePoint(continuation) & 0x3FF) << 11) |
            (tenuki ? 1u << 21 : 0) | (MoveColour(continuation) == WHITE ? 1u << 22 : 0);
    word2 = matchedVariant;
}

int LibrarySearch::FollowUpRank(bool assumePro) const
{
    if (!matchNode)
        return 0;
    int colour = MoveColour(continuation) == WHITE ? WHITE : BLACK;
    // The continuation is kept in the colours of the searched position, while the rank belongs to
    // a player of the game, so a swapped match has to be turned back.
    if (PointMap::IsSwapped(matchedVariant))
        colour = Opponent(colour);
    return matchNode.Root().GetPlayerRank(colour, assumePro);
}
