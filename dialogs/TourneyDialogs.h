// The dialogs that start long jobs: a computer tourney between two programs, the analysis of
// a game by the engine, and the export of the games list as tab-separated text. Each only
// edits its fields; the command handler fills them, runs the dialog and starts the job after
// OK. The tourney dialog writes its options 260 to 266 itself.
#pragma once

#include "dialogs/MivorelDialog.h"
#include "library/TourneySettings.h"

class TourneyDialog : public MivorelDialogImpl<TourneyDialog>
{
public:
    static constexpr int IDD = 262;
    enum : int
    {
        ProgramId = 2033, OpponentId = 2035, GameCountId = 2038, TimeFactorId = 2045, OpeningsId = 2041,
        CommentId = 2049, SwapId = 2047, NewId = 2050, ContinueId = 2051, SkipId = 2053, BrowseId = 2042,
    };
    static constexpr int MaxGames = 32000;
    // The time factor reaches the engines' time budgets: a factor outside these is refused.
    static constexpr double MinTimeFactor = TourneySettings::MinTimeFactor;
    static constexpr double MaxTimeFactor = TourneySettings::MaxTimeFactor;

    explicit TourneyDialog(UserInterface& owner);
    // The fields from a tab's tourney: under way when some but not all games were played.
    void SetFromTourney(const TourneySettings& settings);

    WideString program;
    WideString opponent;
    int gameCount = 0;
    int gamesPlayed = 0;
    double timeFactor = 1.0;
    WideString openings;
    WideString comment;
    int swapColors = 0;
    int startKind = 0;
    int canContinue = 0;
    int skipGames = 0;
    int continueChosen = 0;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override { UpdateControls(); }
    bool Apply() override;
    void Exchange(ExchangeList& list) override;
    void OnDataValidateError(int controlId, bool save, const ExchangeEntry& entry) override;

private:
    void UpdateControls();
    void OnBrowse();
};

class AnalyzeGameDialog : public MivorelDialogImpl<AnalyzeGameDialog>
{
public:
    static constexpr int IDD = 256;
    enum : int
    {
        MainLineId = 1941, FindNextId = 1942, AllGamesId = 1945, SecondsId = 1949, RepeatId = 1943,
    };

    // The fields from options 389 to 392.
    explicit AnalyzeGameDialog(UserInterface& owner);

    int movesKind = 0;
    int allGames = 0;
    float secondsPerMove = 1;
    int keepRepeating = 0;

protected:
    void LayoutDialog() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;
    // A time out of range beeps and focuses the edit, without a message.
    void OnDataValidateError(int controlId, bool save, const ExchangeEntry& entry) override;
};

class ExportStatDialog : public MivorelDialogImpl<ExportStatDialog>
{
public:
    static constexpr int IDD = 213;
    enum : int
    {
        FileId = 1340, ShowId = 1344, BrowseId = 1343,
    };

    // The fields from options 120 and 121.
    explicit ExportStatDialog(UserInterface& owner);

    WideString statFile;
    int showFile = 0;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;

private:
    void OnBrowse();
};

// "<label> (<patterns>)", tab, patterns, tab: one row of a file dialog's filter, the label
// the text of a string id in the current language.
WideString FileFilterRow(int labelId, const char16_t* shownPatterns, const char16_t* patterns);
// The host's open dialog (open set: the file must exist) or save dialog over the dialog,
// starting at path; on OK path holds the file chosen. A save dialog asks before it replaces a
// file when overwritePrompt is set.
bool ChooseDialogFile(MivorelDialogBase& dialog, const char16_t* defaultExtension, const WideString& filter,
                      WideString& path, bool overwritePrompt, bool open);
