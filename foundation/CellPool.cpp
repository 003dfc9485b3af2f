// The per-thread pools of list cells and the process-wide block directory behind cell indexes.
#include "foundation/CellList.h"

#include "foundation/Failure.h"

#include <mutex>
#include <new>
#include <vector>

namespace cell_detail
{
CellPoolBlock* g_blocks[MaxBlocks];
}

namespace
{

using cell_detail::g_blocks;
using cell_detail::MaxBlocks;

// Hands out directory slots. Taken once per 2,048 cells and once per block freed, so the
// lock is never hot; reading the directory needs no lock, since a thread only follows
// indexes of cells it was handed.
class BlockDirectory
{
public:
    uint32_t Register(CellPoolBlock* block)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        uint32_t slot;
        if (!m_freeSlots.empty())
        {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        }
        else if (m_nextSlot < MaxBlocks)
            slot = m_nextSlot++;
        else
            return 0;
        g_blocks[slot] = block;
        return slot;
    }

    void Unregister(uint32_t slot)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        g_blocks[slot] = nullptr;
        m_freeSlots.push_back(slot);
    }

private:
    std::mutex m_lock;
    uint32_t m_nextSlot = 1;  // slot 0 holds no block, so cell index 0 can mean null
    std::vector<uint32_t> m_freeSlots;
};

BlockDirectory& Directory()
{
    static BlockDirectory* directory = new BlockDirectory;
    return *directory;
}

struct ThreadPool
{
    CellIndex freeHead = 0;
    CellPoolBlock* blocks = nullptr;
    int blockCount = 0;
};

thread_local ThreadPool t_pool;

CellIndex CellIndexOf(uint32_t slot, int cell)
{
    return (slot << cell_detail::BlockShift) | uint32_t(cell);
}

} // namespace

void CellPool::Refill()
{
    CellPoolBlock* block = new CellPoolBlock;
    uint32_t slot = Directory().Register(block);
    if (slot == 0)
    {
        // All 4 GB of cell indexes are in use: nothing sensible is left to do.
        delete block;
        ReportFailure(false, "CellPool::Refill", __FILE__, __LINE__);
        throw std::bad_alloc();
    }
    block->directorySlot = slot;
    block->nextBlock = t_pool.blocks;
    for (int i = 0; i < CellPoolBlock::CellCount - 1; ++i)
        block->cells[i].next = CellIndexOf(slot, i + 1);
    block->cells[CellPoolBlock::CellCount - 1].next = t_pool.freeHead;
    t_pool.blocks = block;
    t_pool.freeHead = CellIndexOf(slot, 0);
    ++t_pool.blockCount;
}

CellIndex CellPool::Take()
{
    if (t_pool.freeHead == 0)
        Refill();
    CellIndex cell = t_pool.freeHead;
    t_pool.freeHead = At(cell).next;
    return cell;
}

CellIndex CellPool::TakeRing(int n)
{
    CellIndex first = Take();
    CellIndex last = first;
    for (int i = 1; i < n; ++i)
    {
        CellIndex cell = Take();
        At(last).next = cell;
        last = cell;
    }
    At(last).next = first;
    return last;
}

void CellPool::GiveRing(CellIndex last)
{
    // Cut the ring after its last cell and put the whole chain in front of the free list.
    Cell& lastCell = At(last);
    CellIndex first = lastCell.next;
    lastCell.next = t_pool.freeHead;
    t_pool.freeHead = first;
}

void CellPool::Give(CellIndex cell)
{
    At(cell).next = t_pool.freeHead;
    t_pool.freeHead = cell;
}

void CellPool::ReleaseAll()
{
    for (CellPoolBlock* block = t_pool.blocks; block;)
    {
        CellPoolBlock* next = block->nextBlock;
        Directory().Unregister(block->directorySlot);
        delete block;
        block = next;
    }
    t_pool = ThreadPool();
}

CellIndex CellPool::FreeListHead()
{
    return t_pool.freeHead;
}

int CellPool::BlockCount()
{
    return t_pool.blockCount;
}

const CellPoolBlock* CellPool::FirstBlock()
{
    return t_pool.blocks;
}
