// The games tabs of the main window: the tab collection that the commands and the layout use,
// with each tab's pane flags, pane sizes and colour, read from and written to Settings.xml.
//
// TODO: a plain stand-in over HeadlessGamesTabs until the library's GameTabCollection (games
// tabs with their files, filters and list columns, and its Settings.xml form) is on main; the
// frame then holds that collection instead.
#pragma once

#include <map>
#include <string>

#include "app/PaneLayout.h"
#include "commands/HeadlessUserInterface.h"
#include "commands/OptionCommands.h"
#include "display/ScoreGraph.h"

class WindowGamesTabs : public HeadlessGamesTabs, public GamesTabDisplay, public TabColorSource
{
public:
    static constexpr uint64_t kDefaultDisplayFlags = 0x5607;
    static constexpr uint32_t kDefaultColour = 0xECCCB8;

    // The standard tabs: Games (current) and Problems.
    WindowGamesTabs();

    // Reads the tabs' layout from the "tabs" element of the file; false when the file could
    // not be read (the tabs keep their defaults).
    bool ReadSettings(const std::string& path);
    // Writes the root element "mivorel" around the tabs; false when the file could not be saved.
    bool WriteSettings(const std::string& path) const;

    TabLayoutSizes& Sizes(int tab);
    // The first tab of a kind, made when missing (the translation tab).
    int EnsureTab(int kind, const WideString& name);

    uint64_t GetDisplayFlags(int tab) const override;
    uint64_t AllowedDisplayFlags(int tab) const override { (void)tab; return ~uint64_t{0}; }
    void SetDisplayFlags(int tab, uint64_t flags) override;
    bool GetMaximizedBoard(int tab) const override;
    void SetMaximizedBoard(int tab, bool on) override;
    uint32_t GetTabColor(int tab) const override;
    void SetTabColor(int tab, uint32_t colour) override;
    // The current tab's colour and the same colour halfway to white.
    bool GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const override;

private:
    struct TabState
    {
        uint64_t flags = kDefaultDisplayFlags;
        uint32_t colour = kDefaultColour;
        TabLayoutSizes sizes;
    };
    TabState& State(int tab);
    const TabState* FindState(int tab) const;

    std::map<int, TabState> m_states;
};
