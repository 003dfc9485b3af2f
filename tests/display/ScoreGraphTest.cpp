// The score graph: its scales, the move under the mouse and its tooltip, and its picture,
// drawn in full and column by column after a change.
#include "DisplayTestSupport.h"
#include "RecordModules.h"

#include <cstdlib>
#include <memory>

#include "board/GoBoard.h"
#include "board/SearchValue.h"
#include "display/PngFile.h"
#include "display/ScoreGraph.h"
#include "display/SoftwareDrawer.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"
#include "records/PropertyValues.h"

namespace {

// No score stored at that move.
constexpr int32_t None = 0x7fffffff;

class FixedTabColors : public TabColorSource
{
public:
    bool GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const override
    {
        color = MakeRGB(70, 110, 190);
        softColor = MakeRGB(200, 215, 240);
        return true;
    }
};

// A graph that draws into an image of the pane's size.
class ImageScoreGraph : public ScoreGraph
{
public:
    ImageScoreGraph(ScoreGraphData& history, const GameRecord& game, const TabColorSource* colors, int width,
                    int height)
        : ScoreGraph(history, game, colors), image(width, height, MakePixel(255, 0, 255))
    {
        SetRect({0, 0, width, height});
    }
    Drawer* CreateDrawer() override
    {
        auto* drawer = new SoftwareDrawer(image);
        drawer->LogTouchedTo(&touched);
        return drawer;
    }
    void PaintAll()
    {
        SoftwareDrawer drawer(image);
        Paint(drawer);
    }

    PixelImage image;
    std::vector<PixelRect> touched;
};

class ScoreGraphTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        StartRecordModules();
        SetOption(Opt::PlayerFontSize, 12);
    }
    void TearDown() override
    {
        game.GoToNode(Node());
        for (Node root : roots)
            root.DeleteTree();
        DisplayTest::TearDown();
    }

    // A 19 x 19 main line of moves passes; values[i] (when not None) is the score stored at
    // move i (0 is the root). The game is left at move current.
    void Load(int moves, const std::vector<int32_t>& values, int current)
    {
        Node root = Node::NewRoot();
        root.SetIntProp(Prop::SZ, 19);
        Node at = root;
        std::vector<Node> line{root};
        for (int i = 1; i <= moves; ++i)
        {
            at = at.NewChild(true);
            at.SetMove(MakeMove(PASS_MOVE, i % 2 ? BLACK : WHITE), false);
            line.push_back(at);
        }
        for (size_t i = 0; i < values.size() && i < line.size(); ++i)
            if (values[i] != None)
                line[i].SetIntProp(Prop::V, values[i]);
        roots.push_back(root);
        game.AddGames({root}, false, false);
        game.GoToNode(line[current]);
        game.RebuildScoreGraph();
    }

    GoBoard board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    GamesArray games{false};
    GameRecord game{board, games};
    std::vector<Node> roots;
    FixedTabColors colors;
};

struct ScaleCase
{
    const char* name;
    int width;
    int moves;
    std::vector<int32_t> values;
    double xScale;
    double yScale;
};

