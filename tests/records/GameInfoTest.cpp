// Game information on nodes: turn, move numbers, game length, dates, ranks, handicap stones
// (checked against GNU Go), colour swaps, coupon passes, node counts and sorting by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "GtpTestEngine.h"
#include "RecordsTestSupport.h"
#include "board/BitBoard.h"
#include "board/GameSettings.h"
#include "records/PropertyValues.h"

namespace {

// Follows first children only, so it stays on the main line: 0 moves gives the root itself, and a
// count n gives the n-th node below it. Callers keep the count within the length of the line they
// built.
Node Nth(Node root, int moves)
{
    Node n = root;
    for (int i = 0; i < moves; ++i)
        n = n.FirstChild();
    return n;
}

// Builds a tree of a single root carrying the given DT text. The caller must delete it with
// DeleteTree.
Node RootWithDate(const char* date)
{
    Node root = Node::NewRoot();
    root.SetTextProp(Prop::DT, W(date));
    return root;
}

// GTP vertex of a point on size n ("D4").
std::string Vertex(int p, int n)
{
    // Rows count from the top here but GTP counts them from the bottom, so on size 19 row 16
    // becomes 19 - 16 + 1 = 4.
    std::string text;
    text += ColumnLetter(PointColumn(p));
    text += std::to_string(n - PointRow(p) + 1);
    return text;
}

} // namespace

// Checks two separate questions: which colour moves next from a node, and which colour a node's
// own move has or would have.
TEST(GameInfo, ColourToPlay)
{
    Node root = BuildTree("dd pp");
    EXPECT_EQ(root.GetColorToPlay(), 1);
    EXPECT_EQ(root.FirstChild().GetColorToPlay(), 2) << "after a black move";
    // The first child is still a black move, so the answer 2 shows that an explicit PL takes
    // precedence over the colour of the following move.
    root.SetIntProp(Prop::PL, 2);
    EXPECT_EQ(root.GetColorToPlay(), 2);

    // A chain of an empty root, a node without a move and a white move. The middle node gives
    // different answers: White is to play from it, while its own move colour falls back to its
    // parent and is Black.
    Node empty = Node::NewRoot();
    Node setup = empty.NewChild(false);
    Node white = setup.NewChild(false);
    white.SetMove(MakeMove(61, 2), false);
    EXPECT_EQ(setup.GetColorToPlay(), 2) << "the first child's move decides";
    EXPECT_EQ(empty.GetMoveColor(), 1);
    EXPECT_EQ(white.GetMoveColor(), 2);
    EXPECT_EQ(setup.GetMoveColor(), 1) << "no move: the colour to play at the parent (the root)";
    root.DeleteTree();
    empty.DeleteTree();
}

// The second argument of SetMove matters here: with true the main line is counted again and NM on
// the root follows, so the NM checks depend on the order of these edits.
TEST(GameInfo, MoveNumbersAndGameLength)
{
    Node root = BuildTree("aa ba ca da ea fa ga ha ia ja");
    Node tenth = Nth(root, 10);
    Node pass = tenth.NewChild(true);
    pass.SetMove(MakeMove(PASS_MOVE, 1), false);
    // With the first argument true the pass is left out of the number, so the node after ten moves
    // still reads 10; with false it reads 11.
    EXPECT_EQ(pass.GetMoveNumber(true, false), 10);
    EXPECT_EQ(pass.GetMoveNumber(false, false), 11);
    // MN restarts the numbering at the fifth move, so the eighth is 50 + 3 = 53. The fourth lies
    // before it and keeps its plain number.
    Nth(root, 5).SetIntProp(Prop::MN, 50);
    EXPECT_EQ(Nth(root, 8).GetMoveNumber(false, true), 53);
    EXPECT_EQ(Nth(root, 4).GetMoveNumber(false, true), 4);

    EXPECT_EQ(root.GetIntProp(Prop::NM), 10) << "a trailing pass does not count";
    Node extra = pass.NewChild(true);
    // The earlier pass is no longer at the end, so it counts as well: 10 moves + 1 pass + 1 move =
    // 12.
    extra.SetMove(MakeMove(MakePoint(3, 3), 2), true);
    EXPECT_EQ(root.GetIntProp(Prop::NM), 12) << "a move after a pass recounts";
    Node more = extra.NewChild(true);
    more.SetMove(MakeMove(MakePoint(4, 4), 1), true);
    EXPECT_EQ(root.GetIntProp(Prop::NM), 13);
    // Turning the last move into a pass takes it out of the count again, while the pass in the
    // middle of the line stays in: 13 goes back to 12.
    more.SetMove(MakeMove(PASS_MOVE, 1), true);
    EXPECT_EQ(root.GetIntProp(Prop::NM), 12);
    EXPECT_FALSE(root.ChangedFromNode().IsNull()) << "counting notes the root as changed";
    root.DeleteTree();
}

