// The pictures and texts of the tool buttons that follow the game and the modes.

#include "app/ButtonStates.h"

#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "board/SearchValue.h"
#include "commands/Command.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "foundation/Random.h"
#include "library/LibraryMatcher.h"
#include "net/IGSConnection.h"
#include "records/FindSettings.h"
#include "records/GamesArray.h"
#include "records/ProblemReplies.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Works out from the user interface's state and the options which picture, text and visibility the
// tool buttons should have; it draws nothing. The window takes the ids from StateImageButtons and
// asks GetButtonImage for each, while status fields and mode buttons have calls of their own; -1
// or false means that the button stays as it is. No answer is cached here, so a call reflects the
// state of that moment. FindButtonImage does more than read: it may reset the find criteria. It
// shares its table with FindPropertyOfImage, which searches it the other way round.
constexpr StateButton kStateButtons[] = {
    {13, CommandId::MarkBoardPoints}, {13, CommandId::MarkTerritory}, {13, CommandId::PartialBoard},
    {9, CommandId::DeleteMarksOrLastMove}, {2, CommandId::BlackToPlay}, {4, CommandId::WhiteToPlay},
    {16, CommandId::HotspotButton}, {16, CommandId::CheckmarkButton}, {16, CommandId::GoodForBlackButton},
    {16, CommandId::GoodForWhiteButton}, {16, CommandId::EvenPositionButton},
    {16, CommandId::UnclearPositionButton}, {16, CommandId::GoodMoveButton}, {16, CommandId::BadMoveButton},
    {10, CommandId::PropertyToSearchFor}, {10, CommandId::WhereToSearch},
    {14, CommandId::MarkMovesWithLetters}, {14, CommandId::ShowMoveNumber}, {8, CommandId::ConnectToGoServer},
    {19, CommandId::JosekiMatchingCornerArea}, {18, CommandId::ProblemStatus},
};

// The annotation buttons with a picture of their own for the value 2 of their property.
struct AnnotationImage
{
    int id;
    int property;
    // Shown for any value of the property other than 2.
    int single;
    int doubled;
};
// The good-move and bad-move buttons have no row: each looks at two properties, which
// AnnotationImageOf handles after its search of this table.
constexpr AnnotationImage kAnnotationImages[] = {
    {CommandId::HotspotButton, Prop::HO, 0, 12}, {CommandId::CheckmarkButton, Prop::CH, 1, 13},
    {CommandId::GoodForBlackButton, Prop::GB, 3, 14}, {CommandId::GoodForWhiteButton, Prop::GW, 2, 15},
    {CommandId::EvenPositionButton, Prop::DM, 4, 16}, {CommandId::UnclearPositionButton, Prop::UC, 5, 17},
};

// The find button's picture of each find property.
constexpr std::pair<int, int> kFindImages[] = {
    {1, 27},   {21, 15},  {22, 16},  {28, 14},  {36, 28},  {50, 11},  {53, 21},  {88, 10},
    {90, 22},  {91, 23},  {92, 20},  {94, 19},  {102, 17}, {103, 18}, {107, 13}, {111, 12},
    {147, 9},  {148, 25}, {149, 25}, {150, 24}, {151, 26}, {152, 27}, {153, 29}, {154, 30},
    {0, 0},
};

// The answers of a command that may not be built yet (then disabled and unchecked).
void Ask(UserInterface& ui, CommandClass name, std::vector<int64_t> args, bool& enabled, bool& checked)
{
    // Builds the command just to question it; it is not performed and is freed on return. A null
    // command stops both tests below before they dereference it.
    const std::unique_ptr<Command> command = BuildCommand(ui, CommandStep::Build(name, std::move(args)));
    enabled = command && ui.IsEnabled(*command);
    checked = command && ui.IsChecked(*command);
}

int ColourToPlayImage(UserInterface& ui, const ButtonStateFacts& facts, int colour)
{
    GameContest& game = ui.Record();
    // The parts add up: 0 in play mode 0 or without a player, 2 for a player, 3 for the program's
    // own engine, and 4 more for swapped colours. An engine with swapped colours gives 3 + 4 = 7.
    int image = 0;
    if (game.GetPlayMode() != 0 && game.HasPlayer(colour))
        image = game.IsOwnEnginePlayer(colour) ? 3 : 2;
    if (GetOption(Opt::LibShowColorSwap) != 0 && facts.coloursSwapped)
        image += 4;
    return image;
}

