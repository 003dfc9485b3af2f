// The slots of the engine modules' start-up registrations.
#include "engine/tactics/EngineRegistration.h"

#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/ConnRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/ReadingRegistration.h"

namespace {

constexpr int SLOT_COUNT = static_cast<int>(EngineModule::Count);

// The solver bridge, group analysis, the full-board player, the shape, group and tactics
// generators and the influence map live in later layers and install their hooks at start-up
// (app/GoInit.cpp).
RegistrationHook g_hooks[SLOT_COUNT] = {
    nullptr,            // SolverParams
    nullptr,            // Group
    nullptr,            // Mivorel: installed at start-up
    &RegisterMotives64, // GeneralMotives
    &InitCapture,       // Capture
    &InitConnection,    // Connection
    &InitLife,          // Life
    &RegisterSemeaiParams, // Semeai
    &InitEscape,        // Escape
    &InitEval,          // Eval
    &InitMivorelMotives, // MivorelMotives
    nullptr,            // GenShape: installed at start-up
    nullptr,            // GenGroup: installed at start-up
    nullptr,            // GenTactics: installed at start-up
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
