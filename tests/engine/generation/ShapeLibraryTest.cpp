// The opening-library step on libraries the tests write: a fuseki move that settles the move,
// the frequency rules of the picks, joseki candidates when too many games leave the corner,
// and no search while the option is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "RecordModules.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/Options.h"
#include "library/LibraryMatcher.h"
#include "records/GamesArray.h"
#include "records/SgfReader.h"

using namespace gentest;

// A namespace of its own: the unity build joins this file with the other generator tests.
namespace shape_library_test {
namespace {

// A library of games: each opening continued at a move, as many times as asked.
class TestLibrary : public LibraryGamesSource
{
public:
    TestLibrary() : m_games(true) {}

    void Add(const std::string& opening, const std::string& continuation, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += "(;SZ[19]" + opening + continuation + ")";
        CellList roots;
        ReadGamesFromText(text.c_str(), roots, nullptr);
        for (uint32_t root : roots)
            m_games.AddGame(Node(root));
    }
    // Games as SGF text, as they stand.
    void AddText(const char* text)
    {
        CellList roots;
        ReadGamesFromText(text, roots, nullptr);
        for (uint32_t root : roots)
            m_games.AddGame(Node(root));
    }
    GamesArray* LoadedGames(int) override
    {
        ++asked;
        return &m_games;
    }

    int asked = 0;

private:
    GamesArray m_games;
};

// Runs single steps and reads the generator's fields.
class LibraryRunner : public ShapeGenerator
{
public:
    using ShapeGenerator::ShapeGenerator;
    using ShapeGenerator::RunStep;
};

constexpr int Q16 = Pt(16, 4);
constexpr int Q14 = Pt(17, 6);
constexpr int D16 = Pt(4, 4);
constexpr int Q4 = Pt(16, 16);
constexpr int O16 = Pt(14, 4);
constexpr int C17 = Pt(3, 3);
constexpr int C3 = Pt(3, 17);
constexpr int R3 = Pt(17, 17);

class ShapeLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library's games live in the node pools, released at exit.
        StartRecordModules();
        StartGenerationModules();
        DropReports();
        m_saved = GetOption(Opt::PlayerUsesLibrary);
        SetOption(Opt::PlayerUsesLibrary, 1);
    }
    void TearDown() override
    {
        SetOption(Opt::PlayerUsesLibrary, m_saved);
        EXPECT_EQ(DropReports(), 0);
    }

    // A 19 x 19 context after the moves, with the library as its source.
    std::unique_ptr<PlayerContext> After(std::initializer_list<std::pair<int, int>> moves, TestLibrary& library)
    {
        std::string empty = "\n";
        for (int i = 0; i < 19; ++i)
            empty += ". . . . . . . . . . . . . . . . . . .\n";
        auto context = ContextOn(empty.c_str(), BLACK);
        for (const auto& [point, colour] : moves)
            EXPECT_TRUE(context->Board().Play(point, colour));
        context->Board().SetToPlay(BLACK);
        context->SetLibrarySource(&library);
        return context;
    }

    int m_saved = 0;
};

