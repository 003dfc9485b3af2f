// The play-out after a decided solve: the line both sides play, taken from the transposition
// table where it knows a move and from nested solves where it does not.
#include "engine/solver/SolverExpand.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverLife.h"
#include "engine/solver/SolverMove.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverPly.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"
#include "engine/solver/SolverStatic.h"

#include <algorithm>

namespace {

// Extends a decided solve into a line of alternating moves, playing each one on the real position
// as it is recorded. Run loops over Step, which asks the transposition table first, then a nested
// solve, then the static life and attack tests, until one of them settles the step. Append adds
// each further move, and m_keys keeps the hash after every entry so that a repeated position ends
// the line. PlayOutSolution runs this on its own copy of the problem and afterwards rewinds the
// moves and wall boards, which the class itself does not do.
class PlayOut
{
public:
    PlayOut(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList, SolverOutcome& outcome,
            const SolverHeuristics& heuristics, int16_t& value, uint32_t nodeLimit, uint32_t& nodeCounter,
            SolverStop* stop)
        : m_position(position), m_problem(problem), m_walls(wallList), m_outcome(outcome), m_h(heuristics),
          m_value(value), m_nodeLimit(nodeLimit), m_nodeCounter(nodeCounter), m_stop(stop)
    {
    }

    void Run(int rootColour, SolverTimer& timer, int moveLimit, uint32_t timeLimit);

private:
    void Step(int mover, int64_t remaining, int moveLimit);
    bool TableStep(int mover);
    bool NestedStep(int mover, int64_t remaining, int moveLimit, int8_t koBefore);
    void FavouredStep(int mover);
    void OtherStep(int mover);
    void Append(SolverPoint p, int mover);
    bool IsKeyNew(uint32_t key) const;
    bool Confirm(int colour, SolverPoint& move);
    // A node-limited solve ends its line where its nodes run out, as a timed one ends where
    // its time does: the nested solves count into the same counter.
    bool NodesUsedUp() const { return m_nodeLimit != 0 && m_nodeCounter >= m_nodeLimit; }

