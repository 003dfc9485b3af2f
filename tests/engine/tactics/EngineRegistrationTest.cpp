/*
 * Start-up registration fills two process-wide tables, the named weights and the motives, and
 * these tests pin down what it leaves there: indices, names and values of weights, positions and
 * names of motives. StartTestRegistrations comes before any check of the filled tables and can be
 * called again in the same process, while the engine's own registration calls refuse a second run.
 * The last test starts this binary again as a child, because only a new process begins with empty
 * tables; the child prints its dump between two marks and the parent compares.
 */
#include "RegistrationTestSupport.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/ReadingRegistration.h"

extern char** environ;

namespace {

// Only the presence of this variable is tested, not its value: it makes the last test act as the
// child.
const char* const CHILD_VARIABLE = "MIVOREL_REGISTRATION_CHILD";

TEST(EngineRegistration, BlocksTakeTheirIndicesInStartUpOrder)
{
    ASSERT_TRUE(StartTestRegistrations());
    // Index 0 is a nameless slot with the value -1.0 and is not counted, so the 381 entries run
    // from 1 to 381.
    EXPECT_EQ(g_namedWeights.Count(), 381);
    EXPECT_EQ(GetParam(0), -1.0);
    EXPECT_TRUE(g_namedWeights.Name(0).IsEmpty());

    struct Block
    {
        const char* name;
        int first, last;
    };
    // Each range includes its START_ and END_ markers and begins right after the one before:
    // CAPTURE ends at 161 and CONNECT begins at 162. One more weight in a block would therefore
    // move the indices of the blocks after it.
    const Block blocks[] = {
        {"GO_TOOLS", 1, 4},      {"GROUP", 5, 22},        {"MIVOREL", 23, 35},
        {"CAPTURE", 36, 161},    {"CONNECT", 162, 212},   {"LIFE", 213, 223},
        {"SEMEAI", 224, 244},    {"ESCAPE", 245, 253},    {"EVAL", 254, 265},
        {"SHAPE", 266, 302},     {"GEN_GROUP", 303, 323}, {"TACTICS", 324, 343},
        {"INFLU", 344, 381},
    };
    for (const Block& b : blocks)
    {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(g_namedWeights.Name(b.first), NarrowString((std::string("START_") + b.name).c_str()));
        EXPECT_EQ(g_namedWeights.Name(b.last), NarrowString((std::string("END_") + b.name).c_str()));
        EXPECT_EQ(GetParam(b.first), -1.0);
        EXPECT_EQ(GetParam(b.last), -1.0);
    }
}

TEST(EngineRegistration, EvalBlock)
{
    ASSERT_TRUE(StartTestRegistrations());
    using W = EvalWeights;
    // index is the expected literal and registered is what the weight class holds. The array
    // copies the latter, so it is built after registration.
    struct Weight
    {
        int index;
        int registered;
        const char* name;
        double value;
    };
    const Weight weights[] = {
        {254, W::START_EVAL, "START_EVAL", -1.0},
        {255, W::EmptyTriangleF1, "EmptyTriangleF1", 1.0},
        {256, W::EmptyTriangleF2, "EmptyTriangleF2", 0.8},
        {257, W::BlockingWeakBonus, "BlockingWeakBonus", 0.02},
        {258, W::BlockingEmptyF1, "BlockingEmptyF1", 1.0},
        {259, W::BlockingEmptyF2, "BlockingEmptyF2", 1.0},
        {260, W::BlockingAreaF1, "BlockingAreaF1", 0.06},
        {261, W::BlockingAreaF2, "BlockingAreaF2", 0.04},
        {262, W::BlockingBlocksF1, "BlockingBlocksF1", 0.15},
        {263, W::BlockingBlocksF2, "BlockingBlocksF2", 0.1},
        {264, W::BlockingLine1, "BlockingLine1", 0.5},
        {265, W::END_EVAL, "END_EVAL", -1.0},
    };
    for (const Weight& w : weights)
    {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.registered, w.index);
        EXPECT_EQ(g_namedWeights.Name(w.index), NarrowString(w.name));
        // Exact comparison of doubles works because the value is stored and read back without
        // arithmetic.
        EXPECT_EQ(GetParam(w.index), w.value);
    }

