// MivoBoard: the move cache with its key, and the tactics result cache.
#include "engine/tactics/MivoBoard.h"

namespace {

constexpr uint32_t MOVE_BITS = 0x1FFFF;
constexpr int MAX_NEAR_LIBERTIES = 4;

// The stones and liberties of the block at p.
void AddBlock(GoBoard& board, int p, PointSet& set)
{
    board.AddStonesToSet(p, set);
    board.AddLibertiesToSet(p, set);
}

} // namespace

bool TacticsKey(GoBoard& board, const CellList& targets, int kind, int colour, HashCode& key)
{
    key = HashCode();
    PointSet region;
    for (uint32_t t : targets)
    {
        const int p = static_cast<int>(t);
        if (!board.IsOnBoard(p) || !board.IsOccupied(p))
            return false;
        const int anchor = board.AnchorQuiet(p);
        const int c = board.GetColour(p);
        key.XorEntry(190 + anchor);
        board.AddStonesToSet(p, region);
        board.Touch(p);
        CellList liberties;
        board.GetLiberties(p, liberties);
        for (uint32_t lib : liberties)
        {
            region.Add(static_cast<int>(lib));
            int near[5];
            board.NeighbourBlocksMaxLib(static_cast<int>(lib), c, MAX_NEAR_LIBERTIES, near);
            for (int* b = near; *b; ++b)
                if (!board.InSameBlock(*b, p))
                    AddBlock(board, *b, region);
        }
        NeighbourBlockList opponents;
        board.AdjacentBlocksMaxLib(p, MAX_NEAR_LIBERTIES, opponents);
        for (int i = 0; i < opponents.count; ++i)
            AddBlock(board, opponents.anchors[i], region);
    }
    region.Grow();
    region.Grow();
    for (PointSetIterator it(region); it.NotDone(); ++it)
    {
        const int q = *it;
        if (board.IsEmpty(q))
            key.XorEntry(760 + q);
        else
            key.XorEntry(board.GetColour(q) == BLACK ? q : 380 + q);
    }
    key.XorEntry(colour);
    key.XorEntry(3 + kind);
    return true;
}

MoveCache::MoveCache() : m_entries(new uint64_t[SIZE]())
{
}

void MoveCache::Clear()
{
    for (int i = 0; i < SIZE; ++i)
        m_entries[i] = 0;
}

void MoveCache::Store(GoBoard& board, const CellList& targets, int kind, uint32_t move)
{
    HashCode key;
    if (!TacticsKey(board, targets, kind, MoveColour(move), key))
        return;
    const uint32_t low = (key.first & ~MOVE_BITS) | (move & MOVE_BITS);
    m_entries[key.first & MOVE_BITS] = static_cast<uint64_t>(key.second) << 32 | low;
}

uint32_t MoveCache::Lookup(GoBoard& board, const CellList& targets, int kind, int colour) const
{
    HashCode key;
    if (!TacticsKey(board, targets, kind, colour, key))
        return NO_MOVE;
    const uint64_t entry = m_entries[key.first & MOVE_BITS];
    const uint32_t high = static_cast<uint32_t>(entry >> 32);
    const uint32_t low = static_cast<uint32_t>(entry);
    if (high != key.second || (low & ~MOVE_BITS) != (key.first & ~MOVE_BITS))
        return NO_MOVE;
    return low & MOVE_BITS;
}

TacticsResultCache::TacticsResultCache() : m_buckets(new CellList[BUCKETS])
{
}

TacticsResultCache::~TacticsResultCache()
{
    Clear();
}

void TacticsResultCache::Add(const HashCode& hash, std::unique_ptr<Record> record)
{
    if (m_recordCount == m_recordCapacity)
    {
        const uint32_t capacity = m_recordCapacity == 0 ? 256 : 2 * m_recordCapacity;
        std::unique_ptr<std::unique_ptr<Record>[]> records(new std::unique_ptr<Record>[capacity]);
        for (uint32_t i = 0; i < m_recordCount; ++i)
            records[i] = std::move(m_records[i]);
        m_records = std::move(records);
        m_recordCapacity = capacity;
    }
    record->hash = hash;
    m_buckets[hash.first % BUCKETS].Prepend(m_recordCount);
    m_records[m_recordCount++] = std::move(record);
}

TacticsResultCache::Record* TacticsResultCache::At(const HashCode& hash, int i) const
{
    int k = 0;
    for (uint32_t index : m_buckets[hash.first % BUCKETS])
        if (k++ == i)
            return m_records[index].get();
    return nullptr;
}

void TacticsResultCache::Clear()
{
    for (int i = 0; i < BUCKETS; ++i)
        m_buckets[i].Clear();
    for (uint32_t i = 0; i < m_recordCount; ++i)
        m_records[i].reset();
    m_recordCount = 0;
    counters[0] = counters[1] = 0;
}
