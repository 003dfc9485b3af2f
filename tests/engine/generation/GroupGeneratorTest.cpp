// The group move generator on positions whose group records the tests write themselves, so
// that each step sees exactly the groups, statuses and point sets of the case.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CandidateSupport.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/generation/GroupGenerator.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"

using namespace gentest;

namespace {

// Runs the group generator one step at a time, and as a whole through GenAllMoves, on small
// positions whose group records the cases build by hand. A case calls On to build a context from a
// diagram, inserts its records with Add, lets For make a generator that writes into the fixture's
// list for one colour, and then reads the proposals back from that list. On must come first,
// because Add and For work on the context it creates. The generator subclass makes the single
// steps callable and can replace the whole run with an exception.
class StepGroupGenerator : public GroupGenerator
{
public:
    using GroupGenerator::GroupGenerator;
    using GroupGenerator::GenConnectOrSplit;
    using GroupGenerator::GenSafeExtensionsAndBoundaries;
    using GroupGenerator::GenSharedExtensions;
    using GroupGenerator::GenThreatsToLive;

    // Set when GenAllMoves reaches its steps, which tells a run that stopped earlier from one
    // whose steps found nothing.
    bool ran = false;
    bool throwing = false;

protected:
    void RunSteps() override
    {
        // Recorded before the possible throw, so it means the steps were entered, not that they
        // finished.
        ran = true;
        // Throwing ahead of the base steps means that no step has added a candidate, so what the
        // list holds afterwards was there before the run.
        if (throwing)
            throw std::runtime_error("test step");
        GroupGenerator::RunSteps();
    }
};

class GroupGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }

    std::unique_ptr<PlayerContext> context;
    // Indexed directly by colour, so BLACK and WHITE must lie in 0 to 2. The lists belong to the
    // fixture, so candidates outlive the temporary generators that cases create and drop in one
    // statement.
    MoveList lists[3];

    // Replaces the whole context. Board references and record pointers taken from the previous one
    // must not be used after this call.
    void On(const char* diagram) { context = ContextOn(StonesOf(diagram).c_str()); }
    MivoBoard& Board() { return context->Board(); }
    // Ownership goes to the context's group table; the returned pointer only lets a case go on
    // editing the record in place.
    GroupRecord* Add(std::unique_ptr<GroupRecord> group) { return context->Groups().Insert(std::move(group)); }
    std::unique_ptr<StepGroupGenerator> For(int colour)
    {
        // Cases with loops reuse the list, so candidates of an earlier round must go before the
        // next count.
        lists[colour].Clear();
        return std::make_unique<StepGroupGenerator>(*context, colour, lists[colour], PointSet(), false, 1.0,
                                                    PointSet(), false);
    }
};

TEST_F(GroupGeneratorTest, AnEmptyBoardRunsNoStep)
{
    On(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)");
    auto generator = For(BLACK);
    generator->GenAllMoves();
    // An empty list alone would also fit steps that ran and proposed nothing; this shows that they
    // were not entered.
    EXPECT_FALSE(generator->ran);
    EXPECT_EQ(lists[BLACK].Count(), 0);
}

TEST_F(GroupGeneratorTest, AFailingStepIsReportedOnceAndKeepsEarlierCandidates)
{
    On(R"(
        . . . . .
        . X . . .
        . . . . .
        . . . . .
        . . . . .)");
    // Empties the error queue first, so that the single report counted below can only come from
    // this run.
    DropReports();
    lists[BLACK].Add(MakeMove(Pt(3, 3), BLACK), 1.0, MoveReason(motive::Dame));
    // Built by hand because For would clear the list and with it the candidate added just above.
    auto generator = std::make_unique<StepGroupGenerator>(*context, BLACK, lists[BLACK], PointSet(), false, 1.0,
                                                          PointSet(), false);
    generator->throwing = true;
    // The exception has to be caught inside GenAllMoves; if it escaped, the test would fail here.
    generator->GenAllMoves();
    std::vector<std::string> reports;
    while (std::optional<PendingError> e = TakePendingError())
        reports.push_back(NarrowString(e->text, 65001).Data());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("gengroup.cpp("), std::string::npos) << reports[0];
    // Only the two ends of the location are pinned. What stands between the parentheses after the
    // file name is left open.
    EXPECT_TRUE(reports[0].ends_with(") GroupGenerator::GenAllMoves")) << reports[0];
    EXPECT_EQ(lists[BLACK].Count(), 1);
}

// A black group whose area runs down the middle column between two stones: the open points
// of that column join its upper and lower parts.
const char* const GROUP_COLUMN = R"(
    . . . . X . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . a . . . .
    . . . . X . . . .)";