// The count returned for the main line is the true length, while the number stored in NM stops at
// Node::MaxCountedMoves.
TEST(GameInfo, LongMainLinesStayWithinTheCountField)
{
    Node root = Node::NewRoot();
    Node at = root;
    for (int i = 0; i < 3000; ++i)
    {
        at = at.NewChild(true);
        // The points run through a 19 by 19 grid and start again after 361 moves, so the line
        // repeats points; storing a move does not depend on its being playable. Colours alternate,
        // beginning with 1.
        at.SetMove(MakeMove(MakePoint(1 + i % 19, 1 + (i / 19) % 19), 1 + i % 2), false);
    }
    EXPECT_EQ(root.CountMainLineMoves(), 3000);
    EXPECT_EQ(root.GetIntProp(Prop::NM), Node::MaxCountedMoves);
    root.DeleteTree();
}

// A year is a run of three or four digits, wherever it stands in the text. The two digits of "12
// May" and the five of "19850" both give 0, as does an empty date.
TEST(GameInfo, Years)
{
    struct Case
    {
        const char* date;
        int year;
    } cases[] = {
        {"2008-11-02", 2008}, {"ca. 1850", 1850}, {"987", 987}, {"12 May", 0}, {"19850", 0}, {"", 0},
    };
    for (const Case& c : cases)
    {
        Node root = RootWithDate(c.date);
        EXPECT_EQ(root.GetYear(), c.year) << c.date;
        root.DeleteTree();
    }
}

// Short parts are padded with zeros, a missing month or day becomes 00, and only the first date of
// a list is kept. Day 32 is refused, but 30 February passes, since the day is not checked against
// the length of the month.
TEST(GameInfo, NormalisedDates)
{
    struct Case
    {
        const char* date;
        const char* normal; // null: false
    } cases[] = {
        {"1999-5-7", "1999-05-07"}, {"2001-02-03,04", "2001-02-03"}, {"1999-13-01", "1999-13-01"},
        {"1999-13", nullptr},       {"1905-03", "1905-03-00"},       {"1905", "1905-00-00"},
        {"no date", nullptr},       {"1999-02-30", "1999-02-30"},    {"1999-1-32", nullptr},
    };
    for (const Case& c : cases)
    {
        Node root = RootWithDate(c.date);
        WideString text;
        bool ok = root.NormalizeDate(text);
        EXPECT_EQ(ok, c.normal != nullptr) << c.date;
        // The null test keeps W from being given a null pointer when a date is accepted against
        // expectation; the check above has already reported that case.
        if (ok && c.normal)
        {
            EXPECT_EQ(text, W(c.normal)) << c.date;
        }
        root.DeleteTree();
    }
}

