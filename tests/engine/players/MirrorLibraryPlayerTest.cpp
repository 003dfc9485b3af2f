// The mirror player and the library player: their answers on boards of several sizes, on
// their worker threads in step with the game, and the library player's choice among the
// continuations of a small library of games.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BoardSetUp.h"
#include "RecordModules.h"
#include "WorkerTestPlayers.h"
#include "engine/players/MirrorPlayer.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"
#include "records/SgfReader.h"

namespace {

// Shared set-up for both kinds of player. Failure reports left from before are dropped at the
// start, and a report made during a test, also from a worker thread, fails it in TearDown.
class PlayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartBoardModules();
        TakeFailureReports();
    }
    void TearDown() override { EXPECT_TRUE(TakeFailureReports().empty()); }

    // Runs one move task of player for colour on game's position and returns its answer.
    static int AskForMove(const std::shared_ptr<Player>& player, GoBoard& game, int colour)
    {
        GameClock clock;
        clock.InitTimePerMove(1000);
        PlayerMoveTask task(game, colour, clock, false, false, false, false);
        // The order is post, wait, take: the result is fetched once the worker says it is done.
        // These are EXPECT checks because the ASSERT macros return without a value and cannot be
        // used in a function returning int.
        EXPECT_TRUE(player->PostTask(task));
        EXPECT_TRUE(WaitFor([&] { return player->IsDone(); }));
        std::unique_ptr<Task> result = player->TakeResult();
        auto* move = dynamic_cast<PlayerMoveTask*>(result.get());
        // A missing result or a task of another type gives -1, which fails the caller's comparison
        // with the expected point.
        return move ? move->GetMove() : -1;
    }
};

struct MirrorCase
{
    int size;
    std::vector<std::pair<int, int>> moves; // point, colour
    int colour;
    // The expected point, or PASS_MOVE when the mirror has no answer.
    int answer;
};

TEST_F(PlayersTest, TheMirrorAnswersThePointThroughTheCentre)
{
    // A coordinate v becomes size + 1 - v, so (3,2) on 9 goes to (7,8). As bare numbers, rows are
    // 20 apart: the centres are 9 * 20 + 10 = 190 and 4 * 20 + 5 = 85, and 1 maps to 379. An empty
    // board is answered at the centre, a pass with a pass, and a stone on the centre, being its
    // own mirror image, with a pass. The last case shows that the latest move counts, not the
    // earlier ones.
    const MirrorCase cases[] = {
        {19, {{1, BLACK}}, WHITE, 379},
        {19, {}, BLACK, 190},
        {9, {}, BLACK, 85},
        {9, {{MakePoint(3, 2), BLACK}}, WHITE, MakePoint(7, 8)},
        {13, {{MakePoint(1, 13), WHITE}}, BLACK, MakePoint(13, 1)},
        {9, {{MakePoint(3, 2), BLACK}, {PASS_MOVE, WHITE}}, BLACK, PASS_MOVE},
        {9, {{85, BLACK}}, WHITE, PASS_MOVE},
        {19, {{MakePoint(4, 4), BLACK}, {MakePoint(16, 16), WHITE}, {MakePoint(5, 5), BLACK}}, WHITE,
         MakePoint(15, 15)},
    };
    for (const MirrorCase& c : cases)
    {
        GoBoard board(GameSettings(c.size, 0, 0.0, RULES_SIMPLE));
        for (const auto& [point, colour] : c.moves)
            ASSERT_TRUE(board.Play(point, colour));
        EXPECT_EQ(MirrorPlayer::MirrorMove(board, c.colour), c.answer) << c.size << " " << c.moves.size();
    }
    // The mirrored point is taken: a pass.
    GoBoard board(GameSettings(9, 0, 0.0, RULES_SIMPLE));
    // White's stone goes down first because the answer follows the latest move, which must be
    // Black's at (3,2). Its mirror point (7,8) is then occupied.
    ASSERT_TRUE(board.Play(MakePoint(7, 8), WHITE));
    ASSERT_TRUE(board.Play(MakePoint(3, 2), BLACK));
    EXPECT_EQ(MirrorPlayer::MirrorMove(board, WHITE), PASS_MOVE);
}

TEST_F(PlayersTest, TheMirrorPlayerFollowsTheGameOnItsThread)
{
    GoBoard game(GameSettings(9, 0, 0.0, RULES_SIMPLE));
    MirrorPlayerFactory factory;
    std::shared_ptr<Player> player = factory.CreatePlayer(game, nullptr, WHITE, MirrorPlayer::Kind, u"Mirror", nullptr);
    ASSERT_TRUE(player);
    player->Resume();
    const int answers[][2] = {{MakePoint(3, 3), MakePoint(7, 7)}, {MakePoint(2, 5), MakePoint(8, 5)}};
    for (const auto& [move, answer] : answers)
    {
        ASSERT_TRUE(game.Play(move, BLACK));
        const int reply = AskForMove(player, game, WHITE);
        EXPECT_EQ(reply, answer);
        // The player returns its answer and the test plays it, so the next question is asked on a
        // game that holds both moves.
        ASSERT_TRUE(game.Play(reply, WHITE));
    }
    EXPECT_FALSE(player->IsOwnEngine());
}

