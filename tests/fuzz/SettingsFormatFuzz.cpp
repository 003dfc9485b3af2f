// Fuzz target of the settings file's text form: any bytes are read as a settings file, both as
// they come and sealed with a matching end line (so that the reader gets past the seal and
// into the lines); what reads is written back and must read again to the same keys, with no
// line left out. Built as a libFuzzer target under clang; under any compiler the saved corpus
// runs through the same function as an ordinary test.
#include "FuzzTargets.h"

#include "platform/SettingsStore.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Sealed(std::string_view body)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    char end[40];
    std::snprintf(end, sizeof end, "end %zu %08lx\n", body.size(), crc);
    return std::string(body) + end;
}

bool SameKeys(const std::vector<SettingsStore::Key>& a, const std::vector<SettingsStore::Key>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].path != b[i].path || a[i].values != b[i].values)
            return false;
    return true;
}

void CheckRoundTrip(const std::string& text)
{
    std::vector<SettingsStore::Key> keys;
    std::vector<size_t> skipped;
    if (!SettingsStore::Parse(text, keys, &skipped))
        return;
    const std::string written = SettingsStore::Format(keys);
    std::vector<SettingsStore::Key> again;
    std::vector<size_t> skippedAgain;
    // What we write must read back whole and the same: anything else loses settings.
    if (!SettingsStore::Parse(written, again, &skippedAgain) || !skippedAgain.empty() ||
        !SameKeys(keys, again))
        std::abort();
}

} // namespace

int FuzzSettingsFormat(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(text);
    CheckRoundTrip(Sealed("Mivorel settings 1\n" + text + (text.ends_with('\n') ? "" : "\n")));
    return 0;
}

#ifdef MIVOREL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSettingsFormat(data, size);
}
#endif
