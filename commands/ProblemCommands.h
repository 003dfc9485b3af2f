// Problem commands: problem solving in a problem tab (kind 1), where each game of the list is
// one problem. They switch solving on and off, pick the next problem (in file order or at
// random, turned and with colours swapped at random), take the user back to the last choice,
// replay the solution, clear the outcome marks of the file and add the position on the board
// to a problem collection file.
//
// The computer's answer is played by PlayComputerMoveCmd from the idle step, which also marks
// the outcome on the problem's root: CH solved, HO missed.
#pragma once

#include <cstdint>

#include "commands/Command.h"
#include "foundation/WideString.h"

// "Problem Solving": switches solving on (on set) or toggles it (on clear).
class SolveProblemsCmd : public Command
{
public:
    SolveProblemsCmd(UserInterface* ui, bool on);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_on;
};

// "Next Problem": the next unsolved problem of the tab's list (the missed ones again when all
// are done and the repeat option is on), made fresh: turned and colour-swapped as the options
// ask, its outcome marks cleared.
class NextProblemCmd : public Command
{
public:
    explicit NextProblemCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    Node ChooseProblem();
};

// "Reset Statistics for This File": removes the solved and missed marks of every game of the
// current games array and shows the current problem from its start.
class ResetProblemsCmd : public Command
{
public:
    explicit ResetProblemsCmd(UserInterface* ui);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// "Back to Previous Choice": up to the last position where the user had to choose a move.
class BackToChoiceCmd : public Command
{
public:
    explicit BackToChoiceCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Problem Status (click to see solution)": the problem counts as missed and its solution is
// replayed from the start.
class ReplaySolutionCmd : public Command
{
public:
    explicit ReplaySolutionCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Add to Collection...": appends the shown position as a new problem to a collection file;
// with mark set the current node gets HO (hotspot) or CH. A failed append is reported to the
// user and changes nothing.
class AddProblemCmd : public Command
{
public:
    explicit AddProblemCmd(UserInterface* ui);
    AddProblemCmd(UserInterface* ui, const WideString& filePath, const WideString& collectionName,
                  const WideString& source, bool newGameAfter, bool mark, bool hotspot);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    WideString m_filePath;
    WideString m_collectionName;
    WideString m_source;
    uint8_t m_newGameAfter;
    uint8_t m_mark;
    uint8_t m_hotspot;
};
