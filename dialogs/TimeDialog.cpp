// The time dialogs: the stored time control of a size class and speed, the time left of the
// current game and the minutes added on a Go server.

#include "dialogs/TimeDialog.h"

#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

namespace {

// Shows three dialogs of game time. The one for stored time controls holds a single record at a
// time, picked by boardSize and level: LoadRecord fills the fields, Exchange carries them to and
// from the controls, and Apply packs hours and minutes into one count of minutes and saves it.
// Picking another speed goes through OnSpeed, which has to read the controls before it switches
// the level and loads the next record. The dialogs for the time left and for added minutes only
// lay out their controls and exchange fields, which the caller reads afterwards.
enum : int
{
    kOvertimeMinutes = 1690,
    kMinutesUnit = 1691,
    kOvertimeMoves = 1692,
    kMovesIn = 1693,
    kOvertimeFrame = 1694,
    kRegulationFrame = 1695,
    kHours = 1696,
    kHoursLabel = 1697,
    kMinutes = 1698,
    kMinutesLabel = 1699,
    kTimeLimitLabel = 1700,
    // The speed buttons have consecutive ids from here, 1701 to 1705. Layout and event handlers
    // add the level, 0 to 4, to this id, so the run must stay unbroken.
    kFirstSpeed = 1701,
    // A count, not a control id, although it sits among them.
    kSpeedCount = 5,
    kNote = 1706,
    kSpeedFrame = 1707,

    kLeftOvertimeMinutes = 1721,
    kLeftMinutesUnit = 1722,
    kLeftOvertimeMoves = 1723,
    kLeftMovesIn = 1724,
    kLeftOvertimeFrame = 1725,
    kLeftRegulationFrame = 1726,
    kBlackHours = 1729,
    kHoursColumn = 1730,
    kWhiteHours = 1731,
    kBlackMinutes = 1732,
    kMinutesColumn = 1733,
    kWhiteMinutes = 1734,
    kBlackSeconds = 1735,
    kSecondsColumn = 1736,
    kWhiteSeconds = 1737,
    kWhiteLabel = 1738,
    kBlackLabel = 1720,

    kAddLabel = 2061,
    kAddMinutes = 2062,
};


} // namespace

TimeDialog::TimeDialog(UserInterface& owner, int boardSize, int level)
    : MivorelDialogImpl(owner), boardSize(boardSize), level(level)
{
    // Fills the fields before the dialog is shown, so the first exchange has the stored record to
    // display.
    LoadRecord();
}

void TimeDialog::LoadRecord()
{
    int mainMinutes = 0;
    GetTimeOption(boardSize, level, mainMinutes, overtimeMoves, overtimeMinutes);
    // The option holds the main time in minutes alone: 150 becomes 2 hours and 30 minutes.
    hours = mainMinutes / 60;
    minutes = mainMinutes % 60;
}

void TimeDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The labels and the edits are in separate rows; sharing a left-edge group puts each label
    // above its own edit.
    BoxGroup hoursColumn(LeftEdge);
    BoxGroup minutesColumn(LeftEdge);
    BoxGroup rightEdges(RightEdge);
    BoxGroup bottoms(BottomEdge);
    RowsBox rows(&top);
    ColsBox cols(&rows);
    GroupBox speed(&cols, kSpeedFrame, false, &bottoms);
    RadioBox speed0(&speed, kFirstSpeed);
    RadioBox speed1(&speed, kFirstSpeed + 1);
    RadioBox speed2(&speed, kFirstSpeed + 2);
    RadioBox speed3(&speed, kFirstSpeed + 3);
    RadioBox speed4(&speed, kFirstSpeed + 4);
    RowsBox right(&cols);
    GroupBox regulation(&right, kRegulationFrame, false, &rightEdges);
    SequenceBox labels(&regulation);
    StaticBox hoursLabel(&labels, kHoursLabel, false, &hoursColumn);
    StaticBox minutesLabel(&labels, kMinutesLabel, false, &minutesColumn);
    SequenceBox edits(&regulation);
    StaticBox limitLabel(&edits, kTimeLimitLabel);
    EditBox hoursEdit(&edits, kHours, 24, &hoursColumn);
    EditBox minutesEdit(&edits, kMinutes, 24, &minutesColumn);
    GroupBox overtime(&right, kOvertimeFrame, false, &rightEdges);
    // The overtime frame is in two groups: its right edge follows the regulation frame, its bottom
    // the speed frame in the other column.
    overtime.JoinGroup(bottoms);
    SequenceBox overtimeRow(&overtime);
    EditBox movesEdit(&overtimeRow, kOvertimeMoves, 24);
    StaticBox movesIn(&overtimeRow, kMovesIn);
    EditBox periodEdit(&overtimeRow, kOvertimeMinutes, 24);
    StaticBox unit(&overtimeRow, kMinutesUnit);
    MultiLineBox note(&rows, kNote, 150, &rightEdges);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

