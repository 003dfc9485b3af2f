// The game being played: players on worker threads, the running clock, polling and applying
// results, the end of a game and players that answer badly.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

#include "BoardSetUp.h"
#include "GameRecordTestSupport.h"
#include "Utf8Text.h"
#include "WorkerTestPlayers.h"
#include "records/GameContest.h"
#include "records/PropertyValues.h"

namespace {

// A player's note on its move: a comment.
class NoteWriter : public ResultWriter
{
public:
    std::unique_ptr<ResultWriter> CloneWriter() const override { return std::make_unique<NoteWriter>(); }
    Node WriteToNode(Node node, bool, GoBoard&) override
    {
        node.SetTextProp(Prop::C, WideString(u"scripted"));
        return node;
    }
    void SetDisplayMode(int) override {}
};

// A player's results that go beside its move, as a variation of their own (or nowhere).
class BesideWriter : public ResultWriter
{
public:
    explicit BesideWriter(bool writes) : m_writes(writes) {}
    std::unique_ptr<ResultWriter> CloneWriter() const override { return std::make_unique<BesideWriter>(m_writes); }
    Node WriteToNode(Node node, bool, GoBoard&) override { return m_writes ? node.Parent().NewChild(false) : Node(); }
    void SetDisplayMode(int) override {}

private:
    bool m_writes;
};

// Answers a fixed list of moves, one per task; 381 (no move) after the end of the list. A
// pass comes with the given territory estimate (black and white areas).
class ScriptedPlayer : public Player
{
public:
    ScriptedPlayer(GoBoard& game, int colour, std::vector<int> moves, PointSet black = PointSet(),
                   PointSet white = PointSet())
        : Player(game, nullptr, colour, 1, u"Scripted", nullptr), m_moves(std::move(moves)), m_black(black),
          m_white(white)
    {
    }

    void GenerateMove(GameClock&, PlayerMoveTask& task) override
    {
        const size_t i = m_next++;
        task.SetMove(i < m_moves.size() ? m_moves[i] : NO_MOVE);
        if (withNote)
        {
            NoteWriter note;
            task.SetPayload(&note);
        }
        if (task.GetMove() == PASS_MOVE)
        {
            task.Territory().Set(0) = m_black;
            task.Territory().Set(1) = m_white;
        }
    }

    std::atomic<bool> withNote{false};

private:
    std::vector<int> m_moves;
    std::atomic<size_t> m_next{0};
    PointSet m_black;
    PointSet m_white;
};

int P(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

struct OpenContest
{
    OpenContest() : board(GameSettings(19, 0, 0.0, RULES_SIMPLE)), games(false), contest(board, games) {}
    GoBoard board;
    GamesArray games;
    GameContest contest;
};

class GameContestTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        const int defaults[][2] = {
            {Opt::MainLineComputerMove, 1}, {Opt::KeepAllMoveTrees, 0}, {Opt::KeepOneMoveTree, 0},
            {Opt::ComputeOppTime, 0},       {Opt::MoyoValue, 0},        {Opt::CountUnsettledAsTerr, 0},
            {Opt::ShowPrisoners, 0},
        };
        for (const auto& entry : defaults)
            options.push_back(std::make_unique<OptionScope>(entry[0], entry[1]));
        open = std::make_unique<OpenContest>();
        TakeFailureReports();
    }
    void TearDown() override
    {
        open.reset();
        options.clear();
        SgfTest::TearDown();
    }

    Node Load(const char* text)
    {
        std::vector<Node> roots = Read(text);
        EXPECT_EQ(roots.size(), 1u);
        Contest().AddGames(roots, true, false);
        Contest().MarkGameInPlay(roots.front(), 0);
        return roots.front();
    }

    // Loads the game and goes to the end of its main line, with the stones dead ("ab da", or
    // "abda") marked there, and counts it.
    void CountAtTheEnd(const char* game, const char* dead)
    {
        const Node end = Load(game).GetNodeInDirection(Direction::EndOfLine);
        Contest().GoToNode(end);
        PointSet points;
        for (const char* p = dead; *p; p += p[2] ? 3 : 2)
            points.Add(P(p));
        if (points.NotEmpty())
            end.SetPointSetProp(Prop::DS, points);
        Contest().UpdateTerritory(false, false);
    }

    template <class T, class... Args>
    void Seat(int slot, Args&&... args)
    {
        Contest().SetPlayer(slot, MakeWorker<T>(open->board, slot, std::forward<Args>(args)...));
    }

    // Polls and applies results as the idle phase does, until the clock stops or limit
    // moves were played. Returns the number of moves applied.
    int PlayOut(int limit, bool* anyAttention = nullptr)
    {
        int moves = 0;
        while (moves < limit && Contest().Clock().GetState() == GameClock::Running)
        {
            if (!WaitFor([&] { return Contest().PollResults(); }, 20000))
                break;
            bool moved = false, attention = false;
            int move = 0;
            Contest().ApplyResult(moved, attention, move);
            if (moved)
                ++moves;
            if (attention && anyAttention)
                *anyAttention = true;
        }
        return moves;
    }

    GameContest& Contest() { return open->contest; }

    std::unique_ptr<OpenContest> open;
    std::vector<std::unique_ptr<OptionScope>> options;
};

