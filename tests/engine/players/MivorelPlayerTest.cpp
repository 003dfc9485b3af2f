// The engine player's kind among the factories, the level tags of its name, its resignation
// test and settings comment, and the full-board search's position table, depth hook, focus
// weight and score flags.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "BoardSetUp.h"
#include "RecordModules.h"
#include "SgfTestSupport.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "WorkerTestPlayers.h"
#include "board/BoardContext.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/players/MirrorPlayer.h"
#include "engine/players/MivorelContext.h"
#include "engine/players/MivorelPlayer.h"
#include "engine/players/MivorelSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/Failure.h"
#include "platform/Event.h"
#include "records/Property.h"

namespace {

// Checks the Mivorel engine from the outside in, starting with the factories that turn a name and
// kind number into a player, then the player's own decisions, then the search beneath it. The
// player tests hang short lines of scored nodes under a root and ask the player about the last
// node. The search tests build a context and a search on a 9 x 9 board and change that board
// directly between calls, so position, side to move and search control are the state that counts.
// Names and texts pass through one small helper that reads narrow literals as UTF-8.
WideString Wide16(const char* text)
{
    return WideString(NarrowString(text), 65001);
}

TEST(PlayerFactoryKinds, EachFactoryFindsOnlyItsOwnKindInAnyCase)
{
    MivorelPlayerFactory engine;
    MirrorPlayerFactory mirror;
    LibraryPlayerFactory library;
    PlayerFactory plain;
    // The names are found inside longer text and in either case, but a space within the word
    // breaks the match. "Mirror of Mivorel" is found by both factories, so for such a name the
    // answer depends on which factory is asked.
    const struct
    {
        const char* name;
        int engineKind;  // 0: the engine factory finds none
        int mirrorKind;
    } cases[] = {
        {"Mivorel", 1, 0},        {"mivorel L=1", 1, 0}, {"BRACKWIN go", 1, 0},  {"the brackwin engine", 1, 0},
        {"Mirror", 0, 19},         {"GNU Go", 0, 0},      {"Mivo rel", 0, 0},     {"Mirror of Mivorel", 1, 19},
    };
    for (const auto& c : cases)
    {
        int kind = 0;
        EXPECT_EQ(engine.FindKind(Wide16(c.name), kind) ? kind : 0, c.engineKind) << c.name;
        // Cleared again so that the mirror factory's answer cannot be the 1 left over from the
        // engine factory.
        kind = 0;
        EXPECT_EQ(mirror.FindKind(Wide16(c.name), kind) ? kind : 0, c.mirrorKind) << c.name;
        EXPECT_FALSE(plain.FindKind(Wide16(c.name), kind)) << c.name;
    }
    WideString name;
    ASSERT_TRUE(engine.GetKindName(1, name));
    EXPECT_EQ(U8(name), "Mivorel");
    // 19 is the mirror player's kind, and the engine factory must not name a kind it does not
    // make.
    EXPECT_FALSE(engine.GetKindName(19, name));
    EXPECT_TRUE(engine.AcceptsKind(1));
    EXPECT_TRUE(engine.IsOwnEngineKind(1));
    int kind = 0;
    EXPECT_FALSE(library.FindKind(Wide16("Mivorel"), kind));
}

TEST(PlayerFactoryKinds, OnlyTheMirrorFactoryMakesKind19AndOnlyTheEngineFactoryKind1)
{
    StartSolverModules();
    GoBoard game(GameSettings(9, 0, 6.5, 0));
    MivorelPlayerFactory engine;
    MirrorPlayerFactory mirror;
    LibraryPlayerFactory library;
    // Name and kind agree with each other in these three refusals, so a null result comes from the
    // factory rejecting the kind and not from a mismatch between the two arguments.
    EXPECT_EQ(engine.CreatePlayer(game, nullptr, BLACK, MirrorPlayer::Kind, Wide16("Mirror"), nullptr), nullptr);
    EXPECT_EQ(library.CreatePlayer(game, nullptr, BLACK, MirrorPlayer::Kind, Wide16("Mirror"), nullptr), nullptr);
    EXPECT_EQ(mirror.CreatePlayer(game, nullptr, BLACK, MivorelPlayer::Kind, Wide16("Mivorel"), nullptr), nullptr);
    auto mirrored = mirror.CreatePlayer(game, nullptr, BLACK, MirrorPlayer::Kind, Wide16("Mirror"), nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->GetKind(), 19);
    auto own = engine.CreatePlayer(game, nullptr, WHITE, MivorelPlayer::Kind, Wide16("Mivorel"), nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKind(), 1);
    EXPECT_TRUE(own->IsOwnEngine());
}

// Stopping the engine raises its priority and that of its tactics workers while the engine's
// own thread may be making or dropping the context that holds them: a priority change from
// another thread meanwhile must find either the whole context or none.
TEST(MivorelPlayerThreads, ThePriorityChangesWhileTheEngineStartsAndStops)
{
    StartSolverModules();
    GoBoard game(GameSettings(9, 0, 6.5, 0));
    MivorelPlayerFactory engine;
    // How the two threads interleave differs from round to round, so the start and stop are
    // repeated with a fresh player each time.
    for (int round = 0; round < 12; ++round)
    {
        std::shared_ptr<Player> player = engine.CreatePlayer(game, nullptr, BLACK, MivorelPlayer::Kind,
                                                             Wide16("Mivorel"), nullptr);
        // A failed assertion returns from the test here, before the thread exists. Returning while
        // a std::thread is still joinable would end the whole program.
        ASSERT_NE(player, nullptr);
        std::atomic<bool> stopped{false};
        // The changer is started before Resume and told to finish only after Stop has returned, so
        // its priority changes can fall into both the start and the end of the engine's thread.
        std::thread changer([&] {
            for (int i = 0; !stopped.load(); ++i)
                player->SetPriority(i % 2 == 0 ? ThreadPriority::AboveNormal : ThreadPriority::Normal);
        });
        player->Resume();
        player->Stop();
        stopped = true;
        // The lambda uses player and stopped by reference, so it has to finish before this round's
        // variables go out of scope.
        changer.join();
        EXPECT_TRUE(player->HasThreadEnded());
    }
}

// An L tag wins over a D tag wherever it stands: "D=5 L=3" gives 3. Only one digit is read, so
// "D=12" gives 1, and the tags are upper case only, so "l=3 d=4" has none.
TEST(MivorelPlayerName, LevelAndLocalGameComeFromTheTagsOfTheName)
{
    const struct
    {
        const char* name;
        int level;
        // Kept apart from the level because 0 is ambiguous: "L=0" and "L=" are tagged with level
        // 0, while plain "Mivorel" gives level 0 without a tag.
        bool tagged;
    } cases[] = {
        {"Mivorel", 0, false},        {"Mivorel L=3 D=5", 3, true}, {"Mivorel D=5", 5, true},
        {"D=5 L=3", 3, true},         {"D=12", 1, true},            {"l=3 d=4", 0, false},
        {"L=0", 0, true},             {"D=9L=1", 1, true},          {"L=", 0, true},
    };
    for (const auto& c : cases)
    {
        bool tagged = false;
        EXPECT_EQ(MivorelPlayer::LevelOfName(Wide16(c.name), tagged), c.level) << c.name;
        EXPECT_EQ(tagged, c.tagged) << c.name;
    }
}

// Gives each test an empty game tree and a factory for engine players. Tests add nodes with Line,
// make a player with Engine and pass it the node to judge.
class MivorelPlayerNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSolverModules();
        StartRecordModules();
        root = Node::NewRoot();
    }
    // A tree is freed by hand, not by its handle. The resignation test replaces root for each row,
    // so what is freed here is the last tree made.
    void TearDown() override { root.DeleteTree(); }

    TestOptions options;

    // A line of nodes below the root with these V values (0: no V), the last one returned.
    Node Line(std::initializer_list<int> values)
    {
        // A Node is a handle: moving n down the line leaves root where it is, so several lines can
        // be hung below the same root.
        Node n = root;
        for (int v : values)
        {
            n = n.NewChild(false);
            // Since 0 means no V at all, this helper cannot write a score of exactly 0.
            if (v != 0)
                n.SetIntProp(Prop::V, v);
        }
        return n;
    }
    std::shared_ptr<Player> Engine(int colour)
    {
        return factory.CreatePlayer(game, nullptr, colour, MivorelPlayer::Kind, Wide16("Mivorel"), nullptr);
    }

    GoBoard game{GameSettings(9, 0, 6.5, 0)};
    MivorelPlayerFactory factory;
    Node root;
};

