// The match request, player info and chat partner dialogs of the Go server client.

#include "dialogs/MatchRequestDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/NewGameDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <memory>
#include <vector>

#include <wx/textctrl.h>

namespace {

// Lets the user set up or answer a match request, look at a player's details and name a chat
// partner. Each dialog holds its values in fields, which Exchange ties to the controls listed
// here. The match request has two modes, automatch and direct match, and modeIndex decides which
// controls can be changed; an incoming request can only be accepted or refused as it stands. The
// player info takes in one choice, the relation to the player, and can end with its own match
// button. The chat dialog checks its name before it accepts it.
enum : int
{
    kSize = 2321, kSizeLabel = 2322, kBoardFrame = 2323, kOwnFrame = 2324, kTimeFrame = 2329,
    kMainTimeLabel = 2330, kByoyomiLabel = 2331, kMainTime = 2332, kByoyomiTime = 2333, kOpponent = 2334,
    kCountry = 2335, kStonesLabel = 2336, kStones = 2337, kOwnName = 2338, kAutoMatch = 2339, kMatch = 2340,
    kBlack = 2341, kWhite = 2342, kColourLabel = 2343, kOwnNameLabel = 2344, kAutoNote = 2346,
    kMatchWith = 2347, kMainUnit = 2348, kByoyomiUnit = 2349, kPlayerInfoButton = 2350,

    kAccess = 2401, kEmail = 2402, kWinsLabel = 2403, kLossesLabel = 2404, kCountryValue = 2405, kInfo = 2406,
    kDefaults = 2407, kRatedGames = 2408, kWins = 2409, kLosses = 2410, kAccessLabel = 2411, kEmailLabel = 2412,
    kCountryLabel = 2413, kInfoLabel = 2414, kDefaultsLabel = 2415, kFriend = 2416, kNeutral = 2417,
    kIgnore = 2418, kPlayer = 2419, kPlayerLabel = 2420, kRatedLabel = 2421, kRank = 2422, kRankLabel = 2423,
    kRating = 2424, kRatingLabel = 2425, kRegistered = 2426, kRegisteredLabel = 2427, kLanguageLabel = 2428,
    kLanguage = 2429, kUpperLine = 2431, kLowerLine = 2432,

    kChatLabel = 2495, kChatName = 2496,
};

// Makes a text field read-only instead of greying it out, so its value stays easy to read. Null
// and controls of another kind are left alone.
void SetEditable(wxWindow* control, bool editable)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->SetEditable(editable);
}

} // namespace

// Tells whether a text is free of blanks, control characters and the invisible characters listed
// below, so that it can stand as one word. "black cat" fails at index 5 and "blackcat" passes; an
// empty text passes too, as the loop finds nothing to refuse.
bool IsServerPlayerName(const WideString& name)
{
    for (int i = 0; i < name.Length(); ++i) {
        const char16_t c = name[i];
        // The first two ranges cover the control characters, the blank, DEL and the no-break
        // space. The others are the wider Unicode spaces, the line and paragraph separators, the
        // zero width space, the ideographic space at 0x3000 and the byte order mark.
        if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
            c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF)
            return false;
    }
    return true;
}

// ---- Match request

MatchRequestDialog::MatchRequestDialog(UserInterface& owner, bool incoming, int colour, const WideString& ownName,
                                       const WideString& opponentName, const WideString& opponentRating,
                                       const WideString& opponentCountry, int boardSize, int mainTime,
                                       int byoyomiTime, int stones, bool autoMatch)
    : MivorelDialogImpl(owner), incoming(incoming ? 1 : 0), boardSize(boardSize), mainTime(mainTime),
      byoyomiTime(byoyomiTime), stones(stones), initialStones(stones),
      colourIndex(colour == 2 ? 0 : colour == 1 ? 1 : -1), colour(colour), ownName(ownName),
      opponentName(opponentName), opponentRating(opponentRating), opponentCountry(opponentCountry),
      autoMatch(autoMatch ? 1 : 0), modeIndex(autoMatch ? 0 : 1)
{
}

