// The menu bar and context menus of the main window, built from id lists.

#include "app/MenuModel.h"

#include "app/Accelerators.h"
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"

#include <map>
#include <vector>

namespace {

// One entry of a popup's list: a command id, a separator, or a submenu defined in the submenu
// table under its title id.
struct MenuItem
{
    // A command id, the title id of a submenu, or 0 for a separator.
    int id = 0;
    // Tells FromList to look id up in the submenu table. The flag is needed because one id can be
    // both: ShowBoardMarks is the title of a submenu and also a plain command inside it.
    bool submenu = false;

    // Left implicit on purpose of use: the lists below name bare command ids in braces, and this
    // constructor turns them into items.
    MenuItem(int command) : id(command) {}
    MenuItem(int title, bool isSubmenu) : id(title), submenu(isSubmenu) {}
};

// Not a submenu, so FromList copies it like a command and yields a childless node with id 0.
const MenuItem Separator{0};

// Marks a title inside a list. A bare id there would become a command instead, and the popup
// behind it would never be looked up.
MenuItem Sub(int title)
{
    return {title, true};
}

using MenuList = std::vector<MenuItem>;

// Turns a list into a node with one child per item, in the same order, calling itself for
// submenus. The table must hold no cycle of Sub entries, since nothing else ends the recursion. A
// list may still name its own title as a plain command, as the one for ShowBoardMarks does,
// because only items flagged as submenus are followed.
MenuNode FromList(int title, const MenuList& list, const std::map<int, MenuList>& submenus)
{
    MenuNode node{title, true, {}};
    for (const MenuItem& item : list) {
        // Separators take this path too, as their submenu flag is false.
        if (!item.submenu) {
            node.children.push_back({item.id, false, {}});
            continue;
        }
        auto found = submenus.find(item.id);
        // A title without a list in the table becomes an empty submenu, so a forgotten entry shows
        // up as a popup with nothing in it and not as a failure.
        node.children.push_back(found == submenus.end() ? MenuNode{item.id, true, {}}
                                                        : FromList(item.id, found->second, submenus));
    }
    return node;
}

// True for both id ranges, ends included: the interface languages of the Help menu and the target
// languages of context menu 32. PopupLabels asks this first, because these entries are labelled
// with language names and not with the string of their id.
bool IsLanguageId(int id)
{
    return (id >= CommandId::FirstLanguage && id <= CommandId::LastLanguage) ||
           (id >= CommandId::FirstTranslationLanguage && id <= CommandId::LastTranslationLanguage);
}

// A language's native name, with its name in the interface language when that is another.
WideString LanguageLabel(int id)
{
    // Both ranges count from language 0, so FirstTranslationLanguage + 17 and FirstLanguage + 17
    // both give 17. The single comparison works only while the translation range lies above the
    // interface range.
    const int n = id >= CommandId::FirstTranslationLanguage ? id - CommandId::FirstTranslationLanguage
                                                               : id - CommandId::FirstLanguage;
    WideString label;
    // The result is not tested. If the label is still empty when it reaches PopupLabels, that
    // function shows the id as a number.
    GetNativeLanguageName(n, label);
    WideString name;
    // The bracketed name is left out for the interface language itself, where it would repeat the
    // native one, and also when no name is found. With interface language 9, language 17 reads as
    // its native name followed by its name in language 9 in parentheses.
    if (n != GetLanguage() && GetLanguageName(n, name)) {
        label += u" (";
        label += name;
        label += u')';
    }
    return label;
}

// The interface-language ids: English first, then every other language of the loaded table.
std::vector<int> LanguageIds()
{
    std::vector<int> ids;
    // Without a loaded table there are no languages to switch between, and the Help menu keeps
    // just its Language command.
    TranslationTable* table = GetTranslationTable();
    if (!table)
        return ids;
    std::vector<int> languages;
    // A language counts only if the table has it and it has a language code; the numbers tried run
    // from 0 to 30.
    for (int n = 0; n <= 30; ++n) {
        NarrowString code;
        if (table->HasLanguage(n) && GetLanguageCode(n, code))
            languages.push_back(n);
    }
    // With fewer than two languages there is nothing to choose, so no items are offered.
    if (languages.size() < 2)
        return ids;
    // Skips a language whose native name is missing, empty or begins with a hyphen. The id is
    // FirstLanguage plus the language number, which LanguageLabel later subtracts again.
    auto add = [&](int n) {
        WideString name;
        if (GetNativeLanguageName(n, name) && name.Length() > 0 && name[0] != u'-')
            ids.push_back(CommandId::FirstLanguage + n);
    };
    // English, number 9, is added without asking whether the table lists it, and the loop below
    // passes over 9 so that it can't appear twice. Languages 4, 9 and 17 thus come out in the
    // order 9, 4, 17.
    add(9);
    for (int n : languages)
        if (n != 9)
            add(n);
    return ids;
}

} // namespace