TEST_F(GameContestTest, TwoPlayersPlayATimedGameToTheEnd)
{
    Node root = Load("(;SZ[7]KM[6.5]RU[Japanese]BL[600]WL[600])");
    Seat<TestPlayer>(BLACK, Behaviour::Legal, 3u);
    Seat<TestPlayer>(WHITE, Behaviour::Legal, 4u);
    EXPECT_EQ(Contest().GetPlayMode(), 0);
    Contest().RunClock(true);
    EXPECT_EQ(Contest().GetPlayMode(), 1);
    EXPECT_TRUE(Contest().IsComputerBusy());

    const int moves = PlayOut(400);
    ASSERT_GT(moves, 10);
    ASSERT_EQ(Contest().Clock().GetState(), GameClock::Stopped) << "the game ends by two passes";
    EXPECT_TRUE(TakeFailureReports().empty());

    // Every move node holds the time its player had left, below the start and above 0.
    int timed = 0;
    for (Node n = root.FirstChild(); n; n = n.FirstChild())
    {
        if (!n.HasMove())
            continue;
        const int prop = MoveColour(n.GetMove()) == WHITE ? Prop::WL : Prop::BL;
        int left = 0;
        ASSERT_TRUE(n.QueryIntProp(prop, left)) << "move " << n.GetMoveNumber(false, false);
        EXPECT_GT(left, 0);
        EXPECT_LE(left, 600000);
        ++timed;
    }
    EXPECT_EQ(timed, moves);

    // The counting stands in an empty node after the last move.
    const Node last = Contest().GetCurrentNode();
    EXPECT_FALSE(last.HasMove());
    EXPECT_TRUE(last.Parent().HasMove());
    EXPECT_TRUE(last.HasProp(Prop::TB) || last.HasProp(Prop::TW));
    EXPECT_EQ(Contest().GetPlayMode(), 0);
    EXPECT_TRUE(PositionSnapshot::Of(Contest()) == FreshReplay(last));
    EXPECT_FALSE(Contest().HasRunningTask());
}

TEST_F(GameContestTest, AnIllegalAnswerIsPlayedAsAPassAndNoAnswerStopsTheClock)
{
    Node root = Load("(;SZ[9]AB[cc])");
    // Black answers the occupied point, then nothing; White plays e5.
    Seat<ScriptedPlayer>(BLACK, std::vector<int>{P("cc")});
    Seat<ScriptedPlayer>(WHITE, std::vector<int>{P("ee")});
    Contest().RunClock(true);
    bool attention = false;
    const int moves = PlayOut(10, &attention);
    EXPECT_EQ(moves, 2);
    EXPECT_TRUE(attention);
    const Node first = root.FirstChild();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.GetMove(), MakeMove(PASS_MOVE, BLACK));
    EXPECT_EQ(first.FirstChild().GetMove(), MakeMove(P("ee"), WHITE));
    // The missing answer stopped the clock; nothing was played for Black.
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);
    EXPECT_FALSE(first.FirstChild().HasChild());
    const std::vector<std::string> reports = TakeFailureReports();
    EXPECT_TRUE(HasReport(reports, "not legal"));
    EXPECT_TRUE(HasReport(reports, "no move"));
    EXPECT_TRUE(PositionSnapshot::Of(Contest()) == FreshReplay(Contest().GetCurrentNode()));
}

TEST_F(GameContestTest, AResignationWritesTheResultAndAddsNoNode)
{
    Node root = Load("(;SZ[9])");
    Seat<ScriptedPlayer>(BLACK, std::vector<int>{RESIGN_MOVE});
    Contest().RunClock(true);
    PlayOut(5);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);
    WideString result;
    ASSERT_TRUE(root.GetTextProp(Prop::RE, result));
    EXPECT_TRUE(result == WideString(u"W+R"));
    ASSERT_TRUE(root.FirstChild());
    EXPECT_EQ(MovePoint(root.FirstChild().GetMove()), RESIGN_MOVE);
    EXPECT_FALSE(root.FirstChild().HasChild());
}

TEST_F(GameContestTest, UserMovesAreRefusedForTheComputersColourWhileTheClockRuns)
{
    Load("(;SZ[9])");
    Seat<TestPlayer>(WHITE, Behaviour::Legal, 5u);
    Contest().RunClock(true);
    EXPECT_FALSE(Contest().IsMoveAllowed(P("cc"), WHITE, false));
    EXPECT_TRUE(Contest().IsMoveAllowed(P("cc"), BLACK, false));
    Contest().StopClock();
    EXPECT_TRUE(Contest().IsMoveAllowed(P("cc"), WHITE, false));

    // A user move while the clock runs starts the computer's answer. The user's move is
    // charged nothing extra; the computer's move is charged its overhead.
    SetOption(Opt::MSecOverhead, 700);
    Contest().RunClock(true);
    bool over = true;
    ASSERT_TRUE(Contest().PlayMove(P("cc"), BLACK, false, false, nullptr, &over));
    EXPECT_FALSE(over);
    EXPECT_EQ(Contest().Clock().GetMoveAmount(BLACK), 0);
    ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); }));
    bool moved = false, attention = false;
    int move = 0;
    ASSERT_TRUE(Contest().ApplyResult(moved, attention, move));
    EXPECT_TRUE(moved);
    EXPECT_EQ(MoveColour(Contest().GetCurrentMove()), WHITE);
    EXPECT_EQ(Contest().Clock().GetMoveAmount(WHITE), 700);
    EXPECT_EQ(Contest().Clock().GetMoveAmount(BLACK), 0);
    Contest().StopClock();
    SetOption(Opt::MSecOverhead, 0);
}

