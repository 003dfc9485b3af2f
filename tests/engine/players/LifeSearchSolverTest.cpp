// The life-and-death search against the solver on enclosed corners and sides: a few shapes
// with a ko or a seki, and small eye spaces drawn at random with stones inside. The solver
// reads an enclosed shape out, taking the attacker's wall as safe, so the wall is drawn solid
// and the solver is the reference: with either side first the life search gives the class of
// the solver's answer (lives, dies or a ko; a seki counts as life) or leaves the question open,
// never another class, except on the drawn shapes listed below, each checked against GNU Go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "LifeProblems.h"
#include "SolverModules.h"
#include "board/GameSettings.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureRegistration.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/ReadingRegistration.h"
#include "engine/tactics/SearchStatistics.h"
#include "engine/tactics/SearchValue.h"

// Named, so that its helpers stay apart from other files' in a unity build.
namespace lifesolver {
namespace {

constexpr int BOARD = 9;
constexpr int P(int column, int row) { return column + 20 * (row - 1); }

void StartModules()
{
    StartSolverModules();
    static std::once_flag once;
    std::call_once(once, [] {
        // The life search's weights and those of the capture moves it offers, as the engine's
        // start-up registers them: without them every weight reads as the value at index 0,
        // and the life search would cut nothing and offer its pass and ko threat at a
        // negative value. Another test of this program may have registered them already.
        if (CaptureWeights::START_CAPTURE == 0)
        {
            EXPECT_TRUE(InitCapture());
        }
        if (LifeWeights::START_LIFE == 0)
        {
            EXPECT_TRUE(InitLife());
        }
    });
}

std::unique_ptr<MivoBoard> BoardOf(const std::string& diagram, int toPlay)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram.c_str()), 0, 6.5, 0), true);
    SetUpDiagram(*board, diagram.c_str());
    board->SetToPlay(toPlay);
    return board;
}

enum LifeClass
{
    OPEN, // no decided answer
    LIVES,
    DIES,
    KO
};

const char* ClassName(LifeClass c)
{
    static const char* const names[] = {"open", "lives", "dies", "ko"};
    return names[c];
}

// The solver's class for the side to play: a result that turns with ko threats is a ko.
LifeClass SolverClass(const std::string& diagram, int target, int toPlay)
{
    auto board = BoardOf(diagram, toPlay);
    LifeProblem problem = FixtureProblem(*board, target);
    SearchValue value = 0;
    CellList moves;
    SearchStatistics statistics;
    SolveLifeProblem(problem, value, *board, nullptr, moves, statistics, 20000, false, false, nullptr);
    if (value == 0)
        return OPEN;
    if (KoCount(value) > 0)
        return KO;
    return (value > 0) == (problem.defenderColour == WHITE) ? DIES : LIVES;
}

LifeClass LifeSearchClass(const std::string& diagram, int target, int first)
{
    auto board = BoardOf(diagram, BLACK);
    const int status = board->RunTactics(board->GetLifeSearch(), CellList(static_cast<uint32_t>(target)), first, 3);
    switch (status)
    {
    case STATUS_UNKNOWN:
        return OPEN;
    case STATUS_ESCAPED:
    case STATUS_SEKI:
        return LIVES;
    case STATUS_CAPTURED:
        return DIES;
    default:
        return KO;
    }
}

struct EnclosedShape
{
    std::string name;
    std::string diagram;
    int target; // a White stone of the enclosed group
};

// Shapes (by draw number, the six chosen shapes numbered -6 to -1, with the side first) on
// which the two still decide differently. Each entry must still differ: one that agrees,
// or goes open, is taken off its list.
struct KnownDifference
{
    int draw;
    int first;
    const char* what;
};

// Faults of the reference: the solver answers "dies" with no ko level where GNU Go finds a ko
// and so does the life search. The first nine are the corner bent four (drawn again in both
// orientations): the attacker takes a ko whose retake gives the defender two eyes, and after
// a retake GNU Go's follow-up says the defender lives; in 158 and 348 the defender lives by a
// ko that needs a threat.
const KnownDifference SOLVER_MISSES_KO[] = {
    {-6, BLACK, "the corner bent four: a ko the attacker takes first"},
    {24, BLACK, "a ko the attacker takes first"},  {131, BLACK, "a ko the attacker takes first"},
    {256, BLACK, "a ko the attacker takes first"}, {263, BLACK, "a ko the attacker takes first"},
    {313, BLACK, "a ko the attacker takes first"}, {323, BLACK, "a ko the attacker takes first"},
    {337, BLACK, "a ko the attacker takes first"}, {388, BLACK, "a ko the attacker takes first"},
    {158, WHITE, "the defender lives by a ko"},    {348, WHITE, "the defender lives by a ko"},
};

