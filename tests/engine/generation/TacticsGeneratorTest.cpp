// The tactics move generator's steps on small positions: the block steps by the number of
// liberties and the generation level, the status moves with the statuses a test gives, the
// group steps on records the test writes, urgent points, knight's-move cuts and ko threats.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

#include "CandidateSupport.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"

using namespace gentest;

namespace {

// Runs the tactics generator's steps one at a time on small hand-built positions and checks the
// proposals they leave in a move list. A derived generator makes the step methods callable from
// the tests, and can throw in place of the step run or answer the block status query with values
// the test has set. The fixture owns the player context and the list. A test first sets the
// position, then asks for a generator, which empties the list, runs a step and reads the list by
// motive and point. Reading must come before the next generator is made.
class StepTacticsGenerator : public TacticsGenerator
{
public:
    using TacticsGenerator::TacticsGenerator;
    using TacticsGenerator::GenBlockMoves;
    using TacticsGenerator::GenBlockStatusMoves;
    using TacticsGenerator::GenCutKeima;
    using TacticsGenerator::GenGroupTacticalMoves;
    using TacticsGenerator::GenKoThreats;
    using TacticsGenerator::GenMultiCaptures;

    // Set before GenAllMoves to make the step run fail with an exception.
    bool throwing = false;
    // The status and key moves (Black's, White's) the block steps see, in place of the search.
    std::optional<int> status;
    // Read only while status holds a value. NO_MOVE stands for a colour that has no key move.
    uint32_t keys[2] = {NO_MOVE, NO_MOVE};

protected:
    void RunSteps(int generationLevel) override
    {
        if (throwing)
            throw std::runtime_error("test step");
        TacticsGenerator::RunSteps(generationLevel);
    }
    // While status is set the block argument is ignored, so each block asked about in that run
    // gets the same answer. Both key moves are then overwritten, even with NO_MOVE. Without a
    // status the real query runs.
    int QueryBlockStatus(int block, uint32_t keyMoves[2]) override
    {
        if (!status)
            return TacticsGenerator::QueryBlockStatus(block, keyMoves);
        keyMoves[0] = keys[0];
        keyMoves[1] = keys[1];
        return *status;
    }
};

class TacticsGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    // Error reports left by one test would otherwise be counted by the next one that reads them.
    void TearDown() override { DropReports(); }

    std::unique_ptr<PlayerContext> context;
    MoveList list;

    // Replaces the context, so a generator or group record taken from the previous one must not be
    // used afterwards.
    void On(const char* diagram, int toPlay = BLACK) { context = ContextOn(StonesOf(diagram).c_str(), toPlay); }
    // An empty board of the size with the stones given.
    void OnEmpty(int size, const std::vector<std::pair<int, int>>& stones, int toPlay = BLACK)
    {
        SetCurrentBoardSize(size);
        context = std::make_unique<PlayerContext>(GameSettings(size, 0, 6.5, 0));
        for (const auto& [colour, p] : stones)
            context->Board().SetupStone(colour, p);
        // Set after the stones, so that the side to play does not depend on what placing them does
        // to it.
        context->Board().SetToPlay(toPlay);
    }
    MivoBoard& Board() { return context->Board(); }
    // The colour is the side the generator works for and need not be the side to play on the
    // board. The list belongs to the fixture, so the proposals outlive a generator that is used as
    // a temporary, but the next call here clears them.
    std::unique_ptr<StepTacticsGenerator> For(int colour, bool restrict = false)
    {
        list.Clear();
        return std::make_unique<StepTacticsGenerator>(*context, colour, list, PointSet(), false, 1.0, PointSet(),
                                                      restrict);
    }
};

