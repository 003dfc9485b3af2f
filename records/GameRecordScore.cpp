// GameRecord: the score of a position, dead stones, territory and the score-graph data.
#include <vector>

#include "board/GoBoard.h"
#include "board/TerritorySets.h"
#include "foundation/OptionRanges.h"
#include "foundation/Options.h"
#include "records/BoardRegion.h"
#include "records/GameRecord.h"
#include "records/PropertyValues.h"

namespace {

// Neighbour steps on a one-based grid with rows 20 apart: point 45 touches 25, 44, 46 and 65.
constexpr int Offsets[4] = {-20, -1, 1, 20};

// On-board points next to the region and outside it.
PointSet BorderOf(const GoBoard& board, const PointSet& region)
{
    PointSet border;
    // A point touching the region from two sides is added twice but held once, so Count() on the
    // result gives distinct points.
    for (PointSetIterator it(region); it.NotDone(); ++it)
        for (int d : Offsets)
        {
            const int q = *it + d;
            // The range test comes before the board lookup because a step can leave the index
            // range: from point 1, the step -20 gives -19.
            if (q >= 1 && q <= MAX_POINT && board.IsOnBoard(q) && !region.Contains(q))
                border.Add(q);
        }
    return border;
}

// A result text's margin ("B+3.5") in sixteenths, positive for Black; a win without a
// margin counts as 32000.
bool ScoreFromResult(Node root, int32_t& value)
{
    WideString text;
    if (!root.GetTextProp(Prop::RE, text))
        return false;
    const ResultInfo info = ParseResult(text);
    if (info.winner != BLACK && info.winner != WHITE)
        return false;
    const int sign = info.winner == BLACK ? 1 : -1;
    // "W+3.5" becomes -56. A zero score has no usable margin, so it takes the 32000 branch like
    // the other kinds of win.
    if (info.kind == ResultInfo::Score && info.score != 0)
        value = static_cast<int32_t>(sign * info.score * 16);
    else
        value = sign * 32000;
    return true;
}

} // namespace

namespace {

// Pairs a property number with the index of the set it fills, so that writing and reading share
// one table.
struct TerritoryProperty
{
    int number;
    int set;
};

// In the order the properties are written and read.
const TerritoryProperty TerritoryProperties[] = {
    {Prop::TB, TerritorySets::Index(TerritorySets::GroupStones, BLACK)},
    {Prop::TW, TerritorySets::Index(TerritorySets::GroupStones, WHITE)},
    {Prop::TY, TerritorySets::Moyo},
    {Prop::TZ, TerritorySets::Weak},
    {Prop::KB, TerritorySets::Index(TerritorySets::KoFavoured, BLACK)},
    {Prop::KW, TerritorySets::Index(TerritorySets::KoFavoured, WHITE)},
    {Prop::TX, TerritorySets::Vulnerable},
    {Prop::TH, TerritorySets::Estimated},
    {Prop::TC, TerritorySets::UnsafeStones},
    {Prop::TP, TerritorySets::WeakGroupStones},
};

} // namespace

void SetPointSetOrDelete(Node node, int number, const PointSet& set)
{
    // An empty set removes the property instead of storing an empty one. GetScore and
    // UpdateTerritory test HasProp, so a leftover property would look like existing territory.
    if (set.IsEmpty())
        node.DeleteProp(number);
    else
        node.SetPointSetProp(number, set);
}

void WriteTerritoryToNode(const TerritorySets& sets, Node node)
{
    for (const TerritoryProperty& t : TerritoryProperties)
        SetPointSetOrDelete(node, t.number, sets.Set(t.set));
    // The dividers: each colour's group points that the colour has claimed.
    for (int colour : {BLACK, WHITE})
        SetPointSetOrDelete(node, colour == BLACK ? Prop::DB : Prop::DW,
                            PointSet::Intersection(sets.Set(TerritorySets::Claimed),
                                                   sets.Set(TerritorySets::GroupStones, colour)));
}

void ReadTerritoryFromNode(Node node, const PointSet& blackStones, const PointSet& whiteStones,
                           TerritorySets& sets)
{
    for (const TerritoryProperty& t : TerritoryProperties)
        node.GetPointSetProp(t.number, sets.Set(t.set));
    // The stones come from the caller, since the node's table holds no property for them.
    sets.Set(TerritorySets::Stones, BLACK) = blackStones;
    sets.Set(TerritorySets::Stones, WHITE) = whiteStones;
}

