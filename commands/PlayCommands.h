// Play commands: the user's and the idle loop's way into a game being played. A move at a
// point, the computer's finished move (or the problem's answer), pass, resignation,
// adjournment, the choice of computer players, the clock, the end of a game by scoring,
// taking back a move while playing and stopping everything that runs.
//
// The game is the user interface's GameContest; players are reached only through it. For a
// game that the server connection plays, resignation, adjournment, scoring and undo go to the
// connection instead.
#pragma once

#include <cstdint>
#include <memory>

#include "board/GameSettings.h"
#include "commands/Command.h"
#include "foundation/CellList.h"
#include "foundation/WideString.h"

class TourneySetup;
struct UnsettledCount;

// What keeps a count from settling the game, in words that name the point ("the group at C3
// is counted alive, but it cannot live"); empty for a settled count.
WideString UnsettledCountText(const UnsettledCount& unsettled);

// A move at a point: a board click in a play mode, "Play Illegal Move" (allowIllegal) and
// "Add Alternate Move" (replace: the move becomes a sibling of the current node). Where the
// move is not allowed, a click on a stone toggles a triangle on it (on its block with
// markBlock) and a click on an empty point beeps and fails.
class PlayMoveCmd : public Command
{
public:
    PlayMoveCmd(UserInterface* ui, int point, int colour, bool allowIllegal, bool markBlock, bool replace);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int m_point;
    int m_colour;
    uint8_t m_allowIllegal;
    uint8_t m_markBlock;
    uint8_t m_replace;
};

// The idle loop's command: applies a player's waiting result, or while problems are solved
// plays the problem's answer from its tree.
class PlayComputerMoveCmd : public Command
{
public:
    explicit PlayComputerMoveCmd(UserInterface* ui);
    bool Perform() override;
    void AfterPerform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    // Plays the problem's answer when it is the computer's turn; true when it did.
    bool PlayProblemReply(Node node);
};

// "Pass": a PlayMoveCmd of a pass for the colour to play.
class PlayPassCmd : public Command
{
public:
    explicit PlayPassCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Resign": the side to move resigns (RE "W+R" or "B+R") and the game leaves play.
class ResignCmd : public Command
{
public:
    explicit ResignCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Adjourn": the clock stops and the game leaves play (a server game asks the server).
class AdjournCmd : public Command
{
public:
    explicit AdjournCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// One side's time control: main time in minutes, overtime stones per period and the period
// in minutes (all 0: no time limit).
struct PlayerTime
{
    int mainMinutes = 0;
    int overtimeStones = 0;
    int overtimeMinutes = 0;
};

// "New Game": a new game in the current tab's game group (in the current game's collection
// file unless a separate file is asked for), with its rules and view, and unless it is only
// a record, its players, date and clocks, started at once. False, with nothing changed after
// the list lost its filter, when the tab takes no new game.
class NewGameCmd : public Command
{
public:
    // From the New Game dialog: a game to play, or with recordOnly a position to set up.
    NewGameCmd(UserInterface* ui, const GameSettings& settings, const WideString& blackName,
               const WideString& whiteName, const PlayerTime& blackTime, const PlayerTime& whiteTime,
               const WideString& rules, bool computerTimeOnly, bool recordOnly, bool separateFile);
    // A record without players on the display board's settings and the current game's rules;
    // withView takes the current node's partial-board view along and keeps the mouse mode.
    NewGameCmd(UserInterface* ui, bool withView);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    // The players, date and clocks of a game to play; file holds the new game.
    void SeatPlayers(Node root, int file);

    GameSettings m_settings;
    WideString m_names[3];
    PlayerTime m_times[3];
    WideString m_rules;
    uint8_t m_computerTimeOnly;
    uint8_t m_recordOnly;
    uint8_t m_separateFile;
    uint8_t m_keepMode;
    CellList m_view;
};

// "Computer Tourney": the current tourney tab takes the settings and plays its games.
class TourneyCmd : public Command
{
public:
    // resume: the tab's last game goes on instead of a new game starting.
    TourneyCmd(UserInterface* ui, const TourneySetup& settings, bool resume);
    ~TourneyCmd() override;
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    std::unique_ptr<TourneySetup> m_settings;
    uint8_t m_resume;
};

// Gives each colour a computer player exactly when its byte is set, with the time control of
// the speed option for a colour whose clock has no limit, and starts the clock.
class ComputerPlayerCmd : public Command
{
public:
    ComputerPlayerCmd(UserInterface* ui, bool black, bool white);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_black;
    uint8_t m_white;
};

// "Computer Plays Black" / "Computer Plays White": switches one colour's player.
class ToggleComputerPlayerCmd : public Command
{
public:
    ToggleComputerPlayerCmd(UserInterface* ui, int colour);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    int m_colour;
};

// "Resume Play": seats the named players again when the clock was stopped and runs the clock.
class ResumePlayCmd : public Command
{
public:
    ResumePlayCmd(UserInterface* ui, bool tourneyTab);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_tourneyTab;
};

// "Time Left...": the time left of both colours and the overtime of the game.
class SetTimeLeftCmd : public Command
{
public:
    explicit SetTimeLeftCmd(UserInterface* ui) : SetTimeLeftCmd(ui, 0, 0, 0, 0) {}
    SetTimeLeftCmd(UserInterface* ui, int blackSeconds, int whiteSeconds, int overtimeStones, int overtimeMinutes);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    int m_blackSeconds;
    int m_whiteSeconds;
    int m_overtimeStones;
    int m_overtimeMinutes;
};

// "Done marking dead stones": writes the score and the result and ends the play.
class ScoringDoneCmd : public Command
{
public:
    explicit ScoringDoneCmd(UserInterface* ui);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// "Reset Scoring": takes back every dead-stone and territory mark of the current node.
class ScoringUndoCmd : public Command
{
public:
    explicit ScoringUndoCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Undo Previous Move" while playing: takes back the computer's answer and the user's move.
class PlayingUndoCmd : public Command
{
public:
    explicit PlayingUndoCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// "Stop Clock" and the Escape key: closes the label editor, stops the clock, the game
// analysis and a running tourney, and takes the focus from the comment to the board.
class StopSearchCmd : public Command
{
public:
    explicit StopSearchCmd(UserInterface* ui);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};
