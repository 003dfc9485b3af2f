// Keeps a worker's board copy in step with the game's board. The changes of the source board
// are recorded as they happen on the thread that owns it, and replayed into the worker's own
// board (the target) when the worker is about to compute, so the worker never reads the
// game's board and the game's thread never waits for the worker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/BoardObservers.h"
#include "board/GameSettings.h"
#include "platform/Event.h"
#include "platform/Locks.h"

class GoBoard;

class BoardSynchronizer
{
public:
    // Colour value meaning "leave the target's colour to play as it is".
    static constexpr int UNCHANGED_COLOUR = 4;
    // Entries recorded without allocation between two synchronisations; more still work.
    static constexpr int RESERVED_ENTRIES = 500;

    // Starts listening to source. The owner then lets the source replay its state
    // (GoBoard::ReplayToObserver on Recorder()), so the first synchronisation rebuilds the
    // whole position. Owner's thread.
    explicit BoardSynchronizer(GoBoard& source);
    ~BoardSynchronizer();

    BoardSynchronizer(const BoardSynchronizer&) = delete;
    BoardSynchronizer& operator=(const BoardSynchronizer&) = delete;

    // The worker's board copy; null until the worker sets it. Set it before the worker runs.
    void SetTarget(GoBoard* target) { m_target = target; }
    GoBoard* Target() const { return m_target; }

    // The move observer registered with the source board; null once detached.
    MoveObserver* Recorder() const;

    // Leaves the source board's observer list; later changes of the source are not recorded.
    // Owner's thread: the source board may be destroyed afterwards while this object lives on.
    void Detach();
    bool IsAttached() const { return m_recorder != nullptr; }

    // Applies the recorded changes to the target: a re-initialisation when the source was
    // reset (reset, when given, says so), the undos, the entries and the colour to play.
    // False, target untouched, when nothing changed or no target is set. Worker's thread.
    bool Synchronize(bool* reset = nullptr);

    // Synchronises until the target stands where there says it should. A worker that woke
    // in the middle of changes the owner takes back again (the game's node left for its
    // parent and entered anew) has copied a passing position: it waits for the source's next
    // change and synchronises again, until abort is set or the source stays quiet for
    // quietMs. True when the target got there. Worker's thread.
    bool CatchUp(const std::function<bool(const GoBoard&)>& there, Event& abort, uint32_t quietMs);

    // Held by the owner around changes it takes back at once (moves played on the source only
    // to look at the position after them, then undone): a worker that synchronises meanwhile
    // waits for the undos, so its copy never shows the passing position. Owner's thread; the
    // owner must not wait for the worker while it holds one.
    class PassingChangesGuard
    {
    public:
        explicit PassingChangesGuard(BoardSynchronizer& synchronizer) : m_hold(synchronizer.m_replayGate) {}

    private:
        std::lock_guard<PlainLock> m_hold;
    };

    // Recording, called by the source board's notices on the source's thread. Each change
    // also records the source's colour to play, which the replay sets last.
    void RecordNewPosition();
    void RecordMove(uint32_t entry);
    void RecordUndo();
    void RecordToPlay();

private:
    class SourceRecorder;

    GoBoard& m_source;
    std::unique_ptr<SourceRecorder> m_recorder;
    GoBoard* m_target = nullptr;

    PlainLock m_replayGate; // taken before m_lock by a replay, held by a PassingChangesGuard
    PlainLock m_lock;       // over every field below
    int32_t m_undoCount = 0;
    std::vector<uint32_t> m_entries; // oldest first
    int32_t m_colour = UNCHANGED_COLOUR;
    bool m_reset = false;
    GameSettings m_settings;
    Event m_changed{false, false}; // set by every recorded change
};
