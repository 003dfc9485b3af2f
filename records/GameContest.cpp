// GameContest: players, clock, tasks and the hand-over of results to the game.
#include "records/GameContest.h"

#include "board/GoBoard.h"
#include "board/SearchValue.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/Annotator.h"
#include "records/BoardRegion.h"
#include "records/PropertyValues.h"

#include <cassert>
#include <vector>

namespace {

bool IsPlayerSlot(int slot)
{
    return slot >= 0 && slot <= 2;
}

bool HasText(Node node, int number)
{
    WideString text;
    return node.GetTextProp(number, text) && !text.IsEmpty();
}

constexpr int Directions[4] = {-20, -1, 1, 20};

// The region through the liberty, of empty points and of the opponent's stones that the count
// holds dead, when it touches no stone but those of colour (an eye, or room for one); else an
// empty set.
PointSet EyeSpace(const GoBoard& board, int liberty, int colour, const PointSet& countedDead)
{
    const PointSet region = BoardRegion(board, liberty, [&](int q) {
        return board.IsEmpty(q) || (board.GetColour(q) != colour && countedDead.Contains(q));
    });
    for (PointSetIterator it(region); it.NotDone(); ++it)
        for (int d : Directions)
        {
            const int q = *it + d;
            if (board.IsOnBoard(q) && !board.IsEmpty(q) && board.GetColour(q) != colour && !region.Contains(q))
                return PointSet();
        }
    return region;
}

// The groups of colour: blocks joined through a shared liberty, each with its liberties.
struct StoneGroup
{
    PointSet stones;
    PointSet liberties;
};

std::vector<StoneGroup> GroupsOf(const GoBoard& board, int colour)
{
    std::vector<StoneGroup> groups;
    PointSet seen;
    const int size = board.Settings().size;
    for (int p = 1; p <= 21 * size - 20; ++p)
    {
        if (!board.IsOnBoard(p) || board.IsEmpty(p) || board.GetColour(p) != colour || seen.Contains(p))
            continue;
        // A stone steps to its liberties and to stones of its colour; a liberty steps only to
        // stones of the colour, so two blocks join where they share a liberty.
        const PointSet region = BoardRegion(board, p, [&](int q, int from) {
            if (board.IsEmpty(q))
                return !board.IsEmpty(from);
            return board.GetColour(q) == colour;
        });
        StoneGroup group;
        for (PointSetIterator it(region); it.NotDone(); ++it)
            (board.IsEmpty(*it) ? group.liberties : group.stones).Add(*it);
        seen |= group.stones;
        groups.push_back(group);
    }
    return groups;
}

constexpr int Diagonals[4] = {-21, -19, 19, 21};

// Whether a one-point eye of colour is false: the opponent holds with stones the count leaves
// alive two of its diagonal points, or one of them on the edge, so that the wall can be cut.
// A block of the wall in atari at the eye needs no rule of its own: where the opponent holds
// fewer diagonal points, the others are stones of colour (an empty one would be a second
// liberty of the wall block beside it) that join the whole wall into that one block, whose only
// liberty is then the eye, and a group of one liberty has one eye whatever this rule says.
bool IsFalseEye(const GoBoard& board, int point, int colour, const PointSet& countedDead)
{
    int onBoard = 0;
    int held = 0;
    for (int d : Diagonals)
    {
        const int q = point + d;
        if (!board.IsOnBoard(q))
            continue;
        ++onBoard;
        if (!board.IsEmpty(q) && board.GetColour(q) != colour && !countedDead.Contains(q))
            ++held;
    }
    return held >= (onBoard < 4 ? 1 : 2);
}

// A group with two eye spaces of its own, apart from each other, lives. A one-point space
// that is a false eye is none.
bool HasTwoEyes(const GoBoard& board, const StoneGroup& group, int colour, const PointSet& countedDead)
{
    PointSet first;
    for (PointSetIterator it(group.liberties); it.NotDone(); ++it)
    {
        if (first.Contains(*it))
            continue;
        const PointSet eye = EyeSpace(board, *it, colour, PointSet());
        if (eye.IsEmpty() || (eye.Count() == 1 && IsFalseEye(board, *it, colour, countedDead)))
            continue;
        if (first.NotEmpty())
            return true;
        first = eye;
    }
    return false;
}

// Whether the block through p has a neighbour of the other colour that the count keeps alive.
bool TouchesLivingOpponent(const GoBoard& board, int p, const PointSet& countedDead)
{
    PointSet stones;
    board.AddStonesToSet(p, stones);
    for (PointSetIterator it(stones); it.NotDone(); ++it)
        for (int d : Directions)
        {
            const int q = *it + d;
            if (board.IsOnBoard(q) && board.IsOccupied(q) && board.GetColour(q) != board.GetColour(p)
                && !countedDead.Contains(q))
                return true;
        }
    return false;
}

// A copy of the stones for reading a short fight out: plays with captures, refuses suicide and
// knows no ko (after two passes no point is barred). The board it copies gives the geometry.
class ReadingBoard
{
public:
    explicit ReadingBoard(const GoBoard& board) : m_board(board)
    {
        for (int p = -Margin; p <= MAX_POINT + Margin; ++p)
            At(p) = !board.IsOnBoard(p) ? OffBoard : board.IsEmpty(p) ? 0 : board.GetColour(p);
    }

