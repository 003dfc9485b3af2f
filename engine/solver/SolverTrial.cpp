// Candidate trial: one move ahead on a copy of the position, a verdict when the move decides the
// node, is worthless or repeats, and otherwise the one-move refinements of its value.
#include "engine/solver/SolverExpand.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverLife.h"
#include "engine/solver/SolverMove.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverStatic.h"
#include "engine/solver/SolverTrialSupport.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const SolverPoint kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

inline SolverPoint Step(SolverPoint p, SolverPoint d) { return MakeSolverPoint(p.x + d.x, p.y + d.y); }

// One Trial object serves one candidate. Run plays the move on a private copy and hands over to
// AfterMove, which tries verdicts in a fixed order; only when none applies does Refine score the
// move. Finish then writes a reached verdict to the table and the ply record. The candidate's
// value is shared by these steps and carries either a score or a marker.
class Trial
{
public:
    Trial(SolverTrial& t, const SolverPosition& position, SolverProblem& problem, SolverProblem& next,
          SolverWallList& wallList, SolverPlyStack& stack, const SolverHeuristics& heuristics)
        : m_t(t), m_old(position), m_problem(problem), m_next(next), m_wallList(wallList), m_stack(stack),
          m_h(heuristics), m_record(stack.Record(t.ply)), m_attacker(problem.attackerColour),
          m_target(problem.targetColour), m_head(wallList)
    {
    }

    // The wall list is a reference to the caller's pointer, so boards pushed during the trial
    // change it for the caller too. Popping back to the head noted at construction restores it on
    // each way out, including the early returns of Run.
    ~Trial()
    {
        // Wall-board versions pushed for the trial go with it.
        while (m_wallList != nullptr && m_wallList != m_head)
            PopSolverWallBoard(m_wallList);
    }

    void Run();
    void Finish();

private:
    int W(int word) const { return m_h.Word(word); }
    // Without a wall board a point reads as untouched, so callers need no null check of their own.
    int Code(SolverPoint p) const { return m_wallList ? m_wallList->codes[SolverCellOf(p)] : kWallUntouched; }
    // The value is a 16-bit field, which is why each sum written back to it is cast explicitly.
    int16_t& Value() { return m_t.candidate->value; }
    void Mark(int marker)
    {
        // The marker replaces whatever score had been gathered so far, so it must be the last
        // write to the value.
        Value() = static_cast<int16_t>(marker);
        m_t.done = true;
    }
    // The depth only grows here. The places that assign the record's depth directly replace an
    // older, larger figure on purpose of their own result.
    void RaiseDepth(int depth) { m_record.depth = static_cast<uint8_t>(std::max<int>(m_record.depth, depth)); }

    bool FirstLineExtensionFails();
    bool AfterMove();
    void Refine();
    int ShapeTerms(bool singleStoneScored) const;
    int RunsTerm() const;
    int ContactTerms() const;
    int LibertyTerms(bool singleStoneScored) const;
    int LibertyGainTerm() const;
    int SelfAtariTerm() const;
    bool IsOpponentStone(SolverPoint q) const { return m_new->cells[SolverCellOf(q)] == -m_t.side; }
    bool TrialSingleCaptureFails();
    bool ParentWallPointWalledIn();

    SolverTrial& m_t;
    const SolverPosition& m_old;
    SolverProblem& m_problem;
    SolverProblem& m_next;
    SolverWallList& m_wallList;
    SolverPlyStack& m_stack;
    const SolverHeuristics& m_h;
    SolverPly& m_record;
    const int m_attacker;
    const int m_target;
    SolverWallBoard* const m_head;
    std::unique_ptr<SolverPosition> m_new;
    // Chain sets count from 1, so the first chain is ids[1] and loops run up to and including
    // count.
    SolverChainSet8 m_targetChains;    // target chains next to the point before the move
    SolverChainSet8 m_attackerChains;  // attacker chains next to the point before the move
    uint8_t m_emptyBefore = 0;
    int m_played = 0;  // the played stone's chain in the new position
    int m_libs = 0;
    int m_stones = 0;
    int m_repeatPly = -1;  // the earlier ply that a repetition check of the trial found repeated
};

// Screens out a target stone that extends a single chain in atari along the edge, before the
// position is copied. It needs two empty neighbours and exactly one adjacent target chain, so that
// the walk has one stone to start from and one direction to follow.
bool Trial::FirstLineExtensionFails()
{
    const SolverPoint p = m_t.move;
    if (m_t.side != m_target || SolverSymClass[SolverCellOf(p)] >= SolverOrbitRowStart[2] || m_emptyBefore != 2 ||
        m_targetChains.count != 1 || m_old.chainLiberties[m_targetChains.ids[1]] != 1 || Code(p) <= 11)
        return false;
    // The walk's direction is the step from the neighbouring stone to the move. With a target
    // stone at (1,4) and the move at (1,5), the walk gets (1,4) and the direction (0,1).
    SolverPoint from = p;
    for (SolverPoint d : kSides)
        if (m_old.cells[SolverCellOf(Step(p, d))] == m_target)
        {
            from = Step(p, d);
            break;
        }
    return !EdgeWalkHolds(from, p.x - from.x, p.y - from.y, m_old.cells, m_attacker, m_old, m_problem.chainStatus);
}

