// The shape generator: candidates that come from the shape of the stones rather than from
// the fate of groups (opening library, corners, sides, edges, local shapes, boundaries, cuts,
// replies). The full-board generator builds one per generation and runs it first.
#pragma once

#include "engine/generation/SharedGenerator.h"

class ShapeGenerator : public SharedGenerator
{
public:
    using SharedGenerator::SharedGenerator;
    virtual ~ShapeGenerator() = default;

    // Runs the steps in their fixed order. generationLevel is the full-board search's depth:
    // the library and centre steps run only at 1 or below. True when the opening library
    // settled the move and no other generator is to run.
    bool GenAllMoves(int generationLevel);

    // The steps in running order; each one's failure report carries its name.
    enum class Step
    {
        LibraryMoves,
        AllCornerMoves,
        AllSideMoves,
        AllEdgeMoves,
        Hane,
        Tiger,
        Mouth,
        Keima,
        Contact,
        TerrBound,
        Peep,
        ExpandMoyo,
        Kosumi,
        PushThrough,
        SolidLink,
        DoubleKosumi,
        IkkenTobiIntrude,
        Breakout,
        PotentialCuts,
        LocalResponse,
        ResponseToDeadMove,
        CutConnect,
        AllCenterMoves,
    };
    static const char* StepName(Step step);

protected:
    // Runs one step; only LibraryMoves gives a result (true: the library settled the move).
    // Tests put a step of their own in place of a real one here.
    virtual bool RunStep(Step step);

    // TODO: the opening library, the corner, side and edge moves, the local shapes, the
    // boundaries, cuts and replies and the centre moves replace these empty steps.
    bool GenLibraryMoves() { return false; }
    void GenAllCornerMoves() {}
    void GenAllSideMoves() {}
    void GenAllEdgeMoves() {}
    void GenHane() {}
    void GenTiger() {}
    void GenMouth() {}
    void GenKeima() {}
    void GenContact() {}
    void GenTerrBound() {}
    void GenPeep() {}
    void GenExpandMoyo() {}
    void GenKosumi() {}
    void GenPushThrough() {}
    void GenSolidLink() {}
    void GenDoubleKosumi() {}
    void GenIkkenTobiIntrude() {}
    void GenBreakout() {}
    void GenPotentialCuts() {}
    void GenLocalResponse() {}
    void GenResponseToDeadMove() {}
    void GenCutConnect() {}
    void GenAllCenterMoves() {}

private:
    // RunStep inside a catch-all guard: a failure is reported under the step's name and
    // counts as a step that found nothing.
    bool RunGuarded(Step step);
};
