/*
 * Checks how motive ids map to names and how those names become the text of a move's reason. The
 * first two tests fill a MotiveTable of their own, to pin down misses, repeated ids and the full
 * table. The last two use the shared registrations, which StartTestRegistrations must have made
 * before any name is looked up.
 */
#include "engine/tactics/MotiveTable.h"

#include <gtest/gtest.h>

#include <memory>

#include "RegistrationTestSupport.h"
#include "board/BoardContext.h"

namespace {

TEST(MotiveTable, LookupsFindTheFirstEntryAndLeaveTheNameOnAMiss)
{
    auto table = std::make_unique<MotiveTable>();
    // Starts non-empty so that a miss that cleared the name would be noticed.
    WideString name(u"unchanged");
    EXPECT_FALSE(table->GetName(64, name));
    EXPECT_EQ(name, u"unchanged");

    ASSERT_TRUE(table->Register(64, u"NullMotive"));
    ASSERT_TRUE(table->Register(65, u"Dame"));
    EXPECT_TRUE(table->GetName(65, name));
    EXPECT_EQ(name, u"Dame");
    EXPECT_FALSE(table->GetName(66, name));
    EXPECT_EQ(name, u"Dame");
}

TEST(MotiveTable, FullTableAndRepeatedIdsAreRefused)
{
    // Clears reports left by earlier tests; the counts below must come from this test alone.
    DrainFailureReports();
    auto table = std::make_unique<MotiveTable>();
    ASSERT_TRUE(table->Register(64, u"First"));
    EXPECT_FALSE(table->Register(64, u"Again"));
    EXPECT_EQ(table->Count(), 1);
    WideString name;
    ASSERT_TRUE(table->GetName(64, name));
    EXPECT_EQ(name, u"First");
    EXPECT_EQ(DrainFailureReports(), 1);

    // Id 64 already holds index 0, so index k receives id 1000 + k and the last index holds 1000 +
    // CAPACITY - 1, as checked below.
    for (int id = 1; table->Count() < MotiveTable::CAPACITY; ++id)
        ASSERT_TRUE(table->Register(1000 + id, u"Filler"));
    // Id 999 has not been used, so the refusal is due to the full table and not to a repeated id.
    EXPECT_FALSE(table->Register(999, u"Overflow"));
    EXPECT_EQ(table->Count(), MotiveTable::CAPACITY);
    EXPECT_FALSE(table->GetName(999, name));
    EXPECT_EQ(table->IdAt(MotiveTable::CAPACITY - 1), 1000 + MotiveTable::CAPACITY - 1);
    // The earlier drain reset the count, so this one report is the overflow's; the failed lookup
    // of 999 adds none.
    EXPECT_EQ(DrainFailureReports(), 1);
}

TEST(MotiveTable, NamesOfTheGeneralAndFullBoardMotives)
{
    ASSERT_TRUE(StartTestRegistrations());
    const struct
    {
        int id;
        const char16_t* name;
    } names[] = {
        {64, u"NullMotive"},          {65, u"Dame"},
        {66, u"EndOfGame"},           {67, u"AvoidEmptyTriangle1"},
        {68, u"AvoidEmptyTriangle2"}, {69, u"AvoidKoOnLine1"},
        {70, u"Bamboo"},              {71, u"JumpNotExtend"},
        {72, u"ThreatNotAtari"},      {73, u"ApproachMove"},
        {74, u"KoThreat"},            {75, u"KoThreatMove"},
        {76, u"LocalReply"},          {77, u"DeadReply"},
        {78, u"BruteForce"},          {79, u"CopyFromTree"},
        {80, u"KillerHeuristic1"},    {81, u"KillerHeuristic2"},
        {82, u"KillerResponse1"},     {83, u"KillerResponse2"},
        {84, u"StoreSearchLevel"},    {768, u"Mivorel"},
        {769, u"PassIfFewMoves"},     {770, u"Proximity"},
        {771, u"TakeCoupon"},
    };
    for (const auto& n : names)
    {
        WideString name;
        EXPECT_TRUE(GetMotiveName(n.id, name)) << n.id;
        EXPECT_EQ(name, n.name) << n.id;
    }
    // Ties the constants used in code to the registered ids, so renumbering one side alone fails
    // here.
    EXPECT_EQ(motive::StoreSearchLevel, 84);
    EXPECT_EQ(motive::TakeCoupon, 771);
}

TEST(MotiveTable, ReasonTexts)
{
    ASSERT_TRUE(StartTestRegistrations());
    SetCurrentBoardSize(19);
    auto at = [](int column, int row) { return MakePoint(column, row); };
    // Each row gives the reason, the text the caller already has, whether to trim, and the
    // expected result. Unset points are left out without a stray comma, so KoThreat reads the same
    // with its point in the second or third place. Trimming removes the closing digit from both
    // motive names.
    const struct
    {
        MoveReason reason;
        const char16_t* before;
        bool trim;
        const char16_t* text;
    } cases[] = {
        {MoveReason(), u"", false, u"NullMotive"},
        {MoveReason(70, at(4, 4)), u"", false, u"Bamboo (D16)"},
        {MoveReason(73, at(1, 1), at(19, 19), at(10, 10)), u"", false, u"ApproachMove (A19, T1, K10)"},
        {MoveReason(74, NO_MOVE, NO_MOVE, at(3, 17)), u"", false, u"KoThreat (C3)"},
        {MoveReason(74, NO_MOVE, at(3, 17)), u"", false, u"KoThreat (C3)"},
        // An unregistered primary motive keeps the caller's text; an unregistered second
        // motive leaves a bare "+".
        {MoveReason(999), u"Prior", false, u"Prior"},
        {MoveReason(999, at(1, 1)), u"Prior", false, u"Prior (A19)"},
        {MoveReason(65, NO_MOVE, NO_MOVE, NO_MOVE, 999), u"", false, u"Dame+"},
        {MoveReason(80, NO_MOVE, NO_MOVE, NO_MOVE, 512), u"", false, u"KillerHeuristic1+Shape2"},
        {MoveReason(80, NO_MOVE, NO_MOVE, NO_MOVE, 512), u"", true, u"KillerHeuristic+Shape"},
        {MoveReason(67, at(2, 2)), u"", true, u"AvoidEmptyTriangle (B18)"},
    };
    for (const auto& c : cases)
    {
        // The text is both input and output, so each case needs a fresh one.
        WideString text(c.before);
        DescribeEvaluatedMove(c.reason, text, c.trim);
        EXPECT_EQ(text, c.text) << "motive " << c.reason.Motive() << " gave " << text;
    }
}

}
