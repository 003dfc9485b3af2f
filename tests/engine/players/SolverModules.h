// What the players tests start before they ask the solver, the life search or the engine.
#pragma once

// Starts what the solver, the life questions and the engine player need, once per process: the
// board modules, the pattern tables, every engine module's motives and weights in the
// program's order (the solver's parameters among them); the life-area record pools are
// released at exit. Every call installs the engine's thread set-up for the workers.
void StartSolverModules();

// The workers' thread set-up of the engine (tests that install their own put it back with this).
void UseEngineWorkerHooks();
