// The three codes the group analysis gives every group: its safety status (a larger code is
// a safer group, and status bounds compare codes by number), the reason that decided it, and
// for a group made by joining others the reason for the join. Also the status classes and
// the names the analysis display shows.
#pragma once

#include <cstdint>

namespace GroupStatus {
enum : int32_t
{
    Unknown = 0,    // not classified yet
    Dead = 1,       // given up; its area belongs to the opponent
    Weak = 2,       // no secure life and no good escape
    Quarter = 3,    // between weak and unsettled
    KoOrDead = 4,   // a ko at best, else dead
    Unsettled = 5,  // whoever moves first decides
    Ko = 6,         // hangs on a ko
    KoOrAlive = 7,  // alive, or at worst the opponent gets a ko
    Vulnerable = 8, // alive for now but open to attack
    Alive = 9,
};
constexpr int Count = 10;
}

namespace StatusReason {
enum : int32_t
{
    Unknown = 0,
    SharedExtension, SharedExtensionLive, SharedExtensionTact, SharedExtensionWeak,
    WeakAllAdjStronger, ContainedInStronger, EachBlockDead,
    HasSafeBlock,
    EscapeOpenSpace, ExtendOnTwoSides, ExtendOnOneSide, ExtendOneAndEscape, UnsettledRunning,
    ExtendBothAndEscape, BaseAndEscape, BaseEscapeAndEyes, BaseAndSafeEscape, OutInOpenCenter, EscapeNotLive,
    CaptTacticsUnsettled, CaptTacticsEscaped, CaptTacticsCaptured,
    NarrowEscapePath, SafeEscapeToCenter, PotentialAndEscape,
    LackOfEyeSpace, PotEyeSpace, PotEyeSpaceSmall, PotEyeSpaceWeak, SomeEyeSpace, SomeEyeSpaceCanLive,
    SomeMinEyeSpace, EnoughEyeSpace, LotsOfEyeSpace, TwoEyesPlusPot, HeuristicMinLife, EyesPlusPotential,
    EyesNotConnected, SomeEyeShape, MuchEyePotential, PotEyesAndEscape, GroupTooSmall, SomeEyesCanKill,
    LifeDeathAreaOpen, LifeDeathIsDead, LifeDeathCanBeKilled, LifeDeathUnsettled, LifeDeathUnsettledKo,
    LifeDeathKoOrDead, LifeDeathKoOrAlive, LifeDeathCanLive, LifeDeathIsAlive,
    SubGroupCanLive, MergeUnsettledGroups, MaxStatusOfSubs, MinStatusOfSubs, SubIsAlive,
    UnsettledCut, UnsettledWeakCut,
    PairJoinFloor60, // set only as a floor reason by the pair join test
    CanConnectAtPoint, LargeGroupWithEyes, AdjUnsettledBlock,
    Seki, WinSemeai, LoseSemeai, UnsettledSemeai,
    // 68 is not used. The floor reasons of the join tests: 69 the join through safe
    // extensions, 70 to 73 the pair test.
    JoinThroughSafeExtensions = 69,
    PairJoinFloor70, PairJoinFloor71, PairJoinFloor72, PairJoinFloor73,
};
constexpr int Count = 74;
}

namespace MergeReason {
enum : int32_t
{
    Unknown = 0,            // a review join no count rule named
    NotMerged = 1,          // built from its own blocks
    AdjSameColor = 2,       // never assigned
    OnlyNearbyGroup = 3,    // joined with the only nearby group of its colour
    AdjToDeadGroup = 4,     // a dead group joined with the groups around it
    TacticalConnected = 5,
    UnsettledGroups = 6,    // never assigned
    CaptureOppInbetween = 7, // never assigned
    SharedTwoSafeExtensions = 8,
    SharedThreeSafeExtensions = 9,
    SharedFourSafeExtensions = 10,
    TwoConnections = 11,
};
constexpr int Count = 12;
}

// Alive or vulnerable.
constexpr bool IsSafeStatus(int status) { return status == GroupStatus::Vulnerable || status == GroupStatus::Alive; }
// A ko or a fight decided by the next move: KoOrDead to KoOrAlive.
constexpr bool IsUnsettledStatus(int status) { return status >= GroupStatus::KoOrDead && status <= GroupStatus::KoOrAlive; }
// Neither unknown, dead nor safe.
constexpr bool IsUndecidedStatus(int status) { return status >= GroupStatus::Weak && status <= GroupStatus::KoOrAlive; }
constexpr bool IsDeadStatus(int status) { return status == GroupStatus::Dead; }
// The colour a ko fight over the group favours: the owner of a KoOrAlive group, the opponent
// of a KoOrDead one; 0 otherwise (a plain Ko favours nobody).
int KoFavouredColour(int status, int colour);

// The names the analysis shows; null for a code without one (and outside the codes).
const char* GroupStatusName(int status);
const char* StatusReasonName(int reason);
const char* MergeReasonName(int reason);
