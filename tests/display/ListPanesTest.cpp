// The games list without its window: count captions with their padding, cell texts and state
// images over fixture games, and the list following deletions in the games array.
#include "CommandScript.h"

#include <set>
#include <string>

#include "board/Point.h"
#include "commands/NavigationCommands.h"
#include "display/ListPanes.h"
#include "records/Property.h"

namespace {

TEST(ListCountCaptionTest, CaptionsKeepASteadyWidth)
{
    struct Case { int shown, total; CountWord word; const char* caption; };
    const Case cases[] = {
        {0, 0, CountWord::Games, "0 games   "},
        {12, 1500, CountWord::Games, "12/1500 games    "},
        {1, 1, CountWord::Games, "1 game   "},
        {1500, 1500, CountWord::Games, "1500 games         "},
        {0, 7, CountWord::Games, "0/7 games"},
        {5, 20, CountWord::Problems, "5/20 problems  "},
        {3, 3, CountWord::Players, "3 players   "},
    };
    for (const Case& c : cases)
    {
        WideString caption;
        ListCountCaption(c.shown, c.total, c.word, caption);
        EXPECT_EQ(U8(caption), c.caption) << c.shown << "/" << c.total;
    }
}

struct MemoryList : ReportList
{
    void SetItemCount(int count) override { this->count = count; }
    void RedrawItems(int, int) override {}
    void SetRowState(int row, bool isSelected, bool) override
    {
        if (isSelected)
            selected.insert(row);
        else
            selected.erase(row);
    }
    bool IsRowSelected(int row) const override { return selected.count(row) != 0; }
    bool IsRowFocused(int) const override { return false; }
    int SelectedCount() const override { return static_cast<int>(selected.size()); }
    void EnsureVisible(int) override {}
    void SetCaption(const WideString& text) override { caption = U8(text); }

    int count = -1;
    std::set<int> selected;
    std::string caption;
};

const char* const ThreeGames =
    "(;SZ[9]PB[Ann]GN[First];B[cc])(;SZ[9]PB[Bob]CH[2]HO[1];B[dd])(;SZ[9]PB[Cy];B[ee])";

class GamesListTest : public TreeCommandTest
{
protected:
    std::string CurrentGame()
    {
        Node current = Ui().GetCurrentGame();
        return current ? Text(current.Root(), Prop::PB) : "none";
    }
};

TEST_F(GamesListTest, CellsShowTheRootsPropertiesAndTheRowNumber)
{
    MemoryList list;
    GamesListModel model(Ui(), list);
    Open(ThreeGames);
    struct Case { int property, row; const char* text; };
    const Case cases[] = {
        {Prop::PB, 0, "Ann"}, {Prop::PB, 2, "Cy"}, {Prop::GN, 0, "First"}, {Prop::GN, 1, ""},
        {GamesListModel::RowNumberProperty, 1, "2"}, {Prop::PB, 3, ""}, {Prop::PB, -1, ""}, {0, 0, ""},
    };
    for (const Case& c : cases)
    {
        WideString text;
        model.GetDisplayText(c.property, c.row, text);
        EXPECT_EQ(U8(text), c.text) << c.property << " row " << c.row;
    }
    EXPECT_EQ(model.GetStateImage(0), 1);
    EXPECT_EQ(model.GetStateImage(1), 6) << "CH 2 and HO 1: mark code 5";
}

TEST_F(GamesListTest, DeletedGamesHandTheCurrentGameToTheirSuccessor)
{
    MemoryList list;
    GamesListModel model(Ui(), list);
    Open(ThreeGames);
    GamesArray& games = Ui().Record().Games();
    ASSERT_TRUE(Run<GoToGameCmd>(&games, 1, false, true));
    EXPECT_EQ(CurrentGame(), "Bob");
    EXPECT_EQ(model.CurrentRow(), 1);

    // In the middle: the game that moved up into the row is opened. The user interface owns
    // the trees and frees them at its end, so the array only drops them.
    games.DeleteGames({1}, false, false);
    EXPECT_EQ(CurrentGame(), "Cy");
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.caption, "2 games   ");

