// Counting a finished game: dead stones, territory and the score under area and territory
// rules, and the score-graph data.
#include "GameRecordTestSupport.h"

#include <gtest/gtest.h>

#include "records/PropertyValues.h"

namespace {

// A finished 9 x 9 game (board rows top to bottom):
//
//     a b c d e f g h i
//   1 . X . X O . . . .      a1 was White's, captured by B a2
//   2 X . . X O . . O .
//   3 . . . X O . . . .
//   4 . . . X O . . . .
//   5 . O . X O . X . .      b5 (white) and g5 (black) are dead
//   6 . . . X O . . . .
//   7 . . . X O . . . .
//   8 . . . X O . . O .
//   9 . . . X O . . . .
//
// Black: territory 25 points (b5 included) and 2 prisoners; White: territory 34 points (g5
// included) and 1 prisoner; Black has 11 stones on the board after the dead are lifted,
// White 11. Territory count 27 : 35, area count 36 : 45.
std::string FinishedGame(const char* rules, bool markDead)
{
    std::string text = "(;SZ[9]KM[0.5]RU[";
    text += rules;
    text += "]AB[ba][da][db][dc][dd][de][df][dg][dh][di][ge]"
            "AW[aa][ea][eb][ec][ed][ee][ef][eg][eh][ei][be][hb][hh];B[ab];W[];B[]";
    if (markDead)
        text += "DS[be][ge]";
    text += ")";
    return text;
}

class GameRecordScoreTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        game = std::make_unique<OpenGame>();
        options.push_back(std::make_unique<OptionScope>(Opt::MoyoValue, 0));
        options.push_back(std::make_unique<OptionScope>(Opt::CountUnsettledAsTerr, 0));
        options.push_back(std::make_unique<OptionScope>(Opt::ShowPrisoners, 0));
    }
    void TearDown() override
    {
        game.reset();
        options.clear();
        SgfTest::TearDown();
    }

    Node LoadAndGoToEnd(const std::string& text)
    {
        std::vector<Node> roots = Read(text);
        EXPECT_EQ(roots.size(), 1u);
        game->record.AddGames(roots, false, false);
        Node end = roots.front().GetNodeInDirection(Direction::EndOfLine);
        game->record.GoToNode(end);
        return end;
    }

    static PointSet Points(std::initializer_list<const char*> coords)
    {
        PointSet set;
        for (const char* c : coords)
            set.Add(MakePoint(c[0] - 'a' + 1, c[1] - 'a' + 1));
        return set;
    }

    static PointSet Columns(char first, char last, std::initializer_list<const char*> except)
    {
        PointSet set;
        for (char c = first; c <= last; ++c)
            for (int row = 1; row <= 9; ++row)
                set.Add(MakePoint(c - 'a' + 1, row));
        set.Subtract(Points(except));
        return set;
    }

    GameRecord& Record() { return game->record; }

    std::unique_ptr<OpenGame> game;
    std::vector<std::unique_ptr<OptionScope>> options;
};

TEST_F(GameRecordScoreTest, MarkedDeadStonesGiveTerritoryAndTheScoreUnderEachRules)
{
    const struct
    {
        const char* rules;
        int32_t score;   // sixteenths of a point, positive for Black
    } cases[] = {
        {"Japanese", (27 - 35) * 16 - 8},   // territory and prisoners, komi 0.5
        {"Chinese", (36 - 45) * 16 - 8},    // stones and territory
        {"Simple", (36 - 45) * 16 - 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rules);
        Node end = LoadAndGoToEnd(FinishedGame(c.rules, true));
        ASSERT_TRUE(Record().IsGameOver());
        EXPECT_EQ(Record().GetBoard().Prisoners(BLACK), 1);
        Record().UpdateTerritory(false, false);

        PointSet tb, tw, ds;
        end.GetPointSetProp(Prop::TB, tb);
        end.GetPointSetProp(Prop::TW, tw);
        end.GetPointSetProp(Prop::DS, ds);
        EXPECT_TRUE(tb == Columns('a', 'c', {"ba", "ab"}));
        EXPECT_TRUE(tw == Columns('f', 'i', {"hb", "hh"}));
        EXPECT_TRUE(ds == Points({"be", "ge"}));

        int32_t score = 0;
        bool computed = false;
        ASSERT_TRUE(Record().GetScore(false, score, computed));
        EXPECT_TRUE(computed);
        EXPECT_EQ(score, c.score);
    }
}

TEST_F(GameRecordScoreTest, DeadStonesAreFoundWithoutMarks)
{
    Node end = LoadAndGoToEnd(FinishedGame("Japanese", false));
    Record().UpdateTerritory(false, true);
    PointSet ds;
    end.GetPointSetProp(Prop::DS, ds);
    EXPECT_TRUE(ds == Points({"be", "ge"}));
    int32_t score = 0;
    bool computed = false;
    ASSERT_TRUE(Record().GetScore(true, score, computed));
    EXPECT_EQ(score, (27 - 35) * 16 - 8);

    PointSet stones;
    EXPECT_EQ(Record().FindDeadStones(MakePoint(1, 5), false, stones), BLACK);
    EXPECT_TRUE(stones == Points({"be"}));
    EXPECT_EQ(Record().FindDeadStones(MakePoint(9, 9), true, stones), WHITE);
    EXPECT_TRUE(stones == Points({"ge"}));
    // A stone is no area of its own.
    EXPECT_EQ(Record().FindDeadStones(MakePoint(4, 4), false, stones), 0);
    EXPECT_TRUE(stones.IsEmpty());
}

