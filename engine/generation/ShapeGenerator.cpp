/*
 * Runs the shape steps in a fixed order and keeps the failure of one guarded step from costing the
 * others their turn. GenAllMoves decides which steps apply, RunGuarded calls a step inside a
 * catch-all, and RunStep maps the step to its method, while StepName gives the label for a report.
 * The steps pass nothing to each other here: what one leaves for the next lives in the generator
 * object, so the order matters, and the library step comes first because it can end the run.
 */
#include "engine/generation/ShapeGenerator.h"

#include "engine/generation/PlayerContext.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"

namespace {

// The source the failure reports of this generator give.
const char* const REPORT_SOURCE = "genshape";

using Step = ShapeGenerator::Step;

// The steps between the corner moves and the cut-or-connect step, in running order.
constexpr Step LOCAL_STEPS[] = {
    Step::AllSideMoves,  Step::AllEdgeMoves,  Step::Hane,          Step::Tiger,
    Step::Mouth,         Step::Keima,         Step::Contact,       Step::TerrBound,
    Step::Peep,          Step::ExpandMoyo,    Step::Kosumi,        Step::PushThrough,
    Step::SolidLink,     Step::DoubleKosumi,  Step::IkkenTobiIntrude, Step::Breakout,
    Step::PotentialCuts, Step::LocalResponse, Step::ResponseToDeadMove,
};

} // namespace

const char* ShapeGenerator::StepName(Step step)
{
    static const char* const NAMES[] = {
        "Shape::GenLibraryMoves",   "Shape::GenAllCornerMoves", "Shape::GenAllSideMoves",
        "Shape::GenAllEdgeMoves",   "Shape::GenHane",           "Shape::GenTiger",
        "Shape::GenMouth",          "Shape::GenKeima",          "Shape::GenContact",
        "Shape::GenTerrBound",      "Shape::GenPeep",           "Shape::GenExpandMoyo",
        "Shape::GenKosumi",         "Shape::GenPushThrough",    "Shape::GenSolidLink",
        "Shape::GenDoubleKosumi",   "Shape::GenIkkenTobiIntrude", "Shape::GenBreakout",
        "Shape::GenPotentialCuts",  "Shape::GenLocalResponse",  "Shape::GenResponseToDeadMove",
        "Shape::GenCutConnect",     "Shape::GenAllCenterMoves",
    };
    // Checks the count only: the names are indexed by the enum's value, so a step moved or
    // inserted in the enum needs the same change here, and AllCenterMoves has to stay the last
    // one.
    static_assert(std::size(NAMES) == static_cast<size_t>(Step::AllCenterMoves) + 1);
    return NAMES[static_cast<int>(step)];
}

bool ShapeGenerator::RunStep(Step step)
{
    switch (step)
    {
    case Step::LibraryMoves: return GenLibraryMoves();
    case Step::AllCornerMoves: GenAllCornerMoves(); break;
    case Step::AllSideMoves: GenAllSideMoves(); break;
    case Step::AllEdgeMoves: GenAllEdgeMoves(); break;
    case Step::Hane: GenHane(); break;
    case Step::Tiger: GenTiger(); break;
    case Step::Mouth: GenMouth(); break;
    case Step::Keima: GenKeima(); break;
    case Step::Contact: GenContact(); break;
    case Step::TerrBound: GenTerrBound(); break;
    case Step::Peep: GenPeep(); break;
    case Step::ExpandMoyo: GenExpandMoyo(); break;
    case Step::Kosumi: GenKosumi(); break;
    case Step::PushThrough: GenPushThrough(); break;
    case Step::SolidLink: GenSolidLink(); break;
    case Step::DoubleKosumi: GenDoubleKosumi(); break;
    case Step::IkkenTobiIntrude: GenIkkenTobiIntrude(); break;
    case Step::Breakout: GenBreakout(); break;
    case Step::PotentialCuts: GenPotentialCuts(); break;
    case Step::LocalResponse: GenLocalResponse(); break;
    case Step::ResponseToDeadMove: GenResponseToDeadMove(); break;
    case Step::CutConnect: GenCutConnect(); break;
    case Step::AllCenterMoves: GenAllCenterMoves(); break;
    }
    return false;
}

bool ShapeGenerator::RunGuarded(Step step)
{
    try {
        return RunStep(step);
    } catch (...) {
        // The exception stops here and becomes false, so a library step that throws midway reads
        // as not settled and the remaining steps still run.
        ReportFailure(false, StepName(step), REPORT_SOURCE, __LINE__);
        return false;
    }
}

bool ShapeGenerator::GenAllMoves(int generationLevel)
{
    try {
        // The tests run from left to right, so the library is not asked for at level 2 or deeper,
        // and only a true result skips the other steps.
        if (generationLevel <= 1 && Owner().CanUseLibrary() && RunGuarded(Step::LibraryMoves))
            return true;
        RunGuarded(Step::AllCornerMoves);
        // On an empty board only library and corner moves make sense.
        if (Engine().StoneCount(BLACK) == 0 && Engine().StoneCount(WHITE) == 0)
            return false;
        for (Step step : LOCAL_STEPS)
            RunGuarded(step);
        // Cut-or-connect has no guard of its own: its failure ends the generation.
        RunStep(Step::CutConnect);
        // Reached only when cut-or-connect did not throw; its exception goes straight to the outer
        // handler and skips this step too.
        if (generationLevel <= 1)
            RunGuarded(Step::AllCenterMoves);
    } catch (...) {
        ReportFailure(false, "ShapeGenerator::GenAllMoves", REPORT_SOURCE, __LINE__);
    }
    return false;
}
