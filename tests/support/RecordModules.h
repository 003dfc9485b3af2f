// Start-up of what the game-record layer needs, for test and benchmark programs.
#pragma once

// The board's start-up and the property registry once per process, and the calling thread's
// board context at 19 x 19; their release is registered for the program's exit.
void StartRecordModules();

// Registers, once per process, the release at exit of the game-record layer's share (the
// property registry and the node pools), to run before the board's, which it registers too.
void ReleaseRecordModulesAtExit();
