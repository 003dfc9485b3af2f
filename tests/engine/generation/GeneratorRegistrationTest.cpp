// The full-board generators' start-up: the shape, group and tactics motives in registration
// order at their places in the motive table, and the SHAPE, GEN_GROUP and TACTICS blocks at
// the indices of a complete start-up (the later layers' blocks stood in for by size).
#include <gtest/gtest.h>

#include <vector>

#include "GenerationTestSupport.h"
#include "engine/generation/GroupGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/NarrowString.h"

using namespace gentest;

namespace {

// Starts the generation modules and compares the two global registries, the motive table and the
// named weights, with literal positions. One test walks the motive table by position, one checks
// the weight blocks by index, name and value, and one repeats two of the registrations and expects
// the registries to stay as they were. Each test calls StartGenerationModules before it reads a
// registry. A motive or weight inserted before or inside the tested ranges moves the later ones,
// so the literals here have to move with it.
TEST(GeneratorRegistration, MotivesFollowInRegistrationOrder)
{
    StartGenerationModules();
    const MotiveTable& motives = Motives();
    std::vector<int> expected;
    // 448 to 499 without 485 gives 51 ids and 512 to 548 adds 37, which makes the 88 asserted
    // below.
    for (int id = 448; id <= 499; ++id)
        if (id != 485)
            expected.push_back(id);
    for (int id = 512; id <= 548; ++id)
        expected.push_back(id);
    ASSERT_EQ(expected.size(), 88u);
    // The group motives register Link after GroupBoundary.
    for (int id : {576, 577, 578, 579, 580, 581, 582, 583, 585, 586, 587, 588, 584, 589, 590, 591, 592, 593, 594})
        expected.push_back(id);
    for (int id = 640; id <= 675; ++id)
        expected.push_back(id);
    const int first = 106;
    // The list holds 88 + 19 + 36 = 143 ids, so the table needs at least 249 entries. This is
    // asserted first because the loop reads up to position 248; further motives may follow.
    ASSERT_LE(first + static_cast<int>(expected.size()), motives.Count());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(motives.IdAt(first + static_cast<int>(i)), expected[i]) << "position " << first + i;

    const std::pair<int, const char16_t*> names[] = {
        {motive::ConnectGroup, u"ConnectGroup"},   {motive::Link, u"Link"},
        {motive::ThreatToLive, u"ThreatToLive"},   {motive::ReduceEyeSpace, u"ReduceEyeSpace"},
        {motive::Tactics, u"Tactics"},             {motive::LadderUnsettled, u"LadderUnsettled"},
        {motive::AtariInsideArea, u"AtariInsideArea"}, {motive::ThrowIn, u"ThrowIn"},
    };
    for (const auto& [id, name] : names)
    {
        WideString text;
        ASSERT_TRUE(GetMotiveName(id, text)) << id;
        EXPECT_EQ(text, WideString(name)) << id;
    }
}

TEST(GeneratorRegistration, WeightBlocksTakeTheirIndices)
{
    StartGenerationModules();
    struct Block
    {
        // start and end are the indices held after start-up, first and last the literals they must
        // equal.
        int start, end;
        const char* startName;
        const char* endName;
        int first, last;
    };
    // The blocks meet without a gap, 302 before 303 and 323 before 324, so a weight added to one
    // shifts all the blocks after it.
    const Block blocks[] = {
        {ShapeWeights::START_SHAPE, ShapeWeights::END_SHAPE, "START_SHAPE", "END_SHAPE", 266, 302},
        {GenGroupWeights::START_GEN_GROUP, GenGroupWeights::END_GEN_GROUP, "START_GEN_GROUP", "END_GEN_GROUP", 303, 323},
        {TacticsWeights::START_TACTICS, TacticsWeights::END_TACTICS, "START_TACTICS", "END_TACTICS", 324, 343},
    };
    for (const Block& b : blocks)
    {
        SCOPED_TRACE(b.startName);
        EXPECT_EQ(b.start, b.first);
        EXPECT_EQ(b.end, b.last);
        EXPECT_EQ(g_namedWeights.Name(b.first), NarrowString(b.startName));
        EXPECT_EQ(g_namedWeights.Name(b.last), NarrowString(b.endName));
        // The markers take the value at index 0.
        EXPECT_EQ(GetParam(b.first), GetParam(0));
        EXPECT_EQ(GetParam(b.last), GetParam(0));
    }
    struct Weight
    {
        int registered;
        int index;
        const char* name;
        double value;
    };
    // The sample includes neighbours of the markers: 304 and 325 follow the start markers at 303
    // and 324, while 322 and 342 stand just before the end markers at 323 and 343.
    const Weight weights[] = {
        {GenGroupWeights::GenDameDefault, 304, "GenDameDefault", 0.0},
        {GenGroupWeights::GenDameCaptureThreat, 307, "GenDameCaptureThreat", 0.14},
        {GenGroupWeights::GenLinkF1, 313, "GenLinkF1", 1.0},
        {GenGroupWeights::GenLinkMinEval, 322, "GenLinkMinEval", 0.06},
        {TacticsWeights::GenAtariF1, 325, "GenAtariF1", 0.85},
        {TacticsWeights::GenAtariF8Nb2, 334, "GenAtariF8Nb2", 0.05},
        {TacticsWeights::GenThreatF1, 338, "GenThreatF1", 0.55},
        {TacticsWeights::GenCutKeimaF1, 339, "GenCutKeimaF1", 0.5},
        {TacticsWeights::GenUnstableBoundary, 340, "GenUnstableBoundary", 0.4},
        {TacticsWeights::GenUnstableBoundaryAtEdge, 341, "GenUnstableBoundaryAtEdge", 0.5},
        {TacticsWeights::GenUnstableBoundaryF1, 342, "GenUnstableBoundaryF1", 0.6},
    };
    for (const Weight& w : weights)
    {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.registered, w.index);
        EXPECT_EQ(g_namedWeights.Name(w.index), NarrowString(w.name));
        // Compared exactly, without a tolerance, so a changed default needs its literal changed
        // here too.
        EXPECT_EQ(GetParam(w.index), w.value);
    }
}

TEST(GeneratorRegistration, ASecondRegistrationIsRefused)
{
    StartGenerationModules();
    // The counts are taken after the first start-up, so a call that returned false but still added
    // entries would show.
    const int weights = g_namedWeights.Count();
    const int motives = Motives().Count();
    EXPECT_FALSE(InitGenGroup());
    EXPECT_FALSE(InitGenTactics());
    EXPECT_EQ(g_namedWeights.Count(), weights);
    EXPECT_EQ(Motives().Count(), motives);
    DropReports();
}

} // namespace
