// The find state of the user interface: making a search current from find settings, go-to
// targets (move numbers and node paths), finding matches and collecting them.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "board/Point.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "records/SearchCriteria.h"

namespace {

// A game of count main-line moves on distinct points; extra is inserted after move
// extraAfter (SGF text of nodes and variations).
std::string LongGameWithExtra(int count, int extraAfter = -1, const std::string& extra = "")
{
    std::string sgf = "(;GM[1]FF[4]SZ[19]";
    for (int i = 0; i < count; ++i)
    {
        char col = static_cast<char>('a' + i % 19);
        char row = static_cast<char>('a' + i / 19);
        sgf += i % 2 ? ";W[" : ";B[";
        sgf += col;
        sgf += row;
        sgf += "]";
        if (i + 1 == extraAfter)
            sgf += extra;
    }
    return sgf + ")";
}

class FindStateTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        for (int option : {Opt::FindRightMove, Opt::FindWrongMove, Opt::FindOnMainLine, Opt::FindInVariations,
                           Opt::FindBranchFirst, Opt::FindInRange, Opt::CaseSensitive})
            SetOptionForTest(option, 0);
        SetOptionForTest(Opt::FindAllGames, 1);
    }

    void MakeCurrent(int property, const std::string& text)
    {
        FindSettings settings;
        settings.propertyNumber = property;
        settings.text = W(text);
        Ui().SetFindCriteria(nullptr, settings, scope);
    }
    bool FindNext(bool backwards = false)
    {
        return Ui().Find(Ui().GetCurrentGame(), Ui().GetFindCriterion(), scope, backwards);
    }
    int MoveNumber() { return Ui().Record().MovesFromRoot(); }
    void GoToMainLineMove(int n)
    {
        Node node = Ui().GetCurrentGame().Root();
        for (int i = 0; i < n; ++i)
            node = node.FirstChild();
        Ui().Record().GoToNode(node, false, -1);
    }

    SearchScope scope;
};

TEST_F(FindStateTest, AMoveNumberIsAGoToTargetForOneFind)
{
    Ui().OpenSgf(LongGameWithExtra(60, 52, "C[look here]"));
    MakeCurrent(FindSettings::FindText, "look");
    MakeCurrent(FindSettings::FindText, "45");
    EXPECT_EQ(Ui().GetFindMoveNumber(), 45);
    // The search made before stays the criterion.
    auto* text = dynamic_cast<TextSearchCriteria*>(Ui().GetFindCriterion());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(U8(text->Text()), "look");

    GoToMainLineMove(50);
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(MoveNumber(), 45);
    EXPECT_EQ(Ui().GetFindMoveNumber(), -1);

    // The next find searches again: the comment at move 52.
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(MoveNumber(), 52);
}

TEST_F(FindStateTest, AGoToTargetFollowsTheMainLineFromAVariation)
{
    std::vector<Node> games = Ui().OpenSgf(LongGameWithExtra(30));
    // A variation of two moves after move 10.
    Node variation = games[0];
    for (int i = 0; i < 10; ++i)
        variation = variation.FirstChild();
    variation = variation.NewChild(false);
    variation.SetMove(MakeMove(MakePoint(19, 19), WHITE), false);
    variation = variation.NewChild(false);
    variation.SetMove(MakeMove(MakePoint(19, 18), BLACK), false);
    Ui().Record().GoToNode(variation, false, -1);
    ASSERT_FALSE(Ui().Record().IsOnMainLine());
    ASSERT_EQ(MoveNumber(), 12);

    MakeCurrent(FindSettings::FindText, "20");
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(MoveNumber(), 20);
    EXPECT_TRUE(Ui().Record().IsOnMainLine());

    // Beyond the end of the main line the walk stops at its end.
    MakeCurrent(FindSettings::FindText, "400");
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(MoveNumber(), 30);
}

TEST_F(FindStateTest, FindTextsThatAreNoTarget)
{
    Ui().OpenSgf(LongGameWithExtra(10));
    struct Case
    {
        const char* text;
        int property;
        int moveNumber;
    };
    const Case cases[] = {
        {"501", FindSettings::FindText, -1},
        {"-3", FindSettings::FindText, -1},
        {"7 stones", FindSettings::FindText, 7},
        {"", 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MakeCurrent(FindSettings::FindText, c.text);
        EXPECT_EQ(Ui().GetFindMoveNumber(), c.moveNumber);
        if (c.moveNumber == -1)
        {
            EXPECT_EQ(Ui().GetFindProperty(), c.property);
            EXPECT_EQ(U8(Ui().GetFindText()), c.text);
        }
    }
    // The empty text searches property 0, which every node has.
    GoToMainLineMove(3);
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(MoveNumber(), 4);
}

TEST_F(FindStateTest, ANodePathTextGoesToThatNode)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa];W[bb];B[cc](;W[dd])(;W[ee];B[ff]))");
    MakeCurrent(FindSettings::FindText, "0+3#2");
    EXPECT_EQ(U8(Ui().GetFindPath()), "0+3#2");
    EXPECT_TRUE(FindNext());
    Node expected = games[0].FirstChild().FirstChild().FirstChild().NthChild(2);
    EXPECT_EQ(Ui().GetCurrentGame(), expected);
    EXPECT_EQ(Ui().GetFindMoveNumber(), -1);
}

