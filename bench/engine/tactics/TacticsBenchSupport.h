// What the tactics benchmarks share: the engine started as the program starts it, with the
// node limit the benchmarks read under, and the calling thread's processor time.
#pragma once

// Starts the board modules, the pattern tables and the engine's modules once, and limits the
// tactical searches to 800 nodes.
void StartTacticsBenchEngine();

// The processor time the calling thread has used, in seconds.
double ThreadCpuSeconds();
