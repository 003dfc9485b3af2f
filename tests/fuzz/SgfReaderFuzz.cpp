// Fuzz target of the record reader: any bytes are read as a record file (every format the
// reader knows), the games are written back as SGF and read once more. Nothing may crash,
// hang or leak, and the games read back must be the games written. Built as a libFuzzer
// target under clang; under any compiler the saved corpus runs through the same function as
// an ordinary test.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "RecordModules.h"
#include "board/BoardContext.h"
#include "board/PointSet.h"
#include "TreeDump.h"
#include "foundation/CellList.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"
#include "records/Node.h"
#include "records/Property.h"
#include "records/SgfReader.h"
#include "records/SgfWriter.h"

namespace {

// Options with nothing stored: registering them gives every option its default, as a first
// start of the program does.
class DefaultOptions : public Options
{
public:
    int ReadInt(const NarrowString&, int defaultValue) override { return defaultValue; }
    bool WriteInt(const NarrowString&, int) override { return true; }
    void ReadString(const NarrowString&, WideString& value, const WideString& defaultValue) override
    {
        value = defaultValue;
    }
    bool WriteString(const NarrowString&, const WideString&) override { return true; }
    void DeleteValue(const NarrowString&) override {}
};

// The record modules, the code pages and the options at their defaults, once.
void StartReading()
{
    StartRecordModules();
    static std::once_flag once;
    std::call_once(once, [] {
        DefaultOptions options;
        options.RegisterAll();
        if (!GetCodePageConverter())
            InitLanguageSupport(9, WideString(), WideString());
    });
}

// The games as trees. Captured stones (E) are left out: they are saved only on the user's
// request, and a game without them finds them again as it is played through.
std::string DumpGames(const CellList& games)
{
    std::string dump;
    for (uint32_t handle : games)
        dump += "game\n" + DumpTree(Node(handle), Prop::E);
    return dump;
}

void FreeGames(const CellList& games)
{
    for (uint32_t handle : games)
        Node(handle).DeleteTree();
}

} // namespace

SgfRoundTrip ReadWriteRead(const uint8_t* data, size_t size)
{
    StartReading();
    // The in-memory reader stops at a zero byte, as a clipboard text would.
    std::string text(reinterpret_cast<const char*>(data), size);
    CellList games;
    ReadReport report;
    ReadGamesFromText(text.c_str(), games, &report);
    NarrowString written = WriteGamesToText(games, 0, true, false);
    SgfRoundTrip result;
    result.read = DumpGames(games);
    FreeGames(games);

    CellList again;
    ReadGamesFromText(written.Data(), again, &report);
    result.readAgain = DumpGames(again);
    FreeGames(again);
    while (TakePendingError())
    {
    }
    result.written.assign(written.Data(), static_cast<size_t>(written.Length()));
    return result;
}

int FuzzSgfReader(const uint8_t* data, size_t size)
{
    const SgfRoundTrip result = ReadWriteRead(data, size);
#ifdef MIVOREL_LIBFUZZER
    if (result.read != result.readAgain)
        __builtin_trap();
#endif
    return 0;
}

#ifdef MIVOREL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSgfReader(data, size);
}
#endif
