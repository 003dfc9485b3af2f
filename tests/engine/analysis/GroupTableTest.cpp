// The group table: look-ups by point, the groups near a group, joining and giving up groups,
// status bounds, and the table's invariants over random sequences of those operations.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/EvaluatorTactics.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MoveReason.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"

namespace {

// A position with its groups: in the diagram a lower-case letter is a stone of the group of
// that letter (a to h black, p to w white), the upper-case letter an empty point of the
// group, '.' an empty point of no group. Groups are made in alphabetical order.
class GroupTableTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the modules are started before Build makes a board
    // or a group.
    void SetUp() override
    {
        StartAnalysisModules();
    }
    void TearDown() override
    {
        // The table was built on a reference to the board, so it is destroyed before the board.
        m_table.reset();
        m_board.reset();
        // The current board size is global and outlives the fixture, so it is put back to 19 for
        // whatever test runs next.
        SetCurrentBoardSize(19);
    }

    // Replaces the board, the table and the letters used by the diagram. The diagram must be
    // square, with at least as many cells in a row as there are rows. Pointers taken from an
    // earlier Build must not be used afterwards.
    void Build(const char* diagram)
    {
        std::istringstream text(diagram);
        std::string line;
        std::vector<std::string> rows;
        while (std::getline(text, line))
        {
            // Splitting at white space drops the indentation, so diagrams can be indented freely.
            // Only the first character of a cell counts.
            std::istringstream cells(line);
            std::string row, cell;
            while (cells >> cell)
                row += cell[0];
            // The raw strings begin and end with lines that hold no cells. Counting those would
            // make the board too large.
            if (!row.empty())
                rows.push_back(row);
        }
        const int n = static_cast<int>(rows.size());
        SetCurrentBoardSize(n);
        // The old table goes before the board it refers to is replaced.
        m_table.reset();
        m_board = std::make_unique<MivoBoard>(GameSettings(n, 0, 6.5, 0));
        m_table = std::make_unique<GroupTable>(*m_board);
        // The map iterates in letter order, which is what makes the groups in alphabetical order.
        // Creation order matters: it fixes the order of the list and which group holds a shared
        // point.
        std::map<char, PointSet> areas;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                const char ch = rows[r][c];
                // Points take the column first and count from one, so the fourth row's sixth cell
                // is MakePoint(6, 4).
                const int p = MakePoint(c + 1, r + 1);
                if (ch == '.')
                    continue;
                // Both cases share one key, so stones and empty points of a letter end up in the
                // same area.
                const char group = static_cast<char>(std::tolower(ch));
                if (std::islower(ch))
                    m_board->SetupStone(group < 'p' ? BLACK : WHITE, p);
                // Every letter adds its point to the area, while only a lower-case one also puts a
                // stone on the board.
                areas[group].Add(p);
            }
        for (const auto& [letter, area] : areas)
            m[letter] = Make(letter < 'p' ? BLACK : WHITE, area);
    }

    // Builds a group without a tactics manager, so no life or escape question can be answered
    // while it is first classified. Tests that need answers set tactics later and rebuild the
    // group.
    GroupRecord* Make(int colour, const PointSet& area)
    {
        auto record = std::make_unique<GroupRecord>(*m_board, nullptr, nullptr, nullptr, colour, MergeReason::NotMerged, -1);
        record->SetAreaSets(area, PointSet(), PointSet(), true, false);
        // The table takes ownership. The raw pointer handed back stays good only while the table,
        // or a group that took the record as a member, keeps it.
        return m_table->Insert(std::move(record));
    }

    // The letter of a made group, '?' for another one, '-' for none.
    char Letter(const GroupRecord* g) const
    {
        if (!g)
            return '-';
        // Compares addresses only. A record made by a join is not in the map, so it shows as '?',
        // even when its members have letters.
        for (const auto& [letter, record] : m)
            if (record == g)
                return letter;
        return '?';
    }

    // Keeps the order of the list, so a comparison with a string checks the order as well as the
    // members.
    std::string Letters(const std::vector<GroupRecord*>& groups) const
    {
        std::string out;
        for (const GroupRecord* g : groups)
            out += Letter(g);
        return out;
    }

    // GroupAt at every point as a picture.
    std::string IndexPicture()
    {
        // The picture starts with a line break because the expected raw strings do. Rows are the
        // outer loop, so it reads like the diagram.
        const int n = m_board->Size();
        std::string out = "\n";
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
            {
                out += Letter(m_table->GroupAt(MakePoint(c, r)));
                out += c < n ? " " : "\n";
            }
        return out;
    }

    // Declared before the table, so that the table is also destroyed first when no TearDown has
    // run.
    std::unique_ptr<MivoBoard> m_board;
    std::unique_ptr<GroupTable> m_table;
    // Does not own the records; the table or a joined group does.
    std::map<char, GroupRecord*> m;
};

