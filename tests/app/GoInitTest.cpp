// Start-up and shut-down of the modules, and the per-thread engine context. The process-wide
// tables are filled once per process, as in the program, so every start-up runs in a fresh
// child process and reports what it saw as text.

#include "app/GoInit.h"

#include "board/BoardContext.h"
#include "board/GoBoardConst.h"
#include "board/PointSet.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/solver/SolverBoard.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/CellList.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"
#include "records/Property.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <functional>
#include <latch>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs work in a forked child and returns what it wrote; a child that crashes or exits with
// an error gives a line saying so instead. The child first releases whatever earlier tests of
// this process started (the property registry, this thread's board context, the pools), so
// that the work starts from nothing, as in a new program.
std::string InFreshProcess(const std::function<std::string()>& work)
{
    // The child writes its report into element 1 and the parent reads it from element 0.
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    // Output still waiting in the stdio buffers would be copied into the child by the fork and
    // could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        GoExit();
        // A failed expectation inside the child would be lost with that process. The work
        // therefore returns what it saw as text, and the parent does the checking.
        const std::string text = work();
        size_t written = 0;
        while (written < text.size()) {
            // A pipe may take only part of the text at once, so the rest is written in further
            // rounds. A failed write ends the child with status 2, which the parent reports as an
            // abnormal end.
            const ssize_t n = write(channel[1], text.data() + written, text.size() - written);
            if (n <= 0)
                _exit(2);
            written += static_cast<size_t>(n);
        }
        // Leaves without running exit handlers or destructors of static objects, which belong to
        // the parent's run. Returning from here would make the child go on with the remaining
        // tests.
        _exit(0);
    }
    // The parent has to give up its own writing end, because the read loop sees the end of the
    // data only when no process holds that end open.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // The pipe is emptied before the child is waited for. A child with more text than the pipe
    // holds would otherwise block in write while the parent blocked in waitpid.
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    // A failed fork is noticed only here. Until then it does no harm: with no writer left, the
    // read loop ends at once with an empty text.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "no child";
    // Covers a child killed by a signal as well as one that left with an error status, so a crash
    // shows up as a readable difference in the caller's comparison.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended abnormally, status " + std::to_string(status);
    return text;
}

class GoInitTest : public ::testing::Test
{
protected:
    // Meant to be called from the work of InFreshProcess, so that the tables are filled in the
    // child and the test process itself stays unstarted.
    bool StartProgram() const
    {
        return GoInit(WideString(NarrowString((m_xdg.Root() + "/Language.tmx").c_str()), 65001),
                      WideString(NarrowString((m_xdg.Root() + "/GameInfo.tmx").c_str()), 65001), 9);
    }

    // The child only uses these folders. It leaves through _exit, so no destructor removes them
    // there, and the parent keeps them until the child has ended.
    TemporaryXdgFolders m_xdg;
};

std::string NarrowText(const WideString& text)
{
    // The std::string copies the characters before the temporary NarrowString is destroyed.
    return NarrowString(text, 65001).Data();
}

// Everything start-up registers or draws that later code reads by position.
std::string RegistrationDump()
{
    std::ostringstream out;
    // Count() is itself a valid index: the registered weights begin at 1, and entry 0 is dumped
    // along with them.
    for (int i = 0; i <= g_namedWeights.Count(); ++i)
        out << "weight " << i << ' ' << g_namedWeights.Name(i).Data() << ' '
            << g_namedWeights.Value(i) << '\n';
    for (int i = 0; i < Motives().Count(); ++i)
        out << "motive " << i << ' ' << Motives().IdAt(i) << ' ' << NarrowText(Motives().NameAt(i))
            << '\n';
    for (int k = 0; k < HASH_TABLE_SIZE; ++k)
        out << "hash " << HashTableA(k) << ' ' << HashTableB(k) << '\n';
    // These draws show where the generator stands after start-up. Two starts that drew a different
    // number of values would differ here even if their tables were equal.
    for (int i = 0; i < 4; ++i)
        out << "draw " << Random32() << '\n';
    return out.str();
}

// Gives the matching lines without the word and its space: "weight 1 START_GO_TOOLS" comes back as
// "1 START_GO_TOOLS" and so on. The space is part of the match, so a longer word with the same
// beginning isn't taken.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& word)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + ' ', 0) == 0)
            lines.push_back(line.substr(word.size() + 1));
    return lines;
}

