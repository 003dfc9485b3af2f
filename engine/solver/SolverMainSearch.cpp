// The main search: passes over growing ko balances, the depth-first loop over the ply stack,
// the refutation heuristic, the pass rule, the limits and the repetition re-solves.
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
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Stored as a depth bound when the depth limit did not cut the pass. As the largest uint8_t it
// loses to a real bound in std::min, so a cut at any balance survives merging. FillSolverOutcome
// casts it to int8_t, where 255 reads as -1, and casts back before comparing.
constexpr uint8_t kNotCut = 255;
// A caller that enters with this status gets it back: Solve does not clear it, and neither a
// failed move nor a reached limit overwrites it. Since it is at least 2, Backtrack stores nothing
// in the table and PassEnd stops after the first pass.
constexpr int16_t kKeptStatus = 1000;

// The line of one colour that lost on a ko, kept so that the next pass can replay it.
struct SavedVariation
{
    // A length of 0 is a real saved line: the loss was found at the root, so the next pass replays
    // no moves.
    int16_t length = -1;  // -1: none
    char kind = 'a';      // 'a' continue below the line, 'n' restart at the root checks
    // Whole records are copied, including the problem pointer. PassEnd puts the stack's own
    // pointer back after restoring a record.
    SolverPly plies[kSolverMaxPly + 1];  // plies[i] holds ply i
};

// States of the search loop. Each step method returns the state to run next, so going deeper or
// back changes m_p and not the C++ call depth.
enum class Step
{
    Enter,
    NextMove,
    LaterTrial,
    Refute,
    PassEnd,
    RootChecks,
    Done
};

// Depth-first search without recursion. Enter expands a ply, FirstTrial and LaterTrial play its
// current move, and a finished node goes through Backtrack, which moves two plies up to the
// loser's previous move. Refute may then reorder that ply's list before NextMove goes on. When m_p
// falls to 0 the opponent of the root colour has lost, and at -1 the root colour has lost; PassEnd
// reads the result from that.
class MainSearch
{
public:
    MainSearch(int rootColour, SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
               const SolverHeuristics& heuristics, SolverOutcome& outcome, SolverLimits limits, int16_t& status,
               SolverStop* stop, uint32_t& nodeCounter)
        : m_root(rootColour), m_position(position), m_problem(problem), m_walls(wallList), m_h(heuristics),
          m_outcome(outcome), m_limits(limits), m_status(status), m_stop(stop), m_nodeCounter(nodeCounter)
    {
    }

    uint32_t Solve();

private:
    SolverPly& Ply(int p) { return m_stack->Record(p); }
    // Odd plies belong to the root colour. This also holds for ply -1, since -1 & 1 is 1, so
    // ColourAt(-1) is the root colour, as Backtrack needs when the root side loses.
    int ColourAt(int p) const { return (p & 1) ? m_root : -m_root; }
    SolverMoveEntry& Entry(int p, int i) { return Ply(p).moves[i]; }
    // Move lists start at index 1 and current counts down, so the entry at the top is tried first
    // and current 0 means that no move is left. Callers must know that current is above 0.
    SolverMoveEntry& MoveOf(int p) { return Entry(p, Ply(p).current); }
    // ProblemAt(p - 1) is the problem that ply p moves in; for ply 1 that is the caller's root
    // problem.
    SolverProblem& ProblemAt(int p) { return p <= 0 ? m_problem : *Ply(p).problem; }
    SavedVariation& Saved(int colour) { return colour == kSolverBlack ? m_saved[0] : m_saved[1]; }
    void Trace(const char* text) const
    {
        if (m_limits.trace)
            std::fputs(text, stdout);
    }

    void SetUpPass();
    void FinishSolve();
    void Repetitions();
    bool AskAboutCycles(uint8_t& done, uint8_t& depends, uint8_t& seen, uint8_t& swapped, const SolverKoSummary& kept);
    Step RunPass(Step start);

    Step RootChecks();
    Step Enter();
    Step FirstTrial();
    Step LeafCheck();
    Step NextMove();
    Step LaterTrial();
    Step Refute();
    Step PassEnd();
    Step Abandon(bool limit);

    // Plays the move of ply p into ply p's problem and takes the position's values into the
    // record; false when the move step reports a status that ends the search.
    bool PlayPlyMove(int p);
    void TakeBack();
    void UnwindAll();
    void Backtrack(int from);
    void ApplyPassRule(int colour, int p, bool limitReached);
    bool CheckStaticResult(int mover, int tested, int p);
    void SaveVariation(char kind, int ply, int colour, bool flagBlack, bool flagWhite, bool limitReached);
    void CountLeafLostBy(int colour);
    // Makes room for one more move at ply p: the move at current goes to the top of the list.
    bool InsertAtCurrent(int p);

    const int m_root;
    SolverPosition& m_position;
    SolverProblem& m_problem;
    SolverWallList& m_walls;
    const SolverHeuristics& m_h;
    SolverOutcome& m_outcome;
    SolverLimits m_limits;
    int16_t& m_status;
    SolverStop* m_stop;
    uint32_t& m_nodeCounter;

    std::unique_ptr<SolverPlyStack> m_stack = std::make_unique<SolverPlyStack>();
    std::unique_ptr<SavedVariation[]> m_saved = std::make_unique<SavedVariation[]>(2);
    SolverTimer m_timer;
    // Undo frame and wall board found on entry. Taking back and popping stop here, so moves and
    // boards that the caller had already made stay in place.
    SolverUndoFrame* m_entryUndo = nullptr;
    SolverWallBoard* m_entryHead = nullptr;
    int m_attacker = 0;
    int m_defender = 0;
    int m_p = 0;
    int m_colour = 0;
    int8_t m_passKoBalance = 0;
    int m_depthLimit = 0;
    int m_widthLimit = 0;
    int m_prune44 = 0;
    int m_prune45 = 0;
    int m_prune46 = 0;
    // Tallies of decided leaves for each loser. They run through all passes of a solve, and
    // Abandon uses them to estimate a winner when the search is cut off.
    uint32_t m_lostByDefender = 0;
    uint32_t m_lostByAttacker = 0;
    uint32_t m_solveNodes = 0;
    SolverMoveEntry m_rootMoves[kSolverMoveEntries];
    int m_rootCount = 0;
    uint8_t m_distance[kSolverCells] = {};
    SolverKoSummary m_summary;
    bool m_inserted = false;
    // A table result below the move being tried rests on a repetition; starts clear in every solve.
    bool m_history = false;
    bool m_depthReport = false;
    bool m_reSolving = false;
    int m_staticMoves = 0;
};