int AnnotationImageOf(Node node, int id)
{
    // Ids without a row go on to the tests below, and the last line takes whatever is left as the
    // bad-move button, so callers must pass annotation ids only.
    for (const AnnotationImage& a : kAnnotationImages)
        if (a.id == id)
            return node.GetIntProp(a.property) == 2 ? a.doubled : a.single;
    // The value 2 wins over the second property: TE of 2 gives 8 even when IT is present, and IT
    // gives 9 only with another TE value.
    if (id == CommandId::GoodMoveButton)
        return node.GetIntProp(Prop::TE) == 2 ? 8 : node.HasProp(Prop::IT) ? 9 : 6;
    return node.GetIntProp(Prop::BM) == 2 ? 11 : node.HasProp(Prop::DO) ? 10 : 7;
}

int MatchAreaImage(int area)
{
    // Areas 4 to 7 follow each other in the band, so 6 gives 10. An area not listed, 0 included,
    // gets 12.
    switch (area) {
    case 4: return 8;
    case 5: return 9;
    case 6: return 10;
    case 7: return 11;
    case 3: return 13;
    default: return 12;
    }
}

WideString Number(int value)
{
    WideString text;
    text.AppendInt(value);
    return text;
}

// Games of the tab marked with a checkmark or a hotspot, and those with a hotspot.
void CountMarkedProblems(UserInterface& ui, int& marked, int& hotspots)
{
    // Set before the loop, so a missing games list leaves both at 0.
    marked = hotspots = 0;
    const GamesArray* games = ui.GetCurrentTabGames();
    for (int i = 0; games && i < games->Count(); ++i) {
        const Node root = games->At(i).Root();
        const bool hotspot = root.HasProp(Prop::HO);
        // A root with both marks counts once here. A hotspot always counts as marked too, so
        // marked - hotspots can't fall below 0.
        marked += hotspot || root.HasProp(Prop::CH);
        hotspots += hotspot;
    }
}

WideString ProblemStatusText(UserInterface& ui)
{
    switch (ui.GetProblemStatus(ui.GetCurrentGame())) {
    case ProblemGoingOn:
        return WideString(ui.Record().GetColorToPlay() == ui.GetProblemReplyColor() ? 3084 : 3085);
    case ProblemSolved: return WideString(3086);
    case ProblemMissed: return WideString(3087);
    default: return WideString();
    }
}

// The score to show while scoring: the estimate of the position, else the margin of the
// game's result (in sixteenths, positive for Black).
bool ScoreToShow(UserInterface& ui, int32_t& score)
{
    bool computed = false;
    // The estimate comes first; the recorded result is read only when there is none. The caller
    // may use score only after a true return.
    if (ui.Record().GetScore(false, score, computed))
        return true;
    const Node node = ui.GetCurrentGame();
    if (!node)
        return false;
    bool resigned = false;
    const int winner = node.Root().GetResultWinner(resigned);
    if (winner == 0)
        return false;
    WideString margin;
    node.Root().GetRootFieldText(Prop::Score, margin);
    const NarrowString digits(margin, 65001);
    // Brings the margin to sixteenths: 6.5 becomes 104. The sign follows below, so the same margin
    // for White ends as -104.
    score = static_cast<int32_t>(std::strtod(digits.Data(), nullptr) * 16);
    if (winner == WHITE)
        score = -score;
    return true;
}

WideString MoveNumberText(UserInterface& ui)
{
    GameRecord& game = ui.Record();
    WideString text;
    // A diagram text replaces the number. The code below appends to text, so it relies on text
    // still being empty when this returns false.
    if (game.GetDiagramInfo(text, false, false))
        return text;
    const bool inVariation = GetOption(Opt::StartBranchesAt1) != 0;
    bool fromMN = false;
    const int number = game.GetMoveNumber(inVariation, &fromMN);
    if (inVariation && !fromMN) {
        const int absolute = game.GetMoveNumber(false);
        // A branch with its own count also shows where that count began: move 45 overall and 3 in
        // the branch give 42+3. On the main line, or when fromMN is set, the number stands alone.
        if (number < absolute && !game.GetCurrentNode().IsOnMainLine()) {
            text.AppendInt(absolute - number);
            text += u"+";
        }
    }
    text.AppendInt(number);
    return text;
}

WideString PlayingMoveText(UserInterface& ui)
{
    WideString text(3075);
    text.FillPlaceholder(u'^', ui.Record().GetMoveNumber(false));
    const Node node = ui.GetCurrentGame();
    if (node && node.HasMove()) {
        WideString move;
        MoveToText(node.GetMove(), move, false);
        text += u": ";
        text += move;
    }
    return text;
}

} // namespace

