// ChainObserver: building chains on demand, dissolving them on change; ChainInfo.
#include "engine/tactics/ChainObserver.h"

#include <cstring>

#include "board/GoBoard.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"

namespace {

// Groups blocks of one colour that holding connection shapes join, and does so only when someone
// asks. ChainOf refreshes the tables, looks up the block's anchor in m_map and lets BuildChain
// flood outwards from it when no chain is recorded. Changes run the other way: ConnectionChanged
// and AfterUpdate pass the chains they touch to Dissolve, which clears the map entries and puts
// the id on the free list for the next build. ChainInfo copies the block list of one chain and
// counts liberties over it.
constexpr int CHAIN_BLOCK_WORDS = 10;
constexpr int CHAIN_SHAPE_WORDS = 8;
constexpr int FREE_CHAIN_WORDS = 64;

} // namespace

ChainObserver::ChainObserver(GoBoard& board, const PatternObserver& patterns) : ConnShapeObserver(board, patterns)
{
    // Zero stands for "no chain" in m_map, which is why ids start at 1. A zero mark matches no
    // build, since the generation is never 0 while shapes are gathered.
    std::memset(m_map, 0, sizeof(m_map));
    std::memset(m_shapeMarks, 0, sizeof(m_shapeMarks));
}

// The shape marks need no clearing here: m_shapeGeneration runs on across a reset, so marks of
// earlier builds still differ from the next one.
void ChainObserver::ResetTables()
{
    m_chainCount = 0;
    for (int i = 0; i < MAX_CHAINS; ++i)
    {
        Pool().Reserve(m_chainBlocks[i], CHAIN_BLOCK_WORDS);
        Pool().Reserve(m_chainShapes[i], CHAIN_SHAPE_WORDS);
    }
    Pool().Reserve(m_freeChains, FREE_CHAIN_WORDS);
    std::memset(m_map, 0, sizeof(m_map));
    ConnShapeObserver::ResetTables();
}

// Emptying the block list is what makes a second Dissolve of the same id do nothing, so an id
// cannot enter the free list twice. AnyChainBuilt depends on that: with 3 ids handed out and 1
// free, 2 chains are built.
void ChainObserver::DissolveBuilt(int chain)
{
    PoolListData& blocks = m_chainBlocks[chain];
    for (int i = 0; i < blocks.count; ++i)
    {
        const uint32_t b = Pool().At(blocks, i);
        // An entry that already names another chain, or none, must keep its value.
        if (m_map[b] == static_cast<uint32_t>(chain))
            GetTrail().Write(m_map[b], 0u);
    }
    Pool().Clear(blocks);
    Pool().Clear(m_chainShapes[chain]);
    Pool().Append(m_freeChains, static_cast<uint32_t>(chain));
}

// Any change of a shape dissolves the chains of the blocks it joins, whether it now adds a link or
// takes one away. The map is read afresh for each block, so two blocks of one chain dissolve it
// once: the second finds 0.
void ChainObserver::ConnectionChanged(int id, int /*flag*/)
{
    if (!AnyChainBuilt())
        return;
    const PoolListData& joined = JoinedBlocks(id);
    // Dissolving edits other lists only; the joined list stays as it is.
    for (int i = 0; i < joined.count; ++i)
        Dissolve(static_cast<int>(m_map[ListEntry(joined, i)]));
}

bool ChainObserver::SettingOrderMatters(const int* ids, int n)
{
    // The chains dissolved are the same in any order; only the order in which their ids go
    // to the free list can differ, and only when more than one shape dissolves and more
    // than one chain is dissolved.
    if (!AnyChainBuilt())
        return false;
    // Example: one shape touching chain 4 and another touching chain 7 give 2 and distinct, so
    // true. Both touching only chain 4, or a single shape touching 4 and 7, give false.
    int shapesWithChains = 0;
    uint32_t first = 0;
    bool distinct = false;
    for (int i = 0; i < n; ++i)
    {
        const PoolListData& joined = JoinedBlocks(ids[i]);
        bool any = false;
        for (int j = 0; j < joined.count; ++j)
        {
            // The test of Dissolve: a chain without blocks is left as it is.
            const uint32_t chain = m_map[ListEntry(joined, j)];
            if (chain == 0 || m_chainBlocks[chain].count == 0)
                continue;
            any = true;
            if (first == 0)
                first = chain;
            else if (chain != first)
                distinct = true;
        }
        shapesWithChains += any;
    }
    return shapesWithChains > 1 && distinct;
}

