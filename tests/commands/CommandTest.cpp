// The game-change guard's notices and the shared after-perform refresh.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "ProbeCommand.h"
#include "records/Property.h"

namespace {

// Checks which notices reach the collection files when games are changed through nested guards or
// through a performed command. The guard fixture registers a headless recorder, whose log holds
// each notice with the path of the node it names, such as "0+2" for the second move. Guard tests
// open scopes and compare the order of "changing" and "changed" entries; the command tests set a
// pending notice first, then perform a probe command and look at the log, the changed-node marks
// and the info tree's update count.
const char* TwoGames = "(;GM[1]FF[4]SZ[19];B[dd];W[pp];B[dp])(;GM[1]FF[4]SZ[19];B[qd];W[dc])";

class GuardTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        SetCollectionFiles(&files);
    }
    void TearDown() override
    {
        // Unregistered before the base teardown, so nothing done there reaches the recorder and no
        // pointer to it outlives the fixture.
        SetCollectionFiles(nullptr);
        CommandTest::TearDown();
    }

    HeadlessCollectionFiles files;
};

using Log = std::vector<std::string>;

TEST_F(GuardTest, NestedGuardsTellEachGameOnce)
{
    std::vector<Node> games = Ui().OpenSgf(TwoGames);
    Node a = games[0];
    // A move node, not the root: paths do not name the game, so "0+1" tells this game's entries
    // from the "0" of the first.
    Node b = games[1].FirstChild();
    {
        GameChangeGuard outer(a);
        {
            GameChangeGuard inner(a);
            // A guard that tells nothing still counts towards the depth.
            EXPECT_EQ(GameChangeGuard::Depth(), 2);
        }
        EXPECT_EQ(files.Log(), Log({"changing 0"}));
        {
            GameChangeGuard other(b);
        }
    }
    EXPECT_EQ(files.Log(), Log({"changing 0", "changing 0+1", "changed 0+1", "changed 0"}));
    EXPECT_EQ(GameChangeGuard::Depth(), 0);

    // A-B-A nesting: the innermost A is a new change inside B's, so it is told again.
    files.ClearLog();
    {
        GameChangeGuard g1(a);
        GameChangeGuard g2(b);
        GameChangeGuard g3(a);
    }
    // Three pairs: a, b and a opened, then closed in reverse.
    EXPECT_EQ(files.Log().size(), 6u);

    // Different nodes of one game: the outer guard's pair only, whichever node is deeper.
    files.ClearLog();
    {
        GameChangeGuard outer(games[0]);
        GameChangeGuard inner(games[0].FirstChild().FirstChild());
        GameChangeGuard innermost(games[0].FirstChild());
    }
    EXPECT_EQ(files.Log(), Log({"changing 0", "changed 0"}));
}

TEST_F(GuardTest, GuardsCloseWhenAnExceptionPasses)
{
    std::vector<Node> games = Ui().OpenSgf(TwoGames);
    try
    {
        GameChangeGuard guard(games[0].FirstChild());
        throw 1;
    }
    catch (int)
    {
    }
    // Unwinding ran the guard's destructor, so the depth is back to zero and the closing notice
    // was sent.
    EXPECT_EQ(GameChangeGuard::Depth(), 0);
    EXPECT_EQ(files.Log(), Log({"changing 0+1", "changed 0+1"}));
}

TEST_F(GuardTest, TooDeepAGuardIsReportedAndTellsNothing)
{
    std::vector<Node> games = Ui().OpenSgf(TwoGames);
    {
        std::vector<std::unique_ptr<GameChangeGuard>> guards;
        // Neighbouring guards alternate between the games, so each one within the limit sends its
        // own pair; with a single game only the outermost would.
        for (int i = 0; i < GameChangeGuard::MaxDepth + 1; ++i)
            guards.push_back(std::make_unique<GameChangeGuard>(i % 2 ? games[0] : games[1]));
        EXPECT_EQ(GameChangeGuard::Depth(), GameChangeGuard::MaxDepth);
        // Guards must close innermost first, and a vector does not promise that order when it
        // destroys its elements.
        while (!guards.empty())
            guards.pop_back();
    }
    EXPECT_EQ(GameChangeGuard::Depth(), 0);
    EXPECT_EQ(files.Log().size(), 2u * GameChangeGuard::MaxDepth);
    std::vector<std::string> failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("GameChangeGuard::GameChangeGuard"), std::string::npos);
}

TEST_F(GuardTest, AfterPerformPassesOnTheNoticeOfOneGame)
{
    std::vector<Node> games = Ui().OpenSgf(TwoGames);
    Node changed = games[0].FirstChild().FirstChild();
    changed.NoteChanged();
    ASSERT_EQ(games[0].ChangedFromNode(), changed);
    // The notice carries the root, yet the log below names 0+2, the node noted as changed.
    files.SetPendingNotice(CollectionFiles::Notice::OneGame, games[0]);

    ProbeCounts counts;
    ProbeCommand command(&Ui(), 0, counts);
    int treeUpdates = Ui().InfoTreeUpdates();
    EXPECT_TRUE(Ui().Perform(command));
    EXPECT_EQ(files.Log(), Log({"done 0+2"}));
    EXPECT_TRUE(games[0].ChangedFromNode().IsNull());
    EXPECT_EQ(Ui().InfoTreeUpdates(), treeUpdates + 1);

    // The notice was taken: the next command tells nothing.
    files.ClearLog();
    EXPECT_TRUE(Ui().Perform(command));
    EXPECT_TRUE(files.Log().empty());
}

TEST_F(GuardTest, AfterPerformTellsAllGamesOnceAndClearsTheirChangedNodes)
{
    std::vector<Node> games = Ui().OpenSgf(TwoGames);
    games[0].FirstChild().NoteChanged();
    games[1].FirstChild().NoteChanged();
    files.SetPendingNotice(CollectionFiles::Notice::AllGames);

    ProbeCounts counts;
    ProbeCommand command(&Ui(), 0, counts);
    Ui().Perform(command);
    EXPECT_EQ(files.Log(), Log({"all"}));
    EXPECT_TRUE(games[0].ChangedFromNode().IsNull());
    EXPECT_TRUE(games[1].ChangedFromNode().IsNull());
}

TEST_F(CommandTest, WithoutCollectionFilesAfterPerformOnlyRefreshes)
{
    Ui().OpenSgf(TwoGames);
    ProbeCounts counts;
    ProbeCommand command(&Ui(), 0, counts);
    // A failing command still gets its after-perform step and the tree update.
    command.result = false;
    int treeUpdates = Ui().InfoTreeUpdates();
    EXPECT_FALSE(Ui().Perform(command));
    EXPECT_EQ(counts.performed, 1);
    EXPECT_EQ(counts.afterPerform, 1);
    EXPECT_EQ(Ui().InfoTreeUpdates(), treeUpdates + 1);
}

} // namespace
