// The computer player's whole-board analysis of a position: it reads the engine board, builds
// the groups, the influence and the distance rings, and writes its conclusions back onto the
// board as point marks and block flags (EvaluationMarks.h) that move generators and searches
// read in constant time. One evaluator belongs to one player and runs on that player's thread;
// it holds no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "board/PointSet.h"
#include "engine/analysis/DistanceMap.h"
#include "engine/analysis/GroupTable.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/MivoBoard.h"

class EvaluatorTactics;
class TerritorySets;

class PositionEvaluator
{
public:
    // Computes the influence and distance maps of the board's position at once. The board
    // and the tactics manager must outlive the evaluator.
    PositionEvaluator(MivoBoard& board, EvaluatorTactics* tactics, const AreaRegion& region);
    PositionEvaluator(const PositionEvaluator&) = delete;
    PositionEvaluator& operator=(const PositionEvaluator&) = delete;

    // Starts an evaluation of the region: clears every mark and flag the evaluator owns and the
    // groups, fixes the region's stones (a stone of the area in a block with a fixed stone is
    // fixed with it) and answers whether the region holds open space, in which case the
    // influence is to be computed again.
    bool SetAreaRegion(const AreaRegion& region);
    void RefreshInfluence();
    // The passes before the territory, in pipeline order: statically safe blocks and their
    // areas are settled and decided, lone stones not worth saving are marked weak, and each
    // point of the region learns which colours surround it (then the distance rings follow).
    void MarkLifeAreas();
    void MarkExpendableStones();
    void MarkAreas();
    // The territory pass: the empty points each colour's living stones claim by their shapes,
    // securely where the shape is tight; then the points each colour has secured go into the
    // scratch pair.
    void MarkTerritory();
    // Empty points of the region that are protected liberties of a colour, away from the
    // double-cut points, are the colour's securely.
    void MarkProtectedLiberties(const PointSet& keyPoints);
    // The last passes: one group per connected region of one colour, then every other point
    // to a group, the groups joined until nothing changes, and their conclusions written back
    // as region bits and block flags. The task budget goes with every group's tactical
    // questions, the effort to its capturing races.
    void BuildGroups(int32_t taskBudget, int effort);
    void RefineGroups();
    // The passes after the candidate generator's own, in order, for a position whose region
    // is set: depth is the search depth asked for, which sets the tactics budget of the two
    // group passes.
    void RunPasses(int depth, int effort, int32_t taskBudget);
    // At most this many iterations of joining each time the loop runs.
    static constexpr int MaxJoinIterations = 50;

    // ---- shapes for the move generators
    // An empty point on the board that the opponent has not reserved.
    static bool IsOpenFor(const GoBoard& board, int p, int colour);
    // Extension points of a group from p along the direct step d for colour: up to three
    // open points with room, and the point that stopped the walk when a stone can stand
    // there; the nearest point comes last.
    void ExtensionPoints(int p, int d, int colour, CellList& out);
    // The same from the point next to p, up to five points on, with the points beside the
    // second one.
    void ExtensionPointsNear(int p, int d, int colour, CellList& out);
    // The hane under one or two stones that face the edge at p from the third or fourth
    // line: the colour of those stones, the other colour's move (a move word) and its value,
    // and the points the shape covers. blocked is set when no analysed area lies along the
    // edge on either side.
    static bool EdgeHaneShape(const GoBoard& board, int p, int& colour, uint32_t& move, double& value,
                              PointSet& moveSet, bool& blocked);