// The list holds count moves followed by extraCount extras. With count 5, extraCount 2 and current
// 3, count becomes 6, the first extra goes from slot 6 to slot 8, and the move in slot 3 goes to
// slot 6. Slot 3 is then free for the caller to fill, and the displaced move is above current, so
// it is not tried again.
bool MainSearch::InsertAtCurrent(int p)
{
    SolverPly& ply = Ply(p);
    if (ply.count + ply.extraCount + 1 > kSolverCandidateLimit)
        return false;
    ++ply.count;
    ply.moves[ply.count + ply.extraCount] = ply.moves[ply.count];
    ply.moves[ply.count] = ply.moves[ply.current];
    return true;
}

void MainSearch::TakeBack()
{
    if (m_position.undoStack != m_entryUndo)
        UndoSolverMove(m_position);
}

void MainSearch::UnwindAll()
{
    while (m_position.undoStack != m_entryUndo && m_position.undoStack != nullptr)
        UndoSolverMove(m_position);
}

void MainSearch::CountLeafLostBy(int colour)
{
    if (colour == m_attacker)
        ++m_lostByAttacker;
    else
        ++m_lostByDefender;
}

// Ply p's problem is built from that of ply p - 1, so the board must stand right after the
// previous ply's move. The values copied into the record serve the repetition checks and the table
// stores after the move has been taken back.
bool MainSearch::PlayPlyMove(int p)
{
    SolverPly& ply = Ply(p);
    SolverPoint move = MoveOf(p).point;
    SolverProblem& next = ply.problem != nullptr ? *ply.problem : m_stack->ProblemOf(p);
    uint32_t moveStatus = 0;
    ExecuteSolverMove(ColourAt(p), move.x, move.y, m_position, m_position, ProblemAt(p - 1), next, m_walls, p,
                      moveStatus, true, false);
    ply.koBalance = m_position.koBalance;
    ply.koPoint = m_position.koActive ? MakeSolverPoint(m_position.koX, m_position.koY) : SolverPass();
    ply.captureBalance = m_position.captureBalance;
    ply.hashKey = m_position.hashKey;
    ply.storable = 1;
    if (moveStatus < 2)
        return true;
    if (m_status != kKeptStatus)
        m_status = static_cast<int16_t>(moveStatus);
    return false;
}

// Does nothing unless the flag of the given colour is set. The ko flag is raised on the ply even
// when a line is already saved, but the first saved line stays until it is used or cleared.
void MainSearch::SaveVariation(char kind, int ply, int colour, bool flagBlack, bool flagWhite, bool limitReached)
{
    if (!((colour == kSolverBlack && flagBlack) || (colour == kSolverWhite && flagWhite)))
        return;
    if (colour == kSolverBlack)
        Ply(ply).koFlagBlack = 1;
    else
        Ply(ply).koFlagWhite = 1;
    SavedVariation& saved = Saved(colour);
    if (saved.length >= 0)
        return;
    // At the depth limit the line is not kept; m_depthReport tells LeafCheck to mark the node
    // unsure instead.
    if (limitReached)
    {
        m_depthReport = true;
        return;
    }
    saved.kind = kind;
    saved.length = static_cast<int16_t>(std::max(ply, 0));
    for (int i = 1; i <= saved.length; ++i)
        saved.plies[i] = Ply(i);
}

// Asks whether the tested side has already won with mover to play, working in the problem of ply p
// - 1. On success it counts a leaf lost by the other side and, if that loss hangs on a ko, saves
// the line for it. m_staticMoves is left for RootChecks, which accepts the root side's win only
// when it is 0.
bool MainSearch::CheckStaticResult(int mover, int tested, int p)
{
    m_staticMoves = 0;
    SolverProblem& problem = ProblemAt(p - 1);
    bool blackKo = false;
    bool whiteKo = false;
    bool success = false;
    if (tested == m_defender)
    {
        if (mover == problem.targetColour && QuickSolverLifeTest(m_position, problem, m_attacker))
            success = true;
        else
        {
            SolverChainSet<kSolverProblemSetCapacity> working;
            SolverPointList<10> moves;
            SolverLifeAnswer life = RunSolverStaticLife(m_position, problem.targets, working, problem.chainStatus,
                                                        mover, problem, moves);
            // Result codes below 4 mean that the target lives, and codes above 3 in the attack
            // test below mean that it dies.
            success = life.result < 4;
            // A life that the play-out reached only by moving first is not a life without a move.
            m_staticMoves = moves.count;
            blackKo = life.blackKo;
            whiteKo = life.whiteKo;
        }
        if (success)
            ++m_lostByAttacker;
    }
    else
    {
        // The test on current must come before MoveOf, because with current at 0 there is no move
        // to look at.
        bool shortcut = p >= 2 && Ply(p - 1).current > 0 && MoveOf(p - 1).tag != 0;
        SolverStaticAttack attack = StaticAttackTest(mover, problem, m_position, m_walls, 2, shortcut);
        m_staticMoves = attack.moves.count;
        success = attack.result > 3;
        blackKo = attack.blackKo;
        whiteKo = attack.whiteKo;
        if (success)
            ++m_lostByDefender;
    }
    if (!success)
        return false;
    if (m_limits.trace)
        std::printf("%5u", tested == m_defender ? m_lostByAttacker : m_lostByDefender);
    SaveVariation('n', p - 1, -tested, blackKo, whiteKo, false);
    return true;
}

