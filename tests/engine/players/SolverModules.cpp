#include "SolverModules.h"

#include <cstdlib>
#include <mutex>

#include "BoardSetUp.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/PatternObserver.h"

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
        RegisterSolverParams();
    });
}
