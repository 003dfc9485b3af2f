// Life areas: the block and area graph, the safety fixpoint and the record pools.
#include "engine/tactics/LifeArea.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

namespace {

// Judges from the position alone whether a block owns enough enclosed space for two eyes. A query
// puts a LifeAreaBuilder on the stack; BuildBlock shrinks a block's liberties to those without a
// way out, splits them into areas and recurses into the neighbouring blocks of its colour. Closure
// must gather the linked group before SafetyFixpoint prunes it, since an area bordering a block
// absent from the list is dropped. Records come from two shared pools and return there when the
// builder is destroyed. The counter is atomic because both pools raise it outside their locks.
std::atomic<int> g_allocated{0};

// A process-wide free list of spare records, taken and given back under its own lock; the
// records are never freed while the program runs, only by FreeLifeAreaPools.
template <class Record>
class RecordPool
{
public:
    // Prefers the record given back last and allocates only when the list is empty. A reused
    // record keeps its old field values, so the caller has to set them all again.
    Record* Take()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_free.empty())
            {
                Record* record = m_free.back();
                m_free.pop_back();
                return record;
            }
        }
        ++g_allocated;
        return new Record();
    }
    void Give(Record* record)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_free.push_back(record);
    }
    void FreeAll()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only spare records are reached here; one still held by a builder joins the list later,
        // when that builder is destroyed.
        for (Record* record : m_free)
            delete record;
        m_free.clear();
    }

private:
    std::mutex m_lock;
    std::vector<Record*> m_free;
};

RecordPool<LifeAreaBlock>& BlockPool()
{
    // A function-local static is constructed once, on first use, even if several threads arrive
    // together.
    static RecordPool<LifeAreaBlock> pool;
    return pool;
}

RecordPool<LifeArea>& AreaPool()
{
    static RecordPool<LifeArea> pool;
    return pool;
}

// Keeps the list ascending by address and free of duplicates, the order that the binary search in
// Holds depends on.
template <class T>
void InsertSorted(std::vector<T*>& list, T* item)
{
    auto at = std::lower_bound(list.begin(), list.end(), item);
    if (at == list.end() || *at != item)
        list.insert(at, item);
}

template <class T>
bool Holds(const std::vector<T*>& list, T* item)
{
    return std::binary_search(list.begin(), list.end(), item);
}

// The blocks of colour next to the points of set, as anchors in point order.
void BlocksNextTo(GoBoard& board, const PointSet& set, int colour, std::vector<int>& out)
{
    out.clear();
    // A block touching several points of the set is listed once, when its anchor is first met.
    PointSet seen;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        for (NibbleIterator n(*it, board.Masks().DirectNibble(*it, colour)); n.NotDone(); ++n)
        {
            const int anchor = board.Anchor(*n);
            if (seen.AddIfAbsent(anchor))
                out.push_back(anchor);
        }
}

bool IsNextToBlock(GoBoard& board, int q, int anchor)
{
    return board.IsAdjacentToBlock(q, anchor);
}

// Whether every empty point of the area is next to the block.
bool IsVitalTo(GoBoard& board, const PointSet& area, int anchor)
{
    // Opponent stones inside the area do not count against it; one empty point away from the block
    // is enough to fail.
    for (PointSetIterator it(area); it.NotDone(); ++it)
        if (board.IsEmpty(*it) && !IsNextToBlock(board, *it, anchor))
            return false;
    return true;
}

// Second chance for an area that is not vital to every block around it. Interior points, those
// with all their neighbours inside the area, demand a single surrounding block and two liberties
// of it for each such point.
bool HealthyException(GoBoard& board, const PointSet& area, int colour, const std::vector<int>& blocks)
{
    const int opp = Opponent(colour);
    PointSet interior;
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int q = *it;
        if (board.GetColour(q) == opp)
            continue;
        bool inside = true;
        for (const uint16_t* n = CurrentBoardConst()->neighbours4[q]; *n && inside; ++n)
            inside = area.Contains(*n);
        if (inside)
            interior.Add(q);
    }
    if (interior.NotEmpty())
    {
        if (blocks.size() != 1)
            return false;
        PointSet liberties;
        board.AddLibertiesToSet(blocks[0], liberties);
        for (PointSetIterator it(interior); it.NotDone(); ++it)
        {
            int count = 0;
            for (const uint16_t* n = CurrentBoardConst()->neighbours4[*it]; *n; ++n)
                if (liberties.Contains(*n))
                {
                    liberties.Remove(*n); // each liberty counts for one point only
                    ++count;
                }
            if (count < 2)
                return false;
        }
        return true;
    }
    if (blocks.size() == 1)
        return true;
    // Without interior points, several blocks may share the area if two empty points each touch
    // all of them: the opponent can take one and the other still joins the blocks.
    int nextToAll = 0;
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        if (!board.IsEmpty(*it))
            continue;
        bool all = true;
        for (int b : blocks)
            all = all && IsNextToBlock(board, *it, b);
        if (all && ++nextToAll >= 2)
            return true;
    }
    return false;
}