// A library of whole games; the continuations of a position are the next moves of the games
// that reached it (the same stones, the same colour to play).
class SmallLibrary : public LibraryContinuations
{
public:
    explicit SmallLibrary(std::vector<std::vector<int>> games) : m_games(std::move(games)) {}

    // Replays each game on a board of its own and compares before each move, so the move about to
    // be played is the continuation. A game that ends on the position adds nothing. The search
    // limits are ignored.
    bool Find(const GoBoard& board, int colour, const LibrarySearchLimits&, Counts& out) override
    {
        // Clears what an earlier query left, so the counts belong to this position alone.
        out = Counts();
        for (const std::vector<int>& game : m_games)
        {
            GoBoard replay(board.Settings());
            for (size_t i = 0; i < game.size(); ++i)
            {
                // The games are plain lists of points in which Black moves first and the colours
                // alternate, so the index gives the colour.
                const int toPlay = i % 2 == 0 ? BLACK : WHITE;
                if (toPlay == colour && replay.Stones(BLACK) == board.Stones(BLACK)
                    && replay.Stones(WHITE) == board.Stones(WHITE))
                {
                    ++out.total;
                    ++out.atPoint[static_cast<size_t>(game[i])];
                    // One game counts at most once, which keeps total equal to the number of games
                    // found.
                    break;
                }
                replay.Play(game[i], toPlay);
            }
        }
        return out.total > 0;
    }

private:
    std::vector<std::vector<int>> m_games;
};

TEST_F(PlayersTest, TheLibraryKeepsTheMovesOfAFifthOfTheGames)
{
    LibraryContinuations::Counts counts;
    // A fifth of 10 games is 2: the points with 5 and 3 stay, those with 1 drop out, and the most
    // played comes first. With a total of 40 the fifth is 8, which none reaches, so the leader
    // with 5 is left alone.
    counts.total = 10;
    counts.atPoint[static_cast<size_t>(MakePoint(3, 3))] = 3;
    counts.atPoint[static_cast<size_t>(MakePoint(4, 4))] = 5;
    counts.atPoint[static_cast<size_t>(MakePoint(5, 5))] = 1;
    counts.atPoint[static_cast<size_t>(MakePoint(6, 6))] = 1;
    EXPECT_EQ(LibraryPlayer::Candidates(counts, 19), (std::vector<int>{MakePoint(4, 4), MakePoint(3, 3)}));
    // The most played point stays even below a fifth.
    counts.total = 40;
    EXPECT_EQ(LibraryPlayer::Candidates(counts, 19), (std::vector<int>{MakePoint(4, 4)}));
    EXPECT_TRUE(LibraryPlayer::Candidates(LibraryContinuations::Counts(), 19).empty());
}

TEST_F(PlayersTest, TheLibraryPlayerAnswersWhatTheGamesPlayedThere)
{
    // The names count lines from the bottom while the second coordinate counts from the top, so c3
    // on 9 lines is (3, 10 - 3) = (3,7) and d4 is (4,6).
    const int c3 = MakePoint(3, 7), g7 = MakePoint(7, 3), e5 = MakePoint(5, 5), d4 = MakePoint(4, 6);
    const std::vector<std::vector<int>> games = {
        {e5, c3, g7}, {e5, c3, g7}, {e5, c3, d4}, {e5, g7, c3}, {g7, e5},
    };
    GoBoard game(GameSettings(9, 0, 0.0, RULES_SIMPLE));
    // The factory is given a maker for the library, not a library. The lambda refers to games,
    // which therefore has to outlive it.
    LibraryPlayerFactory factory([&] { return std::make_unique<SmallLibrary>(games); });
    int kind = 0;
    // The name is recognised inside a longer phrase.
    EXPECT_TRUE(factory.FindKind(u"my library player", kind));
    EXPECT_EQ(kind, LibraryPlayer::Kind);
    std::shared_ptr<Player> player = factory.CreatePlayer(game, nullptr, BLACK, LibraryPlayer::Kind, u"Library", nullptr);
    ASSERT_TRUE(player);
    player->Resume();

    // Four of five games open at the centre, one at g7: both are a fifth or more.
    std::set<int> openings;
    // The answers are not played, so all thirty questions concern the same position. The choice
    // varies between them, and the set gathers which points occur, not how often.
    for (int i = 0; i < 30; ++i)
        openings.insert(AskForMove(player, game, BLACK));
    EXPECT_EQ(openings, (std::set<int>{e5, g7}));

    // After e5 c3, two of three games go on at g7 and one at d4.
    ASSERT_TRUE(game.Play(e5, BLACK));
    ASSERT_TRUE(game.Play(c3, WHITE));
    std::set<int> answers;
    for (int i = 0; i < 30; ++i)
        answers.insert(AskForMove(player, game, BLACK));
    // One game in three is above the fifth, so d4 stays beside g7. The game that went e5, g7 never
    // had these stones and does not count.
    EXPECT_EQ(answers, (std::set<int>{g7, d4}));

    // A position no game reached: a pass.
    ASSERT_TRUE(game.Play(MakePoint(1, 1), BLACK));
    EXPECT_EQ(AskForMove(player, game, WHITE), PASS_MOVE);
}

