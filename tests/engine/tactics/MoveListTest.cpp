/*
 * Checks the move list, which keeps one primary entry for each move, followed by extra entries for
 * weaker proposals of the same moves. Primary entries fill the positions from 0 to Count() - 1 and
 * the extras come directly after them, so many checks compare the whole sequence. The tests cover
 * adding, overflow, sorting, choosing and limiting moves, and then the optional details, which a
 * list copies and owns only after KeepDetails.
 */
#include "engine/tactics/MoveList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RegistrationTestSupport.h"

namespace {

uint32_t B(int p) { return MakeMove(p, BLACK); }
uint32_t W(int p) { return MakeMove(p, WHITE); }

// The entries as (move, value) from position 0 on, extra entries included.
std::vector<std::pair<uint32_t, double>> Entries(const MoveList& list)
{
    // Reading past Count() is intended here: the extras sit there, and their order is part of what
    // the tests pin down.
    std::vector<std::pair<uint32_t, double>> entries;
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        entries.emplace_back(list.Move(i), list.Value(i));
    return entries;
}

std::vector<uint32_t> Moves(const CellList& list)
{
    std::vector<uint32_t> moves;
    for (uint32_t move : list)
        moves.push_back(move);
    return moves;
}

// The single point serves as a marker, showing which detail ended up with which move.
MoveDetail DetailAt(int p)
{
    MoveDetail detail;
    detail.first.Add(p);
    return detail;
}

TEST(MoveList, ANewListIsEmpty)
{
    MoveList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ExtraCount(), 0);
    EXPECT_FALSE(list.OwnsDetails());
    EXPECT_EQ(list.Move(0), static_cast<uint32_t>(NO_MOVE));
    EXPECT_TRUE(list.Reason(MoveList::CAPACITY - 1).IsNull());
    // Both start with non-default values, so the checks show that a failed search resets them
    // instead of leaving them alone.
    MoveReason reason(70);
    double value = 9;
    list.GetReason(B(21), reason, &value);
    EXPECT_TRUE(reason.IsNull());
    EXPECT_EQ(value, 0.0);
}

TEST(MoveList, RepeatedProposalsKeepTheBestPrimaryAndTheRestAsExtras)
{
    // The 5 is primary until the 7 takes its place and pushes it to the extras; the 3 is lower and
    // goes straight to the extras.
    MoveList list;
    list.Add(B(21), 5, MoveReason(70));
    list.Add(B(21), 7, MoveReason(71));
    list.Add(B(21), 3, MoveReason(72));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ExtraCount(), 2);
    using E = std::vector<std::pair<uint32_t, double>>;
    EXPECT_EQ(Entries(list), (E{{B(21), 7}, {B(21), 5}, {B(21), 3}}));
    EXPECT_EQ(list.Reason(0).Motive(), 71);

    // An equal value keeps the earlier proposal primary.
    list.Add(B(21), 7, MoveReason(73));
    EXPECT_EQ(list.Reason(0).Motive(), 71);
    EXPECT_EQ(list.ExtraCount(), 3);

    // A new move goes in front of the extras; the extra it displaces moves to the end.
    list.Add(B(22), 1, MoveReason(74));
    EXPECT_EQ(Entries(list), (E{{B(21), 7}, {B(22), 1}, {B(21), 3}, {B(21), 7}, {B(21), 5}}));
    EXPECT_EQ(list.Count(), 2);

    // Move words differ by colour.
    list.Add(W(21), 2, MoveReason(75));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.ContainsMove(W(21)));
    EXPECT_FALSE(list.ContainsMove(W(22)));

    MoveReason reason;
    double value = 0;
    list.GetReason(B(21), reason, &value);
    EXPECT_EQ(reason.Motive(), 71);
    EXPECT_EQ(value, 7.0);
    // The value pointer may be null when only the reason is wanted.
    list.GetReason(B(22), reason, nullptr);
    EXPECT_EQ(reason.Motive(), 74);
}