// Resets the per-pass state at ko balance 0. It runs once per solve and once per repetition
// re-solve; passes at other balances are set up by PassEnd.
void MainSearch::SetUpPass()
{
    m_widthLimit = m_h.Word(41);
    int cap = m_h.Word(42);
    if (cap < m_depthLimit)
    {
        // Lowering the limit keeps it odd or even as it was: a limit of 10 with a cap of 7 becomes
        // 6, while a cap of 8 gives 8.
        bool parityDiffers = ((m_depthLimit - cap) & 1) != 0;
        m_depthLimit = parityDiffers ? cap - 1 : cap;
    }
    // The ply stack holds 62 plies; the limit keeps its parity.
    if (m_depthLimit > kSolverMaxPly)
        m_depthLimit = kSolverMaxPly - ((kSolverMaxPly - m_depthLimit) & 1);
    std::memset(m_distance, 0, sizeof m_distance);
    m_position.koBalance = 0;
    m_outcome.moveCount = 0;
    m_stack->ForgetProblems();
    m_passKoBalance = 0;
    m_summary = SolverKoSummary{};
    SolverPly& root = Ply(0);
    root.hashKey = m_position.hashKey;
    root.captureBalance = m_position.captureBalance;
    root.koPoint = m_position.koActive ? MakeSolverPoint(m_position.koX, m_position.koY) : SolverPass();
    root.koBalance = 0;
    m_stack->SetRootProblem(m_problem);
    root.current = 1;
    root.storable = 1;
    // Enter clears the ko flags of the ply below the one it enters, so those of plies 0 and 1 have
    // to be cleared here.
    for (int p : {0, 1})
    {
        Ply(p).koFlagBlack = 0;
        Ply(p).koFlagWhite = 0;
    }
    m_saved[0].length = -1;
    m_saved[1].length = -1;
}

// Tries to settle the problem without a search. If the root side has already won with no move
// needed, the answer is a pass; if the other side has won even with the root side to move, the
// root side has lost.
Step MainSearch::RootChecks()
{
    m_p = 1;
    if (CheckStaticResult(m_root, m_root, 1) && m_staticMoves == 0)
    {
        m_outcome.moves[0] = SolverPass();
        m_outcome.moveCount = 1;
        m_outcome.moveRank = 1;
        m_outcome.deepestPly = 1;
        m_rootCount = 0;
        m_p = 0;
        return Step::PassEnd;
    }
    if (CheckStaticResult(m_root, -m_root, 1))
    {
        m_rootCount = 0;
        m_outcome.moveRank = 1;
        // The value of m_p carries the verdict to PassEnd: -1 makes the root colour the loser, 0
        // its opponent.
        m_p = -1;
        return Step::PassEnd;
    }
    // Enter raises the ply and flips the colour first, so starting from ply 0 and the opponent's
    // colour yields ply 1 with the root side to move.
    m_p = 0;
    m_colour = -m_root;
    Trace(m_passKoBalance == 0 ? "start             " : "new start         ");
    return Step::Enter;
}

// Opens the next ply for the other colour. The generator leaves the number of moves in current,
// which becomes count. The node then ends at once if the expansion decided it, goes to its first
// move, or is left to LeafCheck.
Step MainSearch::Enter()
{
    m_colour = -m_colour;
    ++m_p;
    const int p = m_p;
    if (Ply(p).problem == nullptr)
        m_stack->ProblemOf(p);
    if (p < kSolverMaxPly)
    {
        Ply(p + 1).koFlagBlack = 0;
        Ply(p + 1).koFlagWhite = 0;
    }
    SolverExpansion expansion =
        GenerateSolverMoves(m_position, ProblemAt(p - 1), m_colour, p, m_h, m_walls, m_distance, *m_stack);
    SolverPly& ply = Ply(p);
    // A node with a move that could not be judged is cut short, as at the depth limit.
    ply.unsure = expansion.undecidedMove ? 1 : 0;
    ply.leafCount = 0;
    ply.count = ply.current;
    // With frozen candidates the width equals the move count, so Refute finds the list full and
    // adds no replies to it.
    ply.width = ProblemAt(p - 1).candidatesFrozen ? ply.current : static_cast<int16_t>(m_widthLimit);
    // True only for the first expansion of the root in a solve. The list is copied before
    // insertions change its order, because the answer's rank is counted in it. The top move serves
    // as a provisional answer until a pass finds a winning one.
    if (m_solveNodes == 0 && p == 1)
    {
        std::copy(std::begin(ply.moves), std::end(ply.moves), m_rootMoves);
        m_rootCount = ply.current;
        if (ply.current > 0)
        {
            m_outcome.moves[0] = MoveOf(1).point;
            m_outcome.moveCount = 1;
        }
    }
    ply.quickRefutations = 0;
    ply.refutationCount = 0;
    ply.childRefutationCount = 0;

    if (expansion.decided)
    {
        // The mover wins here. The node is given a single move, and a leaf record is written one
        // ply deeper, because Backtrack takes leaf count, depth and the unsure mark from the
        // record two plies below the one it returns to.
        CountLeafLostBy(expansion.outcome < 4 ? m_attacker : m_defender);
        ply.count = 1;
        ply.current = 1;
        SaveVariation('a', p - 1, -m_colour, ply.koFlagBlack, ply.koFlagWhite, false);
        ++m_p;
        if (m_p <= kSolverMaxPly)
        {
            Ply(m_p).leafCount = 1;
            Ply(m_p).depth = Ply(m_p - 1).depth;
            Ply(m_p).unsure = 0;
        }
        Backtrack(m_p);
        return Step::Refute;
    }
    if (ply.koFlagBlack || ply.koFlagWhite)
        SaveVariation('a', p - 1, m_colour, ply.koFlagBlack, ply.koFlagWhite, false);
    if (ply.current > ply.reservedFront && p < m_depthLimit)
        return FirstTrial();
    return LeafCheck();
}

Step MainSearch::FirstTrial()
{
    if (!PlayPlyMove(m_p))
        return Abandon(false);
    return Step::Enter;
}