TEST_F(ScoreGraphTest, ScalesFollowThePaneWidthAndTheLargestScore)
{
    const std::vector<ScaleCase> cases = {
        // An empty history: the plot width less the margins, capped at 3; 51 pixels a point, capped at 4.
        {"empty", 72, 0, {}, 2.0, 4.0},
        {"empty wide", 300, 0, {}, 3.0, 4.0},
        {"empty narrow", 70, 0, {}, 0.5, 4.0},
        {"ten points", 400, 20, {0, 160}, 3.0, 4.0},
        {"sixty points", 400, 20, {0, 16, 960}, 3.0, 0.8},
        {"narrower than the moves", 166, 200, {0, 16}, 0.5, 4.0},
        {"two pixels a move", 400, 150, {0, 16}, 2.0, 4.0},
        // Move 0 or 1 beyond half the board area does not count; the same at move 2 does.
        {"wild first guess", 400, 20, {0, 181 * 16}, 3.0, 4.0},
        {"wild later guess", 400, 20, {0, 0, 181 * 16}, 3.0, 0.5},
        {"move 1 within half the board", 400, 20, {0, 180 * 16}, 3.0, 0.5},
        // A proven result never sets the scale.
        {"proven result", 400, 20, {0, 0, DECIDED_VALUE}, 3.0, 4.0},
    };
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(c.moves, c.values, 0);
        ImageScoreGraph graph(game.ScoreGraph(), game, nullptr, c.width, 80);
        EXPECT_DOUBLE_EQ(graph.XScale(), c.xScale);
        EXPECT_DOUBLE_EQ(graph.YScale(), c.yScale);
        EXPECT_EQ(graph.LegendRect().left, c.width - ScoreGraph::LegendWidth);
        EXPECT_EQ(graph.LegendRect().right, c.width);
    }
}

TEST_F(ScoreGraphTest, AMoveWithoutAScoreBorrowsTheNextOne)
{
    Load(6, {None, 32, None, None, -48, None, None}, 0);
    ImageScoreGraph graph(game.ScoreGraph(), game, nullptr, 300, 80);
    struct
    {
        int move;
        bool has;
        int32_t value;
    } expected[] = {{-1, false, 0}, {0, true, 32}, {1, true, 32}, {2, false, 0}, {3, true, -48},
                    {4, true, -48}, {5, false, 0}, {6, false, 0}, {499, false, 0}, {500, false, 0}};
    for (const auto& e : expected)
    {
        int32_t v = 0;
        EXPECT_EQ(graph.GetScore(e.move, v), e.has) << "move " << e.move;
        if (e.has)
        {
            EXPECT_EQ(v, e.value) << "move " << e.move;
        }
    }
}