void Trial::Run()
{
    const SolverPoint p = m_t.move;
    *m_t.tag = 0;
    // The outputs are cleared, but the candidate's value is not: AfterMove and Refine add to
    // whatever score it already holds.
    m_t.tableHit = false;
    m_t.done = false;
    m_t.outcome = 0;
    // The neighbours are collected from the old position because captures and joins change what
    // surrounds the point. Later terms compare these sets with the new position.
    CollectNeighbourChains(m_target, p, m_old, m_emptyBefore, m_targetChains, m_attackerChains);
    if (FirstLineExtensionFails())
    {
        Mark(-30029);
        return;
    }
    // Until this line the new position is null, and Finish tests for that, since the edge screen
    // above can end a trial with nothing to store.
    m_new = std::make_unique<SolverPosition>(m_old);
    uint32_t status = 0;
    ExecuteSolverMove(m_t.side, p.x, p.y, m_old, *m_new, m_problem, m_next, m_wallList, m_t.ply, status, false, false);
    if (status == kMoveTargetJoinedWall)
    {
        // The move step's status 4 is no verdict. After a target-side move it says that a
        // target joined the wall, which a stone played on a wall cell and tied to the targets
        // only by shared liberties also earns; after an attacker move it comes from the wall
        // board rebuilt for the move, when the region no longer settles. The move is left
        // undecided: it neither wins the node nor counts as refuted.
        m_t.undecided = true;
        Mark(kUndecidedMoveMarker);
        return;
    }
    // These are read after the move has been executed, so the liberties and stones include the
    // effect of captures and of joining own chains.
    m_played = m_new->chainOf[SolverCellOf(p)];
    m_libs = m_new->chainLiberties[m_played];
    m_stones = m_new->chainStones[m_played];
    if (!AfterMove())
        Refine();
}

// A trial that reached its verdict leaves it where the search will look: an exclusion that
// proves the opponent wins goes into the table, and the ply's record takes the new position so
// that the search stores the node's result under the right key.
void Trial::Finish()
{
    const int value = Value();
    // Only some exclusions are fit for the table. For example, -30010, -30011 and -30030 pass,
    // while -30013 for a repetition and -30029 for the edge walk fall in the barred range. A new
    // marker has to be placed with this test in mind.
    const bool proven = value <= kSolverMarkerLimit && value != -30005 && value != -30006 && value != -30008 &&
                        !(value <= -30013 && value >= -30029) && value != kUndecidedMoveMarker;
    // The result is stored for the opponent, who is to move in the new position, with the kept
    // move as the reply. Tests that find such a reply must set it before the trial ends.
    if (proven && m_new != nullptr)
        StoreSolverResult(-m_t.side, m_new->koBalance, m_record.koFlagBlack != 0, m_record.koFlagWhite != 0, 0, false,
                          m_t.kept, m_new->hashKey);
    // A result that rests on a repetition depends on the path that led there, so the plies inside
    // the cycle must not be stored. With the trial at ply 7 and the repeated ply 3, records 7, 6
    // and 5 lose the flag.
    if (m_repeatPly >= 0)
        for (int q = m_t.ply; q >= m_repeatPly + 2; --q)
            m_stack.Record(q).storable = 0;
    else
        m_record.storable = 1;
    // For an exclusion the record keeps its earlier key and balances, because the node's result
    // does not come from that move.
    if (value > kSolverMarkerLimit && m_new != nullptr)
    {
        m_record.hashKey = m_new->hashKey;
        m_record.koBalance = m_new->koBalance;
        m_record.captureBalance = m_new->captureBalance;
    }
}

