// The slots of the engine modules' start-up registrations.
#include "engine/tactics/EngineRegistration.h"

#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/ReadingRegistration.h"

namespace {

constexpr int SLOT_COUNT = static_cast<int>(EngineModule::Count);

// TODO: the full-board player and the group and tactics generators fill their slots as they
// are written; until then those slots stay empty and the blocks after them take lower
// indices. The solver bridge, group analysis, the shape generator and the influence map
// install their hooks at start-up (app/GoInit.cpp).
RegistrationHook g_hooks[SLOT_COUNT] = {
    nullptr,            // SolverParams
    nullptr,            // Group
    nullptr,            // Mivorel
    &RegisterMotives64, // GeneralMotives
    &InitCapture,       // Capture
    &InitConnection,    // Connection
    &InitLife,          // Life
    &RegisterSemeaiParams, // Semeai
    &InitEscape,        // Escape
    &InitEval,          // Eval
    &InitMivorelMotives, // MivorelMotives
    nullptr,            // GenShape: installed at start-up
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