// Checks the look-up by point in three settings: an enclosed empty point, two groups that claim
// the same points, and two tables that trade their contents.
TEST_F(GroupTableTest, TheIndexAnswersEnclosedPointsAndTheLaterGroupWhereTwoMeet)
{
    Build(R"(
        . . . . . . .
        . a a a . . .
        . a A a . . .
        . a a a . p .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    EXPECT_EQ(IndexPicture(), R"(
- - - - - - -
- a a a - - -
- a a a - - -
- a a a - p -
- - - - - - -
- - - - - - -
- - - - - - -
)");
    // Of two groups claiming a point the one made later holds it, whatever the order they
    // entered the table in.
    PointSet claim;
    // The claim takes one empty point of a's area and White's only stone, so the new groups
    // compete with older ones on both.
    claim.Add(MakePoint(3, 3));
    claim.Add(MakePoint(6, 4));
    // Creation, not insertion, decides the rank. The two records are made in one order and
    // inserted in the other to tell the two apart.
    auto earlier = std::make_unique<GroupRecord>(*m_board, nullptr, nullptr, nullptr, WHITE, 1, -1);
    auto later = std::make_unique<GroupRecord>(*m_board, nullptr, nullptr, nullptr, WHITE, 1, -1);
    // The areas are assigned directly, without SetAreaSets, and before Insert, so the records
    // already claim their points when they enter the table.
    earlier->area = claim;
    later->area = claim;
    GroupRecord* laterRecord = m_table->Insert(std::move(later));
    EXPECT_EQ(m_table->GroupAt(MakePoint(3, 3)), laterRecord);
    m_table->Insert(std::move(earlier));
    EXPECT_EQ(m_table->GroupAt(MakePoint(3, 3)), laterRecord);
    EXPECT_EQ(m_table->GroupAt(MakePoint(6, 4)), laterRecord);
    // Points outside the claim keep their old group, so overlapping groups are resolved point by
    // point.
    EXPECT_EQ(Letter(m_table->GroupAt(MakePoint(2, 3))), 'a');
    EXPECT_TRUE(m_table->AllNeighboursGrouped(MakePoint(3, 3)));
    // Of the neighbours of (6, 6) none is grouped, whereas (6, 5) touches White's stone at (6, 4).
    EXPECT_TRUE(m_table->NoNeighbourGrouped(MakePoint(6, 6)));
    EXPECT_FALSE(m_table->NoNeighbourGrouped(MakePoint(6, 5)));

    // Swapping hands the records over; both sides look up afresh.
    GroupTable other(*m_board);
    // This look-up makes the empty table answer once before the swap. An index kept from it would
    // give wrong answers afterwards.
    EXPECT_EQ(other.GroupAt(MakePoint(2, 2)), nullptr);
    m_table->Swap(other);
    EXPECT_EQ(m_table->GroupAt(MakePoint(2, 2)), nullptr);
    EXPECT_TRUE(m_table->Indexed().IsEmpty());
    EXPECT_EQ(other.GroupAt(MakePoint(2, 2)), m['a']);
    // Swapping back must restore the first answers, so nothing may be lost in either direction.
    m_table->Swap(other);
    EXPECT_EQ(m_table->GroupAt(MakePoint(2, 2)), m['a']);
    EXPECT_EQ(other.GroupAt(MakePoint(2, 2)), nullptr);
}

// In the first diagram the empty group points (1, 3), (2, 3) and (2, 4) have only grouped
// neighbours, so none counts. In the second, (2, 3) touches the ungrouped (3, 3) and is the only
// one; stones at the border do not count.
TEST_F(GroupTableTest, TheFreeEdgeIsTheGroupedEmptyPointsNextToUngroupedOnes)
{
    struct Case
    {
        const char* diagram;
        int count;
    } cases[] = {
        {". . . . .\na a a . .\nA A a . .\na A a . .\na a a . .\n", 0},
        {". . . . .\na a a . .\na A . . .\na a a . .\n. . . . .\n", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.diagram);
        Build(c.diagram);
        PointSet edge;
        EXPECT_EQ(m_table->FreeEdgeOfGroups(&edge), c.count);
        // The set is optional: without it the count is the same.
        EXPECT_EQ(m_table->FreeEdgeOfGroups(nullptr), c.count);
        EXPECT_EQ(edge.Contains(MakePoint(2, 3)), c.count == 1);
    }
}

// Walks outward from group a. A group of the same colour two steps off needs more than one point
// on the ring, three steps off only the other colour counts, and at four steps the walk has ended.
TEST_F(GroupTableTest, NearbyGroupsGrowRingsAndCountTheOwnColourOnlyWhenItIsClose)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        // Handed to NearbyGroups, which then stops after the first ring that finds a group.
        bool limit;
        // The letters of the groups found, in the order NearbyGroups returns them.
        const char* expected;
    };
    const Case cases[] = {
        {"groups on the border and two steps off", R"(
            . . . . . . .
            . . . . . . .
            . . . . q . .
            . p a . . . .
            . . b . . . .
            . . . . . . .
            . . . . . . .
        )", false, "bpq"},
        {"with the limit the first ring that finds a group ends the walk", R"(
            . . . . . . .
            . . . . . . .
            . . . . q . .
            . p a . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", true, "p"},
        {"a group of its own kind two steps off meets the ring at one point", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . a . b . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        )", false, ""},
        {"at three points of the second ring it is near", R"(
            . . . . . . .
            . . . . . . .
            . . . b . . .
            . . a . b . .
            . . . b . . .
            . . . . . . .
            . . . . . . .
        )", false, "b"},
        {"three steps off only another colour counts", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            a . . b . . .
            . . p . . . .
            . . . . . . .
            . . . . . . .
        )", false, "p"},
        {"four steps off nothing is near", R"(
            . . . . . . .
            . . . . . . .
            . . . . . . .
            a . . . . . .
            . . . p . . .
            . . . . . . .
            . . . . . . .
        )", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.diagram);
        // A new list for each case, so nothing found for an earlier diagram can slip into the
        // comparison.
        std::vector<GroupRecord*> near;
        m_table->NearbyGroups(*m['a'], c.limit, near);
        EXPECT_EQ(Letters(near), c.expected);
    }
}

// A change spreads in two stages. MarkChanged sets changed on the group itself but only
// changePending on its neighbours; FoldChanges turns pending into changed and reports whether
// there was any.
TEST_F(GroupTableTest, AChangeReachesTheNearbyGroupsAtTheNextFold)
{
    Build(R"(
        . . . . .
        . a p . .
        . . . . .
        . . . . .
        . . . . q
    )");
    // Building the table may leave flags set. With all of them cleared, what follows comes from
    // the one MarkChanged call.
    for (const auto& g : m_table->Groups())
        g->changed = g->changePending = false;
    EXPECT_FALSE(m_table->FoldChanges());
    m_table->MarkChanged(*m['a']);
    EXPECT_TRUE(m['a']->changed);
    EXPECT_TRUE(m['p']->changePending);
    EXPECT_FALSE(m['p']->changed);
    // q stands six steps from a, outside the reach of the nearby walk, so it hears nothing of the
    // change.
    EXPECT_FALSE(m['q']->changePending);
    EXPECT_TRUE(m_table->FoldChanges());
    EXPECT_TRUE(m['p']->changed);
    EXPECT_FALSE(m['p']->changePending);
    // The fold used up the pending flags, so a second one has nothing to do. A loop that folds
    // until false can therefore end.
    EXPECT_FALSE(m_table->FoldChanges());
}