TEST_F(GameContestTest, MovesPlayedAgainAfterATakeBackAreChargedAndKeepTheClockRunning)
{
    Node root = Load("(;SZ[9]BL[600]WL[600])");
    Contest().RunClock(true);
    for (const char* move : {"cc", "dd", "ee"})
        ASSERT_TRUE(Contest().PlayMove(P(move), Contest().GetColorToPlay(), false, false, nullptr, nullptr));
    Contest().StopClock();
    Contest().GoToNode(root);
    Contest().RunClock(true);
    // The same moves again follow the existing nodes of the tree.
    for (const char* move : {"cc", "dd", "ee"})
    {
        ASSERT_TRUE(Contest().PlayMove(P(move), Contest().GetColorToPlay(), false, false, nullptr, nullptr));
        EXPECT_EQ(Contest().Clock().GetState(), GameClock::Running) << move;
    }
    EXPECT_EQ(root.NumChildren(), 1);
    EXPECT_EQ(Contest().GetCurrentNode(), root.FirstChild().FirstChild().FirstChild());
    int left = 0;
    EXPECT_TRUE(Contest().GetCurrentNode().QueryIntProp(Prop::BL, left));
    Contest().StopClock();
}

TEST_F(GameContestTest, AResultForAnotherPositionIsDroppedAndRecomputed)
{
    Node root = Load("(;SZ[9];B[aa];W[bb])");
    Seat<TestPlayer>(0, Behaviour::Legal, 6u);
    Contest().GoToNode(root.FirstChild());
    Contest().RequestMove(0, 1000, false, true);
    ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); }));
    // The user goes elsewhere before the hint is shown.
    Contest().GoToNode(root.FirstChild().FirstChild());
    bool moved = false, attention = false;
    int move = 0;
    EXPECT_FALSE(Contest().ApplyResult(moved, attention, move));
    EXPECT_FALSE(moved);
    EXPECT_FALSE(Contest().HasPendingResult());
    EXPECT_FALSE(root.FirstChild().FirstChild().HasProp(SuggestedMoveProp));
}

TEST_F(GameContestTest, PlayersKnowTheirSlotsAndColours)
{
    Load("(;SZ[9])");
    EXPECT_EQ(Contest().GetPlayerToMove(false), 4);
    Seat<TestPlayer>(0, Behaviour::Legal, 1u, 1);
    EXPECT_EQ(Contest().GetPlayerToMove(false), 0);
    Seat<TestPlayer>(WHITE, Behaviour::Legal, 1u, 3);
    EXPECT_EQ(Contest().GetPlayerToMove(false), WHITE);
    EXPECT_EQ(Contest().GetPlayerToMove(true), 0) << "kind 3 is not the program's own engine";
    EXPECT_EQ(Contest().GetPlayerType(WHITE), 3);
    Contest().SwapPlayers();
    EXPECT_EQ(Contest().GetPlayerType(BLACK), 3);
    EXPECT_EQ(Contest().GetPlayer(BLACK)->GetColour(), BLACK);
    EXPECT_FALSE(Contest().HasPlayer(WHITE));
    Contest().DeletePlayers();
    EXPECT_EQ(Contest().GetPlayerToMove(false), 4);
}

TEST_F(GameContestTest, TwoPassesWithATerritoryCountTheGame)
{
    // Black walls off column a (where White's c3 dies), White column e; column c is neutral.
    Node root = Load("(;SZ[5]KM[0.5]RU[Chinese])");
    PointSet columnA, columnE;
    for (int row = 1; row <= 5; ++row)
    {
        columnA.Add(MakePoint(1, row));
        columnE.Add(MakePoint(5, row));
    }
    Seat<ScriptedPlayer>(BLACK, std::vector<int>{P("ba"), P("bb"), P("bc"), P("bd"), P("be"), PASS_MOVE, PASS_MOVE},
                         columnA, columnE);
    Seat<ScriptedPlayer>(WHITE, std::vector<int>{P("da"), P("db"), P("dc"), P("dd"), P("ac"), P("de"), PASS_MOVE},
                         columnA, columnE);
    Contest().RunClock(true);
    EXPECT_EQ(PlayOut(20), 14);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);

    const Node count = Contest().GetCurrentNode();
    EXPECT_FALSE(count.HasMove());
    EXPECT_EQ(count.Parent().GetMove(), MakeMove(PASS_MOVE, WHITE));
    PointSet ds, tb, tw;
    count.GetPointSetProp(Prop::DS, ds);
    count.GetPointSetProp(Prop::TB, tb);
    count.GetPointSetProp(Prop::TW, tw);
    PointSet dead;
    dead.Add(P("ac"));
    EXPECT_TRUE(ds == dead);
    EXPECT_TRUE(tb == columnA);
    EXPECT_TRUE(tw == columnE);
    // Area count 10 : 10, komi 0.5.
    EXPECT_EQ(count.GetIntProp(Prop::V), -8);
    WideString result;
    ASSERT_TRUE(root.GetTextProp(Prop::RE, result));
    EXPECT_TRUE(result == WideString(u"W+0.5"));
    EXPECT_EQ(Contest().GetPlayMode(), 0);
}