TEST_F(ShapeLibraryTest, AFusekiMovePlayedInMostGamesSettlesTheMove)
{
    TestLibrary library;
    library.Add(";B[pd];W[dd]", ";B[pp]", 97);
    library.Add(";B[pd];W[dd]", ";B[dp]", 3);
    // Games of another size, games shorter than the position and a game that goes on with a
    // point off the board are passed over.
    library.AddText("(;SZ[9];B[ee];W[cc];B[gg])(;SZ[19];B[pd])(;SZ[19];B[pd];W[dd];B[zz])(;SZ[19];B[pd];W[dd];B[");
    auto context = After({{Q16, BLACK}, {D16, WHITE}}, library);
    MoveList list;
    ShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_TRUE(generator.GenAllMoves(1));
    ASSERT_EQ(list.Count() + list.ExtraCount(), 1);
    EXPECT_EQ(list.Move(0), MakeMove(Q4, BLACK));
    EXPECT_EQ(list.Reason(0).Motive(), motive::LibraryFuseki);
    EXPECT_DOUBLE_EQ(list.Value(0), 100.0);

    // In the full-board generation the library's move stands alone: no other generator runs
    // and no pass is added.
    MoveList full;
    MivorelGenerator whole(*context, BLACK, full, PointSet(), false, 1.0, PointSet(), false);
    whole.GenAllMoves(1);
    ASSERT_EQ(full.Count() + full.ExtraCount(), 1);
    EXPECT_EQ(full.Move(0), MakeMove(Q4, BLACK));

    // A stop asked by the search control, or a spent time share, leaves the library unsearched:
    // the move then comes from the other steps.
    for (int limit : {1000, 0})
    {
        context->SetLibraryLimits(limit, [limit] { return limit > 0; });
        MoveList stopped;
        ShapeGenerator asked(*context, BLACK, stopped, PointSet(), false, 1.0, PointSet(), false);
        EXPECT_FALSE(asked.GenAllMoves(1));
        EXPECT_GT(stopped.Count(), 0);
        for (int i = 0; i < stopped.Count() + stopped.ExtraCount(); ++i)
        {
            EXPECT_NE(stopped.Reason(i).Motive(), motive::LibraryFuseki);
            EXPECT_NE(stopped.Reason(i).Motive(), motive::LibraryJoseki);
        }
    }
    context->SetLibraryLimits(1000, nullptr);

    // Above level 1 the library is not asked.
    MoveList deeper;
    ShapeGenerator second(*context, BLACK, deeper, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_FALSE(second.GenAllMoves(2));
    for (int i = 0; i < deeper.Count(); ++i)
        EXPECT_NE(deeper.Reason(i).Motive(), motive::LibraryFuseki);
}

TEST_F(ShapeLibraryTest, WithTheOptionOffNoSearchRuns)
{
    TestLibrary library;
    library.Add(";B[pd];W[dd]", ";B[pp]", 10);
    auto context = After({{Q16, BLACK}, {D16, WHITE}}, library);
    SetOption(Opt::PlayerUsesLibrary, 0);
    MoveList list;
    ShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_FALSE(generator.GenAllMoves(1));
    EXPECT_EQ(library.asked, 0);
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        EXPECT_NE(list.Reason(i).Motive(), motive::LibraryFuseki);
}

TEST_F(ShapeLibraryTest, WithoutLoadedGamesTheEnginePlaysWithoutTheLibrary)
{
    // The engine never loads a library: an empty list counts as none.
    TestLibrary library;
    auto context = After({{Q16, BLACK}, {D16, WHITE}}, library);
    EXPECT_EQ(context->CanUseLibrary(), nullptr);
    MoveList list;
    ShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_FALSE(generator.GenAllMoves(1));
    EXPECT_GT(list.Count(), 0);
}

TEST_F(ShapeLibraryTest, ARareMoveIsNoCandidateOfEitherPick)
{
    // 30 and 5 of 200 (15 and 2 percent), the rest spread one game a point.
    int counts[POINT_ARRAY_SIZE] = {};
    int scores[POINT_ARRAY_SIZE] = {};
    const int often = Pt(16, 16);
    const int rarely = Pt(4, 16);
    counts[often] = 30;
    counts[rarely] = 5;
    int spread = 165;
    for (int p = 1; p < POINT_ARRAY_SIZE && spread > 0; ++p)
        if (IsOnBoardOfSize(p, 19) && p != often && p != rarely)
        {
            counts[p] = 1;
            --spread;
        }
    scores[rarely] = 1000;
    TestLibrary library;
    auto context = After({{Q16, BLACK}, {D16, WHITE}}, library);
    for (bool excludeOften : {false, true})
    {
        SCOPED_TRACE(excludeOften ? "the frequent point excluded" : "all points open");
        PointSet excluded;
        if (excludeOften)
            excluded.Add(often);
        MoveList weighted;
        LibraryRunner fuseki(*context, BLACK, weighted, excluded, false, 1.0, PointSet(), false);
        MoveList byContext;
        LibraryRunner joseki(*context, BLACK, byContext, excluded, false, 1.0, PointSet(), false);
        EXPECT_EQ(fuseki.PlayWeightedLibraryMove(motive::LibraryFuseki, counts), !excludeOften);
        EXPECT_EQ(joseki.PlayLibraryMoveByContext(motive::LibraryJoseki, counts, scores), !excludeOften);
        for (const MoveList* list : {&weighted, &byContext})
        {
            ASSERT_EQ(list->Count(), excludeOften ? 0 : 1);
            if (!excludeOften)
            {
                EXPECT_EQ(list->Move(0), MakeMove(often, BLACK));
            }
        }
    }
}

TEST_F(ShapeLibraryTest, WhenManyGamesLeaveTheCornerItsJosekiMovesAreOnlyCandidates)
{
    // The games reach the board's top-right corner, where 15 of 100 then play elsewhere; the
    // board's 3-3 stones in the other corners are in no game, so neither the whole board nor
    // those corners match.
    TestLibrary library;
    library.Add(";B[pd];W[qf]", ";B[nd]", 85);
    library.Add(";B[pd];W[qf]", ";B[jj]", 15);
    auto context = After({{C17, BLACK}, {C3, WHITE}, {R3, BLACK}, {Q16, BLACK}, {Q14, WHITE}}, library);
    MoveList list;
    LibraryRunner generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_FALSE(generator.GenAllMoves(1));
    std::vector<int> joseki;
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
    {
        const int p = MovePoint(list.Move(i));
        if (list.Reason(i).Motive() == motive::LibraryJoseki)
        {
            joseki.push_back(p);
            EXPECT_DOUBLE_EQ(list.Value(i), 20.0);
        }
        else
        {
            EXPECT_FALSE(generator.Excluded().Contains(p)) << "a later step proposed " << p << " in the corner";
        }
    }
    EXPECT_EQ(joseki, std::vector<int>{O16});
    // The searched corner is kept from the later steps.
    EXPECT_TRUE(generator.Excluded().Contains(Pt(17, 3)));
    EXPECT_FALSE(generator.Excluded().Contains(O16));

    // With 5 games of 100 elsewhere the corner's move settles the move at once.
    TestLibrary fewLeave;
    fewLeave.Add(";B[pd];W[qf]", ";B[nd]", 95);
    fewLeave.Add(";B[pd];W[qf]", ";B[jj]", 5);
    auto settled = After({{C17, BLACK}, {C3, WHITE}, {R3, BLACK}, {Q16, BLACK}, {Q14, WHITE}}, fewLeave);
    MoveList one;
    LibraryRunner settling(*settled, BLACK, one, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_TRUE(settling.GenAllMoves(1));
    ASSERT_EQ(one.Count() + one.ExtraCount(), 1);
    EXPECT_EQ(one.Move(0), MakeMove(O16, BLACK));
    EXPECT_EQ(one.Reason(0).Motive(), motive::LibraryJoseki);
    EXPECT_DOUBLE_EQ(one.Value(0), 100.0);
}

TEST(SortLibraryMovesTest, HighestKeyFirstAndTheFirstOfEqualKeysWinsEachRound)
{
    LibraryMoveList list;
    const int entries[][2] = {{10, 3}, {20, 7}, {30, 3}, {40, 9}, {50, 7}};
    for (const auto& [point, key] : entries)
        ASSERT_TRUE(list.Append(point, key));
    SortLibraryMoves(list);
    const std::vector<int> points(list.points, list.points + list.count);
    const std::vector<int> keys(list.keys, list.keys + list.count);
    // Round 1 swaps 40 to the front (10 goes to its place); round 2 keeps 20, the first 7;
    // round 3 swaps 50 with 30, which so comes after 10.
    EXPECT_EQ(keys, (std::vector<int>{9, 7, 7, 3, 3}));
    EXPECT_EQ(points, (std::vector<int>{40, 20, 50, 10, 30}));

    LibraryMoveList full;
    for (int i = 0; i < POINT_ARRAY_SIZE; ++i)
        ASSERT_TRUE(full.Append(i, i));
    EXPECT_FALSE(full.Append(1, 1));
    EXPECT_EQ(full.count, POINT_ARRAY_SIZE);
}

} // namespace
} // namespace shape_library_test
