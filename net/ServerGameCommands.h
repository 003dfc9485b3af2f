// The commands of the server tab's lists that need the connection's games or the tab's player
// list: observing the selected games or a player's game, and the three player filters.
#pragma once

#include "commands/Command.h"
#include "foundation/WideString.h"

class IGSConnection;
class ServerGamesTab;

// The current tab when it is the server tab; null otherwise.
ServerGamesTab* CurrentServerGamesTab(UserInterface& ui);
// The server tab's connection while it is connected; null otherwise.
IGSConnection* ConnectedServerOf(UserInterface& ui);

// Observes the selected server games of the games list, or stops observing them when all of
// them are observed already.
class ObserveGameCmd : public Command
{
public:
    explicit ObserveGameCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ObserveGameCmd"); }
};

// Opens the first listed game that the player plays.
class ObservePlayerCmd : public Command
{
public:
    ObservePlayerCmd(UserInterface* ui, const WideString& name);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ObservePlayerCmd"); }

private:
    WideString m_name;
};

// Switches one of the players list's filters: the available players, the strong players (dan
// and professional ranks) or the friends.
class PlayerFilterSwitchCmd : public Command
{
public:
    enum Which { Available, Strong, Friends };
    PlayerFilterSwitchCmd(UserInterface* ui, Which which);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    bool* Switch();
    Which m_which;
};

class FilterAvailCmd : public PlayerFilterSwitchCmd
{
public:
    explicit FilterAvailCmd(UserInterface* ui) : PlayerFilterSwitchCmd(ui, Available) {}
};

class FilterStrengthCmd : public PlayerFilterSwitchCmd
{
public:
    explicit FilterStrengthCmd(UserInterface* ui) : PlayerFilterSwitchCmd(ui, Strong) {}
};

class FilterFriendsCmd : public PlayerFilterSwitchCmd
{
public:
    explicit FilterFriendsCmd(UserInterface* ui) : PlayerFilterSwitchCmd(ui, Friends) {}
};
