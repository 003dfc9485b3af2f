// MivoBoard: the move cache with its key, and the tactics result cache.
#include "engine/tactics/MivoBoard.h"

#include <algorithm>
#include <vector>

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

struct TacticsResultCache::Bucket
{
    std::vector<std::unique_ptr<Record>> records;
};

TacticsResultCache::TacticsResultCache() : m_buckets(new Bucket[BUCKETS])
{
}

TacticsResultCache::~TacticsResultCache() = default;

void TacticsResultCache::Add(const HashCode& key, std::unique_ptr<Record> record)
{
    record->key = key;
    record->stamp = m_generation;
    m_buckets[key.first % BUCKETS].records.push_back(std::move(record));
    ++m_count;
}

TacticsResultCache::Record* TacticsResultCache::Find(const HashCode& key, const GoBoard& board)
{
    const BoardColourSets contents = board.ColourSets();
    for (auto& record : m_buckets[key.first % BUCKETS].records)
        if (record->key == key && record->region.MatchesBoard(contents))
        {
            record->stamp = m_generation;
            return record.get();
        }
    return nullptr;
}

void TacticsResultCache::Remove(const HashCode& key, const GoBoard& board)
{
    const BoardColourSets contents = board.ColourSets();
    const size_t before = m_buckets[key.first % BUCKETS].records.size();
    std::erase_if(m_buckets[key.first % BUCKETS].records, [&](const std::unique_ptr<Record>& record) {
        return record->key == key && record->region.MatchesBoard(contents);
    });
    m_count -= static_cast<int>(before - m_buckets[key.first % BUCKETS].records.size());
}

TacticsResultCache::Record* TacticsResultCache::At(const HashCode& key, int i) const
{
    const auto& bucket = m_buckets[key.first % BUCKETS].records;
    if (i < 0 || i >= static_cast<int>(bucket.size()))
        return nullptr;
    return bucket[bucket.size() - 1 - static_cast<size_t>(i)].get();
}

void TacticsResultCache::Clear()
{
    for (int i = 0; i < BUCKETS; ++i)
        m_buckets[i].records.clear();
    m_count = 0;
}

void TacticsResultCache::Prune(uint32_t low, uint32_t high)
{
    for (int i = 0; i < BUCKETS; ++i)
    {
        auto& records = m_buckets[i].records;
        const size_t before = records.size();
        std::erase_if(records, [&](const std::unique_ptr<Record>& record) {
            return record->stamp < low || record->stamp > high;
        });
        m_count -= static_cast<int>(before - records.size());
    }
}

void PruneTacticsResults(MivoBoard& board, int moveCount)
{
    if (TacticsResultCache* cache = board.ResultCache())
        cache->Prune(static_cast<uint32_t>(std::max(moveCount - 3, 0)), static_cast<uint32_t>(moveCount + 7));
}