TEST_F(GroupGeneratorTest, AnOpenPointInsideAGroupConnectsForItsOwnerAndSplitsForTheOther)
{
    struct Case
    {
        int status;
        int owner;
        int blackMotive; // 0: no candidate
        int whiteMotive;
    };
    const Case cases[] = {
        {GroupStatus::Weak, BLACK, motive::ConnectGroup, motive::SplitGroup},
        {GroupStatus::Alive, BLACK, motive::ConnectGroup, motive::SplitGroup},
        // A dead black group's area is White's.
        {GroupStatus::Dead, WHITE, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        On(GROUP_COLUMN);
        // The area is the two end stones plus the marked points of rows 2 to 8. Rows 2 and 8 lie
        // on the second line, so five of the seven open points remain as candidates.
        GroupRecord* group = Add(MakeGroup(Board(), BLACK, c.status, PointSet::Union(MarkedPoints(GROUP_COLUMN, 'a'), Board().Stones(BLACK))));
        // Set after insertion, so the case's owner replaces whatever the helper gave the record.
        group->ownerColour = c.owner;
        for (int colour : {BLACK, WHITE})
        {
            For(colour)->GenConnectOrSplit();
            const int expected = colour == BLACK ? c.blackMotive : c.whiteMotive;
            // Lines 3 and higher only: rows 3 to 7 of the column.
            std::vector<int> points;
            if (expected)
                for (int row = 3; row <= 7; ++row)
                    points.push_back(Pt(5, row));
            // Whole vectors are compared, so the order counts as well: from row 3 down to row 7.
            EXPECT_EQ(PointsWithMotive(lists[colour], expected ? expected : motive::ConnectGroup), points);
            EXPECT_TRUE(WithMotive(lists[colour], expected == motive::ConnectGroup ? motive::SplitGroup
                                                                                  : motive::ConnectGroup)
                            .empty());
            for (const Proposal& p : Proposals(lists[colour]))
                EXPECT_EQ(p.colour, colour);
        }
    }
}

// A black and a white group whose safe extensions meet at s; b is Black's alone.
const char* const MEETING_EXTENSIONS = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . X . . . O . .
    . . . . . . . . .
    . . b . s . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

TEST_F(GroupGeneratorTest, WhereExtensionsOfBothColoursMeetTheFactorDoublesAndNoBoundaryIsProposed)
{
    // Each call sets up a new position, runs the step for Black and returns the value of the one
    // proposal with this motive at this point. The proposals stay in Black's list until the next
    // call.
    auto valueAt = [&](bool withWhite, bool passed, int motiveId, int point) {
        On(MEETING_EXTENSIONS);
        if (passed)
        {
            // After a pass the game phase is 0: the early factor.
            Board().Play(PASS_MOVE, WHITE);
            // Fixes Black as the side to move, whatever the pass left.
            Board().SetToPlay(BLACK);
        }
        GroupRecord* black = Add(MakeGroup(Board(), BLACK, GroupStatus::Alive, Board().Stones(BLACK)));
        // Extensions are written by hand rather than computed: Black's covers b and s, White's at
        // most s, so s is the only point they can share.
        black->extension = PointSet::Union(MarkedPoints(MEETING_EXTENSIONS, 'b'), MarkedPoints(MEETING_EXTENSIONS, 's'));
        if (withWhite)
        {
            GroupRecord* white = Add(MakeGroup(Board(), WHITE, GroupStatus::Alive, Board().Stones(WHITE)));
            white->extension = MarkedPoints(MEETING_EXTENSIONS, 's');
        }
        For(BLACK)->GenSafeExtensionsAndBoundaries();
        const std::vector<Proposal> found = WithMotive(lists[BLACK], motiveId, point);
        // A non-fatal check, since a fatal one returns without a value and cannot stand in a
        // lambda that returns a double. A missing proposal yields 0.0 instead.
        EXPECT_EQ(found.size(), 1u) << motiveId << " at " << point;
        return found.empty() ? 0.0 : found[0].value;
    };
    const int s = Pt(5, 5);
    const int b = Pt(3, 5);
    const double shared = valueAt(true, false, motive::SafeExt2, s);
    const double alone = valueAt(false, false, motive::SafeExt1, s);
    // Without this guard two missing proposals would satisfy the doubling check, as 0 equals 2 *
    // 0.
    ASSERT_GT(alone, 0.0);
    EXPECT_DOUBLE_EQ(shared, 2 * alone);
    for (int motiveId : {motive::GroupBoundary, motive::TerrBound3})
        EXPECT_TRUE(WithMotive(lists[BLACK], motiveId, s).empty()) << motiveId;
    EXPECT_EQ(WithMotive(lists[BLACK], motive::SafeExt1, b).size(), 1u);

    // Phase 5.5 on this nearly empty board gives 0.1, phase 0 after a pass 0.4.
    const double early = valueAt(false, true, motive::SafeExt1, b);
    const double late = valueAt(false, false, motive::SafeExt1, b);
    // Both values come from the same point, motive and groups, so everything but the phase factor
    // cancels: 0.4 / 0.1 = 4. The tolerance absorbs rounding in the division.
    EXPECT_NEAR(early / late, 4.0, 1e-9);
}

// The white stone has two liberties, p and l. The boundary point l is not proposed by itself
// (open space lies next to it), only as the other liberty of the block next to p.
const char* const TWO_LIBERTIES = R"(
    . . . . . . .
    . . . . . . .
    . . . X . . .
    . . X O l . .
    . . . p . . .
    . . . . X . .
    . . . . . . .)";

