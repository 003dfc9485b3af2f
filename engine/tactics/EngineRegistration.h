// The fixed order in which the engine modules register their motives and named weights at
// start-up. The order fixes every weight index and the order of the motive table, so it is
// kept in one place: each module joins by its slot, never by its own place in start-up code.
#pragma once

// The slots in registration order.
enum class EngineModule
{
    SolverParams,   // life-and-death solver bridge: weights GO_TOOLS
    Group,          // group analysis: weights GROUP
    Mivorel,        // full-board player: weights MIVOREL
    GeneralMotives, // motives 64 to 84
    Capture,        // capture motives and weights CAPTURE
    Connection,     // connection motives and weights CONNECT
    Life,           // life-and-death motives and weights LIFE
    Semeai,         // capturing-race motives and weights SEMEAI
    Escape,         // escape motives and weights ESCAPE
    Eval,           // weights EVAL
    MivorelMotives, // motives 768 to 771
    GenShape,       // shape motives and weights SHAPE
    GenGroup,       // group-generator motives and weights GEN_GROUP
    GenTactics,     // tactics-generator motives and weights TACTICS
    Influence,      // weights INFLU
    Count
};

// A module's start-up hook; false fails start-up.
using RegistrationHook = bool (*)();

// Puts a module's hook into its slot (null empties the slot). Modules of layers above this
// one install theirs before RegisterEngineModules runs.
void SetRegistrationHook(EngineModule module, RegistrationHook hook);
RegistrationHook GetRegistrationHook(EngineModule module);

// Runs the hooks of the filled slots in slot order, once at start-up on the GUI thread;
// false at the first hook that fails, without running the later ones.
bool RegisterEngineModules();
