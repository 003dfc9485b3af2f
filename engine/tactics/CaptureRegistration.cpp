// The capture motives and the CAPTURE weight block.
#include "engine/tactics/CaptureRegistration.h"

#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"

// These definitions give the members their storage. They hold indices, not weights, and stay 0
// until InitCapture passes them to the registration calls, so a GetParam on any of them before
// that would ask for index 0 whatever the member. The numbers behind them stand in WEIGHTS.
// START_CAPTURE has no row there, because StartWeightBlock receives it directly.
int CaptureWeights::START_CAPTURE = 0;
// CaptureSearch::GenerateCandidates reads this weight through GetParam and gives it to
// GetBestMoves as the last argument, once the generators, the ko threat call and any pending pass
// have had their turn.
int CaptureWeights::CaptMinGenValue = 0;
int CaptureWeights::MinBlockFactor = 0;
int CaptureWeights::ChainFactor = 0;
int CaptureWeights::ChainFactorEscaped = 0;
int CaptureWeights::AdjBlockLessCritical = 0;
int CaptureWeights::AdjBlockAdjSameLibs = 0;
int CaptureWeights::AdjBlockHasSameLibs = 0;
int CaptureWeights::AdjBlockProtectedLib = 0;
int CaptureWeights::AdjBlockNextToLib = 0;
int CaptureWeights::AdjBlockFactor = 0;
int CaptureWeights::AdjBlockNotProtect = 0;
int CaptureWeights::GenRemoveLiberty = 0;
int CaptureWeights::GenLooseLadderTesuji = 0;
int CaptureWeights::GenSlappingTesuji = 0;
int CaptureWeights::GenClampingTesuji = 0;
int CaptureWeights::GenProtectHunterBlocks = 0;
int CaptureWeights::GenPlacementTesuji = 0;
int CaptureWeights::GenKnightsMoveTesuji = 0;
int CaptureWeights::GenStrengthenAdjBlocks = 0;
int CaptureWeights::GenNextToLibertyCapture = 0;
int CaptureWeights::GenNextToLibertyEscape = 0;
int CaptureWeights::GenExtendLiberty = 0;
int CaptureWeights::GenSqueeze = 0;
int CaptureWeights::GenCreateSnapback = 0;
int CaptureWeights::GenDoubleAtariBreakout = 0;
int CaptureWeights::GenThreatenAdjBlocks = 0;
int CaptureWeights::GenProtectedHane = 0;
int CaptureWeights::GenProtectedHaneF1 = 0;
int CaptureWeights::GenJumpToEscape = 0;
int CaptureWeights::HaneOrJump = 0;
int CaptureWeights::HaneOrJumpConnect = 0;
int CaptureWeights::HaneOrJumpPoor = 0;
int CaptureWeights::GenClampToEscape = 0;
int CaptureWeights::GenForceApproachMove = 0;
int CaptureWeights::ApproachFactor = 0;
int CaptureWeights::ApproachValue1 = 0;
int CaptureWeights::ApproachValue2 = 0;
int CaptureWeights::CaptAvoidKoBonus = 0;
int CaptureWeights::LooseLadderTesujiF1 = 0;
int CaptureWeights::LooseLadderTesujiF2 = 0;
int CaptureWeights::KnightsMoveTesujiF1 = 0;
int CaptureWeights::CaptureAdjGreat = 0;
int CaptureWeights::CaptureAdjSingleStone = 0;
// The six weights from here to RemoveLibMinus2 do not fall in step with their numbers: 0.58, 0.95,
// 0.55, 0.32, 0.44 and 0.04 are registered for 3, 2, 1, 0, -1 and -2. Code that picks among them
// cannot take their order for a ranking.
int CaptureWeights::RemoveLib3 = 0;
int CaptureWeights::RemoveLib2 = 0;
int CaptureWeights::RemoveLib1 = 0;
int CaptureWeights::RemoveLib0 = 0;
int CaptureWeights::RemoveLibMinus1 = 0;
int CaptureWeights::RemoveLibMinus2 = 0;
int CaptureWeights::ExtendLibAdjInAtari = 0;
int CaptureWeights::ExtendLibProtectedLib = 0;
int CaptureWeights::ExtendLibBamboo = 0;
// From 3 down to 1 the registered values rise slightly, 0.87, 0.90 and 0.92, then drop to 0.06 at
// 0 and 0.04 for the negative case. Choosing ExtendLib0 where ExtendLib1 is meant therefore
// changes the weight about fifteenfold.
int CaptureWeights::ExtendLib3 = 0;
int CaptureWeights::ExtendLib2 = 0;
int CaptureWeights::ExtendLib1 = 0;
int CaptureWeights::ExtendLib0 = 0;
int CaptureWeights::ExtendLibNeg = 0;
int CaptureWeights::LibScoreF1 = 0;
int CaptureWeights::LibScoreF2 = 0;
int CaptureWeights::LibScoreF3 = 0;
int CaptureWeights::LibScoreF4 = 0;
int CaptureWeights::LibScoreF5 = 0;
int CaptureWeights::ThreatenAdjThreeStones = 0;
int CaptureWeights::ThreatenAdjTwoStones = 0;
int CaptureWeights::ThreatenAdjSingleStone = 0;
int CaptureWeights::ThreatenAdjThreeLibs = 0;
int CaptureWeights::ThreatenAdjReduceOwnLibs = 0;
int CaptureWeights::ThreatenAdjThreatenTwo = 0;
int CaptureWeights::ThreatenAdjOppLib3 = 0;
int CaptureWeights::ThreatenAdjOppLib2 = 0;
int CaptureWeights::ThreatenAdjOppLib1 = 0;
int CaptureWeights::ThreatenAdjOppLessLib = 0;
int CaptureWeights::UrgencyLessSameMore = 0;
// Differs from the next member by a single "Or". Each has its own row, 0.80 here and 0.78 there,
// so a mix-up compiles and shifts values only a little.
int CaptureWeights::UrgencyLessSameOrMore = 0;
int CaptureWeights::UrgencyLessOrSameOrMore = 0;
int CaptureWeights::UrgencyNotLess = 0;
int CaptureWeights::UrgencyDefault = 0;
int CaptureWeights::UrgencyFourLibs = 0;
int CaptureWeights::UrgencyTwoLibs = 0;
int CaptureWeights::UrgencyOneLib = 0;
int CaptureWeights::UrgencyFourBlocks = 0;
int CaptureWeights::UrgencyThreeBlocks = 0;
// The weight GenerateCandidates passes to AddKoThreatMove, after the rated blocks have been
// handled and before the test for a pending pass.
int CaptureWeights::GenCaptKoThreatMove = 0;
int CaptureWeights::JumpToEscapeF1 = 0;
int CaptureWeights::JumpToEscapeF2 = 0;
int CaptureWeights::JumpToEscapeF3 = 0;
int CaptureWeights::RemoveLibAdjInAtari = 0;
int CaptureWeights::NonPreyCertainEscape = 0;
int CaptureWeights::Line2BlockingJump = 0;
int CaptureWeights::CaptureLastMove = 0;
int CaptureWeights::CaptEvalRealLibs = 0;
int CaptureWeights::CaptEvalVirtLibs = 0;
int CaptureWeights::CaptSecondaryLibs = 0;
int CaptureWeights::CaptAdjInAtari = 0;
// A weight of 0.00, like this one, still needs its row in WEIGHTS: the row is what gets the member
// its index, and without it a lookup would use index 0 rather than yield zero.
int CaptureWeights::CaptLargeAdjInAtari = 0;
int CaptureWeights::AdjHaveFewerLibs = 0;
int CaptureWeights::AdjHaveSameLibs = 0;
// Four members, 0 to 3, while the CaptSecEmpty group further on runs from 0 to 4; a number used to
// choose a member needs a different upper bound in each.
int CaptureWeights::CaptNumEmpty0 = 0;
int CaptureWeights::CaptNumEmpty1 = 0;
int CaptureWeights::CaptNumEmpty2 = 0;
int CaptureWeights::CaptNumEmpty3 = 0;
int CaptureWeights::CaptLibLine5 = 0;
int CaptureWeights::CaptLibLine4 = 0;
int CaptureWeights::CaptLibLine3 = 0;
int CaptureWeights::CaptLibLine2 = 0;
int CaptureWeights::CaptLibLine1 = 0;
int CaptureWeights::CaptSecEmpty0 = 0;
int CaptureWeights::CaptSecEmpty1 = 0;
int CaptureWeights::CaptSecEmpty2 = 0;
int CaptureWeights::CaptSecEmpty3 = 0;
int CaptureWeights::CaptSecEmpty4 = 0;
int CaptureWeights::CaptEvalF1 = 0;
int CaptureWeights::CaptPNWidth = 0;
int CaptureWeights::CaptPNDepth = 0;
int CaptureWeights::CaptDNDepth = 0;
int CaptureWeights::CaptPNDepthConst = 0;
int CaptureWeights::CaptDNDepthConst = 0;
int CaptureWeights::CaptPNEvalMin = 0;
int CaptureWeights::CaptPNEvalMax = 0;
int CaptureWeights::CaptPNEvalAvg = 0;
int CaptureWeights::CaptPNEvalF1 = 0;
int CaptureWeights::CaptPNEvalF2 = 0;
int CaptureWeights::CaptPNEvalF3 = 0;
int CaptureWeights::CaptPNEvalF4 = 0;
// Handed to EndWeightBlock in the last call of InitCapture, so it stays 0 when an earlier
// registration fails.
int CaptureWeights::END_CAPTURE = 0;

