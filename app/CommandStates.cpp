// Command states: the ids the window keeps, the rules of the window and the commands' answers.

#include "app/CommandStates.h"

#include "display/ListColumns.h"

#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/TranslationHandlers.h"
#include "display/TranslationListModel.h"
#include "foundation/TranslationTable.h"
#include "library/GamesTab.h"
#include "commands/Command.h"
#include "commands/DiagramCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "library/PaneIds.h"

#include <algorithm>
#include <memory>

namespace {

// Works out whether a menu entry or tool button is enabled and checked, and supplies the menu and
// clock texts that change with the game or the options. A state starts as the answer of a command
// object that is built just to be asked: StateStep picks one for certain ids, and Dispatched takes
// it from the dispatcher's plan for the rest. Checked and Enabled then replace or narrow that
// answer with rules about the tab, the focus, the options and the connection. The two range tables
// decide whether those rules are consulted at all, so a new rule needs both a case and a range.
constexpr int kMenu = StateShown::Menu;
constexpr int kMenuAndButton = StateShown::MenuAndButton;

// Each pair holds a command id and the places where its state is shown. The pair type is the same
// as in the range tables below, but here the second number is not an upper bound, so passing this
// table to InRanges would compile and give nonsense.
constexpr std::pair<int, int> kStateIds[] = {
    {CommandId::GamesFileBand, kMenu}, {CommandId::BlackPlayerBand, kMenu},
    {CommandId::BlackClockBand, kMenu}, {CommandId::WhitePlayerBand, kMenu},
    {CommandId::WhiteClockBand, kMenu}, {CommandId::NavigationBand, kMenu},
    {CommandId::PaneTogglesBand, kMenu}, {CommandId::AnnotationsBand, kMenuAndButton},
    {CommandId::ViewBand, kMenuAndButton}, {CommandId::MarkupBand, kMenuAndButton},
    {CommandId::FindBand, kMenuAndButton}, {CommandId::RotateBoardBand, kMenuAndButton},
    {CommandId::LookaheadBand, kMenuAndButton}, {CommandId::DiagramsBand, kMenuAndButton},
    {CommandId::TacticsBand, kMenuAndButton}, {CommandId::EngineBand, kMenu},
    {CommandId::PatternMatchingBand, kMenuAndButton}, {CommandId::ClosePane, kMenu},
    {CommandId::NewGame, kMenuAndButton}, {CommandId::NewFile, kMenuAndButton},
    {CommandId::Open, kMenuAndButton}, {CommandId::OpenFolder, kMenuAndButton},
    {CommandId::Close, kMenuAndButton}, {CommandId::GameInfo, kMenuAndButton}, {CommandId::Undo, kMenu},
    {CommandId::Cut, kMenu}, {CommandId::Copy, kMenu}, {CommandId::Paste, kMenu}, {CommandId::Clear, kMenu},
    {CommandId::SelectAll, kMenu}, {CommandId::CopyAsASCII, kMenu}, {CommandId::BlackToPlay, kMenuAndButton},
    {CommandId::WhiteToPlay, kMenuAndButton}, {CommandId::ComputerPlaysNeither, kMenu},
    {CommandId::ComputerPlaysBlackOnly, kMenu}, {CommandId::ComputerPlaysWhiteOnly, kMenu},
    {CommandId::ComputerPlaysBoth, kMenu}, {CommandId::ComputerPlaysBlack, kMenu},
    {CommandId::ComputerPlaysWhite, kMenu}, {CommandId::InsertMove, kMenuAndButton},
    {CommandId::InsertMovePair, kMenuAndButton}, {CommandId::AddRemoveBlackStones, kMenuAndButton},
    {CommandId::AddRemoveWhiteStones, kMenuAndButton}, {CommandId::AddRemoveTextLabels, kMenuAndButton},
    {CommandId::MarkTriangles, kMenuAndButton}, {CommandId::MarkDiamonds, kMenuAndButton},
    {CommandId::MarkCrosses, kMenuAndButton}, {CommandId::MarkSquares, kMenuAndButton},
    {CommandId::MarkCircles, kMenuAndButton}, {CommandId::MarkEnclosedTerritory, kMenuAndButton},
    {CommandId::MarkBlackTerritory, kMenuAndButton}, {CommandId::MarkWhiteTerritory, kMenuAndButton},
    {CommandId::MarkMoyoTerritory, kMenuAndButton}, {CommandId::MarkUnsettledArea, kMenuAndButton},
    {CommandId::MarkKoTerritory, kMenuAndButton}, {CommandId::MarkDimmed, kMenuAndButton},
    {CommandId::MarkSelected, kMenuAndButton}, {CommandId::InterestingMove, kMenuAndButton},
    {CommandId::DoubtfulMove, kMenuAndButton}, {CommandId::MarkBoardPoints, kMenuAndButton},
    {CommandId::MarkTerritory, kMenuAndButton}, {CommandId::DeleteLabelsAndMarks, kMenuAndButton},
    {CommandId::DeleteTerritoryMarks, kMenuAndButton}, {CommandId::DeleteNodes, kMenuAndButton},
    {CommandId::DeleteThisBranch, kMenuAndButton}, {CommandId::PropertyToSearchFor, kMenuAndButton},
    {CommandId::GoodMoveButton, kMenuAndButton}, {CommandId::GoodMove, kMenuAndButton},
    {CommandId::VeryGoodMove, kMenuAndButton}, {CommandId::BadMoveButton, kMenuAndButton},
    {CommandId::BadMove, kMenuAndButton}, {CommandId::VeryBadMove, kMenuAndButton},
    {CommandId::GoodForBlackButton, kMenuAndButton}, {CommandId::GoodForBlack, kMenuAndButton},
    {CommandId::VeryGoodForBlack, kMenuAndButton}, {CommandId::GoodForWhiteButton, kMenuAndButton},
    {CommandId::GoodForWhite, kMenuAndButton}, {CommandId::VeryGoodForWhite, kMenuAndButton},
    {CommandId::EvenPositionButton, kMenuAndButton}, {CommandId::EvenPosition, kMenuAndButton},
    {CommandId::VeryEvenPosition, kMenuAndButton}, {CommandId::UnclearPositionButton, kMenuAndButton},
    {CommandId::UnclearPosition, kMenuAndButton}, {CommandId::VeryUnclearPosition, kMenuAndButton},
    {CommandId::HotspotButton, kMenuAndButton}, {CommandId::Hotspot, kMenuAndButton},
    {CommandId::DoubleHotspot, kMenuAndButton}, {CommandId::CheckmarkButton, kMenuAndButton},
    {CommandId::Checkmark, kMenuAndButton}, {CommandId::DoubleCheckmark, kMenuAndButton},
    {CommandId::StartOfGame, kMenuAndButton}, {CommandId::BackTenMoves, kMenuAndButton},
    {CommandId::PreviousMove, kMenuAndButton}, {CommandId::NextMove, kMenuAndButton},
    {CommandId::ForwardTenMoves, kMenuAndButton}, {CommandId::EndOfCurrentLineOfPlay, kMenuAndButton},
    {CommandId::EndOfMainLineOfPlay, kMenu}, {CommandId::MainLineOfPlay, kMenuAndButton},
    {CommandId::PreviousAlternative, kMenuAndButton}, {CommandId::NextAlternative, kMenuAndButton},
    {CommandId::FindPrevious, kMenuAndButton}, {CommandId::FindNext, kMenuAndButton},
    {CommandId::BackToPreviousBranch, kMenu}, {CommandId::ForwardToNextBranch, kMenu},
    {CommandId::FocusOnBoard, kMenu}, {CommandId::FocusOnComment, kMenu}, {CommandId::FocusOnFiles, kMenu},
    {CommandId::FocusOnGames, kMenu}, {CommandId::FocusOnInput, kMenu}, {CommandId::FocusOnPlayers, kMenu},
    {CommandId::FocusOnMoveTree, kMenu}, {CommandId::FocusOnGameFilter, kMenu},
    {CommandId::AnalyzePosition, kMenuAndButton}, {CommandId::AnalyzePositionAgain, kMenu},
    {CommandId::AnalyzeGame, kMenuAndButton}, {CommandId::BackUndoPreviousGoTo, kMenuAndButton},
    {CommandId::ForwardRedoPreviousGoTo, kMenuAndButton}, {CommandId::ShowTopLevelMoves, kMenuAndButton},
    {CommandId::ShowMoveSequence, kMenuAndButton}, {CommandId::ShowUnsettledGroups, kMenuAndButton},
    {CommandId::ShowDisplayBit512, kMenuAndButton}, {CommandId::ShowUnsettledKo, kMenuAndButton},
    {CommandId::ShowViewDividers, kMenuAndButton}, {CommandId::ShowLookaheadTerritory, kMenuAndButton},
    {CommandId::ShowDisplayBit16, kMenuAndButton}, {CommandId::ShowUnsettledBlocks, kMenuAndButton},
    {CommandId::PaneFiles, kMenuAndButton}, {CommandId::PaneGames, kMenuAndButton},
    {CommandId::PanePlayers, kMenuAndButton}, {CommandId::PaneScoreGraph, kMenuAndButton},
    {CommandId::PaneMoveTree, kMenuAndButton}, {CommandId::PaneComment, kMenuAndButton},
    {CommandId::PaneTimeLeft, kMenuAndButton}, {CommandId::PaneLookahead, kMenuAndButton},
    {CommandId::PaneTools, kMenuAndButton}, {CommandId::ShowMoveNumber, kMenuAndButton},
    {CommandId::ShowComputerLookahead, kMenuAndButton}, {CommandId::StartVariationsAt1, kMenuAndButton},
    {CommandId::ShowBoardCoordinates, kMenuAndButton}, {CommandId::ShowDiagramCaption, kMenuAndButton},
    {CommandId::MarkMovesWithLetters, kMenuAndButton}, {CommandId::ShowBoardMarks, kMenuAndButton},
    {CommandId::NoMoveMarkup, kMenu}, {CommandId::ShowNextMoves, kMenu},
    {CommandId::ShowAlternateMoves, kMenu}, {CommandId::GuessNextMove, kMenu},
    {CommandId::CommentCleanup, kMenu}, {CommandId::ShowScoreEstimate, kMenu},
    {CommandId::ShowPrisonerDifference, kMenu}, {CommandId::MakeMainBranch, kMenu},
    {CommandId::MakeMainLine, kMenu}, {CommandId::Pass, kMenuAndButton}, {CommandId::Resign, kMenuAndButton},
    {CommandId::Adjourn, kMenuAndButton}, {CommandId::DeleteMove, kMenu}, {CommandId::CountNodes, kMenu},
    {CommandId::StopClock, kMenuAndButton}, {CommandId::DeleteMarksOrLastMove, kMenuAndButton},
    {CommandId::ResumePlay, kMenu}, {CommandId::PartialBoard, kMenuAndButton},
    {CommandId::InsertDiagram, kMenuAndButton}, {CommandId::DiagramSettings, kMenuAndButton},
    {CommandId::StartDiagramEarlier, kMenuAndButton}, {CommandId::StartDiagramLater, kMenuAndButton},
    {CommandId::EndDiagramEarlier, kMenuAndButton}, {CommandId::EndDiagramLater, kMenuAndButton},
    {CommandId::AutomaticReplay, kMenuAndButton}, {CommandId::Slow, kMenuAndButton},
    {CommandId::Medium, kMenuAndButton}, {CommandId::Fast, kMenuAndButton},
    {CommandId::Slower, kMenuAndButton}, {CommandId::Faster, kMenuAndButton},
    {CommandId::UseFindNext, kMenuAndButton}, {CommandId::StopAtComments, kMenuAndButton},
    {CommandId::NoMoveNumbers, kMenuAndButton}, {CommandId::NumberLastMove, kMenuAndButton},
    {CommandId::NumberLastTwoMoves, kMenuAndButton}, {CommandId::NumberAllMoves, kMenuAndButton},
    {CommandId::MarkLastMove, kMenuAndButton}, {CommandId::CaseSensitiveSearch, kMenuAndButton},
    {CommandId::WhereToSearch, kMenuAndButton}, {CommandId::SearchWholeTree, kMenuAndButton},
    {CommandId::MainLineOnly, kMenuAndButton}, {CommandId::VariationsOnly, kMenuAndButton},
    {CommandId::SearchVariationsBeforeMainLine, kMenuAndButton}, {CommandId::FindInAllGames, kMenuAndButton},
    {CommandId::LimitRangeOfMoveNumbers, kMenuAndButton}, {CommandId::LabelWithNumber, kMenu},
    {CommandId::BackToPreviousChoice, kMenuAndButton}, {CommandId::ProblemStatus, kMenuAndButton},
    {CommandId::BackToStartOfProblem, kMenuAndButton}, {CommandId::ProblemSolvingOptions, kMenuAndButton},
    {CommandId::ProblemSolving, kMenu}, {CommandId::PresentProblemsInRandomOrder, kMenu},
    {CommandId::RandomOrientation, kMenu}, {CommandId::RandomColor, kMenu},
    {CommandId::RandomChoiceOfCorrectAnswers, kMenu}, {CommandId::RepeatMissedProblems, kMenu},
    {CommandId::HideRedDotsAtCurrentMove, kMenu}, {CommandId::TreatTrianglesAsBadMoves, kMenu},
    {CommandId::ShowNumberOfGuesses, kMenu}, {CommandId::ShowPercentageOfGuesses, kMenu},
    {CommandId::ShowBoardMarksMarks, kMenu}, {CommandId::ShowBoardMarksLabels, kMenu},
    {CommandId::ShowBoardMarksTerritory, kMenu}, {CommandId::ShowBoardMarksKoPoint, kMenu},
    {CommandId::MaximizeBoard, kMenu}, {CommandId::GamesColumnOvertime, kMenu},
    {CommandId::GamesColumnGameID, kMenu}, {CommandId::GamesColumnBlack, kMenu},
    {CommandId::GamesColumnBlackRank, kMenu}, {CommandId::GamesColumnWhite, kMenu},
    {CommandId::GamesColumnWhiteRank, kMenu}, {CommandId::GamesColumnResult, kMenu},
    {CommandId::GamesColumnWinner, kMenu}, {CommandId::GamesColumnLoser, kMenu},
    {CommandId::GamesColumnDate, kMenu}, {CommandId::GamesColumnPlace, kMenu},
    {CommandId::GamesColumnEvent, kMenu}, {CommandId::GamesColumnRound, kMenu},
    {CommandId::GamesColumnTime, kMenu}, {CommandId::GamesColumnRules, kMenu},
    {CommandId::GamesColumnHandicap, kMenu}, {CommandId::GamesColumnKomi, kMenu},
    {CommandId::GamesColumnBoardSize, kMenu}, {CommandId::GamesColumnGameComment, kMenu},
    {CommandId::GamesColumnSource, kMenu}, {CommandId::GamesColumnScore, kMenu},
    {CommandId::GamesColumnPlayer, kMenu}, {CommandId::GamesColumnOpponent, kMenu},
    {CommandId::GamesColumnNextMove, kMenu}, {CommandId::GamesColumnMoveNumber, kMenu},
    {CommandId::PlayersColumnAvailability, kMenu}, {CommandId::PlayersColumnPlayer, kMenu},
    {CommandId::PlayersColumnNameInJapanese, kMenu}, {CommandId::PlayersColumnNameInKorean, kMenu},
    {CommandId::PlayersColumnNameInChineseSimplified, kMenu},
    {CommandId::PlayersColumnNameInChineseTraditional, kMenu}, {CommandId::PlayersColumnRating, kMenu},
    {CommandId::PlayersColumnIdle, kMenu}, {CommandId::PlayersColumnWins, kMenu},
    {CommandId::PlayersColumnGames, kMenu}, {CommandId::PlayersColumnLosses, kMenu},
    {CommandId::PlayersColumnPercentWins, kMenu}, {CommandId::PlayersColumnCountry, kMenu},
    {CommandId::PlayersColumnInfo, kMenu}, {CommandId::PlayersColumnFlags, kMenu},
    {CommandId::PlayersColumnListening, kMenu}, {CommandId::PlayersColumnPlaying, kMenu},
    {CommandId::PlayersColumnObserving, kMenu}, {CommandId::PlayersColumnYear, kMenu},
    {CommandId::PlayersColumnAverage, kMenu}, {CommandId::PlayersColumnStdDev, kMenu},
    {CommandId::FilesColumnFileName, kMenu}, {CommandId::FilesColumnPathName, kMenu},
    {CommandId::FilesColumnGames, kMenu}, {CommandId::FilesColumnChanged, kMenu},
    {CommandId::FilesColumnQ, kMenu}, {CommandId::FilesColumnZ, kMenu},
    {CommandId::FilesColumnCompressed, kMenu}, {CommandId::PlayersColumnResignationWins, kMenu},
    {CommandId::PlayersColumnResignationLosses, kMenu}, {CommandId::GamesColumnPlayers, kMenu},
    {CommandId::GamesColumnRanks, kMenu}, {CommandId::GamesColumnGameNumber, kMenu},
    {CommandId::GamesColumnNumberOfMoves, kMenu}, {CommandId::GamesColumnObservers, kMenu},
    {CommandId::TabColorBlue, kMenu}, {CommandId::TabColorYellow, kMenu}, {CommandId::TabColorGreen, kMenu},
    {CommandId::TabColorPink, kMenu}, {CommandId::TabColorPurple, kMenu}, {CommandId::TabColorCyan, kMenu},
    {CommandId::TabColorJade, kMenu}, {CommandId::TabColorOrange, kMenu}, {CommandId::TabColorMagenta, kMenu},
    {CommandId::TabColorDarkBlue, kMenu}, {CommandId::TabColorDarkPurple, kMenu},
    {CommandId::TabColorDarkTan, kMenu}, {CommandId::TabColorDarkGreen, kMenu},
    {CommandId::TabColorTan, kMenu}, {CommandId::TabColorLemon, kMenu}, {CommandId::TabColorApple, kMenu},
    {CommandId::TabColorTeal, kMenu}, {CommandId::TabColorRed, kMenu}, {CommandId::TabColorGray, kMenu},
    {CommandId::TabColorWhite, kMenu}, {CommandId::FusekiMatchingWholeBoard, kMenuAndButton},
    {CommandId::JosekiMatchingCornerArea, kMenuAndButton}, {CommandId::ShowJoseki, kMenuAndButton},
    {CommandId::TenukiPercentage, kMenuAndButton}, {CommandId::ShowContext, kMenuAndButton},
    {CommandId::SortMovesByContext, kMenuAndButton}, {CommandId::NearLastMove, kMenuAndButton},
    {CommandId::TopLeftCorner, kMenuAndButton}, {CommandId::TopRightCorner, kMenuAndButton},
    {CommandId::BottomLeftCorner, kMenuAndButton}, {CommandId::BottomRightCorner, kMenuAndButton},
    {CommandId::InSelectedArea, kMenuAndButton}, {CommandId::ModifySelectedArea, kMenuAndButton},
    {CommandId::ClearSelectedArea, kMenuAndButton}, {CommandId::FilterGames, kMenuAndButton},
    {CommandId::FilterBySpecificPlayers, kMenuAndButton}, {CommandId::AvailablePlayers, kMenuAndButton},
    {CommandId::StrongPlayers, kMenuAndButton}, {CommandId::Friends, kMenuAndButton},
    {CommandId::FilterByPlayer, kMenuAndButton}, {CommandId::FilterByPlayers, kMenuAndButton},
    {CommandId::ConnectToGoServer, kMenuAndButton}, {CommandId::ServerBandSpare, kMenuAndButton},
    {CommandId::NotAvailableForGames, kMenuAndButton}, {CommandId::LookingForGame, kMenuAndButton},
    {CommandId::OpenForGames, kMenuAndButton}, {CommandId::ShowTerminalWindow, kMenuAndButton},
    {CommandId::RefreshGamesAndPlayers, kMenuAndButton}, {CommandId::BeepAfterServerMove, kMenuAndButton},
    {CommandId::MatchRequest, kMenuAndButton}, {CommandId::PlayerInfo, kMenuAndButton},
    {CommandId::ObservePlayer, kMenuAndButton}, {CommandId::ObserveGame, kMenuAndButton},
    {CommandId::Chat, kMenuAndButton}, {CommandId::Kibitz, kMenuAndButton},
    {CommandId::Command, kMenuAndButton}, {CommandId::Hint, kMenuAndButton},
    {CommandId::ScoreMode, kMenuAndButton}, {CommandId::UndoPreviousMove, kMenuAndButton},
    {CommandId::ResetScoring, kMenuAndButton}, {CommandId::FirstServer, kMenu},
    {CommandId::FirstServer + 1, kMenu}, {CommandId::FirstServer + 2, kMenu},
    {CommandId::FirstServer + 3, kMenu}, {CommandId::FirstServer + 4, kMenu},
    {CommandId::FirstServer + 5, kMenu}, {CommandId::FirstServer + 6, kMenu},
    {CommandId::FirstServer + 7, kMenu}, {CommandId::FirstServer + 8, kMenu}, {CommandId::LastServer, kMenu},
    {CommandId::FirstFilterSlot, kMenu}, {CommandId::LastLanguage, kMenu},
    {CommandId::FirstFilterSlot + 2, kMenu}, {CommandId::FirstFilterSlot + 3, kMenu},
    {CommandId::FirstFilterSlot + 4, kMenu}, {CommandId::FirstFilterSlot + 5, kMenu},
    {CommandId::FirstFilterSlot + 6, kMenu}, {CommandId::FirstFilterSlot + 7, kMenu},
    {CommandId::FirstFilterSlot + 8, kMenu}, {CommandId::FirstFilterSlot + 9, kMenu},
    {CommandId::FirstFilterSlot + 10, kMenu}, {CommandId::FirstFilterSlot + 11, kMenu},
    {CommandId::FirstFilterSlot + 12, kMenu}, {CommandId::FirstFilterSlot + 13, kMenu},
    {CommandId::FirstFilterSlot + 14, kMenu}, {CommandId::FirstFilterSlot + 15, kMenu},
    {CommandId::FirstFilterSlot + 16, kMenu}, {CommandId::FirstFilterSlot + 17, kMenu},
    {CommandId::FirstFilterSlot + 18, kMenu}, {CommandId::LastFilterSlot, kMenu},
    {CommandId::FirstLanguage + 4, kMenu}, {CommandId::FirstLanguage + 23, kMenu},
    {CommandId::FirstLanguage + 5, kMenu}, {CommandId::FirstLanguage + 6, kMenu},
    {CommandId::FirstLanguage + 7, kMenu}, {CommandId::FirstLanguage + 8, kMenu},
    {CommandId::FirstLanguage + 9, kMenu}, {CommandId::FirstLanguage + 10, kMenu},
    {CommandId::FirstLanguage + 11, kMenu}, {CommandId::FirstLanguage + 12, kMenu},
    {CommandId::FirstLanguage + 13, kMenu}, {CommandId::FirstLanguage + 14, kMenu},
    {CommandId::FirstLanguage + 16, kMenu}, {CommandId::FirstLanguage + 17, kMenu},
    {CommandId::FirstLanguage + 18, kMenu}, {CommandId::FirstLanguage + 19, kMenu},
    {CommandId::FirstLanguage + 20, kMenu}, {CommandId::FirstLanguage + 21, kMenu},
    {CommandId::FirstLanguage + 22, kMenu}, {CommandId::FirstLanguage + 24, kMenu},
    {CommandId::FirstLanguage + 25, kMenu}, {CommandId::FirstLanguage + 27, kMenu},
    {CommandId::FirstLanguage + 29, kMenu}, {CommandId::DeleteGame, kMenu},
    {CommandId::TranslationLanguage, kMenuAndButton}, {CommandId::AcceptChange, kMenuAndButton},
    {CommandId::RejectChange, kMenuAndButton}, {CommandId::GoToNextConflict, kMenuAndButton},
    {CommandId::AcceptAllChanges, kMenuAndButton}, {CommandId::RejectAllChanges, kMenuAndButton},
    {CommandId::ExportDiagrams, kMenu}, {CommandId::ExportGameList, kMenu},
    {CommandId::DeleteProperties, kMenu}, {CommandId::InsertNode, kMenu}, {CommandId::NodeName, kMenu},
    {CommandId::TimeLeft, kMenu}, {CommandId::NoPositionAnnotation, kMenu},
    {CommandId::NoMoveAnnotation, kMenu}, {CommandId::AddToCollection, kMenu},
    {CommandId::MarkupStyle, kMenu}, {CommandId::PreviousGame, kMenu}, {CommandId::NextGame, kMenu},
    {CommandId::RestrictToFilteredGames, kMenuAndButton}, {CommandId::SaveAs, kMenu},
    {CommandId::ChatWithPlayer, kMenu}, {CommandId::PlayOneMove, kMenu},
    {CommandId::LadderTactics, kMenuAndButton}, {CommandId::CaptureTactics, kMenuAndButton},
    {CommandId::ConnectionTactics, kMenuAndButton}, {CommandId::LifeAndDeathTactics, kMenuAndButton},
};

// The ids with a check rule and those with an enable rule, as ranges; the others stay
// unchecked and enabled.
constexpr std::pair<int, int> kCheckRanges[] = {
    {CommandId::GamesFileBand, CommandId::EngineBand}, {CommandId::InsertMove, CommandId::InsertMovePair},
    {CommandId::BlackToPlay, CommandId::WhiteToPlay},
    {CommandId::AddRemoveTextLabels, CommandId::MarkTerritory},
    {CommandId::ShowBoardCoordinates, CommandId::ShowBoardCoordinates},
    {CommandId::InterestingMove, CommandId::AnalyzePosition},
    {CommandId::MarkBoardPoints, CommandId::MarkBoardPoints}, {CommandId::AutomaticReplay, CommandId::Fast},
    {CommandId::MarkMovesWithLetters, CommandId::ShowBoardMarks},
    {CommandId::ShowDisplayBit512, CommandId::ShowDisplayBit512},
    {CommandId::CaseSensitiveSearch, CommandId::CaseSensitiveSearch},
    {CommandId::NoMoveNumbers, CommandId::NumberAllMoves}, {CommandId::PartialBoard, CommandId::PartialBoard},
    {CommandId::FindInAllGames, CommandId::ShowScoreEstimate},
    {CommandId::LimitRangeOfMoveNumbers, CommandId::LimitRangeOfMoveNumbers},
    {CommandId::ComputerPlaysNeither, CommandId::SortMovesByContext},
    {CommandId::ShowPrisonerDifference, CommandId::ShowMoveSequence},
    {CommandId::StartVariationsAt1, CommandId::SearchVariationsBeforeMainLine},
    {CommandId::AddRemoveBlackStones, CommandId::VariationsOnly},
    {CommandId::SearchWholeTree, CommandId::SearchWholeTree},
    {CommandId::ShowUnsettledBlocks, CommandId::StopAtComments},
    {CommandId::ComputerPlaysBlack, CommandId::ComputerPlaysBlack},
    {CommandId::ComputerPlaysWhite, CommandId::ComputerPlaysWhite},
    {CommandId::FocusOnGameFilter, CommandId::FocusOnInput},
    {CommandId::WhereToSearch, CommandId::WhereToSearch}, {CommandId::MarkLastMove, CommandId::MarkLastMove},
    {CommandId::CommentCleanup, CommandId::CommentCleanup},
    {CommandId::ShowUnsettledKo, CommandId::ShowUnsettledGroups},
    {CommandId::ProblemSolvingOptions, CommandId::ProblemSolvingOptions},
    {CommandId::ProblemSolving, CommandId::ProblemSolving},
    {CommandId::RandomColor, CommandId::RepeatMissedProblems},
    {CommandId::RandomChoiceOfCorrectAnswers, CommandId::AnalyzeGame},
    {CommandId::ShowNumberOfGuesses, CommandId::ShowPercentageOfGuesses},
    {CommandId::FilterByPlayers, CommandId::FilterByPlayers},
    {CommandId::GamesColumnOvertime, CommandId::GamesColumnRanks},
    {CommandId::NearLastMove, CommandId::BottomRightCorner},
    {CommandId::InSelectedArea, CommandId::ModifySelectedArea},
    {CommandId::FusekiMatchingWholeBoard, CommandId::ShowJoseki},
    {CommandId::TenukiPercentage, CommandId::Friends}, {CommandId::ObserveGame, CommandId::ObserveGame},
    {CommandId::FilterByPlayer, CommandId::FilterGames}, {CommandId::PaneFiles, CommandId::PaneTools},
    {CommandId::ObservePlayer, CommandId::PaneLookahead},
    {CommandId::PlayersColumnAvailability, CommandId::PlayersColumnNameInChineseTraditional},
    {CommandId::Chat, CommandId::Kibitz}, {CommandId::Command, CommandId::ConnectToGoServer},
    {CommandId::NotAvailableForGames, CommandId::ShowTerminalWindow},
    {CommandId::FirstServer, CommandId::LastServer}, {CommandId::FirstLanguage, CommandId::FirstFilterSlot},
    {CommandId::TabColorBlue, CommandId::TabColorDarkGreen},
    {CommandId::ShowBoardMarksMarks, CommandId::MaximizeBoard}, {CommandId::ScoreMode, CommandId::ScoreMode},
};
// Both ends of a range belong to it, and a single id is written as the same id twice. Coverage
// follows the numeric values of the ids and not their names or the order of the list above, so
// renumbering an id can move it silently into or out of a range. An id that has a case in Enabled
// but lies in no range here is reported as enabled without that case being reached; kCheckRanges
// gates Checked in the same way, with unchecked as the result.
constexpr std::pair<int, int> kEnableRanges[] = {
    {CommandId::LookaheadBand, CommandId::LookaheadBand}, {CommandId::GameInfo, CommandId::StopClock},
    {CommandId::EndOfMainLineOfPlay, CommandId::DoubleCheckmark},
    {CommandId::ShowTopLevelMoves, CommandId::ShowDisplayBit16},
    {CommandId::MarkKoTerritory, CommandId::DeleteMarksOrLastMove},
    {CommandId::InterestingMove, CommandId::AnalyzePositionAgain},
    {CommandId::ExportGameList, CommandId::LadderTactics}, {CommandId::AutomaticReplay, CommandId::Slower},
    {CommandId::DeleteLabelsAndMarks, CommandId::ShowDisplayBit512},
    {CommandId::ClosePane, CommandId::ClosePane}, {CommandId::CaptureTactics, CommandId::ConnectionTactics},
    {CommandId::LifeAndDeathTactics, CommandId::AddToCollection},
    {CommandId::MarkupStyle, CommandId::MarkupStyle},
    {CommandId::DiagramSettings, CommandId::DiagramSettings},
    {CommandId::InsertDiagram, CommandId::EndDiagramLater},
    {CommandId::FindInAllGames, CommandId::FindInAllGames},
    {CommandId::DeleteProperties, CommandId::SortMovesByContext},
    {CommandId::ShowComputerLookahead, CommandId::DeleteNodes},
    {CommandId::ExportDiagrams, CommandId::ExportDiagrams},
    {CommandId::AddRemoveBlackStones, CommandId::AddRemoveWhiteStones},
    {CommandId::NoMoveAnnotation, CommandId::NoPositionAnnotation},
    {CommandId::ShowUnsettledBlocks, CommandId::StopAtComments},
    {CommandId::ComputerPlaysBlack, CommandId::ComputerPlaysBlack},
    {CommandId::ComputerPlaysWhite, CommandId::ComputerPlaysWhite},
    {CommandId::FocusOnInput, CommandId::OpenFolder}, {CommandId::LabelWithNumber, CommandId::LabelWithNumber},
    {CommandId::BackUndoPreviousGoTo, CommandId::ForwardRedoPreviousGoTo},
    {CommandId::BackToStartOfProblem, CommandId::BackToPreviousChoice},
    {CommandId::ProblemStatus, CommandId::ProblemStatus},
    {CommandId::ShowUnsettledKo, CommandId::ShowUnsettledGroups},
    {CommandId::DeleteTerritoryMarks, CommandId::DeleteTerritoryMarks},
    {CommandId::AnalyzeGame, CommandId::AnalyzeGame}, {CommandId::PreviousGame, CommandId::NextGame},
    {CommandId::DeleteGame, CommandId::DeleteGame}, {CommandId::NearLastMove, CommandId::BottomRightCorner},
    {CommandId::InSelectedArea, CommandId::ClearSelectedArea},
    {CommandId::FusekiMatchingWholeBoard, CommandId::ShowJoseki},
    {CommandId::TenukiPercentage, CommandId::TenukiPercentage},
    {CommandId::ObserveGame, CommandId::ObserveGame}, {CommandId::Close, CommandId::Close},
    {CommandId::PaneFiles, CommandId::PaneTools},
    {CommandId::RefreshGamesAndPlayers, CommandId::ObservePlayer},
    {CommandId::PaneScoreGraph, CommandId::PaneLookahead}, {CommandId::Adjourn, CommandId::Adjourn},
    {CommandId::MatchRequest, CommandId::Kibitz}, {CommandId::Command, CommandId::ConnectToGoServer},
    {CommandId::NotAvailableForGames, CommandId::PlayerInfo},
    {CommandId::ResetScoring, CommandId::UndoPreviousMove}, {CommandId::NewGame, CommandId::NewFile},
    {CommandId::ChatWithPlayer, CommandId::ShowBoardMarksKoPoint},
    {CommandId::AcceptChange, CommandId::RejectChange},
    {CommandId::GoToNextConflict, CommandId::GoToNextConflict},
    {CommandId::RejectAllChanges, CommandId::AcceptAllChanges}, {CommandId::Open, CommandId::Open},
    {CommandId::Undo, CommandId::Undo}, {CommandId::Cut, CommandId::Clear},
    {CommandId::SelectAll, CommandId::CopyAsASCII}, {CommandId::Hint, CommandId::ScoreMode},
    {CommandId::FirstServer, CommandId::LastServer},
};

// Tests the pairs one after another and stops at the first hit. The tables therefore need no
// sorting, and overlapping ranges do no harm. A pair whose second id is smaller than its first
// matches nothing.
bool InRanges(std::span<const std::pair<int, int>> ranges, int id)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const std::pair<int, int>& r) { return id >= r.first && id <= r.second; });
}