    int Colour(int p) const { return m_colour[Index(p)]; }

    // The stones of the block through p, and its liberties.
    PointSet Block(int p, PointSet& liberties) const
    {
        liberties.Clear();
        const int colour = Colour(p);
        return BoardRegion(m_board, p, [&](int q) {
            if (Colour(q) == 0)
                liberties.Add(q);
            return Colour(q) == colour;
        });
    }

    int Liberties(int p) const
    {
        PointSet liberties;
        Block(p, liberties);
        return liberties.Count();
    }

    bool Play(int p, int colour)
    {
        if (Colour(p) != 0)
            return false;
        At(p) = static_cast<int8_t>(colour);
        for (int d : Directions)
        {
            const int q = p + d;
            if (Colour(q) != Opponent(colour))
                continue;
            PointSet liberties;
            const PointSet stones = Block(q, liberties);
            if (liberties.IsEmpty())
                for (PointSetIterator it(stones); it.NotDone(); ++it)
                    At(*it) = 0;
        }
        if (Liberties(p) == 0)
        {
            At(p) = 0;
            return false;
        }
        return true;
    }

private:
    static constexpr int8_t OffBoard = 3;
    // The points around the board: the row above the first reaches below point 0.
    static constexpr int Margin = 20;
    static int Index(int p)
    {
        assert(p >= -Margin && p <= MAX_POINT + Margin);
        return p + Margin;
    }
    int8_t& At(int p) { return m_colour[Index(p)]; }
    const GoBoard& m_board;
    int8_t m_colour[MAX_POINT + 2 * Margin + 1] = {};
};

// Whether the opponent's stone at the empty point takes stones of colour or keeps two
// liberties.
bool OpponentFillsSafely(const ReadingBoard& before, int point, int colour)
{
    ReadingBoard after(before);
    if (!after.Play(point, Opponent(colour)))
        return false;
    for (int d : Directions)
        if (before.Colour(point + d) == colour && after.Colour(point + d) != colour)
            return true;
    return after.Liberties(point) >= 2;
}

// Whether the opponent of colour can fill the liberty of a group of colour: its stone there
// takes stones of colour or keeps two liberties, now or after one move of its own at a
// liberty that stone would have (an extension that gives it room).
bool OpponentCanFill(const ReadingBoard& board, int liberty, int colour)
{
    const int opponent = Opponent(colour);
    if (OpponentFillsSafely(board, liberty, colour))
        return true;
    ReadingBoard filled(board);
    if (!filled.Play(liberty, opponent))
        return false;
    PointSet room;
    filled.Block(liberty, room);
    for (PointSetIterator it(room); it.NotDone(); ++it)
    {
        ReadingBoard prepared(board);
        if (prepared.Play(*it, opponent) && OpponentFillsSafely(prepared, liberty, colour))
            return true;
    }
    return false;
}

// A group of one or two liberties whose opponent can fill neither: given up, it stands in seki
// (or lives), and its stones are no one's points.
bool IsSeki(const ReadingBoard& board, const StoneGroup& group, int colour)
{
    if (group.liberties.HasAtLeast(3))
        return false;
    for (PointSetIterator it(group.liberties); it.NotDone(); ++it)
        if (OpponentCanFill(board, *it, colour))
            return false;
    return true;
}

// A group that dies whatever it does: it cannot make two eyes, no opponent block beside it is
// in atari, and the opponent fills its liberties outside its eye one after another, never
// putting its own stones in atari, until the eye is all the group has left. The eye space is
// the regions EyeSpace finds through the liberties: a one-point space that is a false eye is
// none (the wall beside it has to fill it once the outside is filled), and two spaces, or
// one of three points or more, may make two eyes. A seki needs a liberty that neither side
// can fill, and so is never among them.
bool IsHopeless(const GoBoard& board, const ReadingBoard& reading, const StoneGroup& group, int colour,
                const PointSet& countedDead)
{
    PointSet eye, outside;
    for (PointSetIterator it(group.liberties); it.NotDone(); ++it)
    {
        if (eye.Contains(*it))
            continue;
        const PointSet space = EyeSpace(board, *it, colour, countedDead);
        if (space.IsEmpty())
            outside.Add(*it);
        else if (space.CountEquals(1) && IsFalseEye(board, *it, colour, countedDead))
            continue;
        else if (eye.NotEmpty() || space.HasAtLeast(3))
            return false;
        else
            eye = space;
    }
    for (PointSetIterator it(group.stones); it.NotDone(); ++it)
        for (int d : Directions)
        {
            const int q = *it + d;
            if (board.IsOnBoard(q) && !board.IsEmpty(q) && board.GetColour(q) != colour && board.InAtariQuiet(q))
                return false;
        }
    ReadingBoard filled(reading);
    for (bool progress = true; progress && outside.NotEmpty();)
    {
        progress = false;
        std::vector<int> open;
        for (PointSetIterator it(outside); it.NotDone(); ++it)
            open.push_back(*it);
        for (int liberty : open)
            if (OpponentFillsSafely(filled, liberty, colour))
            {
                filled.Play(liberty, Opponent(colour));
                outside.Remove(liberty);
                progress = true;
            }
    }
    return outside.IsEmpty();
}

// An empty point with no stone beside it.
bool IsOpenPoint(const GoBoard& board, int point)
{
    for (int d : Directions)
        if (board.IsOnBoard(point + d) && !board.IsEmpty(point + d))
            return false;
    return true;
}

// Whether the opponent, to move, takes the block through p whatever its owner answers: it fills
// the block's liberties while the block has at most two, and the owner of a block in atari
// extends or takes an attacking block in atari. A block that gets a third liberty escapes;
// so does one whose reading runs past its depth or its budget of positions.
bool CanEscape(const ReadingBoard& board, int p, int depth, int& budget);

bool CanCapture(const ReadingBoard& board, int p, int depth, int& budget)
{
    const int colour = board.Colour(p);
    PointSet liberties;
    board.Block(p, liberties);
    if (liberties.HasAtLeast(3) || depth <= 0 || --budget < 0)
        return false;
    for (PointSetIterator it(liberties); it.NotDone(); ++it)
    {
        ReadingBoard next(board);
        if (!next.Play(*it, Opponent(colour)))
            continue;
        if (next.Colour(p) != colour)
        {
            // A taking that leaves the taking stones in atari is taken back (a ko, or more
            // stones at once): the game ended with the block standing, and it stands.
            if (next.Liberties(*it) == 1)
                continue;
            return true;
        }
        if (next.Liberties(p) == 1 && !CanEscape(next, p, depth - 1, budget))
            return true;
    }
    return false;
}

bool CanEscape(const ReadingBoard& board, int p, int depth, int& budget)
{
    const int colour = board.Colour(p);
    PointSet liberties, attackerLiberties;
    const PointSet stones = board.Block(p, liberties);
    PointSet answers = liberties;
    for (PointSetIterator it(stones); it.NotDone(); ++it)
        for (int d : Directions)
            if (board.Colour(*it + d) == Opponent(colour))
            {
                board.Block(*it + d, attackerLiberties);
                if (attackerLiberties.CountEquals(1))
                    answers |= attackerLiberties;
            }
    for (PointSetIterator it(answers); it.NotDone(); ++it)
    {
        ReadingBoard next(board);
        if (!next.Play(*it, colour))
            continue;
        const int count = next.Liberties(p);
        if (count >= 3 || (count == 2 && !CanCapture(next, p, depth - 1, budget)))
            return true;
    }
    return false;
}

} // namespace

