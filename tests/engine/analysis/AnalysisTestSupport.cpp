/*
 * Builds test positions in a fixed order: the process-wide tables and weights once, then for each
 * diagram the thread's board size, the board, the optional tactics and the evaluator that works on
 * both. Starting again or tearing down takes the position apart in the reverse order, so one
 * fixture can go through several diagrams. Evaluation is a separate step and needs a started
 * position.
 */
#include "AnalysisTestSupport.h"

#include <cstdlib>
#include <mutex>

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/PatternObserver.h"

void StartAnalysisModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        // The life-area record pools go at exit, before the board's share. They are made now,
        // before their release is registered, so that they are destroyed only after it ran.
        FreeLifeAreaPools();
        std::atexit(&FreeLifeAreaPools);
        // The weights register once per process.
        ASSERT_TRUE(InitInfluence());
        ASSERT_TRUE(InitGroup());
    });
}

PositionEvaluator& EvaluatorSetUp::Start(const char* diagram, const PositionOptions& options)
{
    Release();
    const int n = DiagramSize(diagram);
    SetCurrentBoardSize(n);
    m_board = std::make_unique<MivoBoard>(GameSettings(n, options.handicap, options.komi, 0));
    SetUpDiagram(*m_board, diagram);
    m_board->SetToPlay(BLACK);
    if (options.withTactics)
        m_tactics = std::make_unique<DirectTactics>(*m_board);
    // With withTactics false, m_tactics is empty after the release above, so the evaluator is
    // given a null tactics pointer.
    m_evaluator = std::make_unique<PositionEvaluator>(*m_board, m_tactics.get(), AreaRegion());
    if (options.startRegion)
        m_evaluator->SetAreaRegion(AreaRegion());
    return *m_evaluator;
}

void EvaluatorSetUp::Release()
{
    m_evaluator.reset();
    m_tactics.reset();
    m_board.reset();
}

void EvaluatorSetUp::Evaluate()
{
    // The whole-board region is set again here, so a position started with startRegion false is
    // evaluated over the whole board too.
    m_evaluator->SetAreaRegion(AreaRegion());
    m_evaluator->RunPasses(20, 3, 0);
}

const char* const TwoEyesInAWall = R"(
    . . . . . . . . .
    . O O O O O O O .
    . O X X X X X O .
    . O X . X . X O .
    . O X X X X X O .
    . O O O O O O O .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";

const char* const OneEyeInAWall = R"(
    . . . . . . . . .
    . O O O O O O . .
    . O X X X X O . .
    . O X . . X O . .
    . O X X X X O . .
    . O O O O O O . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";

void EvaluatorFixture::SetUp()
{
    StartAnalysisModules();
}

void EvaluatorFixture::TearDown()
{
    // The position goes while the thread still has the diagram's size; only then is 19 restored.
    Release();
    SetCurrentBoardSize(19);
}
