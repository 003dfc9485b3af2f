// The buttons of the tool bands and how the bands are placed.

#include "app/ToolbarModel.h"

#include "app/CommandIds.h"

#include <algorithm>

namespace {

// The toolbar resources 131-156 (band n uses 130 + n); 0 marks a separator.
const std::vector<int>& ResourceItems(int band)
{
    // The row index is the band number, so rows must stay in order, with the empty row 0 for the
    // menu bar. Positions inside a row matter too: ToolBandItems cuts these lists to a leading
    // count and inserts fields at fixed indexes, so adding or moving an id here means checking the
    // numbers used there.
    static const std::vector<int> items[27] = {
        {},
        {CommandId::NewGame, CommandId::Open, CommandId::Save, CommandId::GameInfo, CommandId::FilterGames},
        {CommandId::BlackToPlay, CommandId::BlackCaptures, CommandId::BlackPlayerBandSpare1,
         CommandId::BlackPlayerBandSpare2},
        {CommandId::BlackTimeRemaining},
        {CommandId::WhiteToPlay, CommandId::WhiteCaptures, CommandId::WhitePlayerBandSpare1,
         CommandId::WhitePlayerBandSpare2},
        {CommandId::WhiteTimeRemaining},
        {CommandId::StopClock},
        {CommandId::NewFile, CommandId::Open, CommandId::Save, CommandId::GameInfo},
        {CommandId::ConnectToGoServer, CommandId::GoServerSettings, 0, CommandId::NotAvailableForGames,
         CommandId::OpenForGames, CommandId::LookingForGame, 0, CommandId::RefreshGamesAndPlayers,
         CommandId::ShowTerminalWindow, CommandId::BeepAfterServerMove, CommandId::ServerBandSpare},
        {CommandId::ResumePlay, CommandId::MainLineOfPlay, CommandId::NextAlternative, CommandId::StartOfGame,
         CommandId::BackTenMoves, CommandId::PreviousMove, CommandId::NextMove, CommandId::ForwardTenMoves,
         CommandId::EndOfCurrentLineOfPlay, 0, CommandId::AutomaticReplay, CommandId::DeleteMarksOrLastMove,
         0, CommandId::FindBand, CommandId::DeleteTerritoryMarks},
        {CommandId::PropertyToSearchFor, CommandId::FindPrevious, CommandId::FindNext,
         CommandId::WhereToSearch, CommandId::MainLineOnly, CommandId::VariationsOnly,
         CommandId::FindBandSpare1, CommandId::FindBandSpare2, CommandId::FindBandSpare3,
         CommandId::FindEveryNode, CommandId::FindAnnotations, CommandId::FindBoardMarks,
         CommandId::FindGameInfo, CommandId::FindDiagrams, CommandId::FindPositionSetup,
         CommandId::FindBlackMoves, CommandId::FindWhiteMoves, CommandId::FindGoodMoves,
         CommandId::FindBadMoves, CommandId::FindHotspots, CommandId::FindCheckMarks,
         CommandId::FindTriangles, CommandId::FindComments, CommandId::FindNodeNames,
         CommandId::FindEndPoints, CommandId::FindBranchPoints, CommandId::FindPassCoupon,
         CommandId::FindNodesWithoutMove, CommandId::FindTerritoryMarks, CommandId::FindKoCaptures,
         CommandId::FindBlunders, CommandId::SearchWholeTree},
        {CommandId::AvailablePlayers, CommandId::StrongPlayers, CommandId::Friends, CommandId::PlayerInfo,
         CommandId::ObservePlayer, CommandId::MatchRequest},
        {CommandId::TransposeGameToOpponentsView, CommandId::SwitchBlackAndWhiteStones,
         CommandId::RotateGameCounterClockwise, CommandId::RotateGameClockwise,
         CommandId::MirrorGameVertically, CommandId::MirrorGameHorizontally},
        {CommandId::AddRemoveWhiteStones, CommandId::AddRemoveBlackStones, CommandId::AddRemoveTextLabels,
         CommandId::PartialBoard, CommandId::MarkBoardPoints, CommandId::MarkTerritory,
         CommandId::MarkTriangles, CommandId::MarkCrosses, CommandId::MarkDiamonds, CommandId::MarkSquares,
         CommandId::MarkCircles, CommandId::MarkEnclosedTerritory, CommandId::MarkWhiteTerritory,
         CommandId::MarkBlackTerritory, CommandId::MarkMoyoTerritory,
         CommandId::MarkUnsettledArea, CommandId::MarkDimmed, CommandId::MarkSelected,
         CommandId::MarkKoTerritory, CommandId::MarkupBandSpare},
        {CommandId::ShowBoardCoordinates, CommandId::ShowDiagramCaption, CommandId::ShowBoardMarks,
         CommandId::MarkMovesWithLetters, CommandId::ShowMoveNumber, CommandId::ShowComputerLookahead,
         CommandId::ShowAlternateMoves, CommandId::GuessNextMove, CommandId::MarkLastMove,
         CommandId::NumberLastMove, CommandId::NumberLastTwoMoves, CommandId::NumberAllMoves},
        {CommandId::PaneFiles, CommandId::PaneGames, CommandId::PanePlayers, CommandId::PaneMoveTree,
         CommandId::PaneLookahead, CommandId::PaneScoreGraph, CommandId::PaneTimeLeft, CommandId::PaneComment,
         CommandId::PaneTools},
        {CommandId::HotspotButton, CommandId::CheckmarkButton, CommandId::GoodForWhiteButton,
         CommandId::GoodForBlackButton, CommandId::EvenPositionButton, CommandId::UnclearPositionButton,
         CommandId::GoodMoveButton, CommandId::BadMoveButton, CommandId::VeryGoodMove,
         CommandId::InterestingMove, CommandId::DoubtfulMove, CommandId::VeryBadMove,
         CommandId::DoubleHotspot, CommandId::DoubleCheckmark, CommandId::VeryGoodForBlack,
         CommandId::VeryGoodForWhite, CommandId::VeryEvenPosition, CommandId::VeryUnclearPosition,
         CommandId::Hotspot, CommandId::Checkmark, CommandId::GoodForWhite, CommandId::GoodForBlack,
         CommandId::EvenPosition, CommandId::UnclearPosition, CommandId::GoodMove, CommandId::BadMove,
         CommandId::GoodMoveAtPoint, CommandId::BadMoveAtPoint},
        {CommandId::InsertDiagram, CommandId::DiagramSettings, CommandId::StartDiagramEarlier,
         CommandId::StartDiagramLater, CommandId::EndDiagramEarlier, CommandId::EndDiagramLater,
         CommandId::FindPreviousDiagram, CommandId::FindNextDiagram},
        {CommandId::ProblemSolvingOptions, 0, CommandId::BackToStartOfProblem,
         CommandId::BackToPreviousChoice, CommandId::NextMove, 0, CommandId::ProblemStatus, 0,
         CommandId::NextProblem, CommandId::ProblemBandSpare3, CommandId::ProblemBandSpare2,
         CommandId::ProblemBandSpare1, CommandId::ProblemBandSpare4},
        {CommandId::FusekiMatchingWholeBoard, CommandId::LibrarySettings, CommandId::JosekiMatchingCornerArea,
         CommandId::TenukiPercentage, CommandId::ModifySelectedArea, CommandId::ClearSelectedArea,
         CommandId::ShowContext, CommandId::SortMovesByContext, CommandId::TopLeftCorner,
         CommandId::TopRightCorner, CommandId::BottomLeftCorner, CommandId::BottomRightCorner,
         CommandId::NearLastMove, CommandId::InSelectedArea},
        {CommandId::ViewBand, CommandId::MarkupBand, CommandId::DiagramsBand, CommandId::AnnotationsBand,
         CommandId::PatternMatchingBand, CommandId::TacticsBand, CommandId::RotateBoardBand},
        {CommandId::StopClock, CommandId::UndoPreviousMove, CommandId::Hint, CommandId::Pass,
         CommandId::Resign, CommandId::Adjourn, CommandId::ShowComputerLookahead},
        {CommandId::MarkEnclosedTerritory, CommandId::MarkWhiteTerritory, CommandId::MarkBlackTerritory,
         CommandId::ResetScoring, CommandId::ScoringDone},
        {CommandId::LadderTactics, CommandId::CaptureTactics, CommandId::ConnectionTactics,
         CommandId::LifeAndDeathTactics},
        {CommandId::SaveTranslation, CommandId::ExportTranslation, CommandId::ExportChanges, 0,
         CommandId::NewTextElement, CommandId::DeleteTextElement, 0, CommandId::MergeTranslations,
         CommandId::RejectAllChanges, CommandId::AcceptAllChanges, CommandId::RejectChange,
         CommandId::AcceptChange, CommandId::GoToNextConflict, 0, CommandId::FindText,
         CommandId::FindPreviousText, CommandId::FindNextText},
        {CommandId::Chat, CommandId::Kibitz, CommandId::Command},
        {CommandId::GuessNextMoveSettings, 0, CommandId::NextMove, 0, CommandId::GuessRightMove,
         CommandId::GuessRightMoveWrongTiming, CommandId::GuessRightAreaWrongMove, CommandId::GuessWrongMove},
    };
    // It is static because the function returns a reference, which must outlive the call for an
    // unknown band number as well.
    static const std::vector<int> none;
    return band >= 1 && band <= 26 ? items[band] : none;
}

// Returns the first item with the id, or null. The pointer goes into the vector's storage, so it
// must not be kept across an Insert, which can move the items.
ToolItem* Find(std::vector<ToolItem>& items, int id)
{
    for (ToolItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Adds one of the window's own fields, such as the move number or the score, that the resource
// lists do not hold. Such an item carries no picture, so hasImage is cleared here for every
// caller.
void Insert(std::vector<ToolItem>& items, size_t position, ToolItem item)
{
    item.hasImage = false;
    // A position past the end is clamped to the end, so a list shorter than expected gets the item
    // appended.
    items.insert(items.begin() + static_cast<long>(std::min(position, items.size())), item);
}

} // namespace

int ToolBandImageSize(int band)
{
    return band == 2 || band == 4 ? 32 : 20;
}

// Builds a band in three stages: copy the resource ids, let the switch cut, extend and mark the
// list for this band, then settle the width of each button. Within a case the order is keep,
// Insert, arrows or text, because the keep counts refer to the resource list and the arrows may go
// on an inserted item.
std::vector<ToolItem> ToolBandItems(int band, bool smallScreen)
{
    std::vector<ToolItem> items;
    // Each item starts with the defaults of ToolItem: a picture, no arrow, no text and width -1.
    // An unknown band yields no ids, and the empty list passes through the rest unchanged.
    for (int id : ResourceItems(band))
        items.push_back({id});
    // Keeps the leading count items. The size test is needed because resize would otherwise
    // lengthen a short list with default items, whose id 0 makes them separators.
    auto keep = [&](size_t count) {
        if (items.size() > count)
            items.resize(count);
    };
    // Ids that are not in the list are skipped, so naming a button that keep has cut off has no
    // effect.
    auto arrows = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            if (ToolItem* item = Find(items, id))
                item->dropDownArrow = true;
    };
    auto text = [&](int id, int textId) {
        if (ToolItem* item = Find(items, id))
            item->textId = textId;
    };
    switch (band) {
    case 1: {
        // The box goes to index 4, directly before FilterGames. As a placeholder it is passed over
        // by the width loop and keeps width -1, although GetToolbarButtonWidth has 140 for its id.
        ToolItem filter{CommandId::QuickFilterBox};
        filter.placeholder = true;
        Insert(items, 4, filter);
        arrows({CommandId::FilterGames});
        // FilterGames must remain in band 1's list, since the result of Find is used here without
        // a null test. GetToolbarButtonWidth returns -1 for this id, so autoSize set here is what
        // stops the loop from giving it the default width.
        Find(items, CommandId::FilterGames)->autoSize = true;
        break;
    }
    // Both player bands end up as to-play, player, captures: keep drops the two spare ids, then
    // the player button goes in at index 1. Only the player's id differs between the bands.
    case 2: case 4: {
        keep(2);
        ToolItem player{band == 2 ? CommandId::BlackPlayer : CommandId::WhitePlayer};
        player.autoSize = true;
        player.dropDownWhole = true;
        Insert(items, 1, player);
        break;
    }
    // The resource holds just StopClock. With the time at 0 and the status at 2, the band reads
    // TimeSearched, StopClock, SearchStatus.
    case 6: {
        ToolItem time{CommandId::TimeSearched};
        time.autoSize = true;
        Insert(items, 0, time);
        ToolItem status{CommandId::SearchStatus};
        status.autoSize = true;
        Insert(items, 2, status);
        break;
    }
    // Of the four resource buttons only NewFile stays.
    case 7: keep(1); break;
    // Ten entries, the two separators included, leave out just ServerBandSpare.
    case 8: keep(10); arrows({CommandId::ConnectToGoServer}); break;
    case 9:
        // Fourteen entries drop DeleteTerritoryMarks at the end. Index 6 then puts the move number
        // between PreviousMove and NextMove.
        keep(14);
        Insert(items, 6, ToolItem{CommandId::CurrentMoveNumber});
        arrows({CommandId::AutomaticReplay});
        break;
    // The first four entries are the property, the two find buttons and the place to search; the
    // other ids of the resource are dropped.
    case 10: keep(4); arrows({CommandId::PropertyToSearchFor, CommandId::WhereToSearch}); break;
    // The cut ends right after MarkBoardPoints and MarkTerritory, the two buttons that get an
    // arrow; the individual mark commands behind them go.
    case 13: keep(6); arrows({CommandId::MarkBoardPoints, CommandId::MarkTerritory}); break;
    case 14:
        keep(6);
        arrows({CommandId::ShowBoardMarks, CommandId::MarkMovesWithLetters, CommandId::ShowMoveNumber,
                CommandId::ShowComputerLookahead});
        break;
    // Keeps the eight ids ending in Button, which come first in the resource, and drops the plain
    // annotation commands after them.
    case 16: keep(8); break;
    // Nine entries, three of them separators, end with NextProblem and leave out the four spares.
    case 18: keep(9); arrows({CommandId::ProblemSolvingOptions}); break;
    case 19:
        // Cutting must come before inserting: the eight kept entries plus the count field make
        // nine. In the other order the field would use up one of the eight places and
        // SortMovesByContext would be lost.
        keep(8);
        Insert(items, 0, ToolItem{CommandId::MatchCountField});
        arrows({CommandId::JosekiMatchingCornerArea});
        break;
    case 21:
        // The field goes between StopClock and UndoPreviousMove.
        Insert(items, 1, ToolItem{CommandId::PlayingMoveField});
        arrows({CommandId::ShowComputerLookahead});
        // GetToolbarButtonWidth returns 0 for all five commands that get a text here, so their
        // buttons are sized automatically and not held to a fixed width. The same holds for the
        // two texts of band 22.
        text(CommandId::Hint, 3533);
        text(CommandId::Pass, 3064);
        text(CommandId::Resign, 3280);
        text(CommandId::Adjourn, 3281);
        text(CommandId::UndoPreviousMove, 3282);
        break;
    case 22:
        Insert(items, 0, ToolItem{CommandId::ScoreField});
        text(CommandId::ResetScoring, 3283);
        text(CommandId::ScoringDone, 3284);
        break;
    case 24:
        // The arrow goes on the inserted item, so the insertion has to come first.
        Insert(items, 0, ToolItem{CommandId::TranslationLanguage});
        arrows({CommandId::TranslationLanguage});
        break;
    case 25: {
        // The player field sits between Chat and Kibitz. Its 84 pixels from GetToolbarButtonWidth
        // are a starting width, which widensToText lets a longer label exceed.
        ToolItem chat{CommandId::ChatPlayer};
        chat.widensToText = true;
        Insert(items, 1, chat);
        break;
    }
    case 26: arrows({CommandId::GuessNextMoveSettings}); break;
    // Bands 3, 5, 11, 12, 15, 17, 20 and 23 use their resource lists as they stand.
    default: break;
    }
    // Runs after the switch because the default width depends on the drop-down flags set there.
    // Separators and the filter box keep width -1.
    for (ToolItem& item : items) {
        if (item.id == 0 || item.placeholder)
            continue;
        const int width = GetToolbarButtonWidth(item.id, smallScreen);
        // Three answers are possible: 0 turns on auto-size and leaves width at -1, a positive
        // number is taken as it is, and -1 falls back to the band's default unless the switch has
        // already chosen auto-size.
        if (width == 0)
            item.autoSize = true;
        else if (width > 0)
            item.width = width;
        else if (!item.autoSize)
            item.width = DefaultButtonWidth(band, item.dropDownArrow || item.dropDownWhole, smallScreen);
    }
    return items;
}

int ToolsStripWidth(bool smallScreen)
{
    return smallScreen ? 60 : 64;
}

// The answer depends on the id alone, not on the band, so a command found in several bands gets
// the same answer in each. StopClock, for example, gives -1 in bands 6 and 21 alike.
int GetToolbarButtonWidth(int id, bool smallScreen)
{
    switch (id) {
    case CommandId::Pass: case CommandId::Resign: case CommandId::BlackPlayer: case CommandId::WhitePlayer:
    case CommandId::BlackTimeRemaining: case CommandId::WhiteTimeRemaining: case CommandId::SearchStatus:
    case CommandId::TimeSearched:
    case CommandId::NextProblem: case CommandId::ProblemStatus: case CommandId::GuessRightMove:
    case CommandId::GuessWrongMove: case CommandId::GuessRightAreaWrongMove:
    case CommandId::GuessRightMoveWrongTiming: case CommandId::Adjourn: case CommandId::BlackCaptures:
    case CommandId::WhiteCaptures: case CommandId::ScoringDone: case CommandId::ResetScoring:
    case CommandId::UndoPreviousMove: case CommandId::Hint:
        return 0;
    case CommandId::CurrentMoveNumber: return 80;
    case CommandId::PropertyToSearchFor: return 112;
    case CommandId::PlayingMoveField: case CommandId::ScoreField: case CommandId::QuickFilterBox:
    case CommandId::TranslationLanguage: return 140;
    case CommandId::EngineDataField: return 170;
    case CommandId::MatchCountField: case CommandId::TenukiPercentage:
        // Follows the Tools strip and stays 4 pixels narrower: 60 normally, 56 on a small screen.
        // Changing ToolsStripWidth changes these fields too.
        return ToolsStripWidth(smallScreen) - 4;
    case CommandId::ChatPlayer: return 84;
    default: return -1;
    }
}

int DefaultButtonWidth(int band, bool dropDown, bool smallScreen)
{
    // The adjustment counts twice, so a small screen takes 2 pixels off. A plain button on band 9
    // is 20 + 10 = 30 wide, or 28 on a small screen; with an arrow it is 47 or 45. On band 2 a
    // plain button is 42 or 40. The choice of 32 or 20 repeats ToolBandImageSize and must change
    // along with it.
    const int adjustment = smallScreen ? -1 : 0;
    return (band == 2 || band == 4 ? 32 : 20) + 10 + 2 * adjustment + (dropDown ? 17 : 0);
}

// These are the same eight bands that have sizeToButtons set in BandInsertionOrder; a band added
// to one list belongs in the other as well.
bool IsWrappingBand(int band)
{
    return band == 12 || band == 13 || band == 14 || band == 16 || band == 17 || band == 19 ||
           band == 20 || band == 23;
}

// FocusesBoardCommand builds on this list, so an id added here also gives the board the focus when
// pressed.
bool IsRepeatableCommand(int id)
{
    switch (id) {
    case CommandId::BackToPreviousBranch: case CommandId::PreviousMove: case CommandId::NextMove:
    case CommandId::ForwardToNextBranch: case CommandId::FindPrevious: case CommandId::FindNext:
    case CommandId::BackTenMoves: case CommandId::ForwardTenMoves:
    case CommandId::DeleteMarksOrLastMove: case CommandId::StartDiagramEarlier:
    case CommandId::StartDiagramLater: case CommandId::EndDiagramEarlier: case CommandId::EndDiagramLater:
    case CommandId::FindNextDiagram: case CommandId::FindPreviousDiagram:
    case CommandId::FindPreviousEngineDataPosition:
    case CommandId::FindNextEngineDataPosition:
        return true;
    default:
        return false;
    }
}

// Lists only the commands that focus the board without repeating, such as StartOfGame, where a
// second step would have nothing to add. The rest comes from IsRepeatableCommand.
bool FocusesBoardCommand(int id)
{
    switch (id) {
    case CommandId::EndOfMainLineOfPlay: case CommandId::StartOfGame: case CommandId::EndOfCurrentLineOfPlay:
    case CommandId::MainLineOfPlay: case CommandId::PreviousAlternative: case CommandId::NextAlternative:
        return true;
    default:
        return IsRepeatableCommand(id);
    }
}

// The sequence of rows is the insertion order, not the band number, and each band from 0 to 26
// appears once. Every fullWidth band also starts a new row, while bands 9 and 25 start one without
// taking the full width. The sizeToButtons bands set neither flag, and band 6 alone has a caption.
const std::vector<BandInsertion>& BandInsertionOrder()
{
    static const std::vector<BandInsertion> order = {
        {0, true, true, false, 0}, {8, true, true, false, 0}, {18, true, true, false, 0},
        {1, true, true, false, 0}, {20, false, false, true, 0}, {4, true, true, false, 0},
        {5, true, true, false, 0}, {2, true, true, false, 0}, {3, true, true, false, 0},
        {6, true, true, false, 3255}, {9, true, false, false, 0}, {10, false, false, false, 0},
        {21, false, false, false, 0}, {22, false, false, false, 0}, {26, false, false, false, 0},
        {14, false, false, true, 0}, {13, false, false, true, 0}, {15, true, true, false, 0},
        {17, false, false, true, 0}, {16, false, false, true, 0}, {19, false, false, true, 0},
        {23, false, false, true, 0}, {12, false, false, true, 0}, {11, true, true, false, 0},
        {7, true, true, false, 0}, {24, true, true, false, 0}, {25, true, false, false, 0},
    };
    return order;
}