GameContest::GameContest(GoBoard& board, GamesArray& games) : GameRecord(board, games) {}

GameContest::~GameContest()
{
    DeletePlayers();
    m_pendingMove.reset();
    m_pendingAnalysis.reset();
    m_inPlay.Clear();
    m_endTerritory.reset();
}

void GameContest::AddGames(const std::vector<Node>& roots, bool stopPlayers, bool keepHistory)
{
    if (stopPlayers)
        DeletePlayers();
    GameRecord::AddGames(roots, stopPlayers, keepHistory);
}

bool GameContest::ApplyRecordAnnotator(Annotator* annotator, ViewData* data)
{
    return annotator && annotator->AnnotateRecord(*this, data);
}

void GameContest::OnPositionChanged()
{
    if (GetCurrentNode())
        StartPlayerToMove();
}

// --- Players

void GameContest::SetPlayer(int slot, std::shared_ptr<Player> player)
{
    if (!IsPlayerSlot(slot))
        return;
    if (m_players[slot])
    {
        m_players[slot]->Stop();
        m_players[slot].reset();
    }
    if (!player)
        return;
    player->SetDisplayMode(m_displayMode);
    m_players[slot] = std::move(player);
    m_players[slot]->Resume();
    OnPositionChanged();
}

void GameContest::RemovePlayer(int slot)
{
    if (!IsPlayerSlot(slot) || !m_players[slot])
        return;
    m_players[slot]->Stop();
    m_players[slot].reset();
}

