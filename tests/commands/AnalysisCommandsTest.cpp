// Analyze Game collects the nodes the engine will visit: the main line with its root, every
// game's main line, the last find's matches within the find scope, or nothing (message 518).
#include "CommandScript.h"

#include "commands/AnalysisCommands.h"

namespace {

class AnalysisCommandsTest : public TreeCommandTest
{
protected:
    std::vector<std::string> Collected()
    {
        std::vector<std::string> paths;
        for (uint32_t cell : Ui().NodesToAnalyse()) {
            WideString path;
            Node(static_cast<NodeHandle>(cell)).GetPathText(path);
            paths.push_back(U8(path));
        }
        return paths;
    }
};

} // namespace

TEST_F(AnalysisCommandsTest, AnalyzeGameCollectsTheMainLineOrAllGamesAndIsCheckedWhileItRuns)
{
    Open("(;SZ[9];B[cc];W[gg](;B[cg];W[gc])(;B[gc]))(;SZ[9];B[ee])");
    EXPECT_FALSE(Ui().IsAnalyzingGame());
    AnalyzeGameCmd mainLine(&Ui(), true, false, 3000, false);
    EXPECT_FALSE(Ui().IsChecked(mainLine));
    ASSERT_TRUE(Ui().Perform(mainLine));
    EXPECT_EQ(Collected(), (std::vector<std::string>{"0", "0+1", "0+2", "0+3", "0+4"}));
    EXPECT_EQ(Ui().GetAnalysisTime(), 3000);
    EXPECT_TRUE(Ui().IsChecked(mainLine));

    Ui().StopGameAnalysis();
    ASSERT_TRUE(Run<AnalyzeGameCmd>(true, true, 1000, true));
    EXPECT_EQ(Collected().size(), 7u) << "both games' main lines";
}

TEST_F(AnalysisCommandsTest, NothingToAnalyzeGivesMessage518AndStartsNoJob)
{
    // The last find's matches within a move range that the game does not reach.
    SetOptionForTest(Opt::FindInRange, 1);
    SetOptionForTest(Opt::FindFromNumber, 50);
    SetOptionForTest(Opt::FindToNumber, 60);
    Open("(;SZ[9];B[cc])");
    EXPECT_FALSE(Run<AnalyzeGameCmd>(false, false, 3000, false));
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages()[0].id, 518);
    EXPECT_FALSE(Ui().IsAnalyzingGame());
}