// The territory a pass came with is that position's count and no other's: a game whose
// passes bring no territory is counted from its own stones (nothing dead), not from the
// territory of the last game's pass, which held White's a3 dead.
TEST_F(GameContestTest, AnEarlierGamesPassTerritoryIsNoCountOfTheNext)
{
    PointSet columnA, columnE;
    for (int row = 1; row <= 5; ++row)
    {
        columnA.Add(MakePoint(1, row));
        columnE.Add(MakePoint(5, row));
    }
    for (const bool withTerritory : {true, false})
    {
        SCOPED_TRACE(withTerritory ? "the passes bring a territory" : "the passes bring none");
        Load("(;SZ[5]KM[0.5]RU[Chinese]AB[ba][bb][bc][bd][be]AW[da][db][dc][dd][de][ac])");
        const PointSet black = withTerritory ? columnA : PointSet();
        const PointSet white = withTerritory ? columnE : PointSet();
        Seat<ScriptedPlayer>(BLACK, std::vector<int>{PASS_MOVE}, black, white);
        Seat<ScriptedPlayer>(WHITE, std::vector<int>{PASS_MOVE}, black, white);
        Contest().RunClock(true);
        EXPECT_EQ(PlayOut(2), 2);
        ASSERT_TRUE(Contest().IsGameOver());
        PointSet dead;
        Contest().GetCurrentNode().GetPointSetProp(Prop::DS, dead);
        EXPECT_EQ(dead.Contains(P("ac")), withTerritory);
        Contest().DeletePlayers();
    }
}

// A game of the engine (White) against GNU Go: after Black's pass White passed with a
// territory that keeps its eyeless 11-stone group D9-D3 alive (two liberties, each of which
// Black fills safely). That count gives W+2.0; GNU Go counts B+24. A count that keeps a
// group alive that dies whatever it does is no finished count: no result names a winner,
// and the count is left to the user.
TEST_F(GameContestTest, APassWhoseTerritoryKeepsAHopelessGroupAliveWritesNoResult)
{
    std::ifstream in(MIVOREL_TEST_DATA "/wrong-winner-m1g6.sgf");
    std::stringstream text;
    text << in.rdbuf();
    std::string game = text.str();
    const size_t lastPass = game.rfind(";W[]");
    ASSERT_NE(lastPass, std::string::npos);
    game.erase(lastPass, 4);
    Node root = Load(game.c_str());
    Contest().GoToNode(root.GetNodeInDirection(Direction::EndOfLine));
    ASSERT_EQ(Contest().GetColorToPlay(), WHITE);
    // White's territory as the record's own guess sees the position: the group lives there.
    const Node before = Contest().GetCurrentNode();
    Contest().UpdateTerritory(false, true);
    PointSet black, white;
    before.GetPointSetProp(Prop::TB, black);
    before.GetPointSetProp(Prop::TW, white);
    for (int number : {Prop::TB, Prop::TW, Prop::DS, Prop::V})
        before.DeleteProp(number);
    ASSERT_TRUE(black.NotEmpty() && white.NotEmpty());

    Seat<ScriptedPlayer>(WHITE, std::vector<int>{PASS_MOVE}, black, white);
    Contest().RunClock(true);
    EXPECT_EQ(PlayOut(1), 1);
    ASSERT_TRUE(Contest().IsGameOver());
    const Node count = Contest().GetCurrentNode();
    WideString result;
    root.GetTextProp(Prop::RE, result);
    EXPECT_TRUE(result.IsEmpty()) << U8(result);
    EXPECT_EQ(count.GetIntProp(Prop::V), -2 * 16) << "the passing player's count stays as the position's value";
}

