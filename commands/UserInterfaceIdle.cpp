// UserInterface idle processing: the throttled idle pass, the computer's or problem's answer
// move, automatic replay, the end-of-game prompt of guess mode, the whole-game analysis job
// and the problem outcome marks.
#include "commands/UserInterface.h"

#include <algorithm>

#include "commands/Command.h"
#include "commands/IdleCommands.h"
#include "commands/LabelConversion.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/ProblemReplies.h"
#include "records/Property.h"

namespace {

// Idle work runs at most once per this many milliseconds, the game-tree idle update once per
// TreeUpdateInterval.
constexpr int IdleInterval = 100;
constexpr int TreeUpdateInterval = 500;
// Whole-game analysis up to this time per position asks for a position analysis, above it
// for a move.
constexpr int AnalysisByPositionLimit = 5000;

} // namespace

// Steps run in a fixed order, and the first exception ends the pass: the catch reports it, and the
// steps after it wait for a later call. Message boxes shown here hold up the rest of the pass
// until answered.
void UserInterface::OnIdle()
{
    try
    {
        int now = GetClockMSec();
        // A clock reading below the last one would keep putting idle work off until the clock
        // caught up, so both ticks start again from zero.
        if (now < m_lastIdleTick)
        {
            m_lastIdleTick = 0;
            m_lastTreeUpdateTick = 0;
        }
        // With a last pass at 1000, a call at 1099 gives 999 < 1000 and is put off, while one at
        // 1100 runs. The result is kept in a member because IdleWorkWaits reads it to tell that a
        // further pass is owed.
        m_idlePassPutOff = now - IdleInterval < m_lastIdleTick;
        if (m_idlePassPutOff)
            return;
        // Set before the work starts, so a pass that throws still uses up its interval and is not
        // retried at once.
        m_lastIdleTick = now;

        OfferLabelConversion();
        // Comes before IdleStep, so a player with a pending error is removed before results are
        // polled.
        ShowPlayerErrors();
        IdleStep();

        if (IsTourneyRunning() && GetCurrentGame() && m_record.IsGameOver())
            NextTourneyGame();

        // The next step is timed from this pass, not from the moment the step was due, so a late
        // pass does not cause a burst of catching-up steps. The clamp keeps the speed index within
        // the three options that start at AutoReplaySpeedSlow.
        if (m_autoReplay && m_nextReplayStep <= now)
        {
            if (AutoReplayStep())
                m_nextReplayStep = now + (m_solutionReplay ? GetOption(Opt::SolutionSpeed)
                                                           : GetOption(Opt::AutoReplaySpeedSlow + std::clamp(m_replaySpeed, 0, 2)));
            else
                StopAutoReplay();
        }

        // Asked for only now, since the steps above may have moved to another node or game.
        Node current = GetCurrentGame();
        if (current && !current.HasChild() && current != m_lastPromptedLeaf && IsGuessing())
        {
            // Noted before asking, so that declining, or having no next game, does not bring the
            // question back on every pass while this leaf stays current.
            m_lastPromptedLeaf = current;
            // Without another game to go on with (one game in the list) there is nothing to ask.
            auto next = MakeGoToNextGameCmd(this, false, false, true);
            if (IsEnabled(*next) && ShowMessage(597, MsgBox::OkCancelQuestion) == MsgBox::Ok)
            {
                // Forgotten on OK, so coming back to this leaf later asks again.
                m_lastPromptedLeaf = Node();
                Perform(*next);
            }
        }

        // One position is started at a time; the next waits until the record has no task running.
        if (IsAnalyzingGame() && !m_record.HasRunningTask())
            GameAnalysisStep();

        if (now - TreeUpdateInterval >= m_lastTreeUpdateTick)
        {
            m_lastTreeUpdateTick = now;
            UpdateInfoTree(true);
        }
    }
    catch (...)
    {
        ReportFailure(false, "UserInterface::OnIdle", "mwcmd", __LINE__);
    }
}

// True while a further idle pass has something to do without new user input: a pass was put off,
// or a replay, analysis, tourney or task is under way.
bool UserInterface::IdleWorkWaits()
{
    return m_idlePassPutOff || m_autoReplay || IsAnalyzingGame() || IsTourneyRunning() || m_record.HasRunningTask();
}

