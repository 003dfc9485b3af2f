// The engine player's move in positions taken from games, played by the player through the
// game contest on the game's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "board/Point.h"
#include "engine/players/MivorelPlayer.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/Property.h"
#include "records/SgfReader.h"

namespace {

class MivorelMoveChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSolverModules();
        StartRecordModules();
        SetOption(Opt::MainLineComputerMove, 1);
        TakeFailureReports();
    }
    void TearDown() override
    {
        contest.reset();
        root.DeleteTree();
    }

    // The point the engine plays for toPlay in the game's position, "Pass", or "none" when no
    // move came.
    std::string EngineMove(const std::string& game, int toPlay)
    {
        CellList read;
        ReadGamesFromText(game.c_str(), read);
        EXPECT_TRUE(read.IsSingle());
        root = Node(read.First());
        contest->AddGames({root}, true, false);
        contest->MarkGameInPlay(root, 0);
        contest->SetPlayer(toPlay, factory.CreatePlayer(board, contest.get(), toPlay, MivorelPlayer::Kind,
                                                        WideString(u"Mivorel"), nullptr));
        contest->RunClock(true);
        std::string text = "none";
        while (contest->Clock().GetState() == GameClock::Running)
        {
            if (!WaitFor([&] { return contest->PollResults(); }, 60000))
                break;
            bool moved = false, attention = false;
            int move = 0;
            contest->ApplyResult(moved, attention, move);
            if (!moved)
                continue;
            NarrowString point;
            PointToText(MovePoint(static_cast<uint32_t>(move)), point);
            text = point.Data();
            break;
        }
        contest->DeletePlayers();
        return text;
    }

    TestOptions options;
    GoBoard board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    GamesArray games{false};
    std::unique_ptr<GameContest> contest = std::make_unique<GameContest>(board, games);
    MivorelPlayerFactory factory;
    Node root;
};

// Late in a game with two seconds on Black's clock:
//     A B C D E F G H J
//   9 . . O . O . X . X
//   8 . X X O X X O X .
//   7 . . O O O O O . O
//   6 X X . . . . . . .
//   5 . . . . X . O O .
//   4 . . . X . . O X .
//   3 . X . . . X O X .
//   2 X O X X X X O X .
//   1 . . O O O O O . .
// The decision is cut short, yet the engine plays a move of the position (not a pass), and not
// F9, which would join its stones at E8, F8 and G9 into a chain whose only liberty is H9.
TEST_F(MivorelMoveChoiceTest, WithTheClockNearlyOutTheEngineStillPlaysAndGivesNoChainAway)
{
    const std::string game =
        "(;SZ[9]KM[7]RU[Chinese]BL[2]WL[60]"
        "AB[ga][ia][bb][cb][eb][fb][hb][ad][bd][ee][df][hf][bg][fg][hg][ah][ch][dh][eh][fh][hh]"
        "AW[ca][ea][db][gb][cc][dc][ec][fc][gc][ic][ge][he][gf][gg][bh][gh][ci][di][ei][fi][gi]PL[B])";
    const std::string move = EngineMove(game, BLACK);
    EXPECT_NE(move, "none");
    EXPECT_NE(move, "Pass");
    EXPECT_NE(move, "F9");
    EXPECT_TRUE(TakeFailureReports().empty());
}

} // namespace