namespace {

// A name's position decides its id: entry 0 belongs to CaptCapture, 192, and entry n to 192 + n,
// so RemoveLiberty, entry 11, is 203. The order must match the enum in the header one for one. The
// compiler does not compare the two lists; a name inserted in the middle of this one alone would
// move every later name to the wrong motive. The strings are the enumerator names without their
// Capt prefix, and the 44 entries end at 235.
const char16_t* const MOTIVE_NAMES[] = {
    u"Capture",
    u"LadderCapture",
    u"LooseLadderTesuji",
    u"SlappingTesuji",
    u"ClampingTesuji",
    u"KnightsMoveTesuji",
    u"ProtectHunter",
    u"EscapeHunter",
    u"CaptureAdjBlock",
    u"ProtectBlock",
    u"CaptureAdjacent",
    u"RemoveLiberty",
    u"RemoveLiberty0",
    u"ExtendLiberty0",
    u"RemoveLiberty1",
    u"ExtendLiberty1",
    u"RemoveLiberty2",
    u"ExtendLiberty2",
    u"RemoveLiberty3",
    u"ExtendLiberty3",
    u"ExtendLibertyNeg",
    u"NextToLiberty",
    u"DoubleAtariBreakout",
    u"ThreatenAdjacent",
    u"JumpToEscape",
    u"DiagonalEscape",
    u"ProtectedHane",
    u"ClampToEscape",
    u"CreateSnapback",
    u"ForceApproachMove",
    u"SacrificeStone",
    u"ExtendAdjacent",
    u"ProtectAdjInAtari",
    u"PassIfAlive",
    u"PassIfNoMove",
    u"ApproachCapt",
    u"ApproachAtari",
    u"CertainEscape",
    u"HaneToEscape",
    u"HaneOrJump",
    u"PlacementTesuji",
    u"Line2BlockingJump",
    u"CaptureLastMove",
    u"SharedLiberty",
};

// One row of the weight table. It ties a member to its text name and starting value, which lets
// InitCapture register the weights in one loop instead of a separate call for each.
struct WeightEntry
{
    // Address of the CaptureWeights member that receives the index. It points to static storage,
    // so it stays valid for the whole run and nothing has to be released. It must not be null,
    // since InitCapture dereferences it unchecked.
    int* index;
    // Spelled like the member, but by hand. Nothing here checks that the two agree, so renaming a
    // member means changing the string as well.
    const char* name;
    // The values in the table lie between 0.00 and 1.00 and reach RegisterWeight as they stand,
    // without scaling.
    double value;
};

// Holds a row for each member except START_CAPTURE and END_CAPTURE, in the order of the
// definitions above, 124 in all. A member added without a row still compiles, but its index stays
// 0. The rows contain only literals and addresses of static objects, so the table is ready before
// any dynamic initialisation and does not depend on the order in which source files are
// initialised.
const WeightEntry WEIGHTS[] = {
    {&CaptureWeights::CaptMinGenValue, "CaptMinGenValue", 0.00},
    {&CaptureWeights::MinBlockFactor, "MinBlockFactor", 0.42},
    {&CaptureWeights::ChainFactor, "ChainFactor", 0.44},
    {&CaptureWeights::ChainFactorEscaped, "ChainFactorEscaped", 0.97},
    {&CaptureWeights::AdjBlockLessCritical, "AdjBlockLessCritical", 0.55},
    {&CaptureWeights::AdjBlockAdjSameLibs, "AdjBlockAdjSameLibs", 0.73},
    {&CaptureWeights::AdjBlockHasSameLibs, "AdjBlockHasSameLibs", 0.59},
    {&CaptureWeights::AdjBlockProtectedLib, "AdjBlockProtectedLib", 0.44},
    {&CaptureWeights::AdjBlockNextToLib, "AdjBlockNextToLib", 0.17},
    {&CaptureWeights::AdjBlockFactor, "AdjBlockFactor", 0.78},
    {&CaptureWeights::AdjBlockNotProtect, "AdjBlockNotProtect", 0.46},
    {&CaptureWeights::GenRemoveLiberty, "GenRemoveLiberty", 0.70},
    {&CaptureWeights::GenLooseLadderTesuji, "GenLooseLadderTesuji", 0.59},
    {&CaptureWeights::GenSlappingTesuji, "GenSlappingTesuji", 0.82},
    {&CaptureWeights::GenClampingTesuji, "GenClampingTesuji", 0.32},
    {&CaptureWeights::GenProtectHunterBlocks, "GenProtectHunterBlocks", 0.74},
    {&CaptureWeights::GenPlacementTesuji, "GenPlacementTesuji", 0.51},
    {&CaptureWeights::GenKnightsMoveTesuji, "GenKnightsMoveTesuji", 0.40},
    {&CaptureWeights::GenStrengthenAdjBlocks, "GenStrengthenAdjBlocks", 0.08},
    {&CaptureWeights::GenNextToLibertyCapture, "GenNextToLibertyCapture", 0.24},
    {&CaptureWeights::GenNextToLibertyEscape, "GenNextToLibertyEscape", 0.29},
    {&CaptureWeights::GenExtendLiberty, "GenExtendLiberty", 0.95},
    {&CaptureWeights::GenSqueeze, "GenSqueeze", 0.61},
    {&CaptureWeights::GenCreateSnapback, "GenCreateSnapback", 0.96},
    {&CaptureWeights::GenDoubleAtariBreakout, "GenDoubleAtariBreakout", 0.49},
    {&CaptureWeights::GenThreatenAdjBlocks, "GenThreatenAdjBlocks", 0.90},
    {&CaptureWeights::GenProtectedHane, "GenProtectedHane", 0.57},
    {&CaptureWeights::GenProtectedHaneF1, "GenProtectedHaneF1", 0.97},
    {&CaptureWeights::GenJumpToEscape, "GenJumpToEscape", 0.30},
    {&CaptureWeights::HaneOrJump, "HaneOrJump", 0.29},
    {&CaptureWeights::HaneOrJumpConnect, "HaneOrJumpConnect", 0.45},
    {&CaptureWeights::HaneOrJumpPoor, "HaneOrJumpPoor", 0.29},
    {&CaptureWeights::GenClampToEscape, "GenClampToEscape", 0.21},
    {&CaptureWeights::GenForceApproachMove, "GenForceApproachMove", 0.87},
    {&CaptureWeights::ApproachFactor, "ApproachFactor", 0.49},
    {&CaptureWeights::ApproachValue1, "ApproachValue1", 0.88},
    {&CaptureWeights::ApproachValue2, "ApproachValue2", 0.65},
    {&CaptureWeights::CaptAvoidKoBonus, "CaptAvoidKoBonus", 0.00},
    {&CaptureWeights::LooseLadderTesujiF1, "LooseLadderTesujiF1", 0.70},
    {&CaptureWeights::LooseLadderTesujiF2, "LooseLadderTesujiF2", 0.53},
    {&CaptureWeights::KnightsMoveTesujiF1, "KnightsMoveTesujiF1", 0.13},
    {&CaptureWeights::CaptureAdjGreat, "CaptureAdjGreat", 0.52},
    {&CaptureWeights::CaptureAdjSingleStone, "CaptureAdjSingleStone", 0.62},
    {&CaptureWeights::RemoveLib3, "RemoveLib3", 0.58},
    {&CaptureWeights::RemoveLib2, "RemoveLib2", 0.95},
    {&CaptureWeights::RemoveLib1, "RemoveLib1", 0.55},
    {&CaptureWeights::RemoveLib0, "RemoveLib0", 0.32},
    {&CaptureWeights::RemoveLibMinus1, "RemoveLibMinus1", 0.44},
    {&CaptureWeights::RemoveLibMinus2, "RemoveLibMinus2", 0.04},
    {&CaptureWeights::ExtendLibAdjInAtari, "ExtendLibAdjInAtari", 0.26},
    {&CaptureWeights::ExtendLibProtectedLib, "ExtendLibProtectedLib", 1.00},
    {&CaptureWeights::ExtendLibBamboo, "ExtendLibBamboo", 0.40},
    {&CaptureWeights::ExtendLib3, "ExtendLib3", 0.87},
    {&CaptureWeights::ExtendLib2, "ExtendLib2", 0.90},
    {&CaptureWeights::ExtendLib1, "ExtendLib1", 0.92},
    {&CaptureWeights::ExtendLib0, "ExtendLib0", 0.06},
    {&CaptureWeights::ExtendLibNeg, "ExtendLibNeg", 0.04},
    {&CaptureWeights::LibScoreF1, "LibScoreF1", 0.04},
    {&CaptureWeights::LibScoreF2, "LibScoreF2", 0.17},
    {&CaptureWeights::LibScoreF3, "LibScoreF3", 0.34},
    {&CaptureWeights::LibScoreF4, "LibScoreF4", 0.31},
    {&CaptureWeights::LibScoreF5, "LibScoreF5", 0.52},
    {&CaptureWeights::ThreatenAdjThreeStones, "ThreatenAdjThreeStones", 0.61},
    {&CaptureWeights::ThreatenAdjTwoStones, "ThreatenAdjTwoStones", 0.95},
    {&CaptureWeights::ThreatenAdjSingleStone, "ThreatenAdjSingleStone", 0.33},
    {&CaptureWeights::ThreatenAdjThreeLibs, "ThreatenAdjThreeLibs", 0.79},
    {&CaptureWeights::ThreatenAdjReduceOwnLibs, "ThreatenAdjReduceOwnLibs", 0.07},
    {&CaptureWeights::ThreatenAdjThreatenTwo, "ThreatenAdjThreatenTwo", 0.34},
    {&CaptureWeights::ThreatenAdjOppLib3, "ThreatenAdjOppLib3", 0.38},
    {&CaptureWeights::ThreatenAdjOppLib2, "ThreatenAdjOppLib2", 0.65},
    {&CaptureWeights::ThreatenAdjOppLib1, "ThreatenAdjOppLib1", 0.07},
    {&CaptureWeights::ThreatenAdjOppLessLib, "ThreatenAdjOppLessLib", 0.34},
    {&CaptureWeights::UrgencyLessSameMore, "UrgencyLessSameMore", 0.97},
    {&CaptureWeights::UrgencyLessSameOrMore, "UrgencyLessSameOrMore", 0.80},
    {&CaptureWeights::UrgencyLessOrSameOrMore, "UrgencyLessOrSameOrMore", 0.78},
    {&CaptureWeights::UrgencyNotLess, "UrgencyNotLess", 0.17},
    {&CaptureWeights::UrgencyDefault, "UrgencyDefault", 0.46},
    {&CaptureWeights::UrgencyFourLibs, "UrgencyFourLibs", 0.08},
    {&CaptureWeights::UrgencyTwoLibs, "UrgencyTwoLibs", 0.41},
    {&CaptureWeights::UrgencyOneLib, "UrgencyOneLib", 0.77},
    {&CaptureWeights::UrgencyFourBlocks, "UrgencyFourBlocks", 0.39},
    {&CaptureWeights::UrgencyThreeBlocks, "UrgencyThreeBlocks", 0.15},
    {&CaptureWeights::GenCaptKoThreatMove, "GenCaptKoThreatMove", 0.28},
    {&CaptureWeights::JumpToEscapeF1, "JumpToEscapeF1", 0.33},
    {&CaptureWeights::JumpToEscapeF2, "JumpToEscapeF2", 0.81},
    {&CaptureWeights::JumpToEscapeF3, "JumpToEscapeF3", 0.80},
    {&CaptureWeights::RemoveLibAdjInAtari, "RemoveLibAdjInAtari", 0.44},
    {&CaptureWeights::NonPreyCertainEscape, "NonPreyCertainEscape", 0.89},
    {&CaptureWeights::Line2BlockingJump, "Line2BlockingJump", 0.48},
    {&CaptureWeights::CaptureLastMove, "CaptureLastMove", 0.53},
    {&CaptureWeights::CaptEvalRealLibs, "CaptEvalRealLibs", 0.44},
    {&CaptureWeights::CaptEvalVirtLibs, "CaptEvalVirtLibs", 0.92},
    {&CaptureWeights::CaptSecondaryLibs, "CaptSecondaryLibs", 0.17},
    {&CaptureWeights::CaptAdjInAtari, "CaptAdjInAtari", 0.86},
    {&CaptureWeights::CaptLargeAdjInAtari, "CaptLargeAdjInAtari", 0.00},
    {&CaptureWeights::AdjHaveFewerLibs, "AdjHaveFewerLibs", 0.50},
    {&CaptureWeights::AdjHaveSameLibs, "AdjHaveSameLibs", 0.20},
    {&CaptureWeights::CaptNumEmpty0, "CaptNumEmpty0", 0.27},
    {&CaptureWeights::CaptNumEmpty1, "CaptNumEmpty1", 0.25},
    {&CaptureWeights::CaptNumEmpty2, "CaptNumEmpty2", 0.36},
    {&CaptureWeights::CaptNumEmpty3, "CaptNumEmpty3", 0.79},
    {&CaptureWeights::CaptLibLine5, "CaptLibLine5", 0.51},
    {&CaptureWeights::CaptLibLine4, "CaptLibLine4", 0.61},
    {&CaptureWeights::CaptLibLine3, "CaptLibLine3", 0.46},
    {&CaptureWeights::CaptLibLine2, "CaptLibLine2", 0.47},
    {&CaptureWeights::CaptLibLine1, "CaptLibLine1", 0.55},
    {&CaptureWeights::CaptSecEmpty0, "CaptSecEmpty0", 0.34},
    {&CaptureWeights::CaptSecEmpty1, "CaptSecEmpty1", 0.25},
    {&CaptureWeights::CaptSecEmpty2, "CaptSecEmpty2", 0.06},
    {&CaptureWeights::CaptSecEmpty3, "CaptSecEmpty3", 0.00},
    {&CaptureWeights::CaptSecEmpty4, "CaptSecEmpty4", 0.03},
    {&CaptureWeights::CaptEvalF1, "CaptEvalF1", 0.13},
    {&CaptureWeights::CaptPNWidth, "CaptPNWidth", 0.69},
    {&CaptureWeights::CaptPNDepth, "CaptPNDepth", 0.20},
    {&CaptureWeights::CaptDNDepth, "CaptDNDepth", 0.38},
    {&CaptureWeights::CaptPNDepthConst, "CaptPNDepthConst", 0.03},
    {&CaptureWeights::CaptDNDepthConst, "CaptDNDepthConst", 0.00},
    {&CaptureWeights::CaptPNEvalMin, "CaptPNEvalMin", 0.23},
    {&CaptureWeights::CaptPNEvalMax, "CaptPNEvalMax", 0.48},
    {&CaptureWeights::CaptPNEvalAvg, "CaptPNEvalAvg", 0.14},
    {&CaptureWeights::CaptPNEvalF1, "CaptPNEvalF1", 0.99},
    {&CaptureWeights::CaptPNEvalF2, "CaptPNEvalF2", 0.53},
    {&CaptureWeights::CaptPNEvalF3, "CaptPNEvalF3", 0.72},
    {&CaptureWeights::CaptPNEvalF4, "CaptPNEvalF4", 0.70},
};

} // namespace

