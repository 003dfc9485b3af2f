// The tactics move generator: capturing and rescuing blocks, ataris, double ataris, capture
// threats, throw-ins and ladders (the block steps); the moves the group analysis stored for
// each group, points where one move endangers several blocks, cuts and connections between
// blocks, knight's-move cuts and ko threats (the group and board-wide steps).
#pragma once

#include "engine/generation/SharedGenerator.h"

namespace motive
{
// Family 10, registered by InitGenTactics. The group analysis labels its stored moves with
// TacticLive to DestroyEye.
enum : int
{
    Tactics = 640,
    TacticCapture1 = 641,
    TacticCapture2 = 642,
    TacticEscape1 = 643,
    TacticEscape2 = 644,
    CanCapture = 645,
    CanEscape = 646,
    LadderUnsettled = 647,
    CutOrConnect = 648,
    BestLiberty = 649,
    DoubleAtari = 650,
    TacticLive = 651,
    TacticKill = 652,
    TacticCanLive = 653,
    TacticConnect = 654,
    TacticCut = 655,
    TacticSemeai = 656,
    RunningUnsettled = 657,
    VitalPoint = 658,
    CreateEye = 659,
    DestroyEye = 660,
    OpponentsMove = 661,
    SafetyMove = 662,
    Atari1 = 663,
    Atari2 = 664,
    AtariInsideArea = 665,
    ThreatCapture1 = 666,
    ThreatCapture2 = 667,
    ThreatCapture3 = 668,
    MultiCapture = 669,
    CutKeima1 = 670,
    CutKeima2 = 671,
    SacrificeTwo = 672,
    UnstableBoundary = 673,
    NoLinkBoundary = 674,
    ThrowIn = 675,
};
} // namespace motive

// The TACTICS block; only the last five weights are read.
struct TacticsWeights
{
    static int START_TACTICS;
    static int GenAtariF1;
    static int GenAtariF2;
    static int GenAtariF3;
    static int GenAtariF4;
    static int GenAtariF5;
    static int GenAtariF6;
    static int GenAtariF7;
    static int GenAtariF8Nb4;
    static int GenAtariF8Nb3;
    static int GenAtariF8Nb2;
    static int GenAtariF9;
    static int GenAtariF10;
    static int GenThreat;
    static int GenThreatF1;
    static int GenCutKeimaF1;
    static int GenUnstableBoundary;
    static int GenUnstableBoundaryAtEdge;
    static int GenUnstableBoundaryF1;
    static int END_TACTICS;
};

// Registers the tactics motives and the TACTICS block; false when either is already there.
bool InitGenTactics();

class TacticsGenerator : public SharedGenerator
{
public:
    using SharedGenerator::SharedGenerator;

    // generationLevel: the full-board search's depth. Above 2, or with the restrict flag,
    // blocks with three liberties are not threatened; from 2 on at most five ko threats are
    // passed on, else ten. The steps run inside one guard: a failure ends the generation with
    // a report, and the candidates added before it stay.
    void GenAllMoves(int generationLevel);

    // Nothing for an excluded point; else the detail's value times weight.
    void AddDetailMove(uint32_t move, const MoveDetail& detail, const MoveReason& reason, double weight);
    // The same with the weight through the focus weighting.
    void AddWeightedDetailMove(uint32_t move, const MoveDetail& detail, const MoveReason& reason, double weight);

protected:
    // Test hook: runs the steps; a test generator may throw from it.
    virtual void RunSteps(int generationLevel);

    // The two-sided capture status of the block (a BlockStatus code) with the key moves of
    // Black and White (NO_MOVE where none). Tests answer in place of the search here.
    virtual int QueryBlockStatus(int block, uint32_t keyMoves[2]);

    // ---- the block steps, for every block in board order
    void GenBlockMoves(int generationLevel);
    void GenBlockStatusMoves(int block);
    void GenSacrificeTwo(int block);
    void GenAtari(int block);
    void GenDoubleAtari(int block);
    void GenCaptureThreats(int block);
    void GenThrowIn(int block);

    // ---- the group and board-wide steps
    void GenGroupMoves();
    void GenGroupTacticalMoves(GroupRecord& group);
    void GenNoLinkBoundary(GroupRecord& group);
    void GenMultiCaptures();
    void GenCutOrConnect();
    void GenCutKeima();
    void GenKoThreats(int generationLevel);

private:
    // The knight's-move cuts of one pattern colour, for one match of its square.
    void ReadKeimaCuts(uint32_t match, int k);
    void AddKeimaCut(int cut, const int nearby[3], int first, int second, int motiveId);
};