    // ---- the joining loop
    // Joins until an iteration joins nothing, when changes are pending; the last answer.
    bool JoinUntilStable();
    // Gives the points of the area no group holds to the group around them; needsRound is set
    // when a status changed. True when some region was grouped and some was left.
    bool GroupUngroupedRegions(bool& needsRound);
    // One iteration of joining; true when it joined groups or changed a status.
    bool JoinGroups();
    // The pair test: the two groups of one colour, first before second in the sorted list,
    // joined, joined for review, or the second's floor raised through the points they share.
    bool TryJoinPair(GroupRecord* first, GroupRecord* second);
    // The group joins the stronger group of its colour that reaches two of its extension
    // points, or its floor rises when two stronger groups do.
    bool TryJoinBySafeExtension(GroupRecord* record);
    // How well two groups of one colour connect through the shared points, as a BlockStatus
    // code (0 unknown); moves receives Black's and White's key move words.
    int GroupConnection(GroupRecord* first, GroupRecord* second, const PointSet& shared, bool afterMove,
                        uint32_t moves[2]);
    // Two empty shared points, each next to both groups, that reach different blocks of the
    // first group.
    bool HasTwoSeparateLinks(const GroupRecord& first, const GroupRecord& second, const PointSet& shared) const;
    struct ScoredGroup
    {
        GroupRecord* group;
        int32_t score;
    };
    // Highest score first; entries of equal score keep their order.
    static void SortByScore(std::vector<ScoredGroup>& list);

    // A single stone with two or three liberties next to opponent blocks that are all safe
    // from atari, none of its liberties shared with more of its own stones.
    bool IsExpendableStone(int p) const;

    // The result of the evaluation as territory sets (the result's value stays): stones,
    // group points by owner and status, weak and estimated points, area by influence, and the
    // decided stones among the group points.
    void FillAnalysisResult(TerritorySets& result);
    // A block worth saving: three stones or more, a block between opponent chains, next to an
    // opponent block that is in danger, or holding two of its own blocks together through its
    // liberties. Requires: p holds a stone.
    bool IsImportantBlock(int p);
    // The region's points of undecided groups and endangered blocks, and those of no group
    // and no endangered block.
    void SplitRegionByStatus(PointSet& unsettled, PointSet& open);
    // The region's count in fixed point: value gets the zero game, unsettled the points of
    // undecided groups, rest the points no group counts; the result is the fixed balance.
    int32_t CountRegion(int32_t& value, int32_t& unsettled, int32_t& rest);
    // The points near the last move that the full-board search evaluates again, from its
    // earlier and its new result: none after a pass. The search's own form takes the whole
    // board after a pass and keeps out what both results settled.
    static void FocusRegion(const GoBoard& board, const TerritorySets& previous, const TerritorySets& current,
                            PointSet& focus);
    static void FocusRegionForSearch(const GoBoard& board, const TerritorySets& previous, const TerritorySets& current,
                                     PointSet& focus);
    // The connected part of a result's group points around p, weak points with weak points,
    // the others with their colour's points; just p outside the group points.
    static void GroupComponentAt(const TerritorySets& record, int p, PointSet& out);
    // Every neighbour of p has no group or one of the two given.
    bool NoOtherGroupAround(int p, const GroupRecord* first, const GroupRecord* second);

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
    void ResetMarks();
    int MarkFixedStones();
    bool HasOpenSpace() const;
    // Whether the set takes in a stretch of open board: a point on the third line or higher
    // with every point within two steps in the set. Such a set is enclosed by nobody, even
    // when a single colour's points are all that border it (a lone stone on an empty board).
    bool IsOpenBoard(const PointSet& set) const;
    void MarkEdgePairs();
    uint32_t StateBits(int p, uint32_t bits) const;
    void WriteBackGroups();
    // A stone of the side to play on the point that stopped an extension walk: put first in
    // out when it stands.
    void TryStoppingPoint(int x, CellList& out);
    // The steps of the territory pass, in order.
    void MarkReservations();
    void MarkPatternReservations();
    void ClaimFirstLineGaps();
    void ClaimEdgeCaptures();
    void ClaimInfluenceAreas();
    void RemoveCutClaims();
    void RemoveInvadableClaims();
    void FinishTerritoryMarks();
    void CollectSecurePoints();
    bool JoinRounds();
    // The review of a pair joined as copies against every join copy of the member.
    bool ReviewJoin(GroupRecord* first, GroupRecord* second, GroupRecord* member, const PointSet& shared,
                    const uint32_t moves[2]);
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
    int m_effort = 3;          // the last pipeline's effort level
    PointSetPair m_scratch; // per colour the points the territory pass found secured
};