template <size_t N>
const KnownDifference* Find(const KnownDifference (&list)[N], int draw, int first)
{
    for (const KnownDifference& k : list)
        if (k.draw == draw && k.first == first)
            return &k;
    return nullptr;
}

// Small enclosed eye spaces: a connected set of three to eight points at the corner or on the
// top edge, walled by one White block, that wall by Black, and up to five stones of either
// colour inside, each block with a liberty. The seed is fixed, so the table is the same at
// every run.
class EyeSpaceDrawer
{
public:
    explicit EyeSpaceDrawer(uint32_t seed) : m_random(seed) {}

    EnclosedShape Draw(int index)
    {
        for (;;)
        {
            Clear();
            const bool corner = Below(2) == 0;
            const int size = 3 + Below(6);
            if (!GrowEyeSpace(corner ? P(1, 1) : P(4 + Below(2), 1), corner, size) || !BuildWalls())
                continue;
            const int inside = Below(std::min(5, size - 2) + 1);
            if (!PlaceInside(inside))
                continue;
            ThickenWall();
            EnclosedShape shape;
            shape.name = std::string(corner ? "corner" : "side") + " eye space #" + std::to_string(index) + " (" +
                         std::to_string(size) + " points, " + std::to_string(inside) + " stones inside)";
            shape.diagram = Diagram();
            shape.target = m_ringStone;
            return shape;
        }
    }

    // The shape walled around the given eye space with the given stones inside.
    EnclosedShape Wall(const std::string& name, const std::vector<int>& eyeSpace, const std::string& inside)
    {
        Clear();
        m_eyeSpace = eyeSpace;
        if (!BuildWalls())
            return {};
        for (size_t i = 0; i < inside.size() && i < eyeSpace.size(); ++i)
            m_colour[eyeSpace[i]] = inside[i];
        ThickenWall();
        EnclosedShape shape;
        shape.name = name;
        shape.diagram = Diagram();
        shape.target = m_ringStone;
        return shape;
    }

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<uint32_t>(n)); }

    static bool OnBoard(int p) { return p % 20 >= 1 && p % 20 <= BOARD && p >= 1 && p / 20 < BOARD; }
    static std::vector<int> Neighbours(int p)
    {
        std::vector<int> out;
        for (int q : {p - 1, p + 1, p - 20, p + 20})
            if (OnBoard(q))
                out.push_back(q);
        return out;
    }

    void Clear()
    {
        for (char& c : m_colour)
            c = '.';
        m_eyeSpace.clear();
    }

    bool GrowEyeSpace(int start, bool corner, int size)
    {
        m_eyeSpace = {start};
        for (int tries = 0; static_cast<int>(m_eyeSpace.size()) < size; ++tries)
        {
            if (tries > 100)
                return false;
            const int from = m_eyeSpace[static_cast<size_t>(Below(static_cast<int>(m_eyeSpace.size())))];
            const std::vector<int> next = Neighbours(from);
            const int p = next[static_cast<size_t>(Below(static_cast<int>(next.size())))];
            const int column = p % 20;
            const int row = p / 20 + 1;
            // Keep the shape small and away from the far edges so that the walls close.
            if (row > 3 || column > (corner ? 5 : 7) || (!corner && column < 3))
                continue;
            if (std::find(m_eyeSpace.begin(), m_eyeSpace.end(), p) == m_eyeSpace.end())
                m_eyeSpace.push_back(p);
        }
        return true;
    }

    bool InEyeSpace(int p) const { return std::find(m_eyeSpace.begin(), m_eyeSpace.end(), p) != m_eyeSpace.end(); }

    bool BuildWalls()
    {
        // The diagonal points too, so that the wall is one block.
        for (int p : m_eyeSpace)
            for (int d : {-21, -20, -19, -1, 1, 19, 20, 21})
                if (OnBoard(p + d) && !InEyeSpace(p + d) && std::abs((p + d) % 20 - p % 20) <= 1)
                    m_colour[p + d] = 'O';
        std::vector<int> ring;
        for (int p = 1; p < MAX; ++p)
            if (m_colour[p] == 'O')
                ring.push_back(p);
        m_ringStone = ring.front();
        if (BlockSize(m_ringStone) != static_cast<int>(ring.size()))
            return false;
        for (int p : ring)
            for (int q : Neighbours(p))
                if (m_colour[q] == '.' && !InEyeSpace(q))
                    m_colour[q] = 'X';
        return true;
    }

    // The solver takes the wall as safe, so it must be safe on the board too: a wall block
    // short of liberties lets the defender live by taking it. A second layer of attacker
    // stones joins the wall's blocks and gives them liberties; it touches neither the
    // defender's ring nor the eye space, since every empty point next to the ring is wall.
    void ThickenWall()
    {
        std::vector<int> layer;
        for (int p = 1; p < MAX; ++p)
            if (m_colour[p] == 'X' && !InEyeSpace(p))
                for (int q : Neighbours(p))
                    if (m_colour[q] == '.' && !InEyeSpace(q))
                        layer.push_back(q);
        for (int q : layer)
            m_colour[q] = 'X';
    }

    bool PlaceInside(int count)
    {
        std::vector<int> free = m_eyeSpace;
        for (int i = 0; i < count; ++i)
        {
            const size_t k = static_cast<size_t>(Below(static_cast<int>(free.size())));
            m_colour[free[k]] = Below(3) == 0 ? 'O' : 'X';
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(k));
        }
        for (int p : m_eyeSpace)
            if (m_colour[p] != '.' && !HasLiberty(p))
                return false;
        return HasLiberty(m_ringStone);
    }

    std::vector<int> Block(int p) const
    {
        std::vector<int> block{p};
        for (size_t i = 0; i < block.size(); ++i)
            for (int q : Neighbours(block[i]))
                if (m_colour[q] == m_colour[p] && std::find(block.begin(), block.end(), q) == block.end())
                    block.push_back(q);
        return block;
    }
    int BlockSize(int p) const { return static_cast<int>(Block(p).size()); }
    bool HasLiberty(int p) const
    {
        for (int s : Block(p))
            for (int q : Neighbours(s))
                if (m_colour[q] == '.')
                    return true;
        return false;
    }

    std::string Diagram() const
    {
        std::ostringstream out;
        for (int row = 1; row <= BOARD; ++row)
        {
            out << '\n';
            for (int column = 1; column <= BOARD; ++column)
                out << (column > 1 ? " " : "") << m_colour[P(column, row)];
        }
        return out.str();
    }

    static constexpr int MAX = P(BOARD, BOARD) + 1;
    std::mt19937 m_random;
    char m_colour[MAX] = {};
    std::vector<int> m_eyeSpace;
    int m_ringStone = 0;
};

