// CaptureGenerator: the candidate moves of a capture-search node. It first rates the blocks
// the fight is about (the targets, the blocks hanging together with them through shared
// liberties, the short-of-liberties blocks next to them), then runs for each rated block the
// attack or defence generators of the side to play, each adding moves with a value and a
// capture motive. The connection and life searches use the same rating and generators on
// their own blocks.
#pragma once

#include "engine/tactics/Generator.h"
#include "engine/tactics/SearchScoredMoves.h"
#include "foundation/CellList.h"

class CaptureGenerator : public Generator
{
public:
    // Rated-block flags: the chain and the adjacent blocks were rated; the urgency bits.
    static constexpr uint32_t CHAIN_RATED = 1;
    static constexpr uint32_t ADJACENT_RATED = 2;
    static constexpr uint32_t URGENCY_FEWER = 4;
    static constexpr uint32_t URGENCY_ONE_FEWER = 8;
    static constexpr uint32_t URGENCY_SAME = 16;
    static constexpr uint32_t URGENCY_ONE_MORE = 32;
    static constexpr uint32_t URGENCY_MORE = 64;

    // The mover is the board's colour to play.
    CaptureGenerator(GoBoard& board, const CellList& targets, int depth, int effort, MoveList& out);
    CaptureGenerator(GoBoard& board, int target, int depth, int effort, MoveList& out);

    void RateTargets(const CellList& targets, ScoredMoveArray& blocks);
    void GenerateForBlocks(ScoredMoveArray& blocks, double factor);
    // True: no further block is handled.
    bool GenerateAttack(int block, double factor);
    bool GenerateDefence(int block, double factor);
    // The one entry through which every generator adds a move.
    void AddCaptureMove(int p, double value, const MoveReason& reason);
    bool IsTarget(int block) const;
    bool PassPending() const { return m_passPending; }

    // Block rating.
    bool AddBlock(ScoredMoveArray& blocks, int block, double value, uint32_t flags, bool checkSafety, bool multi);
    bool RateChain(int block, double value, bool multi, ScoredMoveArray& blocks);
    bool RateAdjacentBlocks(int block, double value, bool multi, ScoredMoveArray& blocks);
    bool IsRelievingCapture(int block);
    uint32_t Urgency(int block, double& factor);

private:
    bool MultiTargets() const { return m_targets.HasAtLeast(2); }
    void Add(int p, double value, int motive, int a = NO_MOVE, int b = NO_MOVE);

    void GenerateSharedLiberty();
    bool RemoveLiberty(int block, double f);
    bool ExtendLiberty(int block, double f, bool isTarget);
    void CaptureAdjacent(int block, double f);
    void LooseLadderTesuji(int block, double f);
    void SlappingTesuji(int block, double f);
    void ClampingTesuji(int block, double f);
    void ProtectHunter(int block, double f);
    void PlacementTesuji(int block, double f);
    void KnightsMoveTesuji(int block, double f);
    void StrengthenAdjBlocks(int block, double f);
    void NextToLiberty(int block, double f);
    void Line2BlockingJump(int block, double f);
    void CaptureLastMove(double f);
    void Squeeze(int block, double f);
    void CreateSnapback(int block, double f);
    void DoubleAtariBreakout(int block, double f);
    void ThreatenAdjacent(int block, double f);
    void JumpToEscape(int block, double f);
    void HaneOrJump(int block, double f);
    void ProtectedHane(int block, double f);
    void ClampToEscape(int block, double f);
    void ForceApproachMove(int block, double f);

    int m_mover;
    int m_depth;
    CellList m_targets;
    bool m_passPending = true;
    int m_effort;
};
