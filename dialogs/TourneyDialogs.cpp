// The tourney, analyse-game and export-list dialogs.

#include "dialogs/TourneyDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogOptions.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Translation.h"
#include "library/TourneySettings.h"
#include "platform/gui/FileDialog.h"
#include "records/GamesArray.h"

#include <wx/ctrlsub.h>
#include <wx/radiobut.h>

// Sets up a tourney, the analysis of a game and the export of the games list, with two helpers for
// choosing files. The fields are filled before a dialog is shown, from the options in the
// constructor or from a tourney in SetFromTourney, and Exchange ties them to the controls in both
// directions. A browse button reads the path from its edit, passes it through ChooseDialogFile and
// shows it again if a file was chosen. The tourney dialog stores its options in Apply; the other
// two leave their results in the fields for the caller.
WideString FileFilterRow(int labelId, const char16_t* shownPatterns, const char16_t* patterns)
{
    WideString row = GetUIText(labelId);
    row += u" (";
    row += shownPatterns;
    row += u")\t";
    row += patterns;
    // Each row ends with its own tab, so rows can be joined by appending one to the next, as
    // ExportStatDialog::OnBrowse does.
    row += u'\t';
    return row;
}

bool ChooseDialogFile(MivorelDialogBase& dialog, const char16_t* defaultExtension, const WideString& filter,
                      WideString& path, bool overwritePrompt, bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.overwritePrompt = overwritePrompt;
    request.defaultExtension = defaultExtension;
    request.filter.assign(filter.Data(), static_cast<size_t>(filter.Length()));
    request.path.assign(path.Data(), static_cast<size_t>(path.Length()));
    // The host puts its answer in request.path. On a cancel the function leaves before the copy,
    // so the caller's path keeps its old value.
    if (!dialog.Host().ChooseFile(&dialog, request))
        return false;
    path = WideString(request.path.data(), static_cast<int>(request.path.size()));
    return true;
}

// ---- TourneyDialog

TourneyDialog::TourneyDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

void TourneyDialog::SetFromTourney(const TourneySettings& settings)
{
    program = settings.program;
    opponent = settings.opponent;
    gameCount = settings.games;
    gamesPlayed = settings.started;
    timeFactor = settings.timeFactor;
    openings = settings.openings;
    comment = settings.comment;
    swapColors = settings.swapColors ? 1 : 0;
    // With 3 of 10 games started the tourney can be continued; with 0 or all 10 it cannot.
    canContinue = gamesPlayed != 0 && gamesPlayed != gameCount ? 1 : 0;
    // Also the index of the radio button: 0 starts a new tourney, 1 continues. A tourney under way
    // is therefore offered for continuing at first.
    startKind = canContinue;
    skipGames = 0;
}

void TourneyDialog::LayoutDialog()
{
    using namespace BoxLayout;
    // Wrapped before the layout runs and to the same 244 that the text's MultiLineBox gets below;
    // change the two numbers together.
    WrapLabel(*this, 2031, 244);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // leftEdge is shared by rows of both the players and the games frame, so the combos and edits
    // line up across the two.
    BoxGroup rightEdge(RightEdge), leftEdge(LeftEdge);
    RowsBox rows(&top);
    ColsBox head(&rows);
    RowsBox description(&head);
    MultiLineBox text(&description, 2031, 244);
    RadioSeqBox newRow(&description);
    SpaceBox newIndent(&newRow, 0);
    RadioBox newRadio(&newRow, NewId);
    RadioSeqBox continueRow(&description);
    SpaceBox continueIndent(&continueRow, 0);
    RadioBox continueRadio(&continueRow, ContinueId);
    AlignRowsBox buttons(&head);
    ButtonBox ok(&buttons, 1, &rightEdge);
    ButtonBox cancel(&buttons, 2, &rightEdge);

    GroupBox players(&rows, 2032, false, &rightEdge);
    SequenceBox programRow(&players);
    StaticBox programLabel(&programRow, 2034);
    ComboBox programCombo(&programRow, ProgramId, 82, 30, &leftEdge);
    SequenceBox opponentRow(&players);
    StaticBox opponentLabel(&opponentRow, 2036);
    ComboBox opponentCombo(&opponentRow, OpponentId, 82, 30, &leftEdge);
    CheckBox swap(&players, SwapId);

    GroupBox games(&rows, 2037, false, &rightEdge);
    SequenceBox countRow(&games);
    StaticBox countLabel(&countRow, 2039);
    EditBox countEdit(&countRow, GameCountId, 30, &leftEdge);
    StaticBox countNote(&countRow, 2040);
    SequenceBox timeRow(&games);
    StaticBox timeLabel(&timeRow, 2044);
    EditBox timeEdit(&timeRow, TimeFactorId, 30, &leftEdge);
    StaticBox timeNote(&timeRow, 2046);
    SequenceBox openingsRow(&games);
    StaticBox openingsLabel(&openingsRow, 2043);
    EditBox openingsEdit(&openingsRow, OpeningsId, 212, &leftEdge);
    BrowseButtonBox browse(&openingsRow, BrowseId);
    SequenceBox skipRow(&games);
    StaticBox skipLabel(&skipRow, 2052);
    EditBox skipEdit(&skipRow, SkipId, 30, &leftEdge);
    StaticBox skipNote(&skipRow, 2048);

    GroupBox commentFrame(&rows, 2054, false, &rightEdge);
    EditBox commentEdit(&commentFrame, CommentId, 212, &rightEdge);
    top.DoLayout(true);

    OnCommand(BrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(); });
    // A radio button sends this event when it becomes the chosen one, not when it loses the
    // choice, so both need the handler.
    for (int id : {int(NewId), int(ContinueId)})
        OnCommand(id, wxEVT_RADIOBUTTON, "UpdateControls", [this] { UpdateControls(); });
}