// Whether playing q would split the region around it, judged from its eight neighbours. The middle
// of a straight three cuts; a point of a two-by-two square does not, because the diagonal between
// its two neighbours is inside.
bool CutsArea(const PointSet& region, int q)
{
    const bool up = region.Contains(q - 20);
    const bool down = region.Contains(q + 20);
    const bool left = region.Contains(q - 1);
    const bool right = region.Contains(q + 1);
    if (up && down && !left && !right)
        return true;
    if (left && right && !up && !down)
        return true;
    // Two neighbours at a right angle in the region with the diagonal between them outside.
    const int vertical[2] = {-20, 20};
    // The steps of 1 and 20 are the distances between neighbouring points in the board's point
    // numbering.
    const int horizontal[2] = {-1, 1};
    for (int v : vertical)
        for (int h : horizontal)
            if (region.Contains(q + v) && region.Contains(q + h) && !region.Contains(q + v + h))
                return true;
    return false;
}

// Looks for two separate cutting points that also touch every surrounding block, so that if the
// opponent takes one the other remains. Four in a row has two, its middle points, and passes; a T
// of four has only its centre and fails.
bool MakesTwoEyes(GoBoard& board, const PointSet& area, const PointSet& region, const std::vector<int>& blocks)
{
    if (!area.HasAtLeast(4) || blocks.size() > 2)
        return false;
    int cutting = 0;
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int q = *it;
        if (!board.IsEmpty(q))
            continue;
        bool all = true;
        for (int b : blocks)
            all = all && IsNextToBlock(board, q, b);
        if (all && CutsArea(region, q) && ++cutting >= 2)
            return true;
    }
    return false;
}

} // namespace

LifeAreaBuilder::~LifeAreaBuilder()
{
    // The links are cleared before a record goes back, so that no spare record points at another
    // one that may be reused or freed.
    for (LifeAreaBlock* block : m_blocks)
    {
        block->areas.clear();
        BlockPool().Give(block);
    }
    for (LifeArea* area : m_areas)
    {
        area->blocks.clear();
        area->points.Clear();
        AreaPool().Give(area);
    }
}

// A liberty leaks if an empty neighbour lies outside the region, or if an opponent block beside it
// has a liberty outside. The answer depends on the current region, so it must be asked again after
// a removal nearby.
bool LifeAreaBuilder::Leaks(int q, int opponent, const PointSet& region)
{
    for (const uint16_t* n = CurrentBoardConst()->neighbours4[q]; *n; ++n)
    {
        const int r = *n;
        m_board.Touch(r);
        if (m_board.IsEmpty(r) && !region.Contains(r))
            return true;
        if (m_board.GetColour(r) == opponent)
        {
            PointSet liberties;
            m_board.AddLibertiesToSet(r, liberties);
            if (!region.ContainsAll(liberties))
                return true;
        }
    }
    return false;
}

// Starts from all liberties of the block and strips leaking ones until none is left to strip. On
// false the region is left half reduced and must not be used.
bool LifeAreaBuilder::EnclosedLiberties(int anchor, int colour, PointSet& region)
{
    const int opp = Opponent(colour);
    region.Clear();
    m_board.AddLibertiesToSet(anchor, region);
    int n = region.Count();
    std::vector<int> check;
    std::vector<int> removed;
    for (PointSetIterator it(region); it.NotDone(); ++it)
        check.push_back(*it);
    while (!check.empty() || !removed.empty())
    {
        while (!check.empty())
        {
            const int q = check.back();
            check.pop_back();
            // A point can be queued several times; one already removed is skipped here, so it is
            // counted once.
            if (!region.Contains(q) || !Leaks(q, opp, region))
                continue;
            region.Remove(q);
            // Fewer than two points after a removal ends the search. A block that starts with one
            // liberty still succeeds if that liberty does not leak.
            if (--n < 2)
                return false;
            removed.push_back(q);
        }
        if (removed.empty())
            break;
        const int r = removed.back();
        removed.pop_back();
        // The removed point is now an empty point outside the region, so its neighbours may leak,
        // and so may every liberty of an opponent block touching it.
        for (const uint16_t* nb = CurrentBoardConst()->neighbours4[r]; *nb; ++nb)
        {
            if (region.Contains(*nb))
                check.push_back(*nb);
            if (m_board.GetColour(*nb) == opp)
            {
                PointSet liberties;
                m_board.AddLibertiesToSet(*nb, liberties);
                liberties.Intersect(region);
                for (PointSetIterator it(liberties); it.NotDone(); ++it)
                    check.push_back(*it);
            }
        }
    }
    // Opponent stones are added only now: the loop above tests and counts liberties alone. They
    // are collected apart so that the region does not change while it is walked.
    PointSet stones;
    for (PointSetIterator it(region); it.NotDone(); ++it)
        for (NibbleIterator nb(*it, m_board.Masks().DirectNibble(*it, opp)); nb.NotDone(); ++nb)
            m_board.AddStonesToSet(*nb, stones);
    region |= stones;
    return true;
}

