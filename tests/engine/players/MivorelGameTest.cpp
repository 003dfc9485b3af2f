// Whole games of the engine player against itself, driven by the game contest as the idle
// phase drives it: every move legal, the clock and the values written, and no thread left
// once the players are gone. The end of a game: the engine's answer to a pass, and the ends of
// finished games played out against GNU Go in the user's seat.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "BoardSetUp.h"
#include "GtpTestEngine.h"
#include "RecordModules.h"
#include "SgfPositions.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "board/Point.h"
#include "board/TerritorySets.h"
#include "engine/players/MivorelPlayer.h"
#include "engine/players/MivorelStatistics.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/Property.h"
#include "records/SgfReader.h"
#include "records/Task.h"

namespace {

// The threads of this process.
int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

class MivorelGameTest : public ::testing::Test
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
        for (Node root : roots)
            root.DeleteTree();
    }

    Node Load(const char* text)
    {
        CellList games;
        ReadGamesFromText(text, games);
        EXPECT_TRUE(games.IsSingle());
        roots.push_back(Node(games.First()));
        contest->AddGames({roots.back()}, true, false);
        contest->MarkGameInPlay(roots.back(), 0);
        return roots.back();
    }

    std::shared_ptr<Player> Seat(int colour, const char* name)
    {
        auto player = factory.CreatePlayer(board, contest.get(), colour, MivorelPlayer::Kind,
                                           WideString(NarrowString(name), 65001), nullptr);
        contest->SetPlayer(colour, player);
        return player;
    }

    // Loads the record in file without its last cut nodes (moves) and goes to the last node
    // left of its first line.
    void GoToEndOf(const char* file, int cut = 0)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        GoToEndOf(Load(text.str().c_str()), cut);
    }

    void GoToEndOf(Node root, int cut)
    {
        std::vector<Node> line{root};
        while (line.back().FirstChild())
            line.push_back(line.back().FirstChild());
        ASSERT_LT(cut, static_cast<int>(line.size()));
        const Node last = line[line.size() - 1 - static_cast<size_t>(cut)];
        last.DeleteDescendants();
        contest->GoToNode(last, false, -1);
    }

    // Seats the engine named name for the colour to play at the current node. Returns the
    // point of the move it decides and the contest applies; NO_MOVE when none came.
    int Answer(const char* name)
    {
        Seat(contest->GetColorToPlay(), name);
        contest->RunClock(true);
        if (!WaitFor([&] { return contest->PollResults(); }, 120000))
        {
            ADD_FAILURE() << "no decision within two minutes";
            return NO_MOVE;
        }
        bool moved = false, attention = false;
        int move = 0;
        contest->ApplyResult(moved, attention, move);
        EXPECT_TRUE(moved);
        return MovePoint(static_cast<uint32_t>(move));
    }

    // The answer of the engine named name, seated as White, at the end of the record in file.
    int WhitesAnswer(const char* file, const char* name)
    {
        GoToEndOf(file);
        if (contest->GetColorToPlay() != WHITE)
        {
            ADD_FAILURE() << "White is not to play at the end of " << file;
            return NO_MOVE;
        }
        return Answer(name);
    }

    // Loads the record in file without its last cut moves, goes to its last node and asks the
    // engine named name, seated as White, for its decision there with moveTime ms to decide;
    // the answered task, or null.
    std::unique_ptr<PlayerMoveTask> WhitesDecision(const char* file, const char* name, int moveTime, int cut = 0)
    {
        GoToEndOf(file, cut);
        std::shared_ptr<Player> white = Seat(WHITE, name);
        GameClock clock;
        clock.InitTimePerMove(moveTime);
        white->PostTask(PlayerMoveTask(board, WHITE, clock, false, false, false, false));
        if (!WaitFor([&] { return white->IsDone(); }, 120000))
            return nullptr;
        std::unique_ptr<Task> result = white->TakeResult();
        auto* decision = dynamic_cast<PlayerMoveTask*>(result.get());
        if (decision)
            result.release();
        return std::unique_ptr<PlayerMoveTask>(decision);
    }

    // Polls and applies results as the idle phase does, until the clock stops or limit moves
    // were played. Returns the number of moves applied.
    int PlayOut(int limit)
    {
        int moves = 0;
        while (moves < limit && contest->Clock().GetState() == GameClock::Running)
        {
            if (!WaitFor([&] { return contest->PollResults(); }, 120000))
                break;
            bool moved = false, attention = false;
            int move = 0;
            contest->ApplyResult(moved, attention, move);
            if (moved)
                ++moves;
        }
        return moves;
    }

    // The main line from the root: every move legal on a fresh board and every move node with
    // its player's time left and a value. Returns the board moves (not passes) played.
    int CheckLine(Node root, int size)
    {
        GoBoard replay(GameSettings(size, 0, 7.0, RULES_CHINESE));
        int points = 0;
        int number = 0;
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
        {
            if (!n.HasMove())
                continue;
            ++number;
            const uint32_t move = n.GetMove();
            if (MovePoint(move) == RESIGN_MOVE)
                continue;
            EXPECT_TRUE(replay.Play(MovePoint(move), MoveColour(move))) << "move " << number;
            if (!IsPassWord(move))
                ++points;
            int left = 0;
            EXPECT_TRUE(n.QueryIntProp(MoveColour(move) == WHITE ? Prop::WL : Prop::BL, left)) << "move " << number;
            EXPECT_TRUE(n.HasProp(Prop::V)) << "move " << number;
        }
        return points;
    }

    TestOptions options;
    GoBoard board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    GamesArray games{false};
    std::unique_ptr<GameContest> contest = std::make_unique<GameContest>(board, games);
    MivorelPlayerFactory factory;
    std::vector<Node> roots;
};

