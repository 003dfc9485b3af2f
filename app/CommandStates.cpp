// Command states: the ids the window keeps, the rules of the window and the commands' answers.

#include "app/CommandStates.h"

#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "commands/Command.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "library/PaneIds.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::pair<int, int> kStateIds[] = {
    {CommandId::GamesFileBand, 1}, {CommandId::BlackPlayerBand, 1}, {CommandId::BlackClockBand, 1},
    {CommandId::WhitePlayerBand, 1}, {CommandId::WhiteClockBand, 1}, {CommandId::NavigationBand, 1},
    {CommandId::PaneTogglesBand, 1}, {CommandId::AnnotationsBand, 9}, {CommandId::ViewBand, 9},
    {CommandId::MarkupBand, 9}, {CommandId::FindBand, 9}, {CommandId::RotateBoardBand, 9},
    {CommandId::LookaheadBand, 9}, {CommandId::DiagramsBand, 9}, {CommandId::TacticsBand, 9},
    {CommandId::EngineBand, 1}, {CommandId::PatternMatchingBand, 9}, {CommandId::ClosePane, 1},
    {CommandId::NewGame, 9}, {CommandId::NewFile, 9}, {CommandId::Open, 9}, {CommandId::OpenFolder, 9},
    {CommandId::Close, 9}, {CommandId::GameInfo, 9}, {CommandId::Undo, 1}, {CommandId::Cut, 1},
    {CommandId::Copy, 1},
    {CommandId::Paste, 1}, {CommandId::Clear, 1}, {CommandId::SelectAll, 1}, {CommandId::CopyAsASCII, 1},
    {CommandId::BlackToPlay, 9}, {CommandId::WhiteToPlay, 9}, {CommandId::ComputerPlaysNeither, 1},
    {CommandId::ComputerPlaysBlackOnly, 1}, {CommandId::ComputerPlaysWhiteOnly, 1},
    {CommandId::ComputerPlaysBoth, 1}, {CommandId::ComputerPlaysBlack, 1}, {CommandId::ComputerPlaysWhite, 1},
    {CommandId::InsertMove, 9}, {CommandId::InsertMovePair, 9}, {CommandId::AddRemoveBlackStones, 9},
    {CommandId::AddRemoveWhiteStones, 9}, {CommandId::AddRemoveTextLabels, 9}, {CommandId::MarkTriangles, 9},
    {CommandId::MarkDiamonds, 9}, {CommandId::MarkCrosses, 9}, {CommandId::MarkSquares, 9},
    {CommandId::MarkCircles, 9}, {CommandId::MarkEnclosedTerritory, 9}, {CommandId::MarkBlackTerritory, 9},
    {CommandId::MarkWhiteTerritory, 9}, {CommandId::MarkMoyoTerritory, 9}, {CommandId::MarkUnsettledArea, 9},
    {CommandId::MarkKoTerritory, 9}, {CommandId::MarkDimmed, 9}, {CommandId::MarkSelected, 9},
    {CommandId::InterestingMove, 9}, {CommandId::DoubtfulMove, 9}, {CommandId::MarkBoardPoints, 9},
    {CommandId::MarkTerritory, 9}, {CommandId::DeleteLabelsAndMarks, 9}, {CommandId::DeleteTerritoryMarks, 9},
    {CommandId::DeleteNodes, 9}, {CommandId::DeleteThisBranch, 9}, {CommandId::PropertyToSearchFor, 9},
    {CommandId::GoodMoveButton, 9}, {CommandId::GoodMove, 9}, {CommandId::VeryGoodMove, 9},
    {CommandId::BadMoveButton, 9}, {CommandId::BadMove, 9}, {CommandId::VeryBadMove, 9},
    {CommandId::GoodForBlackButton, 9}, {CommandId::GoodForBlack, 9}, {CommandId::VeryGoodForBlack, 9},
    {CommandId::GoodForWhiteButton, 9}, {CommandId::GoodForWhite, 9}, {CommandId::VeryGoodForWhite, 9},
    {CommandId::EvenPositionButton, 9}, {CommandId::EvenPosition, 9}, {CommandId::VeryEvenPosition, 9},
    {CommandId::UnclearPositionButton, 9}, {CommandId::UnclearPosition, 9},
    {CommandId::VeryUnclearPosition, 9}, {CommandId::HotspotButton, 9}, {CommandId::Hotspot, 9},
    {CommandId::DoubleHotspot, 9}, {CommandId::CheckmarkButton, 9}, {CommandId::Checkmark, 9},
    {CommandId::DoubleCheckmark, 9},
    {CommandId::StartOfGame, 9}, {CommandId::BackTenMoves, 9}, {CommandId::PreviousMove, 9},
    {CommandId::NextMove, 9}, {CommandId::ForwardTenMoves, 9}, {CommandId::EndOfCurrentLineOfPlay, 9},
    {CommandId::EndOfMainLineOfPlay, 1}, {CommandId::MainLineOfPlay, 9}, {CommandId::PreviousAlternative, 9},
    {CommandId::NextAlternative, 9}, {CommandId::FindPrevious, 9}, {CommandId::FindNext, 9},
    {CommandId::BackToPreviousBranch, 1}, {CommandId::ForwardToNextBranch, 1}, {CommandId::FocusOnBoard, 1},
    {CommandId::FocusOnComment, 1}, {CommandId::FocusOnFiles, 1}, {CommandId::FocusOnGames, 1},
    {CommandId::FocusOnInput, 1}, {CommandId::FocusOnPlayers, 1}, {CommandId::FocusOnMoveTree, 1},
    {CommandId::FocusOnGameFilter, 1}, {CommandId::AnalyzePosition, 9}, {CommandId::AnalyzePositionAgain, 1},
    {CommandId::AnalyzeGame, 9}, {CommandId::BackUndoPreviousGoTo, 9},
    {CommandId::ForwardRedoPreviousGoTo, 9},
    {CommandId::ShowTopLevelMoves, 9}, {CommandId::ShowMoveSequence, 9}, {CommandId::ShowUnsettledGroups, 9},
    {CommandId::ShowDisplayBit512, 9}, {CommandId::ShowUnsettledKo, 9}, {CommandId::ShowViewDividers, 9},
    {CommandId::ShowLookaheadTerritory, 9}, {CommandId::ShowDisplayBit16, 9},
    {CommandId::ShowUnsettledBlocks, 9},
    {CommandId::PaneFiles, 9}, {CommandId::PaneGames, 9}, {CommandId::PanePlayers, 9},
    {CommandId::PaneScoreGraph, 9}, {CommandId::PaneMoveTree, 9}, {CommandId::PaneComment, 9},
    {CommandId::PaneTimeLeft, 9}, {CommandId::PaneLookahead, 9}, {CommandId::PaneTools, 9},
    {CommandId::ShowMoveNumber, 9}, {CommandId::ShowComputerLookahead, 9}, {CommandId::StartVariationsAt1, 9},
    {CommandId::ShowBoardCoordinates, 9}, {CommandId::ShowDiagramCaption, 9},
    {CommandId::MarkMovesWithLetters, 9}, {CommandId::ShowBoardMarks, 9}, {CommandId::NoMoveMarkup, 1},
    {CommandId::ShowNextMoves, 1},
    {CommandId::ShowAlternateMoves, 1}, {CommandId::GuessNextMove, 1}, {CommandId::CommentCleanup, 1},
    {CommandId::ShowScoreEstimate, 1}, {CommandId::ShowPrisonerDifference, 1}, {CommandId::MakeMainBranch, 1},
    {CommandId::MakeMainLine, 1}, {CommandId::Pass, 9}, {CommandId::Resign, 9},
    {CommandId::Adjourn, 9}, {CommandId::DeleteMove, 1}, {CommandId::CountNodes, 1},
    {CommandId::StopClock, 9}, {CommandId::DeleteMarksOrLastMove, 9}, {CommandId::ResumePlay, 1},
    {CommandId::PartialBoard, 9}, {CommandId::InsertDiagram, 9}, {CommandId::DiagramSettings, 9},
    {CommandId::StartDiagramEarlier, 9}, {CommandId::StartDiagramLater, 9}, {CommandId::EndDiagramEarlier, 9},
    {CommandId::EndDiagramLater, 9}, {CommandId::AutomaticReplay, 9}, {CommandId::Slow, 9},
    {CommandId::Medium, 9}, {CommandId::Fast, 9}, {CommandId::Slower, 9},
    {CommandId::Faster, 9}, {CommandId::UseFindNext, 9}, {CommandId::StopAtComments, 9},
    {CommandId::NoMoveNumbers, 9}, {CommandId::NumberLastMove, 9}, {CommandId::NumberLastTwoMoves, 9},
    {CommandId::NumberAllMoves, 9}, {CommandId::MarkLastMove, 9}, {CommandId::CaseSensitiveSearch, 9},
    {CommandId::WhereToSearch, 9}, {CommandId::SearchWholeTree, 9}, {CommandId::MainLineOnly, 9},
    {CommandId::VariationsOnly, 9}, {CommandId::SearchVariationsBeforeMainLine, 9},
    {CommandId::FindInAllGames, 9}, {CommandId::LimitRangeOfMoveNumbers, 9}, {CommandId::LabelWithNumber, 1},
    {CommandId::BackToPreviousChoice, 9},
    {CommandId::ProblemStatus, 9}, {CommandId::BackToStartOfProblem, 9},
    {CommandId::ProblemSolvingOptions, 9}, {CommandId::ProblemSolving, 1},
    {CommandId::PresentProblemsInRandomOrder, 1}, {CommandId::RandomOrientation, 1},
    {CommandId::RandomColor, 1}, {CommandId::RandomChoiceOfCorrectAnswers, 1},
    {CommandId::RepeatMissedProblems, 1},
    {CommandId::HideRedDotsAtCurrentMove, 1}, {CommandId::TreatTrianglesAsBadMoves, 1},
    {CommandId::ShowNumberOfGuesses, 1}, {CommandId::ShowPercentageOfGuesses, 1},
    {CommandId::ShowBoardMarksMarks, 1}, {CommandId::ShowBoardMarksLabels, 1},
    {CommandId::ShowBoardMarksTerritory, 1}, {CommandId::ShowBoardMarksKoPoint, 1},
    {CommandId::MaximizeBoard, 1},
    {CommandId::GamesColumnOvertime, 1}, {CommandId::GamesColumnGameID, 1}, {CommandId::GamesColumnBlack, 1},
    {CommandId::GamesColumnBlackRank, 1}, {CommandId::GamesColumnWhite, 1},
    {CommandId::GamesColumnWhiteRank, 1}, {CommandId::GamesColumnResult, 1},
    {CommandId::GamesColumnWinner, 1}, {CommandId::GamesColumnLoser, 1},
    {CommandId::GamesColumnDate, 1}, {CommandId::GamesColumnPlace, 1}, {CommandId::GamesColumnEvent, 1},
    {CommandId::GamesColumnRound, 1}, {CommandId::GamesColumnTime, 1}, {CommandId::GamesColumnRules, 1},
    {CommandId::GamesColumnHandicap, 1}, {CommandId::GamesColumnKomi, 1},
    {CommandId::GamesColumnBoardSize, 1},
    {CommandId::GamesColumnGameComment, 1}, {CommandId::GamesColumnSource, 1},
    {CommandId::GamesColumnScore, 1}, {CommandId::GamesColumnPlayer, 1}, {CommandId::GamesColumnOpponent, 1},
    {CommandId::GamesColumnNextMove, 1}, {CommandId::GamesColumnMoveNumber, 1},
    {CommandId::PlayersColumnAvailability, 1}, {CommandId::PlayersColumnPlayer, 1},
    {CommandId::PlayersColumnNameInJapanese, 1}, {CommandId::PlayersColumnNameInKorean, 1},
    {CommandId::PlayersColumnNameInChineseSimplified, 1},
    {CommandId::PlayersColumnNameInChineseTraditional, 1}, {CommandId::PlayersColumnRating, 1},
    {CommandId::PlayersColumnIdle, 1}, {CommandId::PlayersColumnWins, 1}, {CommandId::PlayersColumnGames, 1},
    {CommandId::PlayersColumnLosses, 1},
    {CommandId::PlayersColumnPercentWins, 1}, {CommandId::PlayersColumnCountry, 1},
    {CommandId::PlayersColumnInfo, 1}, {CommandId::PlayersColumnFlags, 1},
    {CommandId::PlayersColumnListening, 1}, {CommandId::PlayersColumnPlaying, 1},
    {CommandId::PlayersColumnObserving, 1}, {CommandId::PlayersColumnYear, 1},
    {CommandId::PlayersColumnAverage, 1},
    {CommandId::PlayersColumnStdDev, 1}, {CommandId::FilesColumnFileName, 1},
    {CommandId::FilesColumnPathName, 1}, {CommandId::FilesColumnGames, 1}, {CommandId::FilesColumnChanged, 1},
    {CommandId::FilesColumnQ, 1}, {CommandId::FilesColumnZ, 1}, {CommandId::FilesColumnCompressed, 1},
    {CommandId::PlayersColumnResignationWins, 1},
    {CommandId::PlayersColumnResignationLosses, 1}, {CommandId::GamesColumnPlayers, 1},
    {CommandId::GamesColumnRanks, 1}, {CommandId::GamesColumnGameNumber, 1},
    {CommandId::GamesColumnNumberOfMoves, 1}, {CommandId::GamesColumnObservers, 1},
    {CommandId::TabColorBlue, 1}, {CommandId::TabColorYellow, 1}, {CommandId::TabColorGreen, 1},
    {CommandId::TabColorPink, 1}, {CommandId::TabColorPurple, 1}, {CommandId::TabColorCyan, 1},
    {CommandId::TabColorJade, 1}, {CommandId::TabColorOrange, 1}, {CommandId::TabColorMagenta, 1},
    {CommandId::TabColorDarkBlue, 1}, {CommandId::TabColorDarkPurple, 1}, {CommandId::TabColorDarkTan, 1},
    {CommandId::TabColorDarkGreen, 1}, {CommandId::TabColorTan, 1}, {CommandId::TabColorLemon, 1},
    {CommandId::TabColorApple, 1}, {CommandId::TabColorTeal, 1}, {CommandId::TabColorRed, 1},
    {CommandId::TabColorGray, 1}, {CommandId::TabColorWhite, 1}, {CommandId::FusekiMatchingWholeBoard, 9},
    {CommandId::JosekiMatchingCornerArea, 9}, {CommandId::ShowJoseki, 9}, {CommandId::TenukiPercentage, 9},
    {CommandId::ShowContext, 9}, {CommandId::SortMovesByContext, 9}, {CommandId::NearLastMove, 9},
    {CommandId::TopLeftCorner, 9}, {CommandId::TopRightCorner, 9}, {CommandId::BottomLeftCorner, 9},
    {CommandId::BottomRightCorner, 9}, {CommandId::InSelectedArea, 9}, {CommandId::ModifySelectedArea, 9},
    {CommandId::ClearSelectedArea, 9}, {CommandId::FilterGames, 9}, {CommandId::FilterBySpecificPlayers, 9},
    {CommandId::AvailablePlayers, 9}, {CommandId::StrongPlayers, 9}, {CommandId::Friends, 9},
    {CommandId::FilterByPlayer, 9}, {CommandId::FilterByPlayers, 9}, {CommandId::ConnectToGoServer, 9},
    {CommandId::ServerBandSpare, 9}, {CommandId::NotAvailableForGames, 9}, {CommandId::LookingForGame, 9},
    {CommandId::OpenForGames, 9}, {CommandId::ShowTerminalWindow, 9}, {CommandId::RefreshGamesAndPlayers, 9},
    {CommandId::ServerOption21, 9}, {CommandId::MatchRequest, 9}, {CommandId::PlayerInfo, 9},
    {CommandId::ObservePlayer, 9}, {CommandId::ObserveGame, 9}, {CommandId::Chat, 9}, {CommandId::Kibitz, 9},
    {CommandId::Command, 9}, {CommandId::Hint, 9},
    {CommandId::ScoreMode, 9}, {CommandId::UndoPreviousMove, 9}, {CommandId::ResetScoring, 9},
    {CommandId::FirstServer, 1}, {CommandId::FirstServer + 1, 1}, {CommandId::FirstServer + 2, 1},
    {CommandId::FirstServer + 3, 1}, {CommandId::FirstServer + 4, 1}, {CommandId::FirstServer + 5, 1},
    {CommandId::FirstServer + 6, 1}, {CommandId::FirstServer + 7, 1}, {CommandId::FirstServer + 8, 1},
    {CommandId::LastServer, 1}, {CommandId::FirstFilterSlot, 1}, {CommandId::LastLanguage, 1},
    {CommandId::FirstFilterSlot + 2, 1}, {CommandId::FirstFilterSlot + 3, 1},
    {CommandId::FirstFilterSlot + 4, 1},
    {CommandId::FirstFilterSlot + 5, 1}, {CommandId::FirstFilterSlot + 6, 1},
    {CommandId::FirstFilterSlot + 7, 1}, {CommandId::FirstFilterSlot + 8, 1},
    {CommandId::FirstFilterSlot + 9, 1}, {CommandId::FirstFilterSlot + 10, 1},
    {CommandId::FirstFilterSlot + 11, 1}, {CommandId::FirstFilterSlot + 12, 1},
    {CommandId::FirstFilterSlot + 13, 1},
    {CommandId::FirstFilterSlot + 14, 1}, {CommandId::FirstFilterSlot + 15, 1},
    {CommandId::FirstFilterSlot + 16, 1}, {CommandId::FirstFilterSlot + 17, 1},
    {CommandId::FirstFilterSlot + 18, 1}, {CommandId::LastFilterSlot, 1}, {CommandId::FirstLanguage + 4, 1},
    {CommandId::FirstLanguage + 23, 1}, {CommandId::FirstLanguage + 5, 1},
    {CommandId::FirstLanguage + 6, 1}, {CommandId::FirstLanguage + 7, 1}, {CommandId::FirstLanguage + 8, 1},
    {CommandId::FirstLanguage + 9, 1}, {CommandId::FirstLanguage + 10, 1}, {CommandId::FirstLanguage + 11, 1},
    {CommandId::FirstLanguage + 12, 1}, {CommandId::FirstLanguage + 13, 1},
    {CommandId::FirstLanguage + 14, 1},
    {CommandId::FirstLanguage + 16, 1}, {CommandId::FirstLanguage + 17, 1},
    {CommandId::FirstLanguage + 18, 1}, {CommandId::FirstLanguage + 19, 1},
    {CommandId::FirstLanguage + 20, 1}, {CommandId::FirstLanguage + 21, 1},
    {CommandId::FirstLanguage + 22, 1}, {CommandId::FirstLanguage + 24, 1},
    {CommandId::FirstLanguage + 25, 1},
    {CommandId::FirstLanguage + 27, 1}, {CommandId::FirstLanguage + 29, 1}, {CommandId::DeleteGame, 1},
    {CommandId::TranslationLanguage, 9}, {CommandId::AcceptChange, 9}, {CommandId::RejectChange, 9},
    {CommandId::GoToNextConflict, 9}, {CommandId::AcceptAllChanges, 9}, {CommandId::RejectAllChanges, 9},
    {CommandId::ExportDiagrams, 1}, {CommandId::ExportGameList, 1}, {CommandId::DeleteProperties, 1},
    {CommandId::InsertNode, 1}, {CommandId::NodeName, 1}, {CommandId::TimeLeft, 1},
    {CommandId::NoPositionAnnotation, 1}, {CommandId::NoMoveAnnotation, 1}, {CommandId::AddToCollection, 1},
    {CommandId::MarkupStyle, 1}, {CommandId::PreviousGame, 1}, {CommandId::NextGame, 1},
    {CommandId::RestrictToFilteredGames, 9}, {CommandId::SaveAs, 1}, {CommandId::ChatWithPlayer, 1},
    {CommandId::PlayOneMove, 1}, {CommandId::LadderTactics, 9}, {CommandId::CaptureTactics, 9},
    {CommandId::ConnectionTactics, 9}, {CommandId::LifeAndDeathTactics, 9},
};