// Steps after the move; true when the trial has reached its verdict.
bool Trial::AfterMove()
{
    // The order matters from here on: the single-capture test and the table come before the
    // costlier static tests, and the repetition check comes last, so it only sees moves that
    // nothing else settled.
    const bool targetMoved = m_t.side == m_target;
    if (targetMoved && TrialSingleCaptureFails())
        return true;
    if (!targetMoved && m_t.area != nullptr)
    {
        // The count starts at 1 for the move itself and grows by the stones of the core wall
        // chains. Two such chains of 3 and 2 stones give 6. Zero is kept for a move whose new wall
        // board reaches a point of the area.
        m_t.candidate->trialCount = 1;
        bool touched = false;
        // A board made at an earlier ply says nothing about this move, so only one pushed at the
        // current ply is examined.
        if (m_wallList != nullptr && m_wallList->madeAtPly == m_t.ply)
            for (int i = 1; i <= m_t.area->pointCount; ++i)
            {
                int code = m_wallList->codes[SolverCellOf(m_t.area->points[i])];
                if (code == 13 || code == kWallCode)
                    touched = true;
            }
        if (touched)
            m_t.candidate->trialCount = 0;
        else
            for (int i = 1; i <= m_next.wallCoreCount && i <= m_next.wallChains.count; ++i)
                m_t.candidate->trialCount =
                    static_cast<int16_t>(m_t.candidate->trialCount + m_new->chainStones[m_next.wallChains.ids[i]]);
        m_t.candidate->trialFlag = m_next.chainStatus[m_played] < kEnclosedChain ? 1 : 0;
    }
    // The bonuses pile up as liberties fall: a chain with 4 liberties before the move earns W(81),
    // one with 3 adds W(80), and one with 2 adds W(79) as well. Chains with 1 liberty or more than
    // 4 earn nothing here.
    if (!targetMoved)
        for (int i = 1; i <= m_targetChains.count; ++i)
        {
            int libs = m_old.chainLiberties[m_targetChains.ids[i]];
            if (libs == 2)
                Value() = static_cast<int16_t>(Value() + W(79) + W(80) + W(81));
            else if (libs == 3)
                Value() = static_cast<int16_t>(Value() + W(80) + W(81));
            else if (libs == 4)
                Value() = static_cast<int16_t>(Value() + W(81));
        }
    if (m_t.away && m_next.wallPoints.count == 0)
    {
        Mark(-30005);
        return true;
    }

    SolverTableProbe hit;
    // The probe asks about the opponent's turn. A stored move on an occupied point cannot belong
    // to this position, so such a hit is refused unless the entry is swapped or names no board
    // point.
    if (ProbeSolverTable(-m_t.side, m_new->hashKey, m_new->koBalance, hit) &&
        (hit.swapped || !IsOnSolverBoard(hit.move.x, hit.move.y) || m_new->cells[SolverCellOf(hit.move)] == kSolverEmpty))
    {
        m_t.tableHit = true;
        m_t.tableMove = hit.move;
        if (hit.swapped)
        {
            // A swapped entry decides the node at once, with 2 when the target side moved and 5
            // when the attacker did. The stored depth counts from the new position, so the current
            // ply is added.
            m_t.outcome = targetMoved ? 2 : 5;
            m_record.depth = static_cast<uint8_t>(m_t.ply + hit.depth);
        }
        else
        {
            // This marker is left out of Finish's store, as the table already holds the result
            // that led to it.
            Value() = -30006;
            bool open = m_t.side == kSolverBlack ? (hit.whiteOpen && !m_record.koFlagBlack)
                                                 : (hit.blackOpen && !m_record.koFlagWhite);
            uint8_t loses = 0;
            // The ply is held in an unsigned byte, so the lower bound of 0 matters: at ply 1 the
            // subtraction would otherwise give -1 and wrap to 255.
            uint8_t repeatPly = static_cast<uint8_t>(std::max(m_t.ply - 2, 0));
            if (open && CheckSolverRepetition(m_stack.Records(), m_new->hashKey, m_new->koBalance, m_t.ply, m_t.side,
                                              m_attacker, loses, repeatPly) &&
                !loses)
            {
                // The repetition settles the open ko question inside the tree, so the open flag is
                // dropped before the ko flags are passed on below. In exchange neither this ply
                // nor its parent may be stored.
                m_repeatPly = repeatPly;
                m_record.storable = 0;
                m_stack.Record(m_t.ply - 1).storable = 0;
                (m_t.side == kSolverBlack ? hit.whiteOpen : hit.blackOpen) = false;
            }
            RaiseDepth(m_t.ply + hit.depth);
        }
        // The flags cross over: an entry open for black raises the white flag of the record, and
        // the other way round. At most one is raised, with black tested first.
        if (hit.blackOpen)
            m_record.koFlagWhite = 1;
        else if (hit.whiteOpen)
            m_record.koFlagBlack = 1;
        m_t.done = true;
        return true;
    }

    // The extension test stays off in the trial: the stone that makes the second eye often only
    // lengthens one own chain next to no opponent stone (the middle of a straight three), and a
    // dropped move may never be the one that decides the node.
    const SolverPlayedMove played{m_t.move, &m_targetChains, &m_attackerChains};
    QuickTrialVerdict(m_old, *m_new, m_next, played, m_h, SolverExtensionTest{}, Value());
    // Values from -30000 down are markers. Refine never writes a score below -29999, so the two
    // ranges cannot be confused.
    if (Value() <= -30000)
    {
        m_t.done = true;
        return true;
    }

    bool targetsGone = m_next.targets.count == 0;
    // Targets can count as lost while stones remain, but only when the first inner chain is
    // exactly enclosed and there are neither life chains nor wall points to fall back on.
    if (!targetsGone && m_next.innerChains.count > 0 &&
        m_next.chainStatus[m_next.innerChains.ids[1]] == kEnclosedChain && m_next.lifeChains.count == 0 &&
        m_next.wallPoints.count == 0)
    {
        const SolverChainSet<>& inner = m_next.innerChains;
        int a = inner.ids[1];
        int stonesA = m_new->chainStones[a];
        int libsA = m_new->chainLiberties[a];
        // After a target move the attacker plays next, so one liberty is enough to give the chain
        // up. After an attacker move only the small size and the few outer points count.
        if (inner.count == 1)
            targetsGone = (targetMoved && libsA == 1) || (stonesA <= W(49) && m_next.outerPointCount < 5);
        else if (inner.count == 2 && m_next.outerPointCount < 11)
        {
            int b = inner.ids[2];
            int stonesB = m_new->chainStones[b];
            int libsB = m_new->chainLiberties[b];
            // If W(49) were 5, chains of 3 and 2 stones would pass on their sum. Chains of 4 and 3
            // would pass only after a target move that leaves one of them with a single liberty.
            targetsGone = stonesA + stonesB <= W(49) ||
                          (targetMoved && ((libsA == 1 && stonesB <= W(49)) || (libsB == 1 && stonesA <= W(49))));
        }
    }
    if (targetsGone)
    {
        // The same outcome code serves both sides; the marker set for a target move is what tells
        // the two apart and excludes that move.
        m_t.outcome = 10;
        if (!targetMoved)
            RaiseDepth(m_t.ply);
        else
            Value() = -30008;
        m_t.done = true;
        return true;
    }

    if (!targetMoved)
    {
        // The side passed is the one to reply, not the one that just moved. An attack that already
        // succeeds is taken before the life test, and its tag only earns a bonus once both tests
        // have left the node open.
        SolverStaticAttack attack = StaticAttackTest(m_target, m_next, *m_new, m_wallList, 2, false);
        if (attack.result >= 4)
        {
            m_t.outcome = attack.result;
            m_record.depth = static_cast<uint8_t>(m_t.ply);
            m_t.done = true;
            return true;
        }
        if (QuickSolverLifeTest(*m_new, m_next, m_attacker))
        {
            Mark(-30011);
            return true;
        }
        if (attack.tag)
            Value() = static_cast<int16_t>(Value() + W(94));
    }
    else
    {
        // The life test stays alive until the parent's moves have been narrowed, because the reply
        // handed over holds a pointer to it.
        auto life = std::make_unique<SolverLifeTest>(*m_new, m_next, m_next.chainStatus, m_attacker);
        if (life->Run(m_next.targets).result < 4)
        {
            // Only the heuristic levels narrow the attacker's choice at the parent.
            if (m_h.Level() >= 2 && m_t.ply >= 2)
                NarrowParentMoves(SolverLivingReply{m_t.move, m_new.get(), &m_problem, &m_next, life.get()},
                                  m_stack.Record(m_t.ply - 1));
            m_record.depth = static_cast<uint8_t>(m_t.ply);
            m_t.done = true;
            return true;
        }
        // The attack test is limited to positions with fewer than 6 outer points. When it
        // succeeds, its first move is kept so that Finish can store it as the attacker's answer to
        // this move.
        if (m_next.outerPointCount < 6)
        {
            SolverStaticAttack attack = StaticAttackTest(m_attacker, m_next, *m_new, m_wallList, 2, true);
            if (attack.result >= 4)
            {
                if (attack.moves.count > 0)
                    m_t.kept = attack.moves[1];
                Mark(-30010);
                return true;
            }
        }
    }

    if (ParentWallPointWalledIn())
    {
        RaiseDepth(m_t.ply);
        m_t.outcome = 8;
        m_t.done = true;
        return true;
    }

    m_t.outcome = 0;
    uint8_t loses = 0;
    uint8_t repeatPly = static_cast<uint8_t>(std::max(m_t.ply - 2, 0));
    if (CheckSolverRepetition(m_stack.Records(), m_new->hashKey, m_new->koBalance, m_t.ply, m_t.side, m_attacker, loses,
                              repeatPly))
    {
        // The repeated ply is noted for both results, so Finish withdraws the storable flag
        // whether the repetition decides the node or merely excludes the move.
        m_repeatPly = repeatPly;
        if (loses)
        {
            RaiseDepth(m_t.ply);
            m_t.outcome = targetMoved ? 3 : 7;
        }
        else
            Value() = -30013;
        m_t.done = true;
        return true;
    }
    return false;
}

