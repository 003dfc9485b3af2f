// The game information of the selected games: GameInfoRecord gathers it from their roots
// for the game-information dialog (a field that differs among the games reads "---"), and
// GameInfoCmd writes the edited record back into every selected game.
#pragma once

#include "commands/Command.h"
#include "foundation/WideString.h"
#include "records/Node.h"

#include <memory>

struct GameInfoRecord
{
    // The text that stands for values that differ among several games; it leaves the
    // property unchanged when the record is applied.
    static const char16_t* const Mixed;

    WideString blackName;      // PB
    WideString whiteName;      // PW
    WideString date;           // DT
    WideString komi;           // KM as a decimal text
    WideString result;         // RE
    WideString gameName;       // GN
    WideString place;          // PC
    WideString event;          // EV
    WideString round;          // RO
    int hours = 0;             // main time
    int minutes = 0;
    WideString overtime;       // OT
    WideString freeTime;       // the text part of TM
    WideString blackRank;      // BR
    WideString whiteRank;      // WR
    WideString blackTeam;      // BT
    WideString whiteTeam;      // WT
    WideString rules;          // RU
    WideString filePath;       // _P (not applied)
    WideString charset;        // CA
    WideString tags;           // T
    WideString source;         // SO
    WideString copyright;      // CP
    WideString annotator;      // AN
    WideString user;           // US
    WideString gameComment;    // GC
    WideString application;    // AP (not applied)
    WideString fileFormat;     // "FF[4]" (not applied)
    int handicap = 0;
    int boardSize = 0;
    WideString movesText;      // not applied
    int gamesCount = 0;
    WideString gamesCountText; // not applied
    WideString genre;          // GE
    WideString difficulty;     // DI
    int co = 0;                // CO

    // Every text emptied, every number 0.
    void Clear();
    // Merges the game information of one more game (its root).
    void AddGame(Node root);
    // The games count with its word.
    void UpdateGamesText();
    // Remembers the record as the dialog shows it. The shown texts may be translations or
    // display forms of the stored values, so ApplyToRoot then writes only the fields that
    // differ from what was shown: a field left alone keeps each game's stored value exactly.
    void KeepShown();
    // Writes the record into a root (under a change guard of the root).
    void ApplyToRoot(Node root) const;

private:
    void MergeText(Node node, int number, WideString& field) const;
    void ApplyHandicap(Node root) const;
    void ApplyTime(Node root) const;
    // True when the field differs from what was shown (always, when nothing was kept).
    template <typename T>
    bool Changed(T GameInfoRecord::*field) const
    {
        return !m_shown || !(m_shown.get()->*field == this->*field);
    }

    std::shared_ptr<const GameInfoRecord> m_shown;
};

// Applies a game-information record to every shown and selected game of the current tab;
// the games list is filtered and sorted again afterwards.
class GameInfoCmd : public Command
{
public:
    // Starts from an empty record.
    explicit GameInfoCmd(UserInterface* owner);
    GameInfoCmd(UserInterface* owner, const GameInfoRecord& record);
    bool Perform() override;
    bool IsEnabled() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

    GameInfoRecord& Record() { return m_record; }

private:
    GameInfoRecord m_record;
};