// Builds the whole tree of the menu bar: six menus come from the table through FromList, and Help
// is put together by hand because its items depend on the loaded languages and the interface
// language. The tree is made afresh on each call, so after a change of language the caller has to
// build it again to get the matching Help menu. Nodes carry ids only; PopupLabels supplies the
// texts.
MenuNode BuildMenuBarModel()
{
    // Keyed by title id. A plain number is a title whose text PopupLabels loads as a string, while
    // a CommandId key is a command that also serves as the title of a submenu. Where such a
    // command should still be reachable, its own list repeats it, as AutomaticReplay does in its
    // first entry. A new submenu needs both a list here and a Sub entry in the list that holds it.
    // FromList copies the ids, so the returned tree does not depend on this map.
    const std::map<int, MenuList> submenus = {
        {3461, {CommandId::NewGame, CommandId::Open, CommandId::OpenFolder, CommandId::Close,
             CommandId::RevertToSaved, Separator, CommandId::Save, CommandId::SaveAs, CommandId::SaveCopyAs,
             CommandId::SaveAll, Separator, CommandId::ExportDiagrams, CommandId::ExportGameList, Separator,
             CommandId::PageSetup, CommandId::PrintSetup, CommandId::Print, Separator, CommandId::GameInfo,
             Separator, Sub(3470), Separator, CommandId::Exit}},
        {3470, {kRecentFilesPlaceholder}},
        {3462, {CommandId::Undo, Separator, CommandId::Cut, CommandId::Copy, CommandId::CopyAsASCII,
             CommandId::Paste, CommandId::SelectAll, Separator, CommandId::DeleteMove,
             CommandId::DeleteThisBranch, CommandId::DeleteNodes, CommandId::DeleteProperties, Separator,
             CommandId::InsertMove, CommandId::InsertMovePair, CommandId::InsertNode,
             CommandId::InsertDiagram, Separator, CommandId::NodeName, CommandId::MakeMainBranch,
             CommandId::MakeMainLine, Separator, Sub(3471)}},
        {3471, {CommandId::CountNodes, CommandId::MarkLongestMoves}},
        {3463, {Sub(3472), Sub(3473), Sub(3474), Separator, CommandId::BoardGraphics, CommandId::Fonts,
             Separator, CommandId::MaximizeBoard, CommandId::PartialBoard, CommandId::ShowBoardCoordinates,
             CommandId::ShowDiagramCaption, Sub(CommandId::ShowBoardMarks),
             Sub(CommandId::MarkMovesWithLetters), Sub(CommandId::ShowMoveNumber),
             Sub(CommandId::ShowComputerLookahead), CommandId::DiagramSettings}},
        {3472, {CommandId::PaneFiles, CommandId::PaneGames, CommandId::PanePlayers, CommandId::PaneMoveTree,
             CommandId::PaneLookahead, CommandId::PaneScoreGraph, CommandId::PaneTimeLeft,
             CommandId::PaneComment, CommandId::PaneTools}},
        {3473, {CommandId::ViewBand, CommandId::MarkupBand, CommandId::AnnotationsBand,
                CommandId::DiagramsBand,
             CommandId::PatternMatchingBand, CommandId::TacticsBand, CommandId::RotateBoardBand}},
        {3474, {CommandId::FocusOnFiles, CommandId::FocusOnGames, CommandId::FocusOnPlayers,
             CommandId::FocusOnMoveTree, CommandId::FocusOnBoard, CommandId::FocusOnComment,
             CommandId::FocusOnInput, Separator, CommandId::FocusOnGameFilter}},
        {CommandId::ShowBoardMarks, {CommandId::ShowBoardMarks, Separator, CommandId::ShowBoardMarksMarks,
             CommandId::ShowBoardMarksLabels, CommandId::ShowBoardMarksTerritory,
             CommandId::ShowBoardMarksKoPoint}},
        {CommandId::MarkMovesWithLetters, {CommandId::NoMoveMarkup, CommandId::ShowNextMoves,
                                           CommandId::ShowAlternateMoves,
             CommandId::MarkupStyle, Separator, CommandId::GuessNextMove, Separator,
             CommandId::CommentCleanup}},
        {CommandId::ShowMoveNumber, {CommandId::NoMoveNumbers, CommandId::MarkLastMove,
                                     CommandId::NumberLastMove,
             CommandId::NumberLastTwoMoves, CommandId::NumberAllMoves, Separator,
             CommandId::StartVariationsAt1}},
        {CommandId::ShowComputerLookahead, {CommandId::ShowComputerLookahead, Separator,
                                            CommandId::ShowTopLevelMoves,
             CommandId::ShowMoveSequence, CommandId::ShowLookaheadTerritory, CommandId::ShowUnsettledGroups,
             CommandId::ShowUnsettledBlocks, CommandId::ShowUnsettledKo}},
        {3464, {CommandId::NewGame, Separator, CommandId::StopClock, CommandId::ResumePlay,
                CommandId::TimeLeft,
             Separator, CommandId::Pass, CommandId::Resign, CommandId::Adjourn, Separator,
             CommandId::WhiteToPlay, CommandId::BlackToPlay, CommandId::OpponentToPlay,
             CommandId::AddRemoveWhiteStones, CommandId::AddRemoveBlackStones, Separator, Sub(3475)}},
        {3475, {CommandId::ComputerPlaysNeither, CommandId::ComputerPlaysWhiteOnly,
             CommandId::ComputerPlaysBlackOnly, CommandId::ComputerPlaysBoth}},
        {3465, {CommandId::FindDialog, CommandId::FindPrevious, CommandId::FindNext, Sub(3476),
             Sub(CommandId::AutomaticReplay), Separator, CommandId::GuessNextMove, Separator,
             CommandId::PreviousGame, CommandId::NextGame, Separator, Sub(3477), Sub(3478), Sub(3479)}},
        {3476, {CommandId::BackUndoPreviousGoTo, CommandId::ForwardRedoPreviousGoTo, Separator,
             CommandId::StartOfGame, CommandId::BackToPreviousBranch, CommandId::BackTenMoves,
             CommandId::PreviousMove, CommandId::NextMove, CommandId::ForwardTenMoves,
             CommandId::ForwardToNextBranch, CommandId::EndOfCurrentLineOfPlay, Separator,
             CommandId::MainLineOfPlay, CommandId::EndOfMainLineOfPlay, Separator,
             CommandId::PreviousAlternative, CommandId::NextAlternative}},
        {CommandId::AutomaticReplay, {CommandId::AutomaticReplay, Separator, CommandId::Slow,
                                      CommandId::Medium, CommandId::Fast,
             Separator, CommandId::Slower, CommandId::Faster, Separator, CommandId::UseFindNext,
             CommandId::StopAtComments}},
        {3477, {CommandId::AddRemoveTextLabels, CommandId::MarkTriangles, CommandId::MarkSquares,
             CommandId::MarkCrosses, CommandId::MarkDiamonds, CommandId::MarkCircles, CommandId::MarkDimmed,
             CommandId::MarkSelected, CommandId::DeleteLabelsAndMarks, Separator,
             CommandId::MarkEnclosedTerritory, CommandId::MarkWhiteTerritory, CommandId::MarkBlackTerritory,
             CommandId::MarkMoyoTerritory, CommandId::MarkUnsettledArea, CommandId::MarkKoTerritory,
             CommandId::DeleteTerritoryMarks}},
        {3478, {CommandId::NoMoveAnnotation, Separator, CommandId::VeryGoodMove, CommandId::GoodMove,
             CommandId::InterestingMove, CommandId::DoubtfulMove, CommandId::BadMove,
             CommandId::VeryBadMove}},
        {3479, {CommandId::NoPositionAnnotation, Separator, CommandId::Hotspot, CommandId::DoubleHotspot,
             CommandId::Checkmark, CommandId::DoubleCheckmark, Separator, CommandId::GoodForWhite,
             CommandId::GoodForBlack, CommandId::EvenPosition, CommandId::UnclearPosition, Separator,
             CommandId::VeryGoodForWhite, CommandId::VeryGoodForBlack, CommandId::VeryEvenPosition,
             CommandId::VeryUnclearPosition}},
        {3466, {CommandId::ScoreMode, CommandId::AnalyzePosition, CommandId::PlayOneMove, CommandId::Hint,
             CommandId::AnalyzeGame, Separator, CommandId::LadderTactics, CommandId::CaptureTactics,
             CommandId::ConnectionTactics, CommandId::LifeAndDeathTactics, Separator,
             CommandId::FusekiMatchingWholeBoard, CommandId::JosekiMatchingCornerArea, Separator,
             CommandId::AddToCollection, CommandId::ComputerTourney, Sub(3480), Separator,
             CommandId::Options}},
        {3480, {CommandId::MoreOptions, Separator, CommandId::PerformanceCheck, CommandId::ClearCache,
             Separator, CommandId::Translate}},
    };
    // The root has title 0 and only holds the menus, whose order here is their order on the bar.
    MenuNode bar = FromList(0, {Sub(3461), Sub(3462), Sub(3463), Sub(3464), Sub(3465), Sub(3466)}, submenus);

    // Help: the language items, and the outside links of the interface language.
    MenuNode help{3467, true, {}};
    auto add = [&](int id) { help.children.push_back({id, false, {}}); };
    // Adds a default-made node, which PopupLabels has to recognise through IsSeparator just like
    // the Separator items of the table.
    auto separator = [&] { help.children.push_back({}); };
    add(CommandId::Help);
    separator();
    add(CommandId::Language);
    // These items follow the Language command directly. When the list is empty, that command
    // stands alone between its two separators.
    for (int id : LanguageIds())
        add(id);
    separator();
    add(CommandId::ContactSupport);
    separator();
    for (int id : {CommandId::WebProductSite, CommandId::WebDiscussionGroup, CommandId::WebGoLinks})
        add(id);
    const int language = GetLanguage();
    // Languages 17 and 18 get one association link each in place of the three general ones; any
    // other interface language falls through to the last branch.
    if (language == 17) {
        add(CommandId::WebJapaneseGoAssociation);
    } else if (language == 18) {
        add(CommandId::WebKoreanGoAssociation);
    } else {
        for (int id : {CommandId::WebAmericanGoAssociation, CommandId::WebGoWiki,
                       CommandId::WebGoDiscussions})
            add(id);
    }
    separator();
    add(CommandId::About);
    // Appended last, which makes Help the seventh menu. The move spares a copy of the subtree, so
    // help must not be used after this line.
    bar.children.push_back(std::move(help));
    return bar;
}

