// Play commands around the moves: resignation, adjournment, players, clock and time, the end
// of a game by scoring, taking back moves while playing and stopping what runs.
#include "commands/PlayCommands.h"

#include "board/Point.h"
#include "board/SearchValue.h"
#include "commands/MarkupCommands.h"
#include "commands/ServerCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

bool PassAllowed(GameContest& record)
{
    return record.IsMoveAllowed(PASS_MOVE, record.GetColorToPlay(), false);
}

bool RootHasResult(Node node)
{
    return node && node.Root().HasProp(Prop::RE);
}

// The names of the two sides as the game-information node gives them.
WideString PlayerName(GameContest& record, int colour)
{
    WideString name;
    if (Node info = record.GameInfoNode())
        info.GetTextProp(colour == WHITE ? Prop::PW : Prop::PB, name);
    return name;
}

} // namespace

// ---- ResignCmd

ResignCmd::ResignCmd(UserInterface* ui) : Command(ui, CmdFlag::ChangesGame) {}

bool ResignCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    if (!current || RootHasResult(current) || IsObservingServerGame(*m_owner))
        return false;
    return PassAllowed(m_owner->Record()) || m_owner->GetServerGame() != nullptr;
}

bool ResignCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return false;
    if (ServerLink* server = m_owner->GetServerGame())
    {
        server->Resign();
        return true;
    }
    Node info = record.GameInfoNode();
    if (!info.HasProp(Prop::RE))
    {
        GameChangeGuard guard(info);
        // The side to move resigns.
        info.SetTextProp(Prop::RE, WideString(record.GetColorToPlay() == BLACK ? u"W+R" : u"B+R"));
    }
    record.RunClock(false);
    record.DetachGame(current.Root());
    return true;
}

bool ResignCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ResignCmd");
}

// ---- AdjournCmd

AdjournCmd::AdjournCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool AdjournCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    if (!current || RootHasResult(current) || IsObservingServerGame(*m_owner))
        return false;
    // On a server the adjournment is asked for whoever is to move, as a resignation is.
    return PassAllowed(m_owner->Record()) || m_owner->GetServerGame() != nullptr;
}

bool AdjournCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return true;
    record.StopClock();
    if (ServerLink* server = m_owner->GetServerGame())
        server->Adjourn(current, false);
    else
        record.DetachGame(current.Root());
    return true;
}

bool AdjournCmd::GetName(NarrowString& out)
{
    return WriteName(out, "AdjournCmd");
}

// ---- ComputerPlayerCmd

ComputerPlayerCmd::ComputerPlayerCmd(UserInterface* ui, bool black, bool white)
    : Command(ui, CmdFlag::None), m_black(black), m_white(white)
{
}

bool ComputerPlayerCmd::IsChecked()
{
    GameContest& record = m_owner->Record();
    return record.HasPlayer(BLACK) == (m_black != 0) && record.HasPlayer(WHITE) == (m_white != 0);
}

bool ComputerPlayerCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    const bool wanted[3] = {false, m_black != 0, m_white != 0};
    for (int colour : {BLACK, WHITE})
    {
        if (record.HasPlayer(colour) == wanted[colour])
            continue;
        WideString name = PlayerName(record, colour);
        int kind = wanted[colour] ? ui.FindPlayerKind(name) : 0;
        if (wanted[colour] && kind == 0)
        {
            // The built-in engine, under its own name when the game names no player.
            kind = 1;
            if (name.IsEmpty())
                ui.GetPlayerKindName(1, false, name);
        }
        ui.SetPlayer(colour, kind, name);
    }
    if (!m_black && !m_white)
        return true;
    int mainMinutes = 0;
    int stones = 0;
    int periodMinutes = 0;
    GetTimeOption(ui.DisplayBoard().Size(), GetOption(Opt::TimeSpeed), mainMinutes, stones, periodMinutes);
    for (int colour : {BLACK, WHITE})
        if (wanted[colour] && record.Clock().GetTimeLeft(colour) == -1)
            ui.SetTimeControl(colour, mainMinutes, stones, periodMinutes);
    record.MarkGameInPlay(record.GetCurrentNode(), 0);
    record.RunClock(true);
    return true;
}

bool ComputerPlayerCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ComputerPlayerCmd");
}

// ---- ToggleComputerPlayerCmd

ToggleComputerPlayerCmd::ToggleComputerPlayerCmd(UserInterface* ui, int colour)
    : Command(ui, CmdFlag::None), m_colour(colour)
{
}

bool ToggleComputerPlayerCmd::IsChecked()
{
    return m_owner->Record().HasPlayer(m_colour);
}

