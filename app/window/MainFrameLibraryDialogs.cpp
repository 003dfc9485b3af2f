// The main frame's handler of the filter dialog.

#include "app/window/MainFrame.h"

#include "commands/GamesListCommands.h"
#include "dialogs/FilterDialog.h"
#include "library/GameFilters.h"
#include "library/GamesTab.h"

// Lets the user edit the current tab's filter as rows of texts, then rebuilds the filter
// expression from them and applies it through a command. A dialog result other than 1 leaves the
// filter as it was.
void MainFrame::OnFilterGamesDialog()
{
    GamesTab* tab = m_tabs.Tab(m_ui.GetCurrentTab());
    if (!tab)
        return;
    // A reference: the assignments below change the tab's own filter, before the command runs.
    MwGameFilter& filter = tab->CurrentFilter();
    FilterDialog dialog(m_ui);
    FilterRowTexts rows = FilterExpressionTexts(filter.Root());
    for (int i = 0; i < FilterDialog::Rows; ++i) {
        dialog.properties[i] = rows.properties[i];
        dialog.conditions[i] = rows.conditions[i];
        dialog.values[i] = rows.values[i];
    }
    // Connectors stand between rows, so there is one fewer.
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
    // Taken after Simplify, so a filter left without an expression passes false.
    FilterGamesCmd apply(&m_ui, filter.Root() != nullptr, dialog.removeFromMenu != 0);
    m_ui.Perform(apply);
}