TEST_F(TacticsGeneratorTest, AFailingStepIsReportedOnce)
{
    On(R"(
        . . . . .
        . X . . .
        . . . O .
        . . . . .
        . . . . .)");
    // Drops whatever setting up the position may have reported, so that the count below covers
    // this run alone.
    DropReports();
    auto generator = For(BLACK);
    generator->throwing = true;
    // The exception must stay inside this call. If it escaped, the test would fail here and never
    // reach the reports.
    generator->GenAllMoves(1);
    std::vector<std::string> reports;
    // Empties the queue instead of taking one entry, so a second report of the same failure would
    // show up in the count.
    while (std::optional<PendingError> e = TakePendingError())
        reports.push_back(NarrowString(e->text, 65001).Data());
    ASSERT_EQ(reports.size(), 1u);
    // The report starts its location with the source file and closes with the method name. What
    // stands between the brackets is not compared, so it may change freely.
    EXPECT_NE(reports[0].find("gentact.cpp("), std::string::npos) << reports[0];
    EXPECT_TRUE(reports[0].ends_with(") TacticsGenerator::GenAllMoves")) << reports[0];
}

// A white stone on the edge with three liberties: t threatens to capture it.
const char* const EDGE_STONE_POSITION = R"(
    . . O . . . . . .
    . . t . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . X . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

TEST_F(TacticsGeneratorTest, ThreeLibertyBlocksAreThreatenedOnlyAtLowLevelsWithoutTheRestriction)
{
    struct Case
    {
        int level;
        bool restrict;
        bool threats;
    };
    // Levels 2 and 3 lie on either side of the limit. The last row repeats level 1 with only the
    // restriction switched on, so the missing threats can come from nothing else.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, true}, {3, false, false}, {1, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.restrict ? " restricted" : ""));
        On(EDGE_STONE_POSITION);
        For(BLACK, c.restrict)->GenBlockMoves(c.level);
        const std::vector<Proposal> threats = WithMotive(list, motive::ThreatCapture1);
        const std::vector<Proposal> throwIns = WithMotive(list, motive::ThrowIn);
        if (c.threats)
        {
            // Exactly one threat must be at t, which is the liberty at (3,2). The stone's other
            // liberties are (2,1) and (4,1), and threats there are allowed as well.
            EXPECT_EQ(WithMotive(list, motive::ThreatCapture1, MarkedPoints(EDGE_STONE_POSITION, 't').First()).size(), 1u);
            // Wherever a threat is played, its reason must name the edge stone at (3,1) as the
            // target.
            for (const Proposal& p : threats)
                EXPECT_EQ(p.reason.PointA(), Pt(3, 1));
        }
        else
        {
            EXPECT_TRUE(threats.empty());
            // Throw-ins are checked only for their absence. The rows that expect threats say
            // nothing about them.
            EXPECT_TRUE(throwIns.empty());
        }
    }
}

// A white stone w with two liberties; Black's block of n stones in atari next to it.
TEST_F(TacticsGeneratorTest, NoAtariWhileAnOwnBlockOfFiveStonesIsInAtari)
{
    // Black's five stones have the single liberty (5,2). The white stone at (6,1) still has (7,1)
    // and (6,2), so an atari on it would be possible.
    const char* const FIVE = R"(
        X X X X X O . . .
        O O O O . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    // The same shape with the corner stone turned white. Black's block is now four stones, again
    // with (5,2) as its only liberty, and (6,1) keeps its two liberties.
    const char* const FOUR = R"(
        O X X X X O . . .
        . O O O . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    for (const auto& [diagram, atari] : {std::pair{FIVE, false}, std::pair{FOUR, true}})
    {
        On(diagram);
        For(BLACK)->GenBlockMoves(1);
        bool found = false;
        // Only ataris on the stone at (6,1) count, since other white blocks are on the board too.
        for (const Proposal& p : WithMotive(list, motive::Atari1))
            found |= p.reason.PointA() == Pt(6, 1);
        EXPECT_EQ(found, atari) << diagram;
    }
}

// Two white stones with two liberties each; Black's move at l puts both in atari.
const char* const DOUBLE_ATARI_POSITION = R"(
    . . . . . . . .
    . . X . X . . .
    . X O l O X . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .)";