// Checks whether the opponent can capture the last remaining target chain straight away. More than
// one target chain, or 3 or more liberties, skips the search. A move found is kept as the
// refutation that goes into the table.
bool Trial::TrialSingleCaptureFails()
{
    if (m_next.targets.count != 1 || m_new->chainLiberties[m_next.targets.ids[1]] >= 3)
        return false;
    SolverChainSet<> single;
    AddToByteSet(single, m_next.targets.ids[1], kSolverProblemSetCapacity);
    SolverMoveList moves;
    // As in the node's quick capture, a capture that rests on a ko does not rule the move out.
    FindCaptureMoves(single, *m_new, m_next.chainStatus, moves, nullptr, false, false, true, false, 0);
    if (moves.count == 0)
        return false;
    m_t.kept = moves[1];
    Mark(-30030);
    return true;
}

// Decides whether the stone at the parent's move is held by the wall board built for this trial.
// It needs a parent wall code, a board made at this very ply and a stone still standing there;
// otherwise the test says no.
bool Trial::ParentWallPointWalledIn()
{
    const SolverPoint q = m_t.parentMove;
    if (m_t.parentWallCode < 0 || m_wallList == nullptr || m_wallList->madeAtPly != m_t.ply ||
        !IsOnSolverBoard(q.x, q.y) || m_new->cells[SolverCellOf(q)] == kSolverEmpty)
        return false;
    int chain = m_new->chainOf[SolverCellOf(q)];
    if (m_next.chainStatus[m_played] > kWallChain)
        return false;
    // Membership of the inner or life chains rules the stone out, except when both its own point
    // and its chain's origin are still untouched on the wall board.
    bool bothUntouched = Code(q) == kWallUntouched && Code(m_new->chainOrigin[chain]) == kWallUntouched;
    if (!bothUntouched && (ByteSetContains(m_next.innerChains, chain) || ByteSetContains(m_next.lifeChains, chain)))
        return false;
    if (!WallFloodHolds(q, m_wallList->codes, *m_new, m_attacker, m_next.chainStatus))
        return false;
    const SolverPointList<20>& pairs = m_next.pointPairs;
    // The list is read two entries at a time, and only pairs whose second entry has x equal to 0
    // are considered.
    for (int i = 1; i + 1 <= pairs.count; i += 2)
    {
        if (pairs[i + 1].x != 0)
            continue;
        SolverPoint c = pairs[i];
        int distance = std::abs(c.x - q.x) + std::abs(c.y - q.y);
        // A point next to the parent's move counts as near: (3,4) and (3,5) are at distance 1.
        // Distance 2 is accepted only when both points belong to symmetry class 2.
        bool near = distance <= 1 || (distance == 2 && SolverSymClass[SolverCellOf(c)] == 2 &&
                                      SolverSymClass[SolverCellOf(q)] == 2);
        if (!near)
            continue;
        bool strong = true;
        for (SolverPoint d : kSides)
        {
            int n = SolverCellOf(Step(c, d));
            int v = m_new->cells[n];
            // The colour is tested first because only a stone has a chain whose status can be
            // looked up. One neighbour of wall-core rank or lower spoils the point.
            if ((v == kSolverBlack || v == kSolverWhite) && m_next.chainStatus[m_new->chainOf[n]] <= kCoreWallChain)
                strong = false;
        }
        if (strong)
            return true;
    }
    return false;
}