TEST_F(MivorelPlayerNodesTest, ResignationNeedsEnoughBadScoresAmongTheLastNodes)
{
    // Loss limit 25 points: -400 sixteenths from Black's side is bad for Black, +400 for White.
    const struct
    {
        int colour;
        // The list's values live as long as cases because the braces initialise this member
        // directly. Filling it from a list returned by a function would leave it pointing at
        // values already gone.
        std::initializer_list<int> values;
        int handicap;
        // Komi in sixteenths of a point, as the scores are: 104 is 6.5, 8 is 0.5 and -80 is -5.
        int komi16;
        int badScores;
        bool resign;
    } cases[] = {
        {BLACK, {-400, 0, 0, -500}, 0, 104, 2, true},
        {BLACK, {-399, 0, 0, -500}, 0, 104, 2, false},      // one short of 25 points
        {BLACK, {-400, 0, 0, 0, 0, -500}, 0, 104, 2, false}, // the first is six nodes back
        {BLACK, {-400, -400, -400}, 0, 104, 3, true},        // 3 among the last 7
        {WHITE, {400, 500}, 0, 104, 2, true},
        {WHITE, {-400, -500}, 0, 104, 2, false},
        {WHITE, {400, 500}, 2, 8, 2, false},                 // White in a handicap game
        {WHITE, {400, 500}, 0, -80, 2, false},               // negative komi
        {BLACK, {-400, 500}, 2, 8, 2, false},
        {BLACK, {}, 0, 104, 0, true},                         // no bad score needed at all
    };
    for (const auto& c : cases)
    {
        // A new tree for each row, so that scores, handicap and komi of the row before do not
        // count in this one.
        root.DeleteTree();
        root = Node::NewRoot();
        root.SetIntProp(Prop::HA, c.handicap);
        root.SetIntProp(Prop::KM, c.komi16);
        SgfOptionScope bad(Opt::ResignBadScores, c.badScores);
        const Node last = Line(c.values);
        auto player = Engine(c.colour);
        // c refers to the element inside cases, so the pointer difference is the row number. A
        // copy of the row would make it meaningless.
        EXPECT_EQ(player->ShouldResign(last), c.resign) << "case " << (&c - cases);
    }
    SgfOptionScope off(Opt::MivorelResign, 0);
    // The root still has the last row's handicap 0 and komi 6.5, so neither of these is what
    // prevents the resignation here.
    EXPECT_FALSE(Engine(BLACK)->ShouldResign(Line({-900, -900, -900})));
}

