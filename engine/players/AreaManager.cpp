// The area manager: settled areas, dame, the open region's search and its result.
#include "engine/players/AreaManager.h"

#include "board/Dyadic.h"
#include "board/TerritorySets.h"
#include "engine/players/LocalSearch.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"

void LocalResultCache::Clear()
{
    // The lock covers both the emptying and the new age, so no caller of Age can see the new
    // number while old entries are still there.
    LockGuard<PlainLock> guard(m_lock);
    for (auto& bucket : m_buckets)
        bucket.clear();
    ++m_age;
}

uint32_t LocalResultCache::Age() const
{
    LockGuard<PlainLock> guard(m_lock);
    return m_age;
}

// Board and cache are kept as plain pointers and not owned, so both must outlive the manager and
// its copies.
AreaManager::AreaManager(MivoBoard& board, LocalResultCache& cache) : m_board(&board), m_cache(&cache) {}

AreaManager::AreaManager(const AreaManager& other)
    : m_board(other.m_board), m_cache(other.m_cache), m_scoreOffset(other.m_scoreOffset), m_region(other.m_region),
      m_settled(other.m_settled), m_dame(other.m_dame)
{
    // The areas are held by unique pointers, so each is cloned into a new object. The copy has its
    // own area list but still refers to the same board and cache.
    for (const auto& area : other.m_areas)
        m_areas.push_back(std::make_unique<LocalArea>(*area));
}

AreaManager& AreaManager::operator=(const AreaManager& other)
{
    // All copying happens before anything here changes, so an exception leaves this manager as it
    // was, and assigning it to itself works. The old areas are freed with the local copy.
    AreaManager copy(other);
    Swap(copy);
    return *this;
}

AreaManager::~AreaManager() = default;

void AreaManager::Swap(AreaManager& other)
{
    std::swap(m_board, other.m_board);
    std::swap(m_cache, other.m_cache);
    m_areas.swap(other.m_areas);
    std::swap(m_scoreOffset, other.m_scoreOffset);
    m_region.Swap(other.m_region);
    m_settled.Swap(other.m_settled);
    m_dame.Swap(other.m_dame);
}

void AreaManager::SetRegion(const AreaRegion& region, int scoreOffset)
{
    m_region = region;
    m_scoreOffset = scoreOffset;
    MivoBoard& board = *m_board;
    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
    {
        const int p = *it;
        // MarkSettledAreas skips blocks that carry the settled flag, so a flag left from the
        // previous decision would keep a block from being examined again.
        board.ClearStateBits(p, settled::POINT_FLAG);
        if (board.IsOccupied(p))
            board.ClearBlockFlags(p, settled::BLOCK_FLAG);
    }
}

void AreaManager::MarkSettledAreas()
{
    MivoBoard& board = *m_board;
    m_settled = m_region.fixed;
    CellList anchors;
    board.BlocksInSet(m_region.area, anchors);
    for (uint32_t anchor : anchors)
    {
        const int block = static_cast<int>(anchor);
        // FindLifeArea can return several blocks at once and all of them are flagged below, so
        // later anchors of the same area are skipped here.
        if (!board.IsOccupied(block) || board.HasBlockFlags(block, settled::BLOCK_FLAG))
            continue;
        CellList blocks;
        CellList points;
        if (!FindLifeArea(board, block, &blocks, &points))
            continue;
        const int colour = board.GetColour(block);
        for (uint32_t b : blocks)
        {
            board.SetBlockFlags(static_cast<int>(b), settled::BLOCK_FLAG);
            board.AddStonesToSet(static_cast<int>(b), m_settled[colour]);
        }
        for (uint32_t word : points)
        {
            const int p = static_cast<int>(word);
            m_settled[colour].Add(p);
            // Opponent stones inside the area count as points of the area's colour. They are
            // flagged through their block, the remaining points one by one.
            if (board.GetColour(p) == Opponent(colour))
                board.SetBlockFlags(p, settled::OPPONENT_BLOCK_FLAG);
            else
                board.SetStateBits(p, settled::POINT_FLAG);
        }
    }
}

void AreaManager::ComputeDamePoints()
{
    const MivoBoard& board = *m_board;
    PointSet nextToBlack;
    m_settled[BLACK].Border(nextToBlack);
    PointSet nextToWhite;
    m_settled[WHITE].Border(nextToWhite);
    PointSet candidates = PointSet::Intersection(PointSet::Intersection(nextToBlack, nextToWhite), board.EmptyPoints());
    // Points next to a stone that is not settled may still be fought over.
    PointSet unsettled = PointSet::Union(board.Stones(BLACK), board.Stones(WHITE));
    // Stones in neither colour's settled set remain, and every candidate beside one of them is
    // dropped.
    unsettled.Subtract(m_settled.Union());
    PointSet nearUnsettled;
    unsettled.Border(nearUnsettled);
    candidates.Subtract(nearUnsettled);
    m_dame.Clear();
    for (PointSetIterator it(candidates); it.NotDone(); ++it)
    {
        const int p = *it;
        PointSet single;
        single.Add(p);
        PointSet neighbours;
        single.Border(neighbours);
        neighbours = PointSet::Intersection(neighbours, board.EmptyPoints());
        // A point is dame only if its empty neighbours are candidates too. The test reads
        // candidates, which the loop leaves alone, and not the growing m_dame, so the order of the
        // points does not matter.
        if (candidates.ContainsAll(neighbours))
            m_dame.Add(p);
    }
}

