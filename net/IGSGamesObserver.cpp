// IGSGamesObserver: a server game made current is observed.
#include "net/IGSGamesObserver.h"

#include "library/GamesTab.h"
#include "net/IGSConnection.h"

IGSGamesObserver::IGSGamesObserver(GamesArrayRef& games, IGSConnection& connection)
    : GamesArrayObserver(games), m_connection(connection)
{
}

void IGSGamesObserver::OnCurrentChanged(int index)
{
    if (!GetArray().IsValidIndex(index))
        return;
    int number = GetServerGameNumber(GetArray().At(index));
    // A game whose server number comes back as zero or negative sends no command, so it can become
    // current without the server being asked for anything.
    if (number > 0)
        m_connection.ObserveGame(number);
}
