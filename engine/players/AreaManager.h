// The area manager divides the engine board into settled regions and the open region that
// still needs a search, runs the local search on the open region and turns its result into
// the player's move, value and territory. One lives in each engine player's context, bound to
// the context's board and local result cache; the player keeps a copy of it in its shared
// data after every decision, so that other threads can read the last result.
//
// Per decision: SetRegion, MarkSettledAreas, BuildLocalArea, SearchPendingArea, then
// BestMove and CollectTerritory. Everything runs on the player's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/PointSet.h"
#include "engine/analysis/GroupTable.h"
#include "engine/players/LocalSearchController.h"
#include "engine/tactics/MoveList.h"
#include "platform/Locks.h"

class MivoBoard;
class TerritorySets;

// Board flags the area manager owns.
namespace settled
{
constexpr uint32_t POINT_FLAG = 0x200000;    // point inside a settled area of its colour, or empty there
constexpr uint32_t BLOCK_FLAG = 0x80;        // the block belongs to a settled area
constexpr uint32_t OPPONENT_BLOCK_FLAG = 0x4; // an opponent block inside a settled area
} // namespace settled

// Results of earlier local searches, by position. The context clears it with the area list
// when its board is reset; a move decision stores nothing in it.
class LocalResultCache
{
public:
    static constexpr int BUCKETS = 128;

    void Clear();
    uint32_t Age() const;

private:
    mutable PlainLock m_lock;
    uint32_t m_age = 0;
    std::vector<uint32_t> m_buckets[BUCKETS];
};

// One search region with the flattened tree of its last search.
struct LocalArea
{
    explicit LocalArea(MivoBoard& board) : groups(board) {}

    AreaRegion region;
    uint8_t searched = 0;
    uint8_t solved = 0;
    MoveAnalysisArray tree{100};
    // While the area is the search's option, the full-board search copies the context's
    // group table and its top-level move list here.
    GroupTable groups;
    MoveList moves;
    uint32_t root = 0;
};

class AreaManager
{
public:
    AreaManager(MivoBoard& board, LocalResultCache& cache);
    AreaManager(const AreaManager& other);
    AreaManager& operator=(const AreaManager& other);
    ~AreaManager();
    void Swap(AreaManager& other);

    // Stores region and offset (sixteenths from Black's side, added to every score); clears
    // the settled-point flag on every point of the region and the settled-block flag on
    // every block there.
    void SetRegion(const AreaRegion& region, int scoreOffset);
    // Finds the closed areas fit for a life-and-death search and marks them settled.
    void MarkSettledAreas();
    // Replaces the area list by one area over the open region, after computing the dame.
    void BuildLocalArea();
    // Runs the local search on the first area not solved and keeps its result.
    void SearchPendingArea(LocalSearchController& controller);
    // The principal line of the last search as moves (pass with EndOfGame when empty, or
    // after the opponent's pass when ending the game stands as well as the line's first move,
    // LocalSearchController::PassStandsAsWell; the lowest dame point with Dame when that
    // leaves a pass and dame is left) and its value in sixteenths from Black's side.
    int BestMove(LocalSearchController& controller, CellList& moves, MoveReason& reason);
    // The root's territory of every searched area with the settled points added; the value
    // word is the score offset.
    void CollectTerritory(TerritorySets& out) const;
    // Drops every area (board reset).
    void ClearAreas();

    int ScoreOffset() const { return m_scoreOffset; }
    const AreaRegion& Region() const { return m_region; }
    const PointSetPair& SettledPoints() const { return m_settled; }
    const PointSet& DamePoints() const { return m_dame; }
    int NumAreas() const { return static_cast<int>(m_areas.size()); }
    // Requires: 0 <= i < NumAreas().
    LocalArea& Area(int i) { return *m_areas[static_cast<size_t>(i)]; }
    const LocalArea& Area(int i) const { return *m_areas[static_cast<size_t>(i)]; }

private:
    void ComputeDamePoints();

    MivoBoard* m_board;
    LocalResultCache* m_cache;
    std::vector<std::unique_ptr<LocalArea>> m_areas;
    int m_scoreOffset = 0;
    AreaRegion m_region;
    PointSetPair m_settled;
    PointSet m_dame;
};