TEST_F(MivorelPlayerNodesTest, ADecisionResignsOnlyABoardPointWhenTheLossIsLargeAndDecided)
{
    // ResignMinLoss 25 points, ResignFactor 12: -400 sixteenths is a loss of 25 points for Black.
    const int point = MakePoint(5, 5);
    const struct
    {
        // The answer is either this move unchanged or RESIGN_MOVE.
        int move;
        // Scores count for Black, so the sign is turned for White: 800 is a loss of 50 points for
        // White, and -800 is a lead.
        int value;
        int toPlay;
        bool mayResign;
        // The loss must reach 12 times this margin as well as 25 points. With a loss of 25, a
        // margin of 2.0 asks for 24 and resigns, while 2.1 asks for 25.2 and plays on.
        double margin;
        // Blocks the resignation by itself, even at a loss of 50 points against a margin of 0.5.
        bool undecided;
        int expected;
    } cases[] = {
        {point, -400, BLACK, true, 2.0, false, RESIGN_MOVE},
        {point, -399, BLACK, true, 2.0, false, point},       // less than 25 points
        {point, -400, BLACK, true, 2.1, false, point},       // less than 12 times the margin
        {point, -800, BLACK, true, 4.0, false, RESIGN_MOVE},
        {point, -800, BLACK, false, 0.5, false, point},      // resigning not allowed
        {point, -800, BLACK, true, 0.5, true, point},        // a large undecided group
        {point, 800, WHITE, true, 0.5, false, RESIGN_MOVE},
        {point, -800, WHITE, true, 0.5, false, point},
        {PASS_MOVE, -800, BLACK, true, 0.5, false, PASS_MOVE}, // a pass never resigns
    };
    for (const auto& c : cases)
        EXPECT_EQ(MivorelPlayer::DecideResignation(c.move, c.value, c.toPlay, c.mayResign, c.margin, c.undecided),
                  c.expected)
            << "case " << (&c - cases);
}