TEST_F(MivorelGameTest, TwoEnginesAtLevelOnePlayANineByNineGameToItsEnd)
{
    const int threadsBefore = ThreadCount();
    Node root = Load("(;SZ[9]KM[7]RU[Chinese]BL[90]WL[90])");
    auto black = Seat(BLACK, "Mivorel L=1");
    auto white = Seat(WHITE, "Mivorel L=1");
    EXPECT_EQ(static_cast<MivorelPlayer&>(*black).Level(), 1);
    contest->RunClock(true);
    const int moves = PlayOut(300);
    EXPECT_EQ(contest->Clock().GetState(), GameClock::Stopped) << "the game ends by two passes or a resignation";
    EXPECT_TRUE(contest->IsGameOver());
    EXPECT_GT(moves, 10);
    EXPECT_GT(CheckLine(root, 9), 10) << "the engines play stones, not only passes";
    EXPECT_TRUE(TakeFailureReports().empty());

    contest->DeletePlayers();
    EXPECT_TRUE(black->HasThreadEnded());
    EXPECT_TRUE(white->HasThreadEnded());
    black.reset();
    white.reset();
    // The tactics workers of both players end with them.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= threadsBefore; }, 20000))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}


// Finished games of GNU Go against itself, up to the last pass but one: every point is
// settled, and the side to play gains nothing by another stone (one inside its own area
// changes nothing), so it passes and the game ends. On the larger boards the open region
// holds more candidates than the search takes, and the pass is weighed against them all the
// same.
TEST_F(MivorelGameTest, AfterTheOpponentsPassTheEnginePassesInASettledPosition)
{
    struct Case
    {
        const char* file;
        int cut; // moves taken off the end of the record
        const char* name;
    };
    const Case cases[] = {
        {MIVOREL_TEST_DATA "/settled-9-after-a-pass.sgf", 0, "Mivorel L=1"},
        {MIVOREL_TEST_DATA "/settled-9-after-a-pass.sgf", 0, "Mivorel L=3"},
        {MIVOREL_TEST_DATA "/gnugo-13-seed3.sgf", 1, "Mivorel L=1"},
        {MIVOREL_TEST_DATA "/gnugo-19-seed7.sgf", 1, "Mivorel L=1"},
        {MIVOREL_TEST_DATA "/gnugo-19-seed12.sgf", 1, "Mivorel L=2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + ", " + c.name);
        GoToEndOf(c.file, c.cut);
        EXPECT_EQ(Answer(c.name), PASS_MOVE);
        EXPECT_TRUE(contest->IsGameOver());
        contest->DeletePlayers();
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// With next to no time the search stops before it has looked at every move of the root; the
// pass after the opponent's pass is looked at first, so that it is weighed all the same.
TEST_F(MivorelGameTest, AfterTheOpponentsPassTheEnginePassesWithNextToNoTime)
{
    const std::unique_ptr<PlayerMoveTask> decision =
        WhitesDecision(MIVOREL_TEST_DATA "/gnugo-19-seed12.sgf", "Mivorel", 100, 1);
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(MovePoint(static_cast<uint32_t>(decision->GetMove())), PASS_MOVE);
    EXPECT_TRUE(TakeFailureReports().empty());
}

// A settled position after the opponent's pass gives the same answer at every depth: the
// decision ends once the pass has stood through three iterations, where the search would
// deepen it for as long as its level or its time lasts.
TEST_F(MivorelGameTest, AfterTheOpponentsPassASettledPositionIsSearchedThreeIterationsDeep)
{
    const std::unique_ptr<PlayerMoveTask> decision =
        WhitesDecision(MIVOREL_TEST_DATA "/gnugo-19-seed12.sgf", "Mivorel L=9", 600000, 1);
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(MovePoint(static_cast<uint32_t>(decision->GetMove())), PASS_MOVE);
    const auto* statistics = dynamic_cast<const MivorelStatistics*>(decision->GetPayload());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->maxDepth, 3u);
    EXPECT_TRUE(TakeFailureReports().empty());
}

// The game of a diagram's position, Chinese rules and komi 7, after a pass of Black's.
std::string AfterBlacksPass(const char* diagram)
{
    return "(;" + DiagramSgfSetup(diagram) + "KM[7]RU[Chinese];B[])";
}

// White's corner group has one eye space of three points: it lives by the middle point and
// dies when Black plays there first, so after Black's pass it is counted dead unless White
// plays G2.
const char* const WHITE_GROUP_NEEDS_A_MOVE = R"(
    . X . X . X . X .
    X X X X X X X X X
    . X . X . X . X .
    X X X X X X X X X
    . X . X . X . X .
    X X X X X X X X X
    . X . X X O O O O
    X X X X O . . . O
    . X . X O O O O O
)";

// The colours the other way round: Black's corner group lives if Black gets G2 first, so it
// counts alive unless White takes the point.
const char* const BLACK_GROUP_TO_KILL = R"(
    . O . O . O . O .
    O O O O O O O O O
    . O . O . O . O .
    O O O O O O O O O
    . O . O . O . O .
    O O O O O O O O O
    . O . O O X X X X
    O O O O X . . . X
    . O . O X X X X X
)";

// White's group with G2 played: two eyes, and nothing left to play for.
const char* const WHITE_GROUP_ALIVE = R"(
    . X . X . X . X .
    X X X X X X X X X
    . X . X . X . X .
    X X X X X X X X X
    . X . X . X . X .
    X X X X X X X X X
    . X . X X O O O O
    X X X X O . O . O
    . X . X O O O O O
)";

