// The group move generator: candidates that the group analysis of the position suggests,
// namely points that connect or split a group, shared and loose extensions between groups,
// threats that might let a dead group of the generator's colour live, safe extensions of its
// living groups and points on group boundaries. It reads the owner context's group table,
// which the position analysis has filled for this position, and keeps no state between calls.
#pragma once

#include "engine/generation/SharedGenerator.h"

namespace motive
{
// Family 9, registered by InitGenGroup. Only 581, 582 and 585 to 592 are ever proposed.
enum : int
{
    Group = 576,
    AttackGroup = 577,
    DefendGroup = 578,
    ExtendGroup = 579,
    BetweenGroups = 580,
    ConnectGroup = 581,
    SplitGroup = 582,
    MayBeDame = 583,
    Link = 584,
    SafeExt1 = 585,
    SafeExt2 = 586,
    TerrBound3 = 587,
    GroupBoundary = 588,
    SharedExtension = 589,
    SharedExtLoose = 590,
    SharedExtSubGroup = 591,
    ThreatToLive = 592,
    ExpandEyeSpace = 593,
    ReduceEyeSpace = 594,
};
} // namespace motive

// The GEN_GROUP block. No candidate reads these weights; the block is registered so that
// every later block keeps its indices.
struct GenGroupWeights
{
    static int START_GEN_GROUP;
    static int GenDameDefault;
    static int GenDameNextToArea;
    static int GenDameNextToSpace;
    static int GenDameCaptureThreat;
    static int GenDameAtMost3Libs;
    static int GenDameGroupBorder;
    static int GenExpandEyeSpace;
    static int GenReduceEyeSpace;
    static int GenEyeSpaceUnsettledBonus;
    static int GenLinkF1;
    static int GenLinkF2;
    static int GenLinkF3;
    static int GenLinkF4;
    static int GenLinkF5;
    static int GenLinkF6;
    static int GenLinkF7;
    static int GenLinkF8;
    static int GenLinkF9;
    static int GenLinkMinEval;
    static int END_GEN_GROUP;
};

// Registers the group motives and the GEN_GROUP block; false when either is already there.
bool InitGenGroup();

class GroupGenerator : public SharedGenerator
{
public:
    using SharedGenerator::SharedGenerator;

    // Runs the steps in order inside one guard: a failure ends the generation with a report,
    // and the candidates added before it stay. Nothing on an empty board.
    void GenAllMoves();

protected:
    // Test hook: runs the steps; a test generator may throw from it.
    virtual void RunSteps();

    void GenConnectOrSplit();
    void GenSharedExtensions();
    // used: per colour (Black first) the points already proposed as shared extensions.
    void GenSharedExtensionsOfGroup(GroupRecord& group, PointSet used[2]);
    void GenThreatsToLive(GroupRecord& group);
    void GenSafeExtensionsAndBoundaries();
    void GenSafeExtensions(GroupRecord& group, const PointSet& shared);
    // One empty neighbour of p opens onto space the opponent holds only with blocks that are
    // open, captured or capturable.
    bool IsOpenExtension(int p);

private:
    // The detail of a point the group reaches: the group, shifted, and its reach to p.
    void GroupReachDetail(GroupRecord& group, int p, MoveDetail& detail);
};
