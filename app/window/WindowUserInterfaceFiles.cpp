// The file commands of the window user interface: closing and re-reading the selected files.

#include "app/window/WindowUserInterface.h"

#include "app/window/MainFrame.h"
#include "app/window/WindowTabs.h"
#include "commands/NavigationCommands.h"
#include "dialogs/FileProgressDialog.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"

#include <algorithm>

#include "display/window/FileAndPlayerPanes.h"

std::vector<int> WindowUserInterface::GetSelectedFiles()
{
    // The files list's selected rows (at most 12); without a selection there, the file of the
    // game shown, as the files list shows it selected.
    std::vector<int> files;
    if (FilesListPane* list = m_frame.FilesList())
        list->GetSelectedFiles(files, 12);
    if (!files.empty())
        return files;
    const int current = CurrentFileIndex();
    if (Files().At(current))
        files.push_back(current);
    return files;
}

void WindowUserInterface::LeaveGameOfFiles(const std::vector<int>& files)
{
    const Node current = GetCurrentGame();
    if (!current || std::find(files.begin(), files.end(), CurrentFileIndex()) == files.end())
        return;
    // The game's clock and players go with it: nobody plays or thinks on for a closed game.
    GameContest& record = Record();
    record.StopClock();
    record.DetachGame(current.Root());
    record.DeletePlayers();
    // The record lets go of its game before the file's trees are freed, and the views are
    // told: the board and the move tree show no game from now on. The record leaves the game
    // first, or the games' own deletion notice would move it away without the views seeing.
    record.GoToNode(Node(), true, -1);
    OnNodesDeleting(current.Root());
}

void WindowUserInterface::CloseSelectedFiles()
{
    GamesTab* tab = m_tabs.Tab(GetCurrentTab());
    if (!tab)
        return;
    std::vector<int> closing;
    for (int file : GetSelectedFiles())
        if (CanCloseFile(file, true))
            closing.push_back(file);
    if (closing.empty())
        return;
    LeaveGameOfFiles(closing);
    for (int file : closing)
        tab->Files().CloseFile(file);
    AfterNavigate(false);
    m_frame.UpdateTitleState();
    UpdateInfoTree(false);
    RefreshViews();
    // Every point is drawn again: the closed game's stones are no changes of a position shown.
    RefreshBoard(true);
}

void WindowUserInterface::RevertSelectedFiles()
{
    GamesTab* tab = m_tabs.Tab(GetCurrentTab());
    if (!tab)
        return;
    FileGroup& group = tab->Files();
    // Where the game shown stands, and its root for a node that the file as read lacks.
    const Node current = GetCurrentGame();
    WideString nodeLocator, rootLocator;
    group.GetLocator(current, nodeLocator);
    group.GetLocator(current ? current.Root() : Node(), rootLocator);
    FileProgressDialogImpl progress(*this, WideString(3131));
    bool reverted = false;
    for (int index : GetSelectedFiles()) {
        FileInfo* file = Files().At(index);
        if (!file || !file->modified || file->path.IsEmpty())
            continue;
        if (ShowMessageParam(583, file->GetFileName(), 1 | MsgBox::WarningIcon) !=
            MsgBox::Ok)
            continue;
        LeaveGameOfFiles({index});
        // A file that no longer reads keeps its place in the list, empty; the reader has said why.
        group.ReloadFile(index, &progress);
        reverted = true;
    }
    progress.Close();
    if (!reverted)
        return;
    if (!GetCurrentGame()) {
        Node node = ParseGameLocator(group, nodeLocator);
        if (!node)
            node = ParseGameLocator(group, rootLocator);
        if (node) {
            GoToNodeCmd show(this, node);
            Perform(show);
        }
    }
    m_frame.UpdateTitleState();
    RefreshViews();
}