void GameContest::DeletePlayers()
{
    for (int slot = 0; slot <= 2; ++slot)
        RemovePlayer(slot);
}

Player* GameContest::GetPlayer(int slot) const
{
    return IsPlayerSlot(slot) ? m_players[slot].get() : nullptr;
}

bool GameContest::HasPlayer(int colour) const
{
    return GetPlayer(colour) != nullptr;
}

int GameContest::GetPlayerType(int colour) const
{
    Player* p = GetPlayer(colour);
    return p ? p->GetKind() : 0;
}

bool GameContest::IsOwnEnginePlayer(int colour) const
{
    Player* p = GetPlayer(colour);
    return p && p->IsOwnEngine();
}

void GameContest::SwapPlayers()
{
    std::swap(m_players[BLACK], m_players[WHITE]);
    for (int colour = BLACK; colour <= WHITE; ++colour)
        if (m_players[colour])
            m_players[colour]->SetColour(colour);
}

void GameContest::SetDisplayMode(int mode)
{
    m_displayMode = mode;
    for (auto& p : m_players)
        if (p)
            p->SetDisplayMode(mode);
}

int GameContest::GetPlayerToMove(bool ownEnginesOnly) const
{
    auto qualifies = [&](int slot) {
        Player* p = GetPlayer(slot);
        return p && (!ownEnginesOnly || p->IsOwnEngine());
    };
    const int c = GetColorToPlay() == WHITE ? WHITE : BLACK;
    if (qualifies(c))
        return c;
    if (qualifies(c ^ 3))
        return c ^ 3;
    return qualifies(0) ? 0 : 4;
}

Player* GameContest::GetActivePlayer(bool ownEnginesOnly) const
{
    return GetPlayer(GetPlayerToMove(ownEnginesOnly));
}

std::shared_ptr<SearchStatistics> GameContest::GetSearchStatistics()
{
    Player* p = GetActivePlayer(true);
    return p ? p->CloneStatistics() : nullptr;
}

void GameContest::RecordPlayerSettings(Node node)
{
    if (node.IsNull() || node.HasProp(Prop::GC))
        return;
    for (int colour = BLACK; colour <= WHITE; ++colour)
        if (m_players[colour])
            m_players[colour]->WriteSettingsComment(node);
}

// --- Games in play

bool GameContest::IsGameInPlay(Node node) const
{
    if (node.IsNull() || m_inPlay.IsEmpty())
        return false;
    const Node root = node == GetCurrentNode() ? GetCurrentRoot() : node.Root();
    for (CellListIterator it(m_inPlay); it; it.Next())
        if (Node(*it) == root)
            return true;
    return false;
}

bool GameContest::MarkGameInPlay(Node node, int value)
{
    if (node.IsNull())
        return false;
    const Node root = node.Root();
    const bool added = !IsGameInPlay(root);
    if (added)
        m_inPlay.Append(root.Handle());
    if (value != 0)
        root.SetIntProp(InPlayProp, value);
    else
        root.DeleteProp(InPlayProp);
    return added;
}