// True when every item of part occurs in whole, in the same order.
bool IsInOrder(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    // The search goes on behind the last match and never turns back. {GROUP, EVAL} is in order
    // within the block list and {EVAL, GROUP} isn't; items of whole may be missing from part, and
    // an empty part passes.
    auto at = whole.begin();
    for (const std::string& item : part) {
        at = std::find(at, whole.end(), item);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

TEST_F(GoInitTest, EveryStartRegistersTheSameWeightsMotivesAndHashCodes)
{
    // Whatever was drawn before start-up makes no difference to what start-up draws.
    const auto startAndDump = [this](int drawsBefore) {
        // The returned work runs after the outer lambda has ended, so drawsBefore is captured by
        // copy.
        return [this, drawsBefore] {
            for (int i = 0; i < drawsBefore; ++i)
                Random32();
            return StartProgram() ? RegistrationDump() : "GoInit failed";
        };
    };
    const std::string first = InFreshProcess(startAndDump(0));
    const std::string second = InFreshProcess(startAndDump(7));
    // Needed before the comparison: if both children failed in the same way, their equal error
    // texts would pass it.
    ASSERT_NE(first.find("weight 1 "), std::string::npos) << first.substr(0, 200);
    EXPECT_EQ(first, second) << "a second start must give every weight and motive the same index";

    // The hash tables take the first draws after seed 1, A and B in turn.
    RandomGenerator seeded(1);
    std::vector<std::string> expected;
    for (int k = 0; k < HASH_TABLE_SIZE; ++k) {
        // Two separate statements fix the order of the draws. Within one expression the two calls
        // could be evaluated in either order, and A and B would change places.
        const uint32_t a = seeded.Random32();
        const uint32_t b = seeded.Random32();
        expected.push_back(std::to_string(a) + ' ' + std::to_string(b));
    }
    EXPECT_EQ(LinesStartingWith(first, "hash"), expected);

    // The weight blocks and motive families that exist come in the modules' registration
    // order, whichever of them are built so far.
    const std::vector<std::string> blockOrder = {"GO_TOOLS", "GROUP",   "MIVOREL", "CAPTURE", "CONNECT",
                                                 "LIFE",     "SEMEAI",  "ESCAPE",  "EVAL",    "SHAPE",
                                                 "GEN_GROUP", "TACTICS", "INFLU"};
    std::vector<std::string> blocks;
    std::string open;
    // Goes through the weights by index and keeps the name of the block it is in, empty between
    // blocks. START_GROUP sets it to "GROUP", and END_GROUP has to match and clears it. A block
    // inside another or a weight between two blocks therefore fails.
    for (const std::string& line : LinesStartingWith(first, "weight")) {
        std::istringstream fields(line);
        std::string index, name;
        fields >> index >> name;
        if (name.rfind("START_", 0) == 0) {
            EXPECT_EQ(open, "") << "block " << name << " starts inside " << open;
            open = name.substr(6);
            blocks.push_back(open);
        } else if (name.rfind("END_", 0) == 0) {
            EXPECT_EQ(name.substr(4), open);
            open.clear();
        } else if (index != "0") {
            EXPECT_NE(open, "") << "weight " << name << " outside a block";
        }
    }
    // IsInOrder accepts missing blocks, so the presence of an important one is checked separately.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), "EVAL"), blocks.end());
    EXPECT_TRUE(IsInOrder(blocks, blockOrder)) << ::testing::PrintToString(blocks);
    // The solver bridge's block opens the engine's weights.
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front(), "GO_TOOLS");
    EXPECT_NE(first.find("weight 1 START_GO_TOOLS "), std::string::npos);
    EXPECT_NE(first.find("weight 3 HeuLevelHeuristic "), std::string::npos);

    // Motive families by id / 64: general, capture, connection, life, semeai, escape, the
    // full-board generator's, shape (two families), group generator, tactics.
    const std::vector<std::string> familyOrder = {"1", "3", "4", "6", "13", "14", "12", "7", "8", "9", "10"};
    std::vector<std::string> families;
    for (const std::string& line : LinesStartingWith(first, "motive")) {
        std::istringstream fields(line);
        int index = 0, id = 0;
        fields >> index >> id;
        // Whole-number division puts 64 ids into one family: 64 to 127 give 1. A run of motives of
        // one family is listed once, but a family that returns after another is listed again, and
        // the order check then fails.
        const std::string family = std::to_string(id / 64);
        if (families.empty() || families.back() != family)
            families.push_back(family);
    }
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "1") << "the general motives come first";
    EXPECT_TRUE(IsInOrder(families, familyOrder)) << ::testing::PrintToString(families);
}

