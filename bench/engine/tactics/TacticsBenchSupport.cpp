/*
 * Sets up the tables, modules and node limit once per process, however many benchmarks ask, and
 * reads the thread's CPU clock, of which callers use the difference between two readings.
 */
#include "TacticsBenchSupport.h"

#include <time.h>

#include <mutex>

#include "BoardSetUp.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Options.h"

void StartTacticsBenchEngine()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        RegisterEngineModules();
        SetOption(Opt::TacticsNodes, 800);
    });
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
