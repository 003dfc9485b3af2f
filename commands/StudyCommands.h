// Commands that change how the game in front of the user is studied: how the next moves and
// variations are marked on the board, guessing the next move with its counters, the export
// of the games list to a tab-separated file, and hotspots on the moves that took longest.
#pragma once

#include <cstdint>

#include "commands/Command.h"
#include "foundation/WideString.h"

// The markup style: 0 toggles the automatic marks (and ends guessing and problem solving),
// 1 hides the next moves, 2 shows them as letters, 3 shows alternate moves (style 5).
// Allowed with no game shown.
class ShowNextMoveCmd : public Command
{
public:
    ShowNextMoveCmd(UserInterface* ui, int mode) : Command(ui, CmdFlag::NoGameNeeded), m_mode(mode) {}
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "ShowNextMoveCmd"); }

private:
    int m_mode;
};

// Switches the guess mode of the current tab; the next moves are hidden while guessing and
// shown again as before when it ends.
class GuessNextMoveCmd : public Command
{
public:
    explicit GuessNextMoveCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "GuessNextMoveCmd"); }
};

// Zeroes the four guess counters and removes the guess marks from every node of the current
// games (they are never saved, so the files stay unmodified). Allowed with no game shown.
class ResetGuessCmd : public Command
{
public:
    explicit ResetGuessCmd(UserInterface* ui) : Command(ui, CmdFlag::NoGameNeeded) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ResetGuessCmd"); }
};

// Writes the shown games of the games list to a tab-separated file and, with openAfterwards,
// opens it.
class WriteStatisticsCmd : public Command
{
public:
    WriteStatisticsCmd(UserInterface* ui, const WideString& path, bool openAfterwards)
        : Command(ui, CmdFlag::None), m_path(path), m_open(openAfterwards)
    {
    }
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "WriteStatisticsCmd"); }

private:
    WideString m_path;
    uint8_t m_open;
};

// Clears the checkmarks along the current line, then gives the count moves of the game that
// used the most time (from BL and WL) a hotspot, one after the other; moves that carry one
// already are passed over, so a second run marks the next ones. Fails (message 593) when a
// step finds no move with time used.
class MarkLongestMovesCmd : public Command
{
public:
    MarkLongestMovesCmd(UserInterface* ui, int count) : Command(ui, CmdFlag::None), m_count(count) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "MarkLongestMovesCmd"); }

private:
    int m_count;
};
