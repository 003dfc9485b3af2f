// The new-game dialog: loading and storing its options, the time-level list and the handlers
// that keep size, time list, handicap and komi in step.

#include "dialogs/NewGameDialog.h"

#include "dialogs/ComboFillers.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/TimeDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/combobox.h>

namespace {

// Sets up a new game and keeps the choices in the stored options. On opening, the layout step
// first reads the options into the fields and fills the lists; the base class then loads the
// controls through Exchange, and the change handlers are bound last. While the dialog is open, a
// new board size rebuilds the time list, and a handicap that leaves or returns to 0 swaps the
// komi. On OK the base saves the controls into the fields, then Apply derives size, times and
// rules from them and writes the options. The ids here must match the dialog's template.
enum : int
{
    kBlackName = 1040,
    kBlackLabel = 1041,
    kBoardFrame = 1042,
    kSize = 1043,
    kSizeLabel = 1044,
    kEmptyBoard = 1045,
    kHandicap = 1046,
    kHandicapFrame = 1047,
    kTimeButton = 1049,
    kKeepTime = 1050,
    kKomi = 1051,
    kKomiLabel = 1052,
    kPlayGame = 1053,
    kPlayersFrame = 1054,
    kStonesLabel = 1055,
    kTimeLevel = 1056,
    kTimeFrame = 1057,
    kWhiteName = 1058,
    kWhiteLabel = 1059,
    kRulesLabel = 1060,
    kRules = 1061,
    kNewFile = 1062,
};

// The number a combo box's text event carries: the text read as a signed number, 0 when it
// is none.
int TypedNumber(const wxCommandEvent& event)
{
    return WideString(FromWxText(event.GetString())).ParseInt();
}

} // namespace

NewGameDialog::NewGameDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

WideString TimeLevelText(int boardSize, int level)
{
    int mainMinutes = 0, moves = 0, periodMinutes = 0;
    GetTimeOption(boardSize, level, mainMinutes, moves, periodMinutes);
    const WideString minutes(3539);
    // The level names are consecutive strings, so levels 0 to 4 take 3540 to 3544.
    WideString text(3540 + level);
    text += u" (";
    text.AppendInt(mainMinutes);
    text += u' ';
    text += minutes;
    // Zero moves means no overtime part: 20 minutes alone gives "(20 min)", while 25 moves in 5
    // minutes gives "(20 min + 25 / 5 min)".
    if (moves != 0) {
        text += u" + ";
        text.AppendInt(moves);
        text += u" / ";
        text.AppendInt(periodMinutes);
        text += u' ';
        text += minutes;
    }
    text += u')';
    return text;
}

void FillTimeLevelCombo(wxItemContainer& combo, int boardSize, int level)
{
    // Clearing also drops the selection, so a caller that wants to keep the level must read it
    // before this call.
    combo.Clear();
    for (int i = 0; i <= 4; ++i)
        combo.Append(ToWxText(TimeLevelText(boardSize, i)));
    combo.SetSelection(level);
}

int BoardSizeOfText(const WideString& sizeText)
{
    int size = 19;
    for (int i = 0; i < sizeText.Length(); ++i)
        if (sizeText[i] >= u'0' && sizeText[i] <= u'9') {
            // Parsing starts at the first digit, so text before it, even a minus sign, is ignored.
            // "13 x 13" gives 13, "1" is raised to 2, "25" is lowered to 19 and text without
            // digits gives 19.
            int pos = i;
            size = sizeText.ParseInt(pos);
            break;
        }
    return std::clamp(size, 2, 19);
}

wxItemContainer& NewGameDialog::List(int controlId)
{
    // The id must belong to an existing choice or combo box, as the result of the cast is used
    // without a null test.
    return *dynamic_cast<wxItemContainer*>(Control(controlId));
}

int NewGameDialog::Selection(int controlId)
{
    // This is -1 when no entry is selected, for example after free typing; callers use max(..., 0)
    // to fall back to the first entry.
    return List(controlId).GetSelection();
}

