// The fixed middle-game positions the engine's benchmarks search: a 9 x 9 fight and a
// 19 x 19 opening, Black X and White O, rows from the top.
#pragma once

inline constexpr const char* kBenchNine = R"(
  . . . . . . . . .
  . . X . . . O . .
  . . X O . O . . .
  . X O O X . . . .
  . . X O X . X O .
  . . . X O O X O .
  . . . . . O X . .
  . . . . . . . . .
  . . . . . . . . .
)";

inline constexpr const char* kBenchNineteen = R"(
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . . X . . . . . X . . . . . O . . .
  . . O . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . X . . . . . . . . . . . . . O . .
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . . X . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
  . . O . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . X . . .
  . . . O . . . . . O . . . . . X . . .
  . . . . O X . . . . . . . . X O . . .
  . . . . . . . . . . . . . . . . . . .
  . . . . . . . . . . . . . . . . . . .
)";