// Games of the engine against GNU Go that ended with the engine's pass and a count that keeps
// alive a block the opponent can take. In the first two the opponent takes it by force with
// living stones: White's D2-F2/E1 (liberties D1 and F1; after Black D1, F1 joins it to G1 in
// atari) and Black's A6-B6 in atari. The counts said W+26 and W+6, GNU Go W+12 and W+14. In
// the third only White's stones that the count gives up touch Black's A8-B8: White C8 takes
// it, yet White's group dies all the same, and the count B+28 is GNU Go's. The fourth ended
// with Black's ko capture D4, White's pass and Black's: D4 in atari stands, as GNU Go counts
// it (W+40); so does any block whose taking leaves the taking stones in atari, as White's F6
// in the sixth (Black E6 takes it, and White F6 takes E6-E5-F5 back; W+30). In the fifth the count gives up Black's B7-B6 and A5 in a seki: White can fill
// neither A6 nor B5, even after A8 (W+28; GNU Go W+19, no stone dead). Each game is played
// to its end again with the same pass and count: it gets GNU Go's margin, or (where the count
// is wrong) no result, and the count is left to the user.
TEST_F(GameContestTest, ACountKeepingAliveABlockTakenByForceWritesNoWrongMargin)
{
    const struct
    {
        const char* file;
        const char* pass; // the engine's pass, whose count ends the same variation
        int passer;
        int passes;       // 2: the opponent's pass follows
        const char* referee;
        bool countIsRight;
    } games[] = {
        {"wrong-margin-m2g2.sgf", "(;W[]V[-18.0]", WHITE, 1, "W+12.0", false},
        {"wrong-margin-m3g15.sgf", "(;B[]V[-11.8]", BLACK, 1, "W+14.0", false},
        {"right-margin-eyeless-capture.sgf", "(;W[]V[33.4]", WHITE, 1, "B+28.0", true},
        {"right-margin-ko-at-end.sgf", "(;B[]V[-33.0]", BLACK, 1, "W+40.0", true},
        {"wrong-margin-seki.sgf", "(;B[]V[-35.0]", BLACK, 2, "W+19.0", false},
        {"right-margin-retaken.sgf", "(;B[]V[-31.6]", BLACK, 1, "W+30.0", true},
    };
    for (const auto& g : games)
    {
        SCOPED_TRACE(g.file);
        std::ifstream in(std::string(MIVOREL_TEST_DATA "/") + g.file);
        std::stringstream text;
        text << in.rdbuf();
        std::string game = text.str();
        const size_t start = game.find(g.pass);
        ASSERT_NE(start, std::string::npos);
        const size_t end = game.find(')', start);
        const std::string ending = game.substr(start, end - start);
        game.erase(start, end + 1 - start);
        // The count the engine passed with, as the territory of its pass.
        const std::vector<Node> counted = Read(("(;SZ[9]" + ending.substr(ending.rfind(';') + 1) + ")").c_str());
        ASSERT_EQ(counted.size(), 1u);
        PointSet black, white;
        counted.front().GetPointSetProp(Prop::TB, black);
        counted.front().GetPointSetProp(Prop::TW, white);
        ASSERT_TRUE(black.NotEmpty() && white.NotEmpty());

        Node root = Load(game.c_str());
        root.DeleteProp(Prop::RE);
        Node last = root;
        while (last.FirstChild() && last.FirstChild().HasMove())
            last = last.FirstChild();
        Contest().GoToNode(last);
        ASSERT_EQ(Contest().GetColorToPlay(), g.passer);
        Seat<ScriptedPlayer>(g.passer, std::vector<int>{PASS_MOVE}, black, white);
        if (g.passes == 2)
            Seat<ScriptedPlayer>(Opponent(g.passer), std::vector<int>{PASS_MOVE});
        Contest().RunClock(true);
        EXPECT_EQ(PlayOut(g.passes), g.passes);
        ASSERT_TRUE(Contest().IsGameOver());
        WideString result;
        root.GetTextProp(Prop::RE, result);
        if (result.IsEmpty() && !g.countIsRight)
            EXPECT_TRUE(Contest().IsResultWithheld());
        else
            EXPECT_EQ(U8(result), g.referee);
        Contest().DeletePlayers();
    }
}

// Final positions of engine games against GNU Go (area rules) in which White's corner group
// has one eye and two liberties that it shares with Black's wall: it cannot make a second
// eye and is dead. GNU Go counts B+49 (7x7, komi 0) and B+2 (9x9, komi 7). Played to their
// end again, both players passing with a count that keeps the group alive (B+39, and W+8:
// the wrong winner), the game gets no result and the position keeps the value of that
// count; passing with the group dead, the game gets GNU Go's result.
TEST_F(GameContestTest, TwoPassesAtACountThatKeepsAOneEyedGroupAliveWriteNoResult)
{
    const struct
    {
        const char* file;
        const char* group;
        int keptAlive;       // the value of the count with the group alive, in points
        const char* referee;
    } games[] = {
        {"count-one-eye-7x7.sgf", "ba", 39, "B+49.0"},
        {"count-one-eye-9x9.sgf", "ba", -8, "B+2.0"},
    };
    for (const auto& g : games)
        for (const bool groupDead : {false, true})
        {
            SCOPED_TRACE(std::string(g.file) + (groupDead ? " group dead" : " group alive"));
            std::ifstream in(std::string(MIVOREL_TEST_DATA "/") + g.file);
            std::stringstream text;
            text << in.rdbuf();
            std::string game = text.str();
            game.erase(game.rfind(";B[];W[]"), 8);
            Node root = Load(game.c_str());
            Contest().GoToNode(root);
            // The players' count: the territory the record counts from the dead stones.
            PointSet group;
            group.Add(P(g.group));
            if (groupDead)
                root.SetPointSetProp(Prop::DS, group);
            Contest().UpdateTerritory(false, false);
            PointSet black, white;
            root.GetPointSetProp(Prop::TB, black);
            root.GetPointSetProp(Prop::TW, white);
            for (int number : {Prop::TB, Prop::TW, Prop::DS})
                root.DeleteProp(number);

            Seat<ScriptedPlayer>(BLACK, std::vector<int>{PASS_MOVE}, black, white);
            Seat<ScriptedPlayer>(WHITE, std::vector<int>{PASS_MOVE}, black, white);
            Contest().RunClock(true);
            EXPECT_EQ(PlayOut(2), 2);
            ASSERT_TRUE(Contest().IsGameOver());
            WideString result;
            root.GetTextProp(Prop::RE, result);
            const Node count = Contest().GetCurrentNode();
            if (groupDead)
                EXPECT_EQ(U8(result), g.referee);
            else
            {
                EXPECT_TRUE(result.IsEmpty()) << U8(result);
                EXPECT_TRUE(Contest().IsResultWithheld());
                EXPECT_EQ(count.GetIntProp(Prop::V), g.keptAlive * 16) << "the value is the count of its dead stones";
            }
            Contest().DeletePlayers();
        }
}

