// The main frame's secondary windows (New Board Window): making one over the first frame's
// files, its hidden tab, and closing it.

#include "app/window/MainFrame.h"

#include "app/window/SharedGameGuard.h"

#include "commands/NavigationCommands.h"
#include "dialogs/FileProgressDialog.h"
#include "library/FileGroup.h"
#include "records/GameContest.h"

#include <wx/app.h>

#include <algorithm>

MainFrame::MainFrame(MainFrame& primary, Node start)
    : MainFrame(&primary, start, wxRect(100, 100, 800, 600), false)
{
    primary.m_secondaries.push_back(this);
}

MainFrame* MainFrame::OpenNewBoardWindow(Node node)
{
    MainFrame& primary = Primary();
    // From now on two windows may show one game.
    if (!primary.m_deletionGuard)
        primary.m_deletionGuard = std::make_unique<SharedGameGuard>(primary.m_ui, primary);
    auto* frame = new MainFrame(primary, node);
    frame->Show();
    // The game was shown before the window was ready to draw it.
    frame->m_ui.RefreshViews();
    return frame;
}

void MainFrame::ShowStartNode(Node start)
{
    m_deletionGuard = std::make_unique<SharedGameGuard>(m_ui, *this);
    const int tab = m_tabs.AddTab(m_tabs.CreateTab(TabKind::Games, &m_ui, WideString(), true));
    GamesTab* games = m_tabs.Tab(tab);
    if (!games)
        return;
    // The tab takes the open entry of the game's file, unsaved changes and all, rather than
    // a copy read from the disk: both windows show one game, and a file without a name can
    // be shown at all. A game in no file (a server's) is not shown: its tab keeps it.
    const int file = m_files.IndexOfGame(start);
    if (m_files.At(file)) {
        FileProgressDialogImpl progress(m_ui, WideString(3131));
        games->Files().AddFile(file, &progress, true);
        progress.Close();
    }
    m_ui.SwitchGamesTab(tab);
    if (games->Games().Games().FindGame(start, true, -1) >= 0) {
        GoToNodeCmd show(&m_ui, start);
        m_ui.Perform(show);
    }
}

void MainFrame::OnCloseSecondary(wxCloseEvent& event)
{
    // Only a changed file that no other tab shows is offered for saving: the first frame
    // keeps the others open.
    for (int tab = 0; event.CanVeto() && tab < m_tabs.TabCount(); ++tab) {
        if (!m_ui.CanCloseTab(tab, false)) {
            event.Veto();
            return;
        }
    }
    DetachSecondary();
    Destroy();
}

void MainFrame::DetachSecondary()
{
    if (!IsSecondary())
        return;
    m_deletionGuard.reset();
    {
        GameRecordSyncGuard hold(m_ui.Record(), false, false);
        m_ui.Record().GoToNode(Node(), false, -1);
    }
    m_ui.Record().DeletePlayers();
    m_ui.Record().SetGamesArray(m_ui.Games());
    // The files the tab shared stay open for the first frame's tabs.
    while (m_tabs.TabCount() > 0)
        m_tabs.RemoveTab(m_tabs.TabCount() - 1);
}

void MainFrame::CloseSecondaries()
{
    // A secondary frame leaves the list as it is deleted; one closed already may still wait
    // for the idle phase that deletes it.
    while (!m_secondaries.empty()) {
        MainFrame* secondary = m_secondaries.back();
        wxPendingDelete.DeleteObject(secondary);
        delete secondary;
    }
}