// Kyu ranks are negative and amateur dan ranks positive, with 0 for no usable rank. Professional
// ranks are squeezed into 7 to 9: 3 gives 7, 6 gives 8 and 9 gives 9. With assumePro a plain "5d"
// is read as professional and gives 8, an empty rank gives 7, but an explicit "ama" still wins.
TEST(GameInfo, PlayerRanks)
{
    struct Case
    {
        const char* rank;
        bool assumePro;
        int value;
    } cases[] = {
        {"3k", false, -3}, {"5d", false, 5},      {"5d", true, 8},  {"2d ama", true, 2},
        {"9p", false, 9},  {"3 p", false, 7},     {"", true, 7},    {"", false, 0},
        {"6d pro", false, 8}, {"0d", true, 7},    {"x", false, 0},
    };
    for (const Case& c : cases)
    {
        Node root = Node::NewRoot();
        root.SetTextProp(Prop::WR, W(c.rank));
        EXPECT_EQ(root.GetPlayerRank(2, c.assumePro), c.value) << c.rank << " " << c.assumePro;
        root.DeleteTree();
    }
}

TEST(GameInfo, HandicapPlacementOrder)
{
    // Joins the vertices in the order returned, so the expected strings fix the sequence of the
    // stones and not just the set.
    auto names = [](int size, int handicap) {
        CellList points;
        HandicapPoints(size, handicap, points);
        std::string text;
        for (uint32_t p : points)
            text += Vertex(static_cast<int>(p), size) + " ";
        return text;
    };
    EXPECT_EQ(names(19, 4), "Q16 D4 D16 Q4 ");
    EXPECT_EQ(names(19, 3), "Q16 D4 D16 ");
    // For 9 stones the centre comes first and the corners follow in the same order as for 4. With
    // 3 stones the centre is not used, and a handicap of 1 yields no points.
    EXPECT_EQ(names(19, 9), "K10 Q16 D4 D16 Q4 Q10 D10 K16 K4 ");
    EXPECT_EQ(names(9, 5), "E5 G7 C3 C7 G3 ");
    EXPECT_EQ(names(19, 1), "");

    Node root = Node::NewRoot();
    root.PlaceHandicapStones(19, 2);
    CellList stones;
    EXPECT_TRUE(root.GetListProp(Prop::AB, stones));
    EXPECT_EQ(stones.Length(), 2);
    EXPECT_EQ(root.GetColorToPlay(), 2);
    // Placing 0 stones undoes an earlier placement: both the stones and the PL that gave White the
    // first move are removed.
    root.PlaceHandicapStones(19, 0);
    EXPECT_FALSE(root.HasProp(Prop::AB));
    EXPECT_FALSE(root.HasProp(Prop::PL));
    root.DeleteTree();
}

// Compares the points with a running GTP engine for three board sizes and handicaps 2 to 9, the
// range that fixed_handicap accepts on these boards.
TEST(GameInfo, HandicapPointsMatchGnuGo)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    for (int size : {9, 13, 19})
    {
        bool ok;
        engine.Send("boardsize " + std::to_string(size), ok);
        ASSERT_TRUE(ok);
        for (int handicap = 2; handicap <= 9; ++handicap)
        {
            // GTP's fixed_handicap fails unless the board is empty, so the stones of the previous
            // round must be cleared first.
            engine.Send("clear_board", ok);
            ASSERT_TRUE(ok);
            std::string reply = engine.Send("fixed_handicap " + std::to_string(handicap), ok);
            ASSERT_TRUE(ok) << size << " " << handicap << ": " << reply;
            std::vector<std::string> words = GtpTestEngine::Words(reply);
            // Sets are compared because the engine may list the stones in another order. The
            // length check at the end of the loop is still needed, as a set would hide a point
            // returned twice.
            std::set<std::string> expected(words.begin(), words.end());
            CellList points;
            HandicapPoints(size, handicap, points);
            std::set<std::string> ours;
            for (uint32_t p : points)
                ours.insert(Vertex(static_cast<int>(p), size));
            EXPECT_EQ(ours, expected) << size << "x" << size << " handicap " << handicap;
            EXPECT_EQ(points.Length(), handicap);
        }
    }
}

