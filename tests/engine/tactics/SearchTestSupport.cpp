#include "SearchTestSupport.h"

#include <mutex>

#include "board/BoardContext.h"
#include "foundation/Random.h"
#include "records/Property.h"

void StartSearchTestModules()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!HashTablesReady())
        {
            InitAllPointsSets();
            SeedRandom(true);
            InitHashTables();
        }
        RegisterProperties();
    });
    InitBoardThreadModules();
    SetCurrentBoardSize(19);
}