// Handles a node that has no ordinary move to try or lies at the depth limit. It is won if the
// mover has already won statically; otherwise the pass rule may supply a move, and if nothing can
// be played the mover is counted as lost.
Step MainSearch::LeafCheck()
{
    const int p = m_p;
    const int mover = ColourAt(p);
    if (CheckStaticResult(mover, mover, p))
    {
        SolverPly& ply = Ply(p);
        // The win is recorded as a pass. Ply p takes over the values of the ply before it, with
        // the ko point taken out of the hash key, so that Backtrack stores the result under the
        // position after the pass.
        Entry(p, 1) = SolverMoveEntry{SolverPass(), 0};
        ply.current = 1;
        ply.hashKey = Ply(p - 1).hashKey;
        ply.captureBalance = Ply(p - 1).captureBalance;
        ply.koBalance = Ply(p - 1).koBalance;
        ply.storable = 1;
        // After a pass no ko point stands.
        if (m_position.koActive)
            UpdateSolverHash(0, m_position.koX, m_position.koY, ply.hashKey);
        ply.koPoint = SolverPass();
        ++m_p;
        if (m_p <= kSolverMaxPly)
        {
            Ply(m_p).depth = static_cast<uint8_t>(std::max<int>(Ply(m_p - 1).depth, m_p));
            Ply(m_p).leafCount = 1;
        }
        Backtrack(m_p);
        return Step::NextMove;
    }
    SolverPly& ply = Ply(p);
    m_depthReport = false;
    if (ply.current <= ply.reservedFront)
        ApplyPassRule(mover, p, p >= m_depthLimit);
    if (ply.current == 0)
    {
        if (m_depthReport)
            ply.unsure = 1;
    }
    else if (p < m_depthLimit)
        return FirstTrial();
    else
        ply.unsure = 1;

    CountLeafLostBy(mover);
    ply.leafCount = 1;
    ply.depth = static_cast<uint8_t>(std::max<int>(ply.depth, p - 1));
    bool unsure = ply.unsure != 0;
    TakeBack();
    Backtrack(p);
    // A cut-off loss proves no refutation, so Refute is skipped and the ply above goes straight on
    // to its next move.
    return unsure ? Step::NextMove : Step::Refute;
}

// Takes the next lower entry of the list. At the reserved front the pass rule gets its say, and
// once that leaves nothing the mover has lost and the result goes up two plies.
Step MainSearch::NextMove()
{
    if (m_p <= 0)
        return Step::PassEnd;
    const int p = m_p;
    m_colour = ColourAt(p);
    SolverPly& ply = Ply(p);
    --ply.current;
    if (ply.current > ply.reservedFront)
        return Step::LaterTrial;
    m_depthReport = false;
    ApplyPassRule(m_colour, p, false);
    if (ply.current > 0)
        return Step::LaterTrial;
    TakeBack();
    Backtrack(p);
    return Step::Refute;
}

// Plays a further move of a ply and tries to settle it from the table or by a repetition before
// entering the next ply. The limits are checked here and not in FirstTrial, so a first descent is
// not interrupted halfway.
Step MainSearch::LaterTrial()
{
    const int p = m_p;
    if (SolverLimitReached(m_timer, m_limits, m_stop, m_nodeCounter))
        return Abandon(true);
    ++m_nodeCounter;
    ++m_solveNodes;
    if (!PlayPlyMove(p))
        return Abandon(false);
    SolverPly& ply = Ply(p);
    const int mover = ColourAt(p);
    m_colour = -mover;
    SolverTableProbe entry;
    bool skip = false;
    if (ProbeSolverTable(m_colour, m_position.hashKey, m_position.koBalance, entry))
    {
        if (entry.swapped)
        {
            // The side to move loses there, so the move wins.
            SaveVariation('a', p - 1, mover, entry.whiteOpen, entry.blackOpen, false);
            // Stored depths count from the position, so the ply is added back. A line reaching ply
            // 9 below a move at ply 4 is stored as 5 and read here at ply 4 as 9 again.
            ply.depth = static_cast<uint8_t>(entry.depth + p);
            ++m_p;
            if (m_p <= kSolverMaxPly)
            {
                Ply(m_p).leafCount = 1;
                Ply(m_p).depth = Ply(m_p - 1).depth;
            }
            TakeBack();
            Backtrack(m_p);
            return Step::Refute;
        }
        bool whiteOpen = entry.whiteOpen;
        bool blackOpen = entry.blackOpen;
        if ((m_root == kSolverBlack && whiteOpen && !ply.koFlagBlack) ||
            (m_root == kSolverWhite && blackOpen && !ply.koFlagWhite))
            m_history = false;
        uint8_t loses = 0;
        uint8_t repeatPly = 0;
        if (CheckSolverRepetition(m_stack->Records(), ply.hashKey, ply.koBalance, p, m_colour, m_attacker, loses,
                                  repeatPly) &&
            !loses)
        {
            m_history = true;
            if (m_root == kSolverBlack)
                whiteOpen = false;
            else
                blackOpen = false;
        }
        if (blackOpen)
            ply.koFlagWhite = 1;
        else if (whiteOpen)
            ply.koFlagBlack = 1;
        else
            m_history = false;
        if (m_history)
        {
            // The verdict rests on the moves played on this path. The same position reached by
            // another path may have a different result, so neither record may go into the table.
            ply.storable = 0;
            Ply(p - 1).storable = 0;
        }
        skip = true;
    }
    // Enter flips the colour itself, so the mover must be restored before going down.
    m_colour = mover;
    if (!skip && m_inserted)
    {
        m_inserted = false;
        uint8_t loses = 0;
        uint8_t repeatPly = static_cast<uint8_t>(std::max(p - 2, 0));
        if (CheckSolverRepetition(m_stack->Records(), ply.hashKey, ply.koBalance, p, mover, m_attacker, loses,
                                  repeatPly) &&
            !loses)
        {
            // The loop takes in the plies whose results depend on the repeated position: with p at
            // 7 and repeatPly at 3, plies 7, 6 and 5 are kept out of the table.
            for (int q = p; q >= repeatPly + 2; --q)
                Ply(q).storable = 0;
            Trace("is forbidden, no repetition");
            skip = true;
        }
    }
    if (skip)
    {
        TakeBack();
        return Step::NextMove;
    }
    return Step::Enter;
}

