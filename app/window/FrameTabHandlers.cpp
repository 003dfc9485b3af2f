// Handlers of the main frame for the games tabs and their files.

#include "app/window/FrameTabHandlers.h"

#include "app/window/MainFrame.h"
#include "commands/GamesListCommands.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "records/Property.h"

#include <vector>

// Closing a tab passes two checks that can each stop it, the tab array's rule first and the user
// interface's second, and the deletion then runs as a command. Assigning IDs compares the games'
// names before and after the group's call, because that call reports nothing here about which
// games it changed. An index without a tab makes both do nothing.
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

namespace {

bool HasGameName(Node root)
{
    WideString name;
    root.GetTextProp(Prop::GN, name);
    return !name.IsEmpty();
}

} // namespace

void AssignUniqueGameIds(MainFrame& frame)
{
    WindowUserInterface& ui = frame.Ui();
    GamesTab* tab = frame.Tabs().Tab(ui.GetCurrentTab());
    if (!tab)
        return;
    FileGroup& group = tab->Files();
    std::vector<std::pair<FileInfo*, std::vector<Node>>> unnamed;
    for (int row = 0; row < group.Count(); ++row)
        if (FileInfo* file = group.FileAt(row)) {
            // The nameless games are noted before the IDs are assigned; afterwards they could not
            // be told from games that had names already.
            auto& games = unnamed.emplace_back(file, std::vector<Node>()).second;
            for (Node root : file->games)
                if (!HasGameName(root))
                    games.push_back(root);
        }
    group.AssignUniqueGameIDs();
    for (auto& [file, games] : unnamed)
        for (Node root : games)
            if (HasGameName(root)) {
                // One newly named game is enough, so the rest of this file's list is skipped.
                file->SetModified(true);
                break;
            }
    frame.UpdateTitleState();
    ui.RefreshViews();
}