// Builds the context or drop-down menu of the given kind, which is an index into the lists below.
// The fixed part comes from the list; kinds 32 and 33 get their entries at run time, after the
// list has been turned into a node.
MenuNode BuildContextMenuModel(int kind)
{
    // The position of a list is its kind, counted from 0, and DropDownMenuKind returns these
    // positions as bare numbers. Inserting or removing a list in the middle would shift the later
    // kinds, so an empty list holds its place: kinds 15 and 23 stay empty, and 32 and 33 are
    // filled further down. The compiler rejects more lists than kContextMenuCount but not fewer;
    // missing ones at the end would just be empty. The lists are made once, on the first call, and
    // are not changed afterwards.
    static const MenuList lists[kContextMenuCount] = {
        {CommandId::BadMoveAtPoint, CommandId::GoodMoveAtPoint, Separator, CommandId::MarkStones,
         CommandId::EditLabel, CommandId::LabelWithNumber, Separator, CommandId::ShowJoseki, Separator,
         CommandId::GoToMove},
        {CommandId::BadMoveAtPoint, CommandId::GoodMoveAtPoint, Separator, CommandId::MarkPoint,
         CommandId::EditLabel, Separator, CommandId::ShowJoseki, Separator, CommandId::GoToMove, Separator,
         CommandId::AddAlternateMove},
        {CommandId::MarkTriangles, CommandId::MarkSquares, CommandId::MarkCrosses, CommandId::MarkDiamonds,
         CommandId::MarkCircles, Separator, CommandId::MarkDimmed, CommandId::MarkSelected, Separator,
         CommandId::DeleteLabelsAndMarks},
        {CommandId::Slow, CommandId::Medium, CommandId::Fast, Separator, CommandId::Slower,
         CommandId::Faster, Separator, CommandId::UseFindNext, CommandId::StopAtComments},
        {CommandId::FindDialog, CommandId::FindEveryNode, Separator, CommandId::FindAnnotations,
         CommandId::FindComments, CommandId::FindNodeNames, CommandId::FindBoardMarks,
         CommandId::FindTriangles, Separator, CommandId::FindHotspots, CommandId::FindCheckMarks,
         CommandId::FindGoodMoves, CommandId::FindBadMoves, Separator, CommandId::FindGameInfo,
         CommandId::FindDiagrams, CommandId::FindTerritoryMarks, CommandId::FindPositionSetup, Separator,
         CommandId::FindWhiteMoves, CommandId::FindBlackMoves, CommandId::FindKoCaptures,
         CommandId::FindPassCoupon, Separator, CommandId::FindBranchPoints, CommandId::FindEndPoints,
         Separator, CommandId::FindBlunders, CommandId::FindNodesWithoutMove, CommandId::FindUnknownProperty},
        {CommandId::ClosePane, Separator, CommandId::PaneFiles, CommandId::PaneGames, CommandId::PanePlayers,
         CommandId::PaneMoveTree, CommandId::PaneLookahead, CommandId::PaneScoreGraph,
         CommandId::PaneTimeLeft, CommandId::PaneComment, CommandId::PaneTools, Separator,
         CommandId::ViewBand, CommandId::MarkupBand, CommandId::AnnotationsBand, CommandId::DiagramsBand,
         CommandId::PatternMatchingBand, CommandId::TacticsBand, CommandId::RotateBoardBand},
        {CommandId::ShowScoreEstimate, CommandId::ShowPrisonerDifference},
        {CommandId::NoMoveNumbers, CommandId::MarkLastMove, CommandId::NumberLastMove,
         CommandId::NumberLastTwoMoves, CommandId::NumberAllMoves, Separator, CommandId::StartVariationsAt1},
        {CommandId::ShowComputerLookahead, Separator, CommandId::ShowTopLevelMoves,
         CommandId::ShowMoveSequence, CommandId::ShowLookaheadTerritory, CommandId::ShowUnsettledGroups,
         CommandId::ShowUnsettledBlocks, CommandId::ShowUnsettledKo},
        {CommandId::ShowBoardMarks, Separator, CommandId::ShowBoardMarksMarks,
         CommandId::ShowBoardMarksLabels, CommandId::ShowBoardMarksTerritory,
         CommandId::ShowBoardMarksKoPoint},
        {CommandId::BlackPlayerName, Separator, CommandId::ComputerPlaysBlack},
        {CommandId::WhitePlayerName, Separator, CommandId::ComputerPlaysWhite},
        {CommandId::NoMoveMarkup, CommandId::ShowNextMoves, CommandId::ShowAlternateMoves,
         CommandId::MarkupStyle, Separator, CommandId::GuessNextMove, Separator, CommandId::CommentCleanup},
        {CommandId::BadMoveAtPoint, CommandId::GoodMoveAtPoint, Separator, CommandId::MarkPoint,
         CommandId::EditLabel, Separator, CommandId::ShowJoseki, Separator, CommandId::GoToMove, Separator,
         CommandId::AddAlternateMove, CommandId::PlayIllegalMove},
        {CommandId::ObserveGame, CommandId::GameInfo, Separator, CommandId::DeleteGame, Separator,
         CommandId::SaveCopyOfGameAs},
        {},
        {CommandId::MarkEnclosedTerritory, CommandId::MarkWhiteTerritory, CommandId::MarkBlackTerritory,
         CommandId::MarkMoyoTerritory, CommandId::MarkUnsettledArea, CommandId::MarkKoTerritory, Separator,
         CommandId::DeleteTerritoryMarks},
        {CommandId::CloseGamesColumn, Separator, CommandId::AddGamesColumn, CommandId::RenameGamesColumn,
         Separator, CommandId::GamesColumnGameID, CommandId::GamesColumnPlayers, CommandId::GamesColumnRanks,
         CommandId::GamesColumnResult, CommandId::GamesColumnNumberOfMoves, CommandId::GamesColumnObservers,
         CommandId::GamesColumnOvertime, CommandId::GamesColumnHandicap, CommandId::GamesColumnKomi,
         CommandId::GamesColumnBoardSize},
        {CommandId::SearchWholeTree, CommandId::MainLineOnly, CommandId::VariationsOnly, Separator,
         CommandId::LimitRangeOfMoveNumbers, Separator, CommandId::SearchVariationsBeforeMainLine,
         CommandId::FindInAllGames, CommandId::CaseSensitiveSearch},
        {CommandId::ProblemSolving, Separator, CommandId::PresentProblemsInRandomOrder,
         CommandId::RepeatMissedProblems, CommandId::RandomOrientation, CommandId::RandomColor,
         CommandId::RandomChoiceOfCorrectAnswers, CommandId::HideRedDotsAtCurrentMove,
         CommandId::TreatTrianglesAsBadMoves, Separator, CommandId::ResetStatisticsForThisFile},
        {CommandId::MarkGame, CommandId::CheckGame, CommandId::UnmarkGame, Separator, CommandId::GameInfo,
         CommandId::FilterByPlayers, Separator, CommandId::DeleteGame, CommandId::CloseFile, Separator,
         CommandId::SaveCopyOfGameAs},
        {CommandId::CloseGamesColumn, Separator, CommandId::AddGamesColumn, CommandId::RenameGamesColumn,
         Separator, CommandId::GamesColumnGameNumber, CommandId::GamesColumnGameID,
         CommandId::GamesColumnPlayers, CommandId::GamesColumnRanks, CommandId::GamesColumnResult,
         CommandId::GamesColumnNumberOfMoves, CommandId::GamesColumnWinner, CommandId::GamesColumnLoser,
         CommandId::GamesColumnScore, CommandId::GamesColumnDate, CommandId::GamesColumnPlace,
         CommandId::GamesColumnEvent, CommandId::GamesColumnRound, CommandId::GamesColumnTime,
         CommandId::GamesColumnRules, CommandId::GamesColumnHandicap, CommandId::GamesColumnKomi,
         CommandId::GamesColumnBoardSize, CommandId::GamesColumnGameComment},
        {CommandId::NearLastMove, Separator, CommandId::TopLeftCorner, CommandId::TopRightCorner,
         CommandId::BottomLeftCorner, CommandId::BottomRightCorner, Separator, CommandId::InSelectedArea},
        {},
        {CommandId::NewTab, CommandId::TabOptions, Separator, CommandId::TabColorBlue,
         CommandId::TabColorDarkBlue, CommandId::TabColorPurple, CommandId::TabColorDarkPurple,
         CommandId::TabColorGreen, CommandId::TabColorDarkGreen, CommandId::TabColorTan,
         CommandId::TabColorDarkTan, CommandId::TabColorYellow, CommandId::TabColorOrange,
         CommandId::TabColorRed, CommandId::TabColorGray, CommandId::TabColorWhite, CommandId::TabColorLemon,
         CommandId::TabColorApple, CommandId::TabColorJade, CommandId::TabColorTeal, CommandId::TabColorPink,
         CommandId::TabColorMagenta, CommandId::TabColorCyan, Separator, CommandId::CloseTab},
        {CommandId::ClosePlayersColumn, Separator, CommandId::RenamePlayersColumn, Separator,
         CommandId::PlayersColumnPlayer, CommandId::PlayersColumnNameInJapanese,
         CommandId::PlayersColumnNameInKorean, CommandId::PlayersColumnNameInChineseSimplified,
         CommandId::PlayersColumnGames, CommandId::PlayersColumnWins, CommandId::PlayersColumnLosses,
         CommandId::PlayersColumnPercentWins, CommandId::PlayersColumnYear, CommandId::PlayersColumnAverage,
         CommandId::PlayersColumnStdDev, CommandId::PlayersColumnResignationWins,
         CommandId::PlayersColumnResignationLosses},
        {CommandId::CloseFilesColumn, Separator, CommandId::RenameFilesColumn, Separator,
         CommandId::FilesColumnFileName, CommandId::FilesColumnPathName, CommandId::FilesColumnGames,
         CommandId::FilesColumnChanged, CommandId::FilesColumnCompressed},
        {CommandId::GoServerSettings, Separator, CommandId::FirstServer, CommandId::FirstServer + 1,
         CommandId::FirstServer + 2, CommandId::FirstServer + 3, CommandId::FirstServer + 4,
         CommandId::FirstServer + 5, CommandId::FirstServer + 6, CommandId::FirstServer + 7,
         CommandId::FirstServer + 8, CommandId::LastServer},
        {CommandId::FilterByPlayer},
        {CommandId::FilterGamesDialog},
        {CommandId::CloseFile},
        {CommandId::PlayerInfo, CommandId::ObservePlayer, CommandId::ChatWithPlayer, CommandId::MatchRequest},
        {},
        {},
        {CommandId::ClosePlayersColumn, Separator, CommandId::RenamePlayersColumn, Separator,
         CommandId::PlayersColumnAvailability, CommandId::PlayersColumnPlayer,
         CommandId::PlayersColumnRating, CommandId::PlayersColumnIdle, CommandId::PlayersColumnGames,
         CommandId::PlayersColumnWins, CommandId::PlayersColumnLosses, CommandId::PlayersColumnPercentWins,
         CommandId::PlayersColumnCountry, CommandId::PlayersColumnInfo, CommandId::PlayersColumnFlags,
         CommandId::PlayersColumnListening, CommandId::PlayersColumnPlaying,
         CommandId::PlayersColumnObserving},
        {CommandId::BlackPlayerInfo, Separator, CommandId::ComputerPlaysBlack},
        {CommandId::WhitePlayerInfo, Separator, CommandId::ComputerPlaysWhite},
        {CommandId::GuessNextMove, Separator, CommandId::ResetGuessStatistics, Separator,
         CommandId::ShowNumberOfGuesses, CommandId::ShowPercentageOfGuesses},
    };
    // Guards the array access below: -1 or kContextMenuCount itself gives a default node without
    // children.
    if (kind < 0 || kind >= kContextMenuCount)
        return {};
    // The submenu table is empty because none of the lists uses Sub. A Sub entry added to one of
    // them would come out as an empty popup unless a table is passed here.
    MenuNode menu = FromList(0, lists[kind], {});
    if (kind == 32) {
        // The target languages of the translation tools.
        for (int n = 0; n <= 30; ++n) {
            // The two output variables are filled inside the condition from left to right, so the
            // name is fetched before its length and first character are tested.
            NarrowString code;
            WideString name;
            // English, number 9, is no target. The name rules are those of LanguageIds, but the
            // loaded table is not asked, so a language it lacks is offered as well. The id from
            // the translation range makes PopupLabels label the entry through LanguageLabel.
            if (n != 9 && GetLanguageCode(n, code) && GetNativeLanguageName(n, name) &&
                name.Length() > 0 && name[0] != u'-')
                menu.children.push_back({CommandId::FirstTranslationLanguage + n, false, {}});
        }
    } else if (kind == 33 && GetTranslationTable()) {
        // The canned comments, up to the first id without an English text.
        for (int id = CommandId::FirstCannedComment; id <= CommandId::LastCannedComment; ++id) {
            // The canned comments must be numbered without gaps: if the third id has no English
            // text, a fourth one with a text is not listed either.
            if (GetTranslationTable()->GetText(id, 9).Length() == 0)
                break;
            // Only the id is stored. Its label is loaded by PopupLabels like that of an ordinary
            // command.
            menu.children.push_back({id, false, {}});
        }
    }
    return menu;
}

