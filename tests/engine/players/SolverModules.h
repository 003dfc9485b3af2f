// What the players tests start before they ask the solver, the life search or the engine.
#pragma once

// Starts what the solver, the life questions and the engine player need, once per process: the
// board modules, the pattern tables, every engine module's motives and weights in the
// program's order (the solver's parameters among them) and the workers' thread set-up; the
// life-area record pools are released at exit.
void StartSolverModules();
