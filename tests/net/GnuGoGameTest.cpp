// Whole games of GNU Go against GNU Go, both through GTP players on worker threads, driven by
// the game contest. Before every genmove each engine's own board (list_stones, move_history)
// must agree with the player's board copy, which is the game's position. Skips without GNU
// Go, except under CI.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sstream>

#include "GameTestSupport.h"
#include "GtpTestEngine.h"
#include "WorkerTestPlayers.h"
#include "board/Point.h"
#include "net/GTPPlayer.h"

namespace {

// A GTP player that compares its engine's board with its own before every genmove.
class CheckedGTPPlayer : public GTPPlayer
{
public:
    using GTPPlayer::GTPPlayer;

    void GenerateMove(GameClock& clock, PlayerMoveTask& task) override
    {
        // A task cancelled as the game stops abandons the engine's replies.
        if (!IsAbortRequested())
        {
            BringEngineInStep();
            CompareWithEngine(task);
        }
        GTPPlayer::GenerateMove(clock, task);
    }

    std::vector<std::string> Disagreements()
    {
        std::lock_guard guard(m_lock);
        return m_disagreements;
    }
    int Checks() const { return m_checks.load(); }

private:
    static std::set<std::string> Words(const std::string& text)
    {
        std::istringstream in(text);
        std::set<std::string> words;
        for (std::string word; in >> word;)
            words.insert(word);
        return words;
    }

    void Disagree(const std::string& what)
    {
        std::lock_guard guard(m_lock);
        m_disagreements.push_back(what);
    }

    void CompareWithEngine(const PlayerMoveTask& task)
    {
        GoBoard& board = *BoardCopy();
        if (!task.IsSamePosition(board))
            Disagree("the board copy is not the game's position");
        for (int colour : {BLACK, WHITE})
        {
            std::string engine;
            Connection().SendCommand(colour == BLACK ? "list_stones black" : "list_stones white", engine);
            std::set<std::string> ours;
            for (int p = 1; p <= MAX_POINT; ++p)
                if (board.IsOnBoard(p) && board.GetColour(p) == colour)
                {
                    NarrowString text;
                    PointToText(p, text);
                    ours.insert(text.Data());
                }
            if (Words(engine) != ours && !IsAbortRequested())
                Disagree("stones differ at move " + std::to_string(board.MoveNumber()) + ": engine " + engine);
        }
        std::string history;
        Connection().SendCommand("move_history", history);
        int moves = 0;
        for (int i = 1; i <= board.MoveNumber(); ++i)
            if ((board.MoveRecord(i) & (GoBoard::RECORD_SETUP | GoBoard::RECORD_ERASE | GoBoard::RECORD_KO_POINT)) == 0)
                ++moves;
        // Each entry of the history is a colour and a vertex.
        std::istringstream in(history);
        int words = 0;
        for (std::string word; in >> word;)
            ++words;
        if (words != 2 * moves && !IsAbortRequested())
            Disagree("the engine's history has " + std::to_string(words / 2) + " moves, the game "
                     + std::to_string(moves));
        ++m_checks;
    }

    std::mutex m_lock;
    std::vector<std::string> m_disagreements;
    std::atomic<int> m_checks{0};
};

class GnuGoGameTest : public GameTest
{
protected:
    std::shared_ptr<CheckedGTPPlayer> SeatGnuGo(int colour)
    {
        auto player = MakeWorker<CheckedGTPPlayer>(Board(), &Contest(), colour, Wide("GNU Go"), nullptr);
        Contest().SetPlayer(colour, player);
        return player;
    }

