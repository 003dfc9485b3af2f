#include "engine/analysis/GroupStatus.h"

#include "board/Point.h"

namespace {

const char* const StatusNames[GroupStatus::Count] = {
    "Unknown", "Dead", "Weak", "Quarter", "KoOrDead", "Unsettled", "Ko", "KoOrAlive", "Vulnerable", "Alive",
};

// Codes 60 and 68 to 73 have no name: they are floor reasons of the join tests, or unused.
const char* const ReasonNames[68] = {
    "Unknown", "SharedExtension", "SharedExtensionLive", "SharedExtensionTact", "SharedExtensionWeak",
    "WeakAllAdjStronger", "ContainedInStronger", "EachBlockDead", "HasSafeBlock", "EscapeOpenSpace",
    "ExtendOnTwoSides", "ExtendOnOneSide", "ExtendOneAndEscape", "UnsettledRunning", "ExtendBothAndEscape",
    "BaseAndEscape", "BaseEscapeAndEyes", "BaseAndSafeEscape", "OutInOpenCenter", "EscapeNotLive",
    "CaptTacticsUnsettled", "CaptTacticsEscaped", "CaptTacticsCaptured", "NarrowEscapePath",
    "SafeEscapeToCenter", "PotentialAndEscape", "LackOfEyeSpace", "PotEyeSpace", "PotEyeSpaceSmall",
    "PotEyeSpaceWeak", "SomeEyeSpace", "SomeEyeSpaceCanLive", "SomeMinEyeSpace", "EnoughEyeSpace",
    "LotsOfEyeSpace", "TwoEyesPlusPot", "HeuristicMinLife", "EyesPlusPotential", "EyesNotConnected",
    "SomeEyeShape", "MuchEyePotential", "PotEyesAndEscape", "GroupTooSmall", "SomeEyesCanKill",
    "LifeDeathAreaOpen", "LifeDeathIsDead", "LifeDeathCanBeKilled", "LifeDeathUnsettled",
    "LifeDeathUnsettledKo", "LifeDeathKoOrDead", "LifeDeathKoOrAlive", "LifeDeathCanLive", "LifeDeathIsAlive",
    "SubGroupCanLive", "MergeUnsettledGroups", "MaxStatusOfSubs", "MinStatusOfSubs", "SubIsAlive",
    "UnsettledCut", "UnsettledWeakCut", nullptr, "CanConnectAtPoint", "LargeGroupWithEyes",
    "AdjUnsettledBlock", "Seki", "WinSemeai", "LoseSemeai", "UnsettledSemeai",
};

const char* const MergeNames[MergeReason::Count] = {
    "Unknown", "Not Merged", "Adj Same Color", nullptr, "Adj to Dead Group", "Tactical Connected",
    "Unsettled Groups", "Capture Opp Inbetween", "Shared 2 Safe Extensions", "Shared 3 Safe Extensions",
    "Shared 4 Safe Extensions", "Two Connections",
};

} // namespace

int KoFavouredColour(int status, int colour)
{
    if (status == GroupStatus::KoOrAlive)
        return colour;
    if (status == GroupStatus::KoOrDead)
        return colour == BLACK ? WHITE : colour == WHITE ? BLACK : 0;
    return 0;
}

const char* GroupStatusName(int status)
{
    return status >= 0 && status < GroupStatus::Count ? StatusNames[status] : nullptr;
}

const char* StatusReasonName(int reason)
{
    return reason >= 0 && reason < 68 ? ReasonNames[reason] : nullptr;
}

const char* MergeReasonName(int reason)
{
    return reason >= 0 && reason < MergeReason::Count ? MergeNames[reason] : nullptr;
}
