/*
 * Drives a contest from the test's own thread. SetUp fixes the options before it builds the
 * contest, Load puts a single game in play, and PlayOut then polls and applies results in turn.
 * Error codes gather in playerErrors, which nothing here empties, so a leftover code ends the next
 * PlayOut at once.
 */
#include "GameTestSupport.h"

#include <cerrno>
#include <sys/wait.h>

#include "WorkerTestPlayers.h"
#include "board/Point.h"

std::vector<PendingError> TakeMessages()
{
    std::vector<PendingError> messages;
    while (std::optional<PendingError> message = TakePendingError())
        messages.push_back(*message);
    return messages;
}

int GoPoint(const char* text, int n)
{
    return TextToPoint(NarrowString(text), n);
}

bool NoChildProcessLeft()
{
    int status = 0;
    // With WNOHANG, waitpid gives 0 while children still run and a process id for one that has
    // ended; only ECHILD means there are none.
    return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

void GameTest::SetUp()
{
    NetTest::SetUp();
    const int defaults[][2] = {
        {Opt::MainLineComputerMove, 1}, {Opt::KeepAllMoveTrees, 0}, {Opt::KeepOneMoveTree, 0},
        {Opt::ComputeOppTime, 0},       {Opt::MSecOverhead, 0},
    };
    for (const auto& entry : defaults)
        m_options.push_back(std::make_unique<SgfOptionScope>(entry[0], entry[1]));
    open = std::make_unique<OpenContest>();
}

void GameTest::TearDown()
{
    open.reset();
    NetTest::TearDown();
}

Node GameTest::Load(const char* text)
{
    std::vector<Node> roots = Read(text);
    EXPECT_EQ(roots.size(), 1u);
    Contest().AddGames(roots, true, false);
    Contest().MarkGameInPlay(roots.front(), 0);
    return roots.front();
}

int GameTest::PlayOut(int limit)
{
    int moves = 0;
    auto takeErrors = [&] {
        for (int slot = 0; slot < 3; ++slot)
            if (Player* p = Contest().GetPlayer(slot))
                if (int code = p->TakePendingError())
                    playerErrors.push_back(code);
        return !playerErrors.empty();
    };
    while (moves < limit && Contest().Clock().GetState() == GameClock::Running)
    {
        bool failed = false;
        // Errors are taken before results are polled, so a failed player ends the loop even when a
        // move is waiting.
        if (!WaitFor([&] { return (failed = takeErrors()) || Contest().PollResults(); }, 60000) || failed)
            break;
        bool moved = false, attention = false;
        int move = 0;
        Contest().ApplyResult(moved, attention, move);
        if (moved)
            ++moves;
    }
    return moves;
}
