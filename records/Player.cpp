#include "records/Player.h"

#include "board/GoBoard.h"
#include "foundation/Failure.h"

Player::Player(GoBoard& board, GameRecord* owner, int colour, int kind, const WideString& name,
               GoBoardView* view)
    : Observer(board), m_view(view), m_owner(owner), m_name(name), m_colour(colour), m_kind(kind)
{
}

Player::~Player() = default;

bool Player::IsOwnEngine() const
{
    return !((m_kind >= 2 && m_kind <= 11) || m_kind == 19 || m_kind == 20);
}

std::shared_ptr<SearchStatistics> Player::CloneStatistics()
{
    return nullptr;
}

void Player::GetName(WideString& out) const
{
    out = m_name;
}

void Player::GetDisplayName(WideString& out) const
{
    out = m_name;
}

void Player::WriteSettingsComment(Node) {}

void Player::GetErrorText(int32_t, WideString&) const {}

bool Player::ShouldResign(Node)
{
    return false;
}

void Player::AnalyzePosition(GameClock&, AnalyzePositionTask&) {}

void Player::SetDisplayMode(int mode)
{
    LockGuard<ReentrantLock> guard(m_playerLock);
    m_displayMode = mode;
}

int Player::GetDisplayMode() const
{
    LockGuard<ReentrantLock> guard(m_playerLock);
    return m_displayMode;
}

void Player::Stop()
{
    Observer::Stop();
    LockGuard<PlainLock> guard(m_linkLock);
    m_owner = nullptr;
    m_view = nullptr;
}

// The copy was brought up to date when the worker woke, which may have been in the middle of
// changes the owner takes back (the game's node left and entered again after the task was
// posted). A task whose position never comes back is left unanswered: the game has moved on,
// and the owner drops an answer for another position in any case.
void Player::ComputeTask(Task& task)
{
    if (auto* move = dynamic_cast<PlayerMoveTask*>(&task))
    {
        if (!CatchUpWith(*move, move->GetColour()))
            return;
        GenerateMove(move->Clock(), *move);
        CheckAnswer(*move);
    }
    else if (auto* analysis = dynamic_cast<AnalyzePositionTask*>(&task))
    {
        if (CatchUpWith(*analysis, analysis->GetColour()))
            AnalyzePosition(analysis->Clock(), *analysis);
    }
}

bool Player::CatchUpWith(const Task& task, int colour)
{
    if (!Synchronizer().Target())
        return true;
    return Synchronizer().CatchUp(
        [&](const GoBoard& board) { return board.GetToPlay() == colour && task.IsSamePosition(board); }, AbortEvent(),
        CATCH_UP_QUIET_MS);
}

// A player kind that answers nothing or a move that cannot be played is a fault of that kind;
// it is reported here, where the worker still knows the position it computed for. The owner
// decides what to play instead.
void Player::CheckAnswer(PlayerMoveTask& task)
{
    if (task.IsAnalysisOnly() || task.IsHintOnly() || task.IsDeclined() || IsAbortRequested())
        return;
    const int move = task.GetMove();
    if (move == NO_MOVE)
    {
        MIVOREL_REPORT_FAILURE(false, "Player::GenerateMove: no move was given");
        return;
    }
    if (move == PASS_MOVE || move == KO_THREAT_MOVE || move == RESIGN_MOVE)
        return;
    GoBoard* board = Synchronizer().Target();
    const bool legal = board ? board->IsOnBoard(move) && board->IsLegal(move, task.GetColour())
                             : IsOnBoardOfSize(move, Settings().size);
    MIVOREL_REPORT_FAILURE(legal, "Player::GenerateMove: the move given is not legal");
}

void Player::OnThreadEnd()
{
    m_pending.reset();
    Observer::OnThreadEnd();
}

// ---- PlayerFactory

std::shared_ptr<Player> PlayerFactory::CreatePlayer(GoBoard&, GameRecord*, int, int, const WideString&,
                                                    GoBoardView*)
{
    return nullptr;
}

bool PlayerFactory::GetKindName(int, WideString&)
{
    return false;
}

bool PlayerFactory::FindKind(const WideString& name, int& kind)
{
    for (int k = 5; k <= 12; ++k)
    {
        WideString kindName;
        if (GetKindName(k, kindName) && !kindName.IsEmpty() && name.Contains(kindName.Data(), false))
        {
            kind = k;
            return true;
        }
    }
    return false;
}

bool PlayerFactory::AcceptsKind(int)
{
    return true;
}

bool PlayerFactory::IsOwnEngineKind(int)
{
    return false;
}
