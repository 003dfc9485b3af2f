// The Go server handlers that run dialogs.
#include "app/ServerHandlers.h"

#include "commands/ServerCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "net/IGSConnection.h"
#include "net/ServerGameCommands.h"
#include "records/Property.h"

namespace {

constexpr int kRankColumn = 183;
constexpr int kCountryColumn = 187;
constexpr int kGuestPlayerInfoMessage = 567;

// The terms offered when the server does not tell the user's own.
constexpr int kDefaultSize = 19, kDefaultTime = 10, kDefaultByoyomi = 10, kDefaultStones = 25;


// The verb has to bring its own trailing space, as "match " does, because the two parts are joined
// as they are.
void Send(IGSConnection& server, const WideString& verb, const WideString& argument)
{
    WideString line = verb;
    line += argument;
    server.SendCommand(line, false);
}

WideString Number(int value)
{
    WideString text;
    text.AppendInt(value);
    return text;
}

// The selected row is checked against the current player count before it serves as an index, so a
// selection outside the list does nothing.
void OnMatchRequest(CommandHandlers& handlers, UserInterface& ui)
{
    ServerGamesTab* tab = CurrentServerGamesTab(ui);
    const int row = handlers.SelectedPlayer();
    if (!tab || !ConnectedServerOf(ui) || row < 0 || row >= tab->Games().Players().Count())
        return;
    PlayerArray& players = tab->Games().Players();
    WideString rank, country;
    players.Record(row).GetColumnText(kRankColumn, rank);
    players.Record(row).GetColumnText(kCountryColumn, country);
    SendMatchRequest(ui, players.NameAt(row), rank, country);
}

void OnChatPlayer(UserInterface& ui, bool knownPartnerEnough)
{
    ServerGamesTab* tab = CurrentServerGamesTab(ui);
    if (!tab)
        return;
    // Input mode 1 is requested before the dialog opens, so Cancel does not take it back. While no
    // partner is set, SendServerInput answers typed lines in this mode with a beep.
    IGSInputModeCmd chat(&ui, 1);
    ui.Perform(chat);
    if (knownPartnerEnough && !tab->chatPartner.IsEmpty())
        return;
    ChatPlayerDialogData data;
    data.name = tab->chatPartner;
    if (ui.RunDialog(data) == DialogAnswer::Ok && IsOneServerWord(data.name))
        tab->chatPartner = data.name;
}

// source 0: the players list's selected player; 1 and 2: the current game's Black and White.
void OnPlayerInfo(CommandHandlers& handlers, UserInterface& ui, int source)
{
    IGSConnection* server = ConnectedServerOf(ui);
    if (!CurrentServerGamesTab(ui) || !server)
        return;
    if (server->IsGuest()) {
        ui.ShowMessage(kGuestPlayerInfoMessage, MsgBox::InformationIcon);
        return;
    }
    WideString name;
    if (source == 0) {
        const int row = handlers.SelectedPlayer();
        if (row < 0)
            return;
        name = handlers.PlayerNameAt(row);
    } else {
        Node current = ui.GetCurrentGame();
        if (!current)
            return;
        // The names are read from the root, so it does not matter which node of the game is
        // current. Source 1 reads Black's name and any other nonzero source White's.
        current.Root().GetTextProp(PropertyForColor(Prop::PB, source == 1 ? BLACK : WHITE), name);
    }
    // An empty name ends here silently; passed on, it would make ServerToAskAbout beep.
    if (!name.IsEmpty())
        ShowPlayerInfo(ui, name, true);
}

void OnGoServerSettings(UserInterface& ui)
{
    GoServersDialogData data;
    ui.RunDialog(data);
}

} // namespace

// Names are appended to command lines unchanged, so a space would add an argument and a line break
// could start another command. The test rejects the empty name, everything up to and including the
// space, and 0x7F; "abc def" fails at index 3. Characters above 0x7F pass.
bool IsOneServerWord(const WideString& name)
{
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.Length(); ++i)
        if (name[i] <= u' ' || name[i] == 0x7F)
            return false;
    return true;
}

// The connection through which to ask about the player name; null when there is none, or (with
// a beep) when name is not one server word, which would change what the server is sent.
IGSConnection* ServerToAskAbout(UserInterface& ui, const WideString& name)
{
    IGSConnection* server = ConnectedServerOf(ui);
    if (server && !IsOneServerWord(name)) {
        ui.Beep(0);
        return nullptr;
    }
    return server;
}

