// Legality and captures agree with GNU Go on replayed random games. GNU Go runs as a child
// process speaking GTP over pipes. The test skips when GNU Go is missing, except under CI.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BoardTestSupport.h"
#include "foundation/Random.h"

// POSIX leaves this declaration to the program. The child gets the same environment as the test.
extern char** environ;

namespace {

const char* const GNUGO = "/usr/games/gnugo";

// Owns one GNU Go process and the two streams to it. If a step of the start fails, the fields show
// it and Running returns false, so callers must ask before they send a batch.
class GtpEngine
{
public:
    explicit GtpEngine(const std::vector<std::string>& switches)
    {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        // The argument list is finished before pointers into its strings are taken; adding to it
        // later could move the strings and leave argv dangling.
        std::vector<std::string> args{GNUGO, "--mode", "gtp"};
        args.insert(args.end(), switches.begin(), switches.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // The spawned program finds the end of its arguments by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child reads commands as standard input and writes replies to standard output. It
        // also closes the parent's two ends; holding the write end of its own input would keep it
        // from ever seeing end of file.
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        // The call returns an error number, and the process id is not to be relied on after a
        // failure, so it is set back to -1.
        if (posix_spawn(&m_pid, GNUGO, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. With the reply pipe's write end still open here,
        // reading would not end when GNU Go exits.
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
    }

    ~GtpEngine()
    {
        // The quit command and the closed input let the process end before waitpid collects it.
        // Waiting first would block, with GNU Go still waiting for commands.
        if (m_in)
        {
            std::fputs("quit\n", m_in);
            std::fclose(m_in);
        }
        if (m_out)
            std::fclose(m_out);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

    bool Running() const { return m_pid > 0 && m_in && m_out; }

    // Sends every command, then reads one reply per command ("= text" or "? text").
    std::vector<std::string> Batch(const std::vector<std::string>& commands)
    {
        for (const std::string& c : commands)
        {
            std::fputs(c.c_str(), m_in);
            std::fputc('\n', m_in);
        }
        // The commands sit in the stream's buffer until this flush; without it both sides would
        // wait for each other.
        std::fflush(m_in);
        std::vector<std::string> replies;
        char line[8192];
        for (size_t i = 0; i < commands.size(); ++i)
        {
            std::string reply;
            // If GNU Go has ended, fgets returns null at once and the reply is empty. There is
            // still one entry per command, so callers may index the replies by command.
            while (std::fgets(line, sizeof(line), m_out))
            {
                std::string text(line);
                // Trailing blanks go as well, so a success without a text, "= ", becomes the plain
                // "=" that CompareGames expects.
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
                    text.pop_back();
                if (text.empty())
                {
                    // A blank line ends a reply, but one before any text is left over and is
                    // skipped. A reply of several lines is joined with spaces.
                    if (reply.empty())
                        continue;
                    break;
                }
                if (!reply.empty())
                    reply += ' ';
                reply += text;
            }
            replies.push_back(reply);
        }
        return replies;
    }

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
};

std::string Vertex(int p, int n)
{
    NarrowString text;
    // PointToText is given no size, so the thread's board size is set first. It stays set
    // afterwards; CompareGames puts it back to 0 when its games are done.
    SetCurrentBoardSize(n);
    PointToText(p, text);
    return text.Data();
}

std::string ColourWord(int c)
{
    return c == BLACK ? "black" : "white";
}

// The point set named by a list_stones reply.
PointSet ReadStones(const std::string& reply, int n)
{
    PointSet set;
    // The leading "=" is cut off and the rest is read word by word: "= D4 Q16" gives two points, a
    // bare "=" or an empty reply gives none.
    std::istringstream in(reply.size() > 1 ? reply.substr(1) : std::string());
    std::string vertex;
    while (in >> vertex)
        set.Add(TextToPoint(vertex.c_str(), n, nullptr, true));
    return set;
}

// Pairs a rules kind of our board with the GNU Go switches that select the same ko and suicide
// rules.
struct RulesCase
{
    int kind;
    std::vector<std::string> switches;
};

bool GnuGoAvailable()
{
    return access(GNUGO, X_OK) == 0;
}

// Plays random legal games on our board and checks, after every move, that GNU Go agrees on
// the legality of empty points for the side to move, on the stones and on the captures.
void CompareGames(int n, int games, int maxMoves, const RulesCase& rules, uint32_t seed)
{
    // One process serves all games of the call: the size is sent once, and clear_board starts each
    // game. The fixed seed makes a failing game repeatable.
    GtpEngine engine(rules.switches);
    ASSERT_TRUE(engine.Running());
    RandomGenerator random(seed);
    engine.Batch({"boardsize " + std::to_string(n)});
    for (int g = 0; g < games; ++g)
    {
        GameSettings settings(n, 0, 0.0, rules.kind);
        GoBoard board(settings);
        engine.Batch({"clear_board"});
        for (int m = 0; m < maxMoves; ++m)
        {
            const int colour = board.GetToPlay();
            // GNU Go is asked about every empty point without an empty neighbour (where
            // suicide, ko and repetition decide) and about a sample of the others.
            std::vector<int> empty, legal;
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c)
                {
                    int p = MakePoint(c, r);
                    if (!board.IsEmpty(p))
                        continue;
                    // Legal points are gathered from all empty points, but just these go to GNU
                    // Go. Of the points with an empty neighbour about one in eight is asked, which
                    // keeps the batches short.
                    if (!board.HasEmptyNeighbour(p) || random.RandomBelow(8) == 0)
                        empty.push_back(p);
                    if (board.IsLegal(p, colour))
                        legal.push_back(p);
                }
            std::vector<std::string> commands;
            for (int p : empty)
                commands.push_back("is_legal " + ColourWord(colour) + " " + Vertex(p, n));
            std::vector<std::string> replies = engine.Batch(commands);
            for (size_t i = 0; i < empty.size(); ++i)
            {
                bool ours = std::find(legal.begin(), legal.end(), empty[i]) != legal.end();
                ASSERT_EQ(replies[i], ours ? "= 1" : "= 0")
                    << "game " << g << " move " << m << " " << ColourWord(colour) << " at " << Vertex(empty[i], n)
                    << " rules " << rules.kind << "\n" << BoardDiagram(board);
            }
            // Passes are not played, so a game ends here when the side to move has no legal point,
            // or else at maxMoves.
            if (legal.empty())
                break;
            const int p = legal[static_cast<size_t>(random.RandomBelow(static_cast<int>(legal.size())))];
            ASSERT_TRUE(board.Play(p, colour));
            // The checks below use the order of these five commands: the move itself, the two
            // stone lists, then the two capture counts.
            replies = engine.Batch({"play " + ColourWord(colour) + " " + Vertex(p, n), "list_stones black",
                                    "list_stones white", "captures black", "captures white"});
            ASSERT_EQ(replies[0], "=") << "GNU Go refused " << Vertex(p, n);
            ASSERT_EQ(ReadStones(replies[1], n), board.Stones(BLACK)) << "game " << g << " move " << m;
            ASSERT_EQ(ReadStones(replies[2], n), board.Stones(WHITE)) << "game " << g << " move " << m;
            ASSERT_EQ(replies[3], "= " + std::to_string(board.Prisoners(BLACK)));
            ASSERT_EQ(replies[4], "= " + std::to_string(board.Prisoners(WHITE)));
        }
    }
    SetCurrentBoardSize(0);
}

class GnuGoCompareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GnuGoAvailable())
        {
            // A build server must not pass by skipping, so a missing program is a failure there.
            // Either way the test body does not run.
            if (std::getenv("CI"))
                FAIL() << GNUGO << " is missing: install gnugo (scripts/install-deps)";
            GTEST_SKIP() << GNUGO << " is not installed";
        }
        // Writing to a GNU Go that has ended would otherwise kill the test program by signal.
        // Ignored, the write merely fails, the replies come back empty and an assertion reports
        // it.
        std::signal(SIGPIPE, SIG_IGN);
    }
};

const RulesCase JAPANESE{RULES_JAPANESE, {}};
const RulesCase CHINESE{RULES_CHINESE, {"--positional-superko"}};
const RulesCase AGA{RULES_AGA, {"--situational-superko"}};
const RulesCase SIMPLE{RULES_SIMPLE, {"--allow-suicide", "--positional-superko"}};
const RulesCase GOE{RULES_GOE, {"--allow-suicide", "--situational-superko"}};

TEST_F(GnuGoCompareTest, NineByNineUnderEachRules)
{
    uint32_t seed = 11;
    for (const RulesCase* rules : {&JAPANESE, &CHINESE, &AGA, &SIMPLE, &GOE})
    {
        SCOPED_TRACE("rules " + std::to_string(rules->kind));
        CompareGames(9, 50, 250, *rules, seed++);
        // A failed ASSERT leaves CompareGames but not its caller, so the loop has to stop itself
        // before it goes on to the next rules.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(GnuGoCompareTest, NineteenByNineteen)
{
    CompareGames(19, 6, 450, JAPANESE, 5);
    if (HasFatalFailure())
        return;
    CompareGames(19, 4, 450, SIMPLE, 6);
}

} // namespace
