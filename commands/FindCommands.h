// Find commands: search the game tree (or every game of the current games array) for a node
// that the current criterion matches and go to it; "Find All" collects the matches into the
// matching-games tab; the scope commands choose which lines are searched; the diagram finds
// go to the next or previous node that starts a diagram.
//
// The current search itself (criterion, go-to target) lives in the user interface's find
// state; the settings and scope are mirrored in the find options.
#pragma once

#include <cstdint>

#include "commands/Command.h"
#include "commands/OptionCommands.h"
#include "records/FindSettings.h"

// The matching-games tab's result list as the find commands fill it. The library's tab
// collection implements it beside GamesTabs; FindAllCmd finds it by a cast of
// UserInterface::Tabs().
class MatchingResults
{
public:
    virtual ~MatchingResults() = default;
    // Appends node of game gameIndex (of the current games array) to tab's result group.
    virtual void AddMatch(int tab, int gameIndex, Node node) = 0;
};

// Whether scope lets a find stop at a node with the given main-line flag and move number.
bool ScopeAccepts(const SearchScope& scope, bool onMainLine, int moveNumber);

// Makes the settings the current search (or a go-to target) and finds forward from the
// current node.
class FindCmd : public Command
{
public:
    FindCmd(UserInterface* ui, const FindSettings& settings, const SearchScope& scope);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    FindSettings m_settings;
    SearchScope m_scope;
};

// "Find Next" and "Find Previous" with the current search and the saved scope.
class FindAgainCmd : public Command
{
public:
    FindAgainCmd(UserInterface* ui, bool backward);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_backward;
};

// Appends every node the current search matches to the matching-games tab.
class FindAllCmd : public Command
{
public:
    explicit FindAllCmd(UserInterface* ui);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// Scope: the main line only.
class FindOnMainLineCmd : public Command
{
public:
    explicit FindOnMainLineCmd(UserInterface* ui);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// Scope: variations only.
class FindInVariationsCmd : public Command
{
public:
    explicit FindInVariationsCmd(UserInterface* ui);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// Scope: the whole tree.
class FindInWholeTreeCmd : public Command
{
public:
    explicit FindInWholeTreeCmd(UserInterface* ui);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// "Where to Search": alternates between the whole tree and the restricted scope chosen last.
class FindWhereCmd : public Command
{
public:
    explicit FindWhereCmd(UserInterface* ui);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// "Find in All Games": the FindAllGames toggle, enabled while the games array holds two or
// more games.
class FindAllGamesCmd : public OptionOnOffCmd<202>
{
public:
    using OptionOnOffCmd<202>::OptionOnOffCmd;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;
};

// Goes to the next (or previous) node that starts a diagram (FG), in variations-first order.
class FindDiagramCmd : public Command
{
public:
    FindDiagramCmd(UserInterface* ui, bool previous);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_previous;
};