void TourneyDialog::FillControls()
{
    // wxItemContainer is the common base of the toolkit's combo and choice controls, so either
    // kind can be filled. A missing control gives null and is skipped.
    if (auto* combo = dynamic_cast<wxItemContainer*>(Control(ProgramId)))
        FillPlayerCombo(Owner(), *combo, program, false);
    if (auto* combo = dynamic_cast<wxItemContainer*>(Control(OpponentId)))
        FillPlayerCombo(Owner(), *combo, opponent, false);
}

void TourneyDialog::Exchange(ExchangeList& list)
{
    list.Text(ProgramId, program);
    list.Text(OpponentId, opponent);
    list.Int(GameCountId, gameCount, 0, MaxGames);
    list.Int(SkipId, skipGames, 0, MaxGames);
    list.Double(TimeFactorId, timeFactor, MinTimeFactor, MaxTimeFactor);
    list.Text(OpeningsId, openings);
    list.Text(CommentId, comment);
    list.Check(SwapId, swapColors);
    list.Radio(NewId, startKind);
}

void TourneyDialog::OnDataValidateError(int controlId, bool save, const ExchangeEntry& entry)
{
    // The base class handles the error first; the message with the allowed range is added for the
    // time factor alone.
    MivorelDialogImpl::OnDataValidateError(controlId, save, entry);
    if (controlId == TimeFactorId)
        ShowFloatRangeMessage(Owner(), *this, MinTimeFactor, MaxTimeFactor);
}

void TourneyDialog::UpdateControls()
{
    // Asks the button itself, because startKind follows a click only at the next exchange and
    // would still hold the previous choice here.
    auto* continueRadio = dynamic_cast<wxRadioButton*>(Control(ContinueId));
    const bool continuing = continueRadio && continueRadio->GetValue();
    // Continuing keeps the players, colours, openings and skipped games as they were, so these
    // controls and their labels are greyed. The number of games, the time factor and the comment
    // stay open to change. The int casts give the list one type, which the loop needs beside the
    // plain numbers.
    for (int id : {int(ProgramId), int(OpponentId), 2034, 2036, int(OpeningsId), int(SkipId), int(BrowseId), 2043, 2052,
                   2048, int(SwapId)})
        EnableDlgItem(*this, id, !continuing);
    EnableDlgItem(*this, ContinueId, canContinue != 0);
}

void TourneyDialog::OnBrowse()
{
    // Exchanges this one field, so the file dialog starts at the path as typed and an unfinished
    // number elsewhere does not get in the way.
    DoDataExchange(true, OpeningsId);
    if (ChooseDialogFile(*this, u"sgf", FileFilterRow(3096, u"*.sgf;*.mwc", u"*.sgf;*.mwc;"), openings, false, true))
        DoDataExchange(false, OpeningsId);
}