    // Truncation toward zero on both sides.
    EXPECT_EQ(ScaleByParam(W::BlockingLine1, 7), 3);
    // 7 * 0.5 is 3.5 and becomes 3, while -3.5 becomes -3; rounding down would give -4.
    EXPECT_EQ(ScaleByParam(W::BlockingLine1, -7), -3);
    EXPECT_EQ(ScaleByParam(W::EmptyTriangleF2, 10), 8);
    EXPECT_EQ(ScaleByParam(W::START_EVAL, 5), -5);
}

TEST(EngineRegistration, CaptureBlockAndMotives)
{
    ASSERT_TRUE(StartTestRegistrations());
    using W = CaptureWeights;
    EXPECT_EQ(W::START_CAPTURE, 36);
    EXPECT_EQ(W::CaptMinGenValue, 37);
    EXPECT_EQ(GetParam(W::CaptMinGenValue), 0.0);
    EXPECT_EQ(W::MinBlockFactor, 38);
    EXPECT_EQ(GetParam(W::MinBlockFactor), 0.42);
    EXPECT_EQ(W::ExtendLib1, 36 + 55);
    EXPECT_EQ(GetParam(W::ExtendLib1), 0.92);
    EXPECT_EQ(W::GenCaptKoThreatMove, 36 + 83);
    EXPECT_EQ(W::CaptPNEvalF4, 36 + 124);
    EXPECT_EQ(GetParam(W::CaptPNEvalF4), 0.70);
    EXPECT_EQ(W::END_CAPTURE, 36 + 125);
    EXPECT_EQ(g_namedWeights.Name(W::END_CAPTURE), NarrowString("END_CAPTURE"));

    const std::pair<int, const char16_t*> names[] = {
        {192, u"Capture"}, {193, u"LadderCapture"}, {229, u"CertainEscape"}, {235, u"SharedLiberty"}};
    for (const auto& [id, name] : names)
    {
        WideString text;
        ASSERT_TRUE(GetMotiveName(id, text)) << id;
        EXPECT_EQ(text, WideString(name)) << id;
    }
}

TEST(EngineRegistration, LifeSemeaiAndEscapeBlocksAndMotives)
{
    ASSERT_TRUE(StartTestRegistrations());
    struct Weight
    {
        int registered;
        int index;
        const char* name;
        double value;
    };
    const Weight weights[] = {
        {LifeWeights::START_LIFE, 213, "START_LIFE", -1.0},
        {LifeWeights::LifeMinGenValue, 214, "LifeMinGenValue", 0.05},
        {LifeWeights::LifeEscMoveFactor, 219, "LifeEscMoveFactor", 0.15},
        {LifeWeights::LifeRemoveEyeAtEye, 222, "LifeRemoveEyeAtEye", 0.16},
        {LifeWeights::END_LIFE, 223, "END_LIFE", -1.0},
        {SemeaiWeights::START_SEMEAI, 224, "START_SEMEAI", -1.0},
        {SemeaiWeights::SemeaiMinGenValue, 225, "SemeaiMinGenValue", 0.01},
        {SemeaiWeights::SemeaiPlainOppLib, 232, "SemeaiPlainOppLib", 0.85},
        {SemeaiWeights::SemeaiPNWidth, 237, "SemeaiPNWidth", 0.76},
        {SemeaiWeights::SemeaiApproachValue2, 243, "SemeaiApproachValue2", 0.65},
        {SemeaiWeights::END_SEMEAI, 244, "END_SEMEAI", -1.0},
        {EscapeWeights::START_ESCAPE, 245, "START_ESCAPE", -1.0},
        {EscapeWeights::EscapeMinGenValue, 246, "EscapeMinGenValue", 0.0},
        {EscapeWeights::EscapeContain, 249, "EscapeContain", 0.5},
        {EscapeWeights::EscapeDNDepth, 252, "EscapeDNDepth", 0.89},
        {EscapeWeights::END_ESCAPE, 253, "END_ESCAPE", -1.0},
    };
    for (const Weight& w : weights)
    {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.registered, w.index);
        EXPECT_EQ(g_namedWeights.Name(w.index), NarrowString(w.name));
        EXPECT_EQ(GetParam(w.index), w.value);
    }
    // The race motives are registered with 834 before 833 and 843 before 842.
    const MotiveTable& motives = Motives();
    const int raceOrder[] = {832, 834, 833, 835, 836, 837, 838, 839, 840, 841, 843, 842};
    // Position and id are separate: the race motives fill positions 82 to 93, and raceOrder[2]
    // puts id 833 at position 84. The lookup by id below still finds its name.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(motives.IdAt(82 + i), raceOrder[i]) << i;
    const std::pair<int, const char16_t*> names[] = {
        {384, u"Life & Death"},      {389, u"ProtectedLiberty"}, {833, u"SemeaiPassIfNoMove"},
        {842, u"SemeaiApproachCapt"}, {898, u"EscapeIkkentobi"}, {903, u"EscapeUnknown"}};
    for (const auto& [id, name] : names)
    {
        WideString text;
        ASSERT_TRUE(GetMotiveName(id, text)) << id;
        EXPECT_EQ(text, WideString(name)) << id;
    }
}