TEST_F(TacticsGeneratorTest, DoubleAtariIsSkippedAtALibertyTheOwnerProtects)
{
    const int l = MarkedPoints(DOUBLE_ATARI_POSITION, 'l').First();
    for (bool marked : {false, true})
    {
        SCOPED_TRACE(marked ? "marked" : "plain");
        // The point matters to both sides: Black gives the double atari there and White prevents
        // it, so both generators must propose it in their own colour.
        for (int colour : {BLACK, WHITE})
        {
            On(DOUBLE_ATARI_POSITION);
            // The mark is White's because White owns the two threatened stones. It has to silence
            // the proposal for both generators.
            if (marked)
                Board().SetStateBits(l, ProtectedMark(WHITE));
            For(colour)->GenBlockMoves(1);
            const std::vector<Proposal> doubles = WithMotive(list, motive::DoubleAtari, l);
            EXPECT_EQ(doubles.empty(), marked) << colour;
            for (const Proposal& p : doubles)
            {
                EXPECT_EQ(p.colour, colour);
                EXPECT_EQ(p.value, 4.0) << "one stone each, plus 3";
                // The reason may name either stone here, as the order of the two targets is left
                // open.
                EXPECT_TRUE(p.reason.PointB() == Pt(3, 3) || p.reason.PointB() == Pt(5, 3));
            }
        }
    }
}

TEST_F(TacticsGeneratorTest, AnAtariInsideAMarkedAreaIsKeptOnSmallBoardsOnly)
{
    for (int size : {9, 19})
    {
        SCOPED_TRACE(size);
        // The white stone has two liberties, (6,5) and (5,6). Only the first is marked below, so
        // the second serves as the ordinary atari for comparison.
        OnEmpty(size, {{WHITE, Pt(5, 5)}, {BLACK, Pt(4, 5)}, {BLACK, Pt(5, 4)}});
        // (6,5) and its empty neighbours carry Black's analysis mark alone.
        for (int p : {Pt(6, 5), Pt(7, 5), Pt(6, 4), Pt(6, 6)})
            Board().SetStateBits(p, EvalMark::RegionBlack);
        For(BLACK)->GenBlockMoves(1);
        // On the marked liberty the atari changes its motive on the 9x9 board and is dropped on
        // the 19x19 board. The plain motive must not appear there at either size.
        EXPECT_EQ(WithMotive(list, motive::AtariInsideArea, Pt(6, 5)).size(), size == 9 ? 1u : 0u);
        EXPECT_TRUE(WithMotive(list, motive::Atari1, Pt(6, 5)).empty());
        EXPECT_EQ(WithMotive(list, motive::Atari1, Pt(5, 6)).size(), 1u);
    }
}

TEST_F(TacticsGeneratorTest, StatusMovesFollowTheBlocksStatus)
{
    // An open black stone b; the key moves are k for Black and a for White.
    const char* const OPEN = R"(
        . . . . . . .
        . . . . . . .
        . . . X k . .
        . . O a . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    const int block = Pt(4, 3);
    const int blackKey = MarkedPoints(OPEN, 'k').First();
    const int whiteKey = MarkedPoints(OPEN, 'a').First();
    struct Case
    {
        int status;
        int colour; // the generator's
        int motiveId;
        int point;
        double value; // 0: not checked
    };
    // An unsettled block gives each side a move at its own key point. One that can escape gives a
    // move to its owner only, and an escaped one gives its owner nothing. A motive of 0 means that
    // the list must stay empty.
    const Case cases[] = {
        {STATUS_UNSETTLED, BLACK, motive::TacticEscape1, blackKey, 0},
        {STATUS_UNSETTLED, WHITE, motive::TacticCapture1, whiteKey, 0},
        {STATUS_KO_OR_ESCAPED, WHITE, motive::TacticCapture1, whiteKey, 0},
        {STATUS_CAN_ESCAPE, BLACK, motive::CanEscape, blackKey, 0.03},
        {STATUS_CAN_ESCAPE, WHITE, 0, 0, 0},
        {STATUS_CAN_BE_CAPTURED, WHITE, motive::CanCapture, whiteKey, 0},
        {STATUS_ESCAPED, BLACK, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " for " << c.colour);
        On(OPEN);
        // Needed in every round, because On has just replaced the board and its flags.
        Board().SetBlockFlags(block, PrePassFlag::Open);
        auto generator = For(c.colour);
        generator->status = c.status;
        // Both key moves are supplied in every case, so a generator that took the wrong colour's
        // key would be caught by the point check.
        generator->keys[0] = static_cast<uint32_t>(blackKey);
        generator->keys[1] = static_cast<uint32_t>(whiteKey);
        generator->GenBlockStatusMoves(block);
        if (c.motiveId == 0)
        {
            EXPECT_EQ(list.Count(), 0);
            continue;
        }
        const std::vector<Proposal> found = WithMotive(list, c.motiveId, c.point);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].colour, c.colour);
        EXPECT_EQ(found[0].reason.PointA(), block);
        if (c.value > 0)
        {
            EXPECT_DOUBLE_EQ(found[0].value, c.value);
            // Checked only where a value is given. In the other cases the list may hold further
            // proposals besides the key move.
            EXPECT_EQ(list.Count(), 1) << "the key move alone";
        }
    }
    // An own block that can be captured: its liberties and the opponent's key point.
    On(OPEN);
    Board().SetBlockFlags(block, PrePassFlag::Open);
    auto generator = For(BLACK);
    generator->status = STATUS_CAN_BE_CAPTURED;
    // Black has no key move of its own here, so the points must come from the liberties and
    // White's key.
    generator->keys[0] = NO_MOVE;
    generator->keys[1] = static_cast<uint32_t>(whiteKey);
    generator->GenBlockStatusMoves(block);
    // These are the four liberties of (4,3). White's key point (4,4) is one of them and is
    // expected once, not twice.
    std::vector<int> expected = {Pt(4, 2), Pt(3, 3), Pt(5, 3), Pt(4, 4)};
    // The vectors are compared element by element, so the expected points need a fixed order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PointsWithMotive(list, motive::CanCapture), expected);
}