TEST(GameInfo, GameSettingsIntoARoot)
{
    Node root = Node::NewRoot();
    GameSettings settings(13, 3, 0.5, RULES_JAPANESE);
    root.ApplyGameSettings(settings);
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 13);
    // KM is held as a whole number of sixteenths, so 0.5 is stored as 0.5 * 16 = 8.
    EXPECT_EQ(root.GetIntProp(Prop::KM), 8);
    EXPECT_EQ(root.GetIntProp(Prop::HA), 3);
    EXPECT_TRUE(root.HasProp(Prop::AB));
    WideString rules;
    EXPECT_TRUE(root.GetTextProp(Prop::RU, rules));
    EXPECT_EQ(rules, W("Japanese"));
    root.DeleteTree();

    Node free = Node::NewRoot();
    GameSettings freePlacement(19, 4, 0, RULES_CHINESE);
    // With free placement the handicap number is recorded but no stones are set. The komi of 0
    // leaves no KM property at all.
    freePlacement.freeHandicap = 1;
    free.ApplyGameSettings(freePlacement);
    EXPECT_EQ(free.GetIntProp(Prop::HA), 4);
    EXPECT_FALSE(free.HasProp(Prop::AB));
    EXPECT_FALSE(free.HasProp(Prop::KM));
    free.DeleteTree();
}

// A swap has to change everything that depends on colour together: moves, the sign of KM, the ^B
// and ^W marks in comments, and territory lists, where TB becomes TW.
TEST(GameInfo, SwappingColoursOfATree)
{
    Node root = BuildTree("dd pp");
    root.SetIntProp(Prop::KM, 104);
    root.FirstChild().SetTextProp(Prop::C, W("^B is ahead"));
    CellList points;
    points.Append(61);
    root.FirstChild().FirstChild().SetListProp(Prop::TB, points);
    root.SwapColorsSubtree();
    EXPECT_EQ(root.GetIntProp(Prop::KM), -104);
    EXPECT_EQ(MoveColour(root.FirstChild().GetMove()), 2);
    EXPECT_EQ(MoveColour(root.FirstChild().FirstChild().GetMove()), 1);
    WideString text;
    root.FirstChild().GetTextProp(Prop::C, text);
    EXPECT_EQ(text, W("^W is ahead"));
    EXPECT_TRUE(root.FirstChild().FirstChild().HasProp(Prop::TW));
    EXPECT_FALSE(root.HasProp(Prop::PL)) << "the first move says who starts";
    root.DeleteTree();

    // From a node inside the tree, only its subtree changes.
    Node line = BuildTree("dd pp ( qq ) cc");
    // pp and qq are both children of dd, and cc continues pp. Swapping at pp must therefore reach
    // cc but leave qq and dd alone.
    Node pp = line.FirstChild().FirstChild();
    Node qq = pp.NextSibling();
    pp.SwapColorsSubtree();
    EXPECT_EQ(MoveColour(pp.GetMove()), 1);
    EXPECT_EQ(MoveColour(pp.FirstChild().GetMove()), 2);
    EXPECT_EQ(MoveColour(qq.GetMove()), 2) << "a sibling line is not part of the subtree";
    EXPECT_EQ(MoveColour(line.FirstChild().GetMove()), 1);
    line.DeleteTree();

    // Without moves, PL black is added first so that White starts after the swap.
    Node setup = Node::NewRoot();
    setup.SwapColorsSubtree();
    EXPECT_EQ(setup.GetIntProp(Prop::PL), 2);
    setup.DeleteTree();
}

