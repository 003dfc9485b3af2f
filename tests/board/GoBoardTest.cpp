// GoBoard rules: play, captures, suicide, ko, repetition, game end, coupons, setup and undo.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"

namespace {

GameSettings Rules(int n, int kind)
{
    return GameSettings(n, 0, 0.0, kind);
}

int ColRow(int column, int row)
{
    return MakePoint(column, row);
}

TEST(GoBoardTest, OccupiedPointsAndFreePlacement)
{
    GoBoard board(Rules(9, RULES_JAPANESE));
    ASSERT_TRUE(board.Play(ColRow(3, 3), BLACK));
    EXPECT_FALSE(board.Play(ColRow(3, 3), WHITE));
    EXPECT_EQ(board.MoveNumber(), 1);
    EXPECT_FALSE(board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE));
    board.FreePlacement() = true;
    ASSERT_TRUE(board.Play(ColRow(3, 3), WHITE));
    EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE));
    EXPECT_EQ(board.GetColour(ColRow(3, 3)), WHITE);
    EXPECT_EQ(board.StoneCount(BLACK), 0);
    EXPECT_EQ(CheckBlocks(board), "");
    // Free placement on an empty point is an ordinary placement.
    ASSERT_TRUE(board.Play(ColRow(5, 5), BLACK));
    EXPECT_FALSE(board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE));
    board.Undo();
    board.Undo();
    EXPECT_EQ(board.GetColour(ColRow(3, 3)), BLACK);
}

TEST(GoBoardTest, BadInputIsRefusedWithoutWrites)
{
    GoBoard board(Rules(9, RULES_JAPANESE));
    const std::string before = BoardFingerprint(board);
    for (int p : {0, -5, 10, 20, 170, 379, 380, 1000})
        EXPECT_FALSE(board.Play(p, BLACK)) << p;
    EXPECT_FALSE(board.Play(ColRow(1, 1), EMPTY));
    EXPECT_FALSE(board.Play(ColRow(1, 1), 3));
    EXPECT_FALSE(board.IsLegal(NO_MOVE, BLACK));
    EXPECT_FALSE(board.IsLegal(0, BLACK));
    EXPECT_FALSE(board.IsLegal(20, BLACK));
    for (int p : {PASS_MOVE, KO_THREAT_MOVE, RESIGN_MOVE})
        EXPECT_TRUE(board.IsLegal(p, WHITE));
    board.SetupStone(BLACK, 20);
    board.SetupStone(BLACK, 400);
    board.EraseStone(-1);
    EXPECT_EQ(board.MoveNumber(), 0);
    EXPECT_EQ(BoardFingerprint(board), before);
    board.Undo(); // nothing recorded: reported, nothing changes
    EXPECT_EQ(BoardFingerprint(board), before);
}

TEST(GoBoardTest, SingleStoneSuicideIsRefusedUnderEveryRulesKind)
{
    for (int kind = 0; kind < 8; ++kind)
    {
        GoBoard board(Rules(5, kind));
        SetUpDiagram(board, R"(
            . O . . .
            O . . . .
            . . . . .
            . . . . .
            . . . . .
        )");
        EXPECT_FALSE(board.Play(ColRow(1, 1), BLACK)) << "rules " << kind;
        EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_SUICIDE_REFUSED));
        EXPECT_EQ(board.GetColour(ColRow(1, 1)), EMPTY);
        EXPECT_EQ(board.Prisoners(WHITE), 0);
    }
}

TEST(GoBoardTest, MultiStoneSuicideFollowsTheRules)
{
    const char* position = R"(
        X . O . .
        O O . . .
        . . . . .
        . . . . .
        . . . . .
    )";
    for (int kind = 0; kind < 8; ++kind)
    {
        GoBoard board(Rules(5, kind));
        SetUpDiagram(board, position);
        const std::string before = BoardFingerprint(board);
        bool legal = board.Play(ColRow(2, 1), BLACK);
        EXPECT_EQ(legal, board.Settings().multiStoneSuicide != 0) << "rules " << kind;
        if (!legal)
        {
            EXPECT_EQ(BoardFingerprint(board), before);
            continue;
        }
        EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_OWN_BLOCK_REMOVED));
        EXPECT_EQ(board.GetColour(ColRow(1, 1)), EMPTY);
        EXPECT_EQ(board.GetColour(ColRow(2, 1)), EMPTY);
        EXPECT_EQ(board.Prisoners(WHITE), 2);
        EXPECT_EQ(CheckBlocks(board), "");
        board.Undo();
        EXPECT_EQ(BoardFingerprint(board), before);
    }
}

