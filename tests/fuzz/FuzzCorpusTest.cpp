// Every saved input of each fuzz target's corpus, run through the target's function.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs saved fuzz inputs through the fuzz functions as ordinary gtest cases. The parameterised
// test takes a folder and a function from the instantiation at the end and expects the function to
// return 0. A second test sends the sgf folder through ReadWriteRead as well, because
// FuzzSgfReader compares its two readings only in a libFuzzer build.
struct Corpus
{
    const char* folder;
    int (*target)(const uint8_t*, size_t);
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Corpus;
// failures then show the folder instead of raw bytes.
void PrintTo(const Corpus& corpus, std::ostream* out)
{
    *out << corpus.folder;
}

class FuzzCorpus : public ::testing::TestWithParam<Corpus>
{
};

TEST_P(FuzzCorpus, EverySavedInputRunsWithoutFault)
{
    const std::filesystem::path folder =
        std::filesystem::path(MIVOREL_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().folder;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(GetParam().target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++inputs;
    }
    // An empty folder would otherwise pass without having run anything.
    EXPECT_GT(inputs, 0);
}

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SgfCorpus, EverySavedInputReadsBackAsTheSameGames)
{
    const std::filesystem::path folder = std::filesystem::path(MIVOREL_SOURCE_DIR) / "tests/fuzz/corpus/sgf";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::vector<char> bytes = FileBytes(entry.path());
        const SgfRoundTrip result = ReadWriteRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The dumps leave out property E, so a difference in captured stones alone does not fail
        // here.
        EXPECT_EQ(result.read, result.readAgain) << entry.path().filename().string() << " written as:\n"
                                                 << result.written;
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Corpus{"sgf", &FuzzSgfReader},
                                           Corpus{"settings", &FuzzSettingsFormat},
                                           Corpus{"xml", &FuzzXmlReader},
                                           Corpus{"solver", &FuzzLifeSolver}),
                         [](const ::testing::TestParamInfo<Corpus>& info) {
                             // gtest accepts only letters, digits and underscores in this suffix,
                             // and it must be unique, which limits what a corpus folder can be
                             // called.
                             return std::string(info.param.folder);
                         });

} // namespace
