// Start-up of what the position analysis tests need, once per process: the board modules, the
// pattern tables and the INFLU and GROUP weights.
#pragma once

void StartAnalysisModules();
