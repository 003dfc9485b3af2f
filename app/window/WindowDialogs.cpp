// The table of the dialogs that handlers run, by dialog kind.

#include "app/window/WindowDialogs.h"

#include "app/window/FramePrinting.h"
#include "app/window/ServerDialogRunners.h"
#include "app/ServerHandlers.h"

#include <map>

WindowDialogRunner FindWindowDialog(int dialog)
{
    static const std::map<int, WindowDialogRunner> runners = {
        {PrintDialogKind::PageSetup, RunPageSetupDialog},
        {PrintDialogKind::Print, RunPrintDialog},
        {ServerDialogKind::GoServers, RunGoServersDialog},
        {ServerDialogKind::MatchRequest, RunMatchRequestDialog},
        {ServerDialogKind::PlayerInfo, RunPlayerInfoDialog},
        {ServerDialogKind::ChatPlayer, RunChatPlayerDialog},
    };
    auto found = runners.find(dialog);
    return found == runners.end() ? nullptr : found->second;
}