// Shorthand for the steps that are built to be asked. The argument list is taken by value and
// moved on; leaving it out gives the command an empty list.
CommandStep Step(CommandClass command, std::vector<int64_t> args = {})
{
    return CommandStep::Build(command, std::move(args));
}

// The answers of one command; nothing when its class is not built yet.
bool Ask(UserInterface& ui, const CommandStep& step, CommandState& state)
{
    // The command lives only for the length of this call and is not executed here; the unique_ptr
    // destroys it on return. When nothing could be built, state keeps what the caller had in it,
    // and the false result lets GetCommandState fall back to the dispatcher's plan.
    std::unique_ptr<Command> command = BuildCommand(ui, step);
    if (!command)
        return false;
    // Both questions go to the same object, so the arguments placed in the step matter for the
    // check mark as well as for the enabled state.
    state.enabled = ui.IsEnabled(*command);
    state.checked = ui.IsChecked(*command);
    return true;
}

// The answers of the last command the id performs; enabled and unchecked for an id that runs
// a handler or a command not built yet.
CommandState Dispatched(UserInterface& ui, CommandHandlers& handlers, int id)
{
    // These defaults survive when the plan holds no command step or when its command cannot be
    // built, because Ask writes to the state only on success.
    CommandState state;
    // Resolving yields a plan of steps; this function reads the plan and runs none of them.
    const CommandPlan plan = ResolveCommandId(ui, handlers, id, false, false);
    // An id the dispatcher does not handle counts as disabled here. That reaches the menu only for
    // ids in kEnableRanges, since GetCommandState enables the others whatever this returns.
    if (!plan.handled)
        return {false, false};
    // Walks the plan backwards so that the final command decides. In a plan of command A, command
    // B and then a step of another kind, the last step is skipped and B is asked; A has no say.
    for (auto step = plan.steps.rbegin(); step != plan.steps.rend(); ++step) {
        if (step->kind == CommandStep::Kind::Command) {
            Ask(ui, *step, state);
            // The search ends here even if Ask could not build the command. An earlier command in
            // the plan is not used as a substitute.
            break;
        }
    }
    return state;
}

