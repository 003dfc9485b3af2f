// The engine player's move in positions taken from games, played by the player through the
// game contest on the game's clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "board/Point.h"
#include "engine/players/MivorelContext.h"
#include "engine/players/MivorelPlayer.h"
#include "engine/tactics/MivoBoard.h"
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
    std::string EngineMove(const std::string& game, int toPlay, std::shared_ptr<Player> player = nullptr)
    {
        CellList read;
        ReadGamesFromText(game.c_str(), read);
        EXPECT_TRUE(read.IsSingle());
        root = Node(read.First());
        contest->AddGames({root}, true, false);
        contest->MarkGameInPlay(root, 0);
        if (!player)
            player = factory.CreatePlayer(board, contest.get(), toPlay, MivorelPlayer::Kind, WideString(u"Mivorel"),
                                          nullptr);
        contest->SetPlayer(toPlay, player);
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

// An engine player that files tactical answers of other move numbers in its board's cache just
// before it decides, and notes which of them the decision leaves there.
class CacheStampsPlayer : public MivorelPlayer
{
public:
    using MivorelPlayer::MivorelPlayer;

    // The answers' move numbers, as offsets from the move number of the decision: the answers
    // of a line read ahead, near or far.
    static constexpr int Offsets[] = {0, 3, 7, 8, 30};

    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override
    {
        MivoBoard& board = Context()->Board();
        TacticsResultCache* cache = board.ResultCache();
        if (!cache)
            return;
        moveNumber = board.MoveNumber();
        const uint32_t generation = cache->Generation();
        for (int offset : Offsets)
        {
            cache->Generation() = static_cast<uint32_t>(moveNumber + offset);
            cache->Add(Key(offset), std::make_unique<TacticsResultCache::Record>());
        }
        cache->Generation() = generation;
        MivorelPlayer::GenerateMove(clock, task);
        for (int offset : Offsets)
            kept[offset] = Holds(*cache, Key(offset));
    }

    int moveNumber = -1;
    std::map<int, bool> kept;

private:
    static HashCode Key(int offset) { return HashCode{0x5EED0000u + static_cast<uint32_t>(offset + 100), 0xCAC4Eu}; }
    static bool Holds(const TacticsResultCache& cache, const HashCode& key)
    {
        for (int i = 0; const TacticsResultCache::Record* record = cache.At(key, i); ++i)
            if (record->key == key)
                return true;
        return false;
    }
};

// Each decision prunes the tactical answers of the board's cache to the window of three moves
// before to seven after its move number: answers of lines read far ahead, and from earlier in
// the game, would pile up over a long game.
TEST_F(MivorelMoveChoiceTest, ADecisionKeepsOnlyTheTacticalAnswersOfItsMoveWindow)
{
    const std::string game = "(;SZ[9]KM[7]BL[3]WL[60];B[cc];W[gg];B[cg];W[gc];B[ee];W[ec];B[ce];W[ge];B[eg];W[dc];B[cd];"
                             "W[fd])";
    auto player = MakeWorker<CacheStampsPlayer>(board, contest.get(), BLACK, WideString(u"Mivorel"), nullptr);
    const std::string move = EngineMove(game, BLACK, player);
    EXPECT_NE(move, "none");
    ASSERT_GE(player->moveNumber, 0) << "no decision";
    const std::map<int, bool> expected = {{0, true}, {3, true}, {7, true}, {8, false}, {30, false}};
    EXPECT_EQ(player->kept, expected);
    EXPECT_TRUE(TakeFailureReports().empty());
}

} // namespace