std::span<const StateButton> StateImageButtons()
{
    return kStateButtons;
}

int GetButtonImage(UserInterface& ui, const ButtonStateFacts& facts, int id)
{
    const Node node = ui.GetCurrentGame();
    switch (id) {
    case CommandId::MarkBoardPoints: return GetMarkModeImage(ui.GetBoardMarkMode());
    case CommandId::MarkTerritory: return GetMarkModeImage(ui.GetTerritoryMode());
    case CommandId::PartialBoard: return ui.GetMouseMode() == 17 ? 19 : 3;
    case CommandId::DeleteMarksOrLastMove: {
        bool enabled = false, checked = false;
        // The picture is 12 while DeleteAllMarksCmd is enabled, else 10; whether it is checked
        // plays no part.
        Ask(ui, CommandClass::DeleteAllMarksCmd, {1}, enabled, checked);
        return enabled ? 12 : 10;
    }
    case CommandId::BlackToPlay: return ColourToPlayImage(ui, facts, BLACK);
    case CommandId::WhiteToPlay: return ColourToPlayImage(ui, facts, WHITE);
    case CommandId::GoodMoveButton: case CommandId::BadMoveButton: case CommandId::GoodForBlackButton:
    case CommandId::GoodForWhiteButton: case CommandId::EvenPositionButton:
    case CommandId::UnclearPositionButton: case CommandId::HotspotButton: case CommandId::CheckmarkButton:
        // Reading the properties needs a node, so without one the button is left alone.
        return node ? AnnotationImageOf(node, id) : -1;
    case CommandId::WhereToSearch: {
        // The main line wins when both options are set. The scope gives 3, 4 or 5 and a range adds
        // 3, so variations within a range give 5 + 3 = 8.
        const int scope = GetOption(Opt::FindOnMainLine) ? 4 : GetOption(Opt::FindInVariations) ? 5 : 3;
        return scope + (GetOption(Opt::FindInRange) != 0 ? 3 : 0);
    }
    case CommandId::MarkMovesWithLetters:
        return ui.IsGuessing() ? 7 : (ui.Record().VariationStyle() & 1) != 0 ? 6 : 3;
    case CommandId::ShowMoveNumber:
        // The clamp keeps the index between 9 and 11 whatever number the option holds: 5 gives 8 +
        // 3 = 11. With MarkNotNumber set the index is 8.
        return 8 + (GetOption(Opt::MarkNotNumber) != 0 ? 0 : std::clamp(GetOption(Opt::MoveNumbersToShow), 1, 3));
    case CommandId::ConnectToGoServer: {
        bool enabled = false, checked = false;
        Ask(ui, CommandClass::ConnectIGSCmd, {}, enabled, checked);
        return checked ? 8 : 0;
    }
    case CommandId::JosekiMatchingCornerArea: return MatchAreaImage(ui.GetMatchArea());
    case CommandId::ProblemStatus: {
        if (ui.GetCurrentTabKind() != TabKind::Problems)
            return -1;
        const int status = ui.GetProblemStatus(node);
        if (status == ProblemMissed)
            return 9;
        if (status == ProblemSolved)
            return 8;
        return ui.Record().GetColorToPlay() == WHITE ? 7 : 6;
    }
    default: return -1;
    }
}

int FindButtonImage(UserInterface& ui)
{
    const int property = ui.GetFindProperty();
    // The pair 0, 0 in the table makes "no property" a hit as well, so an empty find does not run
    // the reset below.
    for (const auto& [found, image] : kFindImages)
        if (found == property)
            return image;
    // Loads first and then clears two fields, so that the other find settings and the scope keep
    // their stored values.
    FindSettings settings;
    settings.Load();
    settings.propertyNumber = 0;
    settings.text = WideString();
    SearchScope scope;
    scope.Load();
    ui.SetFindCriteria(nullptr, settings, scope);
    return 0;
}

int FindPropertyOfImage(int image)
{
    // The first pair wins where two properties share a picture: image 25 gives 148, not 149, and
    // 27 gives 1, not 152. Reordering the table changes the answer.
    for (const auto& [property, found] : kFindImages)
        if (found == image)
            return property;
    return 0;
}