TEST(EngineRegistration, ConnectBlockAndMotives)
{
    ASSERT_TRUE(StartTestRegistrations());
    using W = ConnWeights;
    EXPECT_EQ(W::START_CONNECT, 162);
    EXPECT_EQ(W::END_CONNECT, 212);
    // The runs read by number stay consecutive.
    const struct
    {
        int first;
        // Shorter lists leave null pointers behind, which end the loop. Some lists add the entry
        // after the run, such as ConnOwnBonus0 after ConnEmptyBonus4, to show that nothing has
        // slipped in between.
        const char* names[9];
    } runs[] = {
        {W::ConnShortest1, {"ConnShortest1", "ConnShortest2", "ConnShortest3", "ConnShortest4", "ConnShortest5",
                            "ConnShortestDiv"}},
        {W::ConnEmptyBonus0, {"ConnEmptyBonus0", "ConnEmptyBonus1", "ConnEmptyBonus2", "ConnEmptyBonus3", "ConnEmptyBonus4",
                              "ConnOwnBonus0"}},
        {W::ConnOppBonus0, {"ConnOppBonus0", "ConnOppBonus1", "ConnOppBonus2", "ConnOppBonus3", "ConnOppBonus4",
                            "ConnLineBonus1", "ConnLineBonus2", "ConnLineBonus3", "ConnLineBonus4"}},
        {W::ConnPNGen0, {"ConnPNGen0", "ConnPNGen1", "ConnPNGen2", "ConnPNGen3", "ConnPNGen4", "ConnPNGen5", "ConnPNGen6",
                         "ConnPNGen7", "ConnPNGen8"}},
    };
    for (const auto& run : runs)
        for (int i = 0; i < 9 && run.names[i]; ++i)
            EXPECT_EQ(g_namedWeights.Name(run.first + i), NarrowString(run.names[i]));
    EXPECT_EQ(W::ConnOwnBonus0, W::ConnEmptyBonus0 + 5);
    // The ninth weight of the run is the last one before the end marker: 203 + 8 = 211 = 212 - 1.
    EXPECT_EQ(W::ConnPNGen0 + 8, W::END_CONNECT - 1);
    const std::pair<int, double> values[] = {{W::ConnUsePNSearch, 0.01}, {W::ConnMinGenValue, 0.5},
                                             {W::ConnShortestDiv, 0.88}, {W::ConnOppBonus0 + 2, 0.95},
                                             {W::ConnPNWidth, 0.8},      {W::ConnPNGen0 + 8, 1.0}};
    for (const auto& [index, value] : values)
        EXPECT_EQ(GetParam(index), value) << g_namedWeights.Name(index);

    // 258 is registered before 257 and still found by its id.
    const std::pair<int, const char16_t*> names[] = {{256, u"Connect"}, {257, u"ConnPassIfNoMove"},
                                                     {258, u"ConnSharedLiberty"}, {266, u"ConnShortestPath7"}};
    for (const auto& [id, name] : names)
    {
        WideString text;
        ASSERT_TRUE(GetMotiveName(id, text)) << id;
        EXPECT_EQ(text, WideString(name)) << id;
    }
    EXPECT_EQ(Motives().IdAt(65), 256);
    EXPECT_EQ(Motives().IdAt(66), 258);
    EXPECT_EQ(Motives().IdAt(67), 257);
}

