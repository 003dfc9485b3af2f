// Games tabs for the display and find command tests: the headless tabs plus the pane bits,
// maximized board and colour of each tab and the matching tab's result list.
#pragma once

#include <map>
#include <vector>

#include "commands/FindCommands.h"
#include "commands/HeadlessUserInterface.h"
#include "commands/OptionCommands.h"

// Keeps per-tab display settings in maps keyed by tab index, so a test can set what a command will
// see and read what it did. Tabs never written to fall back to a default, and no index is checked
// against the tabs that exist. Found matches are simply appended in the order they arrive.
class DisplayTabs : public HeadlessGamesTabs, public GamesTabDisplay, public MatchingResults
{
public:
    struct Match
    {
        int tab;
        int game;
        Node node;
    };

    uint64_t GetDisplayFlags(int tab) const override { return Get(m_flags, tab); }
    // A tab with no entry allows every bit, so a test calls SetAllowed only when it wants a pane
    // refused.
    uint64_t AllowedDisplayFlags(int tab) const override { return Get(m_allowed, tab, ~uint64_t{0}); }
    void SetDisplayFlags(int tab, uint64_t flags) override { m_flags[tab] = flags; }
    bool GetMaximizedBoard(int tab) const override { return Get(m_maximized, tab) != 0; }
    void SetMaximizedBoard(int tab, bool on) override { m_maximized[tab] = on; }
    uint32_t GetTabColor(int tab) const override { return static_cast<uint32_t>(Get(m_colour, tab)); }
    void SetTabColor(int tab, uint32_t colour) override { m_colour[tab] = colour; }
    void AddMatch(int tab, int game, Node node) override { matches.push_back({tab, game, node}); }

    void SetAllowed(int tab, uint64_t flags) { m_allowed[tab] = flags; }

    std::vector<Match> matches;

private:
    // Uses find, not operator[], so reading an unset tab adds no entry and works on a const map.
    static uint64_t Get(const std::map<int, uint64_t>& values, int tab, uint64_t fallback = 0)
    {
        auto it = values.find(tab);
        return it == values.end() ? fallback : it->second;
    }

    std::map<int, uint64_t> m_flags;
    std::map<int, uint64_t> m_allowed;
    std::map<int, uint64_t> m_maximized;
    std::map<int, uint64_t> m_colour;
};
