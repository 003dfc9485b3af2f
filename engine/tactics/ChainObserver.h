// ChainObserver: chains of blocks of one colour held together by connection shapes in the
// holding state. A chain is dissolved as soon as a change touches it and rebuilt when a query
// needs it; everything goes through the trail, so undo restores the chains with the stones.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "engine/tactics/ConnectionObserver.h"

class ChainObserver : public ConnShapeObserver
{
public:
    // Chain ids run from 1 to MAX_CHAINS - 1.
    static constexpr int MAX_CHAINS = 2000;

    ChainObserver(GoBoard& board, const PatternObserver& patterns);

    // The chain of the block at p (a stone), built when it has none; 0 with a failure report
    // when no chain id is left.
    int ChainOf(int p);
    // The block anchors and the holding shape ids of a chain.
    const PoolListData& ChainBlocks(int chain) { return m_chainBlocks[chain]; }
    const PoolListData& ChainShapes(int chain) { return m_chainShapes[chain]; }
    // The chain recorded for an anchor point, 0 when none is built (does not build).
    int RecordedChain(int anchor) const { return static_cast<int>(m_map[anchor]); }
    int ChainCount() const { return m_chainCount; }
    const PoolListData& FreeChains() const { return m_freeChains; }

protected:
    void ConnectionChanged(int id, int flag) override;
    // Two of the shapes find different built chains among their joined blocks.
    bool SettingOrderMatters(const int* ids, int n) override;
    void AfterUpdate() override;
    void ResetTables() override;

private:
    // Whether some chain is built: chain ids are handed out up to m_chainCount and every
    // dissolved one is on the free list. Without a built chain no point maps to a chain, so a
    // change has nothing to dissolve.
    bool AnyChainBuilt() const { return m_chainCount != m_freeChains.count; }
    int BuildChain(int anchor);
    // Dissolves the chains of the update's changed blocks and of its captured stones.
    void DissolveChanged();
    // Frees a built chain; chain 0 and chains without blocks are left as they are.
    void Dissolve(int chain)
    {
        if (chain != 0 && m_chainBlocks[chain].count != 0)
            DissolveBuilt(chain);
    }
    void DissolveBuilt(int chain);

    int32_t m_chainCount = 0;
    PoolListData m_chainBlocks[MAX_CHAINS];
    PoolListData m_chainShapes[MAX_CHAINS];
    // Chain ids of dissolved chains, handed out again first.
    PoolListData m_freeChains;
    uint32_t m_map[POINT_ARRAY_SIZE];
    // Marks of the shapes a chain build has taken, one generation a build.
    uint32_t m_shapeMarks[MAX_SHAPES];
    uint32_t m_shapeGeneration = 1;
};

// A working record of the users of chains: the chain of a point with its colour and blocks,
// and three point lists the users fill.
struct ChainInfo
{
    // Brings the observers up to date and copies the chain of p's block. Requires: p is a
    // stone.
    ChainInfo(class MivoBoard& board, int p);

    // The liberties of the chain's blocks with 3 or more liberties and the empty neighbours
    // of the points of the first user list, without the points of the three user lists.
    void OuterLiberties(PointSet& out) const;
    int CountOuterLiberties() const;

    MivoBoard& board;
    int colour;
    CellList blocks;
    CellList userPoints[3];
    double value = 0.0;
};