bool GameRecord::GetScore(bool recompute, int32_t& score, bool& computed)
{
    if (!m_current)
        return false;
    // Dead stones alone make a count too: the first guess may find dead stones before any
    // region is either side's, and the count must show from that moment.
    const bool hasTerritory =
        m_current.HasProp(Prop::TB) || m_current.HasProp(Prop::TW) || m_current.HasProp(Prop::DS);
    // A stored V wins unless recompute is set; without territory or dead stones on the node, even
    // recompute falls through to the stored value below.
    if ((!m_current.HasProp(Prop::V) || recompute) && hasTerritory)
    {
        const GameSettings& settings = m_board.Settings();
        // Komi in sixteenths of a point: 6.5 becomes 104.
        const int32_t komi16 = static_cast<int32_t>(settings.komi * 16);
        TerritorySets sets(m_board.GetCouponState().balance - komi16);
        // The stones are the adjustment bands: territory scoring takes them out again.
        ReadTerritoryFromNode(m_current, m_board.Stones(BLACK), m_board.Stones(WHITE), sets);
        // Stones already in the opposite set are left out, so a stone marked for one side is not
        // also added to the other.
        sets.Set(0) |= PointSet::Minus(m_board.Stones(BLACK), sets.Set(1));
        sets.Set(1) |= PointSet::Minus(m_board.Stones(WHITE), sets.Set(0));
        const bool restrict = GetOption(Opt::CountUnsettledAsTerr) != 0;
        int32_t fixed = sets.Score(GetOptionInRange(Opt::MoyoValue) * 262, 0, 0, nullptr, restrict);
        if (!settings.areaScoring)
            fixed = sets.ScoreAdjustment(fixed, m_board.Prisoners(BLACK) - m_board.Prisoners(WHITE), restrict);
        if (settings.passStones)
            fixed += m_board.PassStoneBalance() * SCORE_ONE;
        if (settings.handicapCompensation)
        {
            // A negative setting compensates one stone fewer: with handicap 4 it takes off 3
            // points, a positive one 4. Handicap 0 stays 0.
            int h = settings.handicap;
            if (settings.handicapCompensation < 0 && h > 0)
                --h;
            fixed -= h * SCORE_ONE;
        }
        // Converts to sixteenths. The product is formed in 64 bits because multiplying by 16 could
        // overflow 32; the division drops any remainder towards zero.
        score = static_cast<int32_t>((static_cast<int64_t>(fixed) * 16) / SCORE_ONE);
        computed = true;
        return true;
    }
    // Looks one step up at most: a node without its own V borrows its parent's, but no older
    // ancestor is searched.
    Node holder = m_current.HasProp(Prop::V) || !m_current.Parent() ? m_current : m_current.Parent();
    int value = 0;
    if (holder.QueryIntProp(Prop::V, value))
    {
        score = value;
        computed = false;
        return true;
    }
    return false;
}

// Judges the area around a point for both colours and returns the side that owns it, or 0, with
// the opposing stones inside it in stones.
int GameRecord::FindDeadStones(int point, bool strict, PointSet& stones) const
{
    stones.Clear();
    if (point < 1 || point > MAX_POINT || !m_board.IsOnBoard(point))
        return 0;
    // Twelve enclosing stones allow 24 / 5 = 4 dead stones, or 24 / 3 = 8 with strict. The same
    // divisor sets the limit the other side must exceed.
    const int divisor = strict ? 3 : 5;
    int border[3] = {}, inside[3] = {};
    PointSet dead[3];
    for (int c = BLACK; c <= WHITE; ++c)
    {
        // The region spreads over everything that is not c's, so its border consists of c's stones
        // alone. Colours are 1 and 2, hence c ^ 3 is the opponent and slot 0 stays unused.
        const PointSet region = BoardRegion(m_board, point, [&](int q) { return m_board.GetColour(q) != c; });
        border[c] = BorderOf(m_board, region).Count();
        dead[c] = PointSet::Intersection(region, m_board.Stones(c ^ 3));
        inside[c] = dead[c].Count();
    }
    for (int c = BLACK; c <= WHITE; ++c)
    {
        const int o = c ^ 3;
        // The comparison is strict, so at most one colour can pass and a tie, such as an empty
        // board with 0 against 0, gives 0.
        if (inside[c] < inside[o] && inside[c] <= 2 * border[c] / divisor && inside[o] > 2 * border[o] / divisor)
        {
            stones = dead[c];
            return c;
        }
    }
    return 0;
}