void AreaManager::BuildLocalArea()
{
    m_areas.clear();
    ComputeDamePoints();
    PointSet open = PointSet::OnBoard();
    // This needs the sets from MarkSettledAreas. What is neither settled nor dame is open, over
    // the whole board and not just the stored region.
    open.Subtract(m_settled.Union());
    open.Subtract(m_dame);
    PointSet reach = open;
    reach.Grow();
    PointSetPair fixed = m_settled;
    // Dame points are in neither settled set, so they are entered under BLACK in this local copy;
    // otherwise one beside the open region would be in neither open nor fixed. The cut with reach
    // then keeps just the fixed points in or next to the open region.
    fixed[BLACK] |= m_dame;
    fixed[BLACK] = PointSet::Intersection(fixed[BLACK], reach);
    fixed[WHITE] = PointSet::Intersection(fixed[WHITE], reach);
    auto area = std::make_unique<LocalArea>(*m_board);
    area->region = AreaRegion(open, fixed, m_settled);
    m_areas.push_back(std::move(area));
}

void AreaManager::SearchPendingArea(LocalSearchController& controller)
{
    BoardSearch& search = controller.GetSearch();
    controller.Reset();
    search.SetSearchOption(0);
    LocalArea* pending = nullptr;
    for (const auto& area : m_areas)
        if (!area->solved)
        {
            pending = area.get();
            break;
        }
    if (pending == nullptr)
        return;
    search.Reset(false);
    {
        SearchTimer timer(search);
        search.SetTimeDivisor(1);
        // The area travels as an integer made from its address. It stays valid because the list
        // holds areas by pointer, and the option is set back to 0 after the search so that the
        // address is not kept.
        search.SetSearchOption(reinterpret_cast<uintptr_t>(pending));
        search.SetSearchArea(pending->region);
        // DoSearch works on a local root, which is stored after the try block, so the root reached
        // is kept even if the search throws.
        uint32_t root = pending->root;
        try
        {
            LocalSearch(controller).DoSearch(root, m_settled);
        }
        catch (...)
        {
            // DoSearch reports its own failures; the area keeps the root reached.
        }
        pending->root = root;
        pending->searched = 1;
        // Root 0 means no root, and the index is checked against the nodes in use before Leader
        // reads it. Only a terminal leader makes the area solved; otherwise a later call picks it
        // again.
        pending->solved = root != 0 && root < controller.NodesInUse() && controller.Leader(root).terminal ? 1 : 0;
        search.SetSearchOption(0);
        search.SetSearchArea(AreaRegion());
    }
    // Only the area just searched has its root in the controller's tree.
    controller.Flatten(pending->tree, pending->root);
}

int AreaManager::BestMove(LocalSearchController& controller, CellList& moves, MoveReason& reason)
{
    const int colour = m_board->GetToPlay();
    const uint32_t root = controller.RootNode();
    int32_t value = 0;
    moves.Clear();
    reason = MoveReason();
    if (root != 0 && root < controller.NodesInUse())
        value = controller.PrincipalLine(root, colour, moves, reason);
    // An empty line is tested first, so First is read only when there is a move. Replacing the
    // move leaves value alone: the score returned is still that of the line, or 0 without a valid
    // root.
    if (moves.IsEmpty() || controller.PassStandsAsWell(moves.First()))
    {
        moves.SetSingle(PASS_MOVE);
        reason = MoveReason(motive::EndOfGame);
    }
    // Open dame are filled before any pass: under area counting each one left is a point given away.
    if (IsPass(static_cast<int>(moves.First())) && m_dame.NotEmpty())
    {
        moves.SetSingle(static_cast<uint32_t>(m_dame.First()));
        reason = MoveReason(motive::Dame);
    }
    return Q_to_sixteenths(value);
}

void AreaManager::CollectTerritory(TerritorySets& out) const
{
    out.ClearSets();
    for (const auto& area : m_areas)
        if (!area->tree.IsEmpty())
            out.SetFrom(area->tree.At(0).data.sets);
    // The settled points are merged after the loop, so SetFrom cannot overwrite them. Set 0 is
    // Black's and set 1 White's.
    out.Set(0) |= m_settled[BLACK];
    out.Set(1) |= m_settled[WHITE];
    out.SetBase(m_scoreOffset);
}

void AreaManager::ClearAreas()
{
    // Only the area list goes; region, settled points and dame keep their last values until the
    // next decision computes them again.
    m_areas.clear();
}
