// The wall-board stack of a solve.
#include "engine/solver/SolverRecords.h"

void FreeSolverList(SolverWallList& list)
{
    while (list != nullptr)
    {
        SolverWallBoard* older = list->older;
        delete list;
        list = older;
    }
}