// The ids with a check rule and those with an enable rule, as ranges; the others stay
// unchecked and enabled.
constexpr std::pair<int, int> kCheckRanges[] = {
    {CommandId::GamesFileBand, CommandId::EngineBand}, {CommandId::InsertMove, CommandId::InsertMovePair},
    {CommandId::BlackToPlay, CommandId::WhiteToPlay},
    {CommandId::AddRemoveTextLabels, CommandId::MarkTerritory},
    {CommandId::ShowBoardCoordinates, CommandId::ShowBoardCoordinates},
    {CommandId::InterestingMove, CommandId::AnalyzePosition},
    {CommandId::MarkBoardPoints, CommandId::MarkBoardPoints},
    {CommandId::AutomaticReplay, CommandId::Fast},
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
constexpr std::pair<int, int> kEnableRanges[] = {
    {CommandId::LookaheadBand, CommandId::LookaheadBand}, {CommandId::GameInfo, CommandId::StopClock},
    {CommandId::EndOfMainLineOfPlay, CommandId::DoubleCheckmark},
    {CommandId::ShowTopLevelMoves, CommandId::ShowDisplayBit16},
    {CommandId::MarkKoTerritory, CommandId::DeleteMarksOrLastMove},
    {CommandId::InterestingMove, CommandId::AnalyzePositionAgain},
    {CommandId::ExportGameList, CommandId::LadderTactics},
    {CommandId::AutomaticReplay, CommandId::Slower},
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
    {CommandId::FocusOnInput, CommandId::OpenFolder},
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
    {CommandId::PaneScoreGraph, CommandId::PaneLookahead},
    {CommandId::Adjourn, CommandId::Adjourn}, {CommandId::MatchRequest, CommandId::Kibitz},
    {CommandId::Command, CommandId::ConnectToGoServer},
    {CommandId::NotAvailableForGames, CommandId::PlayerInfo},
    {CommandId::ResetScoring, CommandId::UndoPreviousMove}, {CommandId::NewGame, CommandId::NewFile},
    {CommandId::ChatWithPlayer, CommandId::ShowBoardMarksKoPoint},
    {CommandId::AcceptChange, CommandId::RejectChange},
    {CommandId::GoToNextConflict, CommandId::GoToNextConflict},
    {CommandId::RejectAllChanges, CommandId::AcceptAllChanges}, {CommandId::Open, CommandId::Open},
    {CommandId::Undo, CommandId::Undo}, {CommandId::Cut, CommandId::Clear},
    {CommandId::SelectAll, CommandId::CopyAsASCII},
    {CommandId::Hint, CommandId::ScoreMode},
};

bool InRanges(std::span<const std::pair<int, int>> ranges, int id)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const std::pair<int, int>& r) { return id >= r.first && id <= r.second; });
}

