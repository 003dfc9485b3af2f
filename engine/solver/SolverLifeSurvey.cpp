// Eye-region survey of one chain of the static life test: walks the regions next to the chain,
// has new ones valued by the eye-region play-out, and decides whether the chain has an eye.
#include "engine/solver/SolverLife.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverEyes.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverWalks.h"

#include <cstring>

namespace {

constexpr int kQueueCapacity = 255;
// Must not fall below kLargeRegion, or the second pass could stop before a region is recognised as
// large.
constexpr int kSecondPassPoints = 20;
constexpr int kLargeRegion = 19;

constexpr int kWalkSteps[4] = {-1, 1, -kSolverWidth, kSolverWidth};  // (x, y-1), (x, y+1), (x-1, y), (x+1, y)

// The state of one region walk.
struct RegionWalk
{
    SolverPointList<kQueueCapacity> queue;
    uint8_t visited[kSolverCells];
    uint8_t regionPoints[kSolverCells];
    // Empty cells met beyond the region in the first pass: 0 means closed, 1 a single way on, 2 or
    // more open. It is also set to 2 directly to rule out a closed region.
    int counter = 0;
    SolverPoint frontier;  // the first empty cell met beyond the region
    // Starts true and is cleared once an empty cell of the region is found next to the chain, so
    // true means that no such cell has been seen yet.
    bool touchesChain = true;
    bool firstPass = true;
    int neighbourCount = 0;
    SolverChainSet<kSolverProblemSetCapacity> neighbours;
};

// Does not look for duplicates, and drops the id when the set is full.
template <int N>
void AppendRegionId(SolverChainSet<N>& set, int id)
{
    if (set.count < N)
        set.ids[++set.count] = static_cast<uint8_t>(id);
}

} // namespace

// Hands out ids from 1, since 0 in m_regionMap means no region. When the limit is reached, the
// first record not yet defined is used again.
int SolverLifeTest::NewRegionFor(SolverPoint)
{
    if (m_regionCount < kEyeRegionLimit)
    {
        int id = ++m_regionCount;
        m_regions[id] = EyeRegion{};
        return id;
    }
    for (int id = 1; id <= m_regionCount; ++id)
        if (!m_regions[id].defined)
            return id;
    // Record 0 serves as scratch when every record is taken; nothing reads it back.
    m_regions[0] = EyeRegion{};
    return 0;
}

// Runs once per chain, but m_areaList is cleared on each call, so a repeated call leaves it empty
// and BuildChainLinks gathers the points itself.
void SolverLifeTest::SurveyChainRegions(int chain)
{
    LifeNode& node = FindLifeNode(chain);
    m_areaList.Clear();
    if (node.surveyed)
        return;
    SolverPoint origin = m_position.chainOrigin[chain];
    uint8_t unconsumed[kSolverCells];
    // The walks set cells to 0 here as they take them, so a region that touches the chain at
    // several points is not started again from a cell already taken.
    std::memcpy(unconsumed, SolverBorderMap, sizeof unconsumed);
    CollectBoundaryMap(m_position.cells, origin.x, origin.y, unconsumed, m_areaList);

    for (int k = 1; k <= m_areaList.count; ++k)
    {
        SolverPoint p = m_areaList[k];
        if (unconsumed[SolverCellOf(p)] == 0 || AreaCode(p) != 3)
            continue;
        int regionId = m_regionMap[SolverCellOf(p)];
        bool newRegion = true;
        if (regionId == 0)
            regionId = NewRegionFor(p);
        else
        {
            // A region found by another chain can be skipped if it is already an eye of this one
            // or has value 10. If it is defined otherwise, it is walked as known, which keeps its
            // record intact.
            if (ByteSetContains(node.eyes, regionId))
                continue;
            if (m_regions[regionId].defined)
            {
                if (m_regions[regionId].value == 10)
                    continue;
                newRegion = false;
            }
        }
        SolverPointList<> points;
        int status = WalkEyeRegion(p, regionId, newRegion, node, points, unconsumed);
        // Only 7 and 8 call for a play-out; for 5 and 10 the walk has already recorded what is
        // needed.
        if (status != 7 && status != 8)
            continue;
        // The repeated walk takes further boundary cells of the same region out of unconsumed. The
        // record lists one neighbour at this stage, so the walk returns 10 and the loop ends. The
        // evaluation still uses the points of the first walk.
        for (int j = k + 1; j <= m_areaList.count && status == 8; ++j)
        {
            SolverPoint q = m_areaList[j];
            if (unconsumed[SolverCellOf(q)] == 0 || m_regionMap[SolverCellOf(q)] != regionId)
                continue;
            SolverPointList<> more;
            status = WalkEyeRegion(q, regionId, false, node, more, unconsumed);
        }
        EvaluateSurveyedRegion(regionId, status, node, points);
    }

    node.surveyed = 1;
    UpdateHasEye(node, m_regions);
    // A chain without an eye, with fewer than three liberties and a capture found against it, is
    // marked as linked with no links. BuildChainLinks then returns at once, and the chain cannot
    // reach others through links of its own.
    if (!node.hasEye && ChainLiberties(chain) < 3)
    {
        SolverChainSet<> single;
        AddToByteSet(single, chain, kSolverProblemSetCapacity);
        SolverMoveList captures;
        FindCaptureMoves(single, m_position, m_chainStatus, captures, nullptr, false, true, false, false, 0);
        if (captures.count >= 1)
        {
            node.linked = 1;
            node.links.clear();
        }
    }
}

