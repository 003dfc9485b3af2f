#include "RecordModules.h"

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "records/Property.h"

#include <mutex>

void StartRecordModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] { RegisterProperties(); });
    SetCurrentBoardSize(19);
}