std::optional<std::chrono::steady_clock::time_point> UserInterface::NextIdleWorkDue()
{
    GameClock& clock = m_record.Clock();
    if (clock.GetState() != GameClock::Running)
        return std::nullopt;
    // The time left as of now: the mover's shown second changes once it falls below the
    // whole second under it, and the clock's state when it falls below 0. A time already
    // below 0, or none, shows no change.
    clock.ChargeElapsed();
    const int left = clock.GetTimeLeft(clock.GetColorToMove());
    if (left < 0)
        return std::nullopt;
    // With 5300 left the wait is 301 ms, which brings the time to 4999 and the shown second from 5
    // to 4. The added 1 matters at exact seconds: 5000 left waits 1 ms instead of 0, and 0 left
    // waits until the time is below 0.
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(left % 1000 + 1);
}

// One step of automatic replay; false when the replay cannot go on.
bool UserInterface::AutoReplayStep()
{
    // In solution replay the trainer's reply is played for whichever colour is to play, so both
    // sides of the line are replayed. No reply, or a move that cannot be added, ends it.
    if (m_solutionReplay)
    {
        Node current = GetCurrentGame();
        uint32_t answer = current ? ChooseProblemReply(current, m_record.GetColorToPlay(),
                                                       GetOption(Opt::RandomChoice) != 0)
                                  : 0;
        if (!answer)
            return false;
        Node node = m_record.AddMove(answer, false, nullptr, nullptr, nullptr);
        if (!node)
            return false;
        m_record.GoToNode(node, false, -1);
        // Answered for the node just reached, so the replay stops together with the last move and
        // not one interval later.
        return node.HasChild();
    }
    if (GetOption(Opt::AutoReplayFind))
    {
        auto find = MakeFindAgainCmd(this, false);
        if (Perform(*find))
            return true;
        ShowMessage(502, MsgBox::ErrorIcon);
        return false;
    }
    auto next = MakeGoInDirectionCmd(this, Direction::FirstChild);
    Perform(*next);
    // Asked after the step has been taken, so it tells whether another step can follow; the last
    // move is still shown.
    return IsEnabled(*next);
}

// Each call takes one node from the waiting list, moves it to the analysed list and starts its
// analysis. The job lasts as long as either list holds a node.
void UserInterface::GameAnalysisStep()
{
    if (m_nodesToAnalyse.IsEmpty())
    {
        if (m_analysisRepeats)
        {
            // Each repeated round gives three times the time: 2000 ms becomes 6000, which is above
            // AnalysisByPositionLimit, so that round asks for moves instead of position analyses.
            m_analysisTime *= 3;
            // The waiting list is empty here, so the swap makes the analysed nodes the next
            // round's work and leaves an empty list to collect them again.
            std::swap(m_nodesToAnalyse, m_analysedNodes);
        }
        else
            m_analysedNodes.Clear();
        // Both lists are empty now, so IsAnalyzingGame turns false and this last call only
        // redraws.
        if (m_nodesToAnalyse.IsEmpty())
        {
            m_record.Refresh();
            RefreshViews();
            return;
        }
    }
    Node node(m_nodesToAnalyse.PopFront());
    // Keeps IsAnalyzingGame true while the last node is being analysed, when the waiting list is
    // already empty.
    m_analysedNodes.Append(node.Handle());
    m_record.GoToNode(node, false, -1);
    AfterNavigate(false);
    m_record.Refresh();
    UpdateInfoTree(false);
    RefreshViews();
    if (GetOption(Opt::PlayerUsesLibrary))
        GetLibraryGames(m_board.Size(), true);
    // Must follow GoToNode, because the slot is chosen by the colour to play in the position
    // reached.
    int slot = PrepareAnalysisPlayer(WideString());
    if (m_analysisTime <= AnalysisByPositionLimit)
        m_record.AnalyzePosition(slot, false, m_analysisTime);
    else
        m_record.RequestMove(slot, m_analysisTime, true, false);
}