TEST_F(FindStateTest, RightAndWrongMoveSuffixes)
{
    struct Case
    {
        int right;
        int wrong;
        const char* searched;
        bool rightFlag;
        bool wrongFlag;
    };
    const Case cases[] = {
        {0, 1, "ko", false, true},
        // Saved with both: only the last suffix is taken off.
        {1, 1, "ko~", true, false},
        {1, 0, "ko", true, false},
    };
    Ui().OpenSgf(LongGameWithExtra(4));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.searched);
        SetOption(Opt::FindPropID, FindSettings::FindText);
        SetStringOption(Opt::FindString, W("ko"));
        SetOption(Opt::FindRightMove, c.right);
        SetOption(Opt::FindWrongMove, c.wrong);
        FindSettings settings;
        settings.Load();
        Ui().SetFindCriteria(nullptr, settings, scope);
        EXPECT_EQ(U8(Ui().GetFindText()), c.searched);
        EXPECT_EQ(Ui().GetFindSettings().rightMove != 0, c.rightFlag);
        EXPECT_EQ(Ui().GetFindSettings().wrongMove != 0, c.wrongFlag);
        auto* text = dynamic_cast<TextSearchCriteria*>(Ui().GetFindCriterion());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(U8(text->Text()), c.searched);
    }
    // The settings are saved for the next start.
    EXPECT_EQ(StoredOption("FindPropID"), FindSettings::FindText);
    EXPECT_EQ(StoredOption("FindRightMove"), 1);
    EXPECT_EQ(StoredOption("FindWrongMove"), 0);
}

TEST_F(FindStateTest, TheSuffixesSearchLabelsInsideOrOutsideTheDiamondPoints)
{
    // "$" (right move) asks for a label on a diamond-marked point, "~" (wrong move) for one
    // elsewhere; both nodes carry the text, only where the label sits differs.
    std::vector<Node> games = Ui().OpenSgf("(;SZ[9];B[ee]RG[aa]LB[bb:x];W[ff]RG[aa]LB[aa:x])");
    const Node outside = games[0].FirstChild();
    const Node inside = outside.FirstChild();
    const struct
    {
        const char* text;
        Node expected;
    } cases[] = {{"x$", inside}, {"x~", outside}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Ui().Record().GoToNode(games[0], false, -1);
        MakeCurrent(FindSettings::FindText, c.text);
        EXPECT_TRUE(FindNext());
        EXPECT_EQ(Ui().GetCurrentGame(), c.expected);
    }
}

TEST_F(FindStateTest, TheAllGamesScopeDecidesWhetherAFindLeavesTheGame)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa];W[bb])(;GM[1]SZ[19];B[cc]C[target])");
    MakeCurrent(FindSettings::FindText, "target");
    scope.allGames = 0;
    EXPECT_FALSE(FindNext());
    EXPECT_EQ(Ui().GetCurrentGame(), games[0]);
    scope.allGames = 1;
    EXPECT_TRUE(FindNext());
    EXPECT_EQ(Ui().GetCurrentGame(), games[1].FirstChild());
    // Backwards from there wraps through the first game to nothing else.
    EXPECT_FALSE(FindNext(true));
}

// Within one game the find wraps around in that game, whatever the other games hold.
TEST_F(FindStateTest, AFindInOneGameWrapsWithinIt)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa]C[target];W[bb])(;GM[1]SZ[19];B[cc]C[target])");
    MakeCurrent(FindSettings::FindText, "target");
    scope.allGames = 0;
    for (bool backwards : {false, true})
    {
        Ui().Record().GoToNode(games[0].FirstChild().FirstChild(), false, -1);
        EXPECT_TRUE(FindNext(backwards)) << backwards;
        EXPECT_EQ(Ui().GetCurrentGame(), games[0].FirstChild()) << backwards;
    }
    // The only match is where the find starts: nothing else is found.
    EXPECT_FALSE(FindNext());
    EXPECT_EQ(Ui().GetCurrentGame(), games[0].FirstChild());
}

TEST_F(FindStateTest, FigureNodesAreCollectedInTreeOrder)
{
    std::string game = LongGameWithExtra(60, 50, "FG[0]");
    game.insert(game.find(";B[aa]") + 6, "FG[0]");
    std::vector<Node> games = Ui().OpenSgf(game);
    CellList nodes;
    Ui().CollectFigureNodes(scope, nodes);
    ASSERT_EQ(nodes.Length(), 2);
    EXPECT_EQ(Node(nodes.Nth(1)).GetMoveNumber(false, false), 1);
    EXPECT_EQ(Node(nodes.Nth(2)).GetMoveNumber(false, false), 50);

    // A move range leaves the first out.
    scope.moveRangeOn = 1;
    scope.firstMove = 2;
    scope.lastMove = 60;
    Ui().CollectFigureNodes(scope, nodes);
    EXPECT_EQ(nodes.Length(), 1);
}

} // namespace
