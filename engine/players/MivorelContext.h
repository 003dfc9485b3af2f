// The engine player's context: the player context of the move generation (engine board,
// evaluator, evaluation cache) with the players layer's parts: the tactics manager behind the
// evaluator, the local-result cache, the area manager and the shared snapshot of the last
// result that other threads read. Made and used on the player's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/analysis/GroupTable.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/generation/PlayerContext.h"
#include "engine/players/AreaManager.h"
#include "engine/tactics/MoveList.h"

class Event;
class SearchDisplay;
class TacticsManager;

// The snapshot of the last engine result. Written on the player's thread and read by the
// display, both under the player's lock (PlayerLock).
class MivorelPlayerData : public PlayerData
{
public:
    MivorelPlayerData(MivoBoard& board, LocalResultCache& cache);

    HashCode hash;     // the position the snapshot belongs to
    int moveCount = 0;
    MoveList candidates;
    GroupTable groups;
    InfluenceMap influence;
    uint32_t pointFlags[POINT_ARRAY_SIZE] = {};
    AreaManager areas;
};

class MivorelContext : public PlayerContext
{
public:
    // abort is the player's abort event, which ends the tactics manager's waits; display
    // (may be null) shows the tactics manager's targets. player may be null.
    MivorelContext(const GameSettings& settings, Player* player, Event& abort, SearchDisplay* display);
    ~MivorelContext() override;

    TacticsManager& Manager() { return *m_manager; }
    LocalResultCache& Cache() { return m_cache; }
    AreaManager& Areas() { return m_areas; }
    MivorelPlayerData& Data() { return m_data; }

    // A new position on the board: the position cache, the tactics queues, the local results
    // and the areas are forgotten.
    void ResetCaches();

private:
    TacticsManager* m_manager; // owned by the base as the evaluator's tactics
    LocalResultCache m_cache;
    AreaManager m_areas;
    MivorelPlayerData m_data;
};