TEST(GoBoardTest, CaptureComesBeforeTheSuicideTest)
{
    GoBoard board(Rules(5, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . O X . .
        O X . . .
        X . . . .
        . . . . .
        . . . . .
    )");
    ASSERT_TRUE(board.Play(ColRow(1, 1), BLACK));
    EXPECT_EQ(board.GetColour(ColRow(2, 1)), EMPTY);
    EXPECT_EQ(board.GetColour(ColRow(1, 2)), EMPTY);
    EXPECT_EQ(board.Prisoners(BLACK), 2);
    EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_CAPTURED));
    CellList captured = board.Captured();
    captured.SortUnique();
    EXPECT_EQ(captured.Length(), 2);
    EXPECT_EQ(captured.First(), static_cast<uint32_t>(ColRow(2, 1)));
}

TEST(GoBoardTest, MovesOutOfTurnLeaveTheColourToPlay)
{
    GoBoard board(Rules(9, RULES_JAPANESE));
    ASSERT_TRUE(board.Play(ColRow(3, 3), BLACK));
    ASSERT_TRUE(board.Play(ColRow(5, 5), BLACK));
    EXPECT_EQ(board.GetToPlay(), WHITE);
    board.Undo();
    EXPECT_EQ(board.GetToPlay(), WHITE);
    board.Undo();
    EXPECT_EQ(board.GetToPlay(), BLACK);
}

TEST(GoBoardTest, JoiningThreeBlocks)
{
    GoBoard board(Rules(7, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . . . . . . .
        . . . X . . .
        . . X . X . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    ASSERT_TRUE(board.Play(ColRow(4, 3), BLACK));
    EXPECT_EQ(board.AnchorQuiet(ColRow(5, 3)), ColRow(4, 2));
    EXPECT_EQ(board.NumStones(ColRow(3, 3)), 4);
    EXPECT_EQ(board.NumLiberties(ColRow(4, 3)), 8);
    EXPECT_EQ(CheckBlocks(board), "");
}

TEST(GoBoardTest, KoPointAndRecapture)
{
    GoBoard board(Rules(5, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )");
    ASSERT_TRUE(board.Play(ColRow(3, 2), BLACK));
    EXPECT_EQ(board.KoPoint(), ColRow(2, 2));
    EXPECT_EQ(board.KoColour(), WHITE);
    EXPECT_TRUE(board.IsKoIllegal(ColRow(2, 2)));
    EXPECT_FALSE(board.Play(ColRow(2, 2), WHITE));
    EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION));
    PointSet illegal;
    EXPECT_TRUE(FindKoIllegalPoints(board, &illegal));
    EXPECT_EQ(illegal.Count(), 1);
    EXPECT_TRUE(illegal.Contains(ColRow(2, 2)));

    ASSERT_TRUE(board.Play(ColRow(5, 5), WHITE));
    EXPECT_EQ(board.KoPoint(), NO_MOVE);
    ASSERT_TRUE(board.Play(ColRow(5, 4), BLACK));
    EXPECT_TRUE(board.Play(ColRow(2, 2), WHITE)); // now the recapture is legal
    EXPECT_EQ(board.KoPoint(), ColRow(3, 2));
}

TEST(GoBoardTest, OneStoneCaptureWithLibertiesLeftSetsNoKoPoint)
{
    GoBoard board(Rules(6, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        X O . . . .
        . . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
    )");
    ASSERT_TRUE(board.Play(ColRow(1, 2), WHITE));
    EXPECT_EQ(board.Prisoners(WHITE), 1);
    EXPECT_EQ(board.KoPoint(), NO_MOVE);
    EXPECT_TRUE(board.Play(ColRow(1, 1), BLACK) == false); // suicide, not ko
    EXPECT_FALSE(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION));
}

TEST(GoBoardTest, SuperkoVariants)
{
    const char* position = R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )";
    struct Case { int kind; bool inTurn; bool outOfTurn; } cases[] = {
        {RULES_JAPANESE, true, true},  // no superko: only the immediate retake is barred
        {RULES_CHINESE, false, false}, // positional: every earlier position
        {RULES_AGA, false, true},      // situational: only with the same side to play
    };
    for (const Case& c : cases)
    {
        // Black takes the ko, both pass, White retakes: the position before Black's capture
        // comes back with Black to play.
        GoBoard board(Rules(5, c.kind));
        SetUpDiagram(board, position);
        ASSERT_TRUE(board.Play(ColRow(3, 2), BLACK));
        ASSERT_TRUE(board.Play(PASS_MOVE, WHITE));
        ASSERT_TRUE(board.Play(PASS_MOVE, BLACK));
        EXPECT_EQ(board.Play(ColRow(2, 2), WHITE), c.inTurn) << "rules " << c.kind;
        EXPECT_EQ(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION), !c.inTurn);

        // Black takes, White passes and retakes out of turn.
        GoBoard other(Rules(5, c.kind));
        SetUpDiagram(other, position);
        ASSERT_TRUE(other.Play(ColRow(3, 2), BLACK));
        ASSERT_TRUE(other.Play(PASS_MOVE, WHITE));
        EXPECT_EQ(other.Play(ColRow(2, 2), WHITE), c.outOfTurn) << "rules " << c.kind;
    }
}

