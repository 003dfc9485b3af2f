// A search object for the local search's tests: it proposes the legal moves of a fixed point
// set for the colour to play, and scores a position by its stones (each black stone a point of
// Black's territory, each white stone White's), so that captures decide the results. Also a
// control that ends the search at an iteration or at a count of stop questions.
#pragma once

#include <functional>
#include <memory>

#include "board/GameSettings.h"
#include "board/PointSet.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"

namespace localtest
{

class StoneCountSearch : public BoardSearch
{
public:
    explicit StoneCountSearch(MivoBoard& board) : BoardSearch(board, 0, nullptr, 0) {}

    // The points Analyze proposes, in board order; all on-board points when empty.
    PointSet candidates;
    int analyses = 0;
    int evaluations = 0;
    // The evaluation with this number (from 1) throws; 0: none does.
    int throwAtEvaluation = 0;
    // Empty points every evaluation gives each colour as territory that is still open (in
    // TB or TW and in TZ).
    PointSetPair openTerritory;

    void Analyze(int* widths, int depth, int effort, int hint, MoveList& moves) override;
    void EvaluateScore(int depth, int effort, const TerritorySets* parentSets, TerritorySets* sets, int& flags,
                       int& value, int& secondValue, int moveCounts[2]) override;
    void GenerateMoveList(CellList& moves) override;
    SearchValue EvaluatePosition(CellList& bestMoves) override;
    int IsKind(int mask) const override { (void)mask; return 0; }
    int NodeLimit(int effort) const override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;

private:
    int LegalCandidates(int colour);
};

// Stops at the start of the iteration after lastIteration, or at the stopAt-th question of any
// kind (0: never); notes every question.
class CountingControl : public SearchControl
{
public:
    CountingControl(::Search& search, int lastIteration, int stopAt = 0)
        : SearchControl(search), m_search(search), m_lastIteration(lastIteration), m_stopAt(stopAt)
    {
    }
    bool ShouldStop() override { return false; }
    bool ShouldStopIteration(int kind, int percent) override;

    int questions = 0;
    std::function<void(int kind)> onQuestion;

private:
    ::Search& m_search;
    int m_lastIteration;
    int m_stopAt;
};

// Board modules, options and the pattern tables, once per process.
void StartLocalSearchModules();

// A board of the diagram's size with its stones and colour to play.
std::unique_ptr<MivoBoard> BoardFromDiagram(const char* diagram, int toPlay);

} // namespace localtest
