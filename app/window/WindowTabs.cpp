// The main window's games tabs: layout sizes and colours.

#include "app/window/WindowTabs.h"

namespace {

// The panes whose heights the layout keeps in the tab.
constexpr int kSizedPanes[] = {Pane::Files, Pane::Games, Pane::Players, Pane::MoveTree,
                               Pane::Board, Pane::Comment, Pane::Output};

} // namespace

// Hands the layout the tab's own width, square excess and board filling, plus the heights of the
// panes listed in kSizedPanes.
TabLayoutSizes WindowTabs::Sizes(int index) const
{
    const GamesTab& tab = *Tab(index);
    TabLayoutSizes sizes;
    sizes.sideWidth = tab.gamesWidth;
    sizes.squareExcess = tab.squareExcess;
    sizes.fillBoard = tab.maxBoard;
    // A stored height of zero or less counts as not set and is left out, so the default in sizes
    // stands for that pane.
    for (int pane : kSizedPanes)
        if (tab.paneHeights[pane] > 0)
            sizes.SetHeight(pane, tab.paneHeights[pane]);
    return sizes;
}

void WindowTabs::StoreSizes(int index, const TabLayoutSizes& sizes)
{
    GamesTab* tab = Tab(index);
    // An index without a tab is let pass here and nothing is stored, whereas Sizes needs the tab
    // to exist.
    if (!tab)
        return;
    tab->gamesWidth = sizes.sideWidth;
    tab->squareExcess = sizes.squareExcess;
    tab->maxBoard = sizes.fillBoard;
    for (int pane : kSizedPanes)
        tab->paneHeights[pane] = sizes.Height(pane);
}

bool WindowTabs::GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const
{
    const GamesTab* tab = Tab(CurrentTab());
    // Without a current tab both references stay as they were, so the caller may read them only
    // after true.
    if (!tab)
        return false;
    color = tab->GetColor();
    softColor = tab->LightColor();
    return true;
}
