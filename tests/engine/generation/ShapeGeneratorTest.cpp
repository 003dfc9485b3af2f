// The shape generator's frame: the order of its steps, what the generation level and an
// empty board leave out, and the guards around the steps. The steps' own moves are tested
// with each step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"

using namespace gentest;
using Step = ShapeGenerator::Step;

namespace {

// Records the steps it runs; the chosen step throws in place of the real one.
class RecordingShapeGenerator : public ShapeGenerator
{
public:
    using ShapeGenerator::ShapeGenerator;

    // Names in the order the steps were started, including a step that then threw.
    std::vector<std::string> ran;
    // Empty means that no step throws, as an empty optional equals no step.
    std::optional<Step> throwing;

protected:
    bool RunStep(Step step) override
    {
        // Recorded before the throw, so the failing step is in the list too; the expected lists of
        // the failure test rely on this.
        ran.push_back(StepName(step));
        if (throwing == step)
            throw std::runtime_error("test step");
        return ShapeGenerator::RunStep(step);
    }
};

// Takes the pending errors out of their queue, oldest call first, until none is left. A second
// call after the same run would return nothing.
std::vector<std::string> FailureTexts()
{
    std::vector<std::string> texts;
    while (std::optional<PendingError> e = TakePendingError())
        texts.push_back(NarrowString(e->text, 65001).Data());
    return texts;
}

// Any stones would do to get past the empty-board rule, under which only the corner step runs.
const char* const MIDGAME = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . X . . . O . .
    . . . . . . . . .
    . . . . X . . . .
    . . . . . . . . .
    . . O . . . X . .
    . . . . . . . . .
    . . . . . . . . .
)";

// The expected running order of 22 steps. The tests remove the last entry with pop_back, both for
// the levels without centre moves and for a stop at Shape::GenCutConnect, so the centre must stay
// last and cut-or-connect directly before it.
const std::vector<std::string> ALL_STEPS_BUT_LIBRARY = {
    "Shape::GenAllCornerMoves", "Shape::GenAllSideMoves",     "Shape::GenAllEdgeMoves",
    "Shape::GenHane",           "Shape::GenTiger",            "Shape::GenMouth",
    "Shape::GenKeima",          "Shape::GenContact",          "Shape::GenTerrBound",
    "Shape::GenPeep",           "Shape::GenExpandMoyo",       "Shape::GenKosumi",
    "Shape::GenPushThrough",    "Shape::GenSolidLink",        "Shape::GenDoubleKosumi",
    "Shape::GenIkkenTobiIntrude", "Shape::GenBreakout",       "Shape::GenPotentialCuts",
    "Shape::GenLocalResponse",  "Shape::GenResponseToDeadMove", "Shape::GenCutConnect",
    "Shape::GenAllCenterMoves",
};

// Errors wait in a queue that outlives a test. They are dropped after the modules have started as
// well as at the end, so that the reports of a run come from that run alone.
class ShapeGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartGenerationModules();
        DropReports();
    }
    void TearDown() override { DropReports(); }

    struct Run
    {
        // The return value of GenAllMoves, which is false in the runs tested here, including those
        // where a step throws.
        bool settled;
        std::vector<std::string> steps;
        std::vector<std::string> reports;
    };
    // Runs one generation for Black on a new context and returns copies of what it recorded, since
    // generator and context end with the call. Taking the reports also empties the queue, so
    // several runs in one test do not mix.
    Run Generate(const char* diagram, int generationLevel, std::optional<Step> throwing = {})
    {
        auto context = ContextOn(diagram);
        MoveList list;
        RecordingShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        generator.throwing = throwing;
        const bool settled = generator.GenAllMoves(generationLevel);
        return {settled, generator.ran, FailureTexts()};
    }
};

TEST_F(ShapeGeneratorTest, StepsRunInTheirOrderAndTheLevelLeavesOutTheCentre)
{
    // No library is loaded, so the library step never runs here.
    const Run level1 = Generate(MIDGAME, 1);
    EXPECT_FALSE(level1.settled);
    EXPECT_EQ(level1.steps, ALL_STEPS_BUT_LIBRARY);
    EXPECT_TRUE(level1.reports.empty());

    std::vector<std::string> withoutCentre = ALL_STEPS_BUT_LIBRARY;
    withoutCentre.pop_back();
    EXPECT_EQ(Generate(MIDGAME, 2).steps, withoutCentre);
    EXPECT_EQ(Generate(MIDGAME, 3).steps, withoutCentre);
    // Leaving out the centre does not simply grow with the level: 0 and 1 both keep it, 2 and 3
    // drop it.
    EXPECT_EQ(Generate(MIDGAME, 0).steps, ALL_STEPS_BUT_LIBRARY);
}