// Where the state is taken from another command than the one the dispatcher performs.
bool StateStep(UserInterface& ui, int id, CommandStep& step)
{
    // The colour ids are handled as one range before the switch. The step carries the current tab
    // and the colour belonging to the id, so each colour entry gets its own answer for that tab.
    if (id >= CommandId::FirstTabColor && id <= CommandId::LastTabColor) {
        step = Step(CommandClass::TabColorCmd, {ui.GetCurrentTab(), GetTabColorOfCommand(id)});
        return true;
    }
    // The steps below serve for asking, so their arguments are chosen for the question and need
    // not equal what the dispatcher would pass when the command is performed. A case must fill
    // step and return true; the default leaves step untouched and returns false, which sends the
    // id to Dispatched.
    switch (id) {
    case CommandId::GameInfo: step = Step(CommandClass::GameInfoCmd); return true;
    case CommandId::NodeName: step = Step(CommandClass::NodeNameCmd, {0}); return true;
    case CommandId::InsertNode: step = Step(CommandClass::InsertNodeCmd, {-1}); return true;
    case CommandId::DeleteProperties: step = Step(CommandClass::DeletePropsCmd); return true;
    case CommandId::DeleteNodes: step = Step(CommandClass::DeleteNodesCmd, {-1}); return true;
    case CommandId::Resign: step = Step(CommandClass::ResignCmd); return true;
    case CommandId::Adjourn: step = Step(CommandClass::AdjournCmd); return true;
    case CommandId::ExportDiagrams: step = Step(CommandClass::ExportDiagramsCmd); return true;
    case CommandId::ExportGameList: step = Step(CommandClass::WriteStatisticsCmd, {0, 0}); return true;
    case CommandId::TimeLeft: step = Step(CommandClass::SetTimeLeftCmd); return true;
    case CommandId::AddToCollection: step = Step(CommandClass::AddProblemCmd); return true;
    case CommandId::MarkupStyle: step = Step(CommandClass::MarkupStyleCmd); return true;
    case CommandId::AnalyzeGame: step = Step(CommandClass::AnalyzeGameCmd, {0, 0, 0, 0}); return true;
    // The four entries share one command class and differ in a pair of flags: 0,0 for neither, 1,0
    // for black only, 0,1 for white only and 1,1 for both. Swapping the two arguments would
    // exchange the answers of the black-only and white-only entries.
    case CommandId::ComputerPlaysNeither: step = Step(CommandClass::ComputerPlayerCmd, {0, 0}); return true;
    case CommandId::ComputerPlaysBlackOnly: step = Step(CommandClass::ComputerPlayerCmd, {1, 0}); return true;
    case CommandId::ComputerPlaysWhiteOnly: step = Step(CommandClass::ComputerPlayerCmd, {0, 1}); return true;
    case CommandId::ComputerPlaysBoth: step = Step(CommandClass::ComputerPlayerCmd, {1, 1}); return true;
    case CommandId::FilterGames: step = Step(CommandClass::FilterGamesCmd, {1, 0}); return true;
    case CommandId::Chat: step = Step(CommandClass::IGSInputModeCmd, {1}); return true;
    // The current tab is read at the moment of asking, so the answer belongs to the tab that is in
    // front now and must be asked again after a tab change.
    case CommandId::MaximizeBoard: step = Step(CommandClass::MaximizeBoardCmd, {ui.GetCurrentTab(),
                                                                                1}); return true;
    // The direction is looked up through the interface each time instead of being a constant, so
    // the question uses the direction that GetCommandDirection gives for this id at that moment.
    case CommandId::FindPrevious: step = Step(CommandClass::GoInDirectionCmd, {GetCommandDirection(ui,
            CommandId::FindPrevious)}); return true;
    // Asks with the direction of StartOfGame and not with one looked up under its own id.
    case CommandId::BackToStartOfProblem: step = Step(CommandClass::GoInDirectionCmd, {GetCommandDirection(ui,
            CommandId::StartOfGame)}); return true;
    // Both ids ask the same step and so receive the same answer from the command.
    case CommandId::ProblemSolvingOptions: case CommandId::ProblemSolving:
        step = Step(CommandClass::SolveProblemsCmd, {0}); return true;
    case CommandId::DiagramSettings: step = Step(CommandClass::DiagramCmd, {0, 0, 0, 0}); return true;
    default: return false;
    }
}