// Stops at the first call that fails and returns false. Nothing registered before that is undone
// here: if the tenth weight fails, the 44 motives and nine weights have already gone in, and the
// block has been started but EndWeightBlock is not called. The members from the failed one on
// still lack a usable index, so the capture search must not run after a false result.
bool InitCapture()
{
    int id = motive::CaptCapture;
    // The id goes up once per name, so the last call passes 235 and id ends at 236.
    for (const char16_t* name : MOTIVE_NAMES)
        if (!RegisterMotive(id++, name))
            return false;
    // Comes before any weight is registered; the block name given here is the one EndWeightBlock
    // repeats at the end.
    if (!StartWeightBlock(CaptureWeights::START_CAPTURE, "CAPTURE"))
        return false;
    // The member itself is passed, not its address, so that registration can write the index into
    // it. The second pass, for example, hands over MinBlockFactor with its name and 0.42; later
    // readers such as GenerateCandidates go from the stored index to the weight with GetParam.
    // Moving a row changes the order of registration, while member, name and value stay paired.
    for (const WeightEntry& entry : WEIGHTS)
        if (!RegisterWeight(*entry.index, entry.name, entry.value))
            return false;
    // Reached only when every weight was registered; its result then decides the result of the
    // whole function.
    return EndWeightBlock(CaptureWeights::END_CAPTURE, "CAPTURE");
}
