// The Go server dialogs run for the server handlers.
#include "app/window/ServerDialogRunners.h"

#include "app/ServerHandlers.h"
#include "app/window/WindowUserInterface.h"
#include "dialogs/GoServerDialogs.h"
#include "dialogs/MatchRequestDialog.h"

// Runs modal dialogs for handlers that hold their values in a DialogData. Apart from
// RunGoServersDialog, which ignores its data, the functions cast it to their own type and return
// Missing, with no dialog built, when the cast gives null. They then fill the dialog, call DoModal
// and copy results back before returning the answer. After an answer that does not accept the
// dialog, the handler's data is as it was.
int RunMatchRequestDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* match = DialogDataAs<MatchRequestDialogData>(data);
    if (!match)
        return DialogAnswer::Missing;
    MatchRequestDialog dialog(ui, match->incoming, match->colour, match->ownName, match->opponentName, match->opponentRank,
                              match->opponentCountry, match->boardSize, match->mainTime, match->byoyomiTime,
                              match->stones, match->autoMatch);
    dialog.showPlayerInfo = match->showPlayerInfo;
    const int answer = dialog.DoModal();
    if (answer == DialogAnswer::Ok) {
        match->colour = dialog.colour;
        match->boardSize = dialog.boardSize;
        match->mainTime = dialog.mainTime;
        match->byoyomiTime = dialog.byoyomiTime;
        match->stones = dialog.stones;
        // The comparison turns the dialog's value into the plain true or false that the handler's
        // data takes.
        match->autoMatch = dialog.autoMatch != 0;
    }
    return answer;
}

int RunPlayerInfoDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* player = DialogDataAs<PlayerInfoDialogData>(data);
    if (!player)
        return DialogAnswer::Missing;
    const IGSPlayerInfo& info = player->info;
    PlayerInfoDialog dialog(ui, player->showMatch);
    dialog.relation = player->relation;
    dialog.ratedGames = info.ratedGames;
    dialog.wins = info.wins;
    dialog.losses = info.losses;
    dialog.name = info.name;
    dialog.rating = info.rating;
    dialog.rank = info.rank;
    dialog.registered = info.registrationDate;
    // The local time of the last access is preferred; the GMT text stands in when the local one is
    // empty.
    dialog.access = info.lastAccessLocal.IsEmpty() ? info.lastAccessGMT : info.lastAccessLocal;
    dialog.email = info.address;
    dialog.country = info.country;
    dialog.language = info.language;
    dialog.info = info.information;
    dialog.defaults = info.defaults;
    const int answer = dialog.DoModal();
    // The relation is kept after the match button as well as after OK, because that button also
    // ends the dialog and a relation changed just before would otherwise be lost.
    if (answer == DialogAnswer::Ok || answer == PlayerInfoDialogData::MatchButton)
        player->relation = dialog.relation;
    return answer;
}

int RunChatPlayerDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* chat = DialogDataAs<ChatPlayerDialogData>(data);
    if (!chat)
        return DialogAnswer::Missing;
    ChatPlayerDialog dialog(ui, chat->name);
    const int answer = dialog.DoModal();
    if (answer == DialogAnswer::Ok)
        chat->name = dialog.name;
    return answer;
}

int RunGoServersDialog(WindowUserInterface& ui, DialogData&)
{
    GoServersDialog dialog(ui);
    return dialog.DoModal();
}
