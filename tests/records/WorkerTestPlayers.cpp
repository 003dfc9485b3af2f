/*
 * Supplies the scripted players that worker-thread tests run against, plus access to the queue of
 * failure reports. A player's board copy is registered with its synchronizer on construction, and
 * each computation checks the task's position against that copy before it acts. The behaviour
 * chosen at construction then decides whether a move is set, the call blocks, or an exception
 * leaves it. Tests follow progress through the started event and the atomic counters.
 */
#include "WorkerTestPlayers.h"

#include <stdexcept>

#include "foundation/Failure.h"

std::vector<std::string> TakeFailureReports()
{
    std::vector<std::string> reports;
    while (std::optional<PendingError> record = TakePendingError())
    {
        std::string text;
        for (int i = 0; i < record->text.Length(); ++i)
            text += static_cast<char>(record->text[i]);
        reports.push_back(text);
    }
    return reports;
}

bool HasReport(const std::vector<std::string>& reports, const char* message)
{
    for (const std::string& report : reports)
        if (report.find(message) != std::string::npos)
            return true;
    return false;
}

std::atomic<int> TestPlayer::alive{0};

TestPlayer::TestPlayer(GoBoard& game, int colour, Behaviour behaviour, uint32_t seed, int kind)
    : Player(game, nullptr, colour, kind, u"Test player", nullptr),
      m_copy(Settings()),
      m_behaviour(behaviour),
      m_random(seed)
{
    // Registered in the body because the base class is built before m_copy exists.
    Synchronizer().SetTarget(&m_copy);
    ++alive;
}

TestPlayer::~TestPlayer()
{
    --alive;
}

// Off-board neighbours count as friendly, so a corner point needs just two own stones; diagonals
// are not looked at.
bool TestPlayer::IsOwnEye(int p, int c) const
{
    for (int q : {p - 20, p - 1, p + 1, p + 20})
        if (m_copy.IsOnBoard(q) && m_copy.GetColour(q) != c)
            return false;
    return true;
}

void TestPlayer::GenerateMove(GameClock&, PlayerMoveTask& task)
{
    // Counted before started is set, so a test woken by that event already sees the mismatch.
    if (!task.IsSamePosition(m_copy) || m_copy.GetToPlay() != task.GetColour())
        ++positionMismatches;
    started.Set();
    const int c = task.GetColour();
    switch (m_behaviour)
    {
    case Behaviour::Legal:
    {
        std::vector<int> candidates;
        for (int p = 1; p <= MAX_POINT; ++p)
            if (m_copy.IsOnBoard(p) && m_copy.IsEmpty(p) && !IsOwnEye(p, c) && m_copy.IsLegal(p, c))
                candidates.push_back(p);
        // The unsigned product wraps, and the shift drops the low bits, which repeat with short
        // periods in such a generator.
        m_random = m_random * 1103515245 + 12345;
        task.SetMove(candidates.empty() ? PASS_MOVE
                                        : candidates[(m_random >> 8) % candidates.size()]);
        break;
    }
    case Behaviour::ThinkUntilAbort:
        while (!IsAbortRequested())
            m_release.Wait(1);
        break;
    case Behaviour::IgnoreAbort:
        m_release.Wait(60000);
        break;
    case Behaviour::Illegal:
        for (int p = 1; p <= MAX_POINT; ++p)
            if (m_copy.IsOnBoard(p) && m_copy.IsOccupied(p))
            {
                task.SetMove(p);
                break;
            }
        break;
    case Behaviour::NoMove:
        break;
    case Behaviour::Throw:
        throw std::runtime_error("test player failed");
    }
}

void TestPlayer::AnalyzePosition(GameClock&, AnalyzePositionTask& task)
{
    ++analyses;
    task.Territory().Set(0) = m_copy.Stones(BLACK);
}
