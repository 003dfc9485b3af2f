// Handlers of the main frame for the games tabs.

#include "app/window/FrameTabHandlers.h"

#include "app/window/MainFrame.h"
#include "commands/GamesListCommands.h"

void CloseGamesTab(MainFrame& frame, int tab)
{
    WindowUserInterface& ui = frame.Ui();
    if (!frame.Tabs().Tab(tab))
        return;
    if (!frame.Tabs().CanCloseTab(tab)) {
        ui.ShowMessage(544, MsgBox::ErrorIcon);
        return;
    }
    if (!ui.CanCloseTab(tab, true))
        return;
    DeleteTabCmd close(&ui, tab);
    ui.Perform(close);
}
