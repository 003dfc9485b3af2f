#include "AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "BoardSetUp.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/PatternObserver.h"

void StartAnalysisModules()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        // The life-area record pools go at exit, before the board's share. They are made now,
        // before their release is registered, so that they are destroyed only after it ran.
        FreeLifeAreaPools();
        std::atexit(&FreeLifeAreaPools);
        // The weights register once per process.
        ASSERT_TRUE(InitInfluence());
        ASSERT_TRUE(InitGroup());
    });
}