void SendMatchRequest(UserInterface& ui, const WideString& name, const WideString& rank, const WideString& country)
{
    IGSConnection* server = ServerToAskAbout(ui, name);
    if (!server)
        return;
    MatchRequestDialogData data;
    IGSPlayerInfo own;
    if (server->GetPlayerStats(ui, server->UserName(), own)) {
        data.boardSize = own.defaultBoardSize;
        data.mainTime = own.defaultMainTime;
        data.byoyomiTime = own.defaultOvertime;
        data.stones = own.defaultOvertimeStones;
    } else {
        data.boardSize = kDefaultSize;
        data.mainTime = kDefaultTime;
        data.byoyomiTime = kDefaultByoyomi;
        data.stones = kDefaultStones;
    }
    const int ownValue = RankTextToValue(own.rank);
    const int opponentValue = RankTextToValue(rank);
    const bool even = ownValue == opponentValue;
    // The side with the lower rank value is offered Black: own 5 against 8 gives Black, 8 against
    // 5 White. Equal values follow the PlayBlackIfEven option.
    data.colour = ownValue < opponentValue || (even && GetOption(Opt::PlayBlackIfEven)) ? BLACK : WHITE;
    data.ownName = server->UserName();
    data.opponentName = name;
    data.opponentRank = rank;
    data.opponentCountry = country;
    data.autoMatch = GetOption(Opt::UseAutoMatch) != 0;
    // Passing false leaves out the match button, so the statistics opened from this dialog cannot
    // start a second match request on top of it.
    data.showPlayerInfo = [&ui](const WideString& player) { ShowPlayerInfo(ui, player, false); };
    // Keeps the terms as offered, before the dialog can edit data, so that the automatch branch
    // can tell which ones the user changed.
    const int defaults[] = {data.boardSize, data.mainTime, data.byoyomiTime, data.stones};
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The dialog ran modally: the connection may have closed meanwhile.
    server = ConnectedServerOf(ui);
    if (!server)
        return;
    SetOption(Opt::UseAutoMatch, data.autoMatch ? 1 : 0);
    SaveChangedOptions();
    if (data.autoMatch) {
        // The arrays chosen, verbs and defaults are matched by index and must keep the same order.
        // With 19, 10, 10 and 25 offered and only the size changed to 13, the loop sends just
        // "defs size 13". The terms go first because the automatch line carries nothing but the
        // name.
        const int chosen[] = {data.boardSize, data.mainTime, data.byoyomiTime, data.stones};
        const char16_t* const verbs[] = {u"defs size ", u"defs time ", u"defs byotime ", u"defs stones "};
        for (int i = 0; i < 4; ++i)
            if (chosen[i] != defaults[i])
                Send(*server, WideString(verbs[i]), Number(chosen[i]));
        Send(*server, WideString(u"automatch "), name);
    } else {
        // Only an even pairing updates the option; otherwise the ranks proposed the colour, and
        // the choice says nothing about even games.
        if (even) {
            SetOption(Opt::PlayBlackIfEven, data.colour == BLACK ? 1 : 0);
            SaveChangedOptions();
        }
        // Builds, for example, "name B 19 10 10" after the verb; the stone count is not part of
        // this line.
        WideString line = name;
        line += data.colour == BLACK ? u" B " : u" W ";
        line += Number(data.boardSize);
        line += u" ";
        line += Number(data.mainTime);
        line += u" ";
        line += Number(data.byoyomiTime);
        Send(*server, WideString(u"match "), line);
    }
    // The opponent becomes the chat partner and the input line goes to mode 1, so the next typed
    // line is addressed to them.
    if (ServerGamesTab* tab = CurrentServerGamesTab(ui)) {
        tab->chatPartner = name;
        IGSInputModeCmd chat(&ui, 1);
        ui.Perform(chat);
    }
}

// This and SendMatchRequest call each other: the match button here leads there, and that dialog's
// info button leads back with matchButton false, which ends the chain.
void ShowPlayerInfo(UserInterface& ui, const WideString& name, bool matchButton)
{
    IGSConnection* server = ServerToAskAbout(ui, name);
    if (!server)
        return;
    PlayerInfoDialogData data;
    if (!server->GetPlayerStats(ui, name, data.info))
        return;
    data.showMatch = matchButton;
    ServerGamesTab* tab = CurrentServerGamesTab(ui);
    // A player on both lists counts as a friend. Without a server tab the relation keeps its
    // default of 1, neither.
    if (tab)
        data.relation = tab->IsFriend(name) ? 0 : tab->IsIgnored(name) ? 2 : 1;
    const int answer = ui.RunDialog(data);
    // The match button confirms the dialog just as OK does, so the relation chosen is stored in
    // both cases.
    if (answer != DialogAnswer::Ok && answer != PlayerInfoDialogData::MatchButton)
        return;
    // The tab is looked up again because the dialog ran modally and the earlier pointer may no
    // longer be valid.
    if ((tab = CurrentServerGamesTab(ui)) != nullptr) {
        if (data.relation == 0)
            tab->AddFriend(name);
        else if (data.relation == 2)
            tab->AddIgnored(name);
        else
            tab->RemoveFromFriendsAndIgnored(name);
        PlayerArray& players = tab->Games().Players();
        const int position = players.FindPlayer(name);
        if (position >= 0)
            players.NotifyRowChanged(position);
    }
    // Comes last, after the relation is stored, and passes on the rank and country just fetched
    // from the server.
    if (answer == PlayerInfoDialogData::MatchButton)
        SendMatchRequest(ui, name, data.info.rank, data.info.country);
}

// The keys here must match the cases of RunServerHandler, or the two would disagree about which
// commands belong to this group.
bool IsServerHandler(HandlerKey handler)
{
    switch (handler) {
    case HandlerKey::OnMatchRequest:
    case HandlerKey::OnChatPlayer:
    case HandlerKey::OnPlayerInfo:
    case HandlerKey::OnGoServerSettings: return true;
    default: return false;
    }
}

// The first step argument means different things: for OnChatPlayer, nonzero accepts a partner
// already set without asking; for OnPlayerInfo it is the source of the name.
bool RunServerHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    switch (step.handler) {
    case HandlerKey::OnMatchRequest: OnMatchRequest(handlers, ui); return true;
    case HandlerKey::OnChatPlayer: OnChatPlayer(ui, step.Arg(0) != 0); return true;
    case HandlerKey::OnPlayerInfo: OnPlayerInfo(handlers, ui, step.Arg(0)); return true;
    case HandlerKey::OnGoServerSettings: OnGoServerSettings(ui); return true;
    default: return false;
    }
}