// Two stones with one empty point between them are joined on different rows. The gap joins the
// area only on the first or second line from an edge.
TEST_F(GroupTableTest, AJoinClosesOnePointGapsOfTheFirstTwoLinesOnly)
{
    struct Case
    {
        // On this board of seven rows, row 7 and row 1 are first lines, row 6 is a second line and
        // row 5 a third line, where the gap stays open.
        int row;
        bool closed;
    } cases[] = {{7, true}, {6, true}, {5, false}, {1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        std::string diagram;
        for (int r = 1; r <= 7; ++r)
            diagram += r == c.row ? ". . a . b . .\n" : ". . . . . . .\n";
        Build(diagram.c_str());
        GroupRecord* joined = m_table->JoinGroups({m['a'], m['b']}, MergeReason::TacticalConnected, true, false);
        EXPECT_EQ(joined->area.Contains(MakePoint(4, c.row)), c.closed);
        EXPECT_EQ(joined->mergeReason, MergeReason::TacticalConnected);
        // Two records leave the table and one enters. The old ones live on as members of the new
        // one, which now answers for their points.
        EXPECT_EQ(m_table->Count(), 1);
        EXPECT_EQ(joined->members.size(), 2u);
        EXPECT_TRUE(joined->members[0]->isMember && joined->members[1]->isMember);
        EXPECT_EQ(m_table->GroupAt(MakePoint(3, c.row)), joined);
    }
}

// Joins the ring of a with the dead stone inside it. The dead group's extension passes to the
// joined area where it is free, and the moyo marks near the dead stone are removed.
TEST_F(GroupTableTest, JoiningADeadGroupTakesItsFreeExtensionAndEndsTheMoyoAroundIt)
{
    Build(R"(
        . . . . . . .
        . a a a a . .
        . a . A a . .
        . a . p a . .
        . a a a a . .
        . . . . . . b
        . . . . . b b
    )");
    GroupRecord* dead = m['p'];
    dead->status = GroupStatus::Dead;
    // The extension is filled by hand with two free points inside the ring and one point held by
    // b, which the join has to leave out.
    dead->extension.Add(MakePoint(3, 3));
    dead->extension.Add(MakePoint(3, 4));
    dead->extension.Add(MakePoint(6, 7)); // b's point: not free
    // Marks the extension as computed, so the points put in by hand are used. A fresh computation
    // for a dead group would give an empty set.
    dead->cached |= GroupRecord::ExtensionDone;
    m['b']->area.Add(MakePoint(6, 7));
    // Remove hands the record back and Insert returns it to the table, now with its edited area.
    m_table->Insert(m_table->Remove(m['b']));
    // This point lies directly above the dead stone, the other one in the far corner, six steps
    // away. Only the near mark may disappear.
    const int moyoPoint = MakePoint(4, 3);
    const int farMoyo = MakePoint(1, 7);
    m_board->SetStateBits(moyoPoint, EvalMark::Walked);
    m_board->SetStateBits(farMoyo, EvalMark::Walked);
    m['a']->moyo.Add(moyoPoint);

    GroupRecord* joined = m_table->JoinGroups({m['a'], dead}, MergeReason::AdjToDeadGroup, false, false);
    EXPECT_TRUE(joined->area.Contains(MakePoint(3, 3)));
    EXPECT_TRUE(joined->area.Contains(MakePoint(3, 4)));
    EXPECT_FALSE(joined->area.Contains(MakePoint(6, 7)));
    EXPECT_FALSE(joined->moyo.Contains(moyoPoint));
    EXPECT_TRUE(m_board->LacksStateBits(moyoPoint, EvalMark::Walked));
    EXPECT_FALSE(m_board->LacksStateBits(farMoyo, EvalMark::Walked)) << "two steps around the dead group only";
    EXPECT_EQ(joined->ownerColour, BLACK);
    // All four neighbours of the stone now lie in the joined area. One of them, (3, 4), came in
    // only through the dead group's extension.
    EXPECT_TRUE(joined->interior.Contains(MakePoint(4, 4))) << "the dead stone is inside";
}

// With the last argument true the join is only recorded: both groups stay in the table, and each
// owns a record of the joined group.
TEST_F(GroupTableTest, AJoinKeptAsCopiesLeavesTheRecordsAndGivesEachItsOwnCopy)
{
    Build(R"(
        . . . . .
        . a . b .
        . . . . .
        . . . . .
        . . . . .
    )");
    // Set before the join so that its classification finds a settled block. That alone makes the
    // joined group alive with the reason HasSafeBlock.
    m_board->SetBlockFlags(MakePoint(2, 2), EvalBlockFlag::Settled);
    GroupRecord* joined = m_table->JoinGroups({m['a'], m['b']}, MergeReason::TwoConnections, true, true);
    EXPECT_EQ(m_table->Count(), 2);
    EXPECT_EQ(m_table->GroupAt(MakePoint(2, 2)), m['a']);
    ASSERT_EQ(m['a']->joins.size(), 1u);
    ASSERT_EQ(m['b']->joins.size(), 1u);
    // The pointer returned is the record owned by the first group. The second group holds an equal
    // record at another address, so neither depends on the other's lifetime.
    EXPECT_EQ(m['a']->joins[0].get(), joined);
    EXPECT_NE(m['b']->joins[0].get(), joined);
    EXPECT_TRUE(m['b']->joins[0]->area == joined->area);
    EXPECT_TRUE(joined->isCopyOfJoin && m['b']->joins[0]->isCopyOfJoin);
    // The group has not become part of another one and keeps answering for its own points.
    EXPECT_FALSE(m['a']->isMember);
    EXPECT_EQ(joined->status, GroupStatus::Alive) << "classified all the same";
    EXPECT_EQ(joined->reason, StatusReason::HasSafeBlock);
}

// The join happens only when exactly one group is near and it has the same colour. A second
// neighbour prevents it, even one of the other colour, and so does a distance of two steps.
TEST_F(GroupTableTest, OnlyASingleNeighbourOfTheSameColourIsJoined)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        bool joined;
    } cases[] = {
        {"one group of the same colour", ". . . . .\n. a A b .\n. . . . .\n. . . . .\n. . . . .\n", true},
        {"one group of the other colour", ". . . . .\n. a A p .\n. . . . .\n. . . . .\n. . . . .\n", false},
        {"two groups", ". . . . .\n. a A b .\n. p . . .\n. . . . .\n. . . . .\n", false},
        {"a group of the same colour two steps off", ". . . . .\n. a . . .\n. . b . .\n. . . . .\n. . . . .\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.diagram);
        // The count differs between the diagrams, so it is taken after each Build. A join lowers
        // it by exactly one.
        const int before = m_table->Count();
        EXPECT_EQ(m_table->JoinWithSingleNeighbour(m['a'], MergeReason::OnlyNearbyGroup), c.joined);
        EXPECT_EQ(m_table->Count(), c.joined ? before - 1 : before);
        if (c.joined)
        {
            // Looked up by point, since m['a'] is now only a member and does not carry the reason
            // of the join.
            EXPECT_EQ(m_table->GroupAt(MakePoint(2, 2))->mergeReason, MergeReason::OnlyNearbyGroup);
        }
    }
}

// Shows both outcomes of GiveUpGroup. With a group nearby the dead one is joined to it and a new
// record comes back; with none in reach the same record stays in the table under the other owner.
TEST_F(GroupTableTest, AGroupGivenUpGoesToTheGroupsAroundItOrStaysAlone)
{
    Build(R"(
        . . . . . . .
        . a a a . . .
        . a p . b . .
        . a a . b . .
        . . . . . . .
        . . . . . . .
        . . . . . . s
    )");
    GroupRecord* dead = m['p'];
    // The first ring around p touches a on three sides, so the limited walk ends there. b, two
    // steps to the east, stays out of the join.
    GroupRecord* joined = m_table->GiveUpGroup(dead, StatusReason::CaptTacticsCaptured);
    ASSERT_NE(joined, dead);
    EXPECT_EQ(joined->mergeReason, MergeReason::AdjToDeadGroup);
    ASSERT_EQ(joined->members.size(), 2u) << "the limited walk stops at a";
    EXPECT_EQ(joined->members.back().get(), dead) << "the dead group joins last";
    EXPECT_EQ(dead->status, GroupStatus::Dead);
    // The dead record keeps its own colour, but its area now belongs to Black.
    EXPECT_EQ(dead->ownerColour, BLACK);
    EXPECT_EQ(dead->deadReason, StatusReason::CaptTacticsCaptured);
    EXPECT_EQ(m_table->GroupAt(MakePoint(3, 3)), joined);
    EXPECT_EQ(m_table->GroupAt(MakePoint(5, 3)), m['b']);

    GroupRecord* alone = m['s'];
    // The nearest group is five steps away, so nothing is joined and the record itself comes back.
    // Its owner still changes, and the result counts as an estimate.
    EXPECT_EQ(m_table->GiveUpGroup(alone, StatusReason::EachBlockDead), alone);
    EXPECT_EQ(alone->ownerColour, BLACK);
    EXPECT_TRUE(alone->isEstimate);
    EXPECT_EQ(m_table->GroupAt(MakePoint(7, 7)), alone);
}