CommandStep Step(CommandClass command, std::vector<int64_t> args = {})
{
    return CommandStep::Build(command, std::move(args));
}

// The answers of one command; nothing when its class is not built yet.
bool Ask(UserInterface& ui, const CommandStep& step, CommandState& state)
{
    std::unique_ptr<Command> command = BuildCommand(ui, step);
    if (!command)
        return false;
    state.enabled = ui.IsEnabled(*command);
    state.checked = ui.IsChecked(*command);
    return true;
}

// The answers of the last command the id performs; enabled and unchecked for an id that runs
// a handler or a command not built yet.
CommandState Dispatched(UserInterface& ui, CommandHandlers& handlers, int id)
{
    CommandState state;
    const CommandPlan plan = ResolveCommandId(ui, handlers, id, false, false);
    if (!plan.handled)
        return {false, false};
    for (auto step = plan.steps.rbegin(); step != plan.steps.rend(); ++step) {
        if (step->kind == CommandStep::Kind::Command) {
            Ask(ui, *step, state);
            break;
        }
    }
    return state;
}

// Where the state is taken from another command than the one the dispatcher performs.
bool StateStep(UserInterface& ui, int id, CommandStep& step)
{
    if (id >= CommandId::FirstTabColor && id <= CommandId::LastTabColor) {
        step = Step(CommandClass::TabColorCmd, {ui.GetCurrentTab(), GetTabColorOfCommand(id)});
        return true;
    }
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
    case CommandId::ComputerPlaysNeither: step = Step(CommandClass::ComputerPlayerCmd, {0, 0}); return true;
    case CommandId::ComputerPlaysBlackOnly: step = Step(CommandClass::ComputerPlayerCmd, {1, 0}); return true;
    case CommandId::ComputerPlaysWhiteOnly: step = Step(CommandClass::ComputerPlayerCmd, {0, 1}); return true;
    case CommandId::ComputerPlaysBoth: step = Step(CommandClass::ComputerPlayerCmd, {1, 1}); return true;
    case CommandId::FilterGames: step = Step(CommandClass::FilterGamesCmd, {1, 0}); return true;
    case CommandId::Chat: step = Step(CommandClass::IGSInputModeCmd, {1}); return true;
    case CommandId::MaximizeBoard: step = Step(CommandClass::MaximizeBoardCmd, {ui.GetCurrentTab(), 1}); return true;
    case CommandId::FindPrevious: step = Step(CommandClass::GoInDirectionCmd, {GetCommandDirection(ui,
            CommandId::FindPrevious)}); return true;
    case CommandId::BackToStartOfProblem: step = Step(CommandClass::GoInDirectionCmd, {GetCommandDirection(ui,
            CommandId::StartOfGame)}); return true;
    case CommandId::ProblemSolvingOptions: case CommandId::ProblemSolving:
        step = Step(CommandClass::SolveProblemsCmd, {0}); return true;
    case CommandId::DiagramSettings: step = Step(CommandClass::DiagramCmd, {0, 0, 0, 0}); return true;
    default: return false;
    }
}