bool TourneyDialog::Apply()
{
    // startKind and skipGames are left out: they concern this start of the tourney and are not
    // remembered.
    SetStringOption(Opt::TourneyProgram, program);
    SetStringOption(Opt::TourneyOpponent, opponent);
    SetOption(Opt::TourneyNumGames, gameCount);
    SetStringOption(Opt::TourneyStartPos, openings);
    SetStringOption(Opt::TourneyComment, comment);
    SetDoubleOption(Opt::TourneyTimeFactor, 3, timeFactor);
    SetOption(Opt::TourneySwapColors, swapColors != 0 ? 1 : 0);
    SaveChangedOptions();
    return true;
}

// ---- AnalyzeGameDialog

AnalyzeGameDialog::AnalyzeGameDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    // The option is the reverse of the index: when it is set, the first button, the main line, is
    // chosen.
    movesKind = GetOption(Opt::AnalyzeMainLine) != 0 ? 0 : 1;
    allGames = GetOption(Opt::AnalyzeAllGames) != 0 ? 1 : 0;
    // The option counts thousandths of a second. Dividing by 1000.0 keeps the fraction: 2500
    // becomes 2.5, where an integer division would give 2.
    secondsPerMove = static_cast<float>(GetOption(Opt::AnalyzeTimeLimit) / 1000.0);
    keepRepeating = GetOption(Opt::AnalyzeIncrease) != 0 ? 1 : 0;
}

void AnalyzeGameDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rightEdge(RightEdge);
    RowsBox rows(&top);
    GroupBox moves(&rows, 1944, false, &rightEdge);
    RadioBox mainLine(&moves, MainLineId);
    RadioBox findNext(&moves, FindNextId);
    HorLineBox line(&moves, 1950, &rightEdge);
    CheckBox all(&moves, AllGamesId);
    GroupBox limit(&rows, 1946, false, &rightEdge);
    SequenceBox timeRow(&limit);
    StaticBox timeLabel(&timeRow, 1947);
    EditBox timeEdit(&timeRow, SecondsId, 30);
    StaticBox unit(&timeRow, 1948);
    CheckBox repeat(&limit, RepeatId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void AnalyzeGameDialog::EnableControls()
{
    // With fewer than two games there is no choice to make between one game and all of them.
    EnableDlgItem(*this, AllGamesId, Owner().Games().Count() >= 2);
}

void AnalyzeGameDialog::Exchange(ExchangeList& list)
{
    list.Radio(MainLineId, movesKind);
    list.Check(AllGamesId, allGames);
    // The lower bound is one unit of the stored option, a thousandth of a second, so a time of
    // zero is refused.
    list.Float(SecondsId, secondsPerMove, 0.001f, 10000.0f);
    list.Check(RepeatId, keepRepeating);
}

void AnalyzeGameDialog::OnDataValidateError(int controlId, bool save, const ExchangeEntry&)
{
    // Calls OnDataExchangeError directly instead of the base version of this method, which
    // TourneyDialog does call.
    OnDataExchangeError(controlId, save);
}

// ---- ExportStatDialog

ExportStatDialog::ExportStatDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    statFile = GetStringOption(Opt::WriteStatFile);
    showFile = GetOption(Opt::GameListShowFile) != 0 ? 1 : 0;
}

void ExportStatDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    GroupBox frame(&rows, 1342, false);
    SequenceBox fileRow(&frame);
    StaticBox fileLabel(&fileRow, 1341);
    EditBox fileEdit(&fileRow, FileId, 212);
    BrowseButtonBox browse(&fileRow, BrowseId);
    SpaceBox gap(&frame, 3);
    CheckBox show(&frame, ShowId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
    OnCommand(BrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(); });
}

void ExportStatDialog::Exchange(ExchangeList& list)
{
    list.Text(FileId, statFile);
    list.Check(ShowId, showFile);
}

void ExportStatDialog::OnBrowse()
{
    // Brings in what was typed but not yet exchanged; without it the file dialog would start at an
    // older path, and a cancel aside, the edit would lose the typed text.
    DoDataExchange(true, FileId);
    WideString filter = FileFilterRow(3234, u"*.txt", u"*.txt;");
    filter += FileFilterRow(3094, u"*.xls", u"*.xls;");
    // Asks for a save dialog with the overwrite question, since the file is to be written; the
    // tourney's openings file is opened instead.
    if (ChooseDialogFile(*this, u"txt", filter, statFile, true, false))
        DoDataExchange(false, FileId);
}