// Turns the play-out result into the region's value and attaches the region to the node. The
// play-out uses m_position itself, hence the return to the saved undo frame.
void SolverLifeTest::EvaluateSurveyedRegion(int regionId, int status, LifeNode& node, SolverPointList<>& points)
{
    EyeRegion& region = m_regions[regionId];
    SolverUndoFrame* before = m_position.undoStack;
    SolverEyeValue eye = EvaluateEyeRegion(m_colourToMove, m_defender, m_position, m_position, points,
                                           m_position.chainOrigin[node.chain], true);
    TakeBackTo(before);
    m_moves = eye.moves;
    m_whiteKo = m_whiteKo || eye.koFirst;
    m_blackKo = m_blackKo || eye.koSecond;
    int value = eye.value;
    if (status == 7 && value == 9)
        value = 4;
    // The second pass of the walk does not write m_regionMap, so points added there get their id
    // now. The counts below read this map.
    if (value < 5)
        for (int i = 1; i <= points.count; ++i)
            m_regionMap[SolverCellOf(points[i])] = static_cast<uint8_t>(regionId);
    if (value == 2)
    {
        // A region that gives one eye only with the next move: who moves decides.
        int inside = 0;
        int outside = 0;
        SolverPoint firstInside = SolverPass();
        SolverPoint firstOutside = SolverPass();
        for (int i = 1; i <= m_areaList.count; ++i)
        {
            SolverPoint p = m_areaList[i];
            if (m_position.cells[SolverCellOf(p)] != kSolverEmpty)
                continue;
            if (m_regionMap[SolverCellOf(p)] == regionId)
            {
                if (inside++ == 0)
                    firstInside = p;
            }
            else if (outside++ == 0)
                firstOutside = p;
        }
        bool defenderMoves = m_colourToMove == m_defender;
        // With one inside point more than outside, a single move matters. For 2 inside and 1
        // outside the defender to move is given the first inside point and value 1, the attacker
        // the first outside point and value 3.
        if (inside == outside + 1)
        {
            m_moves.Clear();
            SolverPoint named = defenderMoves ? firstInside : firstOutside;
            if (!IsSolverPass(named))
                m_moves.points[++m_moves.count] = named;
        }
        // A single inside point gives 4 when the attacker moves and nothing lies outside,
        // otherwise 1. For 3 inside and 1 outside both sides get 3, since 3 exceeds 1 + 1.
        if (inside == 1)
            value = (!defenderMoves && outside == 0) ? 4 : 1;
        else if (defenderMoves)
            value = inside > outside + 1 ? 3 : 1;
        else
            value = inside > outside ? 3 : 1;
    }
    region.value = static_cast<uint8_t>(value);
    // Higher values are stored in the record but do not make the region an eye of the chain.
    // Scratch record 0 is not attached to a node.
    if (value < 6 && regionId != 0)
    {
        AppendRegionId(node.regions, regionId);
        AppendRegionId(node.eyes, regionId);
    }
}