// A count settles the game only when no open ground is left that neither side owns, no
// hopeless group is kept alive and no group with two eyes is given up.
TEST_F(GameContestTest, AFinishedCountLeavesNoOpenGroundAndMisjudgesNoGroup)
{
    const char* const open = "(;SZ[9]AB[cc]AW[gg];B[];W[])";
    // Black b2, in atari inside White's side: it dies whatever it does.
    const char* const hopeless = "(;SZ[5]AW[ca][cb][cc][cd][ce][ba][ab]AB[bb];B[];W[])";
    // Black's wall on column b with its eyes a1, a3 and a5.
    const char* const twoEyes = "(;SZ[5]AB[ba][bb][bc][bd][be][ab][ad]AW[ca][cb][cc][cd][ce];B[];W[])";
    // White's corner with the eye A5 and the point C5, whose diagonal D4 Black holds: a false
    // eye, though no white block is in atari (D5 has E5 too). Without D4 C5 is a second eye.
    const char* const falseEye = "(;SZ[5]AW[ab][ba][bb][cb][da]AB[ac][bc][cc][dc][db];B[];W[])";
    const char* const secondEye = "(;SZ[5]AW[ab][ba][bb][cb][da]AB[ac][bc][cc][dc][eb];B[];W[])";
    const struct
    {
        const char* game;
        const char* dead; // a stone of each block the count gives up
        bool finished;
    } cases[] = {
        {open, "", false},   {hopeless, "", false},     {hopeless, "bb", true},
        {twoEyes, "", true}, {twoEyes, "bb", false},    {falseEye, "ab da", true},
        {secondEye, "ab da", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.game) + " DS " + c.dead);
        CountAtTheEnd(c.game, c.dead);
        EXPECT_EQ(Contest().IsFinishedCount(), c.finished);
    }
}

// A final position that both players passed at: the diagram's stones under area rules, komi 0.
std::string FinalPosition(const char* diagram)
{
    return "(;" + DiagramSgfSetup(diagram) + "KM[0]RU[Chinese];B[];W[])";
}

// White's corner B7-B6-A6 has the one eye A7 and two liberties that Black fills safely.
const char* const OneEye = R"(
    . O . X . . .
    O O X X . . .
    . X X . . . .
    X X . . . . .
    . . . . . . .
    . . . . . . .
    . . . . . . .
)";
// White's B7-A6-C5 and Black's D7-C6-A5 have one eye each (A7, E7) and share C7, which
// neither can fill: a seki inside White's living wall.
const char* const OneEyeSeki = R"(
    . O . X . X O
    O O X X X X O
    X X X O O O O
    O O O O . O .
    . . . O O O O
    . . . . . . .
    . . . . . . .
)";
// White's group has the corner eye A7 and the eye C6 in the centre, two of whose diagonal
// points (D7, D5) Black holds: C6 is false (D6 is in atari there).
const char* const CentreFalseEye = R"(
    . O O X X . .
    O O . O X . .
    X O O X X . .
    X X X X . . .
    . . . . . . .
    . . . . . . .
    . . . . . . .
)";
// The same with White at D5: Black holds one diagonal point of C6, and C6 is an eye.
const char* const CentreRealEye = R"(
    . O O X X . .
    O O . O X . .
    X O O O X . .
    X X X X . . .
    . . . . . . .
    . . . . . . .
    . . . . . . .
)";
// White's B7-B6-A6 with its one eye A7 against Black's eyeless D7-A4, which has E7 besides
// the two liberties C7 and A5 that they share: Black fills either shared liberty safely, not
// both, and White wins the race.
const char* const OneEyeWinsTheRace = R"(
    . O . X . O .
    O O X X O O .
    . X X O O . .
    X X O . O . .
    O O O O O . .
    . . . . . . .
    . . . . . . .
)";
// Black's C7 on the top edge, in atari: White's capture at D7 is a ko (the taking stone is
// left in atari by E7), so C7 stands.
const char* const TopEdgeKo = R"(
    . O X . X . .
    . O O X X . .
    O . O X . X .
    . O O X . . .
    O O X X . . .
    . O X . . . .
    . O X . . . .
)";
// The same without E7: White's stone at D7 keeps two liberties, and C7 is taken.
const char* const TopEdgeTaken = R"(
    . O X . . . .
    . O O X X . .
    O . O X . X .
    . O O X . . .
    O O X X . . .
    . O X . . . .
    . O X . . . .
)";
// A stone of each side on an open board.
const char* const OpenBoard = R"(
    . . . . .
    . X . . .
    . . . . .
    . . . O .
    . . . . .
)";
// White's lone stone C5 inside Black's area.
const char* const LoneStone = R"(
    . . . . X O .
    . . . . X O .
    . . O . X O .
    . . . . X O .
    . . . . X O .
    . . . . X O .
    . . . . X O .
)";