bool ToggleComputerPlayerCmd::Perform()
{
    GameContest& record = m_owner->Record();
    bool black = record.HasPlayer(BLACK);
    bool white = record.HasPlayer(WHITE);
    if (m_colour == BLACK)
        black = !black;
    else if (m_colour == WHITE)
        white = !white;
    ComputerPlayerCmd players(m_owner, black, white);
    return m_owner->Perform(players);
}

bool ToggleComputerPlayerCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ToggleComputerPlayerCmd");
}

// ---- ResumePlayCmd

ResumePlayCmd::ResumePlayCmd(UserInterface* ui, bool tourneyTab) : Command(ui, CmdFlag::None), m_tourneyTab(tourneyTab)
{
}

bool ResumePlayCmd::IsEnabled()
{
    return m_owner->Record().Clock().GetState() != GameClock::Running;
}

bool ResumePlayCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    if (record.Clock().GetState() == GameClock::Stopped)
        for (int colour : {BLACK, WHITE})
        {
            WideString name = PlayerName(record, colour);
            if (int kind = ui.FindPlayerKind(name))
                ui.SetPlayer(colour, kind, name);
        }
    record.MarkGameInPlay(record.GetCurrentNode(), 0);
    record.RunClock(true);
    return true;
}

bool ResumePlayCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ResumePlayCmd");
}

// ---- SetTimeLeftCmd

SetTimeLeftCmd::SetTimeLeftCmd(UserInterface* ui, int blackSeconds, int whiteSeconds, int overtimeStones,
                               int overtimeMinutes)
    : Command(ui, CmdFlag::None), m_blackSeconds(blackSeconds), m_whiteSeconds(whiteSeconds),
      m_overtimeStones(overtimeStones), m_overtimeMinutes(overtimeMinutes)
{
}

bool SetTimeLeftCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return false;
    record.Clock().SetTimeLeft(&current, BLACK, m_blackSeconds * 1000);
    record.Clock().SetTimeLeft(&current, WHITE, m_whiteSeconds * 1000);
    Node root = current.Root();
    root.SetIntProp(Prop::OM, m_overtimeStones);
    root.SetIntProp(Prop::OP, m_overtimeMinutes * 60000);
    m_owner->SetFileModified(true);
    return true;
}

bool SetTimeLeftCmd::GetName(NarrowString& out)
{
    return WriteName(out, "SetTimeLeftCmd");
}

// ---- The words for an unsettled count

WideString UnsettledCountText(const UnsettledCount& unsettled)
{
    int id = 0;
    switch (unsettled.kind)
    {
    case UnsettledCount::OpenGround: id = 5963; break;
    case UnsettledCount::DeadOnNoOnesGround: id = 5964; break;
    case UnsettledCount::CountedAlive: id = 5965; break;
    case UnsettledCount::GivenUpAlive: id = 5966; break;
    case UnsettledCount::Settled:
    case UnsettledCount::NoCount: return WideString();
    }
    WideString point;
    PointToDisplayText(unsettled.point, point);
    WideString text(id);
    text.FillPlaceholder(u'^', point);
    return text;
}

// ---- ScoringDoneCmd

namespace {

// A game opened to be looked at may hold its true result, and a count made on it (after an
// analysis of the position, say) is only an estimate: a different result the record holds
// is replaced only when the user says so. The result of a game just played is the count.
bool MayReplaceRecordedResult(UserInterface& ui, GameContest& record)
{
    const Node info = record.GameInfoNode();
    WideString recorded;
    if (!info || !info.GetTextProp(Prop::RE, recorded) || recorded.IsEmpty())
        return true;
    int32_t score = 0;
    bool computed = false;
    if (!record.GetScore(true, score, computed))
        return true;
    WideString counted;
    SearchValueToText(score, counted, 16, true);
    if (counted == recorded)
        return true;
    WideString question(3298);
    question.FillPlaceholder(u'^', recorded);
    question.FillPlaceholder(u'^', counted);
    return ui.ShowMessageText(question, MsgBox::YesNoQuestion) == MsgBox::Yes;
}

// The question asked before Done writes a count that does not settle the game.
constexpr int UnsettledCountQuestion = 5962;

// A count that does not settle the game is no result: the user is told what is unsettled and
// where, and the count is written only when the user wants it all the same.
bool MayWriteUnsettledCount(UserInterface& ui, GameContest& record)
{
    const UnsettledCount unsettled = record.FindUnsettled();
    if (unsettled.kind == UnsettledCount::Settled)
        return true;
    int32_t score = 0;
    bool computed = false;
    WideString counted;
    if (record.GetScore(true, score, computed))
        SearchValueToText(score, counted, 16, true);
    WideString question(UnsettledCountQuestion);
    question.FillPlaceholder(u'^', UnsettledCountText(unsettled));
    question.FillPlaceholder(u'^', counted);
    return ui.ShowMessageText(question, MsgBox::YesNoQuestion) == MsgBox::Yes;
}

} // namespace

