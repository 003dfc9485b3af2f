// Static life by enclosed areas: a graph of blocks and the small areas they enclose, from
// which blocks lacking two vital areas, and areas touching such blocks, are removed until
// nothing changes (Benson's test), with big areas that make two eyes on their own counting
// twice. The blocks that remain live whatever the opponent does, without any search.
#pragma once

#include <vector>

#include "board/PointSet.h"
#include "foundation/CellList.h"

class GoBoard;
struct LifeArea;

// One block of the graph.
struct LifeAreaBlock
{
    GoBoard* board = nullptr;
    int colour = 0;
    int anchor = 0;
    std::vector<LifeArea*> areas; // the areas vital to the block, ascending, no duplicates
};

// One enclosed area.
struct LifeArea
{
    GoBoard* board = nullptr;
    int colour = 0;
    int keyPoint = 0;
    std::vector<LifeAreaBlock*> blocks; // the blocks around it, ascending, no duplicates
    PointSet points;
    bool twoEyes = false; // makes two eyes by itself
};

// The graph of one query; lives on the caller's stack and gives every record back to the
// process-wide pools when it goes.
class LifeAreaBuilder
{
public:
    explicit LifeAreaBuilder(GoBoard& board) : m_board(board) {}
    ~LifeAreaBuilder();
    LifeAreaBuilder(const LifeAreaBuilder&) = delete;
    LifeAreaBuilder& operator=(const LifeAreaBuilder&) = delete;

    // The record of the block at p, built with the records it depends on; null when the
    // block cannot be enclosed or encloses no qualifying area.
    LifeAreaBlock* BuildBlock(int p);
    // Adds every block of every area of the listed blocks until nothing new comes.
    void Closure(std::vector<LifeAreaBlock*>& blocks) const;
    // Removes the blocks without two vital areas until stable; areas receives the surviving
    // areas.
    void SafetyFixpoint(std::vector<LifeAreaBlock*>& blocks, std::vector<LifeArea*>& areas) const;

private:
    bool EnclosedLiberties(int anchor, int colour, PointSet& region);
    bool Leaks(int q, int opponent, const PointSet& region);
    LifeArea* FindOrMakeArea(int key, int colour, const PointSet& points);

    GoBoard& m_board;
    std::vector<LifeAreaBlock*> m_blocks;
    std::vector<LifeArea*> m_areas;
    std::vector<int> m_notEnclosable;
};

// True when the block at p is statically safe. safeBlocks receives the anchors of the safe
// blocks of its group, areaPoints the points of the surviving areas.
bool FindLifeArea(GoBoard& board, int p, CellList* safeBlocks = nullptr, CellList* areaPoints = nullptr);
// With safeBlocks: fills it with the anchors of the safe blocks reachable from the blocks of
// points and answers whether one of them is a block of points; without: whether one of the
// blocks of points is safe.
bool FindSafeBlocks(GoBoard& board, const CellList& points, CellList* safeBlocks = nullptr);

// The engine's shut-down hook: frees the spare records of both pools.
void FreeLifeAreaPools();
// Records allocated so far by the pools (tests: a repeated query takes none).
int LifeAreaRecordsAllocated();
