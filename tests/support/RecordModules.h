// Start-up of what the game-record layer needs, for test and benchmark programs.
#pragma once

// The board's start-up and the property registry once per process, and the calling thread's
// board context at 19 x 19.
void StartRecordModules();
