// "Game Info": edits the game information of the games selected in the current games list,
// one or many at once; a value that differs among them reads "---" and is left alone when the
// caller applies the record (GameInfoCmd). A short and a long form, and the time limit as
// hours, minutes and overtime or as one free text.
#pragma once

#include <cstdint>

#include "commands/TreeEditGameInfo.h"
#include "dialogs/MivorelDialog.h"

class GameInfoDialog : public MivorelDialogImpl<GameInfoDialog>
{
public:
    static constexpr int IDD = 206;
    static constexpr int BlackNameControl = 1164;
    static constexpr int WhiteNameControl = 1208;

    // focusControl: BlackNameControl, WhiteNameControl or 0. problemTab is taken for the
    // caller's sake and changes nothing here.
    GameInfoDialog(UserInterface& owner, int focusControl, bool problemTab = false);

    GameInfoRecord record;
    int split = 1;             // hours, minutes and overtime rather than one free text
    uint8_t expanded = 0;      // the long form
    int focusControl;
    bool problemTab;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void GatherAndFill();
    void ShowTimeControls();
    void ShowGameInfoDetails(bool setText);
};

// A result chosen from the list as "W+R (Resign)" is kept as "W+R"; a note in parentheses that
// is no reason of the list stays.
WideString ShortenResult(const WideString& result);