// Enough draws to meet every class of answer, kos included.
constexpr int DRAWS = 400;

class LifeSearchSolverTest : public ::testing::Test
{
protected:
    void SetUp() override { StartModules(); }
};

} // namespace

TEST_F(LifeSearchSolverTest, EnclosedShapesGetTheSolversClass)
{
    EyeSpaceDrawer drawer(45);
    // The inside is given point by point in the eye space's order ('.' empty).
    std::vector<EnclosedShape> shapes = {
        drawer.Wall("corner bent four", {P(1, 1), P(2, 1), P(3, 1), P(1, 2)}, ""),
        drawer.Wall("corner bent four, Black on the corner point", {P(1, 1), P(2, 1), P(3, 1), P(1, 2)}, "X"),
        drawer.Wall("side flower six, Black on the edge", {P(4, 1), P(5, 1), P(4, 2), P(5, 2), P(6, 2), P(5, 3)}, "X"),
        drawer.Wall("side flower six, a stone of each side on the edge", {P(4, 1), P(5, 1), P(4, 2), P(5, 2), P(6, 2), P(5, 3)},
                    "XO.X"),
        // Dead whoever starts, Black first too: Black passes, and White has nothing better.
        drawer.Wall("corner five, three Black stones on the first line", {P(1, 1), P(2, 1), P(3, 1), P(4, 1), P(1, 2)},
                    "XXX"),
        drawer.Wall("corner rectangular six, three Black stones on the first line",
                    {P(1, 1), P(2, 1), P(3, 1), P(1, 2), P(2, 2), P(3, 2)}, "XXX"),
    };
    const int chosen = static_cast<int>(shapes.size());
    for (int i = 0; i < DRAWS; ++i)
        shapes.push_back(drawer.Draw(i));
    int compared = 0;
    for (int index = 0; index < static_cast<int>(shapes.size()); ++index)
    {
        const EnclosedShape& shape = shapes[static_cast<size_t>(index)];
        SCOPED_TRACE(shape.name + shape.diagram);
        for (const int first : {BLACK, WHITE})
        {
            SCOPED_TRACE(first == BLACK ? "Black first" : "White first");
            const LifeClass reference = SolverClass(shape.diagram, shape.target, first);
            const LifeClass found = LifeSearchClass(shape.diagram, shape.target, first);
            const int draw = index - chosen;
            const KnownDifference* known = Find(SOLVER_MISSES_KO, draw, first);
            if (known != nullptr)
            {
                EXPECT_TRUE(reference != OPEN && found != OPEN && reference != found)
                    << "draw " << draw << " (" << known->what << ") now gives " << ClassName(found) << " against "
                    << ClassName(reference) << ": take it off its list";
                continue;
            }
            if (reference == OPEN || found == OPEN)
                continue;
            ++compared;
            EXPECT_EQ(ClassName(found), std::string(ClassName(reference)));
        }
    }
    // Most questions are decided by both: the comparison is not empty.
    EXPECT_GT(compared, DRAWS);
}

} // namespace lifesolver
