// The game-information dialog: gathering the selected games' information, the two forms of
// the time limit, the short and long form, and the result shorthand on OK.

#include "dialogs/GameInfoDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/textctrl.h>

namespace {

// Merges the root information of the selected games into one record, lets the user edit it and
// leaves the result in that record for the caller. LayoutDialog gathers the data first, because
// the lists and the count label have to hold their texts before they are measured. OnInitDialog
// then sets what is visible from two flags: split picks the form of the time limit, expanded the
// short or long dialog. Hiding the long part works by position relative to the More button, so the
// layout and ShowGameInfoDetails depend on each other. Exchange ties every control to the record,
// and Apply turns the shown texts of result and rules into the stored ones.
enum : int
{
    kComment = 1160, kCommentLabel = 1161, kAnalysis = 1162, kAnalysisLabel = 1163,
    kBlackName = 1164, kBlackLabel = 1165, kBlackRank = 1166, kBlackTeam = 1167,
    kCopyright = 1168, kCopyrightLabel = 1169, kDate = 1170, kDateLabel = 1171,
    kMoreButton = 1172, kEvent = 1173, kEventLabel = 1174, kGameName = 1175, kGameNameLabel = 1176,
    kHandicap = 1177, kHandicapLabel = 1178, kHoursLabel = 1179, kKomi = 1180, kKomiLabel = 1181,
    kMinutesLabel = 1182, kNameHead = 1183, kMoveCount = 1184, kFreeTimeLabel = 1185, kFilePath = 1186,
    kOvertime = 1187, kOvertimeLabel = 1188, kPlace = 1189, kPlaceLabel = 1190, kRankHead = 1191,
    kRecorder = 1192, kRecorderLabel = 1193, kResult = 1194, kResultLabel = 1195, kRound = 1196,
    kRoundLabel = 1197, kRules = 1198, kRulesLabel = 1199, kSize = 1200, kSizeLabel = 1201,
    kSource = 1202, kSourceLabel = 1203, kOtherHead = 1204, kHours = 1205, kMinutes = 1206,
    kTimeLimitLabel = 1207, kWhiteName = 1208, kWhiteLabel = 1209, kWhiteRank = 1210, kWhiteTeam = 1211,
    kApplicationLabel = 1212, kApplication = 1213, kFileFormat = 1214, kFreeTime = 1215, kSplit = 1216,
    kGameCount = 1217, kTags = 1218, kTagsLabel = 1219, kFileLabel = 1220, kEncodingLabel = 1221,
    kEncoding = 1222, kUpperLine = 1223, kLowerLine = 1224, kGenre = 1225, kGenreLabel = 1226,
    kDifficulty = 1227, kDifficultyLabel = 1228, kCoolness = 1229, kCoolnessLabel = 1230,
};

// Both ends are included: eight consecutive strings that ShortenResult accepts as reasons. The
// range has to stay free of other texts, or a note equal to one of them would be cut off.
constexpr int kFirstReasonString = 3531;
constexpr int kLastReasonString = 3538;

} // namespace

// Looks only at the first parenthesis. In "W+R (Resign)" it opens at 4 and closes at 11, so the
// reason is the 6 characters between them; if that equals a listed string, the first 4 characters
// "W+R " are kept and trimmed to "W+R". No parenthesis, or one that is never closed, gives the
// text back unchanged.
WideString ShortenResult(const WideString& result)
{
    const int open = result.Find(u'(');
    if (open < 0)
        return result;
    int close = open + 1;
    while (close < result.Length() && result[close] != u')')
        ++close;
    if (close >= result.Length())
        return result;
    const WideString reason(StringBase<char16_t>(result.Data() + open + 1, close - open - 1));
    // The comparison is exact, so a reason with different case or an extra blank counts as a note
    // of the user's and stays.
    for (int id = kFirstReasonString; id <= kLastReasonString; ++id)
        if (reason == WideString(id)) {
            WideString shortened(StringBase<char16_t>(result.Data(), open));
            shortened.TrimRight();
            return shortened;
        }
    return result;
}

// Starts in the form last chosen with the More button, reduced to 0 or 1. The record is still
// empty here; it is filled by GatherAndFill during the layout.
GameInfoDialog::GameInfoDialog(UserInterface& owner, int focusControl, bool problemTab)
    : MivorelDialogImpl(owner), expanded(GetOption(Opt::ShowMoreGameInfo) != 0 ? 1 : 0),
      focusControl(focusControl), problemTab(problemTab)
{
}