    SolverPosition& m_position;
    SolverProblem& m_problem;
    SolverWallList& m_walls;
    SolverOutcome& m_outcome;
    const SolverHeuristics& m_h;
    int16_t& m_value;
    const uint32_t m_nodeLimit;
    uint32_t& m_nodeCounter;
    SolverStop* m_stop;
    int m_root = 0;
    // 0 without a ko, else the side that lost the solve: the root colour when it lost, its
    // opponent when it won.
    int m_favoured = 0;
    int m_step = 0;
    bool m_stopped = false;
    // Entry i is the hash after i moves and entry 0 the start, hence one slot more than the line
    // can hold.
    uint32_t m_keys[kSolverOutcomeMoves + 1] = {};
};

bool PlayOut::IsKeyNew(uint32_t key) const
{
    for (int i = 0; i < m_step && i <= kSolverOutcomeMoves; ++i)
        if (m_keys[i] == key)
            return false;
    return true;
}

// Tells whether static analysis already gives colour its goal. Both tests use one scale: below 4
// counts for the target side, 4 and above for the attacker. move gets the first suggestion, at
// index 1 because these lists start there, or stays a pass.
bool PlayOut::Confirm(int colour, SolverPoint& move)
{
    move = SolverPass();
    if (colour == m_problem.targetColour)
    {
        SolverChainSet<kSolverProblemSetCapacity> working;
        SolverPointList<10> moves;
        SolverLifeAnswer life = RunSolverStaticLife(m_position, m_problem.targets, working, m_problem.chainStatus,
                                                    colour, m_problem, moves);
        if (moves.count > 0)
            move = moves[1];
        return life.result < 4;
    }
    SolverStaticAttack attack = StaticAttackTest(colour, m_problem, m_position, m_walls, 2, false);
    if (attack.moves.count > 0)
        move = attack.moves[1];
    return attack.result >= 4;
}

void PlayOut::Append(SolverPoint p, int mover)
{
    int16_t& moveCount = m_outcome.moveCount;
    // A second pass in a row, or a move beyond the full line, ends the play-out without being
    // recorded.
    if ((moveCount > 0 && IsSolverPass(m_outcome.moves[moveCount - 1]) && IsSolverPass(p)) ||
        moveCount >= kSolverOutcomeMoves)
    {
        m_stopped = true;
        return;
    }
    m_outcome.moves[moveCount++] = p;
    uint32_t status = 0;
    ExecuteSolverMove(mover, p.x, p.y, m_position, m_position, m_problem, m_problem, m_walls, m_step, status, true,
                      false);
    // A move that repeats a position stays in the line but is its last.
    if (!IsSolverPass(p) && !IsKeyNew(m_position.hashKey))
        m_stopped = true;
    m_keys[moveCount] = m_position.hashKey;
}

bool PlayOut::TableStep(int mover)
{
    const int8_t koBefore = m_position.koBalance;
    // The probe borrows a shifted ko balance: without a favoured side, or when the mover is
    // favoured, it adds ten in the mover's direction. From balance 1, mover 1 asks at 11 and mover
    // -1 at -9. The unfavoured side asks at 0. The real balance returns right after the probe.
    if (m_favoured == 0 || m_favoured == mover)
        m_position.koBalance = static_cast<int8_t>(m_position.koBalance + 10 * mover);
    else
        m_position.koBalance = 0;
    SolverTableProbe entry;
    bool hit = ProbeSolverTable(mover, m_position.hashKey, m_position.koBalance, entry);
    m_position.koBalance = koBefore;
    const bool openForMover = mover == kSolverBlack ? entry.blackOpen : entry.whiteOpen;
    const bool usable = hit && !(entry.swapped && IsSolverPass(entry.move)) && !(m_step >= 2 && openForMover);
    if (!usable || entry.swapped)
        return false;
    // A stored pass is checked statically: if the mover already has its goal the line ends here,
    // otherwise the pass is played and the line goes on.
    if (IsSolverPass(entry.move))
    {
        SolverPoint ignored;
        if (Confirm(mover, ignored))
            m_stopped = true;
        else
            Append(SolverPass(), mover);
        return true;
    }
    if (m_position.cells[SolverCellOf(entry.move)] == kSolverEmpty)
    {
        Append(entry.move, mover);
        return true;
    }
    m_stopped = true;
    return false;
}

bool PlayOut::NestedStep(int mover, int64_t remaining, int moveLimit, int8_t koBefore)
{
    SolverLimits limits;
    limits.noAlternatives = 1;
    limits.timeLimit = static_cast<uint32_t>(remaining);
    limits.nodeLimit = m_nodeLimit;
    // With moveLimit 10, step 3 gives depth 8. At step 10 the depth would be 1 and is raised to 3.
    int depth = moveLimit - m_step + 1;
    limits.depthLimit = static_cast<int16_t>(depth < 2 ? depth + 2 : depth);
    SolverOutcome nested;
    uint32_t timeUsed = 0;
    int16_t madeAt = 0;
    if (m_walls != nullptr)
    {
        madeAt = m_walls->madeAtPly;
        // The board on top counts as made at ply 0 during the nested solve. Its own ply is put
        // back only if the same board is still on top afterwards.
        m_walls->madeAtPly = 0;
    }
    SolverWallBoard* head = m_walls;
    SolveLifeAndDeath(static_cast<int16_t>(mover), m_position, m_problem, m_walls, m_h, nested, limits, timeUsed,
                      m_value, m_stop, m_nodeCounter);
    if (m_walls != nullptr && m_walls == head)
        m_walls->madeAtPly = madeAt;
    if (m_value == 3 || m_value == 6 || m_value == 1000)
    {
        // Returning true with nothing appended keeps Step from falling through to the static
        // steps.
        m_stopped = true;
        return true;
    }
    // The mover loses outright, so this line of play is left to the static steps.
    if (!nested.rootWins && nested.koLevel == 0)
        return false;
    SolverPoint first = nested.moveCount > 0 ? nested.moves[0] : SolverPass();
    const int16_t count = m_outcome.moveCount;
    // Refuses to retake the ko when the balance stands against the mover, or when the mover's own
    // previous move, two entries back, was on the same point.
    if (m_position.koActive && first == MakeSolverPoint(m_position.koX, m_position.koY) &&
        (mover * koBefore < 0 || (count >= 2 && m_outcome.moves[count - 2] == first)))
        return false;
    Append(first, mover);
    return true;
}

void PlayOut::FavouredStep(int mover)
{
    SolverPoint move;
    if (!Confirm(mover, move))
    {
        // The goal is not yet certain, so the favoured side passes and play continues.
        Append(SolverPass(), mover);
        return;
    }
    m_stopped = true;
    if (!IsSolverPass(move))
        Append(move, mover);
    else if (m_step == 1)
        Append(SolverPass(), mover);
}

void PlayOut::OtherStep(int mover)
{
    SolverPoint ignored;
    if (Confirm(-mover, ignored))
    {
        m_stopped = true;
        return;
    }
    // This equals koLevel times the favoured colour: at level 2 with root 1 it is 2 after a loss
    // and -2 after a win.
    int threshold = m_outcome.koLevel * m_root;
    if (m_outcome.rootWins)
        threshold = -threshold;
    SolverPoint best = SolverPass();
    int bestDepth = -1;
    // A copy, so the loop is unaffected by calls that receive the problem.
    const SolverPointList<140> candidates = m_problem.candidates;
    for (int i = 1; i <= candidates.count; ++i)
    {
        SolverPoint c = candidates[i];
        char reason = ' ';
        if (!IsLegalSolverMoveWithKo(mover, c.x, c.y, m_position, reason) ||
            FilterSolverMove(c, m_position, mover, m_problem, m_walls ? m_walls->codes : SolverBorderMap))
            continue;
        const int8_t koBefore = m_position.koBalance;
        SolverMoveEffects effects;
        SolverTrialMove trial(m_position, mover, c.x, c.y, effects);
        if (!trial.Played())
            continue;
        m_position.koBalance = static_cast<int8_t>(threshold);
        SolverTableProbe entry;
        // The entry is for the opponent to move, and its value may not favour the opponent beyond
        // the threshold. With threshold 2, mover 1 needs a value of at least 2, mover -1 at most
        // 2.
        bool qualifies = ProbeSolverTable(-mover, m_position.hashKey, m_position.koBalance, entry) &&
                         !entry.swapped && entry.depth >= 1 && entry.value * -mover <= threshold * -mover &&
                         IsKeyNew(m_position.hashKey);
        m_position.koBalance = koBefore;
        // The deepest entry wins and a tie keeps the earlier candidate. If none qualifies, best is
        // still a pass.
        if (qualifies && entry.depth > bestDepth)
        {
            bestDepth = entry.depth;
            best = c;
        }
    }
    Append(best, mover);
}

void PlayOut::Step(int mover, int64_t remaining, int moveLimit)
{
    if (m_value >= 1000)
    {
        m_stopped = true;
        return;
    }
    m_value = 0;
    const int8_t koBefore = m_position.koBalance;
    if (TableStep(mover))
        return;
    // At step 1 no move has been played yet, so a nested solve would start from the unchanged
    // position.
    if (m_step >= 2 && NestedStep(mover, remaining, moveLimit, koBefore))
        return;
    if (mover == m_favoured)
        FavouredStep(mover);
    else
        OtherStep(mover);
}

void PlayOut::Run(int rootColour, SolverTimer& timer, int moveLimit, uint32_t timeLimit)
{
    m_root = rootColour;
    m_keys[0] = m_position.hashKey;
    m_favoured = m_outcome.koLevel == 0 ? 0 : (m_outcome.rootWins ? -rootColour : rootColour);
    int mover = rootColour;
    // Without a first move worth keeping, the line starts empty with the root colour to move.
    if ((!m_outcome.rootWins && m_outcome.koLevel == 0) || m_outcome.moveCount == 0)
    {
        m_outcome.moveCount = 0;
        m_step = 0;
    }
    else
    {
        // The search's own first move stays at the head of the line.
        m_outcome.moveCount = 1;
        SolverPoint first = m_outcome.moves[0];
        uint32_t status = 0;
        ExecuteSolverMove(rootColour, first.x, first.y, m_position, m_position, m_problem, m_problem, m_walls, 1,
                          status, true, false);
        m_keys[1] = m_position.hashKey;
        m_step = 1;
        mover = -rootColour;
    }
    timer.Update();
    // Signed 64-bit arithmetic makes an overrun negative, which ends the loop; unsigned
    // subtraction would wrap to a huge remainder.
    int64_t remaining = static_cast<int64_t>(timeLimit) - timer.elapsed;
    while (!m_stopped && m_value != 1000 && remaining > 0 && !NodesUsedUp() && m_step < moveLimit &&
           m_problem.targets.count > 0)
    {
        ++m_step;
        const int16_t before = m_value;
        Step(mover, remaining, moveLimit);
        // Step resets the value to 0, so the larger one is carried over for the caller.
        m_value = std::max(before, m_value);
        timer.Update();
        remaining = static_cast<int64_t>(timeLimit) - timer.elapsed;
        mover = -mover;
    }
    // Trailing passes are trimmed, but the first entry always stays. After an outright root win
    // the move before the pass goes too: A, B, pass becomes A.
    while (m_outcome.moveCount > 1 && IsSolverPass(m_outcome.moves[m_outcome.moveCount - 1]))
    {
        --m_outcome.moveCount;
        if (m_outcome.rootWins && m_outcome.koLevel == 0 && m_outcome.moveCount > 1)
            --m_outcome.moveCount;
    }
}

} // namespace

