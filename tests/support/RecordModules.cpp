#include "RecordModules.h"

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "records/Node.h"
#include "records/Property.h"

#include <cstdlib>
#include <mutex>

namespace {

void ReleaseRecordModules()
{
    ReleasePropertyRegistry();
    ReleaseNodePools();
}

} // namespace

void ReleaseRecordModulesAtExit()
{
    ReleaseBoardModulesAtExit();
    static std::once_flag once;
    std::call_once(once, [] {
        // The pools are made now, before the hook is registered, so that they are destroyed
        // only after it has run.
        GetNodePoolStats();
        std::atexit(&ReleaseRecordModules);
    });
}

void StartRecordModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] { RegisterProperties(); });
    ReleaseRecordModulesAtExit();
    SetCurrentBoardSize(19);
}
