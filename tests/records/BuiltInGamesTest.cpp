// The built-in 9x9 games compiled into the program: every record reads without a problem, has
// the header the collection promises, and its moves replay legally on our board, Black first
// and the colours alternating.
#include "SgfTestSupport.h"

#include <set>
#include <string>

#include "board/GameSettings.h"
#include "board/GoBoard.h"
#include "records/PropertyValues.h"
#include "resources/BuiltInGames.h"

namespace {

TEST_F(SgfTest, BuiltInGamesReadCleanlyAndReplayLegally)
{
    ReadReport report;
    const std::vector<Node> games = Read(std::string(BuiltInGames9x9Text()), &report);
    EXPECT_TRUE(report.IsEmpty()) << U8(report.Summary(WideString(u"Games9x9.sgf")));
    ASSERT_GE(games.size(), 24u);

    std::set<std::string> sequences;
    for (size_t i = 0; i < games.size(); ++i)
    {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const Node root = games[i];
        EXPECT_EQ(root.GetRootIntField(Prop::SZ), 9);
        EXPECT_EQ(root.GetRootIntField(Prop::GM), 1);
        EXPECT_EQ(root.GetRootIntField(Prop::FF), 4);
        WideString rank;
        EXPECT_TRUE(root.GetPropText(Prop::BR, rank) && !rank.IsEmpty());
        EXPECT_FALSE(root.HasMove());

        GoBoard board(GameSettings(9, 0, 0.0, 0));
        std::string sequence;
        int colour = BLACK;
        int moves = 0;
        for (Node n = root.FirstChild(); !n.IsNull(); n = n.FirstChild())
        {
            ASSERT_TRUE(n.HasMove());
            const uint32_t move = n.GetMove();
            ++moves;
            ASSERT_EQ(MoveColour(move), colour) << "move " << moves;
            ASSERT_TRUE(board.Play(MovePoint(move), colour)) << "move " << moves;
            sequence += std::to_string(MovePoint(move)) + ",";
            colour = Opponent(colour);
        }
        EXPECT_GE(moves, 20);
        EXPECT_TRUE(sequences.insert(sequence).second) << "the same game twice";
    }
}

} // namespace
