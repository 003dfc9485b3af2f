// What the window benchmarks share.
#pragma once

// The game the benchmarks show: ten moves on the full board.
inline constexpr const char* kBenchGame =
    "(;GM[1]SZ[19];B[pd];W[dp];B[qp];W[dd];B[fq];W[cn];B[jp];W[pj];B[qh];W[nq])";

// Whether a display is named.
bool HaveDisplay();

// The options at their defaults, stored in a scratch folder, once per process.
void RegisterOptionsOnce();

// wx, the program's modules and the options in a scratch folder, once per process; false
// without a display.
bool StartWindowBenchOnce();
