// The slots of the engine modules' start-up registrations.
#include "engine/tactics/EngineRegistration.h"

#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"

namespace {

constexpr int SLOT_COUNT = static_cast<int>(EngineModule::Count);

// TODO: the solver bridge, group analysis, full-board player, the connection, life,
// semeai and escape modules, the shape, group and tactics generators and the influence map
// fill their slots as they are written; until then those slots stay empty and the blocks
// after them take lower indices.
RegistrationHook g_hooks[SLOT_COUNT] = {
    nullptr,            // SolverParams
    nullptr,            // Group
    nullptr,            // Mivorel
    &RegisterMotives64, // GeneralMotives
    &InitCapture,       // Capture
    nullptr,            // Connection
    nullptr,            // Life
    nullptr,            // Semeai
    nullptr,            // Escape
    &InitEval,          // Eval
    &InitMivorelMotives, // MivorelMotives
    nullptr,            // GenShape
    nullptr,            // GenGroup
    nullptr,            // GenTactics
    nullptr,            // Influence
};

}

void SetRegistrationHook(EngineModule module, RegistrationHook hook)
{
    g_hooks[static_cast<int>(module)] = hook;
}

RegistrationHook GetRegistrationHook(EngineModule module)
{
    return g_hooks[static_cast<int>(module)];
}

bool RegisterEngineModules()
{
    for (RegistrationHook hook : g_hooks)
        if (hook && !hook())
            return false;
    return true;
}