// Long random games on a small board, with passes, moves out of turn and take-backs, checked
// move by move against a plain list of every earlier position: under each superko variant the
// board refuses exactly the moves that bring back an earlier position, however far back that
// position lies. Under situational superko only those count where the other side was to play
// than before the move: every move is taken to hand the turn over, one out of turn too.
TEST(GoBoardTest, SuperkoRefusesExactlyTheEarlierPositions)
{
    struct Snapshot
    {
        PointSet black, white;
        int toPlay;
    };
    for (int kind : {RULES_CHINESE, RULES_AGA, RULES_SIMPLE, RULES_GOE})
    {
        const bool situational = kind == RULES_AGA || kind == RULES_GOE;
        GoBoard board(Rules(4, kind));
        ASSERT_TRUE(board.Superko());
        // The same rules without superko: what the position after a move would be.
        GoBoard plain(Rules(4, kind));
        plain.Superko() = false;
        std::vector<Snapshot> earlier; // the position at the start of every recorded move
        uint32_t seed = 7u + static_cast<uint32_t>(kind);
        auto below = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
        };
        int refused = 0, longCycles = 0;
        for (int step = 0; step < 20000; ++step)
        {
            const int roll = below(20);
            if (roll == 0 && board.MoveNumber() > 0)
            {
                board.Undo();
                plain.Undo();
                earlier.pop_back();
                continue;
            }
            const int p = roll == 1 ? PASS_MOVE : MakePoint(1 + below(4), 1 + below(4));
            // Now and then a move out of turn, which leaves the colour to play as it was.
            const int colour = below(10) == 0 ? Opponent(board.GetToPlay()) : board.GetToPlay();
            const Snapshot before{board.Stones(BLACK), board.Stones(WHITE), board.GetToPlay()};
            if (!plain.Play(p, colour))
            {
                EXPECT_FALSE(board.Play(p, colour)) << "rules " << kind << " step " << step;
                continue;
            }
            int repeats = -1; // how many moves back the repeated position lies
            for (size_t i = 0; i < earlier.size() && !IsSpecialMove(p); ++i)
                if (earlier[i].black == plain.Stones(BLACK) && earlier[i].white == plain.Stones(WHITE) &&
                    (!situational || earlier[i].toPlay != before.toPlay))
                    repeats = static_cast<int>(earlier.size() - i);
            const bool played = board.Play(p, colour);
            ASSERT_EQ(played, repeats < 0) << "rules " << kind << " step " << step << "\n" << BoardDiagram(plain);
            if (!played)
            {
                EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION));
                plain.Undo();
                ++refused;
                longCycles += repeats > 2 ? 1 : 0;
                continue;
            }
            earlier.push_back(before);
            ASSERT_EQ(BoardDiagram(board), BoardDiagram(plain));
        }
        EXPECT_GT(refused, 20) << "rules " << kind;
        EXPECT_GT(longCycles, 5) << "rules " << kind;
    }
}

