// A group: blocks of one colour that the position analysis treats as one unit for life and
// death, with the points they enclose and everything the analysis has found out about them.
// The evaluator builds one record per chain of blocks and then joins, gives up and reclassifies
// records (GroupTable); the move generators read them. A record owns the records it was joined
// from, the copies of joins it took part in and its key moves; copies are deep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/PointSet.h"
#include "engine/tactics/LifeProblem.h"
#include "foundation/CellList.h"

class MivoBoard;
class EvaluatorTactics;
class InfluenceMap;
class DistanceMap;

// The motives of the key moves the group analysis records (the group move generator's ids).
namespace GroupMotive {
enum : int
{
    TacticLive = 651,    // a move of the group's own colour that lets it live
    TacticKill = 652,    // the opponent's move that kills it
    TacticConnect = 654, // a move of the group's colour that connects it
    RunningUnsettled = 657,
    VitalPoint = 658,
    CreateEye = 659,
    DestroyEye = 660,
};
}

// A move the analysis found important for a group, with its two MoveReason words.
struct GroupKeyMove
{
    uint32_t move;
    uint32_t reason[2];
};

class GroupRecord
{
public:
    // A record of one colour with nothing in it yet: no status, every guard clear, the eye
    // counts 0 and the status an estimate.
    GroupRecord(MivoBoard& board, EvaluatorTactics* tactics, const InfluenceMap* influence, const DistanceMap* levels,
                int colour, int mergeReason, int32_t taskBudget);
    GroupRecord(const GroupRecord& other);
    GroupRecord& operator=(const GroupRecord&) = delete;
    ~GroupRecord();

    // Exchanges everything but the board, tactics, influence, levels and task budget, and the
    // creation number (which stays with the record's place in its table).
    void Swap(GroupRecord& other);

    // The order of records in a table: the order they were made in, the same on every run.
    uint64_t Sequence() const { return m_sequence; }

    // Stores the three sets and rebuilds when any of them differs; 0 when nothing changed.
    int SetAreaSets(const PointSet& newArea, const PointSet& newWeakLiberties, const PointSet& newMoyo, bool classify,
                    bool force);
    // Takes points out of weakLiberties and, when asked, classifies the group again; area and
    // moyo stay, so nothing else needs rebuilding (a rebuild would find the points weak again).
    void RemoveWeakLiberties(const PointSet& points, bool classify);
    // Adds points to the area (trimmed as a rebuild trims it) and rebuilds without forcing;
    // -1 when the area stays as it was, else 0.
    int AddToArea(const PointSet& points, bool classify);

    // Applies the cap, then the floor; a single-block group alive by seki or a won race loses
    // its tactical block flags, and a KoOrAlive group takes in the ko point it touches when
    // the ko is the side to play's.
    void SetStatus(int newStatus, bool estimate, int newReason);
    // Stores the floor and applies it to the current status; true when the status changed.
    bool SetFloor(int floor, int floorReason);
    void SetCap(int cap, int capReason);

    // The first point of the area holding a stone of the group's colour, else the first
    // point of the area; NO_MOVE for an empty area.
    int FirstStone() const;
    int TotalStones() const;
    // Adds to out the anchors of the group's blocks next to p; true when there is one.
    bool BlocksNextTo(int p, PointSet& out) const;
    // Takes the block at p out of the weak liberties, with p itself.
    void ForgetBlock(int p);

    void AddKeyMove(uint32_t move, uint32_t reason0, uint32_t reason1);
    bool HasKeyMoveFor(int colour) const;
    // The last life key move and the last connecting key move of the group's colour both
    // exist and are not neighbours (direct or diagonal).
    bool HasSeparateLiveAndConnectMoves() const;

    // The group's share of a territory count over the mask, in fixed point: counters[0] Black,
    // [1] White, [2] unsettled, [3] unused. Empty points count for the owner (moyo points at
    // the moyo weight of the move number), stones for the owner unless their block is
    // endangered. An unsettled group's count goes to output when a life search found it
    // unsettled, else to the unsettled counter, as a weak group's does.
    void AreaCount(const PointSet& mask, int32_t counters[4], int32_t& output) const;

