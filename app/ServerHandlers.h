// The handlers of the Go server commands that run dialogs: a match request with the user's
// own default terms (or automatch), the chat partner of the input line, a player's statistics
// with the user's relation to the player, and the list of server entries. They reach the
// server only through the server tab's connection and send plain command lines; the dialogs
// run through UserInterface::RunDialog. Platform-neutral; GUI thread only.
#pragma once

#include <functional>

#include "app/CommandDispatcher.h"
#include "commands/DialogData.h"
#include "net/IGSPlayerInfo.h"

// The dialog kinds (their template ids).
namespace ServerDialogKind {
enum : int
{
    GoServers = 270,
    MatchRequest = 274,
    PlayerInfo = 276,
    ChatPlayer = 282,
};
}

// What the match-request dialog shows and hands back.
struct MatchRequestDialogData : DialogData
{
    MatchRequestDialogData() : DialogData(ServerDialogKind::MatchRequest) {}
    // A request from another player, which the user accepts (OK) or declines.
    bool incoming = false;
    // 1 the user offers to take Black, 2 White; OK gives the user's choice.
    int colour = 1;
    WideString ownName, opponentName, opponentRank, opponentCountry;
    int boardSize = 19, mainTime = 10, byoyomiTime = 10, stones = 25;
    bool autoMatch = false;
    // The dialog's "Player Info" button: shows the opponent's statistics.
    std::function<void(const WideString& name)> showPlayerInfo;
};

struct PlayerInfoDialogData : DialogData
{
    PlayerInfoDialogData() : DialogData(ServerDialogKind::PlayerInfo) {}
    // Whether the dialog offers "Match...", which ends it with MatchButton.
    bool showMatch = false;
    // 0 friend, 1 neither, 2 ignored; OK gives the user's choice.
    int relation = 1;
    IGSPlayerInfo info;
    static constexpr int MatchButton = 2430;
};

struct ChatPlayerDialogData : DialogData
{
    ChatPlayerDialogData() : DialogData(ServerDialogKind::ChatPlayer) {}
    WideString name;
};

// The server list edits its entries itself; the data carries nothing.
struct GoServersDialogData : DialogData
{
    GoServersDialogData() : DialogData(ServerDialogKind::GoServers) {}
};

// Runs step's handler when it is one of this group; false otherwise.
bool RunServerHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step);
bool IsServerHandler(HandlerKey handler);

// Asks the server for the user's own terms, offers the dialog and sends the request: with
// automatch the changed terms ("defs ...") and "automatch name", else "match name B|W size
// time byotime". Nothing without a connection, on Cancel, or for a name that is not one server
// word (it would change the command).
void SendMatchRequest(UserInterface& ui, const WideString& name, const WideString& rank, const WideString& country);
// The player's statistics in the player-info dialog; OK stores the relation in the server tab.
void ShowPlayerInfo(UserInterface& ui, const WideString& name, bool matchButton);
// True when name is one word of printable characters, as server commands take a name.
bool IsOneServerWord(const WideString& name);