// What keeps a count from settling the game, and where. A group that cannot make two eyes
// (one eye, a false eye counted as none, any number of liberties) is no living group, unless
// it stands in seki; a group that can is no dead one. The first check of a block on the top
// edge reads the row above the board.
TEST_F(GameContestTest, ACountSettlesNothingWhereAGroupCannotMakeTheEyesItIsCountedWith)
{
    const struct
    {
        const char* name;
        const char* diagram;
        const char* dead; // a stone of each block the count gives up
        UnsettledCount::Kind kind;
        const char* where;
    } cases[] = {
        {"one eye", OneEye, "", UnsettledCount::CountedAlive, "ba"},
        {"one eye", OneEye, "ba", UnsettledCount::Settled, ""},
        {"seki", OneEyeSeki, "", UnsettledCount::Settled, ""},
        {"seki", OneEyeSeki, "da", UnsettledCount::GivenUpAlive, "da"},
        {"one eye against no eye", OneEyeWinsTheRace, "da", UnsettledCount::Settled, ""},
        {"one eye against no eye", OneEyeWinsTheRace, "", UnsettledCount::CountedAlive, "da"},
        {"false eye in the centre", CentreFalseEye, "", UnsettledCount::CountedAlive, "ba"},
        {"false eye in the centre", CentreFalseEye, "ba db", UnsettledCount::Settled, ""},
        {"real eye in the centre", CentreRealEye, "", UnsettledCount::Settled, ""},
        {"real eye in the centre", CentreRealEye, "ba", UnsettledCount::GivenUpAlive, "ba"},
        {"ko on the top edge", TopEdgeKo, "", UnsettledCount::Settled, ""},
        {"capture on the top edge", TopEdgeTaken, "", UnsettledCount::CountedAlive, "ca"},
        {"open board", OpenBoard, "", UnsettledCount::OpenGround, "aa"},
        {"lone stone", LoneStone, "", UnsettledCount::CountedAlive, "cc"},
        {"lone stone", LoneStone, "cc", UnsettledCount::Settled, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " DS " + c.dead);
        CountAtTheEnd(FinalPosition(c.diagram).c_str(), c.dead);
        const UnsettledCount unsettled = Contest().FindUnsettled();
        EXPECT_EQ(unsettled.kind, c.kind);
        EXPECT_EQ(unsettled.point, *c.where ? P(c.where) : 0);
        EXPECT_EQ(Contest().IsFinishedCount(), c.kind == UnsettledCount::Settled);
    }
}

// White's last position in a game against GNU Go, counted with every white stone dead (B+74).
// White's right-hand group has one eye at J6; J9 beside it is false (H9 is in atari and Black
// holds J9's one diagonal point H8), so giving the group up is a finished count. Without H9
// there is no eye at J9 at all.
TEST_F(GameContestTest, AFalseEyeIsNoSecondEyeOfAGroupTheCountGivesUp)
{
    for (const char* file : {"unfinished-count-final.sgf", "unfinished-count-final-without-H9.sgf"})
    {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(MIVOREL_TEST_DATA "/") + file);
        std::stringstream text;
        text << in.rdbuf();
        CountAtTheEnd(text.str().c_str(), "");
        EXPECT_TRUE(Contest().IsFinishedCount());
        int32_t score = 0;
        bool computed = false;
        ASSERT_TRUE(Contest().GetScore(true, score, computed));
        EXPECT_EQ(score, 74 * 16);
    }
}

// The whole game the final position comes from: White (the engine) passes with a territory
// that gives Black the whole board, Black passes, and the game's result is written.
TEST_F(GameContestTest, TwoPassesEndingInACountWithAFalseEyeWriteTheResult)
{
    std::ifstream in(MIVOREL_TEST_DATA "/unfinished-count-game20.sgf");
    std::stringstream text;
    text << in.rdbuf();
    std::string game = text.str();
    // The game's own two passes and count go; the players play them again.
    const size_t passes = game.find("(;W[]V[81.0]");
    ASSERT_NE(passes, std::string::npos);
    game.erase(passes, game.find(')', passes) + 1 - passes);
    Node root = Load(game.c_str());
    // Black's last move; the engine's move trees beside it hold no moves of the game.
    Node last = root;
    while (last.FirstChild() && last.FirstChild().HasMove())
        last = last.FirstChild();
    Contest().GoToNode(last);
    ASSERT_EQ(last.GetMove(), MakeMove(P("he"), BLACK));
    PointSet board;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            board.Add(MakePoint(x, y));
    Seat<ScriptedPlayer>(WHITE, std::vector<int>{PASS_MOVE}, board, PointSet());
    Seat<ScriptedPlayer>(BLACK, std::vector<int>{PASS_MOVE});
    Contest().RunClock(true);
    EXPECT_EQ(PlayOut(2), 2);
    ASSERT_TRUE(Contest().IsGameOver());
    EXPECT_TRUE(Contest().IsFinishedCount());
    WideString result;
    root.GetTextProp(Prop::RE, result);
    EXPECT_EQ(U8(result), "B+74.0");
    EXPECT_EQ(Contest().GetCurrentNode().GetIntProp(Prop::V), 74 * 16);
}