// The pane of a focus command; -1 for the quick-filter box and other ids.
int FocusPaneOfCommand(int id)
{
    // Callers recognise a focus command by a result of zero or more, so the Pane constants used
    // here must not be negative. A new focus command needs a case here as well as a place in
    // kCheckRanges, or its check mark will not follow the focus.
    switch (id) {
    case CommandId::FocusOnBoard: return Pane::Board;
    case CommandId::FocusOnComment: return Pane::Comment;
    case CommandId::FocusOnFiles: return Pane::Files;
    case CommandId::FocusOnGames: return Pane::Games;
    case CommandId::FocusOnInput: return Pane::Input;
    case CommandId::FocusOnPlayers: return Pane::Players;
    case CommandId::FocusOnMoveTree: return Pane::MoveTree;
    default: return -1;
    }
}

// Decides the check mark for ids inside kCheckRanges. The groups that are numbered in sequence are
// settled first by arithmetic on the id, and single ids follow in the switch. The parameter own is
// the command's answer: some cases ignore it, some accept it under a further condition, and the
// default passes it through.
bool Checked(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    if (id >= CommandId::FirstBandToggle && id <= CommandId::LastBandToggle) {
        const int band = BandOfToggleCommand(id);
        // Band 27 takes its check from an option and not from the flags of a tab, so it is the
        // same on every tab and needs no games display.
        if (band == 27)
            return GetOption(Opt::ShowEngineToolbar) != 0;
        GamesTabDisplay* display = GetGamesTabDisplay(ui);
        // The order of the tests matters: a missing display or a negative tab index ends the
        // expression before the flags are read. The shift binds tighter than the &, so the
        // toolbar's bit is moved to the lowest place and then isolated. With flags 10 (binary
        // 1010), bit 3 gives 10 >> 3 = 1 and a check, while bit 2 gives 2, whose lowest bit is 0.
        return band != 0 && display && ui.GetCurrentTab() >= 0 &&
               (display->GetDisplayFlags(ui.GetCurrentTab()) >> GetPaneBitOfToolbar(band) & 1) != 0;
    }
    // The filter box is not a pane, so it has its own fact and must be answered before the pane
    // lookup, which returns -1 for it.
    if (id == CommandId::FocusOnGameFilter)
        return facts.quickFilterFocused;
    // While the quick-filter box has the focus no pane entry is checked, even though focusPane may
    // still name a pane. Ids that are not focus commands give -1 and go on to the tests below.
    if (const int pane = FocusPaneOfCommand(id); pane >= 0)
        return !facts.quickFilterFocused && facts.focusPane == pane;
    // The offset from FirstServer is the server's index: FirstServer + 3 is checked when
    // serverIndex is 3 and the current tab is a server tab. On another kind of tab no server entry
    // is checked, whatever the index says.
    if (id >= CommandId::FirstServer && id <= CommandId::LastServer)
        return ui.GetCurrentTabKind() == TabKind::Server && facts.serverIndex == id - CommandId::FirstServer;
    // Works by offset like the servers, so FirstLanguage + 5 is checked when translationLanguage
    // is 5. The upper end is the same as in the matching entry of kCheckRanges; the two must be
    // changed together, or ids at the end would fall through to the switch.
    if (id >= CommandId::FirstLanguage && id <= CommandId::FirstFilterSlot)
        return facts.translationLanguage == id - CommandId::FirstLanguage;
    switch (id) {
    // This entry and the next read one option from opposite sides, so exactly one of the two is
    // checked at a time, like a pair of radio buttons.
    case CommandId::ShowPrisonerDifference: return GetOption(Opt::ShowPrisoners) != 0;
    case CommandId::ShowScoreEstimate: return GetOption(Opt::ShowPrisoners) == 0;
    case CommandId::ShowBoardMarksMarks: case CommandId::ShowBoardMarksLabels:
    case CommandId::ShowBoardMarksTerritory: case CommandId::ShowBoardMarksKoPoint:
        // The master option and the command's own answer must both agree. With the option off, all
        // four entries lose their check, and Enabled disables them by the same test.
        return GetOption(Opt::ShowProperties) != 0 && own.checked;
    case CommandId::LimitRangeOfMoveNumbers: return GetOption(Opt::FindInRange) != 0;
    // The board's context menu alone asks about the corner under the cursor.
    case CommandId::ShowJoseki: return GetCommandContext().kind == ContextKind::BoardPoint && own.checked;
    // The lists' context menus: unchecked without the lists.
    case CommandId::FilterByPlayers: case CommandId::FilterByPlayer: case CommandId::ObservePlayer:
        // The list array serves only as a sign that the lists exist; its contents are not looked
        // at here.
        return handlers.GamesListArray() != nullptr && own.checked;
    // Reflects whether the window is visible now and ignores the command's answer. Enabled leaves
    // this entry available at all times, so a hidden window can be brought back.
    case CommandId::ShowTerminalWindow: return facts.serverWindowShown;
    default: return own.checked;
    }
}