// Covers both ways a join takes over what its parts know: the bounds are carried over while no
// part is alive, and an alive part replaces them.
TEST_F(GroupTableTest, JoinedGroupsInheritLifeOrTheBoundsOfTheirParts)
{
    Build(". . . . .\n. a . b .\n. . . . .\n. . . . .\n. . . . .\n");
    // One part has only a cap and the other only a floor. The joined group ends up with both, each
    // under a reason that says it came from the parts.
    m['a']->SetCap(GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled);
    m['b']->SetFloor(GroupStatus::Weak, StatusReason::LifeDeathIsDead);
    GroupRecord* joined = m_table->JoinGroups({m['a'], m['b']}, MergeReason::TwoConnections, true, false);
    EXPECT_EQ(joined->statusCap, GroupStatus::Unsettled);
    EXPECT_EQ(joined->capReason, StatusReason::MaxStatusOfSubs);
    EXPECT_EQ(joined->statusFloor, GroupStatus::Weak);
    EXPECT_EQ(joined->floorReason, StatusReason::MinStatusOfSubs);
    // The exact status is left to the classification; the test asks only that it stays between the
    // inherited bounds.
    EXPECT_GE(joined->status, GroupStatus::Weak);
    EXPECT_LE(joined->status, GroupStatus::Unsettled);

    Build(". . . . .\n. a . b .\n. . . . .\n. . . . .\n. . . . .\n");
    m['a']->SetStatus(GroupStatus::Alive, true, StatusReason::LotsOfEyeSpace);
    // Only a's life is an estimate, yet the joined group's life becomes one too.
    m['b']->SetStatus(GroupStatus::Alive, false, StatusReason::LotsOfEyeSpace);
    m['b']->SetCap(GroupStatus::Weak, StatusReason::LifeDeathIsDead);
    joined = m_table->JoinGroups({m['a'], m['b']}, MergeReason::TwoConnections, true, false);
    EXPECT_EQ(joined->status, GroupStatus::Alive) << "an alive member makes the group alive";
    EXPECT_EQ(joined->reason, StatusReason::SubIsAlive);
    EXPECT_TRUE(joined->isEstimate) << "one alive member was an estimate";
    // Zero means no cap. The cap of b is not passed on, because it would contradict the life taken
    // from a.
    EXPECT_EQ(joined->statusCap, 0);
}

// Copying a table has to copy everything its records own. A shared member, join or life question
// would let a change in one table show up in the other.
TEST_F(GroupTableTest, ACopyOwnsCopiesOfItsMembersJoinsAndLifeQuestions)
{
    Build(". . . . .\n. a . b .\n. . . . .\n. . . c .\n. . . . .\n");
    GroupRecord* joined = m_table->JoinGroups({m['a'], m['b']}, MergeReason::TwoConnections, false, false);
    // Kept as copies, this second join leaves joined and c in the table and gives joined an entry
    // in its joins, which the copy must duplicate.
    m_table->JoinGroups({joined, m['c']}, MergeReason::TwoConnections, false, true);
    joined->lifeProblem = std::make_unique<LifeProblem>();
    joined->lifeProblem->innerArea = joined->area;
    // The second question is left out on purpose, to see that an absent one stays absent in the
    // copy.
    joined->lifeProblem3 = std::make_unique<LifeProblem>();

    const GroupTable copy(*m_table);
    ASSERT_EQ(copy.Count(), 2);
    // c was created before the joined record, so the joined record is the second in the list.
    const GroupRecord& twin = *copy.Groups()[1];
    ASSERT_EQ(twin.Sequence(), joined->Sequence()) << "the copy keeps the order";
    ASSERT_EQ(twin.members.size(), 2u);
    EXPECT_NE(twin.members[0].get(), joined->members[0].get());
    EXPECT_TRUE(twin.members[0]->area == joined->members[0]->area);
    ASSERT_EQ(twin.joins.size(), 1u);
    EXPECT_NE(twin.joins[0].get(), joined->joins[0].get());
    ASSERT_TRUE(twin.lifeProblem && twin.lifeProblem3);
    EXPECT_FALSE(twin.lifeProblem2);
    EXPECT_NE(twin.lifeProblem.get(), joined->lifeProblem.get());
    EXPECT_TRUE(twin.lifeProblem->innerArea == joined->area);

    // A new classification asks its questions afresh.
    PointSet more = joined->area;
    // One more point makes the area a different one, so the call below is a real rebuild that
    // drops the life questions.
    more.Add(MakePoint(2, 1));
    joined->SetAreaSets(more, PointSet(), PointSet(), true, false);
    EXPECT_FALSE(joined->lifeProblem || joined->lifeProblem3);
    EXPECT_TRUE(twin.lifeProblem) << "the copy keeps its own";
}

// SetStatus forces a status into the bounds and records the reason of whatever decided it. A bound
// of zero is no bound.
TEST_F(GroupTableTest, StatusesKeepToTheCapAndTheFloor)
{
    Build(". . . . .\n. a . . .\n. . . . .\n. . . . .\n. . . . .\n");
    GroupRecord& g = *m['a'];
    struct Case
    {
        // Ko passes a cap of Unsettled unchanged but is lowered by a cap of Quarter. In the last
        // case the cap Weak lies below the floor Unsettled, and the floor wins.
        int cap, floor, status, expected, expectedReason;
    } cases[] = {
        {0, 0, GroupStatus::Alive, GroupStatus::Alive, 1},
        {GroupStatus::Unsettled, 0, GroupStatus::Alive, GroupStatus::Unsettled, 2},
        {GroupStatus::Unsettled, 0, GroupStatus::Ko, GroupStatus::Ko, 1},
        {GroupStatus::Quarter, 0, GroupStatus::Ko, GroupStatus::Quarter, 2},
        {0, GroupStatus::KoOrDead, GroupStatus::Weak, GroupStatus::KoOrDead, 3},
        {GroupStatus::Weak, GroupStatus::Unsettled, GroupStatus::Alive, GroupStatus::Unsettled, 3},
    };
    for (const Case& c : cases)
    {
        g.statusCap = c.cap;
        // Reason 1 comes with the status, 2 with the cap and 3 with the floor, so the expected
        // reason shows which of them decided.
        g.capReason = 2;
        g.statusFloor = c.floor;
        g.floorReason = 3;
        g.SetStatus(c.status, false, 1);
        EXPECT_EQ(g.status, c.expected) << c.cap << " " << c.floor << " " << c.status;
        EXPECT_EQ(g.reason, c.expectedReason) << c.cap << " " << c.floor << " " << c.status;
    }
    g.statusCap = g.statusFloor = 0;
    g.SetStatus(GroupStatus::Weak, true, 1);
    // A floor above the current status raises it at once, takes over the reason and returns true.
    // The lower floor tried next changes nothing and returns false.
    EXPECT_TRUE(g.SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled));
    EXPECT_EQ(g.reason, StatusReason::LifeDeathUnsettled);
    EXPECT_FALSE(g.SetFloor(GroupStatus::Quarter, StatusReason::LifeDeathUnsettled));
}