// Records that the side to move at ply from has lost and returns to its previous move at ply from
// - 2. The board must stand just before the move of ply from - 1, the winning one; the move of ply
// from - 2 is taken back here. Ko flags, the unsure mark, depth and leaf count pass up from ply
// from to ply from - 2.
void MainSearch::Backtrack(int from)
{
    if (from > 1)
    {
        SolverPoint moved = MoveOf(from - 1).point;
        // Keeps the smallest ply at which a point has served as a winning move; 0 means not seen
        // yet. GenerateSolverMoves receives this table.
        uint8_t& cell = m_distance[SolverCellOf(moved)];
        if (cell == 0 || cell > from)
            cell = static_cast<uint8_t>(from);
    }
    const int p = from - 2;
    m_p = p;
    const int loser = ColourAt(from);
    // A node decided at the last ply would have its leaf record beyond the stack, so depth and
    // leaf count are then filled in without reading it.
    const bool childInStack = p + 2 <= kSolverMaxPly;
    bool flagBlack = false;
    bool flagWhite = false;
    if (loser == kSolverWhite)
    {
        // The winner's flag is cleared, because a ko matters for a retry only on the side that
        // lost.
        Ply(p + 1).koFlagBlack = 0;
        flagWhite = Ply(p + 1).koFlagWhite || (childInStack && Ply(p + 2).koFlagWhite);
        if (flagWhite)
            Ply(p).koFlagWhite = 1;
    }
    else
    {
        Ply(p + 1).koFlagWhite = 0;
        flagBlack = Ply(p + 1).koFlagBlack || (childInStack && Ply(p + 2).koFlagBlack);
        if (flagBlack)
            Ply(p).koFlagBlack = 1;
    }
    if (p + 2 <= m_depthLimit && Ply(p + 2).unsure)
        Ply(p).unsure = 1;
    const int childDepth = childInStack ? Ply(p + 2).depth : p + 1;
    if (m_status < 2 && !Ply(p).unsure)
    {
        // Two positions are stored: the one after the winning move, where the side to move loses,
        // and the one before it, where the side to move wins with that move. The second is one ply
        // deeper. This must come before TakeBack, since the second store reads the board's current
        // hash key.
        if (Ply(p + 1).storable)
            StoreSolverResult(loser, Ply(p + 1).koBalance, flagBlack, flagWhite,
                              static_cast<uint8_t>(childDepth - p - 1), true, SolverPass(), Ply(p + 1).hashKey);
        if (p >= 0 && Ply(p).storable)
            StoreSolverResult(-loser, m_position.koBalance, flagBlack, flagWhite,
                              static_cast<uint8_t>(childDepth - p), false, MoveOf(p + 1).point, m_position.hashKey);
    }
    TakeBack();
    if (childInStack)
    {
        Ply(p).depth = std::max(Ply(p).depth, Ply(p + 2).depth);
        Ply(p).leafCount += Ply(p + 2).leafCount;
    }
    else
    {
        Ply(p).depth = static_cast<uint8_t>(p + 1);
        Ply(p).leafCount += 1;
    }
    // Drops wall boards made at the plies being left. The floor of 1 leaves boards marked with ply
    // 0 alone even when p is 0 or -1.
    const int lowest = std::max(p, 1);
    while (m_walls != nullptr && m_walls != m_entryHead && m_walls->madeAtPly >= lowest)
        PopSolverWallBoard(m_walls);
}

// The move of ply p has just been answered by the winning move of ply p + 1. Since the same point
// is often good for either side, that reply is offered to ply p as its own next move, and quick
// refutations may end the ply early.
Step MainSearch::Refute()
{
    const int p = m_p;
    if (p < 1)
        return Step::PassEnd;
    SavedVariation& saved = Saved(ColourAt(p + 1));
    // The winner's saved line is dropped if it begins with the moves now on the stack: that colour
    // has just won after them, so its earlier loss further down no longer stands.
    if (saved.length >= p)
    {
        bool same = true;
        for (int q = 1; q <= p && same; ++q)
            same = saved.plies[q].moves[saved.plies[q].current].point == MoveOf(q).point;
        if (same)
            saved.length = -1;
    }
    SolverPly& ply = Ply(p);
    SolverPly& child = Ply(p + 1);
    const SolverMoveEntry refutation = MoveOf(p + 1);
    if (refutation.point.y == 0)
        return Step::NextMove;
    auto contains = [](const SolverPoint* points, int count, SolverPoint q) {
        return std::find(points, points + count, q) != points + count;
    };
    for (int i = 0; i < child.refutationCount && ply.childRefutationCount < 2; ++i)
        if (!contains(ply.childRefutations, ply.childRefutationCount, child.refutations[i]))
            ply.childRefutations[ply.childRefutationCount++] = child.refutations[i];
    if (std::abs(child.captureBalance - ply.captureBalance) < 3 && ply.refutationCount < 4 &&
        !contains(ply.refutations, ply.refutationCount, refutation.point))
        ply.refutations[ply.refutationCount++] = refutation.point;

    // Forward pruning: a ply whose moves are refuted quickly is given up early.
    if (ply.current > 1)
    {
        if (p + 2 > kSolverMaxPly || Ply(p + 2).depth - p < 3)
            ++ply.quickRefutations;
        // Counts the refuted moves that were not refuted quickly. With count 8, current 5 and one
        // quick refutation, four moves have been refuted and the value is 3.
        const int tried = ply.count - ply.quickRefutations - ply.current + 1;
        if ((ply.quickRefutations == 1 && tried == m_prune46) || (ply.quickRefutations == 2 && tried == m_prune45) ||
            ply.quickRefutations == m_prune44)
        {
            // NextMove lowers current to 0, so the remaining moves are skipped and just the pass
            // rule is left.
            ply.current = 1;
            return Step::NextMove;
        }
    }
    const SolverPoint r = refutation.point;
    if (m_position.cells[SolverCellOf(r)] != kSolverEmpty)
        return Step::NextMove;
    // The point was already tried or stands among the extras, so it is not offered again.
    for (int i = ply.current + 1; i <= ply.count + ply.extraCount; ++i)
        if (ply.moves[i].point == r)
            return Step::NextMove;
    for (int j = ply.current - 1; j >= 1; --j)
        if (ply.moves[j].point == r)
        {
            SolverMoveEntry moved{r, ply.moves[j].tag};
            if (j > ply.reservedFront)
            {
                // An untried reply is moved up to be the next one tried. With current 6 and the
                // reply at 2, entries 3 to 5 slide down to 2 to 4 and the reply lands in 5, which
                // NextMove reaches next.
                for (int i = j; i < ply.current - 1; ++i)
                    ply.moves[i] = ply.moves[i + 1];
                ply.moves[ply.current - 1] = moved;
            }
            return Step::NextMove;
        }
    if (ply.count >= ply.width)
        return Step::NextMove;
    m_colour = ColourAt(p);
    if (FilterSolverMove(r, m_position, m_colour, ProblemAt(p - 1), m_walls ? m_walls->codes : SolverBorderMap))
        return Step::NextMove;
    char reason = ' ';
    if (!IsLegalSolverMoveWithKo(m_colour, r.x, r.y, m_position, reason))
    {
        // A ko recapture that may not be made yet is reserved at the front of the list.
        if (reason == 'k' && InsertAtCurrent(p))
        {
            ply.moves[1] = refutation;
            ply.reservedFront = 1;
        }
        return Step::NextMove;
    }
    if (!InsertAtCurrent(p))
        return Step::NextMove;
    ply.moves[ply.current] = refutation;
    m_inserted = true;
    // Goes straight to LaterTrial, because NextMove would lower current and step over the move
    // just inserted there.
    return Step::LaterTrial;
}

