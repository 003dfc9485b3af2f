// The window user interface's steps with the Go server that need no window: what becomes of a
// match request, the lines typed into the server input line, and the answers to the server's
// questions. GUI thread only.
#pragma once

#include "foundation/WideString.h"
#include "net/IGSConnection.h"

class UserInterface;

// The server connection while it is connected; null otherwise.
IGSConnection* ConnectedServer(UserInterface& ui);

enum class MatchAnswer { Accept, Decline, Ask };

// ignored: the requester is on the server tab's ignore list. automatic: the tab answers
// requests itself, accepting those whose overtime gives a stone at least 20 seconds.
MatchAnswer DecideMatchRequest(const IGSConnection::MatchRequest& request, bool ignored, bool automatic);

// A line typed into the server input line: sent as a command (shown as sent) while the server
// is connected; without a connection only "echo0" to "echo3" do something, setting the echo
// level.
void SendServerInput(UserInterface& ui, const WideString& text);

// The user's answer to a question queued by the server connection: message 553 (the opponent
// asks to adjourn) or 584 (the opponent asks to undo) of the game played on the server. False
// for any other message.
bool AnswerServerQuestion(UserInterface& ui, int messageId, bool yes);