void ChainObserver::AfterUpdate()
{
    ConnShapeObserver::AfterUpdate();
    if (AnyChainBuilt())
        DissolveChanged();
}

// Requires an update that is complete, since it reads the new stones against the old map. No chain
// is built in between, so a noted id cannot come to mean a different chain before it is dissolved.
void ChainObserver::DissolveChanged()
{
    GoBoard& board = TheBoard();
    int noted[2 * POINT_ARRAY_SIZE];
    int n = 0;
    // Blocks without a chain (map 0) have nothing to dissolve.
    for (uint32_t changed : PendingBlocks())
    {
        const int b = static_cast<int>(changed);
        if (board.IsOccupied(b))
        {
            // A changed block may have merged or changed its anchor, so its old chain can be
            // recorded at the present anchor, at the listed point, or at both. That makes up to
            // two notes a block, hence the array size; a chain noted twice is dissolved once.
            const uint32_t atAnchor = m_map[board.AnchorQuiet(b)];
            const uint32_t atPoint = m_map[b];
            if (atAnchor != 0)
                noted[n++] = static_cast<int>(atAnchor);
            if (atPoint != 0)
                noted[n++] = static_cast<int>(atPoint);
        }
        else if (m_map[b] != 0)
            Dissolve(static_cast<int>(m_map[b]));
    }
    for (int i = 0; i < n; ++i)
        Dissolve(noted[i]);
    // A captured block is no changed block; its chain goes with its stones.
    for (uint32_t p : PendingPoints())
    {
        if (m_map[p] != 0 && !board.IsOccupied(static_cast<int>(p)))
            Dissolve(static_cast<int>(m_map[p]));
    }
}

