/*
 * Supplies a position evaluator whose result rests on the stones on the board, so a search run
 * over it can be checked by counting captures. Move proposals and the legal-move counts draw on
 * the same point set, while the evaluation fills the territory sets that carry the score. Counters
 * advance on each analysis, evaluation and stop question, and can trigger a failure or a stop at a
 * chosen call.
 */
#include "LocalSearchSupport.h"

#include <stdexcept>

#include "BoardSetUp.h"
#include "SolverModules.h"
#include "board/BoardContext.h"
#include "board/TerritorySets.h"
#include "engine/tactics/MoveList.h"

namespace localtest
{

int StoneCountSearch::LegalCandidates(int colour)
{
    MivoBoard& board = Board();
    const PointSet& points = candidates.IsEmpty() ? PointSet::OnBoard() : candidates;
    int n = 0;
    for (PointSetIterator it(points); it.NotDone(); ++it)
        if (board.IsEmpty(*it) && board.IsLegal(*it, colour))
            ++n;
    return n;
}

void StoneCountSearch::Analyze(int* widths, int depth, int effort, int hint, MoveList& moves)
{
    (void)depth, (void)effort, (void)hint;
    ++analyses;
    MivoBoard& board = Board();
    const int colour = board.GetToPlay();
    const PointSet& points = candidates.IsEmpty() ? PointSet::OnBoard() : candidates;
    int n = 0;
    // Only the width of the colour to play applies. Values fall by one per move, so a width of 3
    // gives 100, 99 and 98 in point order.
    for (PointSetIterator it(points); it.NotDone() && n < widths[colour]; ++it)
        if (board.IsEmpty(*it) && board.IsLegal(*it, colour))
        {
            moves.Add(MakeMove(*it, colour), 100.0 - n, MoveReason(motive::Mivorel));
            ++n;
        }
}

void StoneCountSearch::EvaluateScore(int depth, int effort, const TerritorySets* parentSets, TerritorySets* sets,
                                     int& flags, int& value, int& secondValue, int moveCounts[2])
{
    (void)depth, (void)effort, (void)parentSets;
    // Counted before the comparison, so the first call is number 1 and a setting of 0 never
    // matches. The throw comes before any output is written.
    ++evaluations;
    if (evaluations == throwAtEvaluation)
        throw std::runtime_error("evaluation failed");
    flags = 0;
    value = 0;
    secondValue = 0;
    MivoBoard& board = Board();
    if (sets)
    {
        sets->ClearSets();
        sets->SetBase(0);
        // An open point lands both in its owner's set and in set 3; a stone is in its colour's set
        // alone.
        sets->Set(0) = PointSet::Union(board.Stones(BLACK), openTerritory[BLACK]);
        sets->Set(1) = PointSet::Union(board.Stones(WHITE), openTerritory[WHITE]);
        sets->Set(3) = openTerritory.Union();
    }
    // Both colours are counted whoever is to move, and no width caps them.
    moveCounts[0] = LegalCandidates(BLACK);
    moveCounts[1] = LegalCandidates(WHITE);
}

void StoneCountSearch::GenerateMoveList(CellList& moves)
{
    moves.Clear();
}

SearchValue StoneCountSearch::EvaluatePosition(CellList& bestMoves)
{
    bestMoves.Clear();
    return 0;
}

int StoneCountSearch::NodeLimit(int effort) const
{
    (void)effort;
    return 0;
}

int StoneCountSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    (void)board, (void)targets;
    return BLACK;
}

bool CountingControl::ShouldStopIteration(int kind, int percent)
{
    (void)percent;
    ++questions;
    // Runs before the stop tests, so the callback also sees the question that ends the search.
    if (onQuestion)
        onQuestion(kind);
    // Once the count is reached, every later question answers stop too.
    if (m_stopAt > 0 && questions >= m_stopAt)
        return true;
    return kind == 1 && m_search.Iteration() > m_lastIteration;
}

void StartLocalSearchModules()
{
    StartSolverModules();
}

std::unique_ptr<MivoBoard> BoardFromDiagram(const char* diagram, int toPlay)
{
    const int n = DiagramSize(diagram);
    SetCurrentBoardSize(n);
    auto board = std::make_unique<MivoBoard>(GameSettings(n, 0, 0.0, 0));
    SetUpDiagram(*board, diagram);
    board->SetToPlay(toPlay);
    return board;
}

} // namespace localtest