TEST(GoBoardTest, NeverPlayedPointIsNoRepetition)
{
    GoBoard board(Rules(5, RULES_CHINESE));
    ASSERT_TRUE(board.Play(ColRow(1, 1), BLACK));
    board.SetupStone(WHITE, ColRow(3, 3));
    EXPECT_TRUE(board.IsLegal(ColRow(5, 5), WHITE));
    EXPECT_TRUE(board.Play(ColRow(5, 5), WHITE));
}

// The positions between setup stones were never played from: a capture that brings one of
// them back is no repetition. Black's C1 takes the two white stones set up last; White's B1
// takes C1 back, which leaves the stones as they stood before A1 was set up. The same holds
// after a long game: here 500 passes come before the setup.
TEST(GoBoardTest, PositionBetweenSetupStonesIsNoRepetition)
{
    for (int passesBefore : {0, 500})
    {
        GoBoard board(Rules(5, RULES_CHINESE));
        ASSERT_TRUE(board.Superko());
        for (int i = 0; i < passesBefore; ++i)
            ASSERT_TRUE(board.Play(PASS_MOVE, i % 2 == 0 ? BLACK : WHITE));
        board.SetupStone(BLACK, ColRow(1, 2));
        board.SetupStone(BLACK, ColRow(2, 2));
        board.SetupStone(WHITE, ColRow(3, 2));
        board.SetupStone(WHITE, ColRow(4, 1));
        board.SetupStone(WHITE, ColRow(2, 1));
        board.SetupStone(WHITE, ColRow(1, 1));
        board.SetToPlay(BLACK);
        ASSERT_TRUE(board.Play(ColRow(3, 1), BLACK));
        ASSERT_TRUE(board.IsEmpty(ColRow(1, 1)) && board.IsEmpty(ColRow(2, 1)));
        EXPECT_TRUE(board.Play(ColRow(2, 1), WHITE)) << passesBefore << " passes before the setup";
        EXPECT_FALSE(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION)) << passesBefore << " passes before the setup";
        EXPECT_TRUE(board.IsEmpty(ColRow(3, 1))) << passesBefore << " passes before the setup";
    }
}

TEST(GoBoardTest, KoThreatsAndFreeRetake)
{
    const char* position = R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )";
    GoBoard board(Rules(5, RULES_JAPANESE));
    SetUpDiagram(board, position);
    ASSERT_TRUE(board.Play(ColRow(3, 2), BLACK));
    const ::HashCode beforeThreat = board.GetHashCode();
    board.KoThreatMode() = true;
    ASSERT_TRUE(board.Play(ColRow(2, 2), WHITE)); // accepted as a ko threat
    EXPECT_EQ(board.ThreatCount(), 1);
    EXPECT_EQ(board.LastThreatColour(), WHITE);
    EXPECT_FALSE(board.MoveFlag(GoBoard::FLAG_KO_VIOLATION));
    board.Undo();
    EXPECT_EQ(board.ThreatCount(), 0);
    EXPECT_EQ(board.LastThreatColour(), 4);
    EXPECT_EQ(board.GetHashCode(), beforeThreat);

    ASSERT_TRUE(board.Play(KO_THREAT_MOVE, WHITE));
    EXPECT_EQ(board.ThreatCount(), 1);
    EXPECT_EQ(board.KoPoint(), NO_MOVE); // a pass clears the ko point
    board.Undo();
    EXPECT_EQ(board.ThreatCount(), 0);
    EXPECT_EQ(board.KoPoint(), ColRow(2, 2));

    board.KoThreatMode() = false;
    board.FreeKoRetake() = true;
    EXPECT_TRUE(board.Play(ColRow(2, 2), WHITE));
}

