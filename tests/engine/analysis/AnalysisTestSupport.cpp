#include "AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

#include "BoardSetUp.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/PatternObserver.h"

void StartAnalysisModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        // The weights register once per process.
        ASSERT_TRUE(InitInfluence());
        ASSERT_TRUE(InitGroup());
    });
}