    // The group's safe extensions: the safe extensions and liberties of its blocks outside its
    // area, and the points between two of them that reach different blocks. Once per rebuild;
    // a dead group has none.
    const PointSet& Extension();
    // The points that may become eyes: the interior, the boundary points the outside does not
    // press on, the broken opponent blocks inside, the extension near the group and the edge
    // points below it. Once per rebuild.
    const PointSet& ComputeEyeSpace();
    // The area grown three steps within the mask, without the area; computed at every call.
    const PointSet& NearbyPoints(const PointSet& mask);
    // Whether the group can extend along the edge in the first or the second direction along
    // it, from its boundary stones on lines 2 to 4 off the centre. Once per rebuild.
    void ComputeEdgeExtensions();
    // The most liberties a block of the group can reach (by approach, through its chain, by
    // one move or by one capture); the whole board for a safe group. Once per rebuild.
    int LibertyPotential();
    // The best escape answer of the boundary stones from the tactics manager (a BlockStatus
    // code; 0 without an answer). An escape is kept for good, an unsettled answer is not
    // undone by a capture, and an unsettled one's moves become key moves. Once per rebuild.
    int EscapeResult();
    bool IsEscaped();
    bool IsRunning(); // escaped or unsettled
    // With between two and three and a half eyes, half an eye but not two for sure: each point
    // is a key move to make an eye and the opponent's key move to destroy it.
    void AddEyeKeyMoves(const PointSet& points);
    // The boundary points the group has not claimed (tacticalPoints), and the extension points
    // next to open space where a stone of the group would press short-of-liberty opponent
    // blocks (tacticalGoodPoints). Once per rebuild.
    void ComputeTacticalPoints();
    // A stone of the block at p is on or next to an optimistic eye point.
    bool BlockTouchesOptimisticEyes(int p) const;
    // The area and blocks of the wider life question, around the eyes; false without a block
    // or with three sure eyes.
    bool BuildLifeArea(PointSet& lifeArea, CellList& lifeBlocks);
    // The area of the group's own life question: the group with its extension, the opponent
    // blocks it can capture, the liberties around and the low lines below.
    void BuildMainLifeArea(PointSet& lifeArea);
    // The weak opponent blocks around the group, once per rebuild; the others' chains become
    // problem blocks.
    void CollectWeakNeighbours();

    // Classification's questions about the group.
    bool NeedsLifeSearch();
    bool ShouldAskLifeQuestion();
    bool PrepareLifeProblem();
    // At most one (on boards up to 9 x 9) or three empty points above the second line that
    // the opponent does not crowd.
    bool LifeAreaClosed(const PointSet& lifeArea) const;
    // No interior, every block short of liberties and flagged tactical, and at most half an
    // eye or one block in atari. A true answer is kept until the next rebuild.
    bool IsTacticalGroup();
    bool AllBlocksHave(uint32_t flags);
    bool IsOpenToCentre() const;
    // No defending move of a block lets an opponent block around it be captured or lose its
    // escape.
    bool DefenceThreatensNothing();
    // Read by the group move generator.
    bool MayNeedEyes() const;

    // The joining loop's questions between two groups.
    // Every group may be given up; the question stays so that a rule can keep one.
    bool CanBeGivenUp() const { return true; }
    // The other group walls this one in: growing it around the other's area stops.
    bool IsEnclosedBy(const GroupRecord& other) const;
    // A capturing race with the other group does not look lost for this one.
    bool RaceFavours(GroupRecord& other);
    // The group's life questions, or a join it was reviewed in, already cover the other group.
    bool CoversGroup(GroupRecord& other);
    // A stone of the group reaches into open centre space.
    bool TouchesOpenCentre() const;