void Trial::Refine()
{
    const SolverPoint p = m_t.move;
    const bool targetMoved = m_t.side == m_target;
    // The terms are summed in a plain int and written back once at the end, so intermediate totals
    // cannot overflow the 16-bit field.
    int value = Value();
    const int playedStatus = m_next.chainStatus[m_played];
    // A diagonal link to an attacker stone of status below 21 is rewarded once, however many such
    // stones there are.
    if (!targetMoved && playedStatus >= 21 && m_libs >= 2)
        for (SolverPoint d : {MakeSolverPoint(1, 1), MakeSolverPoint(1, -1), MakeSolverPoint(-1, 1),
                              MakeSolverPoint(-1, -1)})
        {
            int n = SolverCellOf(Step(p, d));
            if (m_new->cells[n] == m_attacker && m_next.chainStatus[m_new->chainOf[n]] < 21)
            {
                value += W(74);
                break;
            }
        }
    if (!targetMoved && m_stones == 1 && m_libs == 2 && (SolverLineOf(p.x) == 1 || SolverLineOf(p.y) == 1) &&
        !(p.x == 1 && p.y == 1) && Code(p) >= 11)
        for (SolverPoint d : kSides)
        {
            int n = SolverCellOf(Step(p, d));
            if (m_new->cells[n] != m_target)
                continue;
            // The penalty is skipped when the neighbour is a chain of several stones with a single
            // liberty, since the edge stone then threatens something of size.
            int chain = m_new->chainOf[n];
            if (m_new->chainLiberties[chain] > 1 || m_new->chainStones[chain] == 1)
            {
                value -= W(37);
                break;
            }
        }
    if (targetMoved)
    {
        int sum = 0;
        for (int i = 1; i <= m_attackerChains.count; ++i)
            if (m_problem.chainStatus[m_attackerChains.ids[i]] > kWallChain)
                sum += m_old.chainStones[m_attackerChains.ids[i]];
        // The factor is 1 on an inner point, otherwise the number of empty inner neighbours up to
        // 2. Five attacker stones beside a move with two such neighbours give 3 * 2 = 6 times
        // W(51).
        int k = 0;
        if (GetPackedCell(p.x, p.y, m_problem.area) == kAreaInner)
            k = 1;
        else
            for (SolverPoint d : kSides)
            {
                SolverPoint n = Step(p, d);
                if (m_old.cells[SolverCellOf(n)] == kSolverEmpty && GetPackedCell(n.x, n.y, m_problem.area) == kAreaInner)
                    k = std::min(k + 1, 2);
            }
        value += W(51) * std::min(sum, 3) * k;
    }
    else if (GetPackedCell(p.x, p.y, m_next.area) != kAreaInner && playedStatus >= 21)
    {
        for (SolverPoint d : kSides)
        {
            SolverPoint n = Step(p, d);
            if (m_old.cells[SolverCellOf(n)] == kSolverEmpty && GetPackedCell(n.x, n.y, m_problem.area) == kAreaInner)
            {
                value += W(51) * std::min(m_stones, 3);
                break;
            }
        }
    }
    bool tookKo = m_old.koActive && p.x == m_old.koX && p.y == m_old.koY;
    bool singleStoneScored = false;
    // A lone stone in atari is judged by its last liberty, except when it has just retaken at the
    // old ko point.
    if (m_stones == 1 && m_libs == 1 && !tookKo)
    {
        SolverPoint last = FirstEmptyNeighbour(*m_new, p);
        uint8_t empty = 0;
        SolverChainSet8 own;
        SolverChainSet8 opponent;
        CollectNeighbourChains(m_t.side, last, *m_new, empty, own, opponent);
        bool ownInAtari = false;
        int mostLiberties = 0;
        for (int i = 1; i <= own.count; ++i)
        {
            if (own.ids[i] != m_played && m_new->chainLiberties[own.ids[i]] == 1)
                ownInAtari = true;
            mostLiberties = std::max<int>(mostLiberties, m_new->chainLiberties[own.ids[i]]);
        }
        // Here the last liberty is enclosed by own stones alone and no other own chain is in
        // atari, so the stone fills space its side already held. The bonus for touching two
        // opposing chains can still be added on top of the penalty.
        if (empty == 0 && opponent.count == 0 && !ownInAtari)
        {
            if (mostLiberties > 2 || (mostLiberties == 2 && !m_new->koActive))
            {
                value -= W(65);
                singleStoneScored = true;
            }
            bool attackerBonus = !targetMoved && m_targetChains.count >= 2;
            bool targetBonus = false;
            if (targetMoved && m_attackerChains.count >= 2)
                for (SolverPoint d : kSides)
                {
                    int n = SolverCellOf(Step(p, d));
                    if (m_new->cells[n] == m_attacker && m_next.chainStatus[m_new->chainOf[n]] >= 21)
                        targetBonus = true;
                }
            if (attackerBonus || targetBonus)
            {
                value += W(88);
                singleStoneScored = true;
            }
        }
    }
    // The offset of 3 keeps the term positive for small growth in the candidate list. Going from 8
    // to 6 candidates gives 5 times W(36), and growing by 3 gives zero.
    value += (m_problem.candidates.count - m_next.candidates.count + 3) * W(36);
    // Colours are opposite signs, so the product is +1 for a target move and -1 for an attacker
    // move: more wall points help the target side and count against the attacker.
    value += static_cast<int16_t>((m_next.wallPoints.count - m_problem.wallPoints.count) * W(85) * m_target * m_t.side);
    if (!m_new->koActive)
    {
        // Each point is worth W(64) up to W(71) points, then steadily less until the curve goes
        // flat. If W(64) were 8 and both W(71) and W(72) were 4, then 4, 5, 6 and 8 points would
        // give 32, 38, 42 and 44.
        auto f = [&](int n)
        {
            int t = std::min(n, W(71) + W(72));
            int d = std::max(0, t - W(71));
            return W(64) * t - (W(72) != 0 ? (d * (d + 1) / 2 * W(64)) / W(72) : 0);
        };
        int current = m_problem.outerPointCount;
        // The change is limited to 6 points either way, so one move that opens or closes a large
        // area does not swamp the other terms.
        int m = std::clamp<int>(m_next.outerPointCount, current - 6, current + 6);
        value += (f(current) - f(m)) * m_attacker * m_t.side;
    }
    value += ShapeTerms(singleStoneScored);
    // The floor of -29999 keeps a bad score out of the marker range, where it would read as an
    // exclusion, and the ceiling stays within 16 bits.
    Value() = static_cast<int16_t>(std::clamp(value, -29999, 32000));
    m_t.done = false;
}