void NewGameDialog::LayoutDialog()
{
    // The lists are filled first, so that the layout measures their entries.
    LoadAndFill();
    using namespace BoxLayout;
    // Boxes refer to their parents and groups by pointer, so these locals must be declared in this
    // order and stay alive until DoLayout at the end.
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The groups line up edges across boxes: the board, time and handicap frames on the right, the
    // players and time frames at the bottom, and the two name lists on the left.
    BoxGroup framesRight(RightEdge);
    BoxGroup framesBottom(BottomEdge);
    BoxGroup nameCombos(LeftEdge);
    RowsBox rows(&top);

    GroupBox board(&rows, kBoardFrame, false, &framesRight);
    RadioSeqBox emptyRow(&board);
    RadioBox empty(&emptyRow, kEmptyBoard);
    SpaceBox gap1(&emptyRow, 0);
    StaticBox sizeLabel(&emptyRow, kSizeLabel);
    ComboBox size(&emptyRow, kSize, 44, 4);
    SpaceBox gap2(&emptyRow, 0);
    StaticBox rulesLabel(&emptyRow, kRulesLabel);
    ComboBox rules(&emptyRow, kRules, 79, 8);
    RadioSeqBox playRow(&board);
    RadioBox play(&playRow, kPlayGame);

    ColsBox middle(&rows);
    GroupBox players(&middle, kPlayersFrame, false, &framesBottom);
    LabelComboBox white(&players, kWhiteLabel, kWhiteName, 82, 10, &nameCombos);
    LabelComboBox black(&players, kBlackLabel, kBlackName, 82, 10, &nameCombos);
    GroupBox time(&middle, kTimeFrame, false, &framesRight);
    time.JoinGroup(framesBottom);
    SequenceBox timeRow(&time);
    ComboBox level(&timeRow, kTimeLevel, 120, 5);
    BrowseButtonBox browse(&timeRow, kTimeButton);
    // 3 DU rather than 2: the "..." button reaches 3 px below its row.
    SpaceBox gap3(&time, 3);
    CheckBox keep(&time, kKeepTime);

    GroupBox handicapFrame(&rows, kHandicapFrame, false, &framesRight);
    SequenceBox handicapRow(&handicapFrame);
    LabelComboBox stones(&handicapRow, kStonesLabel, kHandicap, 30, 10);
    SpaceBox gap4(&handicapRow, 0);
    LabelComboBox komiBox(&handicapRow, kKomiLabel, kKomi, 30, 5);
    CheckBox newFileBox(&rows, kNewFile);

    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void NewGameDialog::LoadAndFill()
{
    // Two options hold the opposite of their field: ComputerTimeOnly 0 gives keepTimeForHuman 1,
    // and AddGameToColl 0 gives newFile 1. Apply turns both round again when storing.
    mode = GetOption(Opt::PlayGame) != 0 ? 1 : 0;
    handicap = GetOption(Opt::Handicap);
    keepTimeForHuman = GetOption(Opt::ComputerTimeOnly) == 0 ? 1 : 0;
    komi = GetDoubleOption(Opt::Komi);
    rulesText = ShownRulesText(GetStringOption(Opt::Rules));
    blackName = ShownPlayerName(GetStringOption(Opt::BlackPlayer));
    whiteName = ShownPlayerName(GetStringOption(Opt::WhitePlayer));
    // Clamping makes a stored value usable as an index into the five levels.
    timeLevel = std::clamp(GetOption(Opt::TimeSpeed), 0, 4);
    newFile = GetOption(Opt::AddGameToColl) == 0 ? 1 : 0;
    boardSize = std::clamp(GetOption(Opt::BoardSize), 2, 19);

    FillPlayerCombo(Owner(), List(kBlackName), blackName, false);
    FillPlayerCombo(Owner(), List(kWhiteName), whiteName, false);
    FillTimeLevelCombo(List(kTimeLevel), boardSize, timeLevel);
    FillBoardSizeCombo(List(kSize), boardSize, sizeText);
    FillRulesCombo(List(kRules), rulesText);
    wxItemContainer& stones = List(kHandicap);
    stones.Clear();
    for (int i = 0; i <= 9; ++i)
        stones.Append(wxString::Format("%d", i));
    FillKomiCombo(List(kKomi));
    // Exchange writes timeText into the level list when loading, so it must equal the text of the
    // selected entry.
    timeText = FromWxText(List(kTimeLevel).GetString(static_cast<unsigned>(timeLevel)));
}

bool NewGameDialog::OnInitDialog()
{
    const bool result = MivorelDialogImpl::OnInitDialog();
    // Bound after loading, so that the values written into the controls do not count as the
    // user's changes.
    for (int radio : {kEmptyBoard, kPlayGame})
        OnCommand(radio, wxEVT_RADIOBUTTON, "OnMode", [this] {
            // The entry of the first radio button covers the whole group. Saving it alone updates
            // mode without checking half-typed input elsewhere.
            DoDataExchange(true, kEmptyBoard);
            EnableControls();
        });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        const int index = event.GetInt();
        // The position stands for the size, so the list must begin with 9 and 13; any other index
        // counts as 19.
        OnBoardSize(index == 0 ? 9 : index == 1 ? 13 : 19);
    }, kSize);
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { OnBoardSize(TypedNumber(event)); }, kSize);
    // The entries run from 0 to 9, so the index of an entry is also its handicap.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { OnHandicap(event.GetInt()); }, kHandicap);
    // Text without a number counts as 0, so emptying the box acts like choosing no handicap.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { OnHandicap(TypedNumber(event)); }, kHandicap);
    OnCommand(kTimeButton, wxEVT_BUTTON, "OnTimeButton", [this] { OnTimeButton(); });
    return result;
}