void MatchRequestDialog::LayoutDialog()
{
    // Every text is final before the layout, so that the boxes measure them.
    WideString opponent = opponentName;
    // The field shows name and rating as one text, while opponentName stays bare for the player
    // info button.
    opponent += u' ';
    opponent += opponentRating;
    dynamic_cast<wxTextCtrl*>(Control(kOpponent))->ChangeValue(ToWxText(opponent));
    Control(kCountry)->SetLabel(ToWxText(opponentCountry));
    dynamic_cast<wxTextCtrl*>(Control(kOwnName))->ChangeValue(ToWxText(ownName));
    FillBoardSizeCombo(*dynamic_cast<wxItemContainer*>(Control(kSize)), boardSize, sizeText);
    // An incoming request uses the same dialog with another title and other captions on buttons 1
    // and 2, which answer it instead of sending one.
    if (incoming) {
        SetTitle(ToWxText(WideString(3256)));
        Control(1)->SetLabel(ToWxText(WideString(3257)));
        Control(2)->SetLabel(ToWxText(WideString(3258)));
    }
    DoDataExchange(false);
    // Belongs before the layout as well, because it sets the caption of the colour choice, which
    // depends on the mode.
    EnableControls();

    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // The groups line up controls from different frames: the two name fields share a left edge,
    // the automatch radio stands above the time frame, and the three time fields form a column.
    BoxGroup nameFields(LeftEdge), radioColumn(LeftEdge), timeEdits(LeftEdge);
    BoxGroup frameRights(RightEdge), frameBottoms(BottomEdge);
    RowsBox rows(&top);

    ColsBox upper(&rows);
    RowsBox opponentBox(&upper);
    StaticBox matchWith(&opponentBox, kMatchWith);
    SequenceBox opponentRow(&opponentBox);
    SpaceBox indent1(&opponentRow, 0);
    ReadOnlyBox opponentField(&opponentRow, kOpponent, 70, true, &nameFields);
    DynamicBox country(&opponentRow, kCountry);
    RowsBox modes(&upper);
    RadioBox autoMatchBox(&modes, kAutoMatch, &radioColumn);
    RadioBox matchBox(&modes, kMatch);
    RowsBox noteBox(&upper);
    MultiLineBox note(&noteBox, kAutoNote, 96);

    ColsBox lower(&rows);
    GroupBox own(&lower, kOwnFrame, false, &frameBottoms);
    StaticBox ownLabel(&own, kOwnNameLabel);
    SequenceBox ownRow(&own);
    SpaceBox indent2(&ownRow, 0);
    ReadOnlyBox ownField(&ownRow, kOwnName, 70, true, &nameFields);
    StaticBox colourLabel(&own, kColourLabel);
    SequenceBox colourRow(&own);
    SpaceBox indent3(&colourRow, 0);
    RadioBox white(&colourRow, kWhite);
    RadioBox black(&colourRow, kBlack);
    RowsBox right(&lower);
    GroupBox time(&right, kTimeFrame, false, &radioColumn);
    // The time frame aligns on both sides, left with the radio and right with the board frame, so
    // it needs a second group.
    time.JoinGroup(frameRights);
    SequenceBox mainRow(&time);
    StaticBox mainLabel(&mainRow, kMainTimeLabel);
    EditBox mainEdit(&mainRow, kMainTime, 40, &timeEdits);
    StaticBox mainUnit(&mainRow, kMainUnit);
    SequenceBox byoyomiRow(&time);
    StaticBox byoyomiLabel(&byoyomiRow, kByoyomiLabel);
    EditBox byoyomiEdit(&byoyomiRow, kByoyomiTime, 40, &timeEdits);
    StaticBox byoyomiUnit(&byoyomiRow, kByoyomiUnit);
    SequenceBox stonesRow(&time);
    StaticBox stonesLabel(&stonesRow, kStonesLabel);
    EditBox stonesEdit(&stonesRow, kStones, 40, &timeEdits);
    GroupBox board(&right, kBoardFrame, false, &frameRights);
    // Ends the board frame level with the frame of the player's own side.
    board.JoinGroup(frameBottoms);
    SequenceBox sizeRow(&board);
    StaticBox sizeLabel(&sizeRow, kSizeLabel);
    ComboBox size(&sizeRow, kSize, 44, 4);

    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    SpaceBox gap(&buttons, 0);
    ButtonBox playerInfo(&buttons, kPlayerInfoButton);
    top.DoLayout(true);
}