// The tree is the root, then aa, which branches into ba with ea and ca with da: six nodes. NN is
// stored on the root and on nodes whose parent branches, each value including the node itself.
TEST(GameInfo, NodeCounts)
{
    Node root = BuildTree("aa ba ( ca da ) ea");
    EXPECT_EQ(root.SetSubtreeNodeCounts(), 6);
    EXPECT_EQ(root.GetIntProp(Prop::NN), 6);
    Node aa = root.FirstChild();
    EXPECT_FALSE(aa.HasProp(Prop::NN)) << "its parent does not branch";
    EXPECT_EQ(aa.FirstChild().GetIntProp(Prop::NN), 2) << "ba and ea";
    EXPECT_EQ(aa.FirstChild().NextSibling().GetIntProp(Prop::NN), 2) << "ca and da";
    root.RemoveNodeCounts();
    EXPECT_FALSE(root.HasProp(Prop::NN));
    EXPECT_FALSE(aa.FirstChild().HasProp(Prop::NN));
    EXPECT_TRUE(aa.FirstChild().FirstChild().IsCompact() || !aa.FirstChild().FirstChild().HasPropertyList());
    root.DeleteTree();
}

// Each pass takes the next coupon, starting at 160 and falling by 16 down to 128.
TEST(GameInfo, CouponPasses)
{
    Node root = Node::NewRoot();
    int last, balance;
    EXPECT_FALSE(root.CheckCouponPasses(last, balance));
    auto* coupons = static_cast<CouponProperty*>(Property::Create(Prop::EG));
    coupons->Set(160, 16, 128);
    ASSERT_TRUE(root.AddProp(coupons));
    Node at = root;
    for (int colour : {1, 2, 1})
    {
        at = at.NewChild(true);
        at.SetMove(MakeMove(PASS_MOVE, colour), false);
    }
    EXPECT_TRUE(at.CheckCouponPasses(last, balance));
    EXPECT_EQ(last, 128);
    // Black's coupons add and White's subtract: 160 for Black, 144 for White, 128 for Black. A
    // fourth pass would need a coupon of 112, below the lowest value, so the check then fails.
    EXPECT_EQ(balance, 160 - 144 + 128);
    at = at.NewChild(true);
    at.SetMove(MakeMove(PASS_MOVE, 2), false);
    EXPECT_FALSE(at.CheckCouponPasses(last, balance)) << "no coupon left above the lowest value";
    root.DeleteTree();
}

TEST(GameInfo, ReplayOnABitBoard)
{
    Node root = Node::NewRoot();
    CellList black;
    black.Append(MakePoint(1, 2));
    // This point lies outside the 9 by 9 board used below; the replay must cope with it and still
    // place the other stone.
    black.Append(MakePoint(30, 30));
    root.SetListProp(Prop::AB, black);
    Node capture = root.NewChild(true);
    capture.SetMove(MakeMove(MakePoint(1, 1), 2), false);
    Node reply = capture.NewChild(true);
    reply.SetMove(MakeMove(MakePoint(2, 1), 1), false);
    BitBoard board(9);
    // The nodes must be played from the root down: Black's stone at (1, 2) has to be there before
    // the move at (2, 1) takes the last liberty of the white corner stone.
    for (Node n : {root, capture, reply})
        n.PlayOnBitBoard(board, nullptr, nullptr);
    EXPECT_EQ(board.GetColour(MakePoint(1, 2)), 1);
    EXPECT_EQ(board.GetColour(MakePoint(2, 1)), 1);
    EXPECT_FALSE(board.IsOccupied(MakePoint(1, 1))) << "captured";
    root.DeleteTree();
}

// A later sibling counts as labelled without any name, while a first child needs one, and "(a)" is
// not enough. FindVariationStart climbs from a node to the nearest labelled one, and gives a null
// node if the stop node is the start itself or is not on the way up.
TEST(GameInfo, VariationLabels)
{
    Node root = BuildTree("aa ba ( ca da ) ea");
    Node ba = root.FirstChild().FirstChild();
    Node ca = ba.NextSibling();
    Node da = ca.FirstChild();
    EXPECT_TRUE(ca.IsLabelledVariation());
    EXPECT_FALSE(ba.IsLabelledVariation());
    ba.SetTextProp(Prop::N, W("(a)"));
    EXPECT_FALSE(ba.IsLabelledVariation());
    ba.SetTextProp(Prop::N, W("main"));
    EXPECT_TRUE(ba.IsLabelledVariation());
    EXPECT_EQ(da.FindVariationStart(Node()), ca);
    EXPECT_TRUE(da.FindVariationStart(da).IsNull());
    EXPECT_TRUE(da.FindVariationStart(ba).IsNull()) << "a stop node not on the way";
    EXPECT_EQ(da.FindVariationStart(root.FirstChild()), ca);
    root.DeleteTree();
}

