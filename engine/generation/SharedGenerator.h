// The full-board generators' bases. Generator_ND adds to Generator what needs the engine
// board's reading: the safety check of a candidate by a trial play, the shape checks that
// offer a better-shaped alternative, and the single-move safety tests. SharedGenerator works
// for a player's context: its group table and evaluator, the focus weighting of candidates,
// the repeatable or random choices, and the fillers of a move's detail region.
// A generator lives for one generation on the player's thread; it locks nothing.
#pragma once

#include "board/PointSet.h"
#include "engine/tactics/Generator.h"
#include "foundation/CellList.h"

class MivoBoard;
class PlayerContext;
struct GroupRecord;

class Generator_ND : public Generator
{
public:
    Generator_ND(MivoBoard& board, int colour, MoveList& out, const PointSet& excluded);

    MivoBoard& Engine() const { return m_engine; }

    // Adds the move at p after a trial play: a point already among the list's first entries
    // is added at once; a stone left in atari is refused unless it is a recapture trap (with
    // approach, the liberty is tried instead, once); a stone the opponent can capture is
    // refused unless its block is flagged settled (0x80). True when a move was added.
    bool AddMoveChecked(int p, double value, const MoveReason& reason, const MoveDetail* detail, double factor,
                        bool approach);
    // Adds the move at p through AddMoveChecked after the shape checks: with checkShapes the
    // empty-triangle, bamboo, first-line-ko and jump tests, and always the atari-or-threat
    // test, each adding its alternative and lowering p's factor.
    void AddMoveWithShapeCheck(int p, double value, const MoveReason& reason, const MoveDetail* detail,
                               double factor, bool checkShapes);

    // Test 4: an extension from the generator's stone where the one-point jump q is better.
    bool IsJumpBetter(int p, int* alternative = nullptr);
    // Test 5: an atari at p where the generator's move at a neighbour q threatens the block
    // with more liberties and holds.
    bool IsThreatBetter(int p, int* alternative = nullptr);

    // After a trial play of the move: its stone is not left in atari and the block at p is in
    // atari or capturable with its opponent to move. False at once for a block with fewer
    // than 2 liberties or flag 0x1. Requires: p holds a stone.
    bool ThreatensBlock(uint32_t move, int p);
    bool IsSafeMove(uint32_t move);

    // The first stone along the line from p in direction step, on the line itself or one
    // step to either side. kind: 3 on the line, 4 on the centre side, 2 on the edge side,
    // 0 when none (stone then NO_MOVE).
    struct LineStone
    {
        int kind = 0;
        int distance = 0;
        bool own = false;
        bool opponent = false;
        int stone = NO_MOVE;
    };
    LineStone FindStoneAlongLine(int p, int step) const;

protected:
    MivoBoard& m_engine;
};

class SharedGenerator : public Generator_ND
{
public:
    SharedGenerator(PlayerContext& owner, int colour, MoveList& out, const PointSet& excluded, bool randomise,
                    double focusWeight, const PointSet& focus, bool restrictFlag);

    // A stone around p (eight neighbours) in a block flagged unsafe (0x2) by the pre-pass.
    bool TouchesMarkedBlock(int p) override;

    // No group holds p, or p is among its group's marked (moyo) points.
    bool IsMarkedGroupPoint(int p);
    // p carries one analysis mark, and every empty direct neighbour the same one.
    bool IsUniformMarkArea(int p) const;
    // The midpoint of a and b, or a random point between them with randomise.
    double PickValue(double a, double b);
    // The element after the middle (position length / 2 + 1), or a random one with
    // randomise. Requires: the list is not empty.
    uint32_t PickFromList(const CellList& list);

    // The value times the focus weight when the move or a point of its reason is in focus.
    double WeightValue(uint32_t move, double value, const MoveReason& reason) const;
    void AddWeightedMove(uint32_t move, double value, const MoveReason& reason);
    void AddShapedMove(int p, double value, const MoveReason& reason);
    // The detail's value times the weighted value.
    void AddShapedDetailMove(int p, const MoveDetail& detail, const MoveReason& reason, double value);

    // ---- detail regions (inner: first, or second when shifted; outer: one set further)
    void AddPointAreaToDetail(int p, MoveDetail& detail, bool shifted);
    void AddBlockToDetail(int p, MoveDetail& detail, bool shifted);
    bool AddGroupToDetail(GroupRecord& group, MoveDetail& detail, bool shifted);
    bool AddGroupAtToDetail(int p, MoveDetail& detail, bool shifted);
    void AddGroupsOfTwoPointsToDetail(int p, int q, MoveDetail& detail);
    void AddGroupWithNeighboursToDetail(GroupRecord& group, MoveDetail& detail);
    void AddGroupReachToDetail(GroupRecord& group, int target, MoveDetail& detail);
    void AddGroupReachAtToDetail(int p, int target, MoveDetail& detail);
    void AddNearbyBlocksToDetail(int p, MoveDetail& detail);
    void AddWeakNeighboursToDetail(int p, int colour, MoveDetail& detail, bool shifted);
    void NearbyTacticalArea(int p, PointSet& out);
    // keyMoves: Black's key move word, then White's.
    void AddCaptureToDetail(int target, const uint32_t keyMoves[2], MoveDetail& detail, bool shifted);

    PlayerContext& Owner() const { return m_owner; }
    // The points the pattern steps search: the context's shape-search points, or every point
    // of the board while none are set. The search narrows its candidates through the excluded
    // points instead, so the whole board is the usual answer.
    const PointSet& PatternSearchPoints() const;
    double FocusWeight() const { return m_focusWeight; }
    const PointSet& Focus() const { return m_focus; }
    bool Randomise() const { return m_randomise; }
    bool RestrictFlag() const { return m_restrictFlag; }

protected:
    // The stones of the group's colour in its area.
    PointSet GroupStones(const GroupRecord& group) const;

    PlayerContext& m_owner;
    double m_focusWeight;
    PointSet m_focus;
    bool m_randomise;
    bool m_restrictFlag;
};