void UserInterface::IdleStep()
{
    Node current = GetCurrentGame();
    // PollResults stands first so that results are collected even when there is no current game.
    bool play = m_record.PollResults() && current;
    if (!play && IsSolvingProblems() && !m_navigationByte && !m_solutionReplay && current)
    {
        int reply = GetProblemReplyColor();
        // The reply is only tested for existence here; it is not handed to PlayComputerMove.
        // Without the test a move would be asked for in positions where the problem has no answer.
        play = m_record.GetColorToPlay() == reply &&
               ChooseProblemReply(current, reply, GetOption(Opt::RandomChoice) != 0) != 0;
    }
    if (play)
    {
        PlayComputerMove();
        SaveAfterMove();
    }
    // The move just played may have changed the current node, and the outcome is judged on the
    // position after it.
    current = GetCurrentGame();
    if (IsSolvingProblems() && !m_navigationByte && !m_solutionReplay && current)
    {
        // This is reached on every pass while the node stays current. The mark methods add nothing
        // once the root carries their mark, so the file is set modified only once.
        switch (GetProblemStatus(current))
        {
        case 3:
            MarkProblemMissed(current);
            break;
        case 2:
            MarkProblemSolved(current);
            break;
        default:
            break;
        }
    }
}

void UserInterface::SaveAfterMove()
{
    if (m_record.Clock().GetState() != GameClock::Running || !GetOption(Opt::SaveEachMove) || m_saveEachMoveFailed)
        return;
    // One failed save turns saving after moves off until a new game clears the byte.
    if (!SaveGameAs(-1))
        m_saveEachMoveFailed = 1;
}

void UserInterface::ShowPlayerErrors()
{
    for (int slot = 0; slot < 3; ++slot)
    {
        Player* player = m_record.GetPlayer(slot);
        if (!player)
            continue;
        int32_t code = player->TakePendingError();
        if (!code)
            continue;
        WideString text;
        player->GetErrorText(code, text);
        ShowMessageText(text, MsgBox::ErrorIcon);
        // The player supplies its own error text, so it is removed last, and the pointer is not
        // used after this call.
        m_record.RemovePlayer(slot);
    }
}

// Only stores the job; the first position is taken up by a later idle pass.
void UserInterface::StartGameAnalysis(int milliseconds, bool repeat, const CellList& nodes)
{
    m_analysisTime = milliseconds;
    m_analysisRepeats = repeat;
    m_nodesToAnalyse.CopyFrom(nodes);
}

// Both lists must go: a node left in either keeps the job alive, and with repeat on, the analysed
// ones would start a new round. A task already running is not stopped here.
void UserInterface::StopGameAnalysis()
{
    m_nodesToAnalyse.Clear();
    m_analysedNodes.Clear();
}

bool UserInterface::IsAnalyzingGame() const
{
    return !m_nodesToAnalyse.IsEmpty() || !m_analysedNodes.IsEmpty();
}

int UserInterface::PrepareAnalysisPlayer(const WideString& name)
{
    if (GetOption(Opt::PlayerUsesLibrary))
        GetLibraryGames(m_board.Size(), m_board.MoveNumber() <= 30);
    int toPlay = m_record.GetColorToPlay();
    // The colour to play comes first, then the other colour (1 ^ 3 is 2, 2 ^ 3 is 1), then slot 0.
    // The first slot holding an own engine is reused; otherwise a new player goes into slot 0.
    const int slots[] = {toPlay, toPlay ^ 3, 0};
    for (int slot : slots)
        if (Player* player = m_record.GetPlayer(slot); player && player->IsOwnEngine())
            return slot;
    m_record.RunClock(false);
    std::shared_ptr<Player> player;
    for (auto& factory : m_factories)
    {
        player = factory->CreatePlayer(m_board, &m_record, 0, ENGINE_PLAYER_KIND, name, GetBoardView());
        if (player)
            break;
    }
    m_record.SetPlayer(0, player);
    return 0;
}

namespace {

// Adds a problem-outcome mark to the root of node's game unless the root has CH.
bool MarkProblemRoot(Node node, int number)
{
    Node root = node.Root();
    if (root.HasProp(Prop::CH))
        return false;
    GameChangeGuard guard(root);
    Property* mark = Property::Create(number);
    // The root takes over the property only when AddProp succeeds, so on failure it is freed here;
    // deleting null does nothing.
    if (!mark || !root.AddProp(mark))
    {
        delete mark;
        return false;
    }
    return true;
}

} // namespace

void UserInterface::MarkProblemMissed(Node node)
{
    // A root with CH gets no HO, so a miss after a solution leaves no mark. The other way round
    // both marks stand: MarkProblemSolved still adds CH to a root with HO.
    if (node && !node.Root().HasProp(Prop::HO) && MarkProblemRoot(node, Prop::HO))
        SetFileModified(true);
}