TEST(GoBoardTest, GameEnd)
{
    struct Case { int kind; std::vector<int> passers; bool over; } cases[] = {
        {RULES_JAPANESE, {BLACK, WHITE}, true},  {RULES_JAPANESE, {WHITE, BLACK}, true},
        {RULES_AGA, {BLACK, WHITE}, true},       {RULES_AGA, {WHITE, BLACK}, false},
        {RULES_IGS, {BLACK, WHITE}, false},      {RULES_IGS, {BLACK, WHITE, BLACK}, true},
        {RULES_GOE, {BLACK, WHITE, BLACK}, false}, {RULES_GOE, {BLACK, WHITE, BLACK, WHITE}, true},
    };
    for (const Case& c : cases)
    {
        GoBoard board(Rules(9, c.kind));
        ASSERT_TRUE(board.Play(ColRow(3, 3), BLACK));
        for (int colour : c.passers)
            ASSERT_TRUE(board.Play(PASS_MOVE, colour));
        EXPECT_EQ(board.IsGameOver(), c.over) << "rules " << c.kind << " passes " << c.passers.size();
    }
    GoBoard aga(Rules(9, RULES_AGA));
    aga.Play(PASS_MOVE, WHITE);
    aga.Play(PASS_MOVE, BLACK);
    EXPECT_TRUE(aga.IsGameOver(true)); // two passes whoever passed last
    for (int colour : {BLACK, WHITE})
    {
        GoBoard board(Rules(9, RULES_AGA));
        board.Play(RESIGN_MOVE, colour);
        EXPECT_TRUE(board.IsGameOver());
    }
    GoBoard board(Rules(9, RULES_JAPANESE));
    EXPECT_FALSE(board.IsGameOver());
    board.Play(PASS_MOVE, BLACK);
    board.Play(PASS_MOVE, WHITE);
    board.Play(PASS_MOVE, BLACK);
    EXPECT_EQ(board.PassStoneBalance(), -1);
    EXPECT_EQ(board.GetLastMove(2), MakeMove(PASS_MOVE, WHITE));
    EXPECT_EQ(board.GetLastMove(4), static_cast<uint32_t>(NO_MOVE));
}

TEST(GoBoardTest, CouponGames)
{
    GameSettings settings(9, 0, 0.0, RULES_JAPANESE, CouponSettings(40, 20, 0));
    GoBoard board(settings);
    EXPECT_EQ(board.GetCouponState().value, 40);
    board.Play(PASS_MOVE, BLACK); // takes 40
    board.Play(PASS_MOVE, WHITE); // takes 20
    EXPECT_FALSE(board.IsGameOver()); // a coupon worth 0 is still left
    EXPECT_EQ(board.GetCouponState(), (CouponState{0, 20, 0}));
    board.Play(PASS_MOVE, BLACK); // worth 0: counts as -16
    EXPECT_EQ(board.GetCouponState(), (CouponState{0, 4, 1}));
    board.Undo();
    EXPECT_EQ(board.GetCouponState(), (CouponState{0, 20, 0}));

    CouponSettings finite(32, 16, 16);
    CouponState state{32, 0, 0};
    EXPECT_TRUE(TakeCoupon(state, WHITE, finite));
    EXPECT_EQ(state, (CouponState{16, -32, 0}));
    EXPECT_TRUE(TakeCoupon(state, BLACK, finite));
    EXPECT_EQ(state.value, 0);
    EXPECT_FALSE(TakeCoupon(state, BLACK, finite)); // below the lowest value
    GoBoard ended(GameSettings(9, 0, 0.0, RULES_JAPANESE, finite));
    ended.Play(PASS_MOVE, BLACK);
    ended.Play(PASS_MOVE, WHITE);
    EXPECT_TRUE(ended.IsGameOver());
    int32_t balance = 0;
    CouponState outside{10, 0, 0};
    EXPECT_TRUE(TakeCoupon(outside, WHITE, CouponSettings(10, 5, -1), balance));
    EXPECT_EQ(balance, -10);
}