TEST_F(GameRecordScoreTest, OneMarkedStoneMarksItsWholeBlock)
{
    // The black pair at d4-d5 stands inside White's wall; only d4 is marked.
    Node last = LoadAndGoToEnd("(;SZ[7]AB[dd][de]AW[cc][dc][ec][cd][ed][ce][ee][cf][df][ef];W[];B[]DS[dd])");
    Record().UpdateTerritory(false, false);
    PointSet ds, tw;
    last.GetPointSetProp(Prop::DS, ds);
    last.GetPointSetProp(Prop::TW, tw);
    EXPECT_TRUE(ds == Points({"dd", "de"}));
    EXPECT_TRUE(tw.Contains(MakePoint(4, 4)));
    EXPECT_TRUE(tw.Contains(MakePoint(4, 5)));
}

TEST_F(GameRecordScoreTest, ScoreFromAStoredValue)
{
    Node root = Read("(;SZ[9];B[aa]V[3.5];W[bb])").front();
    Record().AddGames({root}, false, false);
    Node valued = root.FirstChild();
    const struct
    {
        Node node;
        int32_t score;
    } cases[] = {{valued, 56}, {valued.FirstChild(), 56}};
    for (const auto& c : cases)
    {
        Record().GoToNode(c.node);
        int32_t score = 0;
        bool computed = true;
        ASSERT_TRUE(Record().GetScore(false, score, computed));
        EXPECT_EQ(score, c.score);
        EXPECT_FALSE(computed);
    }
    Record().GoToNode(root);
    int32_t score = 0;
    bool computed = false;
    EXPECT_FALSE(Record().GetScore(false, score, computed));
}

TEST_F(GameRecordScoreTest, TheScoreGraphFollowsTheMainLineUpToMove499)
{
    Node root = Node::NewRoot();
    root.SetIntProp(Prop::SZ, 9);
    Node n = root;
    for (int i = 1; i <= 600; ++i)
    {
        n = n.NewChild(true);
        n.SetMove(MakeMove(PASS_MOVE, i % 2 ? BLACK : WHITE), false);
        if (i == 10 || i == 499 || i == 550)
            n.SetIntProp(Prop::V, i);
    }
    root.SetTextProp(Prop::RE, WideString(u"W+R"));
    Record().AddGames({root}, false, false);
    const ScoreGraphData& g = Record().ScoreGraph();
    EXPECT_EQ(g.count, 600);
    EXPECT_TRUE(g.hasValue[10]);
    EXPECT_EQ(g.value[10], 10);
    EXPECT_TRUE(g.hasValue[499]);
    EXPECT_FALSE(g.hasValue[11]);
    EXPECT_TRUE(g.changed[9] && g.changed[10]);
    EXPECT_EQ(g.scoreValue, -32000);

    Record().GoToNode(Node());
    root.DeleteTree();
}

TEST_F(GameRecordScoreTest, NothingDeadWritesNoEmptyDeadStoneList)
{
    Node end = LoadAndGoToEnd("(;SZ[5]AB[ba][bb][bc][bd][be]AW[da][db][dc][dd][de]DS[cc];B[];W[])");
    end.SetPointSetProp(Prop::DS, Points({"cc"}));
    Record().UpdateTerritory(false, true);
    EXPECT_FALSE(end.HasProp(Prop::DS)) << "a mark on an empty point marks nothing";
    PointSet tb, tw;
    end.GetPointSetProp(Prop::TB, tb);
    end.GetPointSetProp(Prop::TW, tw);
    EXPECT_TRUE(tb == Points({"aa", "ab", "ac", "ad", "ae"}));
    EXPECT_TRUE(tw == Points({"ea", "eb", "ec", "ed", "ee"}));
}

// A region that touches no living stone of a colour is not that colour's territory: the empty
// board of a game never played is no one's and has no score; a lone living stone owns the rest.
TEST_F(GameRecordScoreTest, ARegionWithoutALivingBorderStoneIsNoOnes)
{
    const struct
    {
        const char* game;
        bool counted;
    } cases[] = {
        {"(;SZ[9]KM[6.5]RU[Japanese])", false},
        {"(;SZ[9]KM[6.5]RU[Japanese];B[];W[])", false},
        {"(;SZ[5]KM[0.5]RU[Chinese];B[cc];W[];B[])", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.game);
        Node end = LoadAndGoToEnd(c.game);
        Record().UpdateTerritory(true, true);
        PointSet tb;
        end.GetPointSetProp(Prop::TB, tb);
        EXPECT_FALSE(end.HasProp(Prop::TW));
        EXPECT_EQ(tb.Count(), c.counted ? 24 : 0);
        int32_t score = 0;
        bool computed = false;
        EXPECT_EQ(Record().GetScore(true, score, computed), c.counted);
        if (c.counted)
        {
            EXPECT_EQ(score, 25 * 16 - 8);
        }
    }
}

// The first guess may find dead stones where no region is yet either side's: the position is
// counted from that moment, the dead block going to no one until the user settles it.
TEST_F(GameRecordScoreTest, DeadStonesAloneMakeACount)
{
    Node end = LoadAndGoToEnd("(;SZ[5]KM[0.5]RU[Chinese]AB[bb][dd]AW[db][bd];B[];W[]DS[bb])");
    Record().UpdateTerritory(false, false);
    EXPECT_FALSE(end.HasProp(Prop::TB));
    EXPECT_FALSE(end.HasProp(Prop::TW));
    int32_t score = 0;
    bool computed = false;
    ASSERT_TRUE(Record().GetScore(true, score, computed));
    EXPECT_TRUE(computed);
}

} // namespace