// A tourney game of GNU Go against GNU Go, ended by two passes without a territory: the
// record's own guess keeps White's group H8-J5 alive (GNU Go counts it dead, B+25) and gives
// up the white stone F8 without giving its point to Black. That guess counted 0, a draw. A
// stone that is dead beside a living stone of its colour, on ground of no one's, is no
// finished count: the game gets no result.
TEST_F(GameContestTest, AGuessThatGivesUpAStoneOnNoOnesGroundIsNoFinishedCount)
{
    std::ifstream in(MIVOREL_TEST_DATA "/drawn-count-gnugo-tourney.sgf");
    std::stringstream text;
    text << in.rdbuf();
    Node root = Load(text.str().c_str());
    const Node end = root.GetNodeInDirection(Direction::EndOfLine);
    Contest().GoToNode(end);
    ASSERT_EQ(end.GetMove(), MakeMove(PASS_MOVE, WHITE));
    Contest().UpdateTerritory(true, true);
    PointSet dead, black;
    end.GetPointSetProp(Prop::DS, dead);
    end.GetPointSetProp(Prop::TB, black);
    ASSERT_TRUE(dead.Contains(P("fb")) && !black.Contains(P("fb"))) << "the guess this game got";
    EXPECT_FALSE(Contest().IsFinishedCount());
}

TEST_F(GameContestTest, TheTerritoryOfAComputerMoveGoesWhereItsWriterPutTheResults)
{
    const Node root = Load("(;SZ[9])");
    TerritorySets territory;
    territory.Set(0).Add(P("aa"));
    for (bool writes : {false, true})
    {
        Contest().GoToNode(root);
        BesideWriter writer(writes);
        const Node move = Contest().AddMove(MakeMove(writes ? P("cc") : P("dd"), BLACK), false, &writer, &territory,
                                            nullptr);
        ASSERT_FALSE(move.IsNull());
        EXPECT_FALSE(move.HasProp(Prop::TB)) << writes;
        const Node beside = move.NextSibling();
        EXPECT_EQ(!beside.IsNull() && beside.HasProp(Prop::TB), writes);
    }
}

TEST_F(GameContestTest, AResultArrivingWhileTheUserBrowsesGoesBackToTheGameFirst)
{
    Node root = Load("(;SZ[9])");
    Seat<ScriptedPlayer>(WHITE, std::vector<int>{P("ee")});
    Contest().RunClock(true);
    ASSERT_TRUE(Contest().PlayMove(P("cc"), BLACK, false, false, nullptr, nullptr));
    const Node userMove = Contest().GetCurrentNode();

    // Looking back at the start pauses the clock and remembers where the game stood.
    Contest().GoToNode(root);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Paused);
    EXPECT_FALSE(Contest().IsComputerBusy());
    ASSERT_TRUE(WaitFor([&] { return Contest().PollResults(); }));
    bool moved = false, attention = false;
    int move = 0;
    EXPECT_TRUE(Contest().ApplyResult(moved, attention, move));
    EXPECT_FALSE(moved);
    EXPECT_TRUE(Contest().GetCurrentNode() == userMove);
    EXPECT_TRUE(Contest().HasPendingResult());

    EXPECT_TRUE(Contest().ApplyResult(moved, attention, move));
    EXPECT_TRUE(moved);
    EXPECT_EQ(move, P("ee"));
    EXPECT_TRUE(Contest().GetCurrentNode().Parent() == userMove);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Running);
    Contest().StopClock();
}

TEST_F(GameContestTest, AComputerMoveInAVariationMakesItTheMainLineWithoutStoppingTheClock)
{
    Node root = Load("(;SZ[9]BL[300]WL[300];B[aa](;W[bb])(;W[cc]))");
    const Node variation = root.FirstChild().NthChild(2);
    Contest().GoToNode(variation);
    auto black = MakeWorker<ScriptedPlayer>(open->board, BLACK, std::vector<int>{P("dd")});
    black->withNote = true;
    Contest().SetPlayer(BLACK, black);
    Contest().RunClock(true);
    ASSERT_EQ(PlayOut(1), 1);
    EXPECT_EQ(Contest().Clock().GetState(), GameClock::Running);
    EXPECT_TRUE(root.FirstChild().FirstChild() == variation);
    const Node answer = Contest().GetCurrentNode();
    EXPECT_TRUE(answer.Parent() == variation);
    WideString note;
    ASSERT_TRUE(answer.GetTextProp(Prop::C, note));
    EXPECT_TRUE(note == WideString(u"scripted"));
    EXPECT_TRUE(answer.HasProp(Prop::BL)) << "the clock wrote Black's time";
    Contest().StopClock();
}

// A GTP program names itself with its engine's name and version once the engine has answered;
// the record names it by the name it was chosen by whatever the timing, the name by which it
// is found again.
class NamedEnginePlayer : public ScriptedPlayer
{
public:
    using ScriptedPlayer::ScriptedPlayer;
    void GetName(WideString& out) const override { out = u"Scripted 1.0"; }
};

TEST_F(GameContestTest, TheRecordNamesAProgramByTheNameItWasChosenBy)
{
    Node root = Load("(;SZ[9])");
    Seat<NamedEnginePlayer>(BLACK, std::vector<int>{P("cc")});
    Contest().RunClock(true);
    EXPECT_EQ(Text(root, Prop::PB), "Scripted");
    Contest().StopClock();
}

} // namespace