// Decides whether the side may pass once its ordinary moves are used up. It either sets current to
// 0, puts a pass into the list and makes it current, or leaves current as it was.
void MainSearch::ApplyPassRule(int colour, int p, bool limitReached)
{
    SolverPly& ply = Ply(p);
    // Both callers come here with current no higher than reservedFront, so a current of 1 is the
    // reserved ko recapture. The line including it is saved, so that a pass with a better ko
    // balance can replay it.
    if (ply.current == 1 && m_position.koBalance == 0 && m_passKoBalance * colour >= 0)
        SaveVariation('a', p, colour, true, true, limitReached);
    auto isPassAt = [&](int i) { return ply.count >= i && IsSolverPass(ply.moves[i].point); };
    // The attacker never passes without a ko on the board, and a pass is tried once per ply.
    if ((colour == m_attacker && !m_position.koActive) || isPassAt(ply.reservedFront + 1))
    {
        ply.current = 0;
        return;
    }
    if (m_position.koActive)
    {
        uint32_t key = m_position.hashKey;
        // A pass lifts the ko ban, so the table is asked for the position without its ko point. If
        // the opponent is known to win there, the pass is not played.
        UpdateSolverHash(0, m_position.koX, m_position.koY, key);
        SolverTableProbe entry;
        bool opponentWins = ProbeSolverTable(-colour, key, m_position.koBalance, entry) && !entry.swapped;
        ply.current = opponentWins ? 0 : 1;
    }
    else
    {
        if (isPassAt(ply.reservedFront + 2))
        {
            ply.current = 0;
            return;
        }
        // No pass right after a ko recapture that was answered by a pass.
        if (p >= 3 && Ply(p - 3).koPoint.x != 0 && IsSolverPass(MoveOf(p - 1).point) &&
            MoveOf(p - 2).point == Ply(p - 3).koPoint)
        {
            ply.current = 0;
            return;
        }
        if (colour == m_defender && (SolverAccurate || ply.count == 0) && (p == 0 || MoveOf(p - 1).tag == 0))
            ply.current = 1;
    }
    if (ply.current != 1)
        return;
    if (limitReached)
    {
        m_depthReport = true;
        ply.current = 0;
        return;
    }
    if (ply.count + ply.extraCount + 1 > kSolverCandidateLimit)
    {
        ply.current = 0;
        return;
    }
    // The pass goes in right after the reserved front. With reservedFront 0 and count 4, count
    // becomes 5, the tried move in slot 1 goes to slot 5 and the pass takes slot 1.
    ++ply.count;
    ply.moves[ply.count + ply.extraCount] = ply.moves[ply.count];
    ply.current = static_cast<int16_t>(ply.reservedFront + 1);
    ply.moves[ply.count] = ply.moves[ply.current];
    ply.moves[ply.current] = SolverMoveEntry{SolverPass(), 0};
}

// Ends a pass before its result is proven. The winner is estimated from the leaf tallies: with 30
// leaves lost by the attacker and 12 by the defender, an attacking root side is taken to have
// lost. A tie counts as a win for the root side.
Step MainSearch::Abandon(bool limit)
{
    UnwindAll();
    while (m_p > 0)
        m_p -= 2;
    bool rootLost = (m_lostByAttacker > m_lostByDefender && m_root == m_attacker) ||
                    (m_lostByAttacker < m_lostByDefender && m_root == m_defender);
    m_p = rootLost ? -1 : 0;
    if (limit)
    {
        if (m_status < kKeptStatus)
            m_status = 2;
        m_inserted = false;
    }
    return Step::PassEnd;
}