TEST_F(ScoreGraphTest, ToolTipsNameTheMoveAndItsScoreOrTheEndOfTheGame)
{
    Load(4, {None, None, 40, None, None}, 0);
    ImageScoreGraph graph(game.ScoreGraph(), game, nullptr, 300, 80);
    ASSERT_DOUBLE_EQ(graph.XScale(), 3.0);

    struct
    {
        int x;
        int move;
        const char16_t* text;
    } cases[] = {
        {0, 0, u"Move 0"},
        {5, 1, u"Move 1: B+2.5"},
        {8, 2, u"Move 2: B+2.5"},
        {14, 4, u"End of game"},
        {200, 66, u"End of game"},
        {233, 77, u"End of game"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(graph.XToMove(c.x), c.move) << "x " << c.x;
        WideString text;
        PixelRect rect;
        EXPECT_TRUE(graph.GetToolTip(c.x, 40, text, rect));
        EXPECT_EQ(U8String(text.Data()), U8String(c.text)) << "x " << c.x;
        EXPECT_EQ(rect, (PixelRect{2 + 3 * c.move, 0, 5 + 3 * c.move, 80})) << "x " << c.x;
    }
    EXPECT_EQ(graph.XToMove(234), -1);
    EXPECT_EQ(graph.XToMove(299), -1);
}

// Pictures may differ by one step of a channel, no more.
void ExpectSameImage(const PixelImage& actual, const PixelImage& expected)
{
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    int differing = 0;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
        {
            const uint32_t a = actual.At(x, y), e = expected.At(x, y);
            if (std::abs(PixelRed(a) - PixelRed(e)) > 1 || std::abs(PixelGreen(a) - PixelGreen(e)) > 1 ||
                std::abs(PixelBlue(a) - PixelBlue(e)) > 1)
            {
                if (++differing <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
            }
        }
    EXPECT_EQ(differing, 0);
}

// Scores of a game that swings from Black to White, with a missing score, a proven result
// at move 30 and a wild first guess at move 1.
std::vector<int32_t> SwingingScores()
{
    std::vector<int32_t> values{None, 300 * 16};
    for (int i = 2; i <= 40; ++i)
        values.push_back(i == 12 ? None : i == 30 ? DECIDED_VALUE : (20 - i) * 24);
    return values;
}

TEST_F(ScoreGraphTest, PaintMatchesTheReferencePicture)
{
    struct
    {
        const char* name;
        int current;
        bool colors;
    } cases[] = {
        {"score-graph", 25, true},
        {"score-graph-no-tab", 40, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(40, SwingingScores(), c.current);
        ImageScoreGraph graph(game.ScoreGraph(), game, c.colors ? &colors : nullptr, 300, 80);
        graph.PaintAll();
        EXPECT_EQ(graph.MarkerMove(), c.current);

        const std::string path = std::string(MIVOREL_TEST_DATA) + "/" + c.name + ".png";
        if (std::getenv("MIVOREL_UPDATE_IMAGES") != nullptr)
        {
            ASSERT_TRUE(WritePng(path, graph.image));
            continue;
        }
        PixelImage expected;
        std::string error;
        ASSERT_TRUE(ReadPng(path, expected, error)) << path << ": " << error;
        ExpectSameImage(graph.image, expected);
    }
}

TEST_F(ScoreGraphTest, UpdateRedrawsOnlyTheChangedColumnsAndEndsAsAFullPaint)
{
    Load(40, SwingingScores(), 25);
    ImageScoreGraph graph(game.ScoreGraph(), game, &colors, 300, 80);
    graph.PaintAll();

    // A new score at move 20, of a size that keeps the scales, as the game layer stores it.
    ScoreGraphData& history = game.ScoreGraph();
    history.value[20] = -100;
    history.changed[20] = 1;
    graph.touched.clear();
    graph.Update();

    // Columns 20 and 21 (three pixels each from x = 2), the base line, marker and legend.
    for (const PixelRect& r : graph.touched)
    {
        const bool column = r.left >= 2 + 3 * 20 && r.right <= 2 + 3 * 22;
        const bool belowPlot = r.top >= 80 - 9;
        const bool legend = r.left >= 300 - ScoreGraph::LegendWidth;
        EXPECT_TRUE(column || belowPlot || legend)
            << "touched " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }

    EXPECT_FALSE(history.changed[20]);
    ImageScoreGraph fresh(game.ScoreGraph(), game, &colors, 300, 80);
    fresh.PaintAll();
    ExpectSameImage(graph.image, fresh.image);
}

TEST_F(ScoreGraphTest, MovingToAVariationRedrawsTheMarkerPointingDown)
{
    Load(10, {None, 16, 32}, 5);
    Node main5 = game.GetCurrentNode();
    Node variation = main5.Parent().NewChild(false);
    variation.SetMove(MakeMove(PASS_MOVE, BLACK), false);

    ImageScoreGraph graph(game.ScoreGraph(), game, &colors, 300, 80);
    graph.PaintAll();
    const int baseY = 80 - 9;
    // Main line: the triangle points up, its tip one pixel wide at base + 3.
    const int x = static_cast<int>(5 * 3.0 + 2 + 1.5);
    EXPECT_NE(graph.image.At(x, baseY + 3), graph.image.At(x - 1, baseY + 3));
    EXPECT_EQ(graph.image.At(x - 4, baseY + 7), graph.image.At(x, baseY + 7));

    game.GoToNode(variation);
    ASSERT_FALSE(game.IsOnMainLine());
    graph.Update();
    // In a variation the wide row is on top.
    EXPECT_EQ(graph.image.At(x - 4, baseY + 3), graph.image.At(x, baseY + 3));
    EXPECT_NE(graph.image.At(x - 4, baseY + 3), MakePixel(70, 110, 190));
    EXPECT_EQ(graph.image.At(x - 4, baseY + 7), MakePixel(70, 110, 190));
}

} // namespace
