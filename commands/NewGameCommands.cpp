// Play commands that start games: a new game in the current tab, and a computer tourney.
#include "commands/PlayCommands.h"

#include <algorithm>

#include "commands/GamesListCommands.h"
#include "commands/StudyCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

// ---- NewGameCmd

NewGameCmd::NewGameCmd(UserInterface* ui, const GameSettings& settings, const WideString& blackName,
                       const WideString& whiteName, const PlayerTime& blackTime, const PlayerTime& whiteTime,
                       const WideString& rules, bool computerTimeOnly, bool recordOnly, bool separateFile)
    : Command(ui, CmdFlag::NoGameNeeded),
      m_settings(settings),
      m_names{WideString(), blackName, whiteName},
      m_times{PlayerTime(), blackTime, whiteTime},
      m_rules(rules),
      m_computerTimeOnly(computerTimeOnly),
      m_recordOnly(recordOnly),
      m_separateFile(separateFile),
      m_keepMode(0)
{
}

// Names and times keep their defaults here: m_recordOnly is 1, so Perform never reaches
// SeatPlayers, which is their only reader.
NewGameCmd::NewGameCmd(UserInterface* ui, bool withView)
    : Command(ui, CmdFlag::NoGameNeeded),
      m_settings(ui->DisplayBoard().Settings()),
      m_computerTimeOnly(1),
      m_recordOnly(1),
      m_separateFile(0),
      m_keepMode(withView)
{
    if (Node current = ui->GetCurrentGame())
    {
        // The rules are read at the root whichever node is current, while the view is looked up
        // from the current node, since it may have been set further up.
        current.Root().GetTextProp(Prop::RU, m_rules);
        if (withView)
            current.FindInheritedListProp(Prop::VW, m_view);
    }
}

bool NewGameCmd::GetName(NarrowString& out)
{
    return WriteName(out, "NewGameCmd");
}

// Analysis, clock, guess mode and label editing of the old game are ended before the new one
// exists. These steps, and lifting the filter, have already taken effect when a later test returns
// false.
bool NewGameCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    ui.StopGameAnalysis();
    record.RunClock(false);
    // Saving after each move starts again with the new game, whatever stopped it before.
    ui.ClearSaveEachMoveFailed();
    if (ui.IsGuessing())
    {
        GuessNextMoveCmd leaveGuessing(&ui);
        ui.Perform(leaveGuessing);
    }
    ui.EditLabel(NO_MOVE, WideString(), false);
    // The new game must show in the list, whatever the filter.
    FilterGamesCmd unfiltered(&ui, false, false);
    ui.Perform(unfiltered);

    GamesTabs* tabs = ui.Tabs();
    const int tab = ui.GetCurrentTab();
    if (!tabs || tab < 0)
        return false;
    int file = -1;
    CollectionFiles* files = GetCollectionFiles();
    Node current = ui.GetCurrentGame();
    // The file is looked up while the old game is still the current one. It stays -1 for a
    // separate file, for a tab without files or when there is no current game.
    if (files && current && !m_separateFile && tabs->TabFileCount(tab) > 0)
        file = files->IndexOfGame(current);
    Node root = tabs->AddNewGame(tab, m_settings, file);
    // A new game counts as made only with both a root and a file index of 0 or more, because
    // SeatPlayers may save under that index.
    if (!root || file < 0)
        return false;

    // Rules and view are put on the root before GoToNode makes it the current node. Empty ones add
    // no property.
    if (!m_rules.IsEmpty())
        root.SetTextProp(Prop::RU, m_rules);
    if (!m_view.IsEmpty())
        root.SetListProp(Prop::VW, m_view);
    record.GoToNode(root, false, -1);
    if (!m_recordOnly)
        SeatPlayers(root, file);
    ui.AfterNavigate(m_keepMode);
    return true;
}

// Runs after GoToNode, because the record's players and clock are set up for the game that is
// current. The order is players, date, time controls, then the clock.
void NewGameCmd::SeatPlayers(Node root, int file)
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    {
        GameChangeGuard guard(root);
        const int blackKind = ui.FindPlayerKind(m_names[BLACK]);
        const int whiteKind = ui.FindPlayerKind(m_names[WHITE]);
        ui.SetPlayer(BLACK, blackKind, m_names[BLACK]);
        ui.SetPlayer(WHITE, whiteKind, m_names[WHITE]);
        // Within the guard, so that the players list counts the game under its date.
        if (!root.HasProp(Prop::DT))
        {
            // A date already on the root is kept; today's date only fills a gap.
            WideString today;
            GetTodayText(today);
            root.SetTextProp(Prop::DT, today);
        }
    }
    record.RecordPlayerSettings(root);

    // With computer time only, a side the user plays keeps no clock.
    bool timed = false;
    for (int colour : {BLACK, WHITE})
    {
        // Player type 0 is the user. With the user as Black against a computer White, only White
        // gets a time control, and timed still becomes true.
        if (m_computerTimeOnly && record.GetPlayerType(colour) == 0)
            continue;
        const PlayerTime& time = m_times[colour];
        ui.SetTimeControl(colour, time.mainMinutes, time.overtimeStones, time.overtimeMinutes);
        timed = true;
    }
    // Saving needs the option and at least one seated player, and happens before the time
    // properties are written below.
    if (GetOption(Opt::SaveEachMove) && (record.HasPlayer(BLACK) || record.HasPlayer(WHITE)))
        ui.SaveGameAs(file);
    record.OnCurrentNodeChanged(false);
    record.RunClock(timed);
    if (!timed)
        return;
    record.MarkGameInPlay(root, 0);
    // TM holds one value for both sides, so the larger of the two times left is written, and
    // nothing when neither is above 0.
    const int most = std::max(record.Clock().GetTimeLeft(BLACK), record.Clock().GetTimeLeft(WHITE));
    if (most > 0)
        root.SetIntProp(Prop::TM, most);
    const PlayerTime& black = m_times[BLACK];
    const PlayerTime& white = m_times[WHITE];
    // OT also describes both sides at once, so it is written only when their overtime is the same
    // and not all 0. With 25 stones in 10 minutes for each side the text is "25 / 10"; with 25
    // against 15 stones there is no OT.
    if (black.overtimeStones == white.overtimeStones && black.overtimeMinutes == white.overtimeMinutes &&
        (black.overtimeStones != 0 || black.overtimeMinutes != 0))
    {
        WideString overtime;
        overtime.AppendInt(black.overtimeStones);
        overtime += u" / ";
        overtime.AppendInt(black.overtimeMinutes);
        root.SetTextProp(Prop::OT, overtime);
    }
}

// ---- TourneyCmd

TourneyCmd::TourneyCmd(UserInterface* ui, const TourneySetup& settings, bool resume)
    : Command(ui, CmdFlag::NoGameNeeded), m_settings(settings.CloneSetup()), m_resume(resume)
{
}

// The copy owns its start positions; destroying it frees their trees.
TourneyCmd::~TourneyCmd() = default;

bool TourneyCmd::Perform()
{
    // The tourney starts from the command's own clone of the settings, so the setup passed to the
    // constructor need not outlive it.
    m_owner->StartTourney(*m_settings, m_resume != 0);
    return true;
}

bool TourneyCmd::GetName(NarrowString& out)
{
    return WriteName(out, "TourneyCmd");
}