void GameRecord::UpdateTerritory(bool copyFromAbove, bool findDeadStones)
{
    if (!m_current)
        return;
    // Each property is searched for separately, so the two may come from different ancestors. Dead
    // stones are not inherited.
    if (copyFromAbove && !m_current.HasProp(Prop::TB) && !m_current.HasProp(Prop::TW))
        if (Node parent = m_current.Parent())
            for (int number : {Prop::TB, Prop::TW})
                if (Node from = parent.FindUpWithProp(number))
                    m_current.CopyProp(from, number);
    // The old territory only tells the search below which points to skip; both properties are
    // rebuilt from scratch at the end.
    PointSet tb, tw, ds;
    m_current.GetPointSetProp(Prop::TB, tb);
    m_current.GetPointSetProp(Prop::TW, tw);
    m_current.GetPointSetProp(Prop::DS, ds);

    // deadFor[c]: the opponent's stones that c counts as dead.
    PointSet deadFor[3];
    // One listed stone stands for its whole block, and listed points that are now empty are
    // ignored. A white stone goes to deadFor[BLACK].
    for (PointSetIterator it(ds); it.NotDone(); ++it)
        if (m_board.IsOnBoard(*it) && m_board.IsOccupied(*it))
            m_board.AddStonesToSet(*it, deadFor[m_board.GetColour(*it) ^ 3]);

    // The highest index on the board, 20 * (size - 1) + size: 379 for size 19, 169 for size 9.
    const int last = 21 * m_board.Settings().size - 20;
    if (findDeadStones)
    {
        PointSet visited;
        for (int p = 1; p <= last; ++p)
        {
            if (!m_board.IsOnBoard(p) || tb.Contains(p) || tw.Contains(p) || visited.Contains(p))
                continue;
            if (m_board.IsOccupied(p))
            {
                visited.Add(p);
                // A block with a single liberty is guessed dead. Only this stone is added here;
                // the block pass below extends it to the rest.
                if (m_board.NumLibertiesQuiet(p) < 2)
                    deadFor[m_board.GetColour(p) ^ 3].Add(p);
                continue;
            }
            PointSet stones;
            const int owner = FindDeadStones(p, false, stones);
            if (owner)
            {
                deadFor[owner] |= stones;
                // Marks the whole enclosed area, opposing stones included, so the verdict is not
                // worked out again from its other points.
                visited |= BoardRegion(m_board, p, [&](int q) { return m_board.GetColour(q) != owner; });
            }
        }
    }

    // A block is dead or alive as a whole; one that both sides count as dead is alive.
    PointSet done;
    for (int p = 1; p <= last; ++p)
    {
        if (!m_board.IsOnBoard(p) || !m_board.IsOccupied(p) || done.Contains(p))
            continue;
        PointSet stones;
        m_board.AddStonesToSet(p, stones);
        done |= stones;
        // One flagged stone is enough to decide for the whole block.
        const bool inBlack = stones.Overlaps(deadFor[BLACK]);
        const bool inWhite = stones.Overlaps(deadFor[WHITE]);
        if (inBlack && inWhite)
        {
            deadFor[BLACK].Subtract(stones);
            deadFor[WHITE].Subtract(stones);
        }
        else if (inBlack)
            deadFor[BLACK] |= stones;
        else if (inWhite)
            deadFor[WHITE] |= stones;
    }

    PointSet territory[3];
    for (int c = BLACK; c <= WHITE; ++c)
    {
        const int o = c ^ 3;
        const PointSet livingOpponent = PointSet::Minus(m_board.Stones(o), deadFor[c]);
        const PointSet livingOwn = PointSet::Minus(m_board.Stones(c), deadFor[o]);
        // Dead opposing stones count as open ground, so a region runs through them and they become
        // territory together with the empty points around them.
        const PointSet candidates = PointSet::Union(m_board.EmptyPoints(), deadFor[c]);
        PointSet seen;
        for (int p = 1; p <= last; ++p)
        {
            if (!m_board.IsOnBoard(p) || !candidates.Contains(p) || seen.Contains(p))
                continue;
            const PointSet region = BoardRegion(m_board, p, [&](int q) { return candidates.Contains(q); });
            seen |= region;
            const PointSet border = BorderOf(m_board, region);
            // A region that touches no living stone of c is not c's: an empty board is no one's.
            if (border.Overlaps(livingOwn) && !border.Overlaps(livingOpponent) && !border.Overlaps(deadFor[o]))
                territory[c] |= region;
        }
    }
    SetPointSetOrDelete(m_current, Prop::TB, territory[BLACK]);
    SetPointSetOrDelete(m_current, Prop::TW, territory[WHITE]);
    // The list is rewritten with complete blocks, so partial or outdated entries do not survive.
    SetPointSetOrDelete(m_current, Prop::DS, PointSet::Union(deadFor[BLACK], deadFor[WHITE]));
}

