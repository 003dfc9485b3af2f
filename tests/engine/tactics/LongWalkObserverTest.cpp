// The engine board under a game record that walks a long line: the chain observer sits the walk
// out and is rebuilt where it ends, so the trail keeps little more than the board's own words,
// and stepping back below that point, or forward and back again, leaves the observers as a
// board rebuilt from the stones would have them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LongGames.h"
#include "MivoBoardTestSupport.h"
#include "RecordModules.h"
#include "foundation/CellList.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"
#include "records/Node.h"
#include "records/SgfReader.h"

using namespace mivotest;

namespace {

constexpr int LongLine = 1500;

// One record of a long line, read once, and a game record over a board of the caller's.
class LongWalkObserverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        StartRecordModules();
        StartEngineBoard();
    }
    void SetUp() override
    {
        CellList games;
        ReadGamesFromText(LongGameText(LongLine, LongGameKind::Legal).c_str(), games);
        ASSERT_EQ(1, games.Length());
        m_root = Node(games.First());
        m_end = m_root.GetNodeInDirection(Direction::EndOfLine);
    }
    void TearDown() override
    {
        m_root.DeleteTree();
        EXPECT_EQ(0, DropFailureReports());
    }

    Node m_root;
    Node m_end;
};

// Opens the record at its end on board; the trail's entry count afterwards.
int TrailAfterOpening(GoBoard& board, Node root, Node end)
{
    GamesArray array(false);
    GameRecord record(board, array);
    array.AddGame(root);
    record.GoToNode(end);
    EXPECT_EQ(LongLine, board.MoveNumber());
    const int count = board.GetTrail().Count();
    record.GoToNode(Node());
    return count;
}

TEST_F(LongWalkObserverTest, OpeningALongLineKeepsTheTrailToTheBoardsOwnWords)
{
    GoBoard plain(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    MivoBoard engine(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    const int own = TrailAfterOpening(plain, m_root, m_end);
    const int observed = TrailAfterOpening(engine, m_root, m_end);
    // The chain observer alone would log several times the board's words on every move; its
    // rebuild at the end logs a few hundred.
    EXPECT_LT(observed, own + own / 4) << "board " << own << ", engine board " << observed;
}

TEST_F(LongWalkObserverTest, StepsBelowTheEndOfALongWalkLeaveTheObserversAsRebuilt)
{
    MivoBoard board(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    GamesArray array(false);
    GameRecord record(board, array);
    array.AddGame(m_root);
    record.GoToNode(m_end);
    ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board));

    // Back one node at a time below the point the walk ended at: each undo finds nothing of the
    // observer's on the trail.
    Node node = m_end;
    for (int i = 0; i < 6; ++i)
    {
        node = node.Parent();
        record.GoToNode(node);
        ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "back " << i + 1;
    }
    // Forward and back again from there: these moves were logged, and their undo restores
    // every word of the observers.
    CanonicalState(board);
    const std::string before = ExactState(board);
    Node ahead = node;
    for (int i = 0; i < 3; ++i)
    {
        ahead = ahead.FirstChild();
        record.GoToNode(ahead);
        ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "ahead " << i + 1;
    }
    record.GoToNode(node);
    EXPECT_EQ(before, ExactState(board));
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));

    // A second long walk, back to the middle, then single steps either way.
    Node middle = m_root;
    for (int i = 0; i < LongLine / 2; ++i)
        middle = middle.FirstChild();
    record.GoToNode(middle);
    ASSERT_EQ(LongLine / 2, board.MoveNumber());
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
    record.GoToNode(middle.Parent());
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
    record.GoToNode(middle.FirstChild());
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
    record.GoToNode(Node());
}

} // namespace
