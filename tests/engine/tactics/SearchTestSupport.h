// Start-up shared by the search framework and proof-number tree tests.
#pragma once

// The board tables and the property registry, once per process; the calling thread's board
// context at 19 x 19.
void StartSearchTestModules();
