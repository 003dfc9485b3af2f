// The engine's options 340 to 393, registered after the general ones, and their readers.
#include "foundation/Options.h"
#include "foundation/OptionRanges.h"

// Extends the general option registration with the engine's block of options, and supplies small
// readers for some of them. The base class registers its options first, then this block follows in
// number order, and the ranges for the block are set last. The readers keep no copy and go to the
// option table at each call, so a changed option shows at the next call. They need registration to
// have run, since GetOption does not check its number.
void MivorelOptions::RegisterAll()
{
    Options::RegisterAll();
    const OptionMachineFacts& facts = GetOptionMachineFacts();
    // The number must agree with the Opt enumerator, because the readers look options up by that
    // name: 351 here is what GenTopLevel() fetches. The text is the key in the settings store, so
    // renaming it would orphan values that users have already stored.
    RegisterIntOption(340, "ShowGroups", 1);
    RegisterIntOption(341, "ShowMoves", 0);
    RegisterIntOption(342, "ShowSequence", 1);
    RegisterIntOption(343, "ShowUnsettled", 1);
    RegisterIntOption(344, "ShowWeakGroups", 0);
    RegisterIntOption(345, "ShowKo", 1);
    RegisterIntOption(346, "ShowLinks", 0);
    RegisterIntOption(347, "ShowTactics", 0);
    RegisterIntOption(348, "ShowCapture", 0);
    RegisterIntOption(349, "MoveGenOnly", 0);
    RegisterIntOption(350, "TacticsNodes", 800);
    RegisterIntOption(351, "GenTopLevel", 24);
    RegisterIntOption(352, "GenOtherLevel", 12);
    RegisterIntOption(353, "GenLocal", 6);
    RegisterIntOption(354, "GenOppTopLevel", 0);
    RegisterIntOption(355, "GenOppOtherLevel", 0);
    RegisterIntOption(356, "MaxSearchDepth", 9);
    RegisterIntOption(357, "BasicTime", 10);
    RegisterIntOption(358, "LocalGameBlack", 1);
    RegisterIntOption(359, "LocalGameWhite", 1);
    RegisterIntOption(360, "QSearchBlack", 1);
    RegisterIntOption(361, "QSearchWhite", 1);
    RegisterIntOption(362, "CacheLocal", 1);
    RegisterIntOption(363, "FastCapture", 0);
    RegisterIntOption(364, "SaveScore", 1);
    RegisterIntOption(365, "SaveMainMotive", 0);
    RegisterIntOption(366, "SaveTerritory", 0);
    RegisterIntOption(367, "SaveAllMotives", 0);
    RegisterIntOption(368, "MivorelResign", 1);
    RegisterIntOption(369, "ResignMinLoss", 25);
    RegisterIntOption(370, "ResignBadScores", 2);
    RegisterIntOption(371, "ResignFactor", 12);
    RegisterIntOption(372, "ResignMinSize", 3);
    // The default depends on the machine: one processor gives 0, two or more give 1. A stored
    // value still wins over it. The thread count below defaults to 2 in either case.
    RegisterIntOption(373, "MultiThreadTactics", facts.processorCount >= 2 ? 1 : 0);
    RegisterIntOption(374, "NumTacticsThreads", 2);
    RegisterStringOption(375, "AnalysisType", u"");
    RegisterStringOption(376, "CollectionFile", u"");
    RegisterStringOption(377, "OldResultFile", u"");
    RegisterStringOption(378, "NewResultFile", u"");
    RegisterStringOption(379, "SolutionFile", u"");
    RegisterStringOption(380, "AnalyzeSubset", u"");
    RegisterStringOption(381, "PlayerParameter", u"");
    RegisterIntOption(382, "AnalyzeLimits", 100);
    RegisterIntOption(383, "SecondsPerProblem", 60);
    RegisterIntOption(384, "TuneFirstIndex", 0);
    RegisterIntOption(385, "TuneLastIndex", 0);
    RegisterIntOption(386, "AnalyzeAllMoves", 0);
    RegisterIntOption(387, "TuneCorrectOnly", 0);
    // Same key as option 245, so both read one stored value, and FindOption returns 245 for it,
    // being the lower number.
    RegisterStringOption(388, "AddToCollFile", u"");
    RegisterIntOption(389, "AnalyzeMainLine", 1);
    RegisterIntOption(390, "AnalyzeAllGames", 0);
    RegisterIntOption(391, "AnalyzeTimeLimit", 3000);
    RegisterIntOption(392, "AnalyzeIncrease", 0);
    // How long the group analysis waits for a life question it asked: 1 with the budget of the
    // group's record (none in a search, which then goes on with the answers that are in), 0
    // with the tactics budget of the analysis pass.
    RegisterIntOption(393, "LifeWaitRecordBudget", 0);
    // The bounds are the first and last numbers registered above. With NumOptions at 394, 393 is
    // the last slot of the table, so a further option needs both NumOptions and this bound raised.
    SetOptionRanges(340, 393);
}

// Every nonzero value counts as on; the default of 0 gives false.
bool ShowMoves()
{
    return GetOption(Opt::ShowMoves) != 0;
}

// Hands back the number as the table holds it, 24 by default.
int GenTopLevel()
{
    return GetOption(Opt::GenTopLevel);
}

int GenOtherLevel()
{
    return GetOption(Opt::GenOtherLevel);
}

// A switch, unlike the two candidate counts above, although its name resembles theirs.
bool GenOppTopLevel()
{
    return GetOption(Opt::GenOppTopLevel) != 0;
}

// On unless 0 is stored, whereas the other three Save readers are off by default.
bool SaveScore()
{
    return GetOption(Opt::SaveScore) != 0;
}

bool SaveMainMotive()
{
    return GetOption(Opt::SaveMainMotive) != 0;
}

bool SaveTerritory()
{
    return GetOption(Opt::SaveTerritory) != 0;
}

bool SaveAllMotives()
{
    return GetOption(Opt::SaveAllMotives) != 0;
}
