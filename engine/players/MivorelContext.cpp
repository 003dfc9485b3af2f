/*
 * Builds the engine player's working parts around one board and one local-result cache, and clears
 * them together when the position is replaced.
 */
#include "engine/players/MivorelContext.h"

#include "engine/players/TacticsManager.h"
#include "engine/tactics/MivoBoard.h"

MivorelPlayerData::MivorelPlayerData(MivoBoard& board, LocalResultCache& cache)
    : groups(board), influence(board), areas(board, cache)
{
}

MivorelContext::MivorelContext(const GameSettings& settings, Player* player, Event& abort, SearchDisplay* display)
    : PlayerContext(settings, player,
                    [&abort, display](MivoBoard& board) {
                        return std::make_unique<TacticsManager>(board, abort, display);
                    }),
      m_manager(static_cast<TacticsManager*>(&Tactics())), m_areas(Board(), m_cache), m_data(Board(), m_cache)
{
}

MivorelContext::~MivorelContext() = default;

// The snapshot in m_data is not cleared; it holds the last result until the player publishes a new
// one.
void MivorelContext::ResetCaches()
{
    ResetPositionHash();
    m_manager->ClearQueues();
    m_cache.Clear();
    m_areas.ClearAreas();
}