// Records the result for the current ko balance and decides whether another pass is worthwhile.
// That needs a sure loss that hung on a ko; the loser then gets one more step of ko balance and
// its saved line is replayed.
Step MainSearch::PassEnd()
{
    ++m_nodeCounter;
    ++m_solveNodes;
    SolverPly& last = Ply(m_p);
    m_outcome.leafTotal += last.leafCount;
    UnwindAll();
    const int loser = m_p == -1 ? m_root : -m_root;
    // 1 stands for a living target and 4 for a dead one, in the same code that FillSolverOutcome
    // turns into letters.
    m_summary.Result(m_passKoBalance) = loser == m_attacker ? 1 : 4;
    // Enter creates the problem of ply 1, so a null pointer shows that the static root checks
    // settled the pass without a search.
    if (Ply(1).problem == nullptr)
        m_summary.DepthBound(m_passKoBalance) = kNotCut;
    else
    {
        m_summary.DepthBound(m_passKoBalance) = last.unsure ? static_cast<uint8_t>(m_depthLimit) : kNotCut;
        m_outcome.deepestPly = std::max(m_outcome.deepestPly, last.depth);
        if (m_p == 0 && Ply(1).current > 0)
        {
            m_outcome.moves[0] = MoveOf(1).point;
            m_outcome.moveCount = 1;
        }
    }

    if (m_status >= 2)
        return Step::Done;
    const bool koFlag = loser == kSolverBlack ? last.koFlagBlack : last.koFlagWhite;
    if (Saved(loser).length < 0 && !koFlag)
        return Step::Done;
    const int given = m_passKoBalance * loser;
    // A negative value means that the balance already favours the winner, so the result has just
    // turned and the search is over. The upper bound lets the balance reach 5 and no further,
    // which is the range FillSolverOutcome reads.
    if (given < 0 || given > 4)
        return Step::Done;
    if (m_limits.koThreatLimit != 0)
    {
        // The balance is seen from the root side. With a limit of 2, a root loss at 3 ends with
        // status 4 and a root win at 1 ends with status 5.
        const int s = m_passKoBalance * m_root;
        if (loser == m_root && s > m_limits.koThreatLimit)
        {
            m_status = 4;
            return Step::Done;
        }
        if (loser != m_root && s < m_limits.koThreatLimit)
        {
            m_status = 5;
            return Step::Done;
        }
    }
    if (last.unsure)
        return Step::Done;

    // The balance is kept in three places that must agree, because hash probes and repetition
    // checks read the position's and the records' copies.
    m_passKoBalance = static_cast<int8_t>(m_passKoBalance + loser);
    Ply(0).koBalance = m_passKoBalance;
    m_position.koBalance = m_passKoBalance;
    Ply(0).koFlagBlack = 0;
    Ply(0).koFlagWhite = 0;

    SavedVariation& saved = Saved(loser);
    char kind = 'a';
    m_p = 0;
    if (saved.length >= 0)
    {
        for (int q = 1; q <= saved.length; ++q)
        {
            SolverProblem* problem = Ply(q).problem;
            Ply(q) = saved.plies[q];
            Ply(q).problem = problem;
        }
        m_p = saved.length;
        kind = saved.kind;
    }
    m_saved[0].length = -1;
    m_saved[1].length = -1;

    // Replay the loser's line under the new ko balance.
    m_colour = -m_root;
    for (int q = 1; q <= m_p; ++q)
    {
        m_colour = -m_colour;
        SolverPly& ply = Ply(q);
        ply.koFlagBlack = 0;
        ply.koFlagWhite = 0;
        ply.leafCount = 0;
        if (!PlayPlyMove(q))
            return Abandon(false);
        // Tags were set under the old balance and are cleared up to the current move.
        for (int i = 1; i <= ply.current; ++i)
            ply.moves[i].tag = 0;
        // A recapture held in reserve becomes an ordinary move for the side that the new balance
        // favours.
        if (m_colour * m_passKoBalance > 0)
            ply.reservedFront = 0;
    }
    Ply(-1).leafCount = 0;
    // The leaves of the finished pass are already in leafTotal; without this reset the next pass
    // would count them again.
    Ply(0).leafCount = 0;
    if (kind == 'a')
        return Step::Enter;
    if (kind == 'n')
        return Step::RootChecks;
    return Step::Done;
}

Step MainSearch::RunPass(Step step)
{
    while (step != Step::Done)
    {
        switch (step)
        {
        case Step::RootChecks: step = RootChecks(); break;
        case Step::Enter: step = Enter(); break;
        case Step::NextMove: step = NextMove(); break;
        case Step::LaterTrial: step = LaterTrial(); break;
        case Step::Refute: step = Refute(); break;
        case Step::PassEnd: step = PassEnd(); break;
        case Step::Done: break;
        }
    }
    return step;
}

// Answers whether the result changes when one kind of repetition is judged the other way. If none
// was seen, it does not. Otherwise the loop sets swapped, solves again, and on its next turn
// compares the two summaries. Returns false if the re-solve ended with a status of 2 or more,
// which leaves the question open.
bool MainSearch::AskAboutCycles(uint8_t& done, uint8_t& depends, uint8_t& seen, uint8_t& swapped,
                                const SolverKoSummary& kept)
{
    while (!done)
    {
        if (swapped)
        {
            done = 1;
            depends = SameKoOutcomes(m_summary, kept) ? 0 : 1;
        }
        else if (!seen)
        {
            done = 1;
            depends = 0;
        }
        else
        {
            swapped = 1;
            if (!m_limits.trace)
                m_limits.passOn = 0;
            m_status = 0;
            SetUpPass();
            RunPass(Step::RootChecks);
            // A re-solve ends as a solve does: the balance back to 0 and its summary trimmed,
            // so that it compares with the first solve's.
            FinishSolve();
            m_stack->ForgetProblems();
            if (m_status >= 2)
            {
                swapped = 0;
                return false;
            }
            continue;
        }
    }
    swapped = 0;
    return true;
}

// Runs the two repetition questions and then restores the first solve's moves and node count,
// which the re-solves overwrite. The second question is skipped if the first could not be
// answered.
void MainSearch::Repetitions()
{
    const SolverKoSummary kept = m_summary;
    const int16_t keptCount = m_outcome.moveCount;
    SolverPoint keptMoves[kSolverOutcomeMoves];
    std::copy(std::begin(m_outcome.moves), std::end(m_outcome.moves), keptMoves);
    const uint32_t keptNodes = m_solveNodes;
    const uint8_t tableWasOn = SolverTableOn;
    // Results stored by the first solve must not answer the re-solves, which judge repetitions
    // differently.
    SolverTableOn = 0;
    m_reSolving = true;
    if (AskAboutCycles(m_outcome.koCycleDone, m_outcome.dependsOnKoCycle, SolverKoRepetitionSeen,
                       SolverKoRepetitionSwapped, kept))
        AskAboutCycles(m_outcome.plainCycleDone, m_outcome.dependsOnPlainCycle, SolverPlainRepetitionSeen,
                       SolverPlainRepetitionSwapped, kept);
    m_reSolving = false;
    SolverTableOn = tableWasOn;
    m_outcome.moveCount = keptCount;
    std::copy(std::begin(keptMoves), std::end(keptMoves), m_outcome.moves);
    m_solveNodes = keptNodes;
    SolverPlainRepetitionSwapped = 0;
}

// Works inwards from the last balance tried. If balances 0, 1 and 2 all gave 4, the entries at 2
// and 1 are cleared and the smallest depth bound ends up at 0. If the last balance changed the
// result, the loop stops at once and that entry stays.
void MainSearch::FinishSolve()
{
    m_position.koBalance = 0;
    // Keep only the result without threats and the one at the balance that turned it.
    const int towardsZero = m_passKoBalance > 0 ? -1 : 1;
    for (int k = m_passKoBalance; k != 0; k += towardsZero)
    {
        const int nearer = k + towardsZero;
        if (m_summary.Result(k) != m_summary.Result(nearer))
            break;
        m_summary.Result(k) = 0;
        m_summary.DepthBound(nearer) = std::min(m_summary.DepthBound(k), m_summary.DepthBound(nearer));
    }
}

