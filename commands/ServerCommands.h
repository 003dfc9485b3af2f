// The commands of the Go server menu and of the server tab's lists: connecting, the
// availability for games, the input line's mode and chat partner, and the server entry.
#pragma once

#include "commands/Command.h"
#include "foundation/WideString.h"

// True when the current game is a server game the user only observes: nothing is played in it.
bool IsObservingServerGame(UserInterface& ui);
// True at the end of a game of the server tab that the user played or observed and that is
// over (its result came, it was adjourned or the connection closed): the record of what was
// played there, which takes no move at its end.
bool IsEndOfFinishedServerGame(UserInterface& ui);

class ConnectIGSCmd : public Command
{
public:
    explicit ConnectIGSCmd(UserInterface* ui);
    // Connects when not connected, else disconnects.
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ConnectIGSCmd"); }
};

// 1 not available, 2 looking for a game, 3 open for games.
class IGSAvailabilityCmd : public Command
{
public:
    IGSAvailabilityCmd(UserInterface* ui, int availability);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "IGSAvailabilityCmd"); }

private:
    int m_availability;
};

// Only says whether a player can be asked for a game: the match dialog makes the request.
class MatchPlayerCmd : public Command
{
public:
    MatchPlayerCmd(UserInterface* ui, const WideString& name);
    bool Perform() override { return false; }
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "MatchPlayerCmd"); }

private:
    WideString m_name;
};

// The input line tells the player what is typed.
class ChatPlayerCmd : public Command
{
public:
    ChatPlayerCmd(UserInterface* ui, const WideString& name);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ChatPlayerCmd"); }

private:
    WideString m_name;
};

// The input line's mode: 1 chat, 2 kibitz, 3 server command.
class IGSInputModeCmd : public Command
{
public:
    IGSInputModeCmd(UserInterface* ui, int mode);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "IGSInputModeCmd"); }

private:
    int m_mode;
};

// Makes a Go server entry the server tab's, asking to disconnect first when connected, and
// with reconnect connects to it.
class GoServerDefaultCmd : public Command
{
public:
    GoServerDefaultCmd(UserInterface* ui, int entry, bool reconnect);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "GoServerDefaultCmd"); }

private:
    int m_entry;
    bool m_reconnect;
};