TEST(GoBoardTest, SetupStonesAndValidity)
{
    GoBoard board(Rules(5, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . O . . .
        O X X . .
        . X . . .
        . . . . .
        . . . . .
    )");
    board.SetupStone(BLACK, ColRow(1, 1)); // a black stone without liberties
    EXPECT_FALSE(board.IsPositionValid());
    board.SetupStone(WHITE, ColRow(2, 2)); // replaces a stone inside a black block, splitting it
    EXPECT_EQ(CheckBlocks(board), "");
    EXPECT_NE(board.AnchorQuiet(ColRow(3, 2)), board.AnchorQuiet(ColRow(2, 3)));
    board.EraseStone(ColRow(1, 1));
    EXPECT_TRUE(board.IsPositionValid());
    EXPECT_EQ(CheckBlocks(board), "");
    board.Undo();
    board.Undo();
    EXPECT_FALSE(board.IsPositionValid());
    EXPECT_EQ(board.AnchorQuiet(ColRow(3, 2)), board.AnchorQuiet(ColRow(2, 3)));
    EXPECT_EQ(CheckBlocks(board), "");
    EXPECT_EQ(board.GetLastMove(1), static_cast<uint32_t>(NO_MOVE)); // setup entries are no moves
}

TEST(GoBoardTest, ObserversHearEveryChange)
{
    GoBoard board(Rules(5, RULES_JAPANESE));
    struct Moves : MoveObserver
    {
        using MoveObserver::MoveObserver;
        std::vector<std::string> log;
        void OnNewPosition() override { log.push_back("new"); }
        void OnMove(uint32_t w) override { log.push_back("move " + std::to_string(w & 0xFFF)); }
        void OnUndo() override { log.push_back("undo"); }
        void OnToPlayChanged() override { log.push_back("toplay"); }
    } moves(board);
    struct Stones : StoneObserver
    {
        using StoneObserver::StoneObserver;
        int added = 0, removed = 0;
        void StoneAdded(int, int) override { ++added; }
        void StoneRemoved(int, int) override { ++removed; }
    } stones(board);
    struct Blocks : BlockObserver
    {
        using BlockObserver::BlockObserver;
        int points = 0, blocks = 0;
        void BlocksChanged(const ChangeList& p, const ChangeList& b) override
        {
            points = p.count;
            blocks = b.count;
        }
    } blocks(board);

    SetUpDiagram(board, R"(
        . O . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    moves.log.clear();
    ASSERT_TRUE(board.Play(ColRow(1, 1), BLACK));
    EXPECT_EQ(blocks.points, 1); // a stone that touches no other still counts as changed
    ASSERT_TRUE(board.Play(ColRow(1, 2), WHITE)); // captures A5
    EXPECT_EQ(blocks.points, 2);  // the new stone and the captured one
    EXPECT_EQ(blocks.blocks, 3);  // the captured block, the new stone's and the white B5 block
    EXPECT_FALSE(board.Play(ColRow(1, 1), BLACK)); // suicide: refused silently for move observers
    board.Undo();
    board.SetToPlay(WHITE);
    EXPECT_EQ(moves.log, (std::vector<std::string>{"move " + std::to_string(MakeMove(ColRow(1, 1), BLACK)),
                                                   "move " + std::to_string(MakeMove(ColRow(1, 2), WHITE)), "undo",
                                                   "toplay"}));
    // Stone observers see everything, the refused move too: it is placed, removed as
    // suicide, put back by the undo and lifted again.
    EXPECT_EQ(stones.added, 1 + 1 + 1 + 2 + 1); // setup, A5, A4, the refused A5, the undone capture
    EXPECT_EQ(stones.removed, 1 + 2 + 1);       // the capture, the refused A5, the undone A4
    moves.log.clear();
    board.ReplayToObserver(moves);
    EXPECT_EQ(moves.log, (std::vector<std::string>{"new", "move " + std::to_string(MakeMove(ColRow(2, 1), WHITE)),
                                                   "move " + std::to_string(MakeMove(ColRow(1, 1), BLACK))}));
}

// A stone placed over a stone changes its point whatever follows, also when it is taken at
// once for want of liberties, and a block it splits is gone under its old anchor even where
// no piece keeps that anchor: block observers must hear of both.
TEST(GoBoardTest, PlacementOverStoneListsWhatChanged)
{
    struct Case
    {
        const char* diagram;
        int column, row, colour;
        std::vector<int> changed; // the changed points, in point order
        int splitAnchor;          // the old anchor of the block that split, or 0
    };
    const char* cross = R"(
        . . O . .
        . O O O .
        O O O X O
        . O O O .
        . . . . .
    )";
    // White covers B4, the anchor of the black block; the piece left is B3, and White joins
    // B5, whose anchor is smaller, so no block of the move keeps the old anchor.
    const char* line = R"(
        . O . . .
        . X . . .
        . X . . .
        . . . . .
        . . . . .
    )";
    const Case cases[] = {
        {cross, 2, 2, BLACK, {ColRow(2, 2)}, 0},                         // stays, with a liberty
        {cross, 3, 2, BLACK, {ColRow(3, 2)}, 0},                         // alone without liberties: taken at once
        {cross, 3, 3, BLACK, {ColRow(3, 3), ColRow(4, 3)}, 0},           // joins the black stone, both taken
        {cross, 4, 3, WHITE, {ColRow(4, 3)}, 0},                         // over the lone black stone
        {line, 2, 2, WHITE, {ColRow(2, 2)}, ColRow(2, 2)},
    };
    for (const Case& c : cases)
    {
        GoBoard board(Rules(5, RULES_JAPANESE));
        struct Blocks : BlockObserver
        {
            using BlockObserver::BlockObserver;
            std::vector<int> points, blocks;
            void BlocksChanged(const ChangeList& p, const ChangeList& b) override
            {
                points.clear();
                blocks.clear();
                for (uint32_t x : p)
                    points.push_back(static_cast<int>(x));
                std::sort(points.begin(), points.end());
                for (uint32_t x : b)
                    blocks.push_back(static_cast<int>(x));
            }
        } blocks(board);
        SetUpDiagram(board, c.diagram);
        board.FreePlacement() = true;
        ASSERT_TRUE(board.Play(ColRow(c.column, c.row), c.colour));
        EXPECT_TRUE(board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE));
        EXPECT_EQ(blocks.points, c.changed) << c.column << ',' << c.row;
        if (c.splitAnchor != 0)
        {
            EXPECT_NE(std::find(blocks.blocks.begin(), blocks.blocks.end(), c.splitAnchor), blocks.blocks.end())
                << c.column << ',' << c.row;
        }
        EXPECT_EQ(CheckBlocks(board), "");
    }
}