// On a translation tab with its list: whether the selected element (selected set) or the
// table has pending changes to review.
bool TranslationEdits(UserInterface& ui, CommandHandlers& handlers, bool selected)
{
    // Both the tab and the list are needed, even for the question about the whole table. Without
    // either of them the result is false, which disables all the change commands that depend on
    // it.
    TranslationTab* tab = CurrentTranslationTab(ui);
    TranslationListModel* list = handlers.TranslationList();
    if (!tab || !list)
        return false;
    TranslationTable& table = tab->Table();
    // The table-wide question is answered before the selection is read, so moving to the next
    // conflict and accepting or rejecting everything do not depend on a selected row.
    if (!selected)
        return table.HasEdits();
    // A row is a position in the list, while edits are recorded by element id, so the row is
    // translated with GetIdAt before asking. A negative row means that nothing is selected;
    // testing it first keeps it from being used as an index.
    const int row = list->GetSelectedIndex();
    return row >= 0 && table.IsEdited(table.GetIdAt(row));
}

// Decides availability for ids inside kEnableRanges. Where a case gives a fixed or local rule, the
// command's own answer is dropped; the default returns own.enabled, which for the mouse-mode group
// GetCommandState has already replaced.
bool Enabled(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    // Read once, so that all the cases below judge the same kind of tab.
    const int kind = ui.GetCurrentTabKind();
    // A server slot without a name is an empty entry that cannot be chosen.
    if (id >= CommandId::FirstServer && id <= CommandId::LastServer) {
        // Both parts are needed: the lookup must succeed, and the name it fills in must not be
        // empty. The index is the offset from FirstServer, the same one Checked compares with
        // serverIndex.
        WideString name;
        return GetServerName(id - CommandId::FirstServer, name) && !name.IsEmpty();
    }
    switch (id) {
    case CommandId::NewGame: case CommandId::NewFile:
        // Stricter than the next case: on a problems tab a new game or file is refused while
        // opening and closing stay possible. On a matching tab both groups are refused.
        return kind != TabKind::Problems && kind != TabKind::Matching;
    case CommandId::Open: case CommandId::OpenFolder: case CommandId::Close: return kind != TabKind::Matching;
    case CommandId::ShowBoardMarksMarks: case CommandId::ShowBoardMarksLabels:
    case CommandId::ShowBoardMarksTerritory: case CommandId::ShowBoardMarksKoPoint:
        // Uses the option that Checked uses for the same four ids, so an entry disabled here is
        // unchecked as well.
        return GetOption(Opt::ShowProperties) != 0;
    // These are enabled even when the command or the dispatcher says otherwise. Removing an id
    // from this case would hand it to the default and make it depend on own.enabled.
    case CommandId::LookaheadBand: case CommandId::ShowComputerLookahead: case CommandId::ComputerPlaysBlack:
    case CommandId::ComputerPlaysWhite: case CommandId::ShowTerminalWindow: return true;
    // The answer depends on menuPane, the pane the caller put into the facts, and not on the pane
    // that has the focus. The caller must set it before asking for this id.
    case CommandId::ClosePane: return IsClosablePane(facts.menuPane);
    case CommandId::InsertDiagram: {
        // Built directly on the stack because this constructor takes a game node and a string,
        // while the Step helper passes nothing but integers. As with Ask, the object is questioned
        // and then discarded; no diagram is inserted.
        NewDiagramCmd diagram(&ui, ui.GetCurrentGame(), 0, 0, 0, false, WideString());
        return ui.IsEnabled(diagram);
    }
    // The board's context menu alone has a stone to number.
    case CommandId::LabelWithNumber: {
        // The context is copied once so that kind and item belong together. The kind is tested
        // first because item is used as a board point only for that kind of context. A result of 0
        // from MoveNumberAtPoint means there is no number to give, and the entry is disabled.
        const CommandContext context = GetCommandContext();
        return context.kind == ContextKind::BoardPoint && MoveNumberAtPoint(ui, context.item) != 0;
    }
    // An input line alone is not enough: on a tab of another kind the entry is disabled even if
    // the line exists.
    case CommandId::FocusOnInput: return facts.hasInputLine && kind == TabKind::Server;
    case CommandId::RefreshGamesAndPlayers: return ui.IsConnected();
    case CommandId::PlayerInfo: case CommandId::ChatWithPlayer:
        // A negative index stands for no selected player. The connection is tested first, so the
        // selection is not queried while offline.
        return ui.IsConnected() && handlers.SelectedPlayer() >= 0;
    // These two act on the selected element and pass true; the three below concern the table as a
    // whole and pass false.
    case CommandId::AcceptChange: case CommandId::RejectChange: return TranslationEdits(ui, handlers, true);
    case CommandId::GoToNextConflict: case CommandId::RejectAllChanges: case CommandId::AcceptAllChanges:
        return TranslationEdits(ui, handlers, false);
    // Everything without a rule of its own relies on the command. Since an id the dispatcher did
    // not handle arrives here as disabled, listing such an id in kEnableRanges without a case
    // turns it off.
    default: return own.enabled;
    }
}

} // namespace