void UserInterface::MarkProblemSolved(Node node)
{
    if (node && MarkProblemRoot(node, Prop::CH))
        SetFileModified(true);
}

GamesArray* UserInterface::GetLibraryGames(int boardSize, bool load)
{
    if (!GetOption(Opt::PlayerUsesLibrary) || !m_tabs)
        return nullptr;
    if (boardSize == 9)
    {
        GamesArray& games = m_tabs->GlobalGames();
        if (load && games.Count() == 0)
            LoadBuiltInCollection(9);
        return &games;
    }
    // Sizes other than 9 need at least 13 and use the library tab; 10 to 12 and those below 9 have
    // no library games.
    if (boardSize < 13)
        return nullptr;
    int tab = m_tabs->FindTabOfKind(TabKind::Library);
    if (tab < 0)
        return nullptr;
    GamesArray* games = m_tabs->TabGames(tab);
    if (load && games && games->Count() == 0)
        LoadGamesTab(tab, false);
    // Asked for again instead of returning the pointer fetched before the load.
    return m_tabs->TabGames(tab);
}

namespace {

// The numbers of a list, each after a space.
void AppendNumbers(WideString& text, const CellList& numbers)
{
    for (uint32_t n : numbers)
    {
        text += u' ';
        text.AppendInt(static_cast<int>(n));
    }
}

// One line of the summary: the none text, or the heading text followed by the numbers; then
// an empty line.
void AppendSummaryLine(WideString& text, int noneId, int headingId, const CellList& numbers)
{
    if (numbers.IsEmpty())
        text += WideString(noneId);
    else
    {
        text += WideString(headingId);
        AppendNumbers(text, numbers);
    }
    text += u"\n\n";
}

} // namespace

void UserInterface::OfferLabelConversion()
{
    // Without a current game the byte stays set, so the offer waits until there is one.
    if (!m_labelEditorClosed || !GetCurrentGame())
        return;
    m_labelEditorClosed = 0;
    if (!GetOption(Opt::ConvertLabels))
        return;
    Node current = GetCurrentGame();
    const bool autoConnect = GetOption(Opt::ConvertLabelsAuto) != 0;
    LabelConversionReport report;
    // A trial run that only fills the report for the question; the same call with true makes the
    // moves once the user agrees.
    if (!ConvertLabelsToMoves(m_board, current, m_record.GetColorToPlay(), false, autoConnect, report, nullptr))
        return;

    WideString question(3261);
    question += u"\n\n";
    AppendSummaryLine(question, 3262, 3263, report.duplicates);
    AppendSummaryLine(question, 3264, 3265, report.illegal);
    // Connections have no text for an empty list, so their line is left out altogether.
    if (!report.connections.IsEmpty())
    {
        question += WideString(3266);
        AppendNumbers(question, report.connections);
        question += u"\n\n";
    }
    AppendSummaryLine(question, 3267, 3268, report.missing);
    question += WideString(3269);
    if (ShowMessageText(question, MsgBox::YesNoQuestion) != MsgBox::Yes)
        return;

    Node last;
    bool converted = false;
    {
        // The block ends the guard's scope once the tree has been changed, before the file is
        // marked and the view moves to the last new node.
        GameChangeGuard guard(current);
        converted = ConvertLabelsToMoves(m_board, current, m_record.GetColorToPlay(), true, autoConnect, report, &last);
    }
    if (converted && last)
    {
        SetFileModified(true);
        m_record.GoToNode(last, false, -1);
    }
    m_record.Refresh();
    UpdateInfoTree(false);
}

// ---- The problem trainer's rules

uint32_t UserInterface::ChooseProblemReply(Node node, int colour, bool randomChoice)
{
    uint32_t move = 0;
    // Folds the success flag into the move, so callers can treat 0 as no reply.
    return ::ChooseProblemReply(node, colour, randomChoice, move) ? move : 0;
}

int UserInterface::GetProblemStatus(Node node)
{
    // The leading :: reaches the free function; without it this method would call itself without
    // end.
    return ::GetProblemStatus(node);
}

// ---- The computer's move

bool UserInterface::PlayComputerMove()
{
    auto play = MakePlayComputerMoveCmd(this);
    return Perform(*play);
}

// ---- The options

void UserInterface::ApplyOptions()
{
    auto options = MakeOptionsCmd(this);
    Perform(*options);
}