bool GetStatusFieldText(UserInterface& ui, int id, WideString& text)
{
    const int mode = ui.GetPlayMode();
    const bool problems = ui.GetCurrentTabKind() == TabKind::Problems;
    // Emptied before the choice, so text is blank on a false return too. A true return with an
    // empty text means a field to be cleared, as for the match count while matching is hidden.
    text = WideString();
    switch (id) {
    case CommandId::ProblemStatus:
        if (!problems)
            return false;
        text = ProblemStatusText(ui);
        return true;
    case CommandId::NextProblem: {
        if (!problems)
            return false;
        int marked = 0, hotspots = 0;
        CountMarkedProblems(ui, marked, hotspots);
        text = u" ";
        // With 10 marked games, 3 of them hotspots, the field reads 7 / 10.
        text.AppendInt(marked - hotspots);
        text += u" / ";
        text.AppendInt(marked);
        return true;
    }
    case CommandId::GuessRightMove: case CommandId::GuessWrongMove: case CommandId::GuessRightAreaWrongMove:
    case CommandId::GuessRightMoveWrongTiming: {
        if (mode != 3)
            return false;
        // The four counts sit in consecutive options from GuessRight on. The distance of id from
        // GuessRightMove then serves as the offset, so the four command ids must run in the same
        // order as the options.
        const int total = GetOption(Opt::GuessRight) + GetOption(Opt::GuessRight + 1) +
                          GetOption(Opt::GuessRight + 2) + GetOption(Opt::GuessRight + 3);
        text = GuessFieldText(GetOption(Opt::GuessRight + (id - CommandId::GuessRightMove)), total);
        return true;
    }
    case CommandId::MatchCountField:
        if (ui.IsMatchingShown()) {
            text = Number(LibraryMatchCount());
            // The plus says that the search ran out of time, so the count may be incomplete.
            if (LibraryTimedOut())
                text += u"+";
        }
        return true;
    case CommandId::TenukiPercentage:
        if (ui.IsMatchingShown() && ui.GetMatchArea() != 0) {
            text = Number(Percent(LibraryTenukiCount(), LibraryMatchCount()));
            text += u"%";
        }
        return true;
    case CommandId::ScoreField: {
        if (mode != 2)
            return false;
        text = WideString(3285);
        text += u": ";
        // An even count is a count too: a jigo shows as one.
        int32_t score = 0;
        if (ScoreToShow(ui, score)) {
            WideString value;
            FormatSearchValue(score, value, 16);
            text += value;
        }
        return true;
    }
    case CommandId::PlayingMoveField:
        if (mode != 1)
            return false;
        text = PlayingMoveText(ui);
        return true;
    case CommandId::CurrentMoveNumber:
        if (mode == 1 || mode == 2)
            return false;
        // Without a game the field is empty, not its label cut to the field's width.
        if (ui.GetCurrentGame())
            text = MoveNumberText(ui);
        return true;
    case CommandId::PropertyToSearchFor:
        text = FindChoiceText(ui);
        return true;
    default:
        return false;
    }
}

bool GetModeButtonShown(UserInterface& ui, int id, bool& shown)
{
    const int mode = ui.GetPlayMode();
    switch (id) {
    // The scoring buttons: the server marks the dead stones itself while its prompt says it
    // scores, so they are hidden then.
    case CommandId::MarkEnclosedTerritory: case CommandId::MarkBlackTerritory:
    case CommandId::MarkWhiteTerritory: {
        if (mode != 2)
            return false;
        // Without a server link, or with one of another kind, the cast gives null and the buttons
        // are shown.
        const auto* server = dynamic_cast<const IGSConnection*>(ui.GetServerLink());
        shown = !(server && server->IsScoring());
        return true;
    }
    case CommandId::ShowComputerLookahead:
        if (mode != 1)
            return false;
        shown = ui.GetCurrentTabKind() != TabKind::Server;
        return true;
    default:
        return false;
    }
}

WideString GuessFieldText(int count, int total)
{
    WideString text;
    const bool showCount = GetOption(Opt::GuessShowCount) != 0;
    if (showCount)
        text.AppendInt(count);
    // With both options on, 3 of 12 reads 3 (25%) and a count of 0 reads just 0. With the
    // percentage alone, a count of 0 still gets its percentage.
    if (GetOption(Opt::GuessShowPercent) != 0 && !(showCount && count == 0)) {
        if (showCount)
            text += u" (";
        text.AppendInt(Percent(count, total));
        text += u"%";
        if (showCount)
            text += u")";
    }
    return text;
}
