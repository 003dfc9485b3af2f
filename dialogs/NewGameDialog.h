// "New Game": an empty board or a game between two players, with board size, rules, players,
// time level, handicap and komi. It opens with the choices stored in the new-game options and
// stores them again on OK; the caller builds the new game from the fields it holds then.
#pragma once

#include <cstdint>

#include "commands/PlayCommands.h"
#include "dialogs/MivorelDialog.h"

class wxItemContainer;

class NewGameDialog : public MivorelDialogImpl<NewGameDialog>
{
public:
    static constexpr int IDD = 201;
    explicit NewGameDialog(UserInterface& owner);

    int mode = 0;              // 0 empty board, 1 play a game
    int handicap = 0;
    int keepTimeForHuman = 0;
    double komi = 0;
    PlayerTime blackTime;
    PlayerTime whiteTime;
    WideString timeText;
    WideString sizeText;
    WideString rulesText;
    WideString blackName;
    WideString whiteName;
    int timeLevel = 0;         // 0-4
    int newFile = 0;
    int boardSize = 19;        // 2-19
    int rulesIndex = 0;
    uint8_t emptyBoard = 0;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void LoadAndFill();
    void OnBoardSize(int value);
    void OnHandicap(int value);
    void OnTimeButton();
    wxItemContainer& List(int controlId);
    int Selection(int controlId);
};

// "Fast (20 min + 25 / 5 min)": the level's name and the time stored for the size and level.
WideString TimeLevelText(int boardSize, int level);
// The five levels with their times for the size; selects level.
void FillTimeLevelCombo(wxItemContainer& combo, int boardSize, int level);
// The first decimal number of a size text, 19 without one, kept within 2 to 19.
int BoardSizeOfText(const WideString& sizeText);