TEST_F(MivorelPlayerNodesTest, TheSettingsCommentListsOnlyChangedOptionsInOrder)
{
    auto player = Engine(BLACK);
    const Node bare = Line({0});
    player->WriteSettingsComment(bare);
    EXPECT_FALSE(bare.HasProp(Prop::GC)) << "all options at their defaults";
    const Node noted = Line({0});
    // A comment already on the node has to survive: unchanged while no option differs, and in
    // front of the settings once some do.
    noted.SetTextProp(Prop::GC, Wide16("note\r\n"));
    player->WriteSettingsComment(noted);
    WideString text;
    ASSERT_TRUE(noted.GetTextProp(Prop::GC, text));
    EXPECT_EQ(U8(text), "note\r\n");

    // BasicTime is changed first but must be listed second, so the order of the lines does not
    // follow the order of the changes.
    SgfOptionScope basic(Opt::BasicTime, 20);
    SgfOptionScope overhead(Opt::MSecOverhead, 300);
    // The player was made before the two options changed, so the values must be read at the time
    // of this call.
    player->WriteSettingsComment(noted);
    ASSERT_TRUE(noted.GetTextProp(Prop::GC, text));
    EXPECT_EQ(U8(text), "note\r\nMSecOverhead = 300\r\nBasicTime = 20\r\n");
}

// A player for the search control that never asks to stop.
class QuietControlPlayer : public SearchControlPlayer
{
public:
    bool IsAbortRequested() override { return false; }
    void UpdateStatistics() override {}
    int RootMovesSearched() override { return 0; }
};

// Builds a context and the search working on it, without a player. The tests reach the position
// through Board, which is the context's own board, so a stone played there is what the search sees
// next.
class MivorelSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSolverModules();
        // The board size is state outside the fixture. It is set before the context is built, and
        // TearDown puts it back to 19 for the tests that follow.
        SetCurrentBoardSize(9);
        context = std::make_unique<MivorelContext>(GameSettings(9, 0, 6.5, 0), nullptr, abort, nullptr);
        search = std::make_unique<MivorelSearch>(*context, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The search was built on the context, so it has to go first.
        search.reset();
        context.reset();
        SetCurrentBoardSize(19);
        // Takes away the failure reports left by this test without checking them, so that they do
        // not turn up in a later one.
        TakeFailureReports();
    }
    MivoBoard& Board() { return context->Board(); }

    TestOptions options;
    // Declared before the context that is given it, so it is destroyed after the context.
    Event abort{true, false};
    std::unique_ptr<MivorelContext> context;
    std::unique_ptr<MivorelSearch> search;
    QuietControlPlayer controlPlayer;
};

TEST_F(MivorelSearchTest, APositionMetTwiceInOneDecisionGetsNoTacticsTimeTheSecondTime)
{
    SearchTimer timer(*search);
    MivorelSearchControl control(*search, controlPlayer, 20000, 10, 1, 0);
    const int first = search->TacticsTimeForPosition(1);
    // The time granted depends on the running clock, so these checks only tell zero from more than
    // zero.
    EXPECT_GT(first, 0);
    EXPECT_EQ(search->TacticsTimeForPosition(1), 0) << "a hit in the position table";
    // The position was entered at depth 1, and asking at depth 2 still finds it: the depth does
    // not make it a new position.
    EXPECT_EQ(search->TacticsTimeForPosition(2), 0);
    ASSERT_TRUE(Board().Play(MakePoint(3, 3), BLACK));
    EXPECT_GT(search->TacticsTimeForPosition(1), 0) << "another position";
    Board().Undo();
    EXPECT_EQ(search->TacticsTimeForPosition(1), 0);
    Board().SetToPlay(WHITE);
    EXPECT_GT(search->TacticsTimeForPosition(1), 0) << "the same stones with the other side to move";
    // Back to the very first position, so that the time granted after Clear can only come from the
    // emptied table.
    Board().SetToPlay(BLACK);
    search->Positions().Clear();
    EXPECT_GT(search->TacticsTimeForPosition(1), 0) << "a new decision";
    // The hits are the second and third calls and the one after Undo. Clear forgets the positions
    // but not the counters, so all seven calls are still counted.
    EXPECT_EQ(search->Positions().Hits(), 3);
    EXPECT_EQ(search->Positions().Lookups(), 7);
}