TEST(EngineRegistration, MotiveFamiliesFollowStartUpOrder)
{
    ASSERT_TRUE(StartTestRegistrations());
    const MotiveTable& motives = Motives();
    EXPECT_EQ(motives.Count(), 250);
    // The first motive of each family and where start-up puts it.
    const int firsts[][2] = {{64, 0},    {192, 21},  {256, 65},  {384, 76},
                             {832, 82},  {896, 94},  {768, 102}, {448, 106},
                             {512, 158}, {576, 195}, {640, 214}};
    for (const auto& f : firsts)
        EXPECT_EQ(motives.IdAt(f[1]), f[0]) << "position " << f[1];
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(motives.IdAt(i), 64 + i);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(motives.IdAt(102 + i), 768 + i);
}

TEST(EngineRegistration, ASecondRegistrationIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(StartTestRegistrations());
    // Reports from earlier calls are emptied first, so the count at the end comes from the refused
    // calls.
    DrainFailureReports();
    const std::string before = RegistrationDump();

    EXPECT_FALSE(RegisterMotives64());
    EXPECT_FALSE(InitCapture());
    EXPECT_FALSE(InitLife());
    EXPECT_FALSE(RegisterSemeaiParams());
    EXPECT_FALSE(InitEscape());
    EXPECT_FALSE(InitConnection());
    EXPECT_FALSE(InitEval());
    EXPECT_FALSE(InitMivorelMotives());
    EXPECT_FALSE(RegisterEngineModules());

    EXPECT_EQ(RegistrationDump(), before);
    // A repeated registration could hand new numbers to these variables even while the tables stay
    // the same, so they are checked apart from the dump.
    EXPECT_EQ(EvalWeights::START_EVAL, 254);
    EXPECT_EQ(EvalWeights::EmptyTriangleF1, 255);
    EXPECT_GT(DrainFailureReports(), 0);
}

// Runs this test binary again with only the given test and the child variable set, and
// returns what it wrote between the dump marks.
std::string DumpOfFreshProcess(const char* testName)
{
    // readlink writes no terminator, so one byte is kept free for it and set below.
    std::vector<char> exe(4096);
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0)
        return "no executable path";
    exe[n] = 0;
    std::string filter = std::string("--gtest_filter=") + testName;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    std::vector<std::string> variables = {std::string(CHILD_VARIABLE) + "=1"};
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    // Pointers are taken only once the list of strings is complete; a later insertion could move
    // the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.data(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end before reading. As long as it stayed open, read would
    // never see the end of the file.
    close(fds[1]);
    std::string output;
    if (rc == 0)
    {
        char buffer[4096];
        ssize_t got;
        // The pipe is emptied before waitpid, since a child blocked on a full pipe would never
        // exit.
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(got));
        int status = 0;
        // Reaps the child. Whether it got through is judged by the dump marks and not by status.
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    size_t begin = output.find("<<<dump\n");
    size_t end = output.find(">>>dump");
    if (begin == std::string::npos || end == std::string::npos)
        return "no dump in: " + output;
    // Skips the opening mark, seven characters and the line feed.
    begin += 8;
    return output.substr(begin, end - begin);
}

TEST(EngineRegistration, FreshProcessesGiveTheSameIndices)
{
    // This must equal the test's own full name, as it becomes the child's filter; with another
    // name the child would print no dump.
    const char* name = "EngineRegistration.FreshProcessesGiveTheSameIndices";
    // This branch also ends the recursion: without it each child would start children of its own.
    if (std::getenv(CHILD_VARIABLE))
    {
        // The child: a process in which nothing has registered yet.
        ASSERT_EQ(Motives().Count(), 0);
        ASSERT_EQ(g_namedWeights.Count(), 0);
        ASSERT_TRUE(StartTestRegistrations());
        std::cout << "<<<dump\n" << RegistrationDump() << ">>>dump\n" << std::flush;
        return;
    }
    std::string first = DumpOfFreshProcess(name);
    std::string second = DumpOfFreshProcess(name);
    // rfind limited to position 0 tests how the text begins. The error texts of DumpOfFreshProcess
    // begin differently, so two failed runs cannot pass as two equal dumps.
    ASSERT_EQ(first.rfind("w 0 ", 0), 0u) << first;
    EXPECT_EQ(first, second);
    ASSERT_TRUE(StartTestRegistrations());
    // This process may have run other tests before, and its tables still have to match those of
    // the fresh ones.
    EXPECT_EQ(first, RegistrationDump());
}

}
