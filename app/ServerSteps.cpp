// The server steps of the window user interface that need no window.
#include "app/ServerSteps.h"

#include "commands/UserInterface.h"
#include "library/GamesTab.h"

IGSConnection* ConnectedServer(UserInterface& ui)
{
    // The cast gives null both for a missing link and for a link of another kind, so callers need
    // only the one null test.
    auto* server = dynamic_cast<IGSConnection*>(ui.GetServerLink());
    return server && server->IsConnected() ? server : nullptr;
}

MatchAnswer DecideMatchRequest(const IGSConnection::MatchRequest& request, bool ignored, bool automatic)
{
    // The ignore list is tested first and so wins over both automatic answering and asking the
    // user.
    if (ignored)
        return MatchAnswer::Decline;
    if (!automatic)
        return MatchAnswer::Ask;
    // Whole seconds per stone, as the server counts them.
    if (request.overtimeStones < 1 || request.overtimeMinutes < 0)
        return MatchAnswer::Decline;
    // The check above rules out division by zero, and 60LL keeps the product from overflowing int.
    // The division drops fractions: 10 minutes for 25 stones gives 24 and is accepted, for 31
    // stones 19 and is declined.
    const long long secondsPerStone = 60LL * request.overtimeMinutes / request.overtimeStones;
    return secondsPerStone >= 20 ? MatchAnswer::Accept : MatchAnswer::Decline;
}

void SendServerInput(UserInterface& ui, const WideString& text)
{
    IGSConnection* server = ConnectedServer(ui);
    if (!server) {
        IGSConnection::TakeEchoCommand(text);
        return;
    }
    GamesTabs* tabs = ui.Tabs();
    ServerTabState* state = tabs ? tabs->ServerState(tabs->FindTabOfKind(TabKind::Server)) : nullptr;
    // Without a server tab the text goes out as a plain command. Mode 1 can only come from an
    // existing state, which is why state is used below without a test.
    const int mode = state ? state->inputMode : 3;
    if (mode == 1) {
        // A tell needs someone to tell it to.
        if (state->chatPartner.IsEmpty())
            ui.Beep(0);
        else
            server->SayOrTell(state->chatPartner, text, ui.GetCurrentGame());
        return;
    }
    if (mode == 2) {
        Node current = ui.GetCurrentGame();
        // No current game counts like a game without a server number: both are negative and only
        // beep.
        const int number = current ? GetServerGameNumber(current.Root()) : -1;
        if (number < 0)
            ui.Beep(0);
        else
            server->Kibitz(number, text, false);
        return;
    }
    server->SendCommand(text, true);
}

bool AnswerServerQuestion(UserInterface& ui, int messageId, bool yes)
{
    if (messageId != 553 && messageId != 584)
        return false;
    // Without a connection the answer is dropped, yet the message still counts as handled. Both
    // calls take the refusal, hence the negated yes.
    if (IGSConnection* server = ConnectedServer(ui)) {
        if (messageId == 553)
            server->Adjourn(ui.GetCurrentGame(), !yes);
        else
            server->AnswerUndo(!yes);
    }
    return true;
}