// Starts from a cleared record and adds the root of each game that is both shown and selected, so
// a game missing from the shown list does not count. Without a current games list nothing is
// added, and the rest runs on the empty record.
void GameInfoDialog::GatherAndFill()
{
    record.Clear();
    if (GamesArray* games = Owner().GetCurrentTabGames())
        for (int i = 0; i < games->ShownCount(); ++i)
            if (games->IsGameSelected(i))
                record.AddGame(games->At(i).Root());
    record.UpdateGamesText();
    // The count label is measured by the layout.
    Control(kGameCount)->SetLabel(ToWxText(record.gamesCountText));

    auto list = [this](int id) -> wxItemContainer& { return *dynamic_cast<wxItemContainer*>(Control(id)); };
    FillDateCombo(list(kDate), record.date);
    FillResultCombo(list(kResult), record.result);
    FillKomiCombo(list(kKomi));
    // The stored rules text is replaced by its shown form before the list is filled, so that field
    // and entries use the same wording; Apply makes the way back.
    record.rules = ShownRulesText(record.rules);
    FillRulesCombo(list(kRules), record.rules);
    // Gets the charset as stored; only afterwards is it rewritten to the form of the entries. A
    // name that finds no match stays as stored.
    FillEncodingCombo(list(kEncoding), record.charset);
    WideString description;
    // The stored charset name in the form of the list's entries: "Description: name".
    if (!record.charset.IsEmpty() && MatchCodePageName(record.charset, description))
        record.charset = ShownEncodingText(description);
    // Any free text for the time selects the single field; an empty one selects hours, minutes and
    // overtime.
    split = record.freeTime.IsEmpty() ? 1 : 0;
    // Opens the long form when one of these five fields, all in the part the short form hides, has
    // content. This changes only the flag of this dialog and not the saved option, so the next one
    // starts again from the user's own choice.
    if (!expanded && GetOption(Opt::AutoExpandGameInfo) != 0)
        for (const WideString* text : {&record.tags, &record.source, &record.copyright, &record.annotator,
                                       &record.gameComment})
            if (!text->IsEmpty())
                expanded = 1;
    // Comes last, so that it works on the rules and charset texts as the controls will show them.
    record.KeepShown();
}