bool TimeDialog::OnInitDialog()
{
    const bool result = MivorelDialogImpl::OnInitDialog();
    // The lambda copies i, so each button keeps its own level after the loop has moved on.
    for (int i = 0; i < kSpeedCount; ++i)
        OnCommand(kFirstSpeed + i, wxEVT_RADIOBUTTON, "OnSpeed", [this, i] { OnSpeed(i); });
    return result;
}

void TimeDialog::OnSpeed(int newLevel)
{
    // Reading the controls also reads the radio group into level, and the button clicked is
    // already set there. The old level must be kept aside first, or a refused number would leave
    // the old record's fields under the new level.
    const int shownLevel = level;
    if (!DoDataExchange(true)) {
        // What was typed for the level shown stays, and so does that level.
        level = shownLevel;
        DoDataExchange(false, kFirstSpeed);
        return;
    }
    // The level has to change before LoadRecord, which looks the record up by it. Numbers typed
    // for the level being left are replaced here, not stored; Apply writes just the level shown at
    // the end.
    level = newLevel;
    LoadRecord();
    DoDataExchange(false);
}

void TimeDialog::Exchange(ExchangeList& list)
{
    list.Radio(kFirstSpeed, level);
    list.Int(kHours, hours, 0, 99);
    // Up to 120 rather than 59, so a time such as 90 minutes can be typed without converting it to
    // hours.
    list.Int(kMinutes, minutes, 0, 120);
    list.Int(kOvertimeMoves, overtimeMoves, 0, 100);
    list.Int(kOvertimeMinutes, overtimeMinutes, 0, 120);
}

bool TimeDialog::Apply()
{
    // Minutes above 59 simply add up: 1 hour and 90 minutes are stored as 150, and LoadRecord
    // later shows them as 2 hours and 30 minutes.
    SetTimeOption(boardSize, level, hours * 60 + minutes, overtimeMoves, overtimeMinutes);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}

void TimeLeftDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // One group for each column keeps the heading, the white edit and the black edit in line,
    // although the labels in front of the two rows may differ in width.
    BoxGroup hoursColumn(LeftEdge);
    BoxGroup minutesColumn(LeftEdge);
    BoxGroup secondsColumn(LeftEdge);
    BoxGroup frames(RightEdge);
    RowsBox rows(&top);
    GroupBox regulation(&rows, kLeftRegulationFrame, false, &frames);
    SequenceBox heads(&regulation);
    StaticBox hoursHead(&heads, kHoursColumn, false, &hoursColumn);
    StaticBox minutesHead(&heads, kMinutesColumn, false, &minutesColumn);
    StaticBox secondsHead(&heads, kSecondsColumn, false, &secondsColumn);
    SequenceBox whiteRow(&regulation);
    StaticBox whiteLabel(&whiteRow, kWhiteLabel);
    EditBox whiteHours(&whiteRow, kWhiteHours, 30, &hoursColumn);
    EditBox whiteMinutes(&whiteRow, kWhiteMinutes, 30, &minutesColumn);
    EditBox whiteSeconds(&whiteRow, kWhiteSeconds, 30, &secondsColumn);
    SequenceBox blackRow(&regulation);
    StaticBox blackLabel(&blackRow, kBlackLabel);
    EditBox blackHours(&blackRow, kBlackHours, 30, &hoursColumn);
    EditBox blackMinutes(&blackRow, kBlackMinutes, 30, &minutesColumn);
    EditBox blackSeconds(&blackRow, kBlackSeconds, 30, &secondsColumn);
    GroupBox overtime(&rows, kLeftOvertimeFrame, false, &frames);
    SequenceBox overtimeRow(&overtime);
    EditBox movesEdit(&overtimeRow, kLeftOvertimeMoves, 24);
    StaticBox movesIn(&overtimeRow, kLeftMovesIn);
    EditBox periodEdit(&overtimeRow, kLeftOvertimeMinutes, 24);
    StaticBox unit(&overtimeRow, kLeftMinutesUnit);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void TimeLeftDialog::Exchange(ExchangeList& list)
{
    // Minutes and seconds may go up to 120 and are not carried over here: 90 seconds reach the
    // caller as 90 seconds, not as 1 minute and 30.
    list.Int(kBlackHours, blackHours, 0, 99);
    list.Int(kBlackMinutes, blackMinutes, 0, 120);
    list.Int(kBlackSeconds, blackSeconds, 0, 120);
    list.Int(kWhiteHours, whiteHours, 0, 99);
    list.Int(kWhiteMinutes, whiteMinutes, 0, 120);
    list.Int(kWhiteSeconds, whiteSeconds, 0, 120);
    list.Int(kLeftOvertimeMoves, overtimeMoves, 0, 100);
    list.Int(kLeftOvertimeMinutes, overtimeMinutes, 0, 120);
}

void AddTimeDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    StaticBox label(&rows, kAddLabel);
    EditBox edit(&rows, kAddMinutes, 40);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void AddTimeDialog::Exchange(ExchangeList& list)
{
    // Sent to the server as it stands, so a negative or huge number never leaves here.
    list.Int(kAddMinutes, minutes, MinMinutes, MaxMinutes);
}