// The reason matters, not just the status: life by Seki removes the Unsafe flag from the group's
// only block, while life by eye space leaves all three flags standing.
TEST_F(GroupTableTest, ASingleBlockAliveBySekiIsNoLongerTacticallyFlagged)
{
    Build(". . . . .\n. a . . .\n. . . . .\n. . . . .\n. . . . .\n");
    const int stone = MakePoint(2, 2);
    for (int reason : {StatusReason::LotsOfEyeSpace, StatusReason::Seki})
    {
        // Set again for each reason, since SetStatus may have removed one.
        m_board->SetBlockFlags(stone, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::Dead);
        m['a']->SetStatus(GroupStatus::Alive, false, reason);
        // The mask keeps other block flags out of the comparison. The value 0x7 is Unsafe, Weak
        // and Dead together.
        EXPECT_EQ(m_board->BlockFlags(stone) & EvalBlockFlag::All,
                  reason == StatusReason::Seki ? uint32_t(EvalBlockFlag::Weak | EvalBlockFlag::Dead) : 0x7u);
    }
}

// The eye space is computed afresh from the group's own points alone: the extension is taken
// as computed and empty.
void WithoutExtension(GroupRecord& g)
{
    g.extension.Clear();
    // An assignment, not an added bit: it drops every other computed mark, including the one of
    // the eye space, so that gets computed again.
    g.cached = GroupRecord::ExtensionDone;
}

TEST_F(GroupTableTest, AGroupExtendsBeyondItsAreaUnlessItIsDead)
{
    Build(". . . . . . .\n. . . . . . .\n. . . . . . .\n. . . a . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n");
    GroupRecord& g = *m['a'];
    // Results are kept once computed. Clearing the marks makes the next call work from the present
    // state.
    g.cached = 0;
    const PointSet extension = g.Extension();
    EXPECT_TRUE(extension.NotEmpty());
    EXPECT_FALSE(extension.Overlaps(g.area));
    // Without this the call below would return the extension computed before the status changed.
    g.cached = 0;
    g.status = GroupStatus::Dead;
    EXPECT_TRUE(g.Extension().IsEmpty());
}

// Checks that the opponent's extension is always subtracted from the weak liberties, and that the
// group is classified again only when the caller asks for it.
TEST_F(GroupTableTest, LibertiesTheOpponentExtendsIntoAreTakenWithoutAClassificationWhenNotAsked)
{
    const char* diagram = R"(
        . . . . . . .
        . . . . . . .
        a A A A . . .
        a A A A p . .
        a a a a . . .
        . . . . . . .
        . . . . . . .
    )";
    for (bool classify : {false, true})
    {
        SCOPED_TRACE(classify);
        // Each round changes flags, liberties and status, so the second one needs a fresh
        // position.
        Build(diagram);
        GroupRecord& black = *m['a'];
        GroupRecord& white = *m['p'];
        // The black stones can be captured: their liberties in the area are weak.
        m_board->SetBlockFlags(MakePoint(1, 3), EvalBlockFlag::Unsafe);
        // Rebuilt after the flag is set, because the weak liberties read below depend on it. No
        // classification is asked for here.
        black.SetAreaSets(black.area, black.area, black.moyo, false, false);
        white.status = GroupStatus::Alive;
        white.cached = 0;
        const PointSet whiteExtension = white.Extension();
        const PointSet weak = black.weakLiberties;
        // Worked out before the call, as the set that should be left. The assertion below makes
        // sure something is taken away, or the test would prove nothing.
        const PointSet kept = PointSet::Minus(weak, whiteExtension);
        ASSERT_NE(kept, weak) << "the white stone extends into the black area";
        // A status the classification would not give these stones.
        black.status = GroupStatus::Alive;
        // Serves as a marker: if Seki is still there after the call, no classification has run.
        black.reason = StatusReason::Seki;
        m_table->RemoveContestedLiberties(classify);
        EXPECT_EQ(black.weakLiberties, kept);
        EXPECT_EQ(black.reason == StatusReason::Seki, !classify);
    }
}

// MarkSoftPoints adds to a group's moyo the area points next to the other side's secure points. A
// protected liberty is left out, and a dead group gets no soft points at all.
TEST_F(GroupTableTest, TheOpponentsSecurePointsSoftenTheAreaNextToThemExceptAProtectedLiberty)
{
    const char* diagram = R"(
        . . . . . . .
        . . . . . . .
        a A A A . p .
        a A A A . . .
        a a a a . . .
        . . . . . . .
        . . . . . . .
    )";
    struct Case
    {
        const char* name;
        bool protectedLiberty;
        bool dead;
        bool soft;
    };
    const Case cases[] = {
        {"an area point next to the white extension", false, false, true},
        {"the same point as a protected liberty of Black", true, false, false},
        {"a dead group's area", false, true, false},
    };
    // The easternmost area point of that row. The point after it, p + 1, lies between it and the
    // white stone.
    const int p = MakePoint(4, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(diagram);
        GroupRecord& black = *m['a'];
        GroupRecord& white = *m['p'];
        white.status = GroupStatus::Alive;
        // The status was set by hand after the group was built, so the extension has to be
        // computed again.
        white.cached = 0;
        ASSERT_TRUE(white.Extension().Contains(p + 1));
        black.status = c.dead ? GroupStatus::Dead : GroupStatus::Weak;
        if (c.protectedLiberty)
            m_board->SetStateBits(p, ProtectedMark(BLACK));
        // Emptied so that whatever is found afterwards was put there by MarkSoftPoints.
        black.moyo.Clear();
        m_table->MarkSoftPoints();
        EXPECT_EQ(black.moyo.Contains(p), c.soft);
        if (c.dead)
        {
            EXPECT_TRUE(black.moyo.IsEmpty());
        }
    }
}

// The stone on row 17 is on the third line from the bottom and has nine free columns on each side,
// so both extensions are open. The stone on row 8 is too far from every edge for either.
TEST_F(GroupTableTest, AStoneOnTheThirdLineCanExtendAlongAnOpenEdge)
{
    std::string diagram;
    for (int row = 1; row <= 19; ++row)
        diagram += row == 17 ? ". . . . . . . . . a . . . . . . . . .\n"
                   : row == 8 ? ". . . . . . . . . b . . . . . . . . .\n"
                              : ". . . . . . . . . . . . . . . . . . .\n";
    Build(diagram.c_str());
    GroupRecord& low = *m['a'];
    // Forgets what the classification in Build computed, so the direct call below does the work
    // again.
    low.cached = 0;
    low.ComputeEdgeExtensions();
    EXPECT_TRUE(low.canExtendSideA && low.canExtendSideB);
    GroupRecord& high = *m['b'];
    high.cached = 0;
    high.ComputeEdgeExtensions();
    EXPECT_FALSE(high.canExtendSideA || high.canExtendSideB) << "far from the edge";
}