TEST_F(GoInitTest, GroupAndInfluenceWeightsKeepTheIndicesOfTheStartUpOrder)
{
    // The indices the analysis reads its weights by are the places start-up gave them.
    const std::string dump = InFreshProcess([this] {
        if (!StartProgram())
            return std::string("GoInit failed");
        std::ostringstream out;
        out << RegistrationDump();
        // The indices are read in the child after start-up, since that is the process where the
        // weights were registered. They travel back in the same text as the dump they are compared
        // with.
        const std::pair<const char*, int> read[] = {
            {"START_GROUP", GroupWeights::START_GROUP},       {"GroupMoyoForceValue", GroupWeights::GroupMoyoForceValue},
            {"GroupOutsideValue", GroupWeights::GroupOutsideValue}, {"END_GROUP", GroupWeights::END_GROUP},
            {"START_INFLU", InfluWeights::START_INFLU},       {"MinInfluence", InfluWeights::MinInfluence},
            {"MinLine2StrongInflu", InfluWeights::MinLine2StrongInflu}, {"END_INFLU", InfluWeights::END_INFLU},
        };
        for (const auto& [name, index] : read)
            out << "read " << name << ' ' << index << '\n';
        return out.str();
    });
    const std::vector<std::string> reads = LinesStartingWith(dump, "read");
    // One line for each entry of the table above. A failed start gives none, and the message then
    // shows the child's text.
    ASSERT_EQ(reads.size(), 8u) << dump.substr(0, 200);
    for (const std::string& line : reads)
    {
        std::istringstream fields(line);
        std::string name;
        int index = 0;
        fields >> name >> index;
        // The name must stand in the dump at exactly the index the analysis uses. The spaces
        // around both keep index 1 from matching 11 and a name from matching a longer one.
        EXPECT_NE(dump.find("weight " + std::to_string(index) + ' ' + name + ' '), std::string::npos) << line;
    }
    // INFLU is the last block; GROUP comes before EVAL.
    const std::vector<std::string> weights = LinesStartingWith(dump, "weight");
    EXPECT_NE(weights.back().find(" END_INFLU "), std::string::npos) << weights.back();
    // The dump runs by index, so an earlier place in the text means a lower index.
    EXPECT_LT(dump.find(" START_GROUP "), dump.find(" START_EVAL "));
}

// What a started program holds, and what is left of it after shut-down.
std::string ModuleState()
{
    std::ostringstream out;
    // The context belongs to the calling thread, so the observers and cell blocks reported here
    // are those of the thread that calls this function.
    const ThreadBoardContext& context = BoardContext();
    // Apart from the number of properties the values are only 0 or 1, so adding a weight or a
    // motive doesn't change the expected text.
    out << "properties " << RegisteredPropertyCount() << '\n'
        << "converter " << (GetCodePageConverter() != nullptr) << '\n'
        << "hash tables " << HashTablesReady() << '\n'
        << "solver " << (SolverPositionTemplate != nullptr) << '\n'
        << "weights " << (g_namedWeights.Count() > 0) << '\n'
        << "motives " << (Motives().Count() > 0) << '\n'
        << "thread observers " << (context.observers != nullptr) << '\n'
        << "cell blocks " << (CellPool::BlockCount() > 0) << '\n';
    return out.str();
}