// Makes the dead stones the sole basis of the count: first completes their list from the marked
// territory, then drops the estimates and rebuilds the territory.
void GameRecord::CountFromDeadStones()
{
    if (!m_current)
        return;
    PointSet black, white, listed, dead;
    m_current.GetPointSetProp(Prop::TB, black);
    m_current.GetPointSetProp(Prop::TW, white);
    m_current.GetPointSetProp(Prop::DS, listed);
    for (PointSetIterator it(listed); it.NotDone(); ++it)
        if (m_board.IsOnBoard(*it) && m_board.IsOccupied(*it))
            m_board.AddStonesToSet(*it, dead);
    // A block already listed by one of its stones stays as it is.
    const PointSet counted = PointSet::Union(PointSet::Intersection(black, m_board.Stones(WHITE)),
                                             PointSet::Intersection(white, m_board.Stones(BLACK)));
    if (!dead.ContainsAll(counted))
    {
        listed |= PointSet::Minus(counted, dead);
        m_current.SetPointSetProp(Prop::DS, listed);
    }
    // GetScore reads these sets too, so leftovers from an earlier estimate would still affect the
    // new count.
    for (const TerritoryProperty& t : TerritoryProperties)
        if (t.number != Prop::TB && t.number != Prop::TW)
            m_current.DeleteProp(t.number);
    m_current.DeleteProp(Prop::DB);
    m_current.DeleteProp(Prop::DW);
    // Neither copies nor guesses, so DS alone decides which stones are dead.
    UpdateTerritory(false, false);
}

void GameRecord::RebuildScoreGraph()
{
    ScoreGraphData& g = *m_scoreGraph;
    constexpr int N = ScoreGraphData::Entries;
    // A change at entry n also flags the entry before it, except at 0.
    auto markChanged = [&](int n) {
        g.changed[n] = 1;
        if (n > 0)
            g.changed[n - 1] = 1;
    };
    const int previousCount = g.count;
    int n = 0;
    Node root = m_current ? m_current.Root() : Node();
    // Follows first children from the root, wherever the current node is. A node without a move
    // shares the index of the last move before it.
    for (Node node = root; node; node = node.FirstChild())
    {
        if (node.HasMove())
            ++n;
        // Goes on walking past the last entry so that n still counts every move; the later loops
        // therefore need their own k < N bound.
        if (n >= N)
            continue;
        int value = 0;
        if (node.QueryIntProp(Prop::V, value))
        {
            if (!g.hasValue[n] || g.value[n] != value)
            {
                g.hasValue[n] = 1;
                g.value[n] = value;
                markChanged(n);
            }
        }
        else if (g.hasValue[n])
        {
            g.hasValue[n] = 0;
            g.value[n] = 0;
            markChanged(n);
        }
    }
    g.count = n;
    // Clears values left from a longer line beyond the last move.
    for (int k = n + 1; k < N; ++k)
        if (g.hasValue[k])
        {
            g.hasValue[k] = 0;
            g.value[k] = 0;
            markChanged(k);
        }
    for (int k = 0; k <= previousCount && k < N; ++k)
        g.changed[k] = 1;

    // The current node's score comes first, then the game's result text, then 0.
    int32_t score = 0;
    bool computed = false;
    if (GetScore(false, score, computed))
        g.scoreValue = score;
    else if (root && ScoreFromResult(root, score))
        g.scoreValue = score;
    else
        g.scoreValue = 0;
    // With this option the prisoner difference replaces whichever score was found, scaled to the
    // same sixteenths.
    if (GetOption(Opt::ShowPrisoners))
        g.scoreValue = (m_board.Prisoners(BLACK) - m_board.Prisoners(WHITE)) * 16;
}
