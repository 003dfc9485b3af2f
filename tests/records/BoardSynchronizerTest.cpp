// The board synchroniser: a target board that follows the source board's moves, undos, new
// positions and colour to play, replaying only what changed since the last call.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "RecordsTestSupport.h"
#include "WorkerTestPlayers.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "records/BoardSynchronizer.h"

namespace {

// Counts what a board tells its move observers.
class NoticeCounter : public MoveObserver
{
public:
    using MoveObserver::MoveObserver;
    void OnNewPosition() override { ++newPositions; }
    void OnMove(uint32_t) override { ++moves; }
    void OnUndo() override { ++undos; }
    int newPositions = 0;
    int moves = 0;
    int undos = 0;
};

// Empty when both boards hold the same position, else what differs.
std::string Difference(const GoBoard& a, const GoBoard& b)
{
    if (a.Settings().size != b.Settings().size)
        return "size";
    if (!(a.Stones(BLACK) == b.Stones(BLACK)) || !(a.Stones(WHITE) == b.Stones(WHITE)))
        return "stones";
    if (!(a.GetHashCode() == b.GetHashCode()))
        return "hash";
    if (a.GetToPlay() != b.GetToPlay())
        return "colour to play";
    if (a.MoveNumber() != b.MoveNumber())
        return "move number";
    if (a.KoPoint() != b.KoPoint() || a.Prisoners(BLACK) != b.Prisoners(BLACK) ||
        a.Prisoners(WHITE) != b.Prisoners(WHITE))
        return "ko or prisoners";
    return "";
}

class BoardSynchronizerTest : public ::testing::Test
{
protected:
    void SetUp() override { TakeFailureReports(); }
    void TearDown() override { SetCurrentBoardSize(19); }

    static GameSettings Settings(int size) { return GameSettings(size, 0, 6.5, RULES_JAPANESE); }