// The span points into a constant table with static lifetime, so callers may keep it without
// copying the entries. An id missing from the table can still be passed to GetCommandState; the
// table is merely the list to walk through.
std::span<const std::pair<int, int>> CommandStateIds()
{
    return kStateIds;
}

// Reads the same table that GetCommandState uses as its gate, so the two cannot disagree: if this
// returns false, the id's state is reported as unchecked.
bool IsCheckCommand(int id)
{
    return InRanges(kCheckRanges, id);
}

// Answers the column entries from the column sets alone, without building a command. The return
// value tells whether the id was answered; when it is false, checked has not been written, so the
// caller must not read it as unchecked. This happens for ids outside the column ranges and for
// lists that are absent.
bool GetColumnCheck(const ListColumnSets& lists, int id, bool& checked)
{
    // A column counts as shown when its property has a position in the set. The pointer is
    // dereferenced without a test, so each use below comes after a null check.
    auto has = [](const ListColumns* columns, int property) { return columns->IndexOf(property) >= 0; };
    if (id >= 4450 && id <= 4479) {
        if (!lists.games)
            return false;
        // Ids 4478 and 4479 each stand for a pair of columns and are checked when both are
        // present. With property 118 shown but 119 missing, 4478 stays unchecked. These ids must
        // be caught before the general lookup, which deals with one property per id.
        if (id == 4478)
            checked = has(lists.games, 118) && has(lists.games, 119);
        else if (id == 4479)
            checked = has(lists.games, 127) && has(lists.games, 128);
        else
            checked = has(lists.games, GetColumnPropertyOfCommand(id));
        return true;
    }
    // The players' ids form two blocks with the files' block between them: 4575 is a players'
    // column, 4576 to 4582 are files' columns, and 4583 is a players' column again. Widening the
    // first block to cover both would take the files' ids away from their list, since players is
    // tested first.
    const bool players = (id >= 4560 && id <= 4575) || (id >= 4583 && id <= 4589);
    const bool files = id >= 4576 && id <= 4582;
    // An id outside these blocks and a list that does not exist both end as a null pointer, so the
    // single test below covers the two cases.
    const ListColumns* columns = players ? lists.players : files ? lists.files : nullptr;
    if (!columns)
        return false;
    checked = has(columns, GetColumnPropertyOfCommand(id));
    return true;
}