// Returns 5 for a closed region shared by several chains, 7 for a closed one with this chain as
// its only neighbour, 8 for one with this neighbour but empty cells beyond, and 10 for the rest.
// points receives the cells walked in the last pass.
int SolverLifeTest::WalkEyeRegion(SolverPoint start, int regionId, bool newRegion, LifeNode& node,
                                  SolverPointList<>& points, uint8_t unconsumed[kSolverCells])
{
    // Allocated on the heap, which keeps two board-sized maps and the queue off the stack.
    auto walkOwner = std::make_unique<RegionWalk>();
    RegionWalk& w = *walkOwner;
    std::memset(w.regionPoints, 0, sizeof w.regionPoints);
    const int d = m_defender;
    const int chain = node.chain;
    EyeRegion& region = m_regions[regionId];

    // Looks at one neighbouring cell. Attacker stones and cells already added to the region are
    // queued; an empty cell is counted as a way on in the first pass and queued in the second.
    // Defender chains are gathered for new regions, while a known region keeps its recorded
    // neighbours.
    auto step = [&](int q)
    {
        if (w.visited[q])
            return;
        w.visited[q] = 1;
        int value = m_position.cells[q];
        bool queued = false;
        if (value == m_attacker || w.regionPoints[q] || (!w.firstPass && value == kSolverEmpty))
        {
            if (w.queue.count < kQueueCapacity)
                w.queue.points[++w.queue.count] = SolverPointOfCell(q);
            queued = true;
        }
        if (w.firstPass && value == kSolverEmpty && !queued && w.counter++ == 0)
            w.frontier = SolverPointOfCell(q);
        if (newRegion && value == d)
        {
            int other = m_position.chainOf[q];
            // A wall of a removed chain does not hold, so the region is treated as open.
            if (w.firstPass && ByteSetContains(m_removed, other))
                w.counter = 2;
            AddToByteSet(w.neighbours, other, kSolverProblemSetCapacity);
            w.neighbourCount = w.neighbours.count;
        }
    };
    auto consumeQueued = [&](int exceptCell)
    {
        for (int i = 1; i <= w.queue.count; ++i)
            if (SolverCellOf(w.queue[i]) != exceptCell)
                unconsumed[SolverCellOf(w.queue[i])] = 0;
    };

    bool notAnEye = false;
    bool closed = false;
    // Runs at most two passes. The queue and the visited map start afresh in the second, while
    // regionPoints and counter carry over; counter therefore still shows that the region was open.
    for (;;)
    {
        w.queue.Clear();
        w.queue.points[++w.queue.count] = start;
        if (newRegion)
            w.neighbours.Clear();
        else
            w.neighbours = region.neighbours;
        w.neighbourCount = w.neighbours.count;
        std::memcpy(w.visited, SolverBorderMap, sizeof w.visited);
        w.visited[SolverCellOf(start)] = 1;
        int next = 1;
        for (;;)
        {
            while (next <= w.queue.count)
            {
                SolverPoint p = w.queue[next++];
                int cell = SolverCellOf(p);
                if (AreaCode(p) != 3 && m_position.cells[cell] != d)
                {
                    notAnEye = true;
                    break;
                }
                if (w.firstPass && w.touchesChain && m_position.cells[cell] == kSolverEmpty)
                    for (int s : kWalkSteps)
                        if (m_position.cells[cell + s] == d && m_position.chainOf[cell + s] == chain)
                            w.touchesChain = false;
                if (w.firstPass && newRegion)
                    m_regionMap[cell] = static_cast<uint8_t>(regionId);
                for (int s : kWalkSteps)
                    step(cell + s);
                // The first pass can stop at a second empty cell because the region is then open.
                // The second stops when another chain appears or the region is large enough to be
                // rejected.
                if (w.firstPass ? w.counter >= 2 : (w.neighbourCount > 1 || w.queue.count >= kSecondPassPoints))
                    break;
            }
            if (notAnEye || !w.firstPass || w.counter != 1 || next <= w.queue.count)
                break;
            // Exactly one empty cell leads on: the region grows through it, unless the start
            // point alone faces an open cell.
            SolverPoint f = w.frontier;
            int fc = SolverCellOf(f);
            bool defenderNext = false;
            for (int s : kWalkSteps)
                if (m_position.cells[fc + s] == d)
                    defenderNext = true;
            if (w.queue.count == 1 && !defenderNext)
            {
                int open = 0;
                for (int s : kWalkSteps)
                {
                    int n = fc + s;
                    if (m_position.cells[n] == kSolverEmpty ||
                        (m_position.cells[n] == m_attacker && m_position.chainLiberties[m_position.chainOf[n]] == 1))
                        ++open;
                }
                // The frontier cell has no defender beside it and the region is still one cell.
                // With 2 open sides the walk stops as open; with 3 it goes on through the
                // frontier.
                if (open < 3)
                {
                    w.counter = 2;
                    break;
                }
            }
            // The count restarts so that the next way on is looked for from the frontier. That
            // cell is already marked visited, so step would not queue it and it is added here.
            w.counter = 0;
            if (w.queue.count < kQueueCapacity)
                w.queue.points[++w.queue.count] = f;
            w.regionPoints[fc] = 1;
            bool allVisited = true;
            for (int s : kWalkSteps)
                if (!w.visited[fc + s])
                    allVisited = false;
            // Nothing unvisited lies around the frontier, so the region is closed. The cell is
            // mapped here because the inner loop is left before it is taken from the queue.
            if (allVisited)
            {
                m_regionMap[fc] = static_cast<uint8_t>(regionId);
                closed = true;
                break;
            }
        }
        if (notAnEye)
        {
            consumeQueued(-1);
            // These two values lead past both tests at the end, so the function returns 10.
            w.counter = 2;
            w.neighbourCount = 2;
            break;
        }
        if (closed)
        {
            // The closing cell stays unconsumed; the rest of the queue is marked as taken.
            consumeQueued(SolverCellOf(w.frontier));
            break;
        }
        if (!w.firstPass)
            break;
        consumeQueued(-1);
        if (!(newRegion && w.neighbourCount == 1 && w.counter >= 2))
            break;
        // A second pass takes the empty cells too, to see how far the region reaches.
        w.firstPass = false;
        w.neighbours.Clear();
        w.neighbourCount = 0;
    }

    points.Clear();
    for (int i = 1; i <= w.queue.count; ++i)
        points.points[++points.count] = w.queue[i];

    if (w.neighbourCount == 1)
    {
        // A known region with one neighbour also ends here, so the record is written only by the
        // walk that found the region.
        if (w.queue.count >= kLargeRegion || !newRegion)
            return 10;
        region.defined = 1;
        region.start = start;
        region.neighbours.Clear();
        AddToByteSet(region.neighbours, chain, kSolverProblemSetCapacity);
        if (!w.touchesChain)
            return w.counter != 0 ? 8 : 7;
        return 10;
    }
    // Reached when more than one chain borders the region. It gets value 5 without a play-out and
    // is listed in the regions of its neighbours, but becomes an eye of this node alone; another
    // neighbour gains it through its own survey.
    if (w.counter == 0 && !w.touchesChain)
    {
        if (newRegion)
        {
            region.defined = 1;
            region.value = 5;
            region.start = start;
            region.neighbours = w.neighbours;
            if (regionId != 0)
                for (int i = 1; i <= w.neighbours.count; ++i)
                {
                    LifeNode& other = FindLifeNode(w.neighbours.ids[i]);
                    if (!ByteSetContains(other.regions, regionId))
                        AppendRegionId(other.regions, regionId);
                }
        }
        if (regionId != 0)
        {
            AppendRegionId(node.regions, regionId);
            AppendRegionId(node.eyes, regionId);
        }
        return 5;
    }
    // A known region that is no eye for this chain is still listed among the regions it borders.
    if (!newRegion && regionId != 0 && !ByteSetContains(node.regions, regionId))
        AppendRegionId(node.regions, regionId);
    return 10;
}