// After Black's pass White still plays where a stone changes the count: the defence of its
// own group and the kill of Black's. Once nothing is left to gain it passes.
TEST_F(MivorelGameTest, AfterTheOpponentsPassTheEnginePlaysOnlyAMoveThatChangesTheCount)
{
    struct Case
    {
        const char* diagram;
        const char* move; // GTP's vertex, or "pass"
    };
    const Case cases[] = {
        {WHITE_GROUP_NEEDS_A_MOVE, "G2"},
        {BLACK_GROUP_TO_KILL, "G2"},
        {WHITE_GROUP_ALIVE, "pass"},
    };
    for (const Case& c : cases)
        for (const char* name : {"Mivorel L=1", "Mivorel L=3"})
        {
            SCOPED_TRACE(std::string(c.diagram) + name);
            GoToEndOf(Load(AfterBlacksPass(c.diagram).c_str()), 0);
            const int move = Answer(name);
            EXPECT_EQ(move, std::string(c.move) == "pass" ? PASS_MOVE : GtpPoint(c.move, 9));
            contest->DeletePlayers();
        }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// The ends of finished games of GNU Go against itself, cut two dozen moves before the end:
// the engine takes one side, and GNU Go plays the other from the user's seat. The engine
// passes back within a few moves of GNU Go's first pass, and the game ends with the count
// its pass gave: a result, or one withheld for the user's count.
TEST_F(MivorelGameTest, AtTheEndOfAFinishedGameTheEnginePassesBackToGnuGo)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    SetOption(Opt::MivorelResign, 0);
    struct Case
    {
        const char* file;
        int engineColour;
    };
    const Case cases[] = {
        {MIVOREL_TEST_DATA "/gnugo-19-seed7.sgf", BLACK},
        {MIVOREL_TEST_DATA "/gnugo-13-seed6.sgf", WHITE},
    };
    constexpr int Cut = 24;
    // Real gains may be left when GNU Go passes; a stone inside the engine's own area is none.
    constexpr int MostStonesAfterThePass = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        GoToEndOf(c.file, Cut);
        const int size = board.Size();
        GtpTestEngine gnugo;
        ASSERT_TRUE(gnugo.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--chinese-rules", "--seed", "1"}));
        bool ok = true;
        const auto vertex = [&](int point) { return point == PASS_MOVE ? std::string("pass") : GtpVertex(point, size); };
        const auto tell = [&](uint32_t move) {
            gnugo.Send(std::string("play ") + (MoveColour(move) == BLACK ? "B " : "W ") + vertex(MovePoint(move)), ok);
        };
        gnugo.Send("boardsize " + std::to_string(size), ok);
        gnugo.Send("komi " + std::to_string(board.Settings().komi), ok);
        for (Node n = roots.back().FirstChild(); n; n = n.FirstChild())
            tell(n.GetMove());
        ASSERT_TRUE(ok) << "GNU Go takes the record";

        Seat(c.engineColour, "Mivorel L=1");
        contest->RunClock(true);
        bool gnuGoPassed = false;
        int stonesAfterThePass = 0;
        std::string played; // the moves from the cut on, the engine's in capitals
        const auto note = [&](int point, bool engines) {
            std::string text = vertex(point);
            for (char& letter : text)
                letter = static_cast<char>(engines ? std::toupper(letter) : std::tolower(letter));
            played += " " + text;
        };
        for (int moves = 0; moves < 2 * Cut && !contest->IsGameOver(); ++moves)
        {
            const int colour = contest->GetColorToPlay();
            if (colour == c.engineColour)
            {
                ASSERT_TRUE(WaitFor([&] { return contest->PollResults(); }, 120000)) << "no decision in two minutes";
                bool moved = false, attention = false;
                int point = 0;
                contest->ApplyResult(moved, attention, point);
                ASSERT_TRUE(moved);
                if (gnuGoPassed && point != PASS_MOVE)
                    ++stonesAfterThePass;
                note(point, true);
                tell(MakeMove(point, colour));
                ASSERT_TRUE(ok) << "GNU Go takes the engine's move";
            }
            else
            {
                const std::string reply = gnugo.Send(colour == BLACK ? "genmove B" : "genmove W", ok, 120000);
                ASSERT_TRUE(ok && reply != "resign") << reply;
                const int point = reply == "PASS" ? PASS_MOVE : GtpPoint(reply, size);
                gnuGoPassed = gnuGoPassed || point == PASS_MOVE;
                note(point, false);
                ASSERT_TRUE(contest->PlayMove(point, colour, false, false, nullptr, nullptr)) << reply;
            }
        }
        SCOPED_TRACE("moves:" + played);
        EXPECT_TRUE(contest->IsGameOver());
        EXPECT_EQ(contest->Clock().GetState(), GameClock::Stopped);
        EXPECT_LE(stonesAfterThePass, MostStonesAfterThePass);
        WideString result;
        EXPECT_TRUE((contest->GameInfoNode().GetTextProp(Prop::RE, result) && !result.IsEmpty()) ||
                    contest->IsResultWithheld());
        gnugo.Stop();
        contest->DeletePlayers();
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// Both sides live on their own (two eyes each), with dame on the E column between them, and
// White's territory at the foot is still open to the search, which finds nothing there worth
// more than a pass. After Black's pass White fills a dame: a pass would give that point away.
//     A B C D E F G H J
//   9 . X X X . O O O .
//   8 . X X X . O O O .
//   7 X X X X . O O O O
//   6 . X X X . O O O .
//   5 X X X X . O O O O
//   4 O O O O O O O O O
//   3 . . . . . . . . .
//   2 . . . . . . . . .
//   1 . . . . . . . . .
TEST_F(MivorelGameTest, AfterTheOpponentsPassTheEngineFillsAnOpenDameInsteadOfPassing)
{
    for (const char* name : {"Mivorel L=1", "Mivorel L=3"})
    {
        SCOPED_TRACE(name);
        const int move = WhitesAnswer(MIVOREL_TEST_DATA "/open-dame-9-after-a-pass.sgf", name);
        EXPECT_NE(move, PASS_MOVE);
        EXPECT_EQ(PointColumn(move), 5) << "a dame on the E column";
        EXPECT_FALSE(contest->IsGameOver());
        contest->DeletePlayers();
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// GNU Go's dead stones at the end of the record in file, the side to move there to play.
PointSet GnuGoDeadStones(const char* file)
{
    GtpTestEngine gnugo;
    PointSet dead;
    EXPECT_TRUE(gnugo.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--chinese-rules"}));
    bool ok = false;
    gnugo.Send(std::string("loadsgf ") + file, ok);
    EXPECT_TRUE(ok);
    for (const std::string& vertex : GtpTestEngine::Words(gnugo.Send("final_status_list dead", ok, 120000)))
        dead.Add(TextToPoint(NarrowString(vertex.c_str()), 9, nullptr, true));
    EXPECT_TRUE(ok);
    gnugo.Stop();
    return dead;
}

std::string Vertices(const PointSet& set)
{
    std::string text;
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        NarrowString vertex;
        PointToText(*it, vertex);
        text += std::string(text.empty() ? "" : " ") + vertex.Data();
    }
    return text;
}

// Games of the engine (White, level 1) against GNU Go level 1, up to Black's last pass. The
// engine passed there and the contest counted the game with the dead stones of the territory
// it gave with that pass; each time it kept a group of its own alive that GNU Go lists dead,
// and the recorded result was off by 22 to 45 points. Whatever White now plays, the territory
// of its decision (the count when it passes) gives up what GNU Go gives up. The decision gets
// thirty seconds a move, of which it takes about five: far more than those passes had, so that
// a loaded machine running the tests under the address sanitizer still answers the life
// questions in time (ten seconds a move did not, there).
TEST_F(MivorelGameTest, AfterTheOpponentsPassTheEnginesTerritoryGivesUpTheStonesGnuGoListsDead)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const char* const files[] = {
        MIVOREL_TEST_DATA "/finished-9-dead-white-left-side.sgf",
        MIVOREL_TEST_DATA "/finished-9-dead-white-lower-left.sgf",
        MIVOREL_TEST_DATA "/finished-9-dead-white-top.sgf",
    };
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        const PointSet expected = GnuGoDeadStones(file);
        const std::unique_ptr<PlayerMoveTask> decision = WhitesDecision(file, "Mivorel L=1", 30000);
        ASSERT_NE(decision, nullptr);
        const TerritorySets& territory = decision->Territory();
        PointSet dead = PointSet::Intersection(territory.Set(0), board.Stones(WHITE));
        dead |= PointSet::Intersection(territory.Set(1), board.Stones(BLACK));
        EXPECT_EQ(Vertices(dead), Vertices(expected));
        contest->DeletePlayers();
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(MivorelGameTest, AnAnalysisWritesTheValueTheCandidatesAndTheTerritory)
{
    SetOption(Opt::ShowMoves, 1);
    Load("(;SZ[9]KM[7]AB[cc][gg]AW[cg][gc])");
    auto analyst = factory.CreatePlayer(board, contest.get(), 0, MivorelPlayer::Kind, WideString(u"Mivorel"), nullptr);
    contest->SetPlayer(0, analyst);
    contest->AnalyzePosition(0, true, 2000);
    ASSERT_TRUE(WaitFor([&] { return contest->PollResults(); }, 60000));
    bool moved = false, attention = false;
    int move = 0;
    contest->ApplyResult(moved, attention, move);
    EXPECT_FALSE(moved);
    const Node current = contest->GetCurrentNode();
    EXPECT_TRUE(current.HasProp(Prop::V));
    EXPECT_TRUE(current.HasProp(Prop::LB)) << "the candidates as labels";
    EXPECT_TRUE(current.HasProp(Prop::TB) || current.HasProp(Prop::TW));
    EXPECT_TRUE(TakeFailureReports().empty());
    contest->DeletePlayers();
}


} // namespace
