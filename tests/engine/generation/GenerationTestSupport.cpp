/*
 * Sets up the engine for the generation tests and turns their boards into comparable strings.
 * StartGenerationModules has to run first, as the fixtures do in SetUp, because ContextOn builds
 * its PlayerContext on the modules registered there. UseTacticsWorkers changes process-wide
 * options, so it is called before the context that should see them.
 */
#include "GenerationTestSupport.h"

#include <mutex>

#include "BoardSetUp.h"
#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "board/BoardContext.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/generation/GroupGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Options.h"
#include "records/Observer.h"

namespace gentest
{

namespace {

void InitWorker()
{
    InitBoardThreadModules();
}

void ExitWorker()
{
    // Goes before the board modules, the reverse of a start-up that begins with them.
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

} // namespace

void StartGenerationModules()
{
    mivotest::StartEngineBoard();
    // Fixtures call this before each test, but registration, hooks and node limit are set up by
    // the first call only.
    static std::once_flag once;
    std::call_once(once, [] {
        // The solver bridge and the full-board player live in later layers: their blocks are
        // stood in for by size, so that every index is the one of a complete start-up.
        InstallStandIn(EngineModule::SolverParams);
        InstallStandIn(EngineModule::Mivorel);
        SetRegistrationHook(EngineModule::Group, &InitGroup);
        SetRegistrationHook(EngineModule::GenShape, &InitGenShape);
        SetRegistrationHook(EngineModule::GenGroup, &InitGenGroup);
        SetRegistrationHook(EngineModule::GenTactics, &InitGenTactics);
        SetRegistrationHook(EngineModule::Influence, &InitInfluence);
        if (!RegisterEngineModules())
            std::abort();
        SetWorkerThreadHooks(&InitWorker, &ExitWorker);
        SetOption(Opt::TacticsNodes, 800);
    });
    // Outside the once block, so a worker count left by an earlier test does not carry over.
    UseTacticsWorkers(0);
}

void UseTacticsWorkers(int n)
{
    SetOption(Opt::MultiThreadTactics, n > 0 ? 1 : 0);
    SetOption(Opt::NumTacticsThreads, n);
}

std::unique_ptr<PlayerContext> ContextOn(const char* diagram, int toPlay)
{
    const int n = DiagramSize(diagram);
    // Set before the context and the stones, since both are made for the current size.
    SetCurrentBoardSize(n);
    auto context = std::make_unique<PlayerContext>(GameSettings(n, 0, 6.5, 0));
    SetUpDiagram(context->Board(), diagram);
    context->Board().SetToPlay(toPlay);
    return context;
}

std::string Grid(int size, const std::function<char(int)>& at)
{
    // No line breaks: on a 9x9 board Pt(2, 2), which is 22, lands at index 10.
    std::string out;
    for (int row = 1; row <= size; ++row)
        for (int column = 1; column <= size; ++column)
            out += at(Pt(column, row));
    return out;
}

std::string SetGrid(int size, const PointSet& set)
{
    return Grid(size, [&](int p) { return set.Contains(p) ? 'x' : '.'; });
}

int DropReports()
{
    return mivotest::DropFailureReports();
}

} // namespace gentest
