// The computer player's whole-board analysis of a position: it reads the engine board, builds
// the groups, the influence and the distance rings, and writes its conclusions back onto the
// board as point marks and block flags (EvaluationMarks.h) that move generators and searches
// read in constant time. One evaluator belongs to one player and runs on that player's thread;
// it holds no lock.
#pragma once

#include <cstdint>

#include "board/PointSet.h"
#include "engine/analysis/DistanceMap.h"
#include "engine/analysis/GroupTable.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/MivoBoard.h"

class EvaluatorTactics;

class PositionEvaluator
{
public:
    // Computes the influence and distance maps of the board's position at once. The board
    // and the tactics manager must outlive the evaluator.
    PositionEvaluator(MivoBoard& board, EvaluatorTactics* tactics, const AreaRegion& region);
    PositionEvaluator(const PositionEvaluator&) = delete;
    PositionEvaluator& operator=(const PositionEvaluator&) = delete;

    MivoBoard& Board() const { return *m_board; }
    EvaluatorTactics* Tactics() const { return m_tactics; }
    GroupTable& Groups() { return m_groups; }
    InfluenceMap& Influence() { return m_influence; }
    DistanceMap& Distances() { return m_distances; }
    PointSetPair& Decided() { return m_decided; }
    const AreaRegion& Region() const { return m_region; }
    int32_t FixedBalance() const { return m_fixedBalance; }
    bool InfluenceStale() const { return m_influenceStale; }
    int32_t TaskBudget() const { return m_taskBudget; }
    PointSetPair& Scratch() { return m_scratch; }

    // Point and block queries for the passes; each marks p touched, as the board's own
    // queries do, so that a tactical answer's region includes what the analysis read.
    bool HasStateBits(int p, uint32_t bits) const { return StateBits(p, bits) == bits; } // all of them
    bool LacksStateBits(int p, uint32_t bits) const { return StateBits(p, bits) != bits; } // some missing
    bool AnyStateBits(int p, uint32_t bits) const { return StateBits(p, bits) != 0; }
    int Colour(int p) const;
    bool IsEmpty(int p) const;
    // Requires for the block queries: p holds a stone.
    bool BlockHasFlags(int p, uint32_t flags) const { return BlockFlags(p, flags) == flags; } // all of them
    bool BlockLacksFlags(int p, uint32_t flags) const { return BlockFlags(p, flags) == 0; }   // none of them
    bool BlockAnyFlags(int p, uint32_t flags) const { return BlockFlags(p, flags) != 0; }
    void SetStateBits(int p, uint32_t bits) { m_board->SetStateBits(p, bits); }
    void ClearStateBits(int p, uint32_t bits) { m_board->ClearStateBits(p, bits); }
    void SetBlockFlags(int p, uint32_t flags) { m_board->SetBlockFlags(p, flags); }
    void ClearBlockFlags(int p, uint32_t flags) { m_board->ClearBlockFlags(p, flags); }

private:
    uint32_t StateBits(int p, uint32_t bits) const;
    uint32_t BlockFlags(int p, uint32_t flags) const;

    MivoBoard* m_board;
    EvaluatorTactics* m_tactics;
    GroupTable m_groups;
    InfluenceMap m_influence;
    DistanceMap m_distances;
    PointSetPair m_decided; // stones of settled areas: life areas and the region's extra pair
    AreaRegion m_region;
    int32_t m_fixedBalance = 0; // black minus white stones the region fixed
    bool m_influenceStale = true;
    int32_t m_taskBudget = -1; // the last pipeline's, handed to every group it makes
    PointSetPair m_scratch; // per colour the points the territory pass found secured
};
