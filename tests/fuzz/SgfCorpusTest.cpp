// Every saved input of the reader's fuzz corpus, run through the fuzz target's function.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds the saved sgf inputs to the entry point that libFuzzer itself would call, and expects 0
// for them. Several fuzz sources define this function under MIVOREL_LIBFUZZER, so only one of them
// can be linked into the program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(SgfFuzzCorpus, EverySavedInputReadsWithoutFault)
{
    const std::filesystem::path folder = std::filesystem::path(MIVOREL_SOURCE_DIR) / "tests/fuzz/corpus/sgf";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    // Without this count, an empty corpus folder would look like a success.
    EXPECT_GT(inputs, 0);
}

} // namespace
