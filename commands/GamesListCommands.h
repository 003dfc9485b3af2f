// Commands on the games list of the current games tab: deleting and marking games, switching
// the tab's filter, quick, player and named filters, library matching on the filtered games,
// and adding and closing tabs. The tabs, their filters and named filters belong to the games
// tabs (GamesTabs); the filter commands refresh the games list afterwards (flags 12).
#pragma once

#include <cstdint>
#include <vector>

#include "commands/Command.h"
#include "foundation/WideString.h"

// Deletes the game at index, or (selected) every selected game the tab allows; asks first
// when the tab wants confirmation.
class DeleteGameCmd : public Command
{
public:
    DeleteGameCmd(UserInterface* ui, int index = -1, bool selected = true)
        : Command(ui, CmdFlag::None), m_index(index), m_selected(selected)
    {
    }
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "DeleteGameCmd"); }

    // The game indexes the command acts on, ascending.
    void CollectGames(std::vector<int>& games);

private:
    int m_index;
    uint8_t m_selected;
};

// Marks games with a hotspot (HO) or a checkmark (CH), or (property 0) unmarks them. A game
// carries at most one of the two; choosing its present mark again removes it.
class MarkGameCmd : public Command
{
public:
    MarkGameCmd(UserInterface* ui, int index, int property, bool selected = true)
        : Command(ui, CmdFlag::None), m_index(index), m_property(property), m_selected(selected)
    {
    }
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "MarkGameCmd"); }

    void MarkRoot(Node root);

private:
    int m_index;
    int m_property;
    uint8_t m_selected;
};

// Switches the tab's filter on or off and brings its named filters in line with it (forget:
// the current filter's entry is dropped).
class FilterGamesCmd : public Command
{
public:
    FilterGamesCmd(UserInterface* ui, bool on, bool forget)
        : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_on(on), m_forget(forget)
    {
    }
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "FilterGamesCmd"); }

private:
    uint8_t m_on;
    uint8_t m_forget;
};

// The games view's quick-search text.
class QuickFilterCmd : public Command
{
public:
    QuickFilterCmd(UserInterface* ui, const WideString& text)
        : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_text(text)
    {
    }
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "QuickFilterCmd"); }

private:
    WideString m_text;
};

// Filters the games of one player (either colour); chosen again, the filter goes off.
class FilterPlayerCmd : public Command
{
public:
    FilterPlayerCmd(UserInterface* ui, const WideString& name)
        : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_name(name)
    {
    }
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "FilterPlayerCmd"); }

private:
    WideString m_name;
};

// Filters the games between two players; checked also for a filter built for them in the
// other order.
class FilterPlayersCmd : public Command
{
public:
    FilterPlayersCmd(UserInterface* ui, const WideString& first, const WideString& second)
        : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_first(first), m_second(second)
    {
    }
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "FilterPlayersCmd"); }

private:
    WideString m_first;
    WideString m_second;
};

// Makes a named filter of the tab current and on; chosen again, the filter goes off. False
// for an index past the tab's list.
class NamedGameFilterCmd : public Command
{
public:
    NamedGameFilterCmd(UserInterface* ui, int index)
        : Command(ui, CmdFlag::RefreshGamesList | CmdFlag::NoGameNeeded), m_index(index)
    {
    }
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "NamedGameFilterCmd"); }

private:
    int m_index;
};

// Restricts library matching to the filtered games: the value is the opposite of the tab's
// setting when the command is built.
class UseFilteredGamesCmd : public Command
{
public:
    explicit UseFilteredGamesCmd(UserInterface* ui);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "UseFilteredGamesCmd"); }

private:
    uint8_t m_value;
};

// Closes the tab at index after showing the first plain games tab.
class DeleteTabCmd : public Command
{
public:
    DeleteTabCmd(UserInterface* ui, int index) : Command(ui, CmdFlag::NoGameNeeded), m_index(index) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "DeleteTabCmd"); }

private:
    int m_index;
};

// Adds a games tab (problems 1: a problems tab) with the name and shows it; nothing when 32
// tabs are open already.
class AddTabCmd : public Command
{
public:
    AddTabCmd(UserInterface* ui, int problems, const WideString& name)
        : Command(ui, CmdFlag::NoGameNeeded), m_problems(problems), m_name(name)
    {
    }
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "AddTabCmd"); }

private:
    int32_t m_problems;
    WideString m_name;
};
