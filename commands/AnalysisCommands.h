// Commands that put the engine to work on the position without playing a game: the analysis
// of a whole game (a job of the idle processing), of one position, and one move or a hint.
// The engine's answers come back through the idle processing.
#pragma once

#include "commands/Command.h"

// Analyses every node of the main line (or of the last find's matches) in turn.
class AnalyzeGameCmd : public Command
{
public:
    AnalyzeGameCmd(UserInterface* ui, bool mainLineOnly, bool allGames, int milliseconds, bool repeat);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "AnalyzeGameCmd"); }

private:
    bool m_mainLineOnly;
    bool m_allGames;
    int m_milliseconds;
    bool m_repeat;
};

// Has the engine analyse the current position.
class AnalyzePositionCmd : public Command
{
public:
    AnalyzePositionCmd(UserInterface* ui, bool wholeBoard);
    bool Perform() override;
    bool IsEnabled() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override { return WriteName(out, "AnalyzePositionCmd"); }

private:
    bool m_wholeBoard;
};

// Has the engine play one move for the side to play, or only mark its choice (a hint).
class PlayOneMoveCmd : public Command
{
public:
    PlayOneMoveCmd(UserInterface* ui, bool hint);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "PlayOneMoveCmd"); }

private:
    bool m_hint;
};

// Whether the engine may be asked about the position now: a pass of the side to play is
// allowed (no game of others in progress, not the opponent's turn in a played game).
bool EngineMayAnalyze(UserInterface& ui);