TEST_F(TacticsGeneratorTest, StoredMovesOfTheOpponentComeBackAsOursAtAThirdOfTheirWeight)
{
    const char* const WEAK = R"(
        . . . . . . .
        . . . . . . .
        . . X . . . .
        . . . . . . .
        . . . . . O .
        . . . . . . .
        . . . . . . .)";
    const int p = Pt(4, 4);
    const int q = Pt(2, 2);
    // Each run builds a fresh board and group record, so stored moves do not add up. The proposals
    // are returned as a separate vector, which lets results of earlier runs be compared after the
    // list has been cleared.
    auto run = [&](const std::vector<uint32_t>& stored) {
        On(WEAK);
        auto group = MakeGroup(Board(), BLACK, GroupStatus::Weak, Board().Stones(BLACK));
        for (uint32_t move : stored)
        {
            const MoveReason reason(motive::VitalPoint, Pt(3, 3));
            group->AddKeyMove(move, reason.words[0], reason.words[1]);
        }
        // The table takes over the record. The pointer is good only until the next On replaces the
        // context.
        GroupRecord* record = context->Groups().Insert(std::move(group));
        For(BLACK)->GenGroupTacticalMoves(*record);
        return Proposals(list);
    };
    const std::vector<Proposal> own = run({MakeMove(p, BLACK)});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].motive, motive::VitalPoint);

    const std::vector<Proposal> theirs = run({MakeMove(p, WHITE)});
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].motive, motive::OpponentsMove);
    EXPECT_EQ(theirs[0].colour, BLACK);
    // The motive changes to OpponentsMove, but the stone named by the stored reason is carried
    // over.
    EXPECT_EQ(theirs[0].reason.PointA(), Pt(3, 3));
    // Measured against the same point and reason stored for Black, so the test fixes the factor
    // 0.3 and not an absolute value.
    EXPECT_DOUBLE_EQ(theirs[0].value, 0.3 * own[0].value);

    // With moves of both colours stored only Black's are used.
    const std::vector<Proposal> both = run({MakeMove(q, WHITE), MakeMove(p, BLACK)});
    // White's move at q is dropped altogether, not kept at a lower weight.
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].point, p);
    EXPECT_EQ(both[0].motive, motive::VitalPoint);

    // A stored point that holds a stone, or where Black may not play, is no candidate.
    EXPECT_TRUE(run({MakeMove(Pt(3, 3), BLACK)}).empty());
    EXPECT_TRUE(run({MakeMove(Pt(6, 5), WHITE)}).empty());

    // A record without blocks gives nothing, nor do its sub-groups.
    On(WEAK);
    auto empty = std::make_unique<GroupRecord>(Board(), nullptr, nullptr, nullptr, BLACK, 1, 0);
    // The status, the stones and the key move of the member are those that gave a proposal in the
    // first run. The empty list can therefore only be due to the outer record having no blocks.
    empty->status = GroupStatus::Weak;
    auto member = MakeGroup(Board(), BLACK, GroupStatus::Weak, Board().Stones(BLACK));
    member->AddKeyMove(MakeMove(p, BLACK), MoveReason(motive::VitalPoint).words[0],
                       MoveReason(motive::VitalPoint).words[1]);
    empty->members.push_back(std::move(member));
    GroupRecord* record = context->Groups().Insert(std::move(empty));
    For(BLACK)->GenGroupTacticalMoves(*record);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TacticsGeneratorTest, AnUrgentPointNamesItsTargets)
{
    const char* const TARGETS = R"(
        . . . . . . .
        . . O . O . .
        . . . u . . .
        . . O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)";
    const int u = MarkedPoints(TARGETS, 'u').First();
    // One target leaves two places of the reason unused, while three fill them all.
    for (int count : {1, 3})
    {
        On(TARGETS);
        // The step is given both the mark on the point and the list of its targets, which is
        // stored separately below.
        Board().SetStateBits(u, UrgentPointMark);
        CellList targets;
        const int stones[] = {Pt(3, 2), Pt(5, 2), Pt(3, 4)};
        for (int i = 0; i < count; ++i)
            targets.Append(static_cast<uint32_t>(stones[i]));
        SetPointTargets(Board(), u, targets, NO_MOVE);
        For(BLACK)->GenMultiCaptures();
        const std::vector<Proposal> found = WithMotive(list, motive::MultiCapture, u);
        ASSERT_EQ(found.size(), 1u);
        // The targets keep the order in which they were appended, and unused places hold NO_MOVE.
        // With one target the reason is (3,2), NO_MOVE, NO_MOVE.
        EXPECT_EQ(found[0].reason.PointA(), stones[0]);
        EXPECT_EQ(found[0].reason.PointB(), count >= 2 ? stones[1] : NO_MOVE);
        EXPECT_EQ(found[0].reason.PointC(), count >= 3 ? stones[2] : NO_MOVE);
    }
}