TEST_F(MivorelSearchTest, BeginDepthLimitsTheMovesByDepthOnTheWholeBoardAndInAnArea)
{
    const int wholeBoard[] = {6, 14, 14, 14, 9, 9, 6, 6, 6};
    const int inArea[] = {3, 7, 7, 7, 4, 4, 3, 3, 3};
    for (int depth = 0; depth <= 8; ++depth)
    {
        // Starts as true, so at depth 0 and the odd depths BeginDepth has to write false and
        // cannot just leave the flag alone.
        bool flag = true;
        search->SetSearchArea(AreaRegion());
        EXPECT_EQ(search->BeginDepth(depth, flag), wholeBoard[depth]) << "depth " << depth;
        EXPECT_EQ(flag, depth % 2 == 0 && depth != 0) << "depth " << depth;
        PointSetPair settled;
        // The region still covers all points of the board. With a single settled point beside
        // them, the narrower limits already apply, for instance 7 instead of 14 at depth 1.
        settled[BLACK].Add(MakePoint(1, 1));
        search->SetSearchArea(AreaRegion(PointSet::AllPoints(9), settled, PointSetPair()));
        EXPECT_EQ(search->BeginDepth(depth, flag), inArea[depth]) << "depth " << depth;
    }
    // With a control at level 2, depth 2 is not flagged.
    MivorelSearchControl control(*search, controlPlayer, 0, 10, 1, 2);
    // True before the call at depth 2 and false before the one at depth 4, so each call must
    // change the flag to pass.
    bool flag = true;
    search->BeginDepth(2, flag);
    EXPECT_FALSE(flag);
    search->BeginDepth(4, flag);
    EXPECT_TRUE(flag);
}

