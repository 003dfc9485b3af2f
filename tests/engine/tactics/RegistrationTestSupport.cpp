/*
 * Fills the registration slots of chosen engine modules with made-up motives and weights from one
 * table, runs the registrations and prints the resulting tables as text. A hook is a function
 * without parameters, so a template on the row index turns every table row into a function of its
 * own. The hooks have to sit in their slots before the registrations run, an order that
 * StartTestRegistrations keeps. InstallStandIn fills a single slot and leaves that run to its
 * caller.
 */
#include "RegistrationTestSupport.h"

#include <iterator>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"

namespace {

struct StandIn
{
    EngineModule module;
    const char* block; // null: no weights
    int weights;       // markers included
    struct Family
    {
        int firstId;
        int count;
        const char* name;
    } families[2];
};

// Block sizes and motive families of the modules registered outside this library.
const StandIn g_standIns[] = {
    {EngineModule::SolverParams, "GO_TOOLS", 4, {}},
    {EngineModule::Group, "GROUP", 18, {}},
    {EngineModule::Mivorel, "MIVOREL", 13, {}},
    {EngineModule::GenShape, "SHAPE", 37, {{448, 51, "Shape1"}, {512, 37, "Shape2"}}},
    {EngineModule::GenGroup, "GEN_GROUP", 21, {{576, 19, "Group"}}},
    {EngineModule::GenTactics, "TACTICS", 20, {{640, 36, "Tactics"}}},
    {EngineModule::Influence, "INFLU", 38, {}},
};

bool RegisterStandIn(const StandIn& s)
{
    // A row that lists fewer than two families leaves the rest zeroed; their count of 0 skips the
    // inner loop, so the null name is not read.
    for (const StandIn::Family& f : s.families)
    {
        for (int i = 0; i < f.count; ++i)
        {
            // Index 0 carries the family's own name; "Shape2" stays as it is for the texts.
            NarrowString name(f.name);
            if (i > 0)
            {
                name += "Motive";
                name.AppendInt(i);
            }
            // Ids run on from firstId: 448 is "Shape1", 449 is "Shape1Motive1" and 498 ends that
            // family of 51.
            if (!RegisterMotive(f.firstId + i, WideString(name, 0)))
                return false;
        }
    }
    if (!s.block)
        return true;
    int index = 0;
    if (!StartWeightBlock(index, s.block))
        return false;
    // The two markers count towards weights, so GO_TOOLS with 4 gets weights 1 and 2, valued 0.01
    // and 0.02.
    for (int i = 1; i < s.weights - 1; ++i)
    {
        NarrowString name(s.block);
        name += "Weight";
        name.AppendInt(i);
        if (!RegisterWeight(index, name.Data(), i / 100.0))
            return false;
    }
    return EndWeightBlock(index, s.block);
}

template <int I>
bool StandInHook()
{
    return RegisterStandIn(g_standIns[I]);
}

template <int... I>
const RegistrationHook* StandInHooks(std::integer_sequence<int, I...>)
{
    static const RegistrationHook hooks[] = {&StandInHook<I>...};
    return hooks;
}

const RegistrationHook* AllStandInHooks()
{
    return StandInHooks(std::make_integer_sequence<int, std::size(g_standIns)>());
}

// Installed last slot first, so the indices show that slot order, not the order of
// installation, decides.
void InstallStandIns()
{
    const RegistrationHook* hooks = AllStandInHooks();
    for (int i = static_cast<int>(std::size(g_standIns)) - 1; i >= 0; --i)
        SetRegistrationHook(g_standIns[i].module, hooks[i]);
}

}

void InstallStandIn(EngineModule module)
{
    // A module without a row in the table keeps whatever hook its slot holds.
    for (size_t i = 0; i < std::size(g_standIns); ++i)
        if (g_standIns[i].module == module)
            SetRegistrationHook(module, AllStandInHooks()[i]);
}

bool StartTestRegistrations()
{
    static bool ok = false;
    static std::once_flag once;
    // A failure is remembered like a success: later calls return the stored answer and do not try
    // again.
    std::call_once(once, [] {
        InstallStandIns();
        ok = RegisterEngineModules();
    });
    return ok;
}

std::string RegistrationDump()
{
    std::ostringstream out;
    for (int i = 0; i <= g_namedWeights.Count(); ++i)
        out << "w " << i << ' ' << g_namedWeights.Name(i) << ' ' << g_namedWeights.Value(i) << '\n';
    const MotiveTable& motives = Motives();
    for (int i = 0; i < motives.Count(); ++i)
        out << "m " << i << ' ' << motives.IdAt(i) << ' ' << motives.NameAt(i) << '\n';
    return out.str();
}

int DrainFailureReports()
{
    int n = 0;
    while (TakePendingError())
        ++n;
    return n;
}
