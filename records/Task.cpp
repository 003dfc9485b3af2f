#include "records/Task.h"

#include "board/GoBoard.h"

Task::Task(const GoBoard& board) : m_hash(board.GetHashCode()) {}

Task::Task(const Task& other)
    : m_id(other.m_id),
      m_payload(other.m_payload ? other.m_payload->CloneWriter() : nullptr),
      m_position(other.m_position),
      m_hash(other.m_hash),
      m_continue(other.m_continue)
{
}

Task::~Task() = default;

std::unique_ptr<Task> Task::Clone() const
{
    return std::make_unique<Task>(*this);
}

bool Task::IsSamePosition(const GoBoard& board) const
{
    if (!m_position.IsEmpty())
        return m_position.MatchesBoard(board.ColourSets());
    return m_hash == board.GetHashCode();
}

void Task::SetPayload(const ResultWriter* payload)
{
    m_payload = payload ? payload->CloneWriter() : nullptr;
}

PlayerMoveTask::PlayerMoveTask(const GoBoard& board, int colour, const GameClock& clock, bool keepTree,
                               bool resign, bool analysisOnly, bool hintOnly, int move,
                               const ResultWriter* payload)
    : Task(board),
      m_colour(colour),
      m_clock(clock),
      m_keepTree(keepTree),
      m_analysisOnly(analysisOnly),
      m_hintOnly(hintOnly),
      m_resign(resign),
      m_move(move)
{
    SetPayload(payload);
}

std::unique_ptr<Task> PlayerMoveTask::Clone() const
{
    return std::make_unique<PlayerMoveTask>(*this);
}

AnalyzePositionTask::AnalyzePositionTask(const GoBoard& board, int colour, const GameClock& clock,
                                         bool firstFlag, bool secondFlag, int scope)
    : Task(board), m_colour(colour), m_clock(clock), m_flags{firstFlag, secondFlag}, m_scope(scope)
{
}

std::unique_ptr<Task> AnalyzePositionTask::Clone() const
{
    return std::make_unique<AnalyzePositionTask>(*this);
}
