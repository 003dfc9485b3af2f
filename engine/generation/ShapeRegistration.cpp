/*
 * Enters the shape generator's reasons and its named weights into the program's tables. Two
 * constant tables hold the data, and InitGenShape walks them once: first the motives, each with
 * the fixed id from the header, then the weights between a start and an end call for the SHAPE
 * block. The static members of ShapeWeights are the shared result: they are zero until that run
 * and afterwards hold the indices by which weights are found. The order of the weight table
 * therefore matters, while the motive table could be reordered without changing an id.
 */
#include "engine/generation/ShapeRegistration.h"

#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"

// These definitions only provide storage. Zero is a placeholder and not a usable index, so code
// that looks up a weight must run after InitGenShape has succeeded.
int ShapeWeights::START_SHAPE = 0;
int ShapeWeights::HighShimari44F1 = 0;
int ShapeWeights::HighShimari34F1 = 0;
int ShapeWeights::HasShimariFactor = 0;
int ShapeWeights::HasKakariBonus = 0;
int ShapeWeights::ShimariInTerritory = 0;
int ShapeWeights::IkkenTobiOppReduced = 0;
int ShapeWeights::IkkenTobiSideways = 0;
int ShapeWeights::GenBelowFifth = 0;
int ShapeWeights::GenEdgeKosumiWeak = 0;
int ShapeWeights::GenEdgeKosumiCorner = 0;
int ShapeWeights::GenCenterRandomLow = 0;
int ShapeWeights::GenCenterRandomHigh = 0;
int ShapeWeights::GenLine1F1 = 0;
int ShapeWeights::GenLine1F2 = 0;
int ShapeWeights::GenLine1F3 = 0;
int ShapeWeights::GenLine2F1 = 0;
int ShapeWeights::GenLine2Extend = 0;
int ShapeWeights::GenLine2F2 = 0;
int ShapeWeights::GenLine2F3 = 0;
int ShapeWeights::GenLine2F4 = 0;
int ShapeWeights::GenLine2SenteLow = 0;
int ShapeWeights::GenLine2SenteHigh = 0;
int ShapeWeights::GenTigerLessEfficient = 0;
int ShapeWeights::GenExtendSingleStone = 0;
int ShapeWeights::GenExtendStrongFriendly = 0;
int ShapeWeights::GenExtendStrongFriendlyNear = 0;
int ShapeWeights::GenExtendOppBlock = 0;
int ShapeWeights::GenContactStrong = 0;
int ShapeWeights::GenContactSingle = 0;
int ShapeWeights::GenTerrBoundReducer = 0;
int ShapeWeights::GenSolidLinkFactor = 0;
int ShapeWeights::GenSolidLinkWeak = 0;
int ShapeWeights::GenPotentialCut = 0;
int ShapeWeights::GenBreakOutReducer = 0;
int ShapeWeights::GenTerrBoundKeimaReducer = 0;
// Filled last, by EndWeightBlock, once the weights of the block have been registered.
int ShapeWeights::END_SHAPE = 0;