// Depth-first flood from the anchor over holding shapes of its colour. Requires fresh tables and
// an anchor without a chain. A block with no holding shape still gets a chain of its own, so a
// built chain has at least one block, as Dissolve expects.
int ChainObserver::BuildChain(int anchor)
{
    int chain;
    if (m_freeChains.count > 0)
    {
        chain = static_cast<int>(Pool().At(m_freeChains, m_freeChains.count - 1));
        Pool().RemoveAt(m_freeChains, m_freeChains.count - 1);
    }
    else
    {
        // With a count of 1998 the id 1999 is still handed out; at 1999 the build fails.
        if (m_chainCount + 1 >= MAX_CHAINS)
        {
            ReportFailure(false, "ChainObserver::BuildChain", __FILE__, __LINE__);
            return 0;
        }
        // Written through the trail so that undo takes the id back; the count read afterwards is
        // the new id.
        GetTrail().Write(m_chainCount, m_chainCount + 1);
        chain = m_chainCount;
    }
    // The lists are gathered first and written once each: ChainOf has brought the tables up
    // to date, so the shapes are read without the query path.
    GoBoard& board = TheBoard();
    const int colour = board.GetColour(anchor);
    // When the counter wraps to 0, marks left from long ago could equal a new generation, so they
    // are wiped and counting restarts at 1.
    if (++m_shapeGeneration == 0)
    {
        std::memset(m_shapeMarks, 0, sizeof(m_shapeMarks));
        m_shapeGeneration = 1;
    }
    uint32_t blocks[POINT_ARRAY_SIZE];
    int blockCount = 0;
    uint32_t shapes[MAX_SHAPES];
    int shapeCount = 0;
    // A point is marked when pushed, not when popped, so it enters the stack at most once and the
    // arrays cannot overflow.
    PointSet visited;
    int stack[POINT_ARRAY_SIZE];
    int top = 0;
    stack[top++] = anchor;
    visited.Add(anchor);
    while (top > 0)
    {
        const int b = stack[--top];
        blocks[blockCount++] = static_cast<uint32_t>(b);
        const PoolListData& atBlock = ListAtPoint(BLOCKS, b);
        for (int i = 0; i < atBlock.count; ++i)
        {
            const int id = static_cast<int>(ListEntry(atBlock, i));
            // Most shapes listed at a block are not holding; only live shapes hold.
            if (StateQuiet(id) != HOLDING || !ActiveQuiet(id) || ColourQuiet(id) != colour)
                continue;
            // A shape can be listed at a block without joining it; such a shape must not extend
            // the chain from here.
            const PoolListData& joined = JoinedQuiet(id);
            if (!Pool().Contains(joined, static_cast<uint32_t>(b)))
                continue;
            // The mark keeps a shape met from several of its blocks from being recorded more than
            // once.
            if (m_shapeMarks[id] != m_shapeGeneration)
            {
                m_shapeMarks[id] = m_shapeGeneration;
                shapes[shapeCount++] = static_cast<uint32_t>(id);
            }
            for (int j = 0; j < joined.count; ++j)
            {
                const int x = static_cast<int>(ListEntry(joined, j));
                if (visited.Contains(x) || !board.IsOccupied(x) || board.GetColour(x) != colour)
                    continue;
                visited.Add(x);
                stack[top++] = x;
            }
        }
    }
    Pool().Assign(m_chainBlocks[chain], blocks, blockCount);
    Pool().Assign(m_chainShapes[chain], shapes, shapeCount);
    for (int i = 0; i < blockCount; ++i)
        GetTrail().Write(m_map[blocks[i]], static_cast<uint32_t>(chain));
    return chain;
}

// Refresh must come first: it may dissolve the recorded chain, and the anchor and map entry are
// read without any further update.
int ChainObserver::ChainOf(int p)
{
    Refresh();
    const int anchor = TheBoard().AnchorQuiet(p);
    const int chain = static_cast<int>(m_map[anchor]);
    return chain != 0 ? chain : BuildChain(anchor);
}

// ---- ChainInfo

ChainInfo::ChainInfo(MivoBoard& b, int p) : board(b), colour(b.GetColour(p))
{
    // Chain 0 means no id was left; the record then treats the block as a chain of its own.
    // Otherwise the blocks are copied, so the record outlives a later dissolving of the chain.
    const int chain = board.Chains().ChainOf(p);
    if (chain == 0)
    {
        blocks.Append(static_cast<uint32_t>(board.AnchorQuiet(p)));
        return;
    }
    const PoolListData& list = board.Chains().ChainBlocks(chain);
    for (int i = 0; i < list.count; ++i)
        blocks.Append(board.Chains().ListEntry(list, i));
}

void ChainInfo::OuterLiberties(PointSet& out) const
{
    // Blocks with 1 or 2 liberties add nothing. The user points are removed last, so a point that
    // is both a liberty and on a user list stays out.
    out.Clear();
    for (uint32_t b : blocks)
        if (board.NumLiberties(static_cast<int>(b)) >= 3)
            board.AddLibertiesToSet(static_cast<int>(b), out);
    for (uint32_t p : userPoints[0])
        for (NibbleIterator it(static_cast<int>(p), board.Masks().DirectNibble(static_cast<int>(p), EMPTY));
             it.NotDone(); ++it)
            out.Add(*it);
    for (const CellList& list : userPoints)
        for (uint32_t p : list)
            out.Remove(static_cast<int>(p));
}

int ChainInfo::CountOuterLiberties() const
{
    // Counting a set makes a liberty shared by several blocks count once.
    PointSet set;
    OuterLiberties(set);
    return set.Count();
}