bool GameContest::DetachGame(Node node)
{
    if (node.IsNull())
        return false;
    const Node root = node.Root();
    bool found = false;
    for (CellListIterator it(m_inPlay); it; it.Next())
        if (Node(*it) == root)
        {
            m_inPlay.Remove(*it);
            found = true;
            break;
        }
    root.DeleteProp(InPlayProp);
    if (found)
        DeletePlayers();
    return found;
}

int GameContest::GetPlayMode() const
{
    const Node current = GetCurrentNode();
    if (!current)
        return 0;
    if (IsTerritoryMode())
        return 2;
    if (!IsGameInPlay(current) || const_cast<GameContest*>(this)->Clock().GetState() == GameClock::Stopped)
        return 0;
    if (IsGameOver() && !HasText(GameInfoNode(), Prop::RE))
        return 2;
    return 1;
}

// --- Clock and tasks

void GameContest::RunClock(bool run)
{
    const bool wasRunning = Clock().GetState() == GameClock::Running;
    Clock().SetRunning(run);
    const bool running = Clock().GetState() == GameClock::Running;
    if (running == wasRunning)
        return;
    if (running)
        StartPlayerToMove();
    else
        CancelPlayerTasks(true);
}

void GameContest::StopClock()
{
    const GameClock::State before = Clock().GetState();
    Clock().SetRunning(false);
    if (Clock().GetState() != before)
        CancelPlayerTasks(true);
    CancelPlayerTasks(false);
}

void GameContest::CancelPlayerTasks(bool wait)
{
    for (auto& p : m_players)
    {
        if (!p)
            continue;
        if (wait)
            p->CancelTask();
        else
            p->RequestAbort();
    }
}

bool GameContest::HasRunningTask() const
{
    for (const auto& p : m_players)
        if (p && p->HasTask())
            return true;
    return false;
}

bool GameContest::IsComputerBusy() const
{
    switch (const_cast<GameContest*>(this)->Clock().GetState())
    {
    case GameClock::Running: return HasPlayer(GetColorToPlay());
    case GameClock::Stopped: return HasRunningTask();
    default: return false;
    }
}

bool GameContest::IsBusy() const
{
    return const_cast<GameContest*>(this)->Clock().GetState() != GameClock::Stopped || HasRunningTask()
           || GetPlayMode() != 0;
}

void GameContest::RequestMove(int slot, int milliseconds, bool analysisOnly, bool hintOnly)
{
    CancelPlayerTasks(true);
    Player* p = GetPlayer(slot);
    if (!p)
        return;
    GameClock clock;
    clock.InitTimePerMove(milliseconds);
    PlayerMoveTask task(GetBoard(), GetColorToPlay(), clock, GetOption(Opt::KeepOneMoveTree) != 0, false,
                        analysisOnly, hintOnly);
    p->PostTask(task);
}

void GameContest::AnalyzePosition(int slot, bool wholeBoard, int milliseconds)
{
    CancelPlayerTasks(true);
    Player* p = GetPlayer(slot);
    if (!p)
        return;
    GameClock clock;
    clock.InitTimePerMove(milliseconds);
    AnalyzePositionTask task(GetBoard(), GetColorToPlay(), clock, true, false,
                             wholeBoard ? AnalyzePositionTask::WHOLE_BOARD : 0);
    p->PostTask(task);
}

bool GameContest::PollResults()
{
    if (Clock().GetState() == GameClock::Running)
    {
        if (IsGameOver())
            RunClock(false);
        else
            Clock().ChargeElapsed();
    }
    for (auto& p : m_players)
    {
        if (!p)
            continue;
        if (p->HasTask() && p->IsDone())
        {
            std::unique_ptr<Task> result = p->TakeResult();
            if (auto* move = dynamic_cast<PlayerMoveTask*>(result.get()))
            {
                result.release();
                m_pendingMove.reset(move);
                m_pendingAnalysis.reset();
                return true;
            }
            if (auto* analysis = dynamic_cast<AnalyzePositionTask*>(result.get()))
            {
                result.release();
                m_pendingAnalysis.reset(analysis);
                m_pendingMove.reset();
                return true;
            }
        }
        if (HasPendingResult())
            return true;
    }
    return false;
}

void GameContest::ApplyAnalysis(Task& task, const TerritorySets& territory)
{
    const Node current = GetCurrentNode();
    WriteTerritoryToNode(territory, current);
    if (ResultWriter* payload = task.GetPayload())
    {
        payload->SetDisplayMode(m_displayMode);
        payload->WriteToNode(current, false, GetBoard());
    }
}