    // The last row: the game before it; then the only game: no game at all.
    games.DeleteGames({1}, false, false);
    EXPECT_EQ(CurrentGame(), "Ann");
    games.DeleteGames({0}, false, false);
    EXPECT_EQ(CurrentGame(), "none");
    EXPECT_EQ(list.caption, "0 games   ");
    EXPECT_EQ(model.CurrentRow(), -1);
}

TEST_F(GamesListTest, AnotherGameThatGoesLeavesTheBoardWithItsGame)
{
    // A server's games list drops games that way all the time.
    MemoryList list;
    GamesListModel model(Ui(), list);
    Open(ThreeGames);
    GamesArray& games = Ui().Record().Games();
    ASSERT_EQ(CurrentGame(), "Ann");
    games.DeleteGames({1}, false, false);
    EXPECT_EQ(CurrentGame(), "Ann");
    EXPECT_EQ(list.count, 2);
}

TEST_F(GamesListTest, DeletingAVariationUnderTheCurrentNodeGoesToItsParent)
{
    MemoryList list;
    GamesListModel model(Ui(), list);
    Open(BranchingGame);
    GoTo("0+2#2+2");
    Node variation = At("0+2#2");
    model.OnNodeDeleting(variation, 0);
    EXPECT_EQ(Where(), "0+2");

    // A reset of a node above the current one leaves it for the time of the reset only.
    GoTo("0+2#2+1");
    model.OnNodeReset(At("0+2#2"), 1);
    EXPECT_EQ(Where(), "0+2");
    model.OnNodeReset(At("0+2#2"), 0);
    EXPECT_EQ(Where(), "0+2#2+1");
}

// A server connection that plays the game whose Black is "me" and records what it is asked
// to send.
struct ListServerLink : ServerLink
{
    bool IsConnected() const override { return true; }
    int GetAvailability() const override { return 3; }
    bool SendAvailability(int) override { return true; }
    void Disconnect() override {}
    int OpponentColour(Node root) const override { return Text(root, Prop::PB) == "me" ? 2 : 0; }
    void SendMoveAndTime(Node node) override { moves.push_back(node); }
    std::vector<Node> moves;
};

TEST_F(GamesListTest, ServerGamesStartAndEndInPlayAndTheUsersMovesGoToTheServer)
{
    ListServerLink link;
    Ui().HeadlessTabs().Tab(0).kind = TabKind::Server;
    Ui().HeadlessTabs().SetServerLink(&link);
    MemoryList list;
    GamesListModel model(Ui(), list);
    Open("(;SZ[9]PB[me]PW[you])(;SZ[9]PB[ann]PW[bob];B[cc])");
    GamesArray& games = Ui().Record().Games();
    const Node played = games.At(0).Root(), watched = games.At(1).Root();

    // A game that starts being played opens, in play with the user's opponent's colour, and
    // its clock runs; the end detaches it and stops the clock.
    model.OnGameInfoChanged(played, 0);
    EXPECT_EQ(Ui().GetCurrentGame(), played);
    EXPECT_TRUE(Ui().Record().IsGameInPlay(played));
    EXPECT_EQ(Ui().GetPlayMode(), 1);
    // A move the user adds (no follow) goes to the server; one the server announces does not.
    Node own = played.NewFirstChild(true);
    own.SetMove(MakeMove(P("ee"), BLACK), false);
    model.OnNodeAdded(own, 0);
    EXPECT_EQ(Ui().GetCurrentGame(), own);
    Node answer = own.NewFirstChild(true);
    answer.SetMove(MakeMove(P("ff"), WHITE), false);
    model.OnNodeAdded(answer, 1);
    EXPECT_EQ(Ui().GetCurrentGame(), answer);
    EXPECT_EQ(link.moves, std::vector<Node>({own}));
    model.OnGameInfoChanged(played, 1);
    EXPECT_FALSE(Ui().Record().IsGameInPlay(played));
    EXPECT_EQ(Ui().GetPlayMode(), 0);

    // An observed game opens too, once: a second start changes nothing.
    model.OnGameInfoChanged(watched, 0);
    EXPECT_EQ(Ui().GetCurrentGame(), watched);
    GoTo("0+1");
    model.OnGameInfoChanged(watched, 0);
    EXPECT_EQ(Where(), "0+1");
    Ui().HeadlessTabs().SetServerLink(nullptr);
}

}  // namespace