// The terms of the local shape around the played stone, in the order they are added.
int Trial::ShapeTerms(bool singleStoneScored) const
{
    const bool targetMoved = m_t.side == m_target;
    int value = RunsTerm() + ContactTerms() + LibertyTerms(singleStoneScored) + LibertyGainTerm();
    if (targetMoved && m_libs == 1 && m_stones > 1)
        value -= W(87) * std::min(m_stones, 3);
    if (!targetMoved && m_next.chainStatus[m_played] > kWallChain)
        value += W(89) * m_attackerChains.count;
    if (m_libs >= 3 && m_stones == 1)
        value += W(69);
    return value + SelfAtariTerm();
}

// A target stone that splits its open surroundings into runs reaching the area's boundary.
int Trial::RunsTerm() const
{
    if (m_t.side != m_target)
        return 0;
    SolverNeighbourRuns runs;
    SolverPointList<8> open;
    SolverPointList<8> closed;
    ScanNeighbourRuns(m_t.move.x, m_t.move.y, m_t.side, m_new->cells, runs, open, closed);
    if (runs.count < 2)
        return 0;
    int reaching = 0;
    for (int r = 1; r <= runs.count; ++r)
    {
        // A run ends just before the next one starts, and the last ends with the list. Starts at 1
        // and 4 with six open points give 1 to 3 and 4 to 6.
        const int end = r < runs.count ? runs.start[r + 1] - 1 : open.count;
        for (int i = runs.start[r]; i <= end; ++i)
            if (GetPackedCell(open[i].x, open[i].y, m_next.area) == kAreaBoundary)
            {
                ++reaching;
                break;
            }
    }
    // The first run that reaches the boundary earns nothing; three reaching runs give twice W(65).
    return std::max(0, W(65) * (reaching - 1));
}