// The area has three empty points. (3, 3) is enclosed, (4, 4) has two black neighbours, and (5, 3)
// has one black neighbour and the white stone below it, so only the first two become eye space.
TEST_F(GroupTableTest, EyeSpaceTakesTheBoundaryPointsTheOutsideDoesNotPressOn)
{
    Build(R"(
        . . . . . . .
        . a a a . . .
        . a A a A . .
        . a a A p . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    GroupRecord& g = *m['a'];
    ASSERT_TRUE(g.area.Contains(MakePoint(5, 3)));
    WithoutExtension(g);
    const PointSet& eyes = g.ComputeEyeSpace();
    EXPECT_TRUE(eyes.Contains(MakePoint(3, 3))) << "the interior";
    EXPECT_TRUE(eyes.Contains(MakePoint(4, 4))) << "two own neighbours";
    EXPECT_FALSE(eyes.Contains(MakePoint(5, 3))) << "one own neighbour, an opponent stone outside";
    EXPECT_EQ(eyes.Count(), 2);

    // A broken opponent block next to the boundary comes in whole; computed once per rebuild.
    m_board->SetBlockFlags(MakePoint(5, 4), EvalBlockFlag::Unsafe);
    // The flag alone changes nothing yet: the stored result is returned until the marks are reset.
    EXPECT_EQ(g.ComputeEyeSpace().Count(), 2);
    WithoutExtension(g);
    EXPECT_TRUE(g.ComputeEyeSpace().Contains(MakePoint(5, 4)));
}

// The point (4, 7) on the first line is not in the area but lies directly below it. A white stone
// beside it at (5, 7) keeps it out of the eye space; one at (2, 7), two points away, does not.
TEST_F(GroupTableTest, EyeSpaceReachesDownToTheEdgeWhereTheOpponentIsNotNear)
{
    const char* diagrams[] = {
        ". . . . . . .\n. . . . . . .\n. . . . . . .\n. . a a a . .\n. . a A a . .\n. . a A a . .\n. p . . . . .\n",
        ". . . . . . .\n. . . . . . .\n. . . . . . .\n. . a a a . .\n. . a A a . .\n. . a A a . .\n. . . . p . .\n",
    };
    for (const char* diagram : diagrams)
    {
        Build(diagram);
        // Read from the board, so the expectation follows each diagram without a second table.
        const bool opponentBeside = m_board->IsOccupied(MakePoint(5, 7));
        WithoutExtension(*m['a']);
        const PointSet& eyes = m['a']->ComputeEyeSpace();
        EXPECT_TRUE(eyes.Contains(MakePoint(4, 6))) << diagram;
        EXPECT_EQ(eyes.Contains(MakePoint(4, 7)), !opponentBeside) << diagram;
    }
}

// A tactics manager that answers escape questions from a table.
class TableTactics : public EvaluatorTactics
{
public:
    std::map<int, std::pair<int, int>> answers; // point: answer, Black's key move
    // A point missing from the table gives 0, which stands for no answer and leaves the key moves
    // untouched. White never gets a key move.
    int EscapeStatus(int p, int keyMoves[2]) override
    {
        const auto it = answers.find(p);
        if (it == answers.end())
            return 0;
        keyMoves[0] = it->second.second;
        keyMoves[1] = NO_MOVE;
        return it->second.first;
    }
    int lifeAnswer = 0;
    bool lifeOpen = false;
    // Counts the questions, so a test can show that a status was reached without asking any.
    int lifeCalls = 0;
    // Gives the same answer whatever the problem is. lifeOpen decides whether the answer is
    // reported as not final.
    int LifeStatus(LifeProblem&, bool, int keyMoves[2], bool& notFinal) override
    {
        ++lifeCalls;
        keyMoves[0] = keyMoves[1] = NO_MOVE;
        notFinal = lifeOpen;
        return lifeAnswer;
    }
    // The tests on these groups need no scheduled work, so running tasks and setting a budget have
    // no effect.
    void RunTasks(int, int32_t) override {}
    void SetBudget(int32_t) override {}
    int32_t Budget() const override { return 0; }
};

// One group of two separate stones gets an answer for each stone, and the answers are merged in
// point order. A capture can be replaced by a later answer, while an escape or an unsettled fight
// survives a capture.
TEST_F(GroupTableTest, TheEscapeResultKeepsAnEscapeAndAnUnsettledFight)
{
    struct Case
    {
        const char* name;
        int first, second; // answers for the two stones, in point order
        int expected;
        // An unsettled result adds one entry, Black's key move. The table gives White none, so
        // there is no second entry.
        size_t keyMoves;
    } cases[] = {
        {"an escape stays", STATUS_ESCAPED, STATUS_CAPTURED, STATUS_ESCAPED, 0},
        {"unsettled is not undone by a capture", STATUS_UNSETTLED, STATUS_CAPTURED, STATUS_UNSETTLED, 1},
        {"a later answer replaces a capture", STATUS_CAPTURED, STATUS_UNSETTLED, STATUS_UNSETTLED, 1},
        {"no answer keeps what there is", STATUS_CAN_ESCAPE, 0, STATUS_CAN_ESCAPE, 0},
    };
    for (const Case& c : cases)
    {
        Build(". . . . .\n. a . . .\n. . . . .\n. . . a .\n. . . . .\n");
        TableTactics tactics;
        tactics.answers[MakePoint(2, 2)] = {c.first, MakePoint(1, 1)};
        tactics.answers[MakePoint(4, 4)] = {c.second, MakePoint(5, 5)};
        GroupRecord& g = *m['a'];
        g.tactics = &tactics;
        // Classified without a tactics manager; with one, a new rebuild asks again.
        PointSet wider = g.area;
        // The extra point makes the area differ from the one already classified.
        wider.Add(MakePoint(1, 2));
        g.SetAreaSets(wider, PointSet(), PointSet(), true, false);
        EXPECT_EQ(g.EscapeResult(), c.expected) << c.name;
        ASSERT_EQ(g.keyMoves.size(), c.keyMoves) << c.name;
        if (c.keyMoves)
        {
            EXPECT_EQ(MoveColour(g.keyMoves[0].move), BLACK);
            // The shift up and back keeps the low twelve bits and restores their sign: 0xFFF comes
            // out as -1. The cast has to come before the shift back, or the sign would be lost.
            EXPECT_EQ(MoveReason{GroupMotive::RunningUnsettled}.Motive(),
                      static_cast<int32_t>(g.keyMoves[0].reason[0] << 20) >> 20);
        }
        // STATUS_CAN_ESCAPE does not count as running, although the group may get away.
        EXPECT_EQ(g.IsRunning(), c.expected == STATUS_ESCAPED || c.expected == STATUS_UNSETTLED) << c.name;
    }
}

// Moves are added only while the pessimistic count is above zero and below two and the optimistic
// count below four. Two points then give four entries, one for each colour at each point.
TEST_F(GroupTableTest, EyeKeyMovesOnlyForAGroupBetweenOneAndTwoEyes)
{
    Build(". . . . .\n. a . . .\n. . . . .\n. . . . .\n. . . . .\n");
    struct Case
    {
        double pessimistic, optimistic;
        size_t moves;
    } cases[] = {{1.0, 2.5, 4}, {0.5, 2.0, 4}, {1.5, 3.5, 4}, {1.0, 4.0, 0}, {2.0, 3.0, 0}, {0.0, 2.5, 0}};
    PointSet points;
    points.Add(MakePoint(3, 3));
    points.Add(MakePoint(4, 4));
    for (const Case& c : cases)
    {
        GroupRecord& g = *m['a'];
        // AddEyeKeyMoves appends, so entries of the case before would spoil the count.
        g.keyMoves.clear();
        g.pessimisticEyes = c.pessimistic;
        g.optimisticEyes = c.optimistic;
        g.AddEyeKeyMoves(points);
        ASSERT_EQ(g.keyMoves.size(), c.moves) << c.pessimistic << " " << c.optimistic;
        if (c.moves)
        {
            EXPECT_TRUE(g.HasKeyMoveFor(BLACK) && g.HasKeyMoveFor(WHITE));
            EXPECT_EQ(MovePoint(g.keyMoves[1].move), MakePoint(3, 3));
            // White's move follows Black's at the same point, so the second entry is still at the
            // first point.
            EXPECT_EQ(MoveColour(g.keyMoves[1].move), WHITE);
        }
    }
}

// The stone at (4, 3) has three liberties, as White stands to its west. A move at (4, 4) makes a
// block of two with five: (4, 2), (5, 3), (3, 4), (5, 4) and (4, 5).
TEST_F(GroupTableTest, TheLibertyPotentialCountsMovesAndCaptures)
{
    Build(R"(
        . . . . . . .
        . . . . . . .
        . . p a . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    GroupRecord& g = *m['a'];
    EXPECT_GE(g.LibertyPotential(), 5) << "a move next to the stone gives its block five liberties";
    g.cached = 0;
    g.status = GroupStatus::Alive;
    // An alive group is not measured at all; it gets the size of the point array, more than any
    // real count.
    EXPECT_EQ(g.LibertyPotential(), POINT_ARRAY_SIZE);
}

// Classifies the group again with what it knows now (a rebuild of the same area).
void Reclassify(GroupRecord& g)
{
    // A copy, because the next line empties the group's own set.
    const PointSet area = g.area;
    // Passing through an empty area makes the second call a real change, so the group is rebuilt
    // with the flags and tactics it has now.
    g.SetAreaSets(PointSet(), PointSet(), PointSet(), false, false);
    g.SetAreaSets(area, PointSet(), PointSet(), true, false);
}

// Two groups whose status needs no reading: Black has a corner with sixteen empty points enclosed,
// and White's only block is already marked dead.
TEST_F(GroupTableTest, ClassificationSettlesBigEyeSpaceAndDeadBlocksWithoutQuestions)
{
    Build(R"(
        A A A A a . . . .
        A A A A a . . . .
        A A A A a . . . .
        A A A A a . . . .
        a a a a a . . . .
        . . . . . . . . .
        . . . . . . . p .
        . . . . . . . . .
        . . . . . . . . .
    )");
    TableTactics tactics;
    GroupRecord& g = *m['a'];
    g.tactics = &tactics;
    Reclassify(g);
    EXPECT_GE(g.pessimisticEyes, 4.0);
    EXPECT_EQ(g.status, GroupStatus::Alive);
    EXPECT_EQ(g.reason, StatusReason::LotsOfEyeSpace);
    EXPECT_FALSE(g.isEstimate);
    // Proves that the eye space alone decided, as the tactics manager was set and would have been
    // counted.
    EXPECT_EQ(tactics.lifeCalls, 0);

    m_board->SetBlockFlags(MakePoint(8, 7), EvalBlockFlag::Dead);
    GroupRecord& dead = *m['p'];
    Reclassify(dead);
    EXPECT_EQ(dead.status, GroupStatus::Dead);
    EXPECT_EQ(dead.deadReason, StatusReason::EachBlockDead);
    // The group is given to the other side together with its status, although nothing around it
    // was joined.
    EXPECT_EQ(dead.ownerColour, BLACK);
}

// A group of five stones with one inner point is decided by the answer to its life question. A
// single stone gets a status without any question.
TEST_F(GroupTableTest, LifeQuestionsDecideASmallGroupButNeverALoneStone)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . p p p . . .
        . . p . . . p . .
        . . p a a a p . .
        . . p a A a p . .
    )";
    struct Case
    {
        const char* name;
        // Becomes the answer to every life question. A captured answer leads to Weak, not to Dead:
        // being unable to live is not yet being taken.
        int answer;
        bool open;
        int status, reason;
    } cases[] = {
        {"lives", STATUS_ESCAPED, false, GroupStatus::Alive, StatusReason::LifeDeathIsAlive},
        {"dies", STATUS_CAPTURED, false, GroupStatus::Weak, StatusReason::LifeDeathIsDead},
        {"a ko", STATUS_UNSETTLED_KO, false, GroupStatus::Ko, StatusReason::LifeDeathUnsettledKo},
    };
    for (const Case& c : cases)
    {
        Build(diagram);
        TableTactics tactics;
        // The answers must be in place before Reclassify, which asks the questions.
        tactics.lifeAnswer = c.answer;
        tactics.lifeOpen = c.open;
        GroupRecord& g = *m['a'];
        g.tactics = &tactics;
        Reclassify(g);
        EXPECT_GT(tactics.lifeCalls, 0) << c.name;
        EXPECT_EQ(g.status, c.status) << c.name;
        EXPECT_EQ(g.reason, c.reason) << c.name;
        EXPECT_EQ(g.isEstimate, c.open) << c.name;
    }

    Build(". . . . .\n. . . . .\n. . a . .\n. . . . .\n. . . . .\n");
    TableTactics tactics;
    tactics.lifeAnswer = STATUS_ESCAPED;
    m['a']->tactics = &tactics;
    Reclassify(*m['a']);
    EXPECT_EQ(tactics.lifeCalls, 0) << "a one-stone group";
    // Even without a question the group must leave the classification with some status.
    EXPECT_NE(m['a']->status, GroupStatus::Unknown);
}