TEST(MoveList, AFullListDropsOrOverwritesTheLastExtra)
{
    auto list = std::make_unique<MoveList>();
    // Black takes points 1 to 379 and the last entry is White's at point 1, so no move repeats and
    // all entries are primary. B(p) has the value p - 1.
    for (int i = 0; i < MoveList::CAPACITY; ++i)
        ASSERT_TRUE(list->Add(MakeMove(i % 379 + 1, i < 379 ? BLACK : WHITE), i, MoveReason()));
    // With no extra to give up, even the highest value so far is refused.
    EXPECT_FALSE(list->Add(W(50), 1000, MoveReason()));
    EXPECT_EQ(list->Count(), MoveList::CAPACITY);
    EXPECT_FALSE(list->ContainsMove(W(50)));

    // 379 primary entries and one extra: a further proposal takes the extra's place.
    list->Truncate(379);
    // B(1) already has the value 0, so -1 cannot replace it and becomes the extra.
    list->Add(B(1), -1, MoveReason(70));
    ASSERT_EQ(list->ExtraCount(), 1);
    EXPECT_TRUE(list->Add(W(50), 4, MoveReason(71)));
    EXPECT_EQ(list->Count(), MoveList::CAPACITY);
    EXPECT_EQ(list->ExtraCount(), 0);
    EXPECT_TRUE(list->ContainsMove(W(50)));

    // A proposal of a move already there still finds room by giving up the last extra.
    list->Truncate(378);
    list->Add(B(1), -1, MoveReason(70));
    list->Add(B(2), -1, MoveReason(70));
    ASSERT_EQ(list->Count() + list->ExtraCount(), MoveList::CAPACITY);
    // The 500 beats B(3)'s value of 2 and becomes primary at position 2. The old 2 must then be
    // kept as an extra, and it takes the last slot from B(2)'s -1.
    EXPECT_TRUE(list->Add(B(3), 500, MoveReason(72)));
    EXPECT_EQ(list->Count(), 378);
    EXPECT_EQ(list->ExtraCount(), 2);
    EXPECT_EQ(list->Value(2), 500.0);
    EXPECT_EQ(list->Value(MoveList::CAPACITY - 1), 2.0); // B(3)'s earlier proposal
}

TEST(MoveList, SortIsASelectionSortOverThePrimaryEntries)
{
    MoveList list;
    list.Add(B(1), 3, MoveReason(70));
    list.Add(B(2), 3, MoveReason(71));
    list.Add(B(3), 4, MoveReason(72));
    list.Add(B(1), 1, MoveReason(73)); // extra
    // Round one swaps B(3) with B(1), which puts B(1) behind B(2); round two then finds B(2) first
    // among the 3s. The extra keeps its place, and the reasons move with their entries.
    list.Sort();
    using E = std::vector<std::pair<uint32_t, double>>;
    // Among equal values the one at the lower position wins each round: the two 3s swap.
    EXPECT_EQ(Entries(list), (E{{B(3), 4}, {B(2), 3}, {B(1), 3}, {B(1), 1}}));
    EXPECT_EQ(list.Reason(1).Motive(), 71);
}

TEST(MoveList, BestMoves)
{
    struct Case
    {
        int minCount, maxCount;
        double threshold;
        std::vector<uint32_t> best;
    };
    // The values below rank the points in order: B(1) has 10, B(2) 8, B(3) 6, B(4) 4 and B(5) 2. A
    // threshold of 5 therefore admits three moves, and a minCount of 7 is cut to the five there
    // are.
    const Case cases[] = {
        {0, 5, 5, {B(1), B(2), B(3)}},
        {2, 5, 100, {B(1), B(2)}},     // minCount whatever the values
        {7, 10, 100, {B(1), B(2), B(3), B(4), B(5)}},
        {0, 2, -100, {B(1), B(2)}},    // never above maxCount
        {0, 5, 100, {}},
        {0, 0, -100, {}},
        {-3, -1, 100, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minCount << ' ' << c.maxCount << ' ' << c.threshold);
        MoveList list;
        const double values[] = {4, 10, 6, 2, 8};
        const int points[] = {4, 1, 3, 5, 2};
        for (int i = 0; i < 5; ++i)
            list.Add(B(points[i]), values[i], MoveReason());
        CellList best;
        list.GetBestMoves(best, c.minCount, c.maxCount, c.threshold);
        EXPECT_EQ(Moves(best), c.best);
        // Choosing moves leaves the list at its full length, unlike SelectBestMoves with
        // truncation.
        EXPECT_EQ(list.Count(), 5);
    }
}