// Diagonal contacts and cuts when nothing was captured, and the chains the move captured.
int Trial::ContactTerms() const
{
    const SolverPoint p = m_t.move;
    const bool attackerMoved = m_t.side == m_attacker;
    // Counts how far two chains fall below 4 liberties each. Chains with 1 and 2 liberties give 3
    // + 2 = 5.
    auto shortfall = [&](int a, int b)
    {
        return std::max(0, 4 - m_new->chainLiberties[a]) + std::max(0, 4 - m_new->chainLiberties[b]);
    };
    // An attacker move always qualifies, while a target move needs at least one of the two chains
    // at status 21 or higher.
    auto contested = [&](int a, int b)
    {
        return attackerMoved || m_next.chainStatus[a] >= 21 || m_next.chainStatus[b] >= 21;
    };
    int value = 0;
    if (m_new->captureBalance == m_old.captureBalance)
    {
        for (SolverPoint d : {MakeSolverPoint(1, 1), MakeSolverPoint(1, -1), MakeSolverPoint(-1, 1),
                              MakeSolverPoint(-1, -1)})
        {
            const SolverPoint a = MakeSolverPoint(p.x + d.x, p.y);
            const SolverPoint b = MakeSolverPoint(p.x, p.y + d.y);
            if (!IsOpponentStone(a) || !IsOpponentStone(b))
                continue;
            const int chainA = m_new->chainOf[SolverCellOf(a)];
            const int chainB = m_new->chainOf[SolverCellOf(b)];
            // Two sides held by the same chain mean the stone cuts nothing and costs W(63).
            // Between different chains, an own stone on the diagonal makes it a cut, weighted by
            // their shortage of liberties but by no less than 4.
            if (chainA == chainB)
                value -= W(63);
            else if (m_new->cells[SolverCellOf(Step(p, d))] == m_t.side && contested(chainA, chainB))
                value += W(77) * std::max(4, shortfall(chainA, chainB));
        }
        const SolverPoint pairs[2][2] = {{{static_cast<int16_t>(p.x - 1), p.y}, {static_cast<int16_t>(p.x + 1), p.y}},
                                         {{p.x, static_cast<int16_t>(p.y - 1)}, {p.x, static_cast<int16_t>(p.y + 1)}}};
        for (const auto& pair : pairs)
        {
            if (!IsOpponentStone(pair[0]) || !IsOpponentStone(pair[1]))
                continue;
            const int chainA = m_new->chainOf[SolverCellOf(pair[0])];
            const int chainB = m_new->chainOf[SolverCellOf(pair[1])];
            if (chainA != chainB && contested(chainA, chainB))
            {
                value += W(82) * std::max(5, shortfall(chainA, chainB));
                // Only the first qualifying pair of opposite sides is scored, so a stone between
                // four chains is not paid twice.
                break;
            }
        }
    }
    // An opposing chain that touched the point before and no longer does has been captured. With
    // an active ko the reward is withheld.
    if (!m_new->koActive)
    {
        const SolverChainSet8& before = attackerMoved ? m_targetChains : m_attackerChains;
        SolverChainSet8 after;
        NeighbourChainsOfColour(*m_new, p, -m_t.side, after);
        for (int i = 1; i <= before.count; ++i)
            if (!ByteSetContains(after, before.ids[i]))
                value += attackerMoved ? W(86) : W(78);
    }
    return value;
}