bool GameContest::ApplyResult(bool& moved, bool& attention, int& move)
{
    attention = false;
    move = NO_MOVE;
    if (!HasPendingResult())
        return false;
    if (Clock().GetState() == GameClock::Paused && GetPausedAtNode())
    {
        const Node back = GetPausedAtNode();
        ClearPausedAtNode();
        GoToNode(back, false, -1);
        return true;
    }
    const Node current = GetCurrentNode();
    if (!current)
        return false;
    if (m_pendingMove)
    {
        std::unique_ptr<PlayerMoveTask> t = std::move(m_pendingMove);
        if (t->GetColour() != GetColorToPlay() || !t->IsSamePosition(GetBoard()))
        {
            StartPlayerToMove();
            return false;
        }
        if (t->IsAnalysisOnly())
        {
            ApplyAnalysis(*t, t->Territory());
            attention = true;
            StartPlayerToMove();
            return false;
        }
        if (t->IsHintOnly())
        {
            const int p = t->GetMove();
            if (p >= 1 && p <= MAX_POINT)
            {
                CellList point;
                point.Append(static_cast<uint32_t>(p));
                current.SetListProp(SuggestedMoveProp, point);
            }
            StartPlayerToMove();
            return false;
        }
        const int colour = t->GetColour();
        int p = t->GetMove();
        if (p == NO_MOVE)
        {
            // A player that gave no answer has failed; playing a pass for it could end the
            // game, so the clock stops and the user decides. A player that declined has told
            // the user about its peer already: that is no fault of this program.
            ReportFailure(t->IsDeclined(), "GameContest::ApplyResult: the player gave no move", __FILE__, __LINE__);
            attention = true;
            RunClock(false);
            return false;
        }
        if (!GetBoard().IsLegal(p, GetColorToPlay()))
        {
            ReportFailure(false, "GameContest::ApplyResult: the player's move is not legal, played as a pass",
                          __FILE__, __LINE__);
            p = PASS_MOVE;
            attention = true;
        }
        SetClockDeduction(colour);
        move = p;
        if (p == RESIGN_MOVE)
        {
            const Node info = GameInfoNode();
            if (!HasText(info, Prop::RE))
            {
                info.SetTextProp(Prop::RE, WideString(GetColorToPlay() == BLACK ? u"W+R" : u"B+R"));
                info.NoteChanged();
            }
            RunClock(false);
        }
        std::unique_ptr<ResultWriter> payload = t->TakePayload();
        const TerritorySets territory = t->Territory();
        t.reset();
        const Node node = AddMove(MakeMove(p, colour), false, payload.get(), &territory, nullptr);
        if (!node)
        {
            StartPlayerToMove();
            return false;
        }
        moved = true;
        GoToNode(node, false, -1);
        if (IsGameOver() && p != RESIGN_MOVE)
            attention = true;
        return true;
    }
    std::unique_ptr<AnalyzePositionTask> a = std::move(m_pendingAnalysis);
    if (a->GetColour() != GetColorToPlay() || !a->IsSamePosition(GetBoard()))
        return false;
    ApplyAnalysis(*a, a->Territory());
    // The analysis' value is an estimate that weighs moyo and unsettled ground: it is the
    // position's value, never the game's result, which only a count gives (Done).
    int32_t score = 0;
    bool computed = false;
    if (GetScore(true, score, computed))
        current.SetIntProp(Prop::V, score);
    attention = true;
    return true;
}

// --- Moves

bool GameContest::IsMoveAllowed(int point, int colour, bool skipLegality)
{
    if (Clock().GetState() != GameClock::Stopped)
    {
        const Node current = GetCurrentNode();
        if (HasPlayer(colour) || !current || current.Root().GetIntProp(InPlayProp) == colour)
            return false;
    }
    return skipLegality || GetBoard().IsLegal(point, colour);
}

bool GameContest::PlayMove(int point, int colour, bool skipLegality, bool flag, bool* changed, bool* gameOver)
{
    if (!IsMoveAllowed(point, colour, skipLegality))
        return false;
    SetClockDeduction(0);
    const Node node = AddMove(MakeMove(point, colour), flag, nullptr, nullptr, changed);
    if (!node)
        return false;
    GoToNode(node, false, -1);
    if (gameOver)
        *gameOver = IsGameOver();
    return true;
}

