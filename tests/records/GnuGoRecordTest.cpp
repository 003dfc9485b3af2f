// Records written by GNU Go read into trees whose replay on our board ends in the position
// GNU Go itself reports for the same file. GNU Go plays games against itself (random moves
// first, so captures come up) and writes them; it runs as a child process started from an
// argument vector. Skipped without GNU Go, except under CI.
#include "SgfTestSupport.h"

#include <set>
#include <string>
#include <vector>

#include "GtpTestEngine.h"
#include "board/GameSettings.h"
#include "board/GoBoard.h"
#include "records/PropertyValues.h"

namespace {

// A GTP vertex ("C7") on a board of the size as our point.
int VertexToPoint(const std::string& vertex, int size)
{
    NarrowString text(vertex.c_str());
    return TextToPoint(text, size, nullptr, true);
}

std::set<int> EngineStones(GtpTestEngine& engine, const char* colour, int size)
{
    bool ok = false;
    std::string reply = engine.Send(std::string("list_stones ") + colour, ok);
    EXPECT_TRUE(ok) << reply;
    std::set<int> points;
    for (const std::string& vertex : GtpTestEngine::Words(reply))
        points.insert(VertexToPoint(vertex, size));
    return points;
}

// Replays the main line of the game on our board: setup stones of the root, then the moves.
void Replay(Node root, GoBoard& board)
{
    CellList stones;
    for (int colour : {BLACK, WHITE})
    {
        stones.Clear();
        if (root.GetListProp(colour == BLACK ? Prop::AB : Prop::AW, stones))
            for (uint32_t p : stones)
                board.SetupStone(colour, static_cast<int>(p));
    }
    int moves = 0;
    for (Node n = root; !n.IsNull(); n = n.FirstChild())
    {
        if (!n.HasMove())
            continue;
        const uint32_t move = n.GetMove();
        ASSERT_TRUE(board.Play(MovePoint(move), MoveColour(move))) << "move " << moves + 1;
        ++moves;
    }
    EXPECT_GT(moves, 10);
}

TEST_F(SgfTest, GamesWrittenByGnuGoReplayToGnuGosPosition)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    struct Game
    {
        int size;
        int seed;
        int randomMoves;
        int handicap;
    } games[] = {{9, 1, 60, 0}, {9, 2, 60, 0}, {9, 3, 40, 2}, {13, 5, 120, 0}};
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    int captures = 0;
    for (const Game& game : games)
    {
        const std::string path = TempPath("gnugo-" + std::to_string(game.seed) + ".sgf");
        ASSERT_TRUE(RunProgram({GtpTestEngine::GnuGoPath, "--boardsize", std::to_string(game.size), "--level", "0",
                                "--seed", std::to_string(game.seed), "--handicap", std::to_string(game.handicap),
                                "--benchmark", std::to_string(game.randomMoves), "-o", path}));
        std::vector<Node> read = ReadFile(path);
        ASSERT_EQ(read.size(), 1u) << FileText(path);
        Node root = read[0];
        ASSERT_EQ(root.GetRootIntField(Prop::SZ), game.size);

        GoBoard board(GameSettings(game.size, 0, 0.0, 0));
        Replay(root, board);

        bool ok = false;
        std::string reply = engine.Send("loadsgf " + path, ok);
        ASSERT_TRUE(ok) << reply;
        std::set<int> ourBlack, ourWhite;
        for (int row = 1; row <= game.size; ++row)
            for (int column = 1; column <= game.size; ++column)
            {
                int p = MakePoint(column, row);
                if (board.GetColour(p) == BLACK)
                    ourBlack.insert(p);
                else if (board.GetColour(p) == WHITE)
                    ourWhite.insert(p);
            }
        EXPECT_EQ(ourBlack, EngineStones(engine, "black", game.size)) << path;
        EXPECT_EQ(ourWhite, EngineStones(engine, "white", game.size)) << path;
        captures += board.Prisoners(BLACK) + board.Prisoners(WHITE);
    }
    engine.Stop();
    EXPECT_GT(captures, 0) << "the games should include captures";
}

} // namespace