TEST_F(ShapeGeneratorTest, AnEmptyBoardGetsOnlyCornerMoves)
{
    // Level 1 would allow the centre step, so its absence here is due to the empty board and not
    // to the level.
    const Run run = Generate(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .
    )", 1);
    EXPECT_FALSE(run.settled);
    EXPECT_EQ(run.steps, std::vector<std::string>{"Shape::GenAllCornerMoves"});
}

struct FailureCase
{
    Step throwing;
    // The name that ends the report: the step's own where it has a guard, otherwise that of the
    // enclosing generation.
    const char* reported;
    // Whether the generation goes on after the throw. For the centre step it makes no difference,
    // as nothing follows it.
    bool laterStepsRun;
};

TEST_F(ShapeGeneratorTest, AFailingStepIsReportedOnceUnderItsName)
{
    const FailureCase cases[] = {
        {Step::AllCornerMoves, "Shape::GenAllCornerMoves", true},
        {Step::Hane, "Shape::GenHane", true},
        {Step::ResponseToDeadMove, "Shape::GenResponseToDeadMove", true},
        {Step::AllCenterMoves, "Shape::GenAllCenterMoves", true},
        // Cut-or-connect has no guard of its own: the whole generation stops.
        {Step::CutConnect, "ShapeGenerator::GenAllMoves", false},
    };
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.reported);
        const Run run = Generate(MIDGAME, 1, c.throwing);
        EXPECT_FALSE(run.settled);
        // Must stop the test on failure, because the lines below read the first report.
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_NE(run.reports[0].find(std::string("genshape(")), std::string::npos) << run.reports[0];
        EXPECT_TRUE(run.reports[0].ends_with(std::string(") ") + c.reported)) << run.reports[0];
        std::vector<std::string> expected = ALL_STEPS_BUT_LIBRARY;
        // After a throw in cut-or-connect only the centre step is lost, so 21 of the 22 names
        // remain.
        if (!c.laterStepsRun)
            expected.pop_back();
        EXPECT_EQ(run.steps, expected);
    }
}

// Uses no fixture, so it has to start the modules itself before reading the tables they fill.
TEST(ShapeRegistrationTest, MotivesAndWeightsFollowEachOther)
{
    StartGenerationModules();
    const MotiveTable& motives = Motives();
    int first = -1;
    for (int i = 0; i < motives.Count(); ++i)
        if (motives.IdAt(i) == motive::Shape1)
            first = i;
    ASSERT_GE(first, 0);
    // 448 to 499, then 512 to 548: 89 motives in a row; 485 has its name too, so that a
    // move given it never shows another move's reason.
    std::vector<int> expected;
    for (int id = 448; id <= 499; ++id)
        expected.push_back(id);
    for (int id = 512; id <= 548; ++id)
        expected.push_back(id);
    // Keeps the loop below inside the table: 448 to 499 are 52 motives and 512 to 548 are 37,
    // together 89.
    ASSERT_LE(first + 89, motives.Count());
    for (int i = 0; i < 89; ++i)
        EXPECT_EQ(motives.IdAt(first + i), expected[i]) << "position " << first + i;
    // Offsets count positions, not ids: 21 is id 448 + 21 = 469 and 37 is id 485. Past the gap, 88
    // is id 512 + (88 - 52) = 548, the last one.
    EXPECT_EQ(NarrowString(motives.NameAt(first + 21), 65001), NarrowString("Hane1"));
    EXPECT_EQ(NarrowString(motives.NameAt(first + 37), 65001), NarrowString("CornerUnderApproach"));
    EXPECT_EQ(NarrowString(motives.NameAt(first + 88), 65001), NarrowString("PotentialCut"));

    using W = ShapeWeights;
    // The two markers enclose the shape weights, so a distance of 36 leaves 35 weights between
    // them. The last two checks pin the first and last of these directly against the markers.
    EXPECT_EQ(W::END_SHAPE - W::START_SHAPE, 36);
    EXPECT_EQ(g_namedWeights.Name(W::START_SHAPE), NarrowString("START_SHAPE"));
    EXPECT_EQ(g_namedWeights.Name(W::END_SHAPE), NarrowString("END_SHAPE"));
    const std::pair<int, double> reads[] = {
        {W::HighShimari44F1, 0.75}, {W::GenBelowFifth, 0.36},        {W::GenLine2SenteLow, 0.0},
        {W::GenLine2F4, 0.8},       {W::GenBreakOutReducer, 0.65},   {W::GenTerrBoundKeimaReducer, 0.85},
    };
    for (const auto& [index, value] : reads)
        EXPECT_EQ(GetParam(index), value) << g_namedWeights.Name(index);
    EXPECT_EQ(W::HighShimari44F1, W::START_SHAPE + 1);
    EXPECT_EQ(W::GenTerrBoundKeimaReducer, W::END_SHAPE - 1);
}

} // namespace
