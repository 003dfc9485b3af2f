// Inside the node storage: record layouts, handle encoding and the three pools. Only the
// records/Node*.cpp files include this.
//
// A handle is kind (bits 30-31: 1 word pool, 2 record pool, 3 root pool) plus the item's
// index in its pool (block << 11 | item). Word-pool indexes are consecutive across a fresh
// block, so "the word before" and "the word after" of a compact node are handle - 1 and
// handle + 1. A pointer word (bit 0 clear) holds a record's index as (index + 1) << 1, with
// bit 31 set for the root pool.
#pragma once

#include <memory>
#include <new>
#include <vector>

#include "foundation/Failure.h"
#include "foundation/TranslationGameInfo.h"
#include "records/Node.h"

struct NodeRecord
{
    uint32_t flags;
    NodeHandle firstChild;
    NodeHandle link;
    PropertyList props;
};
static_assert(sizeof(NodeRecord) == 16, "a node record is four words");

struct RootRecord : NodeRecord
{
    uint32_t sizeWord;      // SZ 0-7, HA 8-15, NM 16-27, GM 28-31 (all signed)
    uint32_t fileWord;      // FI 0-27, FF 28-31 (signed)
    NodeHandle changedFrom;
    GameMatchData match;
    WideString gn;
    WideString dt;
    uint32_t texts[14];     // CP, T, EV, RO, PC, PB, PW, RE, RU, BR, WR, CA, US, AP
    int32_t km;
};

namespace node_detail {

constexpr uint32_t KindShift = 30;
constexpr uint32_t KindWord = 1;
constexpr uint32_t KindRecord = 2;
constexpr uint32_t KindRoot = 3;
constexpr uint32_t IndexMask = (1u << KindShift) - 1;
constexpr int BlockShift = 11;
constexpr uint32_t BlockItems = 1u << BlockShift;
// Pointer words keep (index + 1) << 1 in 30 bits.
constexpr uint32_t MaxItems = (1u << 29) - 1;

constexpr uint32_t FreshFlags = Node::F_NODE | (static_cast<uint32_t>(NO_MOVE) << 4);
constexpr uint32_t MoveBits = 0xFFF0;

inline uint32_t KindOf(NodeHandle h) { return h >> KindShift; }
inline uint32_t IndexOf(NodeHandle h) { return h & IndexMask; }
inline NodeHandle MakeHandle(uint32_t kind, uint32_t index) { return (kind << KindShift) | index; }

// A pool of items in blocks of 2,048; free items chain through their first word (the next
// free index + 1, 0 at the end of the chain).
template <typename T>
class ItemPool
{
public:
    T* At(uint32_t index) const { return &m_blocks[index >> BlockShift][index & (BlockItems - 1)]; }
    uint32_t& FirstWord(uint32_t index) const { return *reinterpret_cast<uint32_t*>(At(index)); }

    // An index of an unconstructed item; false when the pool is exhausted.
    bool Take(uint32_t& index)
    {
        if (m_freeHead == 0 && !Refill())
            return false;
        index = m_freeHead - 1;
        m_freeHead = FirstWord(index);
        ++m_inUse;
        return true;
    }
    // The item must be destroyed already.
    void Give(uint32_t index)
    {
        FirstWord(index) = m_freeHead;
        m_freeHead = index + 1;
        --m_inUse;
    }
    int InUse() const { return m_inUse; }
    bool HasFree() const { return m_freeHead != 0; }

    // At shut-down: every item's first word becomes 0 and the blocks go back to the heap.
    // Nothing may use a node of the pool afterwards.
    void Release()
    {
        for (T* items : m_blocks)
        {
            for (uint32_t i = 0; i < BlockItems; ++i)
                *reinterpret_cast<uint32_t*>(&items[i]) = 0;
            ::operator delete(items);
        }
        m_blocks.clear();
        m_freeHead = 0;
        m_inUse = 0;
    }

private:
    bool Refill()
    {
        uint32_t block = static_cast<uint32_t>(m_blocks.size());
        if ((block + 1) * BlockItems - 1 > MaxItems)
            return false;
        T* items = static_cast<T*>(::operator new(sizeof(T) * BlockItems, std::nothrow));
        if (!items)
            return false;
        m_blocks.push_back(items);
        // Chained in address order so that a fresh block hands out consecutive indexes.
        uint32_t base = block * BlockItems;
        for (uint32_t i = 0; i < BlockItems; ++i)
            FirstWord(base + i) = i + 1 < BlockItems ? base + i + 2 : 0;
        m_freeHead = base + 1;
        return true;
    }

    std::vector<T*> m_blocks;
    uint32_t m_freeHead = 0;
    int m_inUse = 0;
};

ItemPool<uint32_t>& WordPool();
ItemPool<NodeRecord>& RecordPool();
ItemPool<RootRecord>& RootPool();

inline uint32_t& WordAt(NodeHandle h) { return *WordPool().At(IndexOf(h)); }

// The record handle a pointer word names.
inline NodeHandle PointerTarget(uint32_t word)
{
    uint32_t kind = (word & 0x80000000u) ? KindRoot : KindRecord;
    return MakeHandle(kind, ((word & 0x7FFFFFFEu) >> 1) - 1);
}
inline uint32_t PointerWord(NodeHandle record)
{
    return (KindOf(record) == KindRoot ? 0x80000000u : 0u) | ((IndexOf(record) + 1) << 1);
}

// The handle of the record the node reaches (the word itself for a compact node).
inline NodeHandle RecordHandle(NodeHandle h)
{
    if (KindOf(h) == KindWord)
    {
        uint32_t w = WordAt(h);
        if ((w & Node::F_NODE) == 0)
            return PointerTarget(w);
    }
    return h;
}

inline bool IsCompactHandle(NodeHandle h)
{
    return KindOf(h) == KindWord && (WordAt(h) & Node::F_NODE) != 0;
}

// Null for a compact node.
inline NodeRecord* RecordOf(NodeHandle h)
{
    NodeHandle r = RecordHandle(h);
    switch (KindOf(r))
    {
    case KindRecord: return RecordPool().At(IndexOf(r));
    case KindRoot: return RootPool().At(IndexOf(r));
    default: return nullptr;
    }
}

inline RootRecord* RootOf(NodeHandle h)
{
    NodeHandle r = RecordHandle(h);
    return KindOf(r) == KindRoot ? RootPool().At(IndexOf(r)) : nullptr;
}

inline uint32_t& FlagsOf(NodeHandle h)
{
    NodeRecord* record = RecordOf(h);
    return record ? record->flags : WordAt(h);
}

// New storage; 0 when a pool is exhausted (reported).
NodeHandle NewRecordHandle();
NodeHandle NewRootHandle();
NodeHandle NewWordHandle(uint32_t value);
// Returns the storage of one unlinked node (a pointer word's record and then the word).
void FreeNodeStorage(NodeHandle h);

// Sets the link of a node that is to be the last of its siblings.
void SetLastSiblingParent(NodeHandle node, NodeHandle parent);

// Root-field helpers shared by the property and game-information files.
int RootTextSlot(int number);
// Root records keep their game-information texts as indexes of the process-wide text pool,
// the one the player lists take their name ids from (0 is the empty text).
GameInfoTranslations& RootTextPool();
inline const WideString& PoolText(uint32_t index) { return RootTextPool().Text(static_cast<int>(index)); }

} // namespace node_detail
