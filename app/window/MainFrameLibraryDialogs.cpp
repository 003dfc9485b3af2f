// The main frame's handlers of the filter and tourney dialogs.

#include "app/window/MainFrame.h"

#include "commands/GamesListCommands.h"
#include "commands/PlayCommands.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/TourneyDialogs.h"
#include "library/GameFilters.h"
#include "library/GamesTab.h"
#include "library/TourneySettings.h"

void MainFrame::OnFilterGamesDialog()
{
    GamesTab* tab = m_tabs.Tab(m_ui.GetCurrentTab());
    if (!tab)
        return;
    MwGameFilter& filter = tab->CurrentFilter();
    FilterDialog dialog(m_ui);
    FilterRowTexts rows = FilterExpressionTexts(filter.Root());
    for (int i = 0; i < FilterDialog::Rows; ++i) {
        dialog.properties[i] = rows.properties[i];
        dialog.conditions[i] = rows.conditions[i];
        dialog.values[i] = rows.values[i];
    }
    for (int i = 0; i < FilterDialog::Rows - 1; ++i)
        dialog.connectors[i] = rows.connectors[i];
    dialog.filterName = filter.name;
    dialog.removeFromMenu = 0;
    if (dialog.DoModal() != 1)
        return;
    for (int i = 0; i < FilterDialog::Rows; ++i) {
        rows.properties[i] = dialog.properties[i];
        rows.conditions[i] = dialog.conditions[i];
        rows.values[i] = dialog.values[i];
    }
    for (int i = 0; i < FilterDialog::Rows - 1; ++i)
        rows.connectors[i] = dialog.connectors[i];
    filter.SetRoot(BuildFilterExpression(rows));
    filter.Simplify();
    filter.name = dialog.filterName;
    FilterGamesCmd apply(&m_ui, filter.Root() != nullptr, dialog.removeFromMenu != 0);
    m_ui.Perform(apply);
}

void MainFrame::OnComputerTourney()
{
    if (m_ui.GetCurrentTabKind() != TabKind::Tourney) {
        const int added = m_tabs.AddTourneyTab(&m_ui);
        if (added >= 0)
            m_ui.SwitchGamesTab(added);
    }
    auto* tab = dynamic_cast<TourneyGamesTab*>(m_tabs.Tab(m_ui.GetCurrentTab()));
    if (!tab)
        return;
    TourneyDialog dialog(m_ui);
    dialog.SetFromTourney(tab->settings);
    if (dialog.DoModal() != 1)
        return;
    dialog.continueChosen = dialog.startKind == 1 ? 1 : 0;
    // Continuing resumes after the games played; a new tourney starts after the games skipped.
    const int firstGame = dialog.continueChosen ? dialog.gamesPlayed : dialog.skipGames;
    const TourneySettings settings(dialog.gameCount, dialog.timeFactor, dialog.program, dialog.opponent,
                                   dialog.openings, dialog.comment, dialog.swapColors != 0, firstGame);
    TourneyCmd start(&m_ui, settings, dialog.continueChosen != 0);
    m_ui.Perform(start);
}
