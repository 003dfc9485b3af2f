/*
 * Prepares the engine for search tests; repeated calls register the properties once but set the
 * board size every time.
 */
#include "SearchTestSupport.h"

#include <mutex>

#include "MivoBoardTestSupport.h"
#include "RecordModules.h"
#include "board/BoardContext.h"
#include "records/Property.h"

void StartSearchTestModules()
{
    mivotest::StartEngineBoard();
    static std::once_flag once;
    std::call_once(once, [] { RegisterProperties(); });
    ReleaseRecordModulesAtExit();
    SetCurrentBoardSize(19);
}