TEST_F(TacticsGeneratorTest, KoThreatsOnlyWhileTheKoBarsTheSideToPlayAndAtMostFiveOrTen)
{
    // White stones with two liberties along both edges: eighteen threats for Black.
    std::vector<std::pair<int, int>> stones;
    // Columns 2, 4, up to 18 make nine white stones on each edge. The black stone beside each one
    // leaves it the two liberties to its left and right, so the stone at (2,1) has (1,1) and
    // (3,1).
    for (int column = 2; column <= 18; column += 2)
    {
        stones.push_back({WHITE, Pt(column, 1)});
        stones.push_back({BLACK, Pt(column, 2)});
        stones.push_back({WHITE, Pt(column, 19)});
        stones.push_back({BLACK, Pt(column, 18)});
    }
    struct Case
    {
        int koColour; // 0: no ko
        int level;
        int threats;
    };
    // Eighteen threats are available, more than either limit, so the counts show the limit itself:
    // ten at levels 0 and 1, five at levels 2 and 3. Without a ko, or with one that bars White,
    // Black needs no threats.
    const Case cases[] = {{0, 1, 0}, {WHITE, 1, 0}, {BLACK, 0, 10}, {BLACK, 1, 10}, {BLACK, 2, 5}, {BLACK, 3, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ko of " << c.koColour << " at level " << c.level);
        OnEmpty(19, stones);
        if (c.koColour)
        {
            // The centre is far from the stones on the edges, so the ko does not touch any of the
            // threats.
            Board().SetKoPoint(Pt(10, 10), c.koColour);
            // Set again after the ko, so that Black is to play whatever colour the ko was given.
            Board().SetToPlay(BLACK);
        }
        For(BLACK)->GenKoThreats(c.level);
        const std::vector<Proposal> threats = WithMotive(list, motive::KoThreat);
        EXPECT_EQ(static_cast<int>(threats.size()), c.threats);
        for (const Proposal& p : threats)
            EXPECT_EQ(p.colour, BLACK);
    }
}

// Black's knight's move k1-k2 with White's stones beside it: both cutting points work.
const char* const KEIMA_POSITION = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . X . . . . . .
    . . O . X . . . .
    . . . . . O . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

TEST_F(TacticsGeneratorTest, KnightsMoveCutsAreReadForBothSides)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> extra; // stones added to KEIMA_POSITION
        bool bothCaptured;                      // both keima stones flagged captured
        bool cuts;
    };
    // In the last row the added white stone at (2,3) has black stones on three sides and only
    // (2,2) left as a liberty. That alone must stop both cuts.
    const Case cases[] = {
        {"plain", {}, false, true},
        {"both keima stones captured", {}, true, false},
        // A white stone in atari next to the keima's upper stone.
        {"next to a block in atari", {{WHITE, Pt(2, 3)}, {BLACK, Pt(1, 3)}, {BLACK, Pt(2, 4)}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int colour : {BLACK, WHITE})
        {
            On(KEIMA_POSITION, colour);
            for (const auto& [stoneColour, p] : c.extra)
                Board().SetupStone(stoneColour, p);
            // The flags are set after the extra stones, on the finished position, and on both ends
            // of the knight's move at (3,3) and (5,4).
            if (c.bothCaptured)
                for (int p : {Pt(3, 3), Pt(5, 4)})
                    Board().SetBlockFlags(p, PrePassFlag::Captured);
            For(colour)->GenCutKeima();
            const std::vector<Proposal> first = WithMotive(list, motive::CutKeima1, Pt(4, 4));
            const std::vector<Proposal> second = WithMotive(list, motive::CutKeima2, Pt(4, 3));
            // The two points between the stones, (4,4) and (4,3), have separate motives. Both must
            // appear or both be missing.
            EXPECT_EQ(!first.empty(), c.cuts) << colour;
            EXPECT_EQ(!second.empty(), c.cuts) << colour;
            // Goes through the whole list, not just the two cuts: each proposal must name the
            // knight's-move stones, in either order.
            for (const Proposal& p : Proposals(list))
            {
                EXPECT_EQ(p.colour, colour);
                EXPECT_TRUE(p.reason.PointA() == Pt(3, 3) || p.reason.PointA() == Pt(5, 4));
                EXPECT_TRUE(p.reason.PointB() == Pt(3, 3) || p.reason.PointB() == Pt(5, 4));
            }
        }
    }
}