bool MatchRequestDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    OnCommand(kAutoMatch, wxEVT_RADIOBUTTON, "OnMode", [this] { OnMode(false); });
    OnCommand(kMatch, wxEVT_RADIOBUTTON, "OnMode", [this] { OnMode(true); });
    OnCommand(kPlayerInfoButton, wxEVT_BUTTON, "OnPlayerInfo", [this] {
        // The function is optional; without it the button does nothing.
        if (showPlayerInfo)
            showPlayerInfo(opponentName);
    });
    return true;
}

void MatchRequestDialog::OnMode(bool direct)
{
    // Reads the fields while modeIndex still holds the old mode. If one has no valid value,
    // writing modeIndex back turns the radio to that mode again and nothing else changes.
    for (int id : {kMainTime, kByoyomiTime, kStones, kSize})
        if (!DoDataExchange(true, id)) {
            // The mode shown stays with the stones that go with it.
            DoDataExchange(false, kAutoMatch);
            return;
        }
    DoDataExchange(true, kWhite);
    // EnableControls goes by modeIndex, so the new mode has to be read before it is called.
    DoDataExchange(true, kAutoMatch);
    // A direct match has a fixed number of stones. Going back to automatch brings back the number
    // the dialog opened with: opened with 10, changed to 15 and switched to and fro, the field
    // shows 10 again.
    stones = direct ? MatchStones : initialStones;
    DoDataExchange(false, kStones);
    EnableControls();
}

void MatchRequestDialog::EnableControls()
{
    const bool direct = modeIndex == 1;
    // A colour can be chosen only in a direct match the user offers himself.
    EnableDlgItem(*this, kWhite, direct && !incoming);
    EnableDlgItem(*this, kBlack, direct && !incoming);
    Control(kColourLabel)->SetLabel(ToWxText(WideString(direct ? 3213 : 3214)));
    // The reverse of the colours: the stones are open in an automatch and fixed in a direct match.
    // The two times depend only on who made the request.
    SetEditable(Control(kStones), !direct && !incoming);
    SetEditable(Control(kMainTime), !incoming);
    SetEditable(Control(kByoyomiTime), !incoming);
    // With these off, an incoming request cannot change its mode, so OnMode is not reached from
    // the radios.
    for (int id : {kSize, kAutoMatch, kMatch, kAutoNote})
        EnableDlgItem(*this, id, !incoming);
}

void MatchRequestDialog::Exchange(ExchangeList& list)
{
    // The limits apply on reading: OnMode gets false from DoDataExchange for a field that fails
    // and stops there.
    list.Int(kMainTime, mainTime, 0, 1000);
    list.Int(kByoyomiTime, byoyomiTime, 0, 1000);
    list.Int(kStones, stones, 1, 25);
    list.Text(kSize, sizeText);
    // The index counts from white, so 0 is white and 1 black, while the constructor turns any
    // colour other than 1 and 2 into -1, no choice.
    list.Radio(kWhite, colourIndex);
    list.Radio(kAutoMatch, modeIndex);
}

bool MatchRequestDialog::Apply()
{
    // The size travels as text, since the combo box exchanges sizeText; boardSize is brought up to
    // date only here.
    boardSize = BoardSizeOfText(sizeText);
    SetOption(Opt::BoardSize, boardSize);
    autoMatch = modeIndex == 0 ? 1 : 0;
    // Turns the index back into the colour number: 0 gives 2, and any other index, the -1 of no
    // choice included, gives 1.
    colour = colourIndex != 0 ? 1 : 2;
    return true;
}

// ---- Player info

void PlayerInfoDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Each group is one column running through the rows. The wide rows further down join the first
    // two groups as well, so their labels and values stand below those of the statistics.
    BoxGroup labels(LeftEdge), values(LeftEdge), secondLabels(LeftEdge), secondValues(LeftEdge), radios(LeftEdge);
    BoxGroup rights(RightEdge), bottoms(BottomEdge);
    RowsBox rows(&top, &rights);

    // One line of the upper part: two labelled values and, at its end, one of the three relation
    // radios, which has nothing to do with the values beside it.
    struct StatRow
    {
        int label, value, secondLabel, secondValue, radio;
    };
    const StatRow statRows[] = {
        {kPlayerLabel, kPlayer, kRatedLabel, kRatedGames, kFriend},
        {kRatingLabel, kRating, kWinsLabel, kWins, kNeutral},
        {kRankLabel, kRank, kLossesLabel, kLosses, kIgnore},
    };
    // Boxes live as long as the layout runs; the rows are built into fixed storage.
    SequenceBox stat0(&rows), stat1(&rows), stat2(&rows);
    SequenceBox* stats[] = {&stat0, &stat1, &stat2};
    // Keeps the boxes made in loops and in wideRow alive until DoLayout is through.
    std::vector<std::unique_ptr<Box>> boxes;
    for (int i = 0; i < 3; ++i) {
        const StatRow& r = statRows[i];
        boxes.push_back(std::make_unique<StaticBox>(stats[i], r.label, false, &labels));
        boxes.push_back(std::make_unique<ReadOnlyBox>(stats[i], r.value, 50, r.value == kPlayer, &values));
        boxes.push_back(std::make_unique<SpaceBox>(stats[i], 0));
        boxes.push_back(std::make_unique<StaticBox>(stats[i], r.secondLabel, false, &secondLabels));
        boxes.push_back(std::make_unique<ReadOnlyBox>(stats[i], r.secondValue, 34, false, &secondValues));
        boxes.push_back(std::make_unique<SpaceBox>(stats[i], 0));
        boxes.push_back(std::make_unique<RadioBox>(stats[i], r.radio, &radios));
    }
    HorLineBox upperLine(&rows, kUpperLine, &rights);
    // Builds a row with a label and one long value and returns the value's box, the last one
    // added, so that the caller can put it into a further group. The pointer stays good when the
    // vector grows, as the boxes lie on the heap.
    auto wideRow = [&](int label, int value) {
        auto* row = new SequenceBox(&rows);
        boxes.emplace_back(row);
        boxes.push_back(std::make_unique<StaticBox>(row, label, false, &labels));
        boxes.push_back(std::make_unique<ReadOnlyBox>(row, value, 200, false, &values));
        return boxes.back().get();
    };
    wideRow(kRegisteredLabel, kRegistered);
    wideRow(kAccessLabel, kAccess);
    wideRow(kEmailLabel, kEmail);
    SequenceBox placeRow(&rows);
    StaticBox countryLabel(&placeRow, kCountryLabel, false, &labels);
    ReadOnlyBox countryValue(&placeRow, kCountryValue, 74, false, &values);
    StaticBox languageLabel(&placeRow, kLanguageLabel);
    ReadOnlyBox languageValue(&placeRow, kLanguage, 74, false);
    wideRow(kInfoLabel, kInfo);
    HorLineBox lowerLine(&rows, kLowerLine, &rights);
    // The last value shares its bottom edge with the match button, so both columns end at the same
    // height.
    wideRow(kDefaultsLabel, kDefaults)->JoinGroup(bottoms);

    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    ButtonBox match(&buttons, MatchButton, &bottoms);
    top.DoLayout(true);
}

bool PlayerInfoDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    Control(MatchButton)->Show(showMatch != 0);
    // Closes with the button's own id, which keeps it apart from OK with 1 and Cancel with 2.
    OnCommand(MatchButton, wxEVT_BUTTON, "OnMatch", [this] { OnCloseCmd(MatchButton); });
    Control(kFriend)->SetFocus();
    return true;
}

void PlayerInfoDialog::Exchange(ExchangeList& list)
{
    list.Radio(kFriend, relation);
    // The counts are exchanged without limits, unlike the numbers of a match request.
    list.Int(kRatedGames, ratedGames);
    list.Int(kWins, wins);
    list.Int(kLosses, losses);
    list.Text(kPlayer, name);
    list.Text(kRating, rating);
    list.Text(kRank, rank);
    list.Text(kRegistered, registered);
    list.Text(kAccess, access);
    list.Text(kEmail, email);
    list.Text(kCountryValue, country);
    list.Text(kLanguage, language);
    list.Text(kInfo, info);
    list.Text(kDefaults, defaults);
}

// ---- Chat partner

void ChatPlayerDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    StaticBox label(&rows, kChatLabel);
    EditBox edit(&rows, kChatName, 142);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void ChatPlayerDialog::Exchange(ExchangeList& list)
{
    list.Text(kChatName, name);
}

bool ChatPlayerDialog::Apply()
{
    // The name goes into the server's chat command as one word.
    if (IsServerPlayerName(name))
        return true;
    // Reports the refused name at its field; returning false then keeps the input from being
    // accepted, so it can be corrected.
    OnDataExchangeError(kChatName, true);
    return false;
}