// Records of a table and what holds between them: interior and boundary split the area, the
// blocks are those of the owner in the area (of a group never declared dead), members are not in the table, the list is in
// creation order and the index gives the last group holding a point.
void CheckInvariants(GroupTable& table, const MivoBoard& board)
{
    // Sequence numbers must rise strictly through the list, so the first one has to be above zero.
    uint64_t lastSequence = 0;
    PointSet indexed;
    // A later group overwrites an earlier one at the same point, which gives the rule the index
    // has to follow.
    std::map<int, const GroupRecord*> expectedAt;
    for (const auto& g : table.Groups())
    {
        SCOPED_TRACE(g->Sequence());
        EXPECT_GT(g->Sequence(), lastSequence);
        lastSequence = g->Sequence();
        EXPECT_FALSE(g->isMember);
        EXPECT_FALSE(g->interior.Overlaps(g->boundary));
        EXPECT_TRUE(PointSet::Union(g->interior, g->boundary) == g->area);
        // A group declared dead keeps the blocks of its own colour while its owner turns.
        if (g->status != GroupStatus::Dead && g->deadReason == 0)
        {
            CellList blocks;
            // Each stone is replaced by the anchor of its block, so the result can be compared
            // with the group's list of blocks. The owner's stones are taken, not those of the
            // group's own colour.
            for (PointSetIterator it(PointSet::Intersection(g->area, board.Stones(g->ownerColour))); it.NotDone(); ++it)
                blocks.InsertSorted(static_cast<uint32_t>(board.AnchorQuiet(*it)));
            // Compared as text, so a failure prints both lists.
            std::string expected, actual;
            for (uint32_t b : blocks)
                expected += std::to_string(b) + " ";
            for (uint32_t b : g->blocks)
                actual += std::to_string(b) + " ";
            EXPECT_EQ(actual, expected) << "colour " << g->colour << " owner " << g->ownerColour << " status " << g->status << " reason " << g->reason << " merge " << g->mergeReason << " members " << g->members.size() << " dead " << g->deadReason;
        }
        for (const auto& member : g->members)
        {
            EXPECT_TRUE(member->isMember);
            for (const auto& other : table.Groups())
                EXPECT_NE(member.get(), other.get());
        }
        indexed |= g->area;
        for (PointSetIterator it(g->area); it.NotDone(); ++it)
            expectedAt[*it] = g.get();
    }
    // The index must cover the union of all areas, no point more and none less.
    EXPECT_TRUE(table.Indexed() == indexed);
    for (const auto& [p, g] : expectedAt)
        EXPECT_EQ(table.GroupAt(p), g) << p;
}

