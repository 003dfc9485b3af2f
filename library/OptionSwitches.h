// One-line tests of the on/off options and the guess counters that many commands share.
#pragma once

#include "foundation/Options.h"

// Gives commands short yes-or-no tests of stored options and one-step counters for guesses. Each
// test reads its option through GetOption at the time of the call and takes any value other than 0
// as on, so no state is held here and a changed option counts from the next test. The counters
// work on the same store in the other direction: they read the value, add one and write it back
// with SetOption.
inline bool IsShowCaptionOn() { return GetOption(Opt::ShowCaption) != 0; }
inline bool IsMarkNotNumberOn() { return GetOption(Opt::MarkNotNumber) != 0; }
inline bool IsAutoReplayFindOn() { return GetOption(Opt::AutoReplayFind) != 0; }
inline bool IsStopAtCommentOn() { return GetOption(Opt::StopAtComment) != 0; }
inline bool IsFindAllGamesOn() { return GetOption(Opt::FindAllGames) != 0; }
inline bool IsConvertLabelsOn() { return GetOption(Opt::ConvertLabels) != 0; }
// Tests its own option alone: it can be on while IsConvertLabelsOn is false, so a caller that
// needs both has to ask both.
inline bool IsConvertLabelsAutoOn() { return GetOption(Opt::ConvertLabelsAuto) != 0; }
inline bool IsRandomOrderOn() { return GetOption(Opt::RandomOrder) != 0; }
inline bool IsRandomOrientOn() { return GetOption(Opt::RandomOrient) != 0; }
inline bool IsRandomColorOn() { return GetOption(Opt::RandomColor) != 0; }
inline bool IsRandomChoiceOn() { return GetOption(Opt::RandomChoice) != 0; }
inline bool IsRepeatProblemsOn() { return GetOption(Opt::RepeatProblems) != 0; }
inline bool IsSaveTacticsOn() { return GetOption(Opt::SaveTactics) != 0; }
inline bool IsLibFollowUpMovesOn() { return GetOption(Opt::LibFollowUpMoves) != 0; }
inline bool IsLibShowContextOn() { return GetOption(Opt::LibShowContext) != 0; }
inline bool IsLibSortByContextOn() { return GetOption(Opt::LibSortByContext) != 0; }
inline bool IsShowGroupsOn() { return GetOption(Opt::ShowGroups) != 0; }
inline bool IsShowSequenceOn() { return GetOption(Opt::ShowSequence) != 0; }
inline bool IsShowUnsettledOn() { return GetOption(Opt::ShowUnsettled) != 0; }
inline bool IsShowWeakGroupsOn() { return GetOption(Opt::ShowWeakGroups) != 0; }
inline bool IsShowKoOn() { return GetOption(Opt::ShowKo) != 0; }
inline bool IsShowLinksOn() { return GetOption(Opt::ShowLinks) != 0; }
inline bool IsShowTacticsOn() { return GetOption(Opt::ShowTactics) != 0; }
inline bool IsShowCaptureOn() { return GetOption(Opt::ShowCapture) != 0; }

// The counters of the move-guessing mode, kept as options.
inline void IncrementGuessRight() { SetOption(Opt::GuessRight, GetOption(Opt::GuessRight) + 1); }
// Adds to the stored value and touches no other counter: with GuessWrong at 4 it writes 5, and
// GuessRight stays as it is.
inline void IncrementGuessWrong() { SetOption(Opt::GuessWrong, GetOption(Opt::GuessWrong) + 1); }
inline void IncrementGuessNear() { SetOption(Opt::GuessNear, GetOption(Opt::GuessNear) + 1); }
inline void IncrementGuessSoon() { SetOption(Opt::GuessSoon, GetOption(Opt::GuessSoon) + 1); }