void GameInfoDialog::LayoutDialog()
{
    // The lists are filled first, so that the layout measures their entries.
    GatherAndFill();
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Boxes in the same group line up along that edge although they sit in different rows: all
    // boxes in firstColumn share one left edge, whatever the width of the labels before them. A
    // box joins one group in its constructor and further ones through JoinGroup.
    BoxGroup firstColumn(LeftEdge), rankColumn(LeftEdge), otherColumn(LeftEdge), secondDetail(LeftEdge);
    BoxGroup eventColumn(LeftEdge), hoursColumn(LeftEdge), minutesColumn(LeftEdge), overtimeColumn(LeftEdge);
    BoxGroup rights(RightEdge);
    BoxGroup tops(TopEdge);
    BoxGroup bottoms(BottomEdge);
    RowsBox rows(&top);

    SequenceBox idRow(&rows);
    StaticBox gameNameLabel(&idRow, kGameNameLabel);
    EditBox gameName(&idRow, kGameName, 80, &firstColumn);
    SpaceBox idGap1(&idRow, 4);
    StaticBox eventLabel(&idRow, kEventLabel, false, &eventColumn);
    EditBox event(&idRow, kEvent, 80);
    SpaceBox idGap2(&idRow, 4);
    StaticBox roundLabel(&idRow, kRoundLabel);
    EditBox round(&idRow, kRound, 40, &rights);

    ColsBox dateBlock(&rows);
    RowsBox dateRows(&dateBlock);
    SequenceBox dateRow(&dateRows);
    StaticBox dateLabel(&dateRow, kDateLabel);
    ComboBox date(&dateRow, kDate, 80, 3, &firstColumn);
    StaticBox hoursLabel(&dateRow, kHoursLabel, false, &hoursColumn);
    StaticBox minutesLabel(&dateRow, kMinutesLabel, false, &minutesColumn);
    StaticBox overtimeLabel(&dateRow, kOvertimeLabel, false, &overtimeColumn);
    CheckBox splitBox(&dateRow, kSplit, &rights);
    SequenceBox placeRow(&dateRows);
    StaticBox placeLabel(&placeRow, kPlaceLabel);
    EditBox place(&placeRow, kPlace, 80, &firstColumn);
    StaticBox timeLabel(&placeRow, kTimeLimitLabel, false, &eventColumn);
    EditBox hours(&placeRow, kHours, 24, &hoursColumn);
    EditBox minutes(&placeRow, kMinutes, 24, &minutesColumn);
    EditBox overtime(&placeRow, kOvertime, 92, &overtimeColumn);
    overtime.JoinGroup(rights);

    HorLineBox upperLine(&rows, kUpperLine, &rights);
    // Shares its top edge with the game count in the button column, which ties that label to the
    // height of this line.
    upperLine.JoinGroup(tops);
    ColsBox heads(&rows);
    StaticBox nameHead(&heads, kNameHead);
    StaticBox rankHead(&heads, kRankHead, false, &rankColumn);
    StaticBox otherHead(&heads, kOtherHead, false, &otherColumn);

    SequenceBox whiteRow(&rows);
    StaticBox whiteLabel(&whiteRow, kWhiteLabel);
    EditBox whiteName(&whiteRow, kWhiteName, 124, &firstColumn);
    EditBox whiteRank(&whiteRow, kWhiteRank, 68, &rankColumn);
    EditBox whiteTeam(&whiteRow, kWhiteTeam, 80, &otherColumn);
    whiteTeam.JoinGroup(rights);
    SequenceBox blackRow(&rows);
    StaticBox blackLabel(&blackRow, kBlackLabel);
    EditBox blackName(&blackRow, kBlackName, 124, &firstColumn);
    EditBox blackRank(&blackRow, kBlackRank, 68, &rankColumn);
    EditBox blackTeam(&blackRow, kBlackTeam, 80, &otherColumn);
    blackTeam.JoinGroup(rights);

    SequenceBox resultRow(&rows);
    StaticBox resultLabel(&resultRow, kResultLabel);
    ComboBox result(&resultRow, kResult, 80, 12, &firstColumn);
    SpaceBox resultGap1(&resultRow, 4);
    StaticBox komiLabel(&resultRow, kKomiLabel);
    ComboBox komi(&resultRow, kKomi, 30, 5);
    SpaceBox resultGap2(&resultRow, 4);
    StaticBox handicapLabel(&resultRow, kHandicapLabel);
    EditBox handicap(&resultRow, kHandicap, 24);
    SpaceBox resultGap3(&resultRow, 4);
    StaticBox rulesLabel(&resultRow, kRulesLabel);
    ComboBox rules(&resultRow, kRules, 58, 8, &rights);
    // The More button is in the same group, so its bottom edge meets that of the result row.
    // ShowGameInfoDetails hides whatever starts below the button, which makes this the border
    // between the two forms: rows added after this one belong to the long form, rows before it are
    // visible in both.
    rules.JoinGroup(bottoms);

    SequenceBox movesRow(&rows);
    EditBox moveCount(&movesRow, kMoveCount, 56, &firstColumn);
    SpaceBox movesGap1(&movesRow, 4);
    StaticBox sizeLabel(&movesRow, kSizeLabel);
    EditBox size(&movesRow, kSize, 24);
    SpaceBox movesGap2(&movesRow, 4);
    StaticBox applicationLabel(&movesRow, kApplicationLabel);
    EditBox application(&movesRow, kApplication, 84);
    EditBox fileFormat(&movesRow, kFileFormat, 58, &rights);

    SequenceBox fileRow(&rows);
    StaticBox fileLabel(&fileRow, kFileLabel);
    EditBox filePath(&fileRow, kFilePath, 274, &firstColumn);
    filePath.JoinGroup(rights);
    SequenceBox encodingRow(&rows);
    StaticBox encodingLabel(&encodingRow, kEncodingLabel);
    ComboBox encoding(&encodingRow, kEncoding, 168, 40, &firstColumn);
    HorLineBox lowerLine(&rows, kLowerLine, &rights);

    SequenceBox tagsRow(&rows);
    StaticBox tagsLabel(&tagsRow, kTagsLabel);
    EditBox tags(&tagsRow, kTags, 274, &firstColumn);
    tags.JoinGroup(rights);
    SequenceBox sourceRow(&rows);
    StaticBox sourceLabel(&sourceRow, kSourceLabel);
    EditBox source(&sourceRow, kSource, 114, &firstColumn);
    SpaceBox sourceGap(&sourceRow, 4);
    StaticBox analysisLabel(&sourceRow, kAnalysisLabel);
    EditBox analysis(&sourceRow, kAnalysis, 114, &secondDetail);
    analysis.JoinGroup(rights);
    SequenceBox copyrightRow(&rows);
    StaticBox copyrightLabel(&copyrightRow, kCopyrightLabel);
    EditBox copyright(&copyrightRow, kCopyright, 114, &firstColumn);
    SpaceBox copyrightGap(&copyrightRow, 4);
    StaticBox recorderLabel(&copyrightRow, kRecorderLabel);
    EditBox recorder(&copyrightRow, kRecorder, 114, &secondDetail);
    recorder.JoinGroup(rights);
    SequenceBox genreRow(&rows);
    StaticBox genreLabel(&genreRow, kGenreLabel);
    EditBox genre(&genreRow, kGenre, 114, &firstColumn);
    SpaceBox genreGap1(&genreRow, 4);
    StaticBox difficultyLabel(&genreRow, kDifficultyLabel);
    EditBox difficulty(&genreRow, kDifficulty, 40, &secondDetail);
    SpaceBox genreGap2(&genreRow, 4);
    StaticBox coolnessLabel(&genreRow, kCoolnessLabel);
    EditBox coolness(&genreRow, kCoolness, 40);
    SequenceBox commentRow(&rows);
    StaticBox commentLabel(&commentRow, kCommentLabel);
    EditBox comment(&commentRow, kComment, 274, &firstColumn);
    comment.JoinGroup(rights);

    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    StaticBox count(&buttons, kGameCount, false, &tops);
    ButtonBox more(&buttons, kMoreButton, &bottoms);
    top.DoLayout(true);

    // The free-text time sits over the split one: its label from the hours label to just
    // before the check box, its edit from the hours edit to the end of the overtime edit.
    wxRect label = Control(kHoursLabel)->GetRect();
    // Leaves two pixels before the check box: a label at x 100 and a check box at x 260 give a
    // width of 158. This has to follow DoLayout, as the free-text controls are in no box and take
    // their place from controls already laid out.
    label.width = Control(kSplit)->GetPosition().x - 2 - label.x;
    Control(kFreeTimeLabel)->SetSize(label);
    wxRect edit = Control(kHours)->GetRect();
    const wxRect overtimeRect = Control(kOvertime)->GetRect();
    // GetRight is the last pixel inside the rectangle, hence the 1. With hours at x 50 and
    // overtime from 150 with width 100, the right is 249 and the width 200.
    edit.width = overtimeRect.GetRight() + 1 - edit.x;
    Control(kFreeTime)->SetSize(edit);
}

