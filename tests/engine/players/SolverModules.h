// What the players tests start before they ask the solver or the life search.
#pragma once

// Starts what the solver and the life questions need, once per process: the board modules, the
// pattern tables and the solver's parameters; the life-area record pools are released at exit.
void StartSolverModules();
