// The three node pools and the storage of single nodes.
#include "foundation/Translation.h"
#include "records/NodeStorage.h"

namespace node_detail {

// Built on the first call, so the pool can already be used while static objects elsewhere are
// being constructed.
ItemPool<uint32_t>& WordPool()
{
    static ItemPool<uint32_t> pool;
    return pool;
}

ItemPool<NodeRecord>& RecordPool()
{
    static ItemPool<NodeRecord> pool;
    return pool;
}

ItemPool<RootRecord>& RootPool()
{
    static ItemPool<RootRecord> pool;
    return pool;
}

NodeHandle NewRecordHandle()
{
    uint32_t index;
    if (!RecordPool().Take(index))
    {
        MIVOREL_REPORT_FAILURE(false, "NodePool::NewRecord");
        return 0;
    }
    // The slot is raw storage, so the record is constructed in place, and FreeRecord runs the
    // matching destructor. When no slot could be taken, the result is handle 0, the null node.
    new (RecordPool().At(index)) NodeRecord{FreshFlags, 0, 0, PropertyList()};
    return MakeHandle(KindRecord, index);
}

NodeHandle NewRootHandle()
{
    uint32_t index;
    if (!RootPool().Take(index))
    {
        MIVOREL_REPORT_FAILURE(false, "NodePool::NewRoot");
        return 0;
    }
    RootRecord* root = new (RootPool().At(index)) RootRecord();
    root->flags = FreshFlags | Node::F_ROOT;
    root->firstChild = 0;
    root->link = 0;
    // Size 19 in bits 0 to 7, handicap 0, all twelve length bits set and 1 in the top four for GM:
    // 0x1FFF0013. The next word holds FI as -1 in 28 bits and FF as 0.
    root->sizeWord = 19u | (0xFFFu << 16) | (1u << 28);
    root->fileWord = 0x0FFFFFFFu;
    root->changedFrom = 0;
    for (uint32_t& t : root->texts)
        t = 0;
    root->km = 0;
    return MakeHandle(KindRoot, index);
}

NodeHandle NewWordHandle(uint32_t value)
{
    uint32_t index;
    if (!WordPool().Take(index))
    {
        MIVOREL_REPORT_FAILURE(false, "NodePool::NewWord");
        return 0;
    }
    *WordPool().At(index) = value;
    return MakeHandle(KindWord, index);
}

namespace {

void FreeRecord(NodeHandle r)
{
    if (KindOf(r) == KindRoot)
    {
        RootPool().At(IndexOf(r))->~RootRecord();
        RootPool().Give(IndexOf(r));
    }
    else
    {
        RecordPool().At(IndexOf(r))->~NodeRecord();
        RecordPool().Give(IndexOf(r));
    }
}

} // namespace

// A word without F_NODE points to the record that holds the node, so both are freed. Children and
// links from other nodes are not touched.
void FreeNodeStorage(NodeHandle h)
{
    if (KindOf(h) == KindWord)
    {
        uint32_t w = WordAt(h);
        if ((w & Node::F_NODE) == 0)
            FreeRecord(PointerTarget(w));
        WordPool().Give(IndexOf(h));
        return;
    }
    FreeRecord(h);
}

GameInfoTranslations& RootTextPool()
{
    return *GetGameInfoTranslations();
}

} // namespace node_detail

// Every handle given out before is stale afterwards.
void ReleaseNodePools()
{
    using namespace node_detail;
    RootPool().Release();
    WordPool().Release();
    RecordPool().Release();
}

NodePoolStats GetNodePoolStats()
{
    using namespace node_detail;
    return {WordPool().InUse(), RecordPool().InUse(), RootPool().InUse()};
}