// A move's change lists stay as they were while deeper moves are played and taken back, also
// when a long line makes the board's store of lists grow.
TEST(GoBoardTest, ChangeListsStayWithTheirMoves)
{
    GoBoard board(Rules(5, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        X O . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    auto values = [](ChangeList list) { return std::vector<uint32_t>(list.begin(), list.end()); };
    ASSERT_TRUE(board.Play(ColRow(1, 2), WHITE)); // takes A5
    const std::vector<uint32_t> points = values(board.ChangedPoints());
    const std::vector<uint32_t> blocks = values(board.ChangedBlocks());
    EXPECT_EQ(points, (std::vector<uint32_t>{static_cast<uint32_t>(ColRow(1, 2)), static_cast<uint32_t>(ColRow(1, 1))}));
    EXPECT_EQ(blocks.size(), 3u);

    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
        board.SetupStone(i % 2 == 0 ? BLACK : WHITE, ColRow(3, 3));
    const std::vector<uint32_t> centre{static_cast<uint32_t>(ColRow(3, 3))};
    int wrong = 0;
    for (int i = 0; i < depth; ++i)
    {
        wrong += values(board.ChangedPoints()) != centre || values(board.ChangedBlocks()) != centre;
        board.Undo();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(values(board.ChangedPoints()), points);
    EXPECT_EQ(values(board.ChangedBlocks()), blocks);
}

TEST(GoBoardTest, LibertiesAfterMove)
{
    GoBoard board(Rules(7, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . X O . . . .
        X O O . . . .
        . X X . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    bool captures = false;
    // The white block has two liberties: Black at D7 captures nothing and has E7 and D6.
    EXPECT_EQ(board.LibertiesAfterMove(ColRow(4, 1), BLACK, 10, &captures), 2);
    EXPECT_FALSE(captures);
    EXPECT_TRUE(board.IsNotSelfAtari(ColRow(4, 1), BLACK));
    EXPECT_EQ(board.BlockSizeAfterMove(ColRow(1, 3), BLACK, 10), 4);
    board.Play(ColRow(4, 2), BLACK);
    // Now White is in atari. Black at D7 gets E7, the liberties E6 and D5 of D6, and the
    // captured stones next to D7 or D6 (C7 and C6); B6 touches neither.
    EXPECT_EQ(board.LibertiesAfterMove(ColRow(4, 1), BLACK, 10, &captures), 5);
    EXPECT_EQ(board.LibertiesAfterMove(ColRow(4, 1), BLACK, 1), 3); // stops once past the limit
    EXPECT_TRUE(captures);
    EXPECT_EQ(board.FindLibertyAfterMove(ColRow(4, 1), BLACK), ColRow(5, 1));
}

} // namespace