TEST(GameInfo, ComparingGamesByKeys)
{
    // A null name or result leaves that property out, which differs from storing an empty text.
    // Each call makes a separate tree, so all three are deleted at the end.
    auto game = [](const char* black, const char* result, int handicap) {
        Node root = Node::NewRoot();
        if (black)
            root.SetTextProp(Prop::PB, W(black));
        if (result)
            root.SetTextProp(Prop::RE, W(result));
        root.SetIntProp(Prop::HA, handicap);
        return root;
    };
    Node a = game("Cho", "B+R", 0);
    Node b = game("abe", "W+3.5", 2);
    Node c = game(nullptr, "B+1.5", 2);
    // Without regard to case "Cho" sorts after "abe"; by character code the capital C would come
    // first and give -1.
    EXPECT_EQ(a.CompareByProp(b, Prop::PB, true), 1) << "case-free names";
    EXPECT_EQ(c.CompareByProp(a, Prop::PB, true), -1) << "games without the property come first";
    EXPECT_EQ(c.CompareByProp(a, Prop::PB, false), 1);
    // Plain text order would put "B+1.5" before "W+3.5", so the result shows that RE is not
    // compared simply as text.
    EXPECT_EQ(b.CompareByProp(c, Prop::RE, true), -1) << "white wins first";
    EXPECT_EQ(b.CompareByProp(c, Prop::Score, true), 1) << "3.5 points is the larger margin";
    EXPECT_EQ(a.CompareByProp(b, Prop::Winner, true), 1) << "Cho won, abe won: names compared";

    CellList keys;
    keys.Append(static_cast<uint32_t>(Prop::HA));
    // A negative key asks for descending order. The list holds unsigned values, so the minus sign
    // survives only as a wrapped number that has to be read back as signed.
    keys.Append(static_cast<uint32_t>(-Prop::PB));
    EXPECT_EQ(a.CompareByKeys(b, keys), -1) << "handicap 0 first";
    EXPECT_EQ(b.CompareByKeys(c, keys), -1) << "same handicap; descending names, missing last";
    EXPECT_EQ(b.CompareByKeys(b, keys), 0);
    for (Node n : {a, b, c})
        n.DeleteTree();
}

// Sizes are those of the written text, with name and brackets included: a move such as B[dd] takes
// 5 characters.
TEST(GameInfo, PropertyCounts)
{
    Node root = BuildTree("dd pp");
    root.SetTextProp(Prop::PB, W("Black"));
    root.FirstChild().SetTextProp(Prop::C, W("hello"));
    PropertyCounts counts;
    CellList nodes;
    root.CollectNodes(nodes);
    counts.AddNodes(nodes, true);
    EXPECT_EQ(counts.counts[Prop::B], 1u);
    EXPECT_EQ(counts.counts[Prop::W], 1u);
    EXPECT_EQ(counts.sizes[Prop::B], 5u);
    EXPECT_EQ(counts.counts[Prop::PB], 1u);
    EXPECT_EQ(counts.sizes[Prop::PB], 9u) << "PB[Black]";
    EXPECT_EQ(counts.sizes[Prop::C], 8u) << "C[hello]";
    EXPECT_EQ(counts.counts[Prop::NM], 1u);
    // The group rows are filled from the single properties, so this must come after AddNodes: one
    // B and one W give 2 for AllMoves.
    counts.SumGroupRows();
    EXPECT_EQ(counts.counts[Prop::AllMoves], 2u);
    EXPECT_GE(counts.counts[Prop::AllGameInfo], 1u);
    counts.Clear();
    EXPECT_EQ(counts.counts[Prop::B], 0u);
    root.DeleteTree();
}
