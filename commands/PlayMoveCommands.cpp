// Play commands that put a move on the board: the user's move, the computer's move or the
// problem's answer, and pass.
#include "commands/PlayCommands.h"

#include "commands/ServerCommands.h"

#include <chrono>
#include <thread>

#include "board/Point.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

// A game between two programs in a tourney tab that ended by passes: nobody marks dead
// stones there, so the game is counted as the scoring mode starts a count (territory from
// above, dead stones guessed) and its result written, unless it has one.
// A game of two programs in a tourney tab, the series' last game included: the runner
// stops the series as that game starts, yet it is played and ended as the others are.
bool IsProgramsTourneyGame(UserInterface& ui)
{
    GameContest& record = ui.Record();
    return ui.GetCurrentTabKind() == TabKind::Tourney && record.HasPlayer(BLACK) && record.HasPlayer(WHITE);
}

void CountProgramsGame(UserInterface& ui, int move)
{
    GameContest& record = ui.Record();
    if (move == RESIGN_MOVE || !record.IsGameOver() || !IsProgramsTourneyGame(ui))
        return;
    const Node info = record.GameInfoNode();
    WideString result;
    if (!info || (info.GetTextProp(Prop::RE, result) && !result.IsEmpty()))
        return;
    {
        GameChangeGuard guard(record.GetCurrentNode());
        record.UpdateTerritory(true, true);
    }
    // The count is the record's own guess of the dead stones: where it leaves open ground or
    // keeps a hopeless group alive, it names no winner, and the game waits for a count.
    if (!record.IsFinishedCount())
        return;
    GameChangeGuard guard(info);
    record.WriteResult(false);
}

// The messages of a game that ended by passes with a count that settles nothing: it tells the
// user why the game has no result and how to give it one. Open ground is played out first.
constexpr int ResultWithheldMessage = 5947;
constexpr int OpenGroundMessage = 5967;

// Enters the scoring mode at the end of a game by passes, or after an analysis of the
// position, as Score does (a game without a count gets the first guess of one). A game that
// passes ended and left without a result whose count settles nothing is told of, the same
// words whoever's pass ended it; a game that goes on is not.
void StartScoring(UserInterface& ui)
{
    SetMouseModeCmd score(&ui, MouseMode::Score);
    ui.Perform(score);
    GameContest& record = ui.Record();
    const Node info = record.GameInfoNode();
    WideString result;
    if (!record.IsGameOver() || !info || (info.GetTextProp(Prop::RE, result) && !result.IsEmpty()))
        return;
    const UnsettledCount unsettled = record.FindUnsettled();
    if (unsettled.kind == UnsettledCount::OpenGround)
    {
        WideString point;
        PointToDisplayText(unsettled.point, point);
        PostError(PendingError(OpenGroundMessage, point, PendingError::Information), true);
    }
    else if (unsettled.kind != UnsettledCount::Settled)
        PostError(PendingError(ResultWithheldMessage, PendingError::Information), true);
}

// The valueless mark of a node reached by a right guess, so it counts once.
constexpr int RightGuessProp = 236;

void CountRightGuess(Node node)
{
    if (node.HasProp(RightGuessProp))
        return;
    SetOption(Opt::GuessRight, GetOption(Opt::GuessRight) + 1);
    Property* mark = Property::Create(RightGuessProp);
    if (mark && !node.AddProp(mark))
        delete mark;
}

} // namespace

// ---- PlayMoveCmd

PlayMoveCmd::PlayMoveCmd(UserInterface* ui, int point, int colour, bool allowIllegal, bool markBlock, bool replace)
    : Command(ui, CmdFlag::None), m_point(point), m_colour(colour), m_allowIllegal(allowIllegal),
      m_markBlock(markBlock), m_replace(replace)
{
}