// Blocks around the same area must meet in one record, found by its first point and colour; the
// points stored when the record was made are kept.
LifeArea* LifeAreaBuilder::FindOrMakeArea(int key, int colour, const PointSet& points)
{
    for (LifeArea* area : m_areas)
        if (area->keyPoint == key && area->colour == colour)
            return area;
    LifeArea* area = AreaPool().Take();
    area->board = &m_board;
    area->colour = colour;
    area->keyPoint = key;
    area->points = points;
    area->twoEyes = false;
    area->blocks.clear();
    m_areas.push_back(area);
    return area;
}

LifeAreaBlock* LifeAreaBuilder::BuildBlock(int p)
{
    if (!m_board.IsOccupied(p))
        return nullptr;
    const int anchor = m_board.Anchor(p);
    // Failures of the enclosure test are remembered, so the recursion does not repeat the costly
    // stripping for the same block.
    if (std::find(m_notEnclosable.begin(), m_notEnclosable.end(), anchor) != m_notEnclosable.end())
        return nullptr;
    for (LifeAreaBlock* block : m_blocks)
        if (block->anchor == anchor)
            return block;
    const int colour = m_board.GetColour(p);
    PointSet region;
    if (!EnclosedLiberties(anchor, colour, region))
    {
        m_notEnclosable.push_back(anchor);
        return nullptr;
    }
    // The record is taken at the first qualifying area, so a block without one returns null.
    LifeAreaBlock* record = nullptr;
    std::vector<int> blocks;
    for (PointSetComponentIterator it(region, m_board.Size()); it.NotDone(); it.Next())
    {
        const PointSet& component = *it;
        BlocksNextTo(m_board, component, colour, blocks);
        // Each empty point here is a liberty of the anchor's own block, so this test can fail only
        // for the other blocks around the component.
        bool vitalToAll = true;
        for (int b : blocks)
            vitalToAll = vitalToAll && IsVitalTo(m_board, component, b);
        if (!vitalToAll && !HealthyException(m_board, component, colour, blocks))
            continue;
        if (record == nullptr)
        {
            record = BlockPool().Take();
            record->board = &m_board;
            record->colour = colour;
            record->anchor = anchor;
            record->areas.clear();
            // The record must be registered before the recursion below: a neighbour sharing the
            // area asks for this block in turn and has to find it instead of building it again
            // without end.
            m_blocks.push_back(record);
        }
        LifeArea* area = FindOrMakeArea(component.First(), colour, component);
        if (!area->twoEyes)
            area->twoEyes = MakesTwoEyes(m_board, component, region, blocks);
        for (int b : blocks)
        {
            LifeAreaBlock* other = b == anchor ? record : BuildBlock(b);
            if (other == nullptr)
            {
                // One neighbour without a record spoils the area for all. The empty block list
                // marks it, and SafetyFixpoint drops it even where a block still links to it.
                area->blocks.clear();
                break;
            }
            InsertSorted(area->blocks, other);
            InsertSorted(other->areas, area);
        }
    }
    return record;
}

void LifeAreaBuilder::Closure(std::vector<LifeAreaBlock*>& blocks) const
{
    // The list grows while it is walked, so it is indexed; an iterator could be invalidated by
    // push_back.
    for (size_t i = 0; i < blocks.size(); ++i)
        for (LifeArea* area : blocks[i]->areas)
            for (LifeAreaBlock* other : area->blocks)
                if (std::find(blocks.begin(), blocks.end(), other) == blocks.end())
                    blocks.push_back(other);
}