// A context made for a small board searches the whole of the larger board it gets later.
TEST_F(TacticsGeneratorTest, KnightsMoveCutsAreReadOnTheWholeBoardAfterItGrows)
{
    OnEmpty(9, {});
    // Only the board is set up anew. The context is still the one made for size 9, so any search
    // bounds it took from that size would now be too small.
    Board().Init(GameSettings(19, 0, 6.5, 0));
    // KEIMA_POSITION's stones moved ten points right and down.
    const int shift = Pt(11, 11) - Pt(1, 1);
    // Adding the shift moves (3,3) to (13,13) and (6,5) to (16,15). All four stones lie outside
    // the first nine columns and rows, so a search limited to the old size would find no cut.
    for (const auto& [colour, p] : std::vector<std::pair<int, int>>{
             {BLACK, Pt(3, 3)}, {WHITE, Pt(3, 4)}, {BLACK, Pt(5, 4)}, {WHITE, Pt(6, 5)}})
        Board().SetupStone(colour, p + shift);
    Board().SetToPlay(BLACK);
    For(BLACK)->GenCutKeima();
    EXPECT_FALSE(WithMotive(list, motive::CutKeima1, Pt(4, 4) + shift).empty());
    EXPECT_FALSE(WithMotive(list, motive::CutKeima2, Pt(4, 3) + shift).empty());
}

} // namespace
