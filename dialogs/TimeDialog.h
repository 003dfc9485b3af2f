// The dialogs of game time: the stored time control of a board-size class and speed, the
// time left of both colours in the current game, and the minutes to give the opponent on a
// Go server.
#pragma once

#include "dialogs/MivorelDialog.h"

// Edits the time options of one size class: the record of the level shown is stored on OK.
class TimeDialog : public MivorelDialogImpl<TimeDialog>
{
public:
    static constexpr int IDD = 231;
    // Loads the record stored for boardSize and level.
    TimeDialog(UserInterface& owner, int boardSize, int level);

    int boardSize;
    int level;                 // 0-4
    int hours = 0;
    int minutes = 0;
    int overtimeMoves = 0;
    int overtimeMinutes = 0;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void LoadRecord();
    void OnSpeed(int newLevel);
};

// The time left of both colours and the overtime; the caller fills and reads the fields.
class TimeLeftDialog : public MivorelDialogImpl<TimeLeftDialog>
{
public:
    static constexpr int IDD = 232;
    explicit TimeLeftDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

    int blackHours = 0;
    int whiteHours = 0;
    int blackMinutes = 0;
    int whiteMinutes = 0;
    int blackSeconds = 0;
    int whiteSeconds = 0;
    int overtimeMoves = 0;
    int overtimeMinutes = 0;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
};

// Minutes to add to the opponent's clock on a Go server, 1 to 1000.
class AddTimeDialog : public MivorelDialogImpl<AddTimeDialog>
{
public:
    static constexpr int IDD = 285;
    static constexpr int MinMinutes = 1;
    static constexpr int MaxMinutes = 1000;
    AddTimeDialog(UserInterface& owner, int minutes) : MivorelDialogImpl(owner), minutes(minutes) {}

    int minutes;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
};