    // Plays a move for the colour to play at the first empty point from a random start at
    // which it is legal; a pass when there is none.
    static void PlaySomewhere(GoBoard& board, uint32_t& random)
    {
        random = random * 1103515245 + 12345;
        const int start = static_cast<int>((random >> 8) % MAX_POINT);
        for (int i = 0; i < MAX_POINT; ++i)
        {
            const int p = 1 + (start + i) % MAX_POINT;
            if (board.IsOnBoard(p) && board.IsEmpty(p) && board.Play(p, board.GetToPlay()))
                return;
        }
        board.Play(PASS_MOVE, board.GetToPlay());
    }
};

TEST_F(BoardSynchronizerTest, ReplaysOnlyWhatChangedSinceTheLastCall)
{
    struct Case
    {
        const char* name;
        int movesBefore;                        // played and synchronised first
        std::function<void(GoBoard&)> change;   // then done to the source
        bool changed;
        bool reset;
        int replayedMoves;
        int replayedUndos;
    };
    const Case cases[] = {
        {"three moves then two undos", 0,
         [](GoBoard& b) {
             b.Play(MakePoint(3, 3), BLACK);
             b.Play(MakePoint(5, 5), WHITE);
             b.Play(MakePoint(7, 7), BLACK);
             b.Undo();
             b.Undo();
         },
         true, false, 1, 0},
        {"two undos with nothing recorded", 3,
         [](GoBoard& b) {
             b.Undo();
             b.Undo();
         },
         true, false, 0, 2},
        {"a new game after some moves", 4,
         [](GoBoard& b) {
             b.Play(MakePoint(2, 2), b.GetToPlay());
             b.Init(Settings(13));
             b.Play(MakePoint(10, 10), BLACK);
             b.Play(MakePoint(4, 4), WHITE);
         },
         true, true, 2, 0},
        {"nothing changed", 2, [](GoBoard&) {}, false, false, 0, 0},
        {"only the colour to play", 1, [](GoBoard& b) { b.SetToPlay(BLACK); }, true, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GoBoard source(Settings(9));
        GoBoard target(Settings(9));
        BoardSynchronizer synchronizer(source);
        source.ReplayToObserver(*synchronizer.Recorder());
        synchronizer.SetTarget(&target);
        uint32_t random = 5;
        for (int i = 0; i < c.movesBefore; ++i)
            PlaySomewhere(source, random);
        synchronizer.Synchronize();
        ASSERT_EQ(Difference(source, target), "");

        c.change(source);
        NoticeCounter notices(target);
        bool reset = !c.reset;
        EXPECT_EQ(synchronizer.Synchronize(&reset), c.changed);
        EXPECT_EQ(reset, c.reset);
        EXPECT_EQ(notices.newPositions, c.reset ? 1 : 0);
        EXPECT_EQ(notices.moves, c.replayedMoves);
        EXPECT_EQ(notices.undos, c.replayedUndos);
        EXPECT_EQ(Difference(source, target), "");
        EXPECT_FALSE(synchronizer.Synchronize()) << "everything was replayed";
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

// The first synchronisation rebuilds the whole position the source had when the synchroniser
// started listening, including a source that began with White to play.
TEST_F(BoardSynchronizerTest, TheFirstCallRebuildsTheWholePosition)
{
    GoBoard source(Settings(13));
    source.SetToPlay(WHITE);
    uint32_t random = 3;
    for (int i = 0; i < 30; ++i)
        PlaySomewhere(source, random);
    source.SetupStone(BLACK, MakePoint(1, 1));

    GoBoard target(Settings(9));
    target.Play(MakePoint(2, 2), BLACK);
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    bool reset = false;
    EXPECT_TRUE(synchronizer.Synchronize(&reset));
    EXPECT_TRUE(reset);
    EXPECT_EQ(Difference(source, target), "");
}

// Moves, undos, jumps between lines (undo to a common position, play down another line),
// set-up stones, colour changes and new games, with synchronisations at uneven intervals.
TEST_F(BoardSynchronizerTest, TheTargetFollowsMovesUndosAndJumps)
{
    GoBoard source(Settings(9));
    GoBoard target(Settings(9));
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    uint32_t random = 17;
    int syncs = 0;
    for (int step = 0; step < 3000; ++step)
    {
        random = random * 1103515245 + 12345;
        const int action = static_cast<int>((random >> 16) % 100);
        if (action < 55)
            PlaySomewhere(source, random);
        else if (action < 70 && source.MoveNumber() > 0)
            source.Undo();
        else if (action < 80)
        {
            // A jump: back some moves, then down another line.
            const int back = std::min(source.MoveNumber(), static_cast<int>(random % 7));
            for (int i = 0; i < back; ++i)
                source.Undo();
            for (int i = static_cast<int>(random >> 28); i > 0; --i)
                PlaySomewhere(source, random);
        }
        else if (action < 84)
        {
            const int p = 1 + static_cast<int>((random >> 4) % MAX_POINT);
            if (source.IsOnBoard(p) && source.IsEmpty(p))
                source.SetupStone(1 + static_cast<int>(random & 1), p);
        }
        else if (action < 87)
            source.SetToPlay(Opponent(source.GetToPlay()));
        else if (action < 88)
            source.Init(Settings(action % 2 ? 9 : 7));
        else
        {
            synchronizer.Synchronize();
            ++syncs;
            ASSERT_EQ(Difference(source, target), "") << "step " << step;
        }
    }
    synchronizer.Synchronize();
    EXPECT_EQ(Difference(source, target), "");
    EXPECT_GT(syncs, 100);
    EXPECT_TRUE(TakeFailureReports().empty());
}

// More changes between two calls than the synchroniser keeps without allocating: none is
// dropped, so the target still ends equal to the source.
TEST_F(BoardSynchronizerTest, NoChangeIsLostPastTheReservedEntries)
{
    GoBoard source(Settings(9));
    uint32_t random = 29;
    // A long game before the synchroniser starts listening: its replay alone overflows.
    for (int i = 0; i < BoardSynchronizer::RESERVED_ENTRIES + 40; ++i)
        if (i % 3 == 0)
            PlaySomewhere(source, random);
        else
            source.Play(PASS_MOVE, source.GetToPlay());
    GoBoard target(Settings(9));
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    synchronizer.Synchronize();
    EXPECT_EQ(Difference(source, target), "");

    for (int i = 0; i < BoardSynchronizer::RESERVED_ENTRIES + 40; ++i)
        source.Play(PASS_MOVE, source.GetToPlay());
    PlaySomewhere(source, random);
    synchronizer.Synchronize();
    EXPECT_EQ(Difference(source, target), "");
}

TEST_F(BoardSynchronizerTest, WithoutATargetTheChangesWaitForOne)
{
    GoBoard source(Settings(9));
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    uint32_t random = 2;
    PlaySomewhere(source, random);
    EXPECT_FALSE(synchronizer.Synchronize());
    GoBoard target(Settings(9));
    synchronizer.SetTarget(&target);
    EXPECT_TRUE(synchronizer.Synchronize());
    EXPECT_EQ(Difference(source, target), "");
}

// A detached synchroniser no longer listens, so the source board may go before it.
TEST_F(BoardSynchronizerTest, ADetachedSynchroniserOutlivesItsSource)
{
    auto source = std::make_unique<GoBoard>(Settings(9));
    GoBoard target(Settings(9));
    BoardSynchronizer synchronizer(*source);
    source->ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    synchronizer.Synchronize();
    uint32_t random = 8;
    PlaySomewhere(*source, random);
    synchronizer.Detach();
    EXPECT_FALSE(synchronizer.IsAttached());
    EXPECT_EQ(synchronizer.Recorder(), nullptr);
    PlaySomewhere(*source, random);
    source.reset();
    // What was recorded before the detach still arrives.
    EXPECT_TRUE(synchronizer.Synchronize());
    EXPECT_EQ(target.MoveNumber(), 1);
    EXPECT_FALSE(synchronizer.Synchronize());
}

// Moves the owner plays only to look at the position after them and takes back under a
// passing-changes guard never reach a worker that synchronises meanwhile: its copy is always
// the position before them. Without the guard the worker, synchronising as fast as it can,
// soon catches one of the twenty thousand passing positions.
TEST_F(BoardSynchronizerTest, AWorkerNeverSeesMovesTakenBackUnderTheGuard)
{
    GoBoard source(Settings(9));
    uint32_t random = 5;
    for (int i = 0; i < 12; ++i)
        PlaySomewhere(source, random);
    const int stableMoves = source.MoveNumber();
    GoBoard target(Settings(9));
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    synchronizer.Synchronize();

    std::atomic<bool> stop{false};
    std::atomic<int> syncs{0};
    std::atomic<int> passingSeen{0};
    std::thread worker([&] {
        InitBoardThreadModules();
        while (!stop.load())
            if (synchronizer.Synchronize())
            {
                ++syncs;
                if (target.MoveNumber() != stableMoves)
                    ++passingSeen;
            }
        ExitBoardThreadModules();
    });
    for (int i = 0; i < 20000 && passingSeen.load() == 0; ++i)
    {
        BoardSynchronizer::PassingChangesGuard hold(synchronizer);
        PlaySomewhere(source, random);
        source.Undo();
    }
    stop = true;
    worker.join();
    EXPECT_EQ(passingSeen.load(), 0) << "in " << syncs.load() << " synchronisations";
    synchronizer.Synchronize();
    EXPECT_EQ(Difference(source, target), "");
}

} // namespace

// The owner takes back the last move and plays it again, over and over, while a worker asks
// for the position of a task posted before: a plain replay would now and then leave the copy
// one move short (the worker of an engine then answers nothing), a catch-up always ends at the
// task's position. A position that does not come back ends the catch-up with the abort, the
// copy following the game all the same.
TEST_F(BoardSynchronizerTest, AWorkerCatchesUpWithItsTasksPositionThroughMovesTakenBackAndPlayedAgain)
{
    GoBoard source(Settings(9));
    uint32_t random = 9;
    for (int i = 0; i < 12; ++i)
        PlaySomewhere(source, random);
    const HashCode taskHash = source.GetHashCode();
    const int taskColour = source.GetToPlay();
    const uint32_t last = source.GetLastMove(1);
    GoBoard target(Settings(9));
    BoardSynchronizer synchronizer(source);
    source.ReplayToObserver(*synchronizer.Recorder());
    synchronizer.SetTarget(&target);
    const auto atTask = [&](const GoBoard& board) {
        return board.GetHashCode() == taskHash && board.GetToPlay() == taskColour;
    };
    Event abort(true, false);

    std::atomic<bool> stop{false};
    std::atomic<int> catchUps{0};
    std::atomic<int> failed{0};
    std::thread worker([&] {
        InitBoardThreadModules();
        // At least once: the owner may be through before the thread runs.
        do
        {
            if (synchronizer.CatchUp(atTask, abort, kInfiniteWait))
                ++catchUps;
            else
                ++failed;
        } while (!stop.load());
        ExitBoardThreadModules();
    });
    bool playedAgain = true;
    for (int i = 0; i < 20000 && playedAgain; ++i)
    {
        source.Undo();
        playedAgain = source.PlayMove(last);
    }
    EXPECT_TRUE(playedAgain);
    if (!playedAgain)
        abort.Set(); // the position never comes back: the worker must not wait for it
    stop = true;
    worker.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_GT(catchUps.load(), 0);
    EXPECT_EQ(Difference(source, target), "");

    source.Undo();
    abort.Set();
    EXPECT_FALSE(synchronizer.CatchUp(atTask, abort, kInfiniteWait));
    EXPECT_EQ(Difference(source, target), "");
}
