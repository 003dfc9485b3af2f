// WindowUserInterface: the server connection, the server input line and the idle steps while
// connected.
#include "app/window/WindowUserInterface.h"

#include "app/ServerSteps.h"
#include "app/window/MainFrame.h"
#include "app/window/WindowTabs.h"
#include "commands/PlayCommands.h"
#include "display/window/IGSEventQueue.h"
#include "display/window/IGSWindow.h"
#include "library/GamesTab.h"

namespace {

ServerGamesTab* ServerTab(WindowTabs& tabs)
{
    return dynamic_cast<ServerGamesTab*>(tabs.Tab(tabs.FindTabOfKind(TabKind::Server)));
}

} // namespace

ServerLink* WindowUserInterface::CreateServerConnection(int)
{
    IGSWindow* window = m_frame.ServerWindow();
    if (!window)
        return nullptr;
    auto* connection = new IGSWindowConnection(window->View());
    if (ServerGamesTab* tab = ServerTab(m_tabs))
        connection->SetPlayers(&tab->Games().Players());
    return connection;
}

void WindowUserInterface::SendServerInput(const WideString& text)
{
    if (GetCurrentTabKind() == TabKind::Server)
        ::SendServerInput(*this, text);
}

void WindowUserInterface::ServerIdle()
{
    auto* server = dynamic_cast<IGSConnection*>(GetServerLink());
    if (!server)
        return;
    IGSConnection::MatchRequest request;
    if (server->TakeMatchRequest(request))
        AnswerMatchRequest(*server, request);
    else
        server->AutoRefresh();
}

void WindowUserInterface::AnswerMatchRequest(IGSConnection& server, const IGSConnection::MatchRequest& request)
{
    IGSPlayerInfo info;
    if (!server.GetPlayerStats(*this, request.requester, info)) {
        ShowMessageParam(546, request.requester, MsgBox::ErrorIcon);
        return;
    }
    ServerGamesTab* tab = ServerTab(m_tabs);
    const bool ignored = tab && tab->IsIgnored(request.requester);
    const MatchAnswer answer = DecideMatchRequest(request, ignored, tab && tab->acceptsMatches);
    // TODO: the match-request dialog (dialogs) asks the user once it exists; until then a
    // request that the user would be asked about stays unanswered, as if the dialog were open.
    if (answer == MatchAnswer::Ask) {
        Beep(2);
        return;
    }
    const bool accept = answer == MatchAnswer::Accept;
    if (accept) {
        StopSearchCmd stop(this);
        Perform(stop);
    }
    server.AnswerMatch(accept, request.requester, request.automatch);
    if (accept)
        m_frame.ShowServerWindow(false);
}