TEST_F(PlayersTest, TheLibraryPlayerAsksTheLibraryMatcher)
{
    StartRecordModules();
    GamesArray library(true);
    CellList roots;
    // The letter pairs count from a = 1, so ee is (5,5), cc is (3,3) and gg is (7,7). The first
    // two games reach the position asked about below and go on at gg. In the third White answers
    // at dd, so its next move must not be offered.
    ReadGamesFromText("(;SZ[9];B[ee];W[cc];B[gg];W[cg])(;SZ[9];B[ee];W[cc];B[gg])(;SZ[9];B[ee];W[dd];B[cc])",
                      roots, nullptr);
    for (uint32_t root : roots)
        library.AddGame(Node(root));
    GoBoard game(GameSettings(9, 0, 0.0, RULES_SIMPLE));
    ASSERT_TRUE(game.Play(MakePoint(5, 5), BLACK));
    ASSERT_TRUE(game.Play(MakePoint(3, 3), WHITE));
    // The matcher gets the library through a callback that returns its address, so library is
    // declared before the factory and outlives it.
    LibraryPlayerFactory factory(LibraryMatcherContinuations([&] { return &library; }));
    std::shared_ptr<Player> player = factory.CreatePlayer(game, nullptr, BLACK, LibraryPlayer::Kind, u"Library", nullptr);
    ASSERT_TRUE(player);
    player->Resume();
    EXPECT_EQ(AskForMove(player, game, BLACK), MakePoint(7, 7));
    // No games: a pass.
    LibraryPlayerFactory empty(LibraryMatcherContinuations([] { return static_cast<GamesArray*>(nullptr); }));
    std::shared_ptr<Player> none = empty.CreatePlayer(game, nullptr, BLACK, LibraryPlayer::Kind, u"Library", nullptr);
    none->Resume();
    EXPECT_EQ(AskForMove(none, game, BLACK), PASS_MOVE);
}

TEST_F(PlayersTest, FactoriesMakeOnlyTheirOwnKinds)
{
    GoBoard game(GameSettings(9, 0, 0.0, RULES_SIMPLE));
    MirrorPlayerFactory mirror;
    LibraryPlayerFactory library;
    // Asked for the other's kind, a factory returns an empty pointer instead of a player.
    EXPECT_FALSE(mirror.CreatePlayer(game, nullptr, BLACK, LibraryPlayer::Kind, u"x", nullptr));
    EXPECT_FALSE(library.CreatePlayer(game, nullptr, BLACK, MirrorPlayer::Kind, u"x", nullptr));
    const std::tuple<PlayerFactory*, const char16_t*, int> kinds[] = {
        {&mirror, u"the MIRROR", MirrorPlayer::Kind}, {&library, u"library", LibraryPlayer::Kind}};
    for (const auto& [factory, name, expected] : kinds)
    {
        int kind = 0;
        // Case does not matter, and the name may be part of a longer text, while a name of neither
        // kind is turned down.
        EXPECT_TRUE(factory->FindKind(WideString(name), kind));
        EXPECT_EQ(kind, expected);
        EXPECT_FALSE(factory->FindKind(WideString(u"GNU Go"), kind));
        WideString kindName;
        EXPECT_TRUE(factory->GetKindName(expected, kindName));
        // Kind 1 belongs to neither of these factories, so there is no name to give.
        EXPECT_FALSE(factory->GetKindName(1, kindName));
        // Both queries answer false even for the kind the factory itself creates, so they cannot
        // be used to ask whether CreatePlayer will succeed.
        EXPECT_FALSE(factory->AcceptsKind(expected));
        EXPECT_FALSE(factory->IsOwnEngineKind(expected));
    }
}

} // namespace