TEST(MoveList, SelectBestMovesTruncatesToTheChosenMoves)
{
    MoveList list;
    list.KeepDetails();
    list.Add(B(1), 10, MoveReason(), nullptr);
    list.Add(B(2), 1, MoveReason(), nullptr);
    MoveDetail detail = DetailAt(40);
    list.Add(B(2), 0.5, MoveReason(), &detail);
    list.Add(B(3), 8, MoveReason(), &detail);
    CellList best;
    // With the last argument false the list keeps its three moves; only the next call shortens it.
    list.SelectBestMoves(best, 1, 3, 5, false);
    EXPECT_EQ(list.Count(), 3);
    // B(2) falls below the threshold and goes together with its extra. B(3) moves up to position 1
    // and must bring its detail along. The reused result list ends with just the two chosen moves,
    // so results do not pile up.
    list.SelectBestMoves(best, 1, 3, 5, true);
    EXPECT_EQ(Moves(best), (std::vector<uint32_t>{B(1), B(3)}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ExtraCount(), 0);
    ASSERT_NE(list.Detail(1), nullptr);
    EXPECT_TRUE(list.Detail(1)->first.Contains(40));
}

TEST(MoveList, LimitPerColourKeepsTheBestOfEachColourWithTheirDetails)
{
    MoveList list;
    list.KeepDetails();
    const struct
    {
        uint32_t move;
        double value;
    } proposals[] = {{B(1), 9}, {W(2), 3}, {B(3), 7}, {W(4), 5}, {W(5), 1}, {B(6), 8}};
    for (const auto& p : proposals)
    {
        // Each detail is marked with its move's point plus 100, so a detail that strayed to
        // another entry would show.
        MoveDetail detail = DetailAt(MovePoint(p.move) + 100);
        list.Add(p.move, p.value, MoveReason(), &detail);
    }

    // Limiting discards entries, so this case works on a copy and leaves the full list for the
    // next one.
    MoveList whiteOnly(list);
    const int noBlack[2] = {0, 2};
    whiteOnly.LimitPerColour(noBlack);
    EXPECT_EQ(Entries(whiteOnly), (std::vector<std::pair<uint32_t, double>>{{W(4), 5}, {W(2), 3}}));

    // Index 0 is Black's limit and index 1 White's: Black keeps 9 and 8 and loses 7, while White
    // keeps only 5. The result is in falling order of value.
    const int oneEach[2] = {2, 1};
    list.LimitPerColour(oneEach);
    ASSERT_EQ(Entries(list), (std::vector<std::pair<uint32_t, double>>{{B(1), 9}, {B(6), 8}, {W(4), 5}}));
    for (int i = 0; i < list.Count(); ++i)
    {
        ASSERT_NE(list.Detail(i), nullptr);
        EXPECT_TRUE(list.Detail(i)->first.Contains(MovePoint(list.Move(i)) + 100)) << i;
    }
}

TEST(MoveList, LimitPerColourDropsAMoveWithoutColour)
{
    DrainFailureReports();
    MoveList list;
    // This has the highest value and the limits leave room for it, so only its missing colour can
    // be the reason it goes. The drop leaves one failure report.
    list.Add(MakeMove(PASS_MOVE, EMPTY), 10, MoveReason());
    list.Add(B(1), 5, MoveReason());
    const int limits[2] = {5, 5};
    list.LimitPerColour(limits);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Move(0), B(1));
    EXPECT_EQ(DrainFailureReports(), 1);
}

TEST(MoveList, RestrictToMovesFollowsTheGivenOrderAndDropsDetails)
{
    MoveList list;
    list.KeepDetails();
    MoveDetail detail = DetailAt(30);
    list.Add(B(1), 1, MoveReason(70), &detail);
    list.Add(B(2), 2, MoveReason(71), &detail);
    list.Add(B(3), 3, MoveReason(72), &detail);
    list.Add(B(2), 1, MoveReason(73)); // extra: not carried over

    CellList wanted;
    wanted.Append(B(3));
    // Not in the list, since only Black proposed point 1; it is passed over without leaving a gap.
    wanted.Append(W(1));
    wanted.Append(B(1));
    list.RestrictToMoves(wanted);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<uint32_t, double>>{{B(3), 3}, {B(1), 1}}));
    EXPECT_EQ(list.Reason(0).Motive(), 72);
    EXPECT_FALSE(list.OwnsDetails());
    EXPECT_EQ(list.Detail(0), nullptr);

    CellList absent;
    absent.Append(W(7));
    // When no wanted move is present the list becomes empty; it does not fall back to its old
    // contents.
    list.RestrictToMoves(absent);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ExtraCount(), 0);
}

