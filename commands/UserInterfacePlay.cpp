// UserInterface: the players of the current game, the server game and the computer tourney.
#include "commands/UserInterface.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "commands/Command.h"
#include "commands/PlayCommands.h"
#include "commands/StudyCommands.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/Property.h"

void UserInterface::SetPlayer(int colour, int kind, const WideString& name)
{
    if (colour != BLACK && colour != WHITE)
        return;
    // The built-in engine and the library player look moves up in the library games.
    if (GetOption(Opt::PlayerUsesLibrary) && (kind == 1 || kind == 20))
        GetLibraryGames(m_board.Size(), true);
    WideString shown;
    m_record.GetPlayerText(colour, shown);
    std::shared_ptr<Player> player;
    if (kind != m_record.GetPlayerType(colour) || shown != name)
    {
        if (kind != 0)
            for (auto& factory : m_factories)
            {
                player = factory->CreatePlayer(m_board, &m_record, colour, kind, name, GetBoardView());
                if (player)
                    break;
            }
        m_record.SetPlayer(colour, player);
    }
    // The name the player was chosen by: a GTP engine's own name and version arrive later,
    // and the record must name the program the same way whichever came first, so that
    // Resume Play and a tourney find it again.
    WideString recorded = name;
    if (player)
        player->GetDisplayName(recorded);
    Node info = m_record.GameInfoNode();
    int prop = colour == WHITE ? Prop::PW : Prop::PB;
    if (info && !recorded.IsEmpty() && !info.HasProp(prop))
    {
        GameChangeGuard guard(info);
        info.SetTextProp(prop, recorded);
    }
}

ServerLink* UserInterface::GetServerGame()
{
    if (GetCurrentTabKind() != TabKind::Server)
        return nullptr;
    ServerLink* link = GetServerLink();
    Node current = GetCurrentGame();
    return link && current && link->IsPlayingGame(current) ? link : nullptr;
}

bool UserInterface::StopTourney()
{
    int tab = GetCurrentTab();
    if (tab < 0 || GetCurrentTabKind() != TabKind::Tourney)
        return false;
    m_tabs->SetTabByte(tab, TabByte::Running, false);
    return true;
}

bool UserInterface::IsTourneyRunning() const
{
    int tab = GetCurrentTab();
    return tab >= 0 && GetCurrentTabKind() == TabKind::Tourney && m_tabs->GetTabByte(tab, TabByte::Running);
}

void UserInterface::StartTourney(const TourneySetup& settings, bool resume)
{
    int tab = GetCurrentTab();
    if (tab < 0 || GetCurrentTabKind() != TabKind::Tourney)
        return;
    StopGameAnalysis();
    m_record.RunClock(false);
    m_saveEachMoveFailed = 0;
    if (IsGuessing())
    {
        GuessNextMoveCmd leaveGuessing(this);
        Perform(leaveGuessing);
    }
    if (!m_tabs->SetTourney(tab, settings))
        return;
    m_tabs->SetTabByte(tab, TabByte::Running, true);
    // Going on needs a game to go on with: a tab whose games are gone (their file moved or
    // deleted) goes on with the series' next game instead of running with nothing to play.
    GamesArray* games = m_tabs->TabGames(tab);
    if (!resume || !games || games->Count() == 0)
    {
        NextTourneyGame();
        return;
    }
    // The tab's last game goes on from its end.
    m_record.GoToNode(games->At(games->Count() - 1).GetNodeInDirection(Direction::NextLeaf), false, -1);
    ResumePlayCmd play(this, false);
    Perform(play);
    AfterNavigate(false);
}

void UserInterface::NextTourneyGame()
{
    int tab = GetCurrentTab();
    TourneySetup* settings = tab >= 0 && GetCurrentTabKind() == TabKind::Tourney ? m_tabs->GetTourney(tab) : nullptr;
    if (!settings)
        return;
    // The next game goes into the file of the tourney's games; the first into a new one.
    int file = -1;
    GamesArray* games = m_tabs->TabGames(tab);
    CollectionFiles* files = GetCollectionFiles();
    Node current = GetCurrentGame();
    if (games && games->Count() > 0 && files && current)
        file = files->IndexOfGame(current);
    Node root = m_tabs->AddNewGame(tab, settings->NextGameSettings(), file);
    if (!root || file < 0)
        return;
    if (settings->GamesStarted() == 0 && GetOption(Opt::SaveEachMove) &&
        (m_record.HasPlayer(BLACK) || m_record.HasPlayer(WHITE)))
        SaveGameAs(file);

    m_record.GoToNode(Node(), false, -1);
    if (Node start = settings->NextStartPosition())
    {
        for (int prop : {Prop::AB, Prop::AW, Prop::PL})
            if (start.HasProp(prop) && !root.HasProp(prop))
                root.CopyProp(start, prop);
        WideString startName;
        if (start.GetTextProp(Prop::GN, startName))
            root.SetTextProp(Prop::GN, startName);
    }
    m_record.MarkGameInPlay(root, 0);
    m_record.GoToNode(root, false, -1);

    Node info = m_record.GameInfoNode();
    GameChangeGuard guard(info);
    const int first = settings->FirstProgramColour() == WHITE ? WHITE : BLACK;
    const int second = Opponent(first);
    SetPlayer(first, FindPlayerKind(settings->FirstProgram()), settings->FirstProgram());
    SetPlayer(second, FindPlayerKind(settings->SecondProgram()), settings->SecondProgram());
    WideString name;
    if (settings->AddsColourLetter() && root.GetTextProp(Prop::GN, name))
    {
        name += first == BLACK ? u"B" : u"W";
        root.SetTextProp(Prop::GN, name);
    }
    if (!info.HasProp(Prop::DT))
    {
        WideString today;
        GetTodayText(today);
        info.SetTextProp(Prop::DT, today);
    }
    if (!settings->GameComment().IsEmpty())
        info.SetTextProp(Prop::GC, settings->GameComment());
    m_record.RecordPlayerSettings(info);

    // In 64 bits: a long TM times a large factor passes the milliseconds a clock holds, which
    // then gets the most it can hold.
    const int64_t wanted = int64_t{settings->SecondsPerGame()} * 1000;
    const int milliseconds = static_cast<int>(std::clamp<int64_t>(wanted, 0, std::numeric_limits<int>::max()));
    Node at = GetCurrentGame();
    m_record.Clock().SetTimeLeft(&at, BLACK, milliseconds);
    m_record.Clock().SetTimeLeft(&at, WHITE, milliseconds);

    settings->SetGamesStarted(settings->GamesStarted() + 1);
    if (settings->GamesToPlay() != 0 && settings->GamesStarted() >= settings->GamesToPlay())
        StopTourney();
    m_record.RunClock(true);
    AfterNavigate(false);
}