TEST_F(MivorelSearchTest, MovesOutsideTheRecentFightAreWeightedByDepth)
{
    // Pairs of depth and weight. The depth is a double only to share the array and is cast back
    // for the call. From depth 3 on the weight stays at 0.4.
    const double weights[][2] = {{0, 1.0}, {1, 1.0}, {2, 0.7}, {3, 0.4}, {6, 0.4}};
    for (const auto& w : weights)
        EXPECT_DOUBLE_EQ(MivorelSearch::FocusWeight(static_cast<int>(w[0])), w[1]) << w[0];

    SetUpDiagram(Board(), R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X O . . . . .
        . . X O . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    // The two moves lengthen the chains on columns 3 and 4 to three stones each, and they are the
    // last two moves the fight area is taken from.
    ASSERT_TRUE(Board().Play(MakePoint(4, 5), WHITE));
    ASSERT_TRUE(Board().Play(MakePoint(3, 5), BLACK));
    PointSet fight;
    search->RecentFightArea(Board().GetLastMove(1), Board().GetLastMove(2), fight);
    // This stone is the far end of Black's chain, two points from the move at (3, 5), so the area
    // takes in whole chains.
    EXPECT_TRUE(fight.Contains(MakePoint(3, 3)));
    EXPECT_TRUE(fight.Contains(MakePoint(4, 7))) << "grown twice from the white stones";
    // Two steps to the right of the white stone at (4, 4).
    EXPECT_TRUE(fight.Contains(MakePoint(6, 4)));
    EXPECT_FALSE(fight.Contains(MakePoint(9, 9)));
    PointSet outside = PointSet::AllPoints(9);
    outside.Subtract(fight);

    MoveList moves;
    MivorelGenerator generator(*context, WHITE, moves, PointSet(), false, MivorelSearch::FocusWeight(2), outside,
                               false);
    // (8, 8) lies outside the fight, so its 10.0 is multiplied by the depth-2 weight 0.7. (5, 4)
    // touches White's chain and keeps its full value.
    EXPECT_DOUBLE_EQ(generator.WeightValue(MakeMove(MakePoint(8, 8), WHITE), 10.0, MoveReason()), 7.0);
    EXPECT_DOUBLE_EQ(generator.WeightValue(MakeMove(MakePoint(5, 4), WHITE), 10.0, MoveReason()), 10.0);
}

TEST_F(MivorelSearchTest, OneStoneOnTheBoardSetsTheFirstMoveFlag)
{
    for (int stones = 0; stones <= 2; ++stones)
    {
        // Empties the board again, so each round plays its stones from the start.
        Board().Init(GameSettings(9, 0, 6.5, 0));
        if (stones >= 1)
        {
            ASSERT_TRUE(Board().Play(MakePoint(5, 5), BLACK));
        }
        if (stones >= 2)
        {
            ASSERT_TRUE(Board().Play(MakePoint(3, 3), WHITE));
        }
        // The stones were put on the board directly, so the context's position hash is set anew
        // before the evaluation.
        context->ResetPositionHash();
        // The flags and counts start at -1, which no check below accepts. Starting the flags at 0
        // would hide an evaluation that never wrote them.
        int flags = -1, value = 0, second = 0, counts[2] = {-1, -1};
        TerritorySets sets;
        search->EvaluateScore(1, 20, nullptr, &sets, flags, value, second, counts);
        // The whole value is compared, so no other flag may be set, and the flag must be gone
        // again with the second stone.
        EXPECT_EQ(flags, stones == 1 ? 0x40000 : 0) << stones << " stones";
        EXPECT_GT(counts[0], 0) << "an open board leaves moves";
        EXPECT_EQ(counts[0], counts[1]);
        EXPECT_EQ(sets.Base(), context->Areas().ScoreOffset());
        EXPECT_GE(search->ScoreMargin(), 0.5) << "the top level keeps the margin";
    }
}

// While the search records, each evaluation marks the recording node: TB and TW give every
// group point by its owner, whatever the group's status, so TY gives the groups' moyo and TZ
// the points the evaluation leaves undecided, as its result has them.
TEST_F(MivorelSearchTest, TheEvaluationMarkupGivesOwnersMoyoAndUndecidedPoints)
{
    // White's corner group has a straight three: its life is the first move's. The tactics
    // time is ample, so that the life question is answered before the evaluation ends.
    SetUpDiagram(Board(), R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . X . .
        X X X X X X . . .
        O O O O O X . . .
        . . . O X X . . .)");
    context->ResetPositionHash();
    // The fixture starts only the solver modules, and this test also needs nodes and their
    // properties.
    StartRecordModules();
    const Node root = Node::NewRoot();
    search->SetRecordingNode(root);
    int flags = 0, value = 0, second = 0, counts[2] = {0, 0};
    TerritorySets sets;
    search->EvaluateScore(1, 5000, nullptr, &sets, flags, value, second, counts);
    PointSet black, white, moyo, undecided;
    root.GetPointSetProp(Prop::TB, black);
    root.GetPointSetProp(Prop::TW, white);
    root.GetPointSetProp(Prop::TY, moyo);
    root.GetPointSetProp(Prop::TZ, undecided);
    // The four comparisons would also hold for sets that are all empty, so single points of the
    // position are checked after them.
    EXPECT_EQ(black, sets.Set(TerritorySets::GroupStones, BLACK));
    EXPECT_EQ(white, sets.Set(TerritorySets::GroupStones, WHITE));
    EXPECT_EQ(moyo, sets.Set(TerritorySets::Moyo));
    EXPECT_EQ(undecided, sets.Set(TerritorySets::Weak));
    // The corner group is owned by White and undecided.
    EXPECT_TRUE(white.Contains(MakePoint(1, 8)));
    EXPECT_TRUE(undecided.Contains(MakePoint(1, 8)));
    EXPECT_FALSE(undecided.Contains(MakePoint(4, 7))) << "Black's wall is settled";
    // The search must let go of the node before its tree is deleted, or it would keep a handle to
    // a node that is gone.
    search->SetRecordingNode(Node());
    root.DeleteTree();
}

} // namespace