// Losses spread through shared areas. If block A has areas X and Y, and Y also borders B, which
// has nothing else, the first round drops B, the second drops Y and then A, and the third drops X
// and finds no block to remove.
void LifeAreaBuilder::SafetyFixpoint(std::vector<LifeAreaBlock*>& blocks, std::vector<LifeArea*>& areas) const
{
    areas.clear();
    for (LifeAreaBlock* block : blocks)
        for (LifeArea* area : block->areas)
            InsertSorted(areas, area);
    // A sorted copy serves the lookups while the caller's list keeps its own order.
    std::vector<LifeAreaBlock*> sorted(blocks);
    std::sort(sorted.begin(), sorted.end());
    for (bool changed = true; changed;)
    {
        changed = false;
        // Each erase consults only the other list, never the one being compacted, and erasing
        // keeps the ascending order that Holds needs.
        std::erase_if(areas, [&](LifeArea* area) {
            if (area->blocks.empty())
                return true;
            for (LifeAreaBlock* b : area->blocks)
                if (!Holds(sorted, b))
                    return true;
            return false;
        });
        std::erase_if(sorted, [&](LifeAreaBlock* block) {
            int count = 0;
            for (LifeArea* area : block->areas)
                if (Holds(areas, area))
                    count += area->twoEyes ? 2 : 1;
            // An area that makes two eyes alone carries its block; otherwise two surviving areas
            // are required.
            if (count < 2)
            {
                changed = true;
                return true;
            }
            return false;
        });
    }
    std::erase_if(blocks, [&](LifeAreaBlock* block) { return !Holds(sorted, block); });
}

bool FindLifeArea(GoBoard& board, int p, CellList* safeBlocks, CellList* areaPoints)
{
    if (safeBlocks)
        safeBlocks->Clear();
    if (areaPoints)
        areaPoints->Clear();
    LifeAreaBuilder builder(board);
    LifeAreaBlock* record = builder.BuildBlock(p);
    // Later steps only take areas away, so a block starting below a count of two is rejected
    // before the group is gathered.
    if (record == nullptr || record->areas.empty() || (record->areas.size() == 1 && !record->areas[0]->twoEyes))
        return false;
    std::vector<LifeAreaBlock*> blocks{record};
    builder.Closure(blocks);
    std::vector<LifeArea*> areas;
    builder.SafetyFixpoint(blocks, areas);
    if (safeBlocks)
        for (LifeAreaBlock* block : blocks)
            safeBlocks->Append(static_cast<uint32_t>(block->anchor));
    if (areaPoints)
    {
        PointSet points;
        for (LifeArea* area : areas)
            points |= area->points;
        points.ToList(*areaPoints);
    }
    // The output lists can name other surviving blocks even when the answer is false, because the
    // block at p may be the one that fell.
    return std::find(blocks.begin(), blocks.end(), record) != blocks.end();
}

bool FindSafeBlocks(GoBoard& board, const CellList& points, CellList* safeBlocks)
{
    if (safeBlocks)
        safeBlocks->Clear();
    LifeAreaBuilder builder(board);
    std::vector<LifeAreaBlock*> blocks;
    std::vector<LifeAreaBlock*> own;
    for (uint32_t word : points)
    {
        LifeAreaBlock* record = builder.BuildBlock(static_cast<int>(word));
        if (record == nullptr)
            continue;
        // Blocks too weak to start from are still noted as own, since Closure may bring them in
        // through a neighbour's area.
        own.push_back(record);
        if (record->areas.size() >= 2 || (record->areas.size() == 1 && record->areas[0]->twoEyes))
            if (std::find(blocks.begin(), blocks.end(), record) == blocks.end())
                blocks.push_back(record);
    }
    builder.Closure(blocks);
    std::vector<LifeArea*> areas;
    builder.SafetyFixpoint(blocks, areas);
    bool found = false;
    for (LifeAreaBlock* block : blocks)
    {
        // The loop runs on after a hit because the output list takes every surviving block.
        found = found || std::find(own.begin(), own.end(), block) != own.end();
        if (safeBlocks)
            safeBlocks->Append(static_cast<uint32_t>(block->anchor));
    }
    return found;
}

// Records in use by a live builder are not freed, so call this when no query is running.
void FreeLifeAreaPools()
{
    BlockPool().FreeAll();
    AreaPool().FreeAll();
}

// Counts the records ever created by both pools; freeing them does not lower it.
int LifeAreaRecordsAllocated()
{
    return g_allocated.load();
}
