// UserInterface: the players of the current game, the server game and the tourney stop.
#include "commands/UserInterface.h"

#include "commands/Command.h"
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
    WideString recorded = name;
    if (player)
        player->GetName(recorded);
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