// Runs a whole solve: passes, summary, play-out and repetition questions. The summary must be
// trimmed before it is turned into the outcome, and Repetitions comes last because it overwrites
// m_summary. Returns the elapsed time.
uint32_t MainSearch::Solve()
{
    m_timer.Reset();
    m_timer.Start();
    if (SolverTableOn)
        SolverTableUsed = 1;
    if (m_status != kKeptStatus)
        m_status = 0;
    ClearSolverRepetitionFlags();
    m_entryUndo = m_position.undoStack;
    m_entryHead = m_walls;
    // ClearSolverResult wipes the outcome, so the level is carried across it.
    const uint8_t level = m_outcome.level;
    ClearSolverResult(m_outcome);
    m_outcome.level = level;
    m_depthLimit = m_limits.depthLimit;

    if (m_walls != nullptr && m_problem.targets.count != 0)
    {
        const int heuristicLevel = m_h.Level();
        if (SolverTableOn && heuristicLevel != SolverTableLevel)
        {
            // Levels below 2 switch on SolverAccurate, so a lower level is the stricter one.
            // Results found at a higher level are discarded when it drops, while those from a
            // lower level stay usable.
            if (heuristicLevel < SolverTableLevel)
                ResetSolverSearch();
            SolverTableLevel = static_cast<int16_t>(heuristicLevel);
        }
        SolverAccurate = heuristicLevel < 2 ? 1 : 0;
        m_prune44 = m_h.Word(44);
        m_prune45 = m_h.Word(45);
        m_prune46 = m_h.Word(46);
        m_attacker = m_problem.attackerColour;
        m_defender = m_problem.targetColour;

        SetUpPass();
        RunPass(Step::RootChecks);
        FinishSolve();
        m_stack->ForgetProblems();
        FillSolverOutcome(m_summary, m_rootMoves, m_rootCount, m_outcome, m_root, m_defender, m_solveNodes);
        if (!m_limits.noAlternatives && m_status < 2)
        {
            m_timer.Update();
            PlayOutSolution(m_root, m_position, m_problem, m_walls, m_entryHead, m_outcome, m_h, m_timer, m_status,
                            m_depthLimit, m_limits.timeLimit, m_limits.nodeLimit, m_nodeCounter, m_stop);
        }
        if (m_status == 6)
            ResetSolverSearch();
        if (m_limits.repetitionCheck && m_status < 2)
            Repetitions();
    }
    else
        m_outcome.nothingToSolve = 1;

    m_outcome.status = m_status;
    while (m_walls != nullptr && m_walls != m_entryHead && m_walls->older != nullptr)
        PopSolverWallBoard(m_walls);
    m_timer.Update();
    return m_timer.elapsed;
}

} // namespace

void SolveLifeAndDeath(int16_t rootColour, SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
                       const SolverHeuristics& heuristics, SolverOutcome& outcome, SolverLimits limits,
                       uint32_t& timeUsed, int16_t& status, SolverStop* stop, uint32_t& nodeCounter)
{
    // The search object holds sizeable arrays, so it lives on the heap. The limits are passed by
    // value, and changes made during a solve do not reach the caller.
    auto search = std::make_unique<MainSearch>(rootColour, position, problem, wallList, heuristics, outcome, limits,
                                               status, stop, nodeCounter);
    timeUsed = search->Solve();
}

// Turns the per-balance results into the answer: the outcome at balance 0, the largest balance
// with a result, and the rank of the chosen move. Expects a summary already trimmed by
// FinishSolve.
void FillSolverOutcome(SolverKoSummary& summary, const SolverMoveEntry* rootMoves, int rootCount,
                       SolverOutcome& outcome, int rootColour, int targetColour, uint32_t solveNodes)
{
    auto letter = [](int code, char old) {
        if (code >= 1 && code <= 2)
            return 'l';
        if (code == 3)
            return 's';
        if (code >= 4 && code <= 10)
            return 'd';
        // A code outside 1 to 10 leaves the previous letter as it was.
        return old;
    };
    outcome.result = letter(summary.Result(0), outcome.result);
    bool dies = outcome.result == 'd';
    // Anything but 'd' counts as a success for the target's side, including 's'.
    outcome.rootWins = ((dies && rootColour == -targetColour) || (!dies && rootColour == targetColour)) ? 1 : 0;
    outcome.depthBound = static_cast<int8_t>(summary.DepthBound(0));
    outcome.koLevel = 0;
    for (int k = -5; k <= 5; ++k)
    {
        if (k == 0 || summary.Result(k) == 0 || std::abs(k) <= outcome.koLevel)
            continue;
        outcome.depthBound = static_cast<int8_t>(
            std::min(static_cast<uint8_t>(outcome.depthBound), summary.DepthBound(k)));
        outcome.koLevel = static_cast<int16_t>(std::abs(k));
        outcome.koResult = letter(summary.Result(k), outcome.koResult);
    }
    // Moves were tried from the top of the list down, so the last entry has rank 1. With five root
    // moves, an answer at index 4 gets rank 2; an answer that is not in the list, such as one
    // inserted later, gets 6.
    int rank = rootCount + 1;
    if (outcome.moveCount > 0)
        for (int i = rootCount, r = 1; i >= 1; --i, ++r)
            if (rootMoves[i].point == outcome.moves[0])
            {
                rank = r;
                break;
            }
    outcome.moveRank = static_cast<uint8_t>(rank);
    // The percentage of nodes beyond the number of leaves: 150 nodes for 100 leaves gives 50.
    outcome.nodeRatio =
        outcome.leafTotal != 0 ? (static_cast<double>(solveNodes) / outcome.leafTotal - 1.0) * 100.0 : 0.0;
}

// Compares the results at each balance and ignores the depth bounds, so two solves cut at
// different depths can still count as equal.
bool SameKoOutcomes(const SolverKoSummary& a, const SolverKoSummary& b)
{
    return std::equal(std::begin(a.results), std::end(a.results), std::begin(b.results));
}