namespace {

using W = ShapeWeights;

// One row of the weight table, tying a static member to the name and starting value it is
// registered under.
struct WeightEntry
{
    // The address of the member and not its value: the table is built while the members are still
    // zero, and registration goes through this pointer to reach the member itself.
    int* index;
    const char* name;
    // The value handed over at registration. Zero is a legitimate choice, as GenLine2SenteLow
    // shows, and does not mean that the weight is unset.
    double value;
};

// The rows stand in the order in which the header declares the members, and they are registered in
// that order. Inserting, removing or moving a row shifts the index of each weight after it. A new
// weight needs its member in the header, its definition above and its row here; without the row
// its index would stay zero.
const WeightEntry WEIGHTS[] = {
    {&W::HighShimari44F1, "HighShimari44F1", 0.75},
    {&W::HighShimari34F1, "HighShimari34F1", 0.75},
    {&W::HasShimariFactor, "HasShimariFactor", 0.5},
    {&W::HasKakariBonus, "HasKakariBonus", 0.6},
    {&W::ShimariInTerritory, "ShimariInTerritory", 0.85},
    {&W::IkkenTobiOppReduced, "IkkenTobiOppReduced", 0.75},
    {&W::IkkenTobiSideways, "IkkenTobiSideways", 0.8},
    {&W::GenBelowFifth, "GenBelowFifth", 0.36},
    {&W::GenEdgeKosumiWeak, "GenEdgeKosumiWeak", 0.35},
    {&W::GenEdgeKosumiCorner, "GenEdgeKosumiCorner", 0.1},
    {&W::GenCenterRandomLow, "GenCenterRandomLow", 0.02},
    {&W::GenCenterRandomHigh, "GenCenterRandomHigh", 0.25},
    {&W::GenLine1F1, "GenLine1F1", 0.8},
    {&W::GenLine1F2, "GenLine1F2", 0.06},
    {&W::GenLine1F3, "GenLine1F3", 0.08},
    {&W::GenLine2F1, "GenLine2F1", 0.75},
    {&W::GenLine2Extend, "GenLine2Extend", 0.95},
    {&W::GenLine2F2, "GenLine2F2", 0.45},
    {&W::GenLine2F3, "GenLine2F3", 0.25},
    {&W::GenLine2F4, "GenLine2F4", 0.8},
    {&W::GenLine2SenteLow, "GenLine2SenteLow", 0.0},
    {&W::GenLine2SenteHigh, "GenLine2SenteHigh", 0.2},
    {&W::GenTigerLessEfficient, "GenTigerLessEfficient", 0.75},
    {&W::GenExtendSingleStone, "GenExtendSingleStone", 0.06},
    {&W::GenExtendStrongFriendly, "GenExtendStrongFriendly", 0.85},
    {&W::GenExtendStrongFriendlyNear, "GenExtendStrongFriendlyNear", 0.54},
    {&W::GenExtendOppBlock, "GenExtendOppBlock", 0.62},
    {&W::GenContactStrong, "GenContactStrong", 0.95},
    {&W::GenContactSingle, "GenContactSingle", 0.84},
    {&W::GenTerrBoundReducer, "GenTerrBoundReducer", 0.8},
    {&W::GenSolidLinkFactor, "GenSolidLinkFactor", 0.88},
    {&W::GenSolidLinkWeak, "GenSolidLinkWeak", 0.75},
    {&W::GenPotentialCut, "GenPotentialCut", 0.52},
    {&W::GenBreakOutReducer, "GenBreakOutReducer", 0.65},
    {&W::GenTerrBoundKeimaReducer, "GenTerrBoundKeimaReducer", 0.85},
};

// One row of the motive table. Unlike a weight, a motive brings its number along, so nothing is
// written back to the row.
struct MotiveEntry
{
    int id;
    // A UTF-16 string, while the weight names are plain char strings; the two registration calls
    // take different types.
    const char16_t* name;
};

// Each enumerator of the header has one row here, 52 from family 7 and 37 from family 8. A new
// motive must be added in both places, since the enumerator alone compiles but is never
// registered. The ids come from the enum, so renumbering there needs no change here.
const MotiveEntry MOTIVES[] = {
    {motive::Shape1, u"Shape1"},
    {motive::LibraryFuseki, u"LibraryFuseki"},
    {motive::LibraryJoseki, u"LibraryJoseki"},
    {motive::EmptyCorner, u"EmptyCorner"},
    {motive::Shimari, u"Shimari"},
    {motive::Kakari, u"Kakari"},
    {motive::SideExtend, u"SideExtend"},
    {motive::SideExtend1, u"SideExtend1"},
    {motive::SideExtend2, u"SideExtend2"},
    {motive::SideExtend3, u"SideExtend3"},
    {motive::SideExtend4, u"SideExtend4"},
    {motive::SideExtend5, u"SideExtend5"},
    {motive::SideInvade1, u"SideInvade1"},
    {motive::SideInvade2, u"SideInvade2"},
    {motive::SideInvade3, u"SideInvade3"},
    {motive::ExtendOneSide, u"ExtendOneSide"},
    {motive::CenterPoint, u"CenterPoint"},
    {motive::IkkenTobi, u"IkkenTobi"},
    {motive::BelowFifth, u"BelowFifth"},
    {motive::Boshi, u"Boshi"},
    {motive::DoubleKeima, u"DoubleKeima"},
    {motive::Hane1, u"Hane1"},
    {motive::Hane2, u"Hane2"},
    {motive::HaneFirstLine, u"HaneFirstLine"},
    {motive::PreventHane, u"PreventHane"},
    {motive::TigerShape1, u"TigerShape1"},
    {motive::TigerShape2, u"TigerShape2"},
    {motive::PreventTiger, u"PreventTiger"},
    {motive::MouthShape, u"MouthShape"},
    {motive::PreventMouth, u"PreventMouth"},
    {motive::Extend1, u"Extend1"},
    {motive::Extend2, u"Extend2"},
    {motive::KeimaSplit, u"KeimaSplit"},
    {motive::KeimaBlock, u"KeimaBlock"},
    {motive::Contact, u"Contact"},
    {motive::InvadeAt33, u"InvadeAt33"},
    {motive::InvadeEnclosure, u"InvadeEnclosure"},
    {motive::CornerUnderApproach, u"CornerUnderApproach"},
    {motive::ProtectCorner, u"ProtectCorner"},
    {motive::TerrBound1, u"TerrBound1"},
    {motive::TerrBound2, u"TerrBound2"},
    {motive::TerrBoundDS, u"TerrBoundDS"},
    {motive::TerrBoundKeima, u"TerrBoundKeima"},
    {motive::TerrBoundNet, u"TerrBoundNet"},
    {motive::TerrBoundSkip, u"TerrBoundSkip"},
    {motive::MoyoExpand1, u"MoyoExpand1"},
    {motive::MoyoReduce1, u"MoyoReduce1"},
    {motive::MoyoExpand2, u"MoyoExpand2"},
    {motive::MoyoReduce2, u"MoyoReduce2"},
    {motive::IkkenTobiIntrude, u"IkkenTobiIntrude"},
    {motive::KosumiBlock, u"KosumiBlock"},
    {motive::PushThrough, u"PushThrough"},
    {motive::Shape2, u"Shape2"},
    {motive::SmallMonkeyJump, u"SmallMonkeyJump"},
    {motive::LargeMonkeyJump, u"LargeMonkeyJump"},
    {motive::JumpFirstLine, u"JumpFirstLine"},
    {motive::BlockFirstLine, u"BlockFirstLine"},
    {motive::SecondLine1, u"SecondLine1"},
    {motive::SecondLine2, u"SecondLine2"},
    {motive::SecondLineExtend, u"SecondLineExtend"},
    {motive::BlockSecondLine, u"BlockSecondLine"},
    {motive::AttachSecondLine, u"AttachSecondLine"},
    {motive::EdgeKeima, u"EdgeKeima"},
    {motive::EdgeKeimaLong, u"EdgeKeimaLong"},
    {motive::EdgeKosumi, u"EdgeKosumi"},
    {motive::EdgeAttachKeima, u"EdgeAttachKeima"},
    {motive::EdgeAttachJump, u"EdgeAttachJump"},
    {motive::FootSweep, u"FootSweep"},
    {motive::IronPillar, u"IronPillar"},
    {motive::SolidLink, u"SolidLink"},
    {motive::DoubleKosumiCut, u"DoubleKosumiCut"},
    {motive::DoubleKosumiConnect, u"DoubleKosumiConnect"},
    {motive::DoubleKosumiPeep, u"DoubleKosumiPeep"},
    {motive::CutWithinGroup, u"CutWithinGroup"},
    {motive::ConnectSolid, u"ConnectSolid"},
    {motive::ConnectHanging, u"ConnectHanging"},
    {motive::SideInvasion, u"SideInvasion"},
    {motive::SideInvasionTwoPoint, u"SideInvasionTwoPoint"},
    {motive::SplitSide, u"SplitSide"},
    {motive::ReduceSide, u"ReduceSide"},
    {motive::DefendSide, u"DefendSide"},
    {motive::Breakout, u"Breakout"},
    {motive::Breakout2, u"Breakout2"},
    {motive::Contain, u"Contain"},
    {motive::Contain2, u"Contain2"},
    {motive::PeepTiger, u"PeepTiger"},
    {motive::RespondToAtari, u"RespondToAtari"},
    {motive::CapturePrevMove, u"CapturePrevMove"},
    {motive::PotentialCut, u"PotentialCut"},
};

} // namespace

// Stops at the first registration that fails and returns false. What was registered before that
// point is not taken back here, so a caller should treat false as a failed start and not simply
// call again.
bool InitGenShape()
{
    for (const MotiveEntry& entry : MOTIVES)
        if (!RegisterMotive(entry.id, entry.name))
            return false;
    // The block has to be opened before its first weight and closed after its last, both times
    // with the name "SHAPE". This call also receives START_SHAPE, the member that marks the
    // beginning of the block.
    if (!StartWeightBlock(W::START_SHAPE, "SHAPE"))
        return false;
    // The dereferenced pointer passes the static member itself, so GenSolidLinkFactor, for
    // example, is registered with 0.88 and from then on stands for the index of that weight.
    for (const WeightEntry& entry : WEIGHTS)
        if (!RegisterWeight(*entry.index, entry.name, entry.value))
            return false;
    // Closing the block can fail as well, and its result becomes the result of the whole function.
    return EndWeightBlock(W::END_SHAPE, "SHAPE");
}
