/*
 * Checks that a move reason packed into two 32-bit words gives back its motives, points and flags,
 * and that the separate move detail weighs its three point sets correctly. PackReason writes the
 * fields and the accessors read them; the colour flags count only when the reason says it has a
 * detail. A detail keeps its own flag per colour next to the sets, and Value turns sets and flags
 * into one number.
 */
#include "engine/tactics/MoveReason.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MoveReason, NullReasonWords)
{
    MoveReason reason;
    // The word is 64 + (381 << 12) + (381 << 22): a 12-bit motive below two 10-bit points. The
    // second word repeats the 64 and one 381.
    EXPECT_EQ(reason.words[0], 0x5F57D040u);
    EXPECT_EQ(reason.words[1], 0x17D040u);
    EXPECT_TRUE(reason.IsNull());
    EXPECT_EQ(reason.Motive(), motive::NullMotive);
    EXPECT_EQ(reason.PointA(), NO_MOVE);
    EXPECT_EQ(reason.PointB(), NO_MOVE);
    EXPECT_EQ(reason.PointC(), NO_MOVE);
    EXPECT_EQ(reason.SecondMotive(), motive::NullMotive);
    EXPECT_FALSE(reason.HasDetail());
}

TEST(MoveReason, PackedFieldsReadBack)
{
    struct Fields
    {
        int motive, a, b, c;
        bool detail, black, white;
        int second;
    };
    // The last row sits at the limits of the signed fields: 2047 and -2048 end the 12-bit range,
    // 511 and -512 the 10-bit one, so a field spilling into its neighbour shows up here.
    const Fields cases[] = {
        {64, 381, 381, 381, false, false, false, 64},
        {903, 1, 379, 384, true, true, false, 768},
        {192, 382, 383, 20, true, false, true, 903},
        {-5, 0, 379, 1, true, true, true, -1}, // read back sign-extended
        {2047, 511, -512, -1, false, true, true, -2048},
    };
    for (const Fields& f : cases)
    {
        SCOPED_TRACE(testing::Message() << "motive " << f.motive);
        MoveReason reason;
        PackReason(reason, f.motive, f.a, f.b, f.c, f.detail, f.black, f.white, f.second);
        EXPECT_EQ(reason.Motive(), f.motive);
        EXPECT_EQ(reason.PointA(), f.a);
        EXPECT_EQ(reason.PointB(), f.b);
        EXPECT_EQ(reason.PointC(), f.c);
        EXPECT_EQ(reason.SecondMotive(), f.second);
        EXPECT_EQ(reason.HasDetail(), f.detail);
        EXPECT_EQ(reason.FlagFor(BLACK), f.detail && f.black);
        EXPECT_EQ(reason.FlagFor(WHITE), f.detail && f.white);
    }
}

TEST(MoveReason, PackingAndResetKeepTheUnusedHighBits)
{
    MoveReason reason;
    // A motive, a point and three flags take 12 + 10 + 3 = 25 bits of this word. The mask covers
    // the seven left over, raised here because a fresh reason has them clear.
    reason.words[1] |= 0xFE000000u;
    PackReason(reason, 70, 21, 22, 23, true, true, true, 65);
    EXPECT_EQ(reason.words[1] & 0xFE000000u, 0xFE000000u);
    EXPECT_EQ(reason.SecondMotive(), 65);
    reason.Reset();
    EXPECT_EQ(reason.words[0], MoveReason::NULL_WORD0);
    EXPECT_EQ(reason.words[1], 0xFE000000u | MoveReason::NULL_WORD1);
    // IsNull has to ignore the high bits, since words[1] differs from NULL_WORD1 here.
    EXPECT_TRUE(reason.IsNull());
}

TEST(MoveReason, DetailFlagsCountOnlyWithADetail)
{
    MoveReason reason;
    PackReason(reason, 70, 21, 381, 381, false, true, true, 64);
    EXPECT_FALSE(reason.FlagFor(BLACK));
    EXPECT_FALSE(reason.FlagFor(WHITE));

    PackReason(reason, 70, 21, 381, 381, true, true, false, 64);
    EXPECT_TRUE(reason.FlagFor(BLACK));
    EXPECT_FALSE(reason.FlagFor(WHITE));
    EXPECT_FALSE(reason.FlagFor(EITHER_COLOUR)); // any colour but Black reads White's flag
}

TEST(MoveDetail, ValueWeighsTheSetsAndTheFlags)
{
    struct Case
    {
        std::vector<int> first, second, third;
        uint8_t black, white;
        double value;
    };
    // A point weighs 1 in first, 0.5 in second and 0.25 in third, and each raised flag doubles the
    // sum. In the fifth row 23 adds 0.5, and 24 and 25 add 0.25 each, to the 2.0 of the first set,
    // giving 3.0.
    const Case cases[] = {
        {{}, {}, {}, 1, 1, 0.0},
        {{21}, {}, {}, 1, 1, 4.0},
        {{21}, {}, {}, 0, 0, 1.0},
        {{21}, {}, {}, 0, 1, 2.0},
        // Points already counted in an earlier set count once, at the earlier weight.
        {{21, 22}, {21, 23}, {21, 23, 24, 25}, 0, 0, 2.0 + 0.5 + 0.5},
        {{}, {40, 41}, {41}, 1, 0, 2.0 * 1.0},
        {{}, {}, {60, 61, 62}, 1, 1, 4.0 * 0.75},
    };
    for (const Case& c : cases)
    {
        MoveDetail detail;
        for (int p : c.first)
            detail.first.Add(p);
        for (int p : c.second)
            detail.second.Add(p);
        for (int p : c.third)
            detail.third.Add(p);
        detail.blackFlag = c.black;
        detail.whiteFlag = c.white;
        EXPECT_DOUBLE_EQ(detail.Value(), c.value);
    }
}

TEST(MoveDetail, MakeDisjointCopyAndClear)
{
    MoveDetail detail;
    detail.first.Add(21);
    detail.second.Add(21);
    detail.second.Add(22);
    detail.third.Add(21);
    detail.third.Add(22);
    detail.third.Add(23);
    detail.FlagFor(BLACK) = 1;
    // (1 + 0.5 + 0.25) * 2 = 3.5. MakeDisjoint drops only the repeats that Value passes over, so
    // the number must not move.
    double value = detail.Value();
    detail.MakeDisjoint();
    EXPECT_EQ(detail.first.Count(), 1);
    EXPECT_TRUE(detail.second.Contains(22));
    EXPECT_EQ(detail.second.Count(), 1);
    EXPECT_TRUE(detail.third.Contains(23));
    EXPECT_EQ(detail.third.Count(), 1);
    EXPECT_DOUBLE_EQ(detail.Value(), value);

    // A copy keeps the sets; its flags are cleared because they travel in the reason.
    MoveDetail copy(detail);
    EXPECT_EQ(copy.first, detail.first);
    EXPECT_EQ(copy.second, detail.second);
    EXPECT_EQ(copy.third, detail.third);
    EXPECT_EQ(copy.FlagFor(BLACK), 0);
    EXPECT_EQ(copy.FlagFor(WHITE), 0);

    // Black's flag is still raised from before the copy, so both are set when Clear runs.
    detail.FlagFor(WHITE) = 1;
    detail.Clear();
    EXPECT_TRUE(detail.first.IsEmpty() && detail.second.IsEmpty() && detail.third.IsEmpty());
    EXPECT_EQ(detail.blackFlag + detail.whiteFlag, 0);
    EXPECT_EQ(detail.Value(), 0.0);
}

}