void NewGameDialog::OnBoardSize(int value)
{
    if (value == -1)
        return;
    boardSize = std::clamp(value, 2, 19);
    // The level is read before the refill clears the list; the user keeps the level and only its
    // times change. Typing "13" passes through "1", which is treated as size 2 for a moment.
    timeLevel = std::max(Selection(kTimeLevel), 0);
    FillTimeLevelCombo(List(kTimeLevel), boardSize, timeLevel);
}

void NewGameDialog::OnHandicap(int value)
{
    if (value == -1)
        return;
    const int previous = handicap;
    handicap = value;
    // Only a step between zero and non-zero touches the komi. With komi 6.5, going from 0 to 2
    // stones stores 6.5 and shows 0.5; going from 2 to 3 changes nothing, and returning to 0
    // brings 6.5 back.
    if (previous == 0 && value != 0) {
        double shown = 0;
        // The control is read because a typed komi has not reached the field yet. Text that does
        // not parse leaves the field's value in use.
        if (ParseDialogFloat(ControlTextOf(*Control(kKomi)), shown))
            komi = shown;
        // 0 and 0.5 are not remembered here, so an earlier komi survives for the way back. The
        // option is set at once, not on OK, because the other branch reads it.
        if (komi != 0 && komi != 0.5)
            SetDoubleOption(Opt::LastValidKomi, 1, komi);
        komi = 0.5;
        DoDataExchange(false, kKomi);
    } else if (previous != 0 && value == 0) {
        komi = GetDoubleOption(Opt::LastValidKomi);
        DoDataExchange(false, kKomi);
    }
    EnableControls();
}

void NewGameDialog::OnTimeButton()
{
    const int level = std::max(Selection(kTimeLevel), 0);
    // Only the size is saved, so the time dialog opens for the size now shown even if other input
    // is incomplete.
    DoDataExchange(true, kSize);
    boardSize = BoardSizeOfText(sizeText);
    TimeDialog time(Owner(), boardSize, level);
    if (time.DoModal(this) != 1)
        return;
    timeLevel = time.level;
    // The list is rebuilt even for an unchanged level, so its entries show the times stored now.
    FillTimeLevelCombo(List(kTimeLevel), boardSize, timeLevel);
}

void NewGameDialog::EnableControls()
{
    const bool play = mode == 1;
    // Size, rules and the new-file box are left out because they also apply to an empty board.
    for (int id : {kPlayersFrame, kTimeFrame, kHandicapFrame, kStonesLabel, kBlackLabel, kWhiteLabel, kKomiLabel,
                   kBlackName, kWhiteName, kTimeLevel, kKeepTime, kTimeButton, kHandicap, kKomi})
        EnableDlgItem(*this, id, play);
}

void NewGameDialog::Exchange(ExchangeList& list)
{
    list.Radio(kEmptyBoard, mode);
    list.Check(kKeepTime, keepTimeForHuman);
    // The range is wider than the list, so a typed handicap of 12 is accepted.
    list.Int(kHandicap, handicap, 0, 99);
    list.Text(kSize, sizeText);
    list.Text(kRules, rulesText);
    list.Text(kBlackName, blackName);
    list.Text(kWhiteName, whiteName);
    list.Double(kKomi, komi);
    list.Text(kTimeLevel, timeText);
    list.Check(kNewFile, newFile);
}

bool NewGameDialog::Apply()
{
    emptyBoard = mode == 0 ? 1 : 0;
    boardSize = BoardSizeOfText(sizeText);
    timeLevel = std::max(Selection(kTimeLevel), 0);
    // One time setting serves both players: it is read into blackTime and copied to whiteTime.
    GetTimeOption(boardSize, timeLevel, blackTime.mainMinutes, blackTime.overtimeStones, blackTime.overtimeMinutes);
    whiteTime = blackTime;
    rulesIndex = std::max(Selection(kRules), 0);
    // The list shows rules in display form, so the text is converted back before it is stored;
    // rulesText holds the stored form from here on.
    rulesText = StoredRulesText(FromWxText(List(kRules).GetString(static_cast<unsigned>(rulesIndex))));

    SetStringOption(Opt::BlackPlayer, blackName);
    SetStringOption(Opt::WhitePlayer, whiteName);
    SetOption(Opt::TimeSpeed, timeLevel);
    SetStringOption(Opt::Rules, rulesText);
    SetOption(Opt::BoardSize, boardSize);
    SetOption(Opt::Handicap, handicap);
    SetDoubleOption(Opt::Komi, 1, komi);
    if (komi != 0)
        SetDoubleOption(Opt::LastValidKomi, 1, komi);
    SetOption(Opt::PlayGame, mode != 0 ? 1 : 0);
    SetOption(Opt::ComputerTimeOnly, keepTimeForHuman == 0 ? 1 : 0);
    SetOption(Opt::AddGameToColl, newFile == 0 ? 1 : 0);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}