// Collects the command's answer first and applies the rules afterwards, because Checked and
// Enabled may need that answer as input. For an id in neither range table the result is enabled
// and unchecked, whatever the command said.
CommandState GetCommandState(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id)
{
    CommandState own;
    CommandStep step;
    // Dispatched steps in for two reasons: the id has no special step, or it has one whose command
    // cannot be built. In both cases its result replaces own completely.
    if (!StateStep(ui, id, step) || !Ask(ui, step, own))
        own = Dispatched(ui, handlers, id);
    // The mouse-mode group shares the answer of one test.
    if ((id >= CommandId::AddRemoveTextLabels && id <= CommandId::MarkSelected) || id == CommandId::AddRemoveBlackStones ||
        id == CommandId::AddRemoveWhiteStones || id == CommandId::MarkKoTerritory || id == CommandId::MarkTerritory ||
        id == CommandId::MarkBoardPoints || id == CommandId::NoMoveAnnotation || id == CommandId::NoPositionAnnotation) {
        CommandState mode;
        // One question with the argument 5 stands for the whole group, so its members become
        // available or unavailable together. Only the enabled answer is borrowed; the check mark
        // stays each id's own, otherwise all the tools would appear checked at once. If the
        // command cannot be built, own.enabled is left as it was.
        if (Ask(ui, Step(CommandClass::SetMouseModeCmd, {5}), mode))
            own.enabled = mode.enabled;
    }
    CommandState state;
    // The range test comes first, so Enabled is not run for ids without a rule. An id the
    // dispatcher does not handle shows the effect: own is disabled, yet outside the ranges the
    // result is still enabled.
    state.enabled = InRanges(kEnableRanges, id) ? Enabled(ui, handlers, facts, id, own) : true;
    // Because && stops early, an id outside kCheckRanges is unchecked even if its command answered
    // that it is checked.
    state.checked = InRanges(kCheckRanges, id) && Checked(ui, handlers, facts, id, own);
    return state;
}