// The pane of a focus command; -1 for the quick-filter box and other ids.
int FocusPaneOfCommand(int id)
{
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

bool Checked(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    if (id >= CommandId::FirstBandToggle && id <= CommandId::LastBandToggle) {
        const int band = BandOfToggleCommand(id);
        if (band == 27)
            return GetOption(Opt::ShowEngineToolbar) != 0;
        GamesTabDisplay* display = GetGamesTabDisplay(ui);
        return band != 0 && display && ui.GetCurrentTab() >= 0 &&
               (display->GetDisplayFlags(ui.GetCurrentTab()) >> GetPaneBitOfToolbar(band) & 1) != 0;
    }
    if (id == CommandId::FocusOnGameFilter)
        return facts.quickFilterFocused;
    if (const int pane = FocusPaneOfCommand(id); pane >= 0)
        return !facts.quickFilterFocused && facts.focusPane == pane;
    if (id >= CommandId::FirstServer && id <= CommandId::LastServer)
        return ui.GetCurrentTabKind() == TabKind::Server && facts.serverIndex == id - CommandId::FirstServer;
    if (id >= CommandId::FirstLanguage && id <= CommandId::FirstFilterSlot)
        return facts.translationLanguage == id - CommandId::FirstLanguage;
    switch (id) {
    case CommandId::ShowPrisonerDifference: return GetOption(Opt::ShowPrisoners) != 0;
    case CommandId::ShowScoreEstimate: return GetOption(Opt::ShowPrisoners) == 0;
    case CommandId::ShowBoardMarksMarks: case CommandId::ShowBoardMarksLabels:
    case CommandId::ShowBoardMarksTerritory: case CommandId::ShowBoardMarksKoPoint:
        return GetOption(Opt::ShowProperties) != 0 && own.checked;
    case CommandId::LimitRangeOfMoveNumbers: return GetOption(Opt::FindInRange) != 0;
    // The board's context menu alone asks about the corner under the cursor.
    case CommandId::ShowJoseki: return GetCommandContext().kind == ContextKind::BoardPoint && own.checked;
    // The lists' context menus: unchecked without the lists.
    case CommandId::FilterByPlayers: case CommandId::FilterByPlayer: case CommandId::ObservePlayer:
        return handlers.GamesListArray() != nullptr && own.checked;
    // The server window comes with the connections.
    case CommandId::ShowTerminalWindow: return false;
    default: return own.checked;
    }
}

bool Enabled(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    const int kind = ui.GetCurrentTabKind();
    switch (id) {
    case CommandId::NewGame: case CommandId::NewFile:
        return kind != TabKind::Problems && kind != TabKind::Matching;
    case CommandId::Open: case CommandId::OpenFolder: case CommandId::Close: return kind != TabKind::Matching;
    case CommandId::ShowBoardMarksMarks: case CommandId::ShowBoardMarksLabels:
    case CommandId::ShowBoardMarksTerritory: case CommandId::ShowBoardMarksKoPoint:
        return GetOption(Opt::ShowProperties) != 0;
    case CommandId::LookaheadBand: case CommandId::ShowComputerLookahead: case CommandId::ComputerPlaysBlack:
    case CommandId::ComputerPlaysWhite: case CommandId::ShowTerminalWindow: return true;
    case CommandId::ClosePane: return IsClosablePane(facts.menuPane);
    case CommandId::FocusOnInput: return facts.hasInputLine && kind == TabKind::Server;
    case CommandId::RefreshGamesAndPlayers: return ui.IsConnected();
    case CommandId::PlayerInfo: case CommandId::ChatWithPlayer:
        return ui.IsConnected() && handlers.SelectedPlayer() >= 0;
    // No translation table is edited yet: nothing to store or revert.
    case CommandId::AcceptChange: case CommandId::RejectChange: case CommandId::GoToNextConflict:
    case CommandId::RejectAllChanges: case CommandId::AcceptAllChanges: return false;
    default: return own.enabled;
    }
}

} // namespace