// Visibility is set after the base initialisation, and the time controls come before the details
// because ShowGameInfoDetails measures the controls that are shown.
bool GameInfoDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    ShowTimeControls();
    ShowGameInfoDetails(true);
    // Zero shows as an empty field in these three.
    for (const auto& [id, value] : {std::pair{kHours, record.hours}, {kMinutes, record.minutes}, {kHandicap, record.handicap}})
        if (value == 0)
            static_cast<wxTextCtrl*>(Control(id))->ChangeValue(wxString());
    // Only the check box is read back, so the texts in both forms of the time limit stay in their
    // controls and switching to and fro loses nothing.
    OnCommand(kSplit, wxEVT_CHECKBOX, "OnSplit", [this] {
        DoDataExchange(true, kSplit);
        ShowTimeControls();
    });
    OnCommand(kMoreButton, wxEVT_BUTTON, "OnMore", [this] {
        expanded = expanded ? 0 : 1;
        ShowGameInfoDetails(true);
        // Saved as soon as the button is pressed, so cancelling the dialog does not undo the
        // choice.
        SetOption(Opt::ShowMoreGameInfo, expanded);
    });
    // Zero means that the caller asked for no particular field.
    if (focusControl == 0)
        return true;
    // The toolkit gives the focus to a window that is shown, so this waits for the showing.
    CallAfter([this] {
        // The cast also covers an id without a control or with one of another kind; the request is
        // then ignored.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(focusControl))) {
            edit->SetFocus();
            edit->SelectAll();
        }
    });
    return true;
}

