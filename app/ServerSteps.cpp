// The server steps of the window user interface that need no window.
#include "app/ServerSteps.h"

#include "commands/UserInterface.h"

IGSConnection* ConnectedServer(UserInterface& ui)
{
    auto* server = dynamic_cast<IGSConnection*>(ui.GetServerLink());
    return server && server->IsConnected() ? server : nullptr;
}

MatchAnswer DecideMatchRequest(const IGSConnection::MatchRequest& request, bool ignored, bool automatic)
{
    if (ignored)
        return MatchAnswer::Decline;
    if (!automatic)
        return MatchAnswer::Ask;
    // Whole seconds per stone, as the server counts them.
    if (request.overtimeStones < 1 || request.overtimeMinutes < 0)
        return MatchAnswer::Decline;
    const long long secondsPerStone = 60LL * request.overtimeMinutes / request.overtimeStones;
    return secondsPerStone >= 20 ? MatchAnswer::Accept : MatchAnswer::Decline;
}

void SendServerInput(UserInterface& ui, const WideString& text)
{
    IGSConnection* server = ConnectedServer(ui);
    if (server) {
        server->SendCommand(text, true);
        return;
    }
    IGSConnection::TakeEchoCommand(text);
}

bool AnswerServerQuestion(UserInterface& ui, int messageId, bool yes)
{
    if (messageId != 553 && messageId != 584)
        return false;
    if (IGSConnection* server = ConnectedServer(ui)) {
        if (messageId == 553)
            server->Adjourn(ui.GetCurrentGame(), yes);
        else
            server->AnswerUndo(!yes);
    }
    return true;
}