TEST_F(GroupGeneratorTest, ABoundaryPointPressesTheOpponentsTwoLibertyBlockForEitherColour)
{
    // The same position with the colours swapped gives White's generator the same answer.
    for (int colour : {BLACK, WHITE})
    {
        SCOPED_TRACE(colour);
        // In the drawn colours the stone at column 4, row 4 has enemies above and to its left,
        // which leaves l on its right and p below. Swapping the colours keeps that shape.
        const std::string diagram = colour == BLACK ? std::string(TWO_LIBERTIES) : SwapColours(TWO_LIBERTIES);
        On(diagram.c_str());
        MivoBoard& board = Board();
        Add(MakeGroup(board, BLACK, GroupStatus::Alive, board.Stones(BLACK)));
        Add(MakeGroup(board, WHITE, GroupStatus::Alive, board.Stones(WHITE)));
        For(colour)->GenSafeExtensionsAndBoundaries();
        // Read from the unswapped diagram for both colours, because swapping stones moves no
        // point.
        const PointSet l = MarkedPoints(TWO_LIBERTIES, 'l');
        const PointSet p = MarkedPoints(TWO_LIBERTIES, 'p');
        const std::vector<Proposal> atL = WithMotive(lists[colour], motive::TerrBound3, l.First());
        // Fatal, because the lines below index the first element.
        ASSERT_EQ(atL.size(), 1u);
        EXPECT_EQ(atL[0].colour, colour);
        EXPECT_DOUBLE_EQ(atL[0].value, 1.0) << "the detail holds p alone";
        EXPECT_EQ(WithMotive(lists[colour], motive::TerrBound3, p.First()).size(), 1u);
    }
}

// A dead black stone d inside White's area next to a white stone w with two liberties that
// Black's stones outside can threaten.
const char* const DEAD_INSIDE = R"(
    . . . . X . .
    . O O O . X .
    . O d . w X .
    . O O O X . .
    . . . . . . .
    . . . . . . .
    . . . . . . .)";

TEST_F(GroupGeneratorTest, ThreatsToLiveNeedADeadCapturedGroupWhoseNeighboursWereCollected)
{
    struct Case
    {
        const char* name;
        int lifeResult;
        bool neighboursDone;
        bool asMember; // the record is a sub-group of a live record
        bool expected;
    };
    const Case cases[] = {
        {"captured", STATUS_CAPTURED, true, false, true},
        {"captured by ko", STATUS_CAPTURED_KO, true, false, true},
        {"captured by ko, neighbours not collected", STATUS_CAPTURED_KO, false, false, false},
        {"escaped", STATUS_ESCAPED, true, false, false},
        {"sub-group of a live group", STATUS_CAPTURED, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        On(DEAD_INSIDE);
        MivoBoard& board = Board();
        PointSet inside;
        inside.Add(Pt(3, 3));
        // The letters d and w only mark points, so their stones are put down here. This has to
        // precede the anchor lookup for w below.
        board.SetupStone(BLACK, Pt(3, 3));
        board.SetupStone(WHITE, Pt(5, 3));
        auto dead = MakeGroup(board, BLACK, GroupStatus::Dead, inside);
        dead->ownerColour = WHITE;
        dead->lifeResult = c.lifeResult;
        // The neighbour is still appended below in this case, so the cleared flag is the only
        // difference from the ko case that expects a threat.
        if (!c.neighboursDone)
            dead->cached &= ~GroupRecord::NeighboursDone;
        // Neighbour blocks are stored by anchor, the same value that the proposal's second point
        // is compared with.
        dead->weakNeighbourBlocks.Append(static_cast<uint32_t>(board.AnchorQuiet(Pt(5, 3))));
        GroupRecord* top = nullptr;
        if (c.asMember)
        {
            auto parent = MakeGroup(board, BLACK, GroupStatus::Alive, inside);
            // Must be set before the move into the parent, which leaves this pointer null.
            dead->isMember = true;
            parent->members.push_back(std::move(dead));
            top = Add(std::move(parent));
        }
        else
            top = Add(std::move(dead));
        // In the member case the step is handed the live parent and has to find the dead record
        // among its members.
        For(BLACK)->GenThreatsToLive(*top);
        For(WHITE)->GenThreatsToLive(*top);
        const std::vector<Proposal> threats = WithMotive(lists[BLACK], motive::ThreatToLive);
        EXPECT_EQ(!threats.empty(), c.expected);
        for (const Proposal& p : threats)
        {
            EXPECT_EQ(p.colour, BLACK);
            // The reason names the dead stone first and then the anchor of the white block that
            // the move threatens.
            EXPECT_EQ(p.reason.PointA(), Pt(3, 3));
            EXPECT_EQ(p.reason.PointB(), board.AnchorQuiet(Pt(5, 3)));
        }
        // The dead group is Black's, so the same record must give White's generator no threat to
        // live.
        EXPECT_TRUE(WithMotive(lists[WHITE], motive::ThreatToLive).empty());
    }
}

} // namespace