TEST(MoveList, DetailsAreCopiedOnlyWhenKept)
{
    MoveDetail detail = DetailAt(44);
    detail.blackFlag = 1;
    MoveReason reason;
    // The flag set here is meant to disagree with the detail, which has only the black one, to
    // show which of the two is stored.
    PackReason(reason, 70, 44, NO_MOVE, 45, false, false, true, 81);

    MoveList plain;
    plain.AddDetailed(B(44), detail, reason, 0.5);
    EXPECT_EQ(plain.Detail(0), nullptr);
    // The last argument of AddDetailed is a weight: one point plus one flag makes 2, times 0.5
    // gives 1.0.
    EXPECT_DOUBLE_EQ(plain.Value(0), 2.0 * 0.5); // one point, one flag
    const MoveReason& stored = plain.Reason(0);
    EXPECT_TRUE(stored.HasDetail());
    EXPECT_TRUE(stored.FlagFor(BLACK));
    EXPECT_FALSE(stored.FlagFor(WHITE)); // taken from the detail, not the given reason
    EXPECT_EQ(stored.Motive(), 70);
    EXPECT_EQ(stored.PointA(), 44);
    EXPECT_EQ(stored.PointC(), 45);
    EXPECT_EQ(stored.SecondMotive(), 81);

    MoveList kept;
    kept.Add(B(1), 1, MoveReason(), &detail); // before KeepDetails: no copy
    kept.KeepDetails();
    kept.AddDetailed(B(44), detail, reason, 1.0);
    EXPECT_EQ(kept.Detail(0), nullptr);
    ASSERT_NE(kept.Detail(1), nullptr);
    // The list holds its own copy, so the caller's detail may change or go out of scope
    // afterwards.
    EXPECT_NE(kept.Detail(1), &detail);
    EXPECT_EQ(kept.Detail(1)->first, detail.first);
    EXPECT_EQ(kept.Detail(1)->blackFlag, 0); // the flags live in the reason

    // A copy owns copies of the details.
    MoveList copy(kept);
    ASSERT_NE(copy.Detail(1), nullptr);
    EXPECT_NE(copy.Detail(1), kept.Detail(1));
    EXPECT_EQ(copy.Detail(1)->first, detail.first);
    EXPECT_EQ(Entries(copy), Entries(kept));

    kept.Truncate(0);
    EXPECT_EQ(kept.Count(), 0);
    EXPECT_EQ(kept.Detail(1), nullptr);
    kept.Add(B(2), 1, MoveReason());
    // The second entry fills position 1 again, where a detail stood before the truncation. It was
    // added without one, so the old detail must not reappear.
    kept.Add(B(3), 1, MoveReason());
    EXPECT_EQ(kept.Detail(1), nullptr);
}

TEST(MoveList, SwapAndAssignExchangeWholeLists)
{
    MoveList a;
    a.KeepDetails();
    MoveDetail detail = DetailAt(60);
    a.Add(B(1), 1, MoveReason(70), &detail);
    a.Add(B(1), 0, MoveReason(71));
    MoveList b;
    b.Add(W(2), 2, MoveReason(72));

    // The extras and the ownership of details change sides with the entries, so the list that had
    // details no longer owns any.
    a.Swap(b);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Move(0), W(2));
    EXPECT_FALSE(a.OwnsDetails());
    EXPECT_EQ(b.ExtraCount(), 1);
    ASSERT_NE(b.Detail(0), nullptr);
    EXPECT_TRUE(b.OwnsDetails());

    // Unlike the swap, assignment duplicates the details: both lists then have one at position 0,
    // at different addresses, and neither depends on the other's lifetime.
    a = b;
    EXPECT_EQ(Entries(a), Entries(b));
    ASSERT_NE(a.Detail(0), nullptr);
    EXPECT_NE(a.Detail(0), b.Detail(0));
}

}