// Returns one label per child of the popup, in the same order, with an empty string for a
// separator, so callers can pair labels and children by index. It works in two passes: the first
// collects the texts and hands them to the mnemonic assigner, the second reads them back once the
// mnemonics are settled. Submenus are not entered; their labels take a call of their own with the
// submenu's node.
std::vector<WideString> PopupLabels(const MenuNode& popup)
{
    // A new assigner for each call, so letters used in one popup do not count against another.
    MnemonicAssigner mnemonics(GetLanguage());
    // For each child, the number AddLabel returned, or -1 for an entry that takes no part in the
    // mnemonics.
    std::vector<int> slots;
    // The same labels as they were before any mnemonic was assigned, kept as a fallback for the
    // second pass.
    std::vector<WideString> plain;
    for (const MenuNode& entry : popup.children) {
        if (entry.IsSeparator()) {
            // Separators fill a place in both vectors, since the second pass uses the child's
            // index for all three.
            slots.push_back(-1);
            plain.emplace_back();
            continue;
        }
        WideString label;
        // The range includes LastServer, matching the entries of context menu 27.
        const bool serverEntry = entry.id >= CommandId::FirstServer && entry.id <= CommandId::LastServer;
        // Tested before the general case, which would load a string for the id instead of building
        // the language's name.
        if (IsLanguageId(entry.id)) {
            label = LanguageLabel(entry.id);
        } else if (serverEntry) {
            // The Go server entries are named by the user; an empty entry shows a blank.
            if (!GetServerName(entry.id - CommandId::FirstServer, label) || label.IsEmpty())
                label = u" ";
        } else {
            label.LoadString(entry.id);
            // Only the text before the first line feed belongs in the menu. From "Open\nShow", 9
            // characters long with the line feed at 4, the deletion takes 5 characters and leaves
            // "Open".
            const int lineFeed = label.Find(u'\n');
            if (lineFeed >= 0)
                label.Delete(lineFeed, label.Length() - lineFeed);
        }
        // An entry whose text is missing shows its id, so that 3461 without a string appears as
        // "3461" and not as a blank line. Server entries don't get here empty, because they were
        // given a blank above.
        if (label.Length() == 0)
            label.AppendInt(entry.id);
        // A blank entry gets no mnemonic either.
        slots.push_back(serverEntry && label == u" " ? -1 : mnemonics.AddLabel(label));
        // Pushed once for each entry that is no separator, next to its slot, which keeps both
        // vectors as long as the list of children.
        plain.push_back(label);
    }
    // Has to run after the loop, when the assigner has been given the labels of the whole popup,
    // and before the first GetLabel below.
    mnemonics.AssignMissing();
    std::vector<WideString> labels;
    for (size_t i = 0; i < popup.children.size(); ++i) {
        const MenuNode& entry = popup.children[i];
        WideString label;
        // Keeps the result aligned with the children; the label is still empty here.
        if (entry.IsSeparator()) {
            labels.push_back(label);
            continue;
        }
        // The test for -1 comes first, so GetLabel is not called for an entry that was never
        // added. If the assigner has no label to give, the plain text is used.
        if (slots[i] < 0 || !mnemonics.GetLabel(slots[i], label))
            label = plain[i];
        // Added only now, after the mnemonics, so that no mnemonic can be placed in the name of a
        // key. A submenu gets no shortcut text even when its title id is also a command; for
        // ShowBoardMarks the text goes to the command inside the submenu.
        if (!entry.submenu)
            AppendShortcutText(entry.id, ShortcutForm::Tab, label);
        labels.push_back(label);
    }
    return labels;
}