Node GameContest::AddMove(uint32_t move, bool flag, ResultWriter* writer, const TerritorySets* territory,
                          bool* changed)
{
    Node node = GameRecord::AddMove(move, flag, writer, territory, changed);
    if (!node)
        return node;
    const bool running = Clock().GetState() == GameClock::Running;
    if (writer && running && GetOption(Opt::MainLineComputerMove))
    {
        // Promoting the line is an edit of the tree, not a move away from the game: the
        // clock and the history must not see the record pass through no node.
        const bool tracking = IsTracking();
        SetTracking(false);
        MakeMainLine(false);
        SetTracking(tracking);
    }
    GoToNode(node, false, -1);
    if (territory && (territory->Set(0).NotEmpty() || territory->Set(1).NotEmpty()))
    {
        if (MovePoint(move) == PASS_MOVE)
        {
            m_endTerritory = std::make_unique<TerritorySets>(*territory);
            m_endTerritoryNode = node;
        }
        else
            m_endTerritory.reset();
    }
    if (Clock().GetState() == GameClock::Running && IsGameOver())
    {
        RunClock(false);
        if (MovePoint(move) != RESIGN_MOVE)
        {
            // The counting goes into an empty node after the last move.
            const Node last = node.NewFirstChild(true);
            if (last)
            {
                GoToNode(last, false, -1);
                node = last;
            }
        }
        if (const TerritorySets* end = EndTerritory(node))
        {
            const GoBoard& board = GetBoard();
            PointSet dead = PointSet::Intersection(end->Set(0), board.Stones(WHITE));
            dead |= PointSet::Intersection(end->Set(1), board.Stones(BLACK));
            SetPointSetOrDelete(node, Prop::DS, dead);
            node.NoteChanged();
            UpdateTerritory(false, false);
            // The territory is the passing player's judgement. Where it keeps alive a group
            // that dies whatever it does, its count is no finished count: the position and its
            // value stay for the user's count, and no result names a winner.
            int32_t score = 0;
            bool computed = false;
            if (IsFinishedCount())
                WriteResult(IsOnMainLine());
            else if (GetScore(true, score, computed))
                node.SetIntProp(Prop::V, score);
        }
        else
            UpdateTerritory(true, false);
    }
    return node;
}

UnsettledCount GameContest::FindUnsettled() const
{
    const Node current = GetCurrentNode();
    if (!current)
        return {UnsettledCount::NoCount, 0};
    const GoBoard& board = GetBoard();
    PointSet listed, dead, territory, other;
    current.GetPointSetProp(Prop::DS, listed);
    for (PointSetIterator it(listed); it.NotDone(); ++it)
        if (board.IsOnBoard(*it) && !board.IsEmpty(*it))
            board.AddStonesToSet(*it, dead);
    current.GetPointSetProp(Prop::TB, territory);
    current.GetPointSetProp(Prop::TW, other);
    // A count that gives up a group with two eyes or in seki, or keeps a hopeless group alive,
    // is a misjudgement, not a count.
    const ReadingBoard reading(board);
    PointSet smallestHopeless;
    for (int colour : {BLACK, WHITE})
        for (const StoneGroup& group : GroupsOf(board, colour))
        {
            if (dead.ContainsAll(group.stones)
                && (HasTwoEyes(board, group, colour, dead) || IsSeki(reading, group, colour)))
                return {UnsettledCount::GivenUpAlive, group.stones.First()};
            if (group.stones.Overlaps(dead) || !IsHopeless(board, reading, group, colour, dead))
                continue;
            if (smallestHopeless.IsEmpty() || group.stones.Count() < smallestHopeless.Count())
                smallestHopeless = group.stones;
        }
    // Open ground: a point that is no one's and has no stone beside it is a part of the board
    // still to be played, not a dame, unless it lies in one side's area (as the first guess of
    // the dead stones finds it): the count then got a group there wrong. Of the hopeless
    // groups, the smallest comes first: a larger one may count as hopeless only because a
    // smaller one of the other side spoils its eye space.
    const PointSet owned = PointSet::Union(territory, other);
    int open = 0;
    for (PointSetIterator it(board.EmptyPoints()); it.NotDone(); ++it)
    {
        if (owned.Contains(*it) || !IsOpenPoint(board, *it))
            continue;
        PointSet intruders;
        if (FindDeadStones(*it, false, intruders) == EMPTY)
            return {UnsettledCount::OpenGround, *it};
        open = open ? open : *it;
    }
    if (smallestHopeless.NotEmpty())
        return {UnsettledCount::CountedAlive, smallestHopeless.First()};
    // A dead stone is its opponent's point. One left on ground of no one's, beside a living
    // stone of its own colour, is a guess at odds with itself.
    for (PointSetIterator it(dead); it.NotDone(); ++it)
        if (!(board.GetColour(*it) == BLACK ? other : territory).Contains(*it))
            return {UnsettledCount::DeadOnNoOnesGround, *it};
    if (open)
        return {UnsettledCount::OpenGround, open};
    // A block the count keeps alive that the opponent, moving first, takes by force with
    // stones the count keeps alive is no settled stone: one in atari, or one short of
    // liberties with no eye of its own to hold. Where it touches only stones the count gives
    // up, their taking it is a part of their dying, and the ground stays the block's owner's.
    for (PointSetIterator it(PointSet::Union(board.Stones(BLACK), board.Stones(WHITE))); it.NotDone(); ++it)
    {
        if (dead.Contains(*it) || !board.IsAnchor(*it) || board.NumLibertiesQuiet(*it) > 2
            || !TouchesLivingOpponent(board, *it, dead))
            continue;
        int budget = 5000;
        if (CanCapture(reading, *it, 40, budget))
            return {UnsettledCount::CountedAlive, *it};
    }
    return {};
}