// The played chain's liberties against those of the opponent chains it touches.
int Trial::LibertyTerms(bool singleStoneScored) const
{
    const bool targetMoved = m_t.side == m_target;
    int value = 0;
    SolverChainSet8 opponents;
    NeighbourChainsOfColour(*m_new, m_t.move, -m_t.side, opponents);
    // The comparison is dropped for a lone stone that Refine has already scored, so its lack of
    // liberties is not counted twice.
    if (!m_new->koActive && !singleStoneScored)
        for (int i = 1; i <= opponents.count; ++i)
        {
            const int chain = opponents.ids[i];
            if (targetMoved && m_next.chainStatus[chain] < 11)
                continue;
            // A chain without liberties inside the problem (its liberties may all lie
            // outside) weighs as one with a single liberty.
            const int l = m_new->chainLiberties[chain];
            // If W(84) were 12, 3 liberties against 2 would add 6 and 2 against 3 would take away
            // 6. A tie counts against the mover, and from 4 liberties up neither branch applies.
            if (m_libs > l && l < 4)
                value += W(84) / std::max(l, 1);
            else if (m_libs <= l && m_libs < 4)
                value -= W(84) / std::max(m_libs, 1);
        }
    if (targetMoved && m_libs >= 3 && GetPackedCell(m_t.move.x, m_t.move.y, m_problem.area) == kAreaInner)
        for (int i = 1; i <= opponents.count; ++i)
        {
            const int chain = opponents.ids[i];
            if (m_next.chainStatus[chain] == kWallChain && m_new->chainLiberties[chain] == 1 &&
                m_new->chainStones[chain] >= 3)
                value += W(75);
        }
    return value;
}

// What the played stone adds to the liberties of the own chains it joins. The move step
// changes no other chain of the mover, so the played chain is the one examined.
int Trial::LibertyGainTerm() const
{
    if (m_t.side == m_attacker && m_next.chainStatus[m_played] < 21)
        return 0;
    const SolverChainSet8& ownBefore = m_t.side == m_target ? m_targetChains : m_attackerChains;
    // Going from 2 liberties to 4 gives (5 * W(91) + W(90)) / 2, so chains that were short gain
    // most. A chain without liberties yields 0, which also avoids a division by zero.
    auto gain = [&](int l) { return l > 0 ? ((m_libs - l + 3) * W(91) + W(90)) / l : 0; };
    const bool existed = ByteSetContains(ownBefore, m_played);
    // When the chain kept its number and grew by one stone, it was simply extended, and a single
    // gain covers it.
    if (existed && m_old.chainStones[m_played] + 1 == m_stones)
        return gain(m_old.chainLiberties[m_played]);
    int value = 0;
    if (existed)
    {
        // After a join under an existing number the gain is added per neighbouring stone, so a
        // chain that touches the point from two sides counts twice. The loop further down counts
        // each chain once.
        for (SolverPoint d : kSides)
        {
            const int n = SolverCellOf(Step(m_t.move, d));
            if (m_old.cells[n] == m_t.side)
                value += gain(m_old.chainLiberties[m_old.chainOf[n]]);
        }
        return value;
    }
    for (int i = 1; i <= ownBefore.count; ++i)
        value += gain(m_old.chainLiberties[ownBefore.ids[i]]);
    return value;
}

// An attacker stone played into atari: a throw-in that the target side cannot use is worth
// something, one that it simply takes is not.
int Trial::SelfAtariTerm() const
{
    if (m_t.side != m_attacker || m_stones != 1 || m_libs != 1)
        return 0;
    SolverChainSet8 opponents;
    NeighbourChainsOfColour(*m_new, m_t.move, -m_t.side, opponents);
    bool opponentShort = false;
    for (int i = 1; i <= opponents.count; ++i)
        if (m_new->chainLiberties[opponents.ids[i]] < 2)
            opponentShort = true;
    // With no neighbour in atari and at most one opposing chain touched, the stone threatens
    // nothing and is simply penalised.
    if (!opponentShort && opponents.count <= 1)
        return -W(67);
    if (m_new->koActive)
        return 0;
    // The fourth side is the default and is used when none of the first three is empty.
    SolverPoint last = Step(m_t.move, kSides[3]);
    for (int i = 0; i < 3; ++i)
        if (m_new->cells[SolverCellOf(Step(m_t.move, kSides[i]))] == kSolverEmpty)
        {
            last = Step(m_t.move, kSides[i]);
            break;
        }
    uint8_t empty = 0;
    SolverChainSet8 own;
    SolverChainSet8 around;
    CollectNeighbourChains(m_t.side, last, *m_new, empty, own, around);
    // The opponent has an answer if the last liberty has an empty point beside it or borders an
    // opposing chain whose liberties are not exactly 1. Only without one is the throw-in worth
    // W(68).
    bool answered = empty > 0;
    for (int i = 1; i <= around.count; ++i)
        if (m_new->chainLiberties[around.ids[i]] != 1)
            answered = true;
    return answered ? -W(67) : W(68);
}

} // namespace

// Leaves the result in the trial, the next problem and the ply's record. Finish must run while the
// object still holds the new position, and only for a reached verdict. The caller's wall list is
// back at its old top on return.
void TrySolverMove(SolverTrial& trial, const SolverPosition& position, SolverProblem& problem, SolverProblem& next,
                   SolverWallList& wallList, SolverPlyStack& stack, const SolverHeuristics& heuristics)
{
    Trial run(trial, position, problem, next, wallList, stack, heuristics);
    run.Run();
    if (trial.done)
        run.Finish();
}