// The two forms occupy the same place, so exactly one set may be visible: split 1 shows the six
// controls of the first loop and hides the two of the second, split 0 the reverse.
void GameInfoDialog::ShowTimeControls()
{
    for (int id : {kHoursLabel, kMinutesLabel, kOvertimeLabel, kHours, kMinutes, kOvertime})
        Control(id)->Show(split != 0);
    for (int id : {kFreeTimeLabel, kFreeTime})
        Control(id)->Show(split == 0);
}

// Decides by position and keeps no list of controls: each child that starts below the More button
// belongs to the long form. The time controls lie above that border, so what ShowTimeControls has
// set is left alone. The dialog height then follows from the lowest control still shown, while the
// width stays.
void GameInfoDialog::ShowGameInfoDetails(bool setText)
{
    wxWindow& button = *Control(kMoreButton);
    if (setText)
        button.SetLabel(ToWxText(WideString(expanded ? 3002 : 3001)));
    const int buttonBottom = button.GetRect().GetBottom();
    int bottom = 0;
    for (wxWindow* child : GetChildren()) {
        if (child->GetRect().y > buttonBottom) {
            child->Show(expanded != 0);
            child->Enable(expanded != 0);
        }
        // IsShown tells the control's own state, so this works before the dialog itself is on the
        // screen. GetBottom is the last pixel inside, hence the 1: a lowest control at y 300 with
        // height 20 gives 319 + 1 = 320, and with the margin of 10 a client height of 330.
        if (child->IsShown())
            bottom = std::max(bottom, child->GetRect().GetBottom() + 1);
    }
    SetClientSize(GetClientSize().x, bottom + 10);
}

// The same list serves both directions, from the record to the controls and back. Both forms of
// the time limit take part whichever is visible; Apply settles which one counts.
void GameInfoDialog::Exchange(ExchangeList& list)
{
    list.Text(kBlackName, record.blackName);
    list.Text(kWhiteName, record.whiteName);
    list.Text(kDate, record.date);
    list.Text(kKomi, record.komi);
    list.Text(kResult, record.result);
    list.Text(kGameName, record.gameName);
    list.Text(kPlace, record.place);
    list.Text(kEvent, record.event);
    list.Text(kRound, record.round);
    // The last two numbers are the smallest and largest value. Minutes go up to 120, so 90 minutes
    // can be given without using the hours.
    list.Int(kHours, record.hours, 0, 99);
    list.Int(kMinutes, record.minutes, 0, 120);
    list.Text(kOvertime, record.overtime);
    list.Text(kFreeTime, record.freeTime);
    list.Text(kBlackRank, record.blackRank);
    list.Text(kWhiteRank, record.whiteRank);
    list.Text(kBlackTeam, record.blackTeam);
    list.Text(kWhiteTeam, record.whiteTeam);
    list.Text(kRules, record.rules);
    list.Text(kFilePath, record.filePath);
    list.Text(kEncoding, record.charset);
    list.Text(kTags, record.tags);
    list.Text(kSource, record.source);
    list.Text(kCopyright, record.copyright);
    list.Text(kAnalysis, record.annotator);
    list.Text(kRecorder, record.user);
    list.Text(kApplication, record.application);
    list.Text(kFileFormat, record.fileFormat);
    list.Text(kComment, record.gameComment);
    list.Text(kGenre, record.genre);
    list.Text(kDifficulty, record.difficulty);
    list.Int(kCoolness, record.co, 0, 10);
    list.Int(kHandicap, record.handicap, 0, 99);
    list.Int(kSize, record.boardSize, 0, 99);
    list.Text(kMoveCount, record.movesText);
    list.Check(kSplit, split);
    list.Text(kGameCount, record.gamesCountText);
}

bool GameInfoDialog::Apply()
{
    // Drops a free text left in the hidden field, which would otherwise go to the caller beside
    // hours and minutes, and would select the free form again when the dialog next reads it.
    if (split)
        record.freeTime.Clear();
    record.result = ShortenResult(record.result);
    // Reverses the rewriting done in GatherAndFill. The charset has no such step here and leaves
    // in the form the control held.
    record.rules = StoredRulesText(record.rules);
    return true;
}
