#include "records/BoardSynchronizer.h"

#include "board/GoBoard.h"
#include "foundation/Failure.h"

// The registration with the source board lives in its own object, so that the owner can end
// it on its own thread while a worker that has not finished still holds the synchroniser.
class BoardSynchronizer::SourceRecorder : public MoveObserver
{
public:
    SourceRecorder(GoBoard& board, BoardSynchronizer& owner) : MoveObserver(board), m_owner(owner) {}
    void OnNewPosition() override { m_owner.RecordNewPosition(); }
    void OnMove(uint32_t entry) override { m_owner.RecordMove(entry); }
    void OnUndo() override { m_owner.RecordUndo(); }
    void OnToPlayChanged() override { m_owner.RecordToPlay(); }

private:
    BoardSynchronizer& m_owner;
};

BoardSynchronizer::BoardSynchronizer(GoBoard& source)
    : m_source(source),
      m_recorder(std::make_unique<SourceRecorder>(source, *this)),
      m_settings(19, 0, 0.0, RULES_SIMPLE)
{
    m_entries.reserve(RESERVED_ENTRIES);
}

BoardSynchronizer::~BoardSynchronizer() = default;

MoveObserver* BoardSynchronizer::Recorder() const
{
    return m_recorder.get();
}

void BoardSynchronizer::Detach()
{
    m_recorder.reset();
}

void BoardSynchronizer::RecordNewPosition()
{
    LockGuard<PlainLock> guard(m_lock);
    m_reset = true;
    m_settings = m_source.Settings();
    m_undoCount = 0;
    m_entries.clear();
    m_colour = UNCHANGED_COLOUR;
    m_changed.Set();
}

void BoardSynchronizer::RecordMove(uint32_t entry)
{
    LockGuard<PlainLock> guard(m_lock);
    // Past the reserve the list grows: a dropped entry would leave the worker computing on
    // a position that is not the game's.
    m_entries.push_back(entry);
    m_colour = m_source.GetToPlay();
    m_changed.Set();
}

// The colour to play is taken from the source after every change, never left to the replay:
// a colour set between two moves, or before an undo, changes how the source's later moves
// and undos flip it, and the target would otherwise end with the other colour to play.
void BoardSynchronizer::RecordUndo()
{
    LockGuard<PlainLock> guard(m_lock);
    if (!m_entries.empty())
        m_entries.pop_back();
    else
        ++m_undoCount;
    m_colour = m_source.GetToPlay();
    m_changed.Set();
}

void BoardSynchronizer::RecordToPlay()
{
    LockGuard<PlainLock> guard(m_lock);
    m_colour = m_source.GetToPlay();
    m_changed.Set();
}

bool BoardSynchronizer::Synchronize(bool* reset)
{
    LockGuard<PlainLock> gate(m_replayGate);
    LockGuard<PlainLock> guard(m_lock);
    if (reset)
        *reset = false;
    if (!m_target)
        return false;
    if (m_entries.empty() && m_undoCount == 0 && m_colour == UNCHANGED_COLOUR && !m_reset)
        return false;
    GoBoard& target = *m_target;
    if (m_reset)
    {
        target.Init(m_settings);
        if (reset)
            *reset = true;
        m_reset = false;
    }
    for (; m_undoCount > 0; --m_undoCount)
        target.Undo();
    for (uint32_t entry : m_entries)
    {
        // Every recorded entry was accepted by the source, so none may be refused here.
        FreePlacementGuard freePlacement(target, true);
        MIVOREL_REPORT_FAILURE(target.PlayMove(entry), "BoardSynchronizer::Synchronize");
    }
    m_entries.clear();
    if (m_colour != UNCHANGED_COLOUR)
    {
        target.SetToPlay(m_colour);
        m_colour = UNCHANGED_COLOUR;
    }
    return true;
}

bool BoardSynchronizer::CatchUp(const std::function<bool(const GoBoard&)>& there, Event& abort, uint32_t quietMs)
{
    for (;;)
    {
        Synchronize();
        if (!m_target)
            return false;
        if (there(*m_target))
            return true;
        // A change recorded since the replay above has set the event already.
        if (Event::WaitAny({&abort, &m_changed}, quietMs) != 1)
            return false;
    }
}