// Supplies a text for the entries whose wording depends on the game or the options. For other ids
// it returns false and leaves text as it was passed in, so the caller can keep the wording it
// already has.
bool GetCommandMenuText(UserInterface& ui, int id, WideString& text)
{
    // The node can be empty, which is why each property test below is preceded by a test of the
    // node itself.
    const Node node = ui.GetCurrentGame();
    switch (id) {
    case CommandId::DeleteMove: {
        // The label for an empty node or one with none of the tested contents. The tests that
        // follow run from the strongest to the weakest, and the first match wins: a node with both
        // a move and TB gets 3003, not 3005.
        int label = 3006;
        if (node && node.HasMove())
            label = 3003;
        else if (node && node.HasProp(Prop::FG))
            label = 3004;
        else if (node && (node.HasProp(Prop::TB) || node.HasProp(Prop::TW)))
            label = 3005;
        text = WideString(label);
        return true;
    }
    case CommandId::CountNodes:
        // The condition covers the whole && expression, so an empty node gives 3016 just like a
        // node without the property.
        text = WideString(node && node.HasProp(Prop::NN) ? 3017 : 3016);
        return true;
    case CommandId::Slow: case CommandId::Medium: case CommandId::Fast: {
        // The offset of the id selects the option, so Slow, Medium and Fast must be numbered in
        // the same order and spacing as the three speed options that begin at AutoReplaySpeedSlow.
        // Inserting an id or an option between them would show one entry with the speed of
        // another.
        const int milliseconds = GetOption(Opt::AutoReplaySpeedSlow + (id - CommandId::Slow));
        text = WideString(id);
        text += u" (";
        // Dividing by 1000.0 keeps the fraction: 1500 milliseconds become 1.5 and the entry ends
        // in \" (1.5s)\". An integer division would show 1.
        text.AppendDouble(milliseconds / 1000.0, 1);
        text += u"s)";
        return true;
    }
    case CommandId::LimitRangeOfMoveNumbers:
        // The same option gives the entry its check mark in Checked, so a checked entry shows its
        // range and an unchecked one shows the plain text.
        if (GetOption(Opt::FindInRange) != 0) {
            // The limits are appended to the text in order: with 20 and 50 stored, it ends in \"20
            // - 50\". They are shown as stored, without checking that the first is the smaller.
            text = WideString(3018);
            text.AppendInt(GetOption(Opt::FindFromNumber));
            text += u" - ";
            text.AppendInt(GetOption(Opt::FindToNumber));
        } else {
            text = WideString(3019);
        }
        return true;
    default:
        return false;
    }
}

// Formats a remaining time, followed by the stones still to be played and the average time for
// each. A text that is not empty begins with a space so that it can follow other text directly;
// the empty one adds no gap.
WideString ClockFieldText(int64_t milliseconds, int stones)
{
    WideString text;
    // Exactly -1 means there is no time to show. This test must stay ahead of the next one, which
    // would otherwise catch -1 and display it as an expired clock.
    if (milliseconds == -1)
        return text;
    // Any other negative value is time overrun and appears as zero in brackets: -500 gives \"
    // (0:00)\", while 0 itself goes on to the normal format.
    if (milliseconds < 0)
        return WideString(u" (0:00)");
    text = u" ";
    // The integer division drops the part of a second that has begun, so 59999 milliseconds are
    // formatted as 59 seconds.
    text += FormatClockTime(milliseconds / 1000);
    // Besides hiding the stone count when there is none, this test protects the division by stones
    // below. A count of zero or less leaves just the time.
    if (stones > 0) {
        text += u" / ";
        text.AppendInt(stones);
        text += u" (";
        // Divides by the stones first and then by 1000, rounding down: 600000 milliseconds for 25
        // stones are 24000 each, so the text ends in \" / 25 (24s)\". With 100000 milliseconds and
        // 7 stones the share is 14285, shown as 14s.
        text.AppendInt(static_cast<int>(milliseconds / stones / 1000));
        text += u"s)";
    }
    return text;
}