void PlayOutSolution(int rootColour, SolverPosition& position, SolverProblem problemCopy, SolverWallList& wallList,
                     SolverWallBoard* savedHead, SolverOutcome& outcome, const SolverHeuristics& heuristics,
                     SolverTimer& timer, int16_t& value, int moveLimit, uint32_t timeLimit, uint32_t nodeLimit,
                     uint32_t& nodeCounter, SolverStop* stop)
{
    SolverUndoFrame* savedUndo = position.undoStack;
    // Nested solves share these global flags, so the caller's findings are saved here and put back
    // after the play-out.
    const uint8_t koSeen = SolverKoRepetitionSeen;
    const uint8_t plainSeen = SolverPlainRepetitionSeen;
    PlayOut playOut(position, problemCopy, wallList, outcome, heuristics, value, nodeLimit, nodeCounter, stop);
    playOut.Run(rootColour, timer, moveLimit, timeLimit);
    // Takes back moves until the caller's newest undo frame is on top again.
    while (position.undoStack != savedUndo && position.undoStack != nullptr)
        UndoSolverMove(position);
    SolverKoRepetitionSeen = koSeen;
    SolverPlainRepetitionSeen = plainSeen;
    // Drops the boards pushed above the caller's head; the oldest board is never popped.
    while (wallList != nullptr && wallList != savedHead && wallList->older != nullptr)
        PopSolverWallBoard(wallList);
}
