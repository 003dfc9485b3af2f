// Board-size values, per-size tables, visit marks and symmetries of the solver board.
#include "engine/solver/SolverBoard.h"

#include "engine/solver/SolverHash.h"
#include "foundation/Failure.h"

#include <cstring>

int16_t SolverSize;
int16_t SolverEdge;
int16_t SolverSizeMinus1;
int16_t SolverSizeMinus2;
int16_t SolverSizeMinus3;
int16_t SolverHalf;
int16_t SolverHalfMinus1;
int16_t SolverHalfMinus2;

int16_t SolverPassX;
int16_t SolverPassY;
uint8_t SolverAccurate;
uint8_t SolverCounter;

int16_t SolverMarks[kSolverCells];
int16_t SolverMarkStamp;
int16_t SolverMarks2[kSolverCells];
int16_t SolverMarkStamp2;

uint8_t SolverBorderMap[kSolverCells];
SolverBitBoard SolverBorderBits;
SolverPackedBoard SolverEmptyPacked;
uint8_t SolverSymClass[kSolverCells];
uint8_t SolverOrbitRowStart[11];
SolverPosition* SolverPositionTemplate;

namespace {

constexpr int kMaxSolverSize = 19;

// Line numbers for the coordinates -1 .. 20, stored from index 0.
int8_t g_lineOf[kSolverWidth + 2];

SolverPosition g_templateStorage;

// Calls f(x, y) for every cell of the border ring of the current size.
template <typename F>
void ForEachBorderCell(F f)
{
    int edge = SolverSize + 1;
    for (int i = 0; i <= edge; ++i)
    {
        f(i, 0);
        f(0, i);
        f(i, edge);
        f(edge, i);
    }
}

} // namespace

int SolverLineOf(int c)
{
    if (c < -1 || c > kSolverWidth)
        return -1;
    return g_lineOf[c + 1];
}

int SolverPointToEngine(SolverPoint p)
{
    if (p.x == SolverPassX && p.y == SolverPassY)
        return kEnginePass;
    return p.x + 20 * (p.y - 1);
}

void InitSolver()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SolverPositionTemplate = nullptr;
    SolverPassX = 0;
    SolverPassY = 0;
    SetSolverBoardSize(kMaxSolverSize);
}

void InitSolverFlag()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SolverAccurate = 1;
}

void InitSolverCounter()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SolverCounter = 0;
}

bool SetSolverBoardSize(int n)
{
    if (n < 1 || n > kMaxSolverSize)
    {
        ReportFailure(false, "solver board size out of range", __FILE__, __LINE__);
        return false;
    }
    SolverSize = static_cast<int16_t>(n);
    SolverEdge = static_cast<int16_t>(n + 1);
    SolverSizeMinus1 = static_cast<int16_t>(n - 1);
    SolverSizeMinus2 = static_cast<int16_t>(n - 2);
    SolverSizeMinus3 = static_cast<int16_t>(n - 3);
    SolverHalf = static_cast<int16_t>((n + 1) / 2);
    SolverHalfMinus1 = static_cast<int16_t>(SolverHalf - 1);
    SolverHalfMinus2 = static_cast<int16_t>(SolverHalf - 2);
    return true;
}

void ResetSolverMarks(int16_t& stamp, int16_t marks[kSolverCells])
{
    std::memset(marks, 0, sizeof(int16_t) * kSolverCells);
    ForEachBorderCell([&](int x, int y) { marks[SolverCell(x, y)] = kSolverMarkFull; });
    stamp = 1;
}

void NextSolverMark()
{
    if (SolverMarkStamp == kSolverMarkFull)
        ResetSolverMarks(SolverMarkStamp, SolverMarks);
    else
        ++SolverMarkStamp;
}

void NextSolverMark2()
{
    if (SolverMarkStamp2 == kSolverMarkFull)
        ResetSolverMarks(SolverMarkStamp2, SolverMarks2);
    else
        ++SolverMarkStamp2;
}

void TransformSolverPoint(int16_t& outX, int16_t& outY, int x, int y, int rotation, bool mirror)
{
    int n = SolverEdge;
    int nx, ny;
    switch (rotation)
    {
    case 0: nx = mirror ? y : x; ny = mirror ? x : y; break;
    case 1: nx = mirror ? x : n - y; ny = mirror ? n - y : x; break;
    case 2: nx = mirror ? n - y : n - x; ny = mirror ? n - x : n - y; break;
    case 3: nx = mirror ? n - x : y; ny = mirror ? y : n - x; break;
    default: return;
    }
    outX = static_cast<int16_t>(nx);
    outY = static_cast<int16_t>(ny);
}

void InitSolverBoard(int16_t cells[kSolverCells])
{
    std::memset(cells, 0, sizeof(int16_t) * kSolverCells);
    ForEachBorderCell([&](int x, int y) { cells[SolverCell(x, y)] = kSolverBorder; });
}

void ClearSolverState(SolverPosition& position)
{
    position = SolverPosition{};
    InitSolverBoard(position.cells);
    position.nextChainId = 1;
    position.undoStack = nullptr;
}

void InitSolverSizeTables()
{
    ResetSolverMarks(SolverMarkStamp, SolverMarks);
    ResetSolverMarks(SolverMarkStamp2, SolverMarks2);

    SolverEmptyPacked = SolverPackedBoard{};
    SolverBorderBits = SolverBitBoard{};
    ForEachBorderCell([](int x, int y) { SetSolverBit(x, y, SolverBorderBits, true); });

    FillSolverHashKeys();

    std::memset(SolverBorderMap, 0, sizeof SolverBorderMap);
    ForEachBorderCell([](int x, int y) { SolverBorderMap[SolverCell(x, y)] = 1; });

    // Each class is the orbit of a pair (c, r) with r <= c on the board's first half: the
    // four rotations of the pair and, off the diagonal, of its mirror image.
    std::memset(SolverSymClass, 0, sizeof SolverSymClass);
    std::memset(SolverOrbitRowStart, 0, sizeof SolverOrbitRowStart);
    int k = 0;
    for (int r = 1; r <= SolverHalf; ++r)
    {
        SolverOrbitRowStart[r] = static_cast<uint8_t>(k + 1);
        for (int c = r; c <= SolverHalf; ++c)
        {
            ++k;
            int16_t x = static_cast<int16_t>(c), y = static_cast<int16_t>(r);
            for (int turn = 0; turn < 4; ++turn)
            {
                TransformSolverPoint(x, y, x, y, 1, false);
                SolverSymClass[SolverCell(x, y)] = static_cast<uint8_t>(k);
            }
            if (c != r)
            {
                TransformSolverPoint(x, y, x, y, 0, true);
                for (int turn = 0; turn < 4; ++turn)
                {
                    TransformSolverPoint(x, y, x, y, 1, false);
                    SolverSymClass[SolverCell(x, y)] = static_cast<uint8_t>(k);
                }
            }
        }
    }

    std::memset(g_lineOf, -1, sizeof g_lineOf);
    for (int c = -1; c <= SolverHalf; ++c)
        g_lineOf[c + 1] = static_cast<int8_t>(c);
    for (int i = 0; i <= SolverHalf + 1; ++i)
        g_lineOf[SolverSize + 2 - i + 1] = static_cast<int8_t>(i - 1);

    if (SolverPositionTemplate == nullptr)
        SolverPositionTemplate = &g_templateStorage;
}