TEST_F(GoInitTest, StartUpReadiesEveryModuleAndExitFreesThem)
{
    const std::string state = InFreshProcess([this] {
        std::ostringstream out;
        // The operands of << are evaluated from left to right, so the start has run before
        // ModuleState looks at its results.
        out << "started " << StartProgram() << '\n' << ModuleState();
        // Chooses a size after start-up, so that there is a geometry and a set of 19 x 19 = 361
        // points for the exit to free.
        SetCurrentBoardSize(19);
        const ThreadBoardContext& context = BoardContext();
        out << "on-board points " << PointSet::OnBoard().Count() << '\n'
            << "geometry size " << (context.currentConst ? context.currentConst->size : 0) << '\n'
            << "-- after GoExit\n";
        GoExit();
        out << ModuleState()
            << "board size " << CurrentBoardSize() << '\n'
            << "geometry " << (CurrentBoardConst() != nullptr) << '\n'
            << "on-board points " << PointSet::OnBoard().Count() << '\n';
        return out.str();
    });
    // The process-wide tables (hash codes, solver template, weights, motives) are still there
    // after the exit; the properties, the converter and this thread's context are gone. The count
    // of 237 changes when a property is registered or removed, and the test of failing modules
    // expects the same number.
    EXPECT_EQ(state, "started 1\n"
                     "properties 237\n"
                     "converter 1\n"
                     "hash tables 1\n"
                     "solver 1\n"
                     "weights 1\n"
                     "motives 1\n"
                     "thread observers 1\n"
                     "cell blocks 1\n"
                     "on-board points 361\n"
                     "geometry size 19\n"
                     "-- after GoExit\n"
                     "properties 0\n"
                     "converter 0\n"
                     "hash tables 1\n"
                     "solver 1\n"
                     "weights 1\n"
                     "motives 1\n"
                     "thread observers 0\n"
                     "cell blocks 0\n"
                     "board size 0\n"
                     "geometry 0\n"
                     "on-board points 0\n");
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

TEST_F(GoInitTest, AFailingModuleStopsStartUpAndExitStillFreesWhatWasMade)
{
    const std::span<const StartupModule> modules = StartupModules();
    std::vector<std::string> exitOrder;
    // Each name is put in front of the earlier ones, which gives the reverse of the table: the
    // order the exit hooks are expected to run in. Modules without such a hook are left out.
    for (const StartupModule& module : modules)
        if (module.exit)
            exitOrder.insert(exitOrder.begin(), module.name);
    const auto registry = std::find_if(modules.begin(), modules.end(), [](const StartupModule& m) {
        return std::string(m.name) == "property registry";
    });
    ASSERT_NE(registry, modules.end());

    // One child for each module with a start hook. In it that hook fails, while the others do
    // their real work and record their names.
    for (size_t failing = 0; failing < modules.size(); ++failing) {
        if (!modules[failing].start)
            continue;
        SCOPED_TRACE(modules[failing].name);
        const std::string report = InFreshProcess([&] {
            std::vector<std::string> started, exited;
            // The hooks are replaced in a copy, so the program's own table stays as it is and the
            // later GoExit still runs the real hooks.
            std::vector<StartupModule> copy(modules.begin(), modules.end());
            for (size_t i = 0; i < copy.size(); ++i) {
                StartupModule& m = copy[i];
                // The failing module gets a hook that does nothing but return false, so its name
                // isn't recorded. For the others the original hook is copied into the wrapper
                // before the wrapper takes its place; a reference to m.start would make the
                // wrapper call itself.
                if (i == failing)
                    m.start = [](const GoInitArguments&) { return false; };
                else if (m.start)
                    m.start = [&started, name = m.name, start = m.start](const GoInitArguments& a) {
                        started.push_back(name);
                        return start(a);
                    };
                if (m.exit)
                    m.exit = [&exited, name = m.name, exit = m.exit] {
                        exited.push_back(name);
                        exit();
                    };
            }
            std::ostringstream out;
            // StartModules runs before the following operands are evaluated, so the list of
            // started names is complete when it is joined.
            out << "result " << StartModules(copy, GoInitArguments{WideString(), WideString(), 9}) << '\n'
                << "started " << JoinNames(started) << '\n'
                << "properties " << RegisteredPropertyCount() << '\n'
                << "weights " << g_namedWeights.Count() << '\n';
            // The exit is expected to run each exit hook, whichever module failed, so a hook has
            // to cope with a module whose start never ran.
            ExitModules(copy);
            GoExit(); // a second exit finds nothing left to free
            out << "exited " << JoinNames(exited) << '\n'
                << "properties " << RegisteredPropertyCount() << '\n'
                << "converter " << (GetCodePageConverter() != nullptr) << '\n'
                << "cell blocks " << CellPool::BlockCount() << '\n';
            return out.str();
        });
        std::vector<std::string> before;
        for (size_t i = 0; i < failing; ++i)
            if (modules[i].start)
                before.push_back(modules[i].name);
        // Strictly greater: when the registry itself is the failing module, its start was replaced
        // and no property is registered.
        const bool registryBuilt = failing > static_cast<size_t>(registry - modules.begin());
        // The weights are expected to be 0 whichever module fails, even one late in the table, so
        // they may not be registered before the steps ahead of them have succeeded.
        EXPECT_EQ(report, "result 0\n"
                          "started " + JoinNames(before) + "\n"
                          "properties " + (registryBuilt ? "237" : "0") + "\n"
                          "weights 0\n"
                          "exited " + JoinNames(exitOrder) + "\n"
                          "properties 0\n"
                          "converter 0\n"
                          "cell blocks 0\n");
    }
}

TEST_F(GoInitTest, ExitWithoutStartIsSafe)
{
    // With the exit that InFreshProcess does first, this makes three without a start. A crash
    // would give another text than "done".
    EXPECT_EQ(InFreshProcess([] {
                  GoExit();
                  GoExit();
                  return std::string("done");
              }),
              "done");
}

TEST(ExitModulesTest, AThrowingHookEndsShutDownSilently)
{
    std::vector<std::string> ran;
    // The modules have no start hook and a table of their own, so the test touches nothing of the
    // program and needs no child process.
    const StartupModule modules[] = {
        {"first", {}, [&] { ran.push_back("first"); }},
        {"throws", {}, [&] {
             ran.push_back("throws");
             throw std::runtime_error("broken hook");
         }},
        {"last", {}, [&] { ran.push_back("last"); }},
    };
    ExitModules(modules);
    // The hooks run from the back. The exception doesn't reach the caller, but it ends the loop,
    // so "first" is no longer run.
    EXPECT_EQ(ran, (std::vector<std::string>{"last", "throws"}));
}

// What a thread sees of its own engine context.
struct ContextView
{
    // The fields begin with -1, which no real context gives, so a view that was never taken equals
    // none of the expected ones.
    int size = -1;
    int geometrySize = -1;
    int onBoardPoints = -1;
    int cellBlocks = -1;
    bool observers = false;

    bool operator==(const ContextView&) const = default;
};

ContextView ViewContext()
{
    const ThreadBoardContext& context = BoardContext();
    // A thread without a geometry reports 0 for its size, so a missing geometry can be compared
    // like the other numbers.
    return {context.currentSize, context.currentConst ? context.currentConst->size : 0,
            PointSet::OnBoard().Count(), CellPool::BlockCount(), context.observers != nullptr};
}

// GoogleTest finds this function through the type's namespace and uses it in failure messages, so
// it must stay in the same namespace as ContextView.
void PrintTo(const ContextView& v, std::ostream* out)
{
    *out << "{size " << v.size << ", geometry " << v.geometrySize << ", points " << v.onBoardPoints
         << ", blocks " << v.cellBlocks << ", observers " << v.observers << '}';
}

TEST(ThreadModulesTest, EachThreadHasItsOwnContextAndFreesOnlyItsOwn)
{
    // The test runs on a thread of its own, in the place of the GUI thread: it starts without a
    // context whatever earlier tests left on the main thread, and its tear-down frees no cells
    // that they still hold.
    std::thread([] {
        // The context has to exist before the size is chosen. The thread further down that leaves
        // this call out gets the size, but no geometry and no points.
        InitThreadModules();
        SetCurrentBoardSize(19);
        CellList mine;
        for (uint32_t v = 1; v <= 100; ++v)
            mine.Append(v);
        // Taken with 100 cells in use, to be compared after the workers have built and freed their
        // own contexts.
        const ContextView mineBefore = ViewContext();

        struct Worker
        {
            int size;
            ContextView working, afterExit;
            std::vector<uint32_t> values;
        };
        Worker workers[] = {{9, {}, {}, {}}, {13, {}, {}, {}}};
        // The first latch lets neither worker look before both have a context; the second lets
        // neither tear down before both have looked. Both counts must equal the number of workers,
        // or the threads would wait for ever.
        std::latch bothWorking(2), bothChecked(2);
        std::vector<std::thread> threads;
        for (Worker& w : workers)
            threads.emplace_back([&w, &bothWorking, &bothChecked] {
                InitThreadModules();
                SetCurrentBoardSize(w.size);
                {
                    // More cells than one block holds, so the pool grows to three blocks.
                    CellList list;
                    for (int i = 0; i < 5000; ++i)
                        list.Append(static_cast<uint32_t>(w.size * 10000 + i));
                    bothWorking.arrive_and_wait(); // both threads hold their context now
                    w.working = ViewContext();
                    // Nth counts from 1, so Nth(2500) is the value appended for i = 2499: 9 x
                    // 10,000 + 2,499 = 92,499 for the first worker. A value from the other worker
                    // would begin with 13.
                    w.values = {list.First(), list.Nth(2500), list.Last()};
                    bothChecked.arrive_and_wait();
                }
                // The list ended with the block above and has given its cells back, so the pool
                // can be freed and the count of blocks is expected to fall to 0.
                ExitThreadModules();
                w.afterExit = ViewContext();
            });
        ContextView untouched;
        threads.emplace_back([&untouched] {
            // A thread that never set up its context has none, and a size change finds nothing
            // that reacts to it.
            SetCurrentBoardSize(9);
            untouched = ViewContext();
        });
        // The results are plain variables written by the threads, so all of them must have ended
        // before the checks below read them.
        for (std::thread& t : threads)
            t.join();

        const ContextView emptied{0, 0, 0, 0, false};
        EXPECT_EQ(workers[0].working, (ContextView{9, 9, 81, 3, true}));
        EXPECT_EQ(workers[1].working, (ContextView{13, 13, 169, 3, true}));
        EXPECT_EQ(workers[0].values, (std::vector<uint32_t>{90000, 92499, 94999}));
        EXPECT_EQ(workers[1].values, (std::vector<uint32_t>{130000, 132499, 134999}));
        EXPECT_EQ(workers[0].afterExit, emptied);
        EXPECT_EQ(workers[1].afterExit, emptied);
        EXPECT_EQ(untouched, (ContextView{9, 0, 0, 0, false}));

        // This thread's context and cells are as they were.
        EXPECT_EQ(ViewContext(), mineBefore);
        EXPECT_EQ(mineBefore.size, 19);
        EXPECT_EQ(mineBefore.geometrySize, 19);
        EXPECT_EQ(mineBefore.onBoardPoints, 361);
        EXPECT_GE(mineBefore.cellBlocks, 1);
        EXPECT_EQ(mine.Length(), 100);
        EXPECT_EQ(mine.Nth(50), 50u);
        // The list lives on to the end of this function, after the pool is gone. Emptied now, it
        // has no cells left to give back then.
        mine.Clear();
        ExitThreadModules();
        EXPECT_EQ(ViewContext(), emptied);
    }).join();
}

// A ladder on 9 x 9: White's stone at D6 falls to Black moving first.
void SetUpLadder(MivoBoard& board)
{
    // Black stands on two sides of the White stone and, with the last stone, beside one of its two
    // free neighbours. White has two liberties left, so capturing it takes reading ahead and not a
    // single move.
    board.SetupStone(BLACK, MakePoint(4, 4));
    board.SetupStone(WHITE, MakePoint(5, 4));
    board.SetupStone(BLACK, MakePoint(5, 5));
    board.SetupStone(BLACK, MakePoint(6, 5));
}

TEST_F(GoInitTest, WorkersThatRanCaptureSearchesLeaveNoContextBehind)
{
    const std::string seen = InFreshProcess([this] {
        std::ostringstream out;
        if (!StartProgram())
            return std::string("start-up failed");
        // Counted after start-up, so that a context made by the start itself isn't taken for one
        // of the workers'.
        const int before = BlockAnalysisContext::LiveCount();
        std::atomic<int> during{0};
        std::atomic<int> captured{0};
        std::unique_ptr<MivoBoard> outliving;
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&, i] {
                InitThreadModules();
                {
                    auto board = std::make_unique<MivoBoard>(GameSettings(9, 0, 6.5, 0));
                    SetUpLadder(*board);
                    // Each worker has a board of its own with the same position, so the three
                    // searches share nothing but the counters.
                    captured += board->CanCapture(MakePoint(5, 4), BLACK, 2) ? 1 : 0;
                    CellList line;
                    BlockCanBeCaptured(*board, MakePoint(5, 4), BLACK, line); // the quick reader's context
                    // The calling thread's own context is alive at this moment, so whatever a
                    // worker stores is above the count from before. The test needs no exact
                    // maximum.
                    during = std::max(during.load(), BlockAnalysisContext::LiveCount());
                    // One board copy outlives its thread, as a worker's does: the worker's
                    // tear-down leaves the list cells that the board still holds alone.
                    if (i == 0)
                        outliving = std::move(board);
                }
                // Worker 0 has handed its board on, so it uses the exit that allows for cells
                // still held. The other two lost their board and list at the end of the block and
                // can do the full one.
                if (i == 0)
                    ExitWorkerThreadModules();
                else
                    ExitThreadModules();
            });
        for (std::thread& t : threads)
            t.join();
        // Read after the joins and before the surviving board is released, so a context kept alive
        // by that board would be counted.
        const int after = BlockAnalysisContext::LiveCount();
        outliving.reset();
        out << "captured " << captured << " contexts " << (during > before) << ' ' << (after - before) << '\n';
        GoExit();
        return out.str();
    });
    // Three captures for three workers, 1 because contexts existed while they ran, and 0 because
    // none was left afterwards.
    EXPECT_EQ(seen, "captured 3 contexts 1 0\n");
}

} // namespace