bool GameContest::IsResultWithheld() const
{
    return GetCurrentNode() && EndTerritory(GetCurrentNode()) && IsGameOver() && !HasText(GameInfoNode(), Prop::RE)
        && !IsFinishedCount();
}

const TerritorySets* GameContest::EndTerritory(Node end) const
{
    // The territory counts only where it came with one of the two passes that ended the game:
    // one that came with an earlier pass, of this game or of another, judged another position.
    int passes = 0;
    for (Node n = end; n && passes < 2; n = n.Parent())
        if (n.HasMove())
        {
            if (n == m_endTerritoryNode)
                return m_endTerritory.get();
            ++passes;
        }
    return nullptr;
}

bool GameContest::WriteResult(bool force, WideString* text)
{
    int32_t score = 0;
    bool computed = false;
    const Node current = GetCurrentNode();
    if (!current || !GetScore(true, score, computed))
        return false;
    current.SetIntProp(Prop::V, score);
    WideString result;
    SearchValueToText(score, result, 16, true);
    if (text)
        *text = result;
    const Node info = GameInfoNode();
    if (!force && HasText(info, Prop::RE))
        return true;
    info.SetTextProp(Prop::RE, result);
    info.NoteChanged();
    return true;
}

bool GameContest::StartPlayerToMove()
{
    const int c = GetColorToPlay();
    if (Clock().GetState() != GameClock::Running || !HasPlayer(c) || IsGameOver())
        return false;
    Player* p = m_players[c].get();
    p->CancelTask();
    SetClockDeduction(c);
    const bool resign = p->ShouldResign(GetCurrentNode());
    PlayerMoveTask task(GetBoard(), c, Clock(), GetOption(Opt::KeepAllMoveTrees) != 0, resign, false, false);
    task.SetContinueInBackground(GetOption(Opt::ComputeOppTime) != 0);
    p->PostTask(task);

    // The name the player was chosen by, as UserInterface::SetPlayer records it: not a GTP
    // engine's own name and version, which may or may not have arrived by now.
    WideString name;
    p->GetDisplayName(name);
    const Node info = GameInfoNode();
    const int prop = c == WHITE ? Prop::PW : Prop::PB;
    if (!name.IsEmpty() && info && !info.HasProp(prop))
    {
        info.SetTextProp(prop, name);
        info.NoteChanged();
    }
    return true;
}

void GameContest::SetClockDeduction(int colour)
{
    // A computer's move is charged its overhead on top of the thinking time; the user's
    // moves (colour 0) are charged nothing extra.
    const int overhead = GetOption(Opt::MSecOverhead);
    for (int c : {BLACK, WHITE})
        Clock().SetMoveAmount(c, c == colour ? overhead : 0);
}

Node GameContest::GameInfoNode() const
{
    const Node current = GetCurrentNode();
    for (Node n = current; n; n = n.Parent())
    {
        if (n.IsRoot() || !n.HasPropertyList())
            continue;
        for (PropertyList::Iterator it(n.GetPropertyList()); it; it.Next())
            if ((*it)->Flags() & PropFlag::GameInfo)
                return n;
    }
    return current ? current.Root() : Node();
}