    // The cached-guard bits of the analyses computed once per rebuild.
    enum Guard : uint32_t
    {
        TacticalGroupTested = 1u << 0,
        ExtensionDone = 1u << 1,
        EyeSpaceDone = 1u << 2,
        EyeSpaceExtensionDone = 1u << 3,
        EscapeDone = 1u << 4,
        NeighboursDone = 1u << 5,
        LibertyPotentialDone = 1u << 6,
        TacticalPointsDone = 1u << 7,
        EdgeExtensionsDone = 1u << 8,
    };

    MivoBoard* board;
    EvaluatorTactics* tactics;
    const InfluenceMap* influence;
    const DistanceMap* levels;
    int32_t taskBudget;

    int colour;      // 1 or 2; 3 while a rebuilt record has stones of both colours
    int ownerColour; // the colour whose area the group is: the opponent's once it is dead
    CellList blocks; // anchors of the blocks of ownerColour with a stone in the area, sorted
    CellList problemBlocks; // opponent blocks around the group for its life questions
    PointSet area;          // stones and the points they enclose
    PointSet weakLiberties; // empty area points next to stones of endangered blocks
    PointSet nearby;
    PointSet moyo;     // empty area points counted as potential, not secure, territory
    PointSet interior; // area points with no neighbour outside, without stones of ownerColour
    PointSet boundary; // area without interior
    PointSet eyeSpace;
    PointSet pessimisticEyePoints;
    PointSet optimisticEyePoints;
    PointSet halfEyePoints;
    int status = 0;
    int statusFloor = 0; // 0: none
    int statusCap = 0;   // 0: none
    int reason = 0;
    int deadReason = 0;
    int mergeReason;
    int lifeResult = 0;
    int lifeResult2 = 0;
    int lifeResult3 = 0;
    int escapeResult = 0;
    bool isEstimate = true;
    bool lifeNotFinal = true;
    bool life2NotFinal = true;
    bool life3NotFinal = true;
    bool isMember = false;
    bool isCopyOfJoin = false;
    bool changed = false;
    bool changePending = false;
    double pessimisticEyes = 0.0; // in half eyes
    double optimisticEyes = 0.0;
    std::vector<std::unique_ptr<GroupRecord>> members; // the groups this one was joined from
    std::vector<std::unique_ptr<GroupRecord>> joins;   // copies of joins it took part in
    std::vector<GroupKeyMove> keyMoves;
    PointSet extension;
    CellList cutPoints;
    CellList weakNeighbourBlocks;
    int floorReason = 0;
    int capReason = 0;
    uint32_t cached = 0; // Guard bits
    bool canExtendSideA = false;
    bool canExtendSideB = false;
    int libertyPotential = 0;
    PointSet tacticalPoints;
    PointSet tacticalGoodPoints;
    // The group's life-and-death questions: its own, the wider one and a third; null until
    // asked.
    std::unique_ptr<LifeProblem> lifeProblem;
    std::unique_ptr<LifeProblem> lifeProblem2;
    std::unique_ptr<LifeProblem> lifeProblem3;

private:
    friend class GroupTable;

    // After the area changed: trims it, derives interior, boundary, colour, blocks, moyo and
    // weak liberties, and with classify resets the analysis and classifies again.
    void Rebuild(bool classify, bool force);
    void TrimArea(PointSet& points) const;
    void ResetAnalysis();
    void Classify();
    void ClassifyByShape(const struct EyeCount& eyes);
    // Asks the tactics manager, and once more after its waiting tasks ran when the answer is
    // not final or not a life answer.
    int AskLifeQuestion(LifeProblem& problem, int keyMovesOut[2], bool& notFinal);
    void AddLifeKeyMoves(const int keyMovesIn[2]);
    bool ProblemUsable(const LifeProblem& problem) const;
    int StonesInBlocks() const;
    bool AnyBlockTouches(int p, const PointSet& set) const;
    void BringBlock(int p);
    // A key move at p for the colour, its reason the motive at the group's first stone.
    void AddKeyMoveFor(int p, int moveColour, int motiveId);

    uint64_t m_sequence;
};