bool PlayMoveCmd::Perform()
{
    GameContest& record = m_owner->Record();
    if (IsEndOfFinishedServerGame(*m_owner) && m_point != NO_MOVE)
    {
        m_owner->Beep(0);
        return false;
    }
    Node current = record.GetCurrentNode();
    if (m_replace && current && current.Parent())
    {
        // "Add Alternate Move": the move goes beside the current node, not below it.
        GameRecordSyncGuard guard(record, false, false);
        record.GoToNode(current.Parent(), false, -1);
    }
    bool created = false;
    bool gameOver = false;
    if (record.PlayMove(m_point, m_colour, m_allowIllegal, m_owner->IsGuessingOrSolving(), &created, &gameOver))
    {
        if (m_owner->IsGuessing())
            CountRightGuess(record.GetCurrentNode());
        if (created)
        {
            m_owner->SetFileModified(true);
            if (m_owner->IsAutoReplay())
                m_owner->StopAutoReplay();
        }
        m_owner->AfterNavigate(false);
        if (gameOver && !m_owner->IsTourneyRunning())
            StartScoring(*m_owner);
        return true;
    }
    GoBoard& board = m_owner->DisplayBoard();
    if (!board.IsOnBoard(m_point))
        return true;
    // While the computer is to play, the user's click is no move of theirs and no mark either:
    // the record changes only by a mark mode the user chose.
    if (!record.IsMoveAllowed(m_point, record.GetColorToPlay(), true))
    {
        m_owner->Beep(0);
        return false;
    }
    if (board.IsOccupied(m_point))
    {
        // A click on a stone where no move is allowed toggles a triangle on it.
        MarkPointCmd probe(m_owner, m_point, m_point, false, false, m_markBlock, false, false, Prop::TR);
        MarkPointCmd mark(m_owner, m_point, m_point, probe.AddsMark(), false, m_markBlock, false, false, Prop::TR);
        m_owner->Perform(mark);
        return true;
    }
    m_owner->Beep(0);
    return false;
}

bool PlayMoveCmd::GetName(NarrowString& out)
{
    return WriteName(out, "PlayMoveCmd");
}

// ---- PlayComputerMoveCmd

PlayComputerMoveCmd::PlayComputerMoveCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool PlayComputerMoveCmd::PlayProblemReply(Node node)
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    if (!ui.IsSolvingProblems() || ui.GetNavigationByte() || ui.IsSolutionReplay())
        return false;
    int reply = ui.GetProblemReplyColor();
    if (record.GetColorToPlay() != reply)
        return false;
    uint32_t move = ui.ChooseProblemReply(node, reply, GetOption(Opt::RandomChoice) != 0);
    if (!move)
        return false;
    int delay = GetOption(node.HasProp(Prop::C) ? Opt::DelayAtComment : Opt::DelayNoComment);
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    Node answer = record.AddMove(move, true, nullptr, nullptr, nullptr);
    if (!answer)
        return false;
    record.GoToNode(answer, false, -1);
    return true;
}

bool PlayComputerMoveCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    Node before = record.GetCurrentNode();
    bool moved = false;
    bool attention = false;
    int move = NO_MOVE;
    if (record.ApplyResult(moved, attention, move))
    {
        if (moved && GetOption(Opt::BeepAfterComputerMove) != 0)
            ui.Beep(1);
        if (moved && attention)
            CountProgramsGame(ui, move);
        ui.SetFileModified(true);
    }
    else
        PlayProblemReply(before);

    if (record.GetCurrentNode() != before)
        ui.AfterNavigate(false);
    const bool tourney = ui.IsTourneyRunning() || IsProgramsTourneyGame(ui);
    if (attention)
    {
        if (!tourney)
            StartScoring(ui);
        return true;
    }
    if (!tourney && GetOption(Opt::ShowPassResignDialog) != 0 && (move == PASS_MOVE || move == RESIGN_MOVE))
    {
        Node played = record.GetCurrentNode();
        int colour = played && played.HasMove() ? MoveColour(played.GetMove()) : (record.GetColorToPlay() ^ 3);
        WideString text;
        record.GetPlayerText(colour, text);
        if (move == RESIGN_MOVE)
        {
            record.StopClock();
            PostError(PendingError(549, text, 0), true);
        }
        else
            PostError(PendingError(561, text, 0), true);
    }
    return true;
}

void PlayComputerMoveCmd::AfterPerform()
{
    if (m_owner->IsAnalyzingGame())
        m_owner->UpdateInfoTree(false);
    else
        Command::AfterPerform();
}

bool PlayComputerMoveCmd::GetName(NarrowString& out)
{
    return WriteName(out, "PlayComputerMoveCmd");
}

// ---- PlayPassCmd

PlayPassCmd::PlayPassCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool PlayPassCmd::IsEnabled()
{
    GameContest& record = m_owner->Record();
    return record.IsMoveAllowed(PASS_MOVE, record.GetColorToPlay(), false) && !record.IsGameOver()
        && !IsObservingServerGame(*m_owner);
}

bool PlayPassCmd::Perform()
{
    PlayMoveCmd pass(m_owner, PASS_MOVE, m_owner->Record().GetColorToPlay(), false, false, false);
    return m_owner->Perform(pass);
}

bool PlayPassCmd::GetName(NarrowString& out)
{
    return WriteName(out, "PlayPassCmd");
}
