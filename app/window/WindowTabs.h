// WindowTabs: the games tabs of the main window. They are the library's tab collection (files,
// filters, pane flags, Settings.xml); the window asks of them besides the current tab's
// colours for the panes and each tab's layout sizes. GUI thread only.
#pragma once

#include "app/PaneLayout.h"
#include "display/ScoreGraph.h"
#include "library/GamesTab.h"

class WindowTabs : public GameTabCollection, public TabColorSource
{
public:
    explicit WindowTabs(FileArray& files) : GameTabCollection(files) {}

    // The sizes the tab keeps; heights it never stored have the layout's defaults.
    // Requires: Tab(tab) exists.
    TabLayoutSizes Sizes(int tab) const;
    void StoreSizes(int tab, const TabLayoutSizes& sizes);

    // The current tab's colour and its light form.
    bool GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const override;
};
