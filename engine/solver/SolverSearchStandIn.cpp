// Temporary part of the main search: the quick trial evaluation that the candidate trial calls
// never decides.
#include "engine/solver/SolverExpand.h"

// TODO: replaced by the quick evaluation of a trial move; until then it never decides.
bool QuickTrialVerdict(SolverTrial&, const SolverPosition&, const SolverProblem&) { return false; }
