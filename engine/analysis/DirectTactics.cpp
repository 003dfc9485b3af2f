/*
 * Answers escape and life questions about blocks on the caller's own board, each within the call
 * that asks it. Escape questions go to one EscapeSearch kept for the object's lifetime, life
 * questions to the board itself. Both report key moves in an array indexed by colour minus one,
 * with NO_MOVE where none was found. Since no work is queued, RunTasks has nothing to do.
 */
#include "engine/analysis/DirectTactics.h"

#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/EscapeSearch.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PNBoardSearch.h"

namespace {
// The effort of the analysis's life questions.
constexpr int LifeEffort = 3;
// The node budget of one escape search, as the tactics threads give it.
constexpr int EscapeEffort = 3;
}

DirectTactics::DirectTactics(MivoBoard& board) : m_board(board), m_escape(std::make_unique<EscapeSearch>(board)) {}

DirectTactics::~DirectTactics() = default;

int DirectTactics::EscapeStatus(int p, int keyMoves[2])
{
    keyMoves[0] = keyMoves[1] = NO_MOVE;
    const int runner = m_board.GetColour(p);
    if (runner != BLACK && runner != WHITE)
        return 0;
    const int container = Opponent(runner);
    auto ask = [&](int toPlay) {
        // The guard sets the side to move for this one search.
        ToPlayGuard guard(m_board, toPlay);
        TimeNodeSearchControl control(*m_escape, 0, m_escape->NodeLimit(EscapeEffort));
        CellList moves;
        const int status = m_escape->StatusOf(m_escape->SearchEscape(p, &moves, nullptr));
        if (!moves.IsEmpty())
            keyMoves[toPlay - 1] = MovePoint(moves.First());
        return status;
    };
    // The containing side is tried first; the runner's search is made only if that result calls
    // for an answer, which saves a search otherwise.
    const int containerFirst = ask(container);
    if (!NeedsDefenderAnswer(containerFirst))
        return CombineBlockStatus(containerFirst, 0);
    return CombineBlockStatus(containerFirst, ask(runner));
}

int DirectTactics::LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal)
{
    (void)post;
    notFinal = false;
    keyMoves[0] = keyMoves[1] = NO_MOVE;
    if (problem.targets.IsEmpty())
        return 0;
    CellList moves;
    // The move list may hold fewer than two moves, so each is checked before it is read.
    const int status = m_board.LifeStatus(problem.targets, nullptr, LifeEffort, &moves);
    // The attacker's first move, then the defender's.
    if (moves.HasAtLeast(1))
        keyMoves[problem.AttackerColour() - 1] = static_cast<int>(moves.Nth(1));
    if (moves.HasAtLeast(2))
        keyMoves[problem.defenderColour - 1] = static_cast<int>(moves.Nth(2));
    return status;
}

void DirectTactics::RunTasks(int mode, int32_t budget)
{
    // Every question was answered when it was asked: nothing waits.
    (void)mode;
    (void)budget;
}
