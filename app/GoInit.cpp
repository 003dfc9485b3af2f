// The order in which the modules start and stop, and the per-thread engine context.
#include "app/GoInit.h"

#include "board/BoardContext.h"
#include "board/GoBoardConst.h"
#include "board/PointSet.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/generation/GroupGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/players/MivorelSearch.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/CellList.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"
#include "records/Node.h"
#include "records/Observer.h"
#include "records/Property.h"

namespace {

using StartHook = std::function<bool(const GoInitArguments&)>;

StartHook Start(void (*step)())
{
    return [step](const GoInitArguments&) {
        step();
        return true;
    };
}

StartHook Start(bool (*step)())
{
    return [step](const GoInitArguments&) { return step(); };
}

void DiscardPendingErrors()
{
    while (TakePendingError()) {
    }
}

bool StartEngineModules()
{
    // Engine modules of the layers above the tactics library put their hooks into their
    // slots (EngineRegistration.h) here, before the slots run: the solver bridge with its
    // GO_TOOLS weights and the full-board player (players), group analysis, evaluation and
    // influence (analysis), the shape, group and tactics generators (generation). The slot
    // order, not this code, decides the order of registration.
    SetRegistrationHook(EngineModule::SolverParams, &RegisterSolverParams);
    SetRegistrationHook(EngineModule::Group, &InitGroup);
    SetRegistrationHook(EngineModule::Mivorel, &InitMivorel);
    SetRegistrationHook(EngineModule::GenShape, &InitGenShape);
    SetRegistrationHook(EngineModule::GenGroup, &InitGenGroup);
    SetRegistrationHook(EngineModule::GenTactics, &InitGenTactics);
    SetRegistrationHook(EngineModule::Influence, &InitInfluence);
    return RegisterEngineModules();
}

void InitWorkerThread()
{
    InitThreadModules();
}

// The calling thread's context, and the same set-up for every worker thread from now on.
void StartThreadContext()
{
    InitThreadModules();
    SetWorkerThreadHooks(&InitWorkerThread, &ExitWorkerThreadModules);
}

} // namespace

std::span<const StartupModule> StartupModules()
{
    // This order fixes the random sequence behind the hash tables and the index of every
    // named weight: later modules join at their place, never at the end by default.
    static const StartupModule modules[] = {
        {"point sets", Start(&InitAllPointsSets), {}},
        {"thread context", Start(&StartThreadContext), &ExitThreadModules},
        // The hash tables take the first draws after the fixed seed, so that position hash
        // codes are the same at every start: nothing may draw in between.
        {"random generator", Start([] { SeedRandom(true); }), {}},
        // The geometry records are built on first use; the table starts empty.
        {"geometry cache", Start(&ExitBoardModules), &ExitBoardModules},
        {"hash tables", Start(&InitHashTables), {}},
        {"property registry", Start(&RegisterProperties), &ReleasePropertyRegistry},
        {"pattern tables", Start(&InitPatternTables), {}},
        {"translations",
         [](const GoInitArguments& a) {
             return InitLanguageSupport(a.language, a.languageFile, a.gameInfoFile);
         },
         &FreeLanguageSupport},
        // Nothing to start; their exit hooks run after the engine's and before the
        // translations go.
        {"failure queue", {}, &DiscardPendingErrors},
        {"game-tree nodes", {}, &ReleaseNodePools},
        {"direction table", Start(&InitDirectionTables), {}},
        {"engine modules", Start(&StartEngineModules), &FreeLifeAreaPools},
        // The combinatorial-game constants join here, last; their result is not tested.
    };
    return modules;
}

bool StartModules(std::span<const StartupModule> modules, const GoInitArguments& arguments)
{
    for (const StartupModule& module : modules)
        if (module.start && !module.start(arguments))
            return false;
    return true;
}

void ExitModules(std::span<const StartupModule> modules) noexcept
{
    try {
        for (auto module = modules.rbegin(); module != modules.rend(); ++module)
            if (module->exit)
                module->exit();
    } catch (...) {
        // Shut-down goes on without the remaining hooks: the process is ending anyway.
    }
}

bool GoInit(const WideString& languageFile, const WideString& gameInfoFile, int language)
{
    return StartModules(StartupModules(), GoInitArguments{languageFile, gameInfoFile, language});
}

void GoExit()
{
    ExitModules(StartupModules());
}

bool InitThreadModules()
{
    // The cell pool and the block-analysis context of the tactical searches are made on
    // first use.
    InitBoardThreadModules();
    return true;
}

void ExitThreadModules()
{
    FreeBlockAnalysisContext();
    CellPool::ReleaseAll();
    ExitBoardThreadModules();
}

void ExitWorkerThreadModules()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}
