#include "SolverModules.h"

#include <cstdlib>
#include <mutex>

#include "BoardSetUp.h"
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
#include "records/Observer.h"

namespace {

void InitEngineWorker()
{
    InitBoardThreadModules();
}

void ExitEngineWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

} // namespace

void StartSolverModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        // The life-area record pools go at exit, before the board's share: made now, before
        // their release is registered, so that they are destroyed only after it ran.
        FreeLifeAreaPools();
        std::atexit(&FreeLifeAreaPools);
        // Every module's weights in the program's order, the solver's among them, so that the
        // engine player finds every index of a complete start-up.
        SetRegistrationHook(EngineModule::SolverParams, &RegisterSolverParams);
        SetRegistrationHook(EngineModule::Group, &InitGroup);
        SetRegistrationHook(EngineModule::Mivorel, &InitMivorel);
        SetRegistrationHook(EngineModule::GenShape, &InitGenShape);
        SetRegistrationHook(EngineModule::GenGroup, &InitGenGroup);
        SetRegistrationHook(EngineModule::GenTactics, &InitGenTactics);
        SetRegistrationHook(EngineModule::Influence, &InitInfluence);
        if (!RegisterEngineModules())
            std::abort();
    });
    UseEngineWorkerHooks();
}

void UseEngineWorkerHooks()
{
    SetWorkerThreadHooks(&InitEngineWorker, &ExitEngineWorker);
}
