// Chain sets, bit boards and packed boards of the solver.
#include "engine/solver/SolverSets.h"

#include "foundation/Failure.h"

// Counts chain ids and packs board cells into bytes, at one bit or two bits each. InitSolverMasks
// must run before the first SetPackedCell: with the tables still zero, a write would clear its
// whole byte. Reading needs no table. Reads outside a board give 0 or false, while writes there
// are reported and change nothing.
uint8_t SolverPackMask[4];
uint8_t SolverPackValue[4][4];

namespace {

constexpr int kCountedSetLimit = 166;
constexpr int kCountedValueSlots = 10;
constexpr int kBitBoardBits = 64 * 8;

bool OnSolverGrid(int x, int y) { return x >= 0 && x < kSolverWidth && y >= 0 && y < 24; }

} // namespace

void ReportSolverOverflow(const char* what)
{
    ReportFailure(false, what, __FILE__, __LINE__);
}

void AddCountedToByteSet(SolverCountedChainSet& set, int id, int32_t value)
{
    SolverChainSet<>& ids = set.set;
    for (int i = 1; i <= ids.count; ++i)
        if (ids.ids[i] == id)
        {
            // Stays at 255 instead of wrapping to 0; for a known id the new value is ignored.
            if (set.counts[i] < 255)
                ++set.counts[i];
            return;
        }
    int position = ids.count + 1;
    // A full set drops a new id without a report.
    if (position > kCountedSetLimit)
        return;
    ids.ids[position] = static_cast<uint8_t>(id);
    ids.count = static_cast<uint8_t>(position);
    set.counts[position] = 1;
    if (position <= kCountedValueSlots)
        set.values[position] = value;
}

void InitSolverMasks()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int j = 0; j < 4; ++j)
    {
        SolverPackMask[j] = static_cast<uint8_t>(~(3 << (2 * j)) & 255);
        for (int v = 0; v < 4; ++v)
            SolverPackValue[v][j] = static_cast<uint8_t>(v << (2 * j));
    }
}

bool TestSolverBit(int a, int b, const SolverBitBoard& board)
{
    int bit = a + 24 * b;
    if (bit < 0 || bit >= kBitBoardBits)
        return false;
    // For a=3, b=2 the bit is 51: byte 6, bit 3.
    return (board.bytes[bit / 8] >> (bit % 8)) & 1;
}

void SetSolverBit(int a, int b, SolverBitBoard& board, bool on)
{
    int bit = a + 24 * b;
    if (bit < 0 || bit >= kBitBoardBits)
    {
        ReportSolverOverflow("bit board index out of range");
        return;
    }
    uint8_t mask = static_cast<uint8_t>(1 << (bit % 8));
    if (on)
        board.bytes[bit / 8] |= mask;
    else
        board.bytes[bit / 8] &= static_cast<uint8_t>(~mask);
}

void SetPackedCell(int x, int y, SolverPackedBoard& board, int value)
{
    if (!OnSolverGrid(x, y))
    {
        ReportSolverOverflow("packed board index out of range");
        return;
    }
    uint8_t& byte = board.bytes[6 * x + y / 4];
    // For x=2, y=5, value=3 this is byte 13: mask 243 keeps the other three cells and 12 is put
    // in.
    byte = static_cast<uint8_t>((byte & SolverPackMask[y % 4]) | SolverPackValue[value & 3][y % 4]);
}

int GetPackedCell(int x, int y, const SolverPackedBoard& board)
{
    if (!OnSolverGrid(x, y))
        return 0;
    return (board.bytes[6 * x + y / 4] >> (2 * (y % 4))) & 3;
}