    // Plays the game on to its end and checks it: no player error, both engines in step at
    // every genmove, the record legal and timed, nothing for the user, no engine left running.
    void FinishGame(Node root, int handicap, CheckedGTPPlayer& black, CheckedGTPPlayer& white)
    {
        PlayOut(300);
        EXPECT_TRUE(playerErrors.empty());
        EXPECT_EQ(Contest().Clock().GetState(), GameClock::Stopped);
        EXPECT_TRUE(Contest().IsGameOver());
        for (auto* player : {&black, &white})
        {
            EXPECT_GT(player->Checks(), 5);
            EXPECT_EQ(player->Disagreements(), std::vector<std::string>{});
        }
        CheckRecord(root, 9, handicap);
        EXPECT_TRUE(TakeMessages().empty());
        Contest().DeletePlayers();
        EXPECT_TRUE(NoChildProcessLeft());
    }

    // The line from the root to the game's last node: every move legal on a fresh board, every
    // move node holding its player's time left, the game ended by two passes or a resignation.
    void CheckRecord(Node root, int size, int handicap)
    {
        GoBoard board(GameSettings(size, handicap, 6.5, RULES_JAPANESE));
        std::vector<Node> line;
        for (Node n = Contest().GetCurrentNode(); n; n = n.Parent())
            line.insert(line.begin(), n);
        EXPECT_TRUE(!line.empty() && line.front() == root);
        int moves = 0;
        uint32_t previous = 0, last = 0;
        for (Node n : line)
        {
            if (n == root)
            {
                CellList black;
                if (n.GetListProp(Prop::AB, black))
                    for (uint32_t p : black)
                        board.SetupStone(BLACK, static_cast<int>(p));
                continue;
            }
            if (!n.HasMove())
                continue;
            const uint32_t move = n.GetMove();
            previous = last;
            last = move;
            ++moves;
            // A resignation ends the game before the clock charges it.
            if (MovePoint(move) == RESIGN_MOVE)
                continue;
            EXPECT_TRUE(board.Play(MovePoint(move), MoveColour(move))) << "move " << moves;
            const int prop = MoveColour(move) == WHITE ? Prop::WL : Prop::BL;
            int left = 0;
            EXPECT_TRUE(n.QueryIntProp(prop, left)) << "move " << moves;
        }
        EXPECT_GT(moves, 20);
        EXPECT_TRUE((IsPassWord(previous) && IsPassWord(last)) || MovePoint(last) == RESIGN_MOVE)
            << "the game ends by two passes or a resignation";
    }
};

TEST_F(GnuGoGameTest, AWholeGameStaysInStep)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    Node root = Load("(;SZ[9]KM[6.5]RU[Japanese]BL[600]WL[600])");
    auto black = SeatGnuGo(BLACK);
    auto white = SeatGnuGo(WHITE);
    Contest().RunClock(true);
    FinishGame(root, 0, *black, *white);
}

TEST_F(GnuGoGameTest, ATakeBackInTheMiddleIsUndoneOnBothEngines)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    Node root = Load("(;SZ[9]KM[6.5]RU[Japanese]BL[600]WL[600])");
    auto black = SeatGnuGo(BLACK);
    auto white = SeatGnuGo(WHITE);
    Contest().RunClock(true);
    ASSERT_EQ(PlayOut(12), 12);
    // Two moves back, as the user steps back in a game in play; the engines must take back
    // both, which the history check before every later genmove sees.
    Contest().StopClock();
    for (int step = 0; step < 2; ++step)
        Contest().GoToNode(Contest().GetCurrentNode().Parent());
    ASSERT_EQ(Board().MoveNumber(), 10);
    Contest().RunClock(true);
    FinishGame(root, 0, *black, *white);
}

TEST_F(GnuGoGameTest, AHandicapGameHasTheEnginePlaceTheStones)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    Node root = Load("(;SZ[9]KM[0.5]HA[4]RU[Japanese]AB[cc][gc][cg][gg]PL[W]BL[600]WL[600])");
    auto black = SeatGnuGo(BLACK);
    auto white = SeatGnuGo(WHITE);
    Contest().RunClock(true);
    // A handicap stone sent with "play" would have been refused (message 538) or would stand
    // in the engine's history, which the checks compare with the moves of the game.
    FinishGame(root, 4, *black, *white);
}

} // namespace