// The areas of the table in list order, as text.
std::string Dump(const GroupTable& table)
{
    // Leaves out addresses and sequence numbers, which differ between a table and its copy or
    // between two runs. Equal text means equal colours, owners, statuses and areas in the same
    // order.
    std::string out;
    for (const auto& g : table.Groups())
    {
        out += std::to_string(g->colour) + std::to_string(g->ownerColour) + std::to_string(g->status) + ":";
        for (PointSetIterator it(g->area); it.NotDone(); ++it)
            out += std::to_string(*it) + ",";
        out += "|";
    }
    return out;
}

// Does up to 120 random operations on a new table, checks the invariants after each, and returns
// the states as text. All choices come from the seed, so two runs on one board can be compared.
std::string RandomRun(MivoBoard& board, unsigned seed)
{
    std::mt19937 random(seed);
    // Classification marks blocks; each run starts from a board without marks.
    board.ClearAllBlockFlags(EvalBlockFlag::All);
    GroupTable table(board);
    for (int colour : {BLACK, WHITE})
        for (PointSetIterator it(board.Stones(colour)); it.NotDone(); ++it)
            if (board.IsAnchor(*it))
            {
                // One group for each block: the loop skips every stone that is not the anchor of
                // its block.
                auto record = std::make_unique<GroupRecord>(board, nullptr, nullptr, nullptr, colour, 1, -1);
                PointSet stones;
                board.AddStonesToSet(*it, stones);
                record->SetAreaSets(stones, PointSet(), PointSet(), true, false);
                table.Insert(std::move(record));
            }
    std::string trace;
    // Ends early when one group is left, as there is nothing more to join.
    for (int step = 0; step < 120 && table.Count() > 1; ++step)
    {
        // Picks by position in the list each time. No pointer is kept from one step to the next,
        // since a join or an assignment may replace the records.
        auto pick = [&]() { return table.Groups()[random() % table.Groups().size()].get(); };
        switch (random() % 5)
        {
        case 0:
        case 1:
        {
            GroupRecord* a = pick();
            std::vector<GroupRecord*> near;
            table.NearbyGroups(*a, false, near);
            std::vector<GroupRecord*> list{a};
            // Takes at most two neighbours with the same owner as a, so a join has two or three
            // parts. Without such a neighbour the step does nothing.
            for (GroupRecord* g : near)
                if (g->ownerColour == a->ownerColour && list.size() < 3)
                    list.push_back(g);
            if (list.size() > 1)
                table.JoinGroups(list, MergeReason::TwoConnections, random() % 2 == 0, false);
            break;
        }
        case 2:
            table.GiveUpGroup(pick(), StatusReason::CaptTacticsCaptured);
            break;
        case 3:
            table.JoinWithSingleNeighbour(pick(), MergeReason::OnlyNearbyGroup);
            break;
        default:
        {
            // A copy is equal and independent; assigning it back keeps the order.
            GroupTable copy(table);
            EXPECT_EQ(Dump(copy), Dump(table));
            // From here on the table holds the copied records, so the following steps test that
            // copies behave like the originals.
            table = copy;
            break;
        }
        }
        CheckInvariants(table, board);
        // Stops at the first failure; later steps on a broken table would only repeat it.
        if (::testing::Test::HasFailure())
            return trace;
        trace += Dump(table) + "\n";
    }
    int joined = 0;
    int dead = 0;
    for (const auto& g : table.Groups())
    {
        joined += g->members.empty() ? 0 : 1;
        dead += g->status == GroupStatus::Dead ? 1 : 0;
    }
    // Guards against a run in which no operation took effect and the invariants held trivially.
    EXPECT_GT(joined, 0) << "the run should join groups";
    trace += std::to_string(joined) + " joined, " + std::to_string(dead) + " dead\n";
    return trace;
}

// Plays up to 45 random stones on an 11 x 11 board and runs the same operations twice. A
// difference would mean that the result depends on something other than the position and the seed,
// such as addresses.
TEST_F(GroupTableTest, RandomJoinsAndGiveUpsKeepTheInvariantsAndTheSameOrderEveryRun)
{
    for (unsigned seed : {1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(seed);
        SetCurrentBoardSize(11);
        MivoBoard board(GameSettings(11, 0, 6.5, 0));
        std::mt19937 random(seed * 31);
        for (int i = 0; i < 45; ++i)
        {
            const int p = MakePoint(1 + random() % 11, 1 + random() % 11);
            // An occupied point is skipped without another try, so a board can have fewer stones.
            // The colour follows the loop counter, not the last stone played.
            if (board.IsEmpty(p))
                board.Play(p, i % 2 == 0 ? BLACK : WHITE);
        }
        const std::string first = RandomRun(board, seed);
        // The trace is cut short on a failure, so comparing it with a second run would say
        // nothing.
        ASSERT_FALSE(HasFailure());
        // The second run uses the same board. This works because RandomRun clears the block flags
        // left by the first one before it builds its table.
        EXPECT_EQ(RandomRun(board, seed), first) << "the same operations give the same tables";
    }
}

} // namespace
