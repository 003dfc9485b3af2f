// The area manager: settled areas, dame, the open region's search and its result.
#include "engine/players/AreaManager.h"

#include "engine/tactics/MivoBoard.h"

void LocalResultCache::Clear()
{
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

AreaManager::AreaManager(MivoBoard& board, LocalResultCache& cache) : m_board(&board), m_cache(&cache) {}

AreaManager::AreaManager(const AreaManager& other)
    : m_board(other.m_board), m_cache(other.m_cache), m_scoreOffset(other.m_scoreOffset), m_region(other.m_region),
      m_settled(other.m_settled), m_dame(other.m_dame)
{
    for (const auto& area : other.m_areas)
        m_areas.push_back(std::make_unique<LocalArea>(*area));
}

AreaManager& AreaManager::operator=(const AreaManager& other)
{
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

void AreaManager::SetRegion(const AreaRegion& region, int scoreOffset) { m_region = region; m_scoreOffset = scoreOffset; }
void AreaManager::MarkSettledAreas() {}
void AreaManager::BuildLocalArea() {}
void AreaManager::SearchPendingArea(LocalSearchController&) {}
int AreaManager::BestMove(LocalSearchController&, CellList& moves, MoveReason& reason)
{
    moves.SetSingle(PASS_MOVE);
    reason = MoveReason(motive::EndOfGame);
    return 0;
}
void AreaManager::CollectTerritory(TerritorySets&) const {}
void AreaManager::ClearAreas() { m_areas.clear(); }
void AreaManager::ComputeDamePoints() {}