// Gives the context menu that drops down from a toolbar button, as an index into the lists of
// BuildContextMenuModel. The numbers must be kept in step with the positions there; nothing checks
// them.
int DropDownMenuKind(int buttonId, bool serverTab)
{
    switch (buttonId) {
    case CommandId::ShowMoveNumber: return 7;
    case CommandId::MarkTerritory: return 16;
    // On a server tab the menu starts with the player's information, kind 35, and elsewhere with
    // the player's name, kind 10. Both end with the item that lets the computer play Black. The
    // White button follows the same pattern with 36 and 11.
    case CommandId::BlackPlayer: return serverTab ? 35 : 10;
    case CommandId::WhitePlayer: return serverTab ? 36 : 11;
    case CommandId::MarkBoardPoints: return 2;
    case CommandId::AutomaticReplay: return 3;
    case CommandId::MarkMovesWithLetters: return 12;
    case CommandId::ShowBoardMarks: return 9;
    // Kind 4 lists the things to find; the button for where to search has its own menu, kind 18.
    case CommandId::PropertyToSearchFor: return 4;
    case CommandId::ShowComputerLookahead: return 8;
    case CommandId::WhereToSearch: return 18;
    case CommandId::ProblemSolvingOptions: return 19;
    case CommandId::GuessNextMoveSettings: return 37;
    // The same id is a plain command in the menu bar; as a button it opens the choice of corners
    // or the selected area.
    case CommandId::JosekiMatchingCornerArea: return 22;
    case CommandId::FilterGames: return 29;
    // Kind 27 holds the server settings and ten server entries, which PopupLabels shows under the
    // user's names for them.
    case CommandId::ConnectToGoServer: return 27;
    // The list of kind 32 is empty in the table and gets its languages when the menu is built.
    case CommandId::TranslationLanguage: return 32;
    // An id without a case of its own gets the menu of MarkBoardPoints, so a new drop-down button
    // needs a case here to show anything else.
    default: return 2;
    }
}
