// Fuzz target of the record reader: any bytes are read as a record file (every format the
// reader knows), the games are written back as SGF and read once more. Nothing may crash,
// hang or leak. Built as a libFuzzer target under clang; under any compiler the saved corpus
// runs through the same function as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "FuzzTargets.h"
#include "RecordModules.h"
#include "board/BoardContext.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"
#include "records/Node.h"
#include "records/SgfReader.h"
#include "records/SgfWriter.h"

namespace {


void FreeGames(const CellList& games)
{
    for (uint32_t handle : games)
        Node(handle).DeleteTree();
}

} // namespace

int FuzzSgfReader(const uint8_t* data, size_t size)
{
    StartRecordModules();
    // The in-memory reader stops at a zero byte, as a clipboard text would.
    std::string text(reinterpret_cast<const char*>(data), size);
    CellList games;
    ReadReport report;
    ReadGamesFromText(text.c_str(), games, &report);
    NarrowString written = WriteGamesToText(games, 0, true, false);
    FreeGames(games);

    CellList again;
    ReadGamesFromText(written.Data(), again, &report);
    FreeGames(again);
    while (TakePendingError())
    {
    }
    return 0;
}

#ifdef MIVOREL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSgfReader(data, size);
}
#endif