std::span<const std::pair<int, int>> CommandStateIds()
{
    return kStateIds;
}

bool IsCheckCommand(int id)
{
    return InRanges(kCheckRanges, id);
}

CommandState GetCommandState(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id)
{
    CommandState own;
    CommandStep step;
    if (!StateStep(ui, id, step) || !Ask(ui, step, own))
        own = Dispatched(ui, handlers, id);
    // The mouse-mode group shares the answer of one test.
    if ((id >= CommandId::AddRemoveTextLabels && id <= CommandId::MarkSelected) || id == CommandId::AddRemoveBlackStones || id == CommandId::AddRemoveWhiteStones || id == CommandId::MarkKoTerritory || id == CommandId::MarkTerritory || id == CommandId::MarkBoardPoints ||
        id == CommandId::NoMoveAnnotation || id == CommandId::NoPositionAnnotation) {
        CommandState mode;
        if (Ask(ui, Step(CommandClass::SetMouseModeCmd, {5}), mode))
            own.enabled = mode.enabled;
    }
    CommandState state;
    state.enabled = InRanges(kEnableRanges, id) ? Enabled(ui, handlers, facts, id, own) : true;
    state.checked = InRanges(kCheckRanges, id) && Checked(ui, handlers, facts, id, own);
    return state;
}

bool GetCommandMenuText(UserInterface& ui, int id, WideString& text)
{
    const Node node = ui.GetCurrentGame();
    switch (id) {
    case CommandId::DeleteMove: {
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
        text = WideString(node && node.HasProp(Prop::NN) ? 3017 : 3016);
        return true;
    case CommandId::Slow: case CommandId::Medium: case CommandId::Fast: {
        const int milliseconds = GetOption(Opt::AutoReplaySpeedSlow + (id - CommandId::Slow));
        text = WideString(id);
        text += u" (";
        text.AppendDouble(milliseconds / 1000.0, 1);
        text += u"s)";
        return true;
    }
    case CommandId::LimitRangeOfMoveNumbers:
        if (GetOption(Opt::FindInRange) != 0) {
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

WideString ClockFieldText(int64_t milliseconds, int stones)
{
    WideString text;
    if (milliseconds == -1)
        return text;
    if (milliseconds < 0)
        return WideString(u" (0:00)");
    text = u" ";
    text += FormatClockTime(milliseconds / 1000);
    if (stones > 0) {
        text += u" / ";
        text.AppendInt(stones);
        text += u" (";
        text.AppendInt(static_cast<int>(milliseconds / stones / 1000));
        text += u"s)";
    }
    return text;
}