ScoringDoneCmd::ScoringDoneCmd(UserInterface* ui) : Command(ui, CmdFlag::ChangesGame) {}

bool ScoringDoneCmd::Perform()
{
    if (ServerLink* server = m_owner->GetServerGame())
    {
        // Done agrees to the count as the board shows it: the dead groups the server has not
        // removed yet go first.
        server->SendDeadStones(m_owner->GetCurrentGame());
        server->SendDone();
        return true;
    }
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (!current)
        return false;
    // The result is the count of the marked dead stones and the territory around them, never
    // an estimate that an analysis of the position left on the node.
    {
        GameChangeGuard guard(current);
        record.CountFromDeadStones();
        m_owner->StoreCountedScore();
    }
    if (!MayWriteUnsettledCount(*m_owner, record))
        return true;
    // At the end of the main line the counted score replaces any earlier result.
    bool forced = record.IsOnMainLine() && !current.HasChild();
    // "No" to replacing the recorded result ends the count with that result: no box tells a
    // result that was not written.
    bool declined = false;
    if (forced && !record.IsGameInPlay(current))
    {
        forced = MayReplaceRecordedResult(*m_owner, record);
        declined = !forced;
    }
    WideString counted;
    bool written = false;
    {
        GameChangeGuard guard(record.GameInfoNode());
        written = record.WriteResult(forced, &counted);
    }
    record.DetachGame(current.Root());
    m_owner->SetColorToPlay(record.GetColorToPlay());
    // Leaving the scoring mode closes the band that showed the count: the user is told the
    // result that was counted.
    if (written && !declined)
    {
        WideString text(3393);
        text += u": ";
        text += counted;
        m_owner->ShowMessageText(text, 0);
    }
    return true;
}

bool ScoringDoneCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ScoringDoneCmd");
}

// ---- ScoringUndoCmd

ScoringUndoCmd::ScoringUndoCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool ScoringUndoCmd::IsEnabled()
{
    return m_owner->GetPlayMode() == 2;
}

bool ScoringUndoCmd::Perform()
{
    if (ServerLink* server = m_owner->GetServerGame())
    {
        // The guesses go; the groups the server has removed come back at once, and the count
        // with them.
        Node current = m_owner->GetCurrentGame();
        {
            GameChangeGuard guard(current);
            for (int number : {Prop::DS, Prop::TB, Prop::TW})
                current.DeleteProp(number);
            current.SetListProp(Prop::DS, CellList());
            server->SendDeadStones(current);
            m_owner->Record().UpdateTerritory(false, false);
            m_owner->StoreCountedScore();
        }
        m_owner->Record().Refresh();
        return true;
    }
    DeleteAllMarksCmd marks(m_owner, true);
    return m_owner->Perform(marks);
}

bool ScoringUndoCmd::GetName(NarrowString& out)
{
    return WriteName(out, "ScoringUndoCmd");
}

// ---- PlayingUndoCmd

PlayingUndoCmd::PlayingUndoCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}

bool PlayingUndoCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    if (!current || !current.Parent() || current.HasChild() || !current.HasMove() ||
        MovePoint(current.GetMove()) == NO_MOVE || !PassAllowed(m_owner->Record()) || IsObservingServerGame(*m_owner))
        return false;
    // Locally the user's move and the computer's answer go together, so two moves must be there.
    return m_owner->GetServerGame() != nullptr || current.Parent().Parent();
}

bool PlayingUndoCmd::Perform()
{
    if (ServerLink* server = m_owner->GetServerGame())
    {
        server->SendCommand(NarrowString("undoplease"));
        return true;
    }
    if (!IsEnabled())
        return false;
    DeleteMoveCmd answer(m_owner);
    if (!m_owner->Perform(answer))
        return false;
    DeleteMoveCmd own(m_owner);
    return m_owner->Perform(own);
}

bool PlayingUndoCmd::GetName(NarrowString& out)
{
    return WriteName(out, "PlayingUndoCmd");
}

// ---- StopSearchCmd

StopSearchCmd::StopSearchCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}

bool StopSearchCmd::Perform()
{
    UserInterface& ui = *m_owner;
    ui.EditLabel(NO_MOVE, WideString(), true);
    GameContest& record = ui.Record();
    // The server keeps the clocks of a game played there: Escape stops nothing of it, and the
    // game stays in play.
    if (ui.GetServerGame())
        ui.StopGameAnalysis();
    else if (record.IsBusy())
    {
        ui.StopGameAnalysis();
        record.StopClock();
        ui.StopTourney();
    }
    if (ui.PaneHasFocus(15))
        ui.FocusPane(14);
    return true;
}

bool StopSearchCmd::GetName(NarrowString& out)
{
    return WriteName(out, "StopSearchCmd");
}
