// ConnShapeObserver: the joined blocks of each connection shape and its connection state.
#include "engine/tactics/ConnectionObserver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "board/GoBoard.h"
#include "foundation/Failure.h"

namespace {

constexpr int BLOCK_LIST_WORDS = 4;
constexpr int MAX_JOINED = 8;
constexpr int MAX_SHARING = 256;
constexpr int SHARING_LIST_WORDS = 8;
// Words of a list at a covered point that SharingShapes copies at once.
constexpr int SHARING_COPY = 4;

} // namespace

ConnShapeObserver::ConnShapeObserver(GoBoard& board, const PatternObserver& patterns)
    : ShapeObserver(board, patterns)
{
    std::memset(m_states, 0, sizeof(m_states));
    std::memset(m_notedMarks, 0, sizeof(m_notedMarks));
    std::memset(m_shareMarks, 0, sizeof(m_shareMarks));
    std::memset(m_memoGeneration, 0, sizeof(m_memoGeneration));
    std::memset(m_memo, 0, sizeof(m_memo));
    std::memset(m_orderedVersion, 0, sizeof(m_orderedVersion));
    std::memset(m_pointNotedVersion, 0, sizeof(m_pointNotedVersion));
    std::memset(m_dirtyMarks, 0, sizeof(m_dirtyMarks));
}

void ConnShapeObserver::BlocksChanged(const ChangeList& placedPoints, const ChangeList& changedBlocks)
{
    // The setting order costs a read of the lists at the covered points of every changed
    // shape, and it decides something only when the holding changes of one flush dissolve
    // more than one chain from more than one shape. Everything the update changes goes
    // through the trail, so it can be taken back and run again with the order.
    const int start = GetTrail().Count();
    m_keepOrder = false;
    ShapeObserver::BlocksChanged(placedPoints, changedBlocks);
    m_keepOrder = true;
    if (m_orderMissing)
    {
        m_orderMissing = false;
        GetTrail().RewindTo(start);
        ShapeObserver::BlocksChanged(placedPoints, changedBlocks);
    }
}

void ConnShapeObserver::DefineShapes(ShapeTable& matcher)
{
    DefineConnectionShapes(matcher);
    // A protected liberty's key points follow the empty points around it, so it hears of
    // every refresh; the other kinds only of changes of their blocks.
    for (int v = 1; v <= matcher.VariantCount(); ++v)
    {
        FillVariantInfo(matcher, v);
        if (m_variantInfo[v].kind == ConnShape::PROT_LIB)
            HearEveryRefresh(v);
    }
}

void ConnShapeObserver::ResetTables()
{
    // The lists must stand before the base adds the shapes of the position.
    for (PoolListData& list : m_blockLists)
        Pool().Reserve(list, BLOCK_LIST_WORDS);
    for (PoolListData& list : m_activeSharing)
        Pool().Reserve(list, SHARING_LIST_WORDS);
    std::memset(m_states, 0, sizeof(m_states));
    for (VariantInfo& info : m_variantInfo)
        info = VariantInfo();
    m_notedCount = 0;
    m_dirtyCount = 0;
    ShapeObserver::ResetTables();
    FlushStates();
}

void ConnShapeObserver::AfterUpdate()
{
    FlushStates();
}

void ConnShapeObserver::FillVariantInfo(const ShapeTable& matcher, int v)
{
    VariantInfo& info = m_variantInfo[v];
    const ConnShape& shape = static_cast<const ConnShape&>(matcher.Prototype(v));
    const int kind = shape.ShapeKind();
    info.colour = static_cast<uint8_t>(matcher.VariantColour(v));
    if (kind != ConnShape::PROT_LIB)
    {
        // The two stones and the key points of these kinds lie at fixed steps from the
        // anchor in each variant, whatever the position: any anchor gives them.
        GoBoard& board = TheBoard();
        const int a = POINT_ARRAY_SIZE / 2;
        int points[ConnShape::MAX_POINTS];
        shape.StonePoints(board, a, points);
        info.step = static_cast<int16_t>(points[1] - points[0]);
        const int keys = shape.KeyPointArray(board, a, points);
        info.keyCount = static_cast<uint8_t>(keys);
        for (int i = 0; i < keys; ++i)
        {
            info.keySteps[i] = static_cast<int16_t>(points[i] - a);
            info.keyStepMask |= uint64_t(1) << ((points[i] - a) & 63);
        }
    }
    info.kind = static_cast<uint8_t>(kind);
}

inline int ConnShapeObserver::CurrentBlocks(int id, uint32_t* anchors)
{
    GoBoard& board = TheBoard();
    const int a = AnchorQuiet(id);
    const VariantInfo& info = Info(id);
    if (info.kind != ConnShape::PROT_LIB)
    {
        const int step = info.step;
        int n = 0;
        if (board.IsOnBoard(a) && board.IsOccupied(a))
            anchors[n++] = static_cast<uint32_t>(board.AnchorQuiet(a));
        const int b = a + step;
        if (board.IsOnBoard(b) && board.IsOccupied(b))
        {
            const uint32_t anchor = static_cast<uint32_t>(board.AnchorQuiet(b));
            if (n == 0 || anchors[0] != anchor)
                anchors[n++] = anchor;
        }
        return n;
    }
    // A protected liberty's stones are already the distinct anchors of its own blocks.
    int blocks[ConnShape::MAX_POINTS];
    const int count = ProtLibShape::StonesOf(board, info.colour, a, blocks);
    for (int i = 0; i < count; ++i)
        anchors[i] = static_cast<uint32_t>(blocks[i]);
    return count;
}

void ConnShapeObserver::ShapeActivated(int id, bool active)
{
    if (active)
    {
        uint32_t anchors[MAX_JOINED];
        const int n = CurrentBlocks(id, anchors);
        Pool().Assign(m_blockLists[id], anchors, n);
        LinkSharing(id);
        NoteChanged(id, true);
    }
    else
    {
        // At once: a removed shape's id may serve a new shape before the states are settled,
        // and its chains must go with it. A reading of key points marked for the id is no
        // longer its.
        SetState(id, INACTIVE);
        m_keyEntries[id].generation = 0;
        NoteChanged(id, true);
        UnlinkSharing(id);
    }
}

void ConnShapeObserver::ShapeRefreshed(int id)
{
    // Joined blocks are those of the member points, which the move left as they were. Only
    // a protected liberty's key points may have moved (NoteChanged without spreading).
    if (BlocksMayHaveChanged(id))
        RefreshJoinedBlocks(id);
    else
    {
        // Only a protected liberty hears of a refresh that left its blocks as they were.
        if (m_keepOrder)
            NoteOrder(id);
        // Its key points read only the points up to two steps from the anchor. Without a
        // stone placed or taken there they stay as they were, and only the points reading
        // them would mark are marked. Either is done now: the shape stays live to the end of
        // the update, which changes no stone, and a shape that joins its sharing ones later
        // is marked for the flush in any case.
        const int p = AnchorQuiet(id);
        if (ChangedNear(p))
            CheckKeys(id, true);
        else
            TouchKeyPointReads(TheBoard(), p);
    }
}

void ConnShapeObserver::RefreshJoinedBlocks(int id)
{
    uint32_t anchors[MAX_JOINED];
    const int n = CurrentBlocks(id, anchors);
    PoolListData& list = m_blockLists[id];
    bool same = list.count == n;
    for (int i = 0; i < n && same; ++i)
        same = Pool().Contains(list, anchors[i]);
    if (!same)
    {
        ConnectionChanged(id, 0);
        // The listed blocks that stay keep their places, except that the last one takes the
        // place of each one that goes (from the end), and the new ones follow. The list always
        // holds the blocks of one reading (at most MAX_JOINED); it is written once.
        uint32_t kept[2 * MAX_JOINED];
        int k = list.count;
        const uint32_t* listed = EntriesOf(list);
        for (int i = 0; i < k; ++i)
            kept[i] = listed[i];
        for (int i = k - 1; i >= 0; --i)
            if (std::find(anchors, anchors + n, kept[i]) == anchors + n)
                kept[i] = kept[--k];
        for (int i = 0; i < n; ++i)
            if (std::find(kept, kept + k, anchors[i]) == kept + k)
                kept[k++] = anchors[i];
        Pool().Assign(list, kept, k);
        ConnectionChanged(id, 1);
    }
    // Other kinds keep their key points where the pattern put them; a protected liberty's
    // follow the empty points around it.
    if (!same || KindOf(id) == ConnShape::PROT_LIB)
        NoteChanged(id, !same);
}

inline int ConnShapeObserver::SharingShapes(int id, uint32_t* out, int capacity)
{
    if (++m_shareGeneration == 0)
    {
        std::memset(m_shareMarks, 0, sizeof(m_shareMarks));
        m_shareGeneration = 1;
    }
    const uint32_t generation = m_shareGeneration;
    m_shareMarks[id] = generation;
    const PoolListData& covered = OwnList(COVERED, id);
    const uint32_t* points = EntriesOf(covered);
    const int pointCount = covered.count;
    // The lists at the covered points are copied into out whole, and the ids then taken in
    // place without a branch on their marks: each is written in any case and counted when it
    // is new. Most lists hold one to four ids: their first four words are copied at once
    // (words read past a list's count lie in the pool, which keeps spare words at its end;
    // out has room for four words past capacity) and the copy advances by the count.
    int m = 0;
    bool fits = true;
    for (int i = 0; i < pointCount; ++i)
    {
        const PoolListData& atPoint = ListAtPoint(COVERED, static_cast<int>(points[i]));
        const int count = atPoint.count;
        const uint32_t* ids = EntriesOf(atPoint);
        fits = m + count <= capacity;
        if (!fits)
            break;
        std::memcpy(out + m, ids, SHARING_COPY * sizeof(uint32_t));
        for (int j = SHARING_COPY; j < count; ++j)
            out[m + j] = ids[j];
        m += count;
    }
    if (fits)
    {
        int n = 0;
        for (int j = 0; j < m; ++j)
        {
            const uint32_t t = out[j];
            const bool fresh = m_shareMarks[t] != generation;
            m_shareMarks[t] = generation;
            out[n] = t;
            n += fresh;
        }
        return n;
    }
    // A long list, or more ids than the room holds: one by one.
    int n = 0;
    for (int i = 0; i < pointCount; ++i)
    {
        const PoolListData& atPoint = ListAtPoint(COVERED, static_cast<int>(points[i]));
        const uint32_t* ids = EntriesOf(atPoint);
        const int idCount = atPoint.count;
        for (int j = 0; j < idCount; ++j)
        {
            const uint32_t t = ids[j];
            if (m_shareMarks[t] == generation)
                continue;
            m_shareMarks[t] = generation;
            if (n == capacity)
            {
                ReportFailure(false, "ConnShapeObserver::SharingShapes", __FILE__, __LINE__);
                return n;
            }
            out[n++] = t;
        }
    }
    return n;
}

inline void ConnShapeObserver::LinkSharing(int id)
{
    // The ids are gathered first: appending may move the pool under the lists being read.
    uint32_t sharing[MAX_SHARING + SHARING_COPY];
    int n = SharingShapes(id, sharing, MAX_SHARING);
    // The same shapes take their places in the setting order, which the change of activity
    // that follows would otherwise gather again.
    if (m_keepOrder)
    {
        m_orderedVersion[id] = CoveredVersion();
        Note(id);
        for (int i = 0; i < n; ++i)
            Note(static_cast<int>(sharing[i]));
        MarkPointsNoted(id);
    }
    // The own list is written once (the trail keeps only the slots that change); the id is
    // appended to each active sharing shape's list.
    uint32_t active[MAX_SHARING];
    int m = 0;
    for (int i = 0; i < n; ++i)
    {
        active[m] = sharing[i];
        m += ActiveQuiet(static_cast<int>(sharing[i]));
    }
    Pool().Assign(m_activeSharing[id], active, m);
    for (int i = 0; i < m; ++i)
        Pool().Append(m_activeSharing[active[i]], static_cast<uint32_t>(id));
}

void ConnShapeObserver::MarkPointsNoted(int id)
{
    const PoolListData& covered = OwnList(COVERED, id);
    const uint32_t* points = EntriesOf(covered);
    for (int i = 0; i < covered.count; ++i)
        m_pointNotedVersion[points[i]] = CoveredVersion();
}

void ConnShapeObserver::NoteSharing(int id)
{
    // Noting the shapes in the order of the covered points and of the lists at them gives
    // the order of SharingShapes, and id itself is noted already. A list read whole under
    // the current covered version had all its shapes noted then, so it is passed over.
    const uint64_t version = CoveredVersion();
    const PoolListData& covered = OwnList(COVERED, id);
    const uint32_t* points = EntriesOf(covered);
    const int pointCount = covered.count;
    for (int i = 0; i < pointCount; ++i)
    {
        const uint32_t p = points[i];
        if (m_pointNotedVersion[p] == version)
            continue;
        m_pointNotedVersion[p] = version;
        const PoolListData& atPoint = ListAtPoint(COVERED, static_cast<int>(p));
        const uint32_t* ids = EntriesOf(atPoint);
        const int idCount = atPoint.count;
        for (int j = 0; j < idCount; ++j)
            Note(static_cast<int>(ids[j]));
    }
}

inline void ConnShapeObserver::UnlinkSharing(int id)
{
    PoolListData& own = m_activeSharing[id];
    for (int i = 0; i < own.count; ++i)
        Pool().Exclude(m_activeSharing[Pool().At(own, i)], static_cast<uint32_t>(id));
    Pool().Clear(own);
}

void ConnShapeObserver::ComputeKeys(int id, KeyEntry& entry, uint32_t* words)
{
    assert(KindOf(id) == ConnShape::PROT_LIB);
    entry.generation = m_flushGeneration;
    int keys[ConnShape::MAX_POINTS] = {};
    uint16_t packed[2 * 3];
    packed[0] = static_cast<uint16_t>(ProtLibShape::KeysOf(TheBoard(), Info(id).colour, AnchorQuiet(id), keys));
    for (int i = 0; i < ConnShape::MAX_POINTS; ++i)
        packed[1 + i] = static_cast<uint16_t>(keys[i]);
    std::memcpy(words, packed, sizeof(packed));
}

inline int ConnShapeObserver::KeysOf(int id, const VariantInfo& info, int* out, uint64_t& mask)
{
    int n;
    if (info.kind == ConnShape::PROT_LIB)
    {
        // Those the last check left are the shape's own (every shape whose key points may
        // have moved was checked during the update); reading
        // them marks what reading them from the board would mark, once per flush.
        KeyEntry& entry = m_keyEntries[id];
        if (entry.generation != m_flushGeneration)
        {
            entry.generation = m_flushGeneration;
            TouchKeyPointReads(TheBoard(), AnchorQuiet(id));
        }
        uint16_t stored[2 * 3];
        std::memcpy(stored, entry.stored, sizeof(stored));
        n = stored[0];
        for (int i = 0; i < n; ++i)
            out[i] = stored[1 + i];
    }
    else
    {
        const int a = AnchorQuiet(id);
        n = info.keyCount;
        for (int i = 0; i < n; ++i)
            out[i] = a + info.keySteps[i];
    }
    mask = 0;
    for (int i = 0; i < n; ++i)
        mask |= uint64_t(1) << (out[i] & 63);
    return n;
}

inline int ConnShapeObserver::KeyMaskOf(int id, const VariantInfo& info, int* out, uint64_t& mask)
{
    if (info.kind == ConnShape::PROT_LIB)
        return KeysOf(id, info, out, mask);
    mask = std::rotl(info.keyStepMask, AnchorQuiet(id) & 63);
    return 0;
}

namespace {

// Every anchor of a is in b; both hold each anchor once.
bool IsSubset(const uint32_t* a, int na, const uint32_t* b, int nb)
{
    for (int i = 0; i < na; ++i)
    {
        bool found = false;
        for (int j = 0; j < nb; ++j)
            found |= a[i] == b[j];
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// The sharing relation below is the active one: every answer skips shapes that are not
// active, so they need not be listed. The joined blocks are read as listed: after every
// update they are the current anchors of the shapes' blocks, each once, as a board set up
// from the same stones lists them.
inline bool ConnShapeObserver::ComputeDominated(int id)
{
    // Only a shape of a larger kind dominates, so a protected liberty never is dominated,
    // and the own blocks are read only once such a shape turns up.
    const VariantInfo& info = Info(id);
    const int kind = info.kind;
    if (kind == ConnShape::PROT_LIB)
        return false;
    const int colour = info.colour;
    const PoolListData& own = m_blockLists[id];
    const PoolListData& sharing = m_activeSharing[id];
    for (int i = 0; i < sharing.count; ++i)
    {
        const int t = static_cast<int>(Pool().At(sharing, i));
        const VariantInfo& other = Info(t);
        if (other.colour != colour || other.kind <= kind)
            continue;
        const PoolListData& blocks = m_blockLists[t];
        if (IsSubset(EntriesOf(own), own.count, EntriesOf(blocks), blocks.count))
            return true;
    }
    return false;
}

inline bool ConnShapeObserver::ComputeTwin(int id)
{
    const PoolListData& own = m_blockLists[id];
    const int colour = Info(id).colour;
    const PoolListData& sharing = m_activeSharing[id];
    for (int i = 0; i < sharing.count; ++i)
    {
        const int u = static_cast<int>(Pool().At(sharing, i));
        if (Info(u).colour != colour)
            continue;
        const PoolListData& other = m_blockLists[u];
        if (other.count == own.count && IsSubset(EntriesOf(own), own.count, EntriesOf(other), other.count))
            return true;
    }
    return false;
}

uint8_t& ConnShapeObserver::Memo(int id)
{
    if (m_memoGeneration[id] != m_flushGeneration)
    {
        m_memoGeneration[id] = m_flushGeneration;
        m_memo[id] = 0;
    }
    return m_memo[id];
}

inline bool ConnShapeObserver::IsDominated(int id)
{
    // Dominance reads the shape's own activity and blocks and those of its sharing shapes;
    // when none of them changed, the state the last flush set still tells it.
    if ((m_dirtyMarks[id] | 2) != (m_updateGeneration | 3))
        return m_states[id] == DOMINATED;
    return MemoDominated(id);
}

bool ConnShapeObserver::MemoDominated(int id)
{
    uint8_t& memo = Memo(id);
    if (!(memo & 1))
        memo = static_cast<uint8_t>(memo | 1 | (ComputeDominated(id) ? 2 : 0));
    return (memo & 2) != 0;
}

bool ConnShapeObserver::HasTwin(int id)
{
    uint8_t& memo = Memo(id);
    if (!(memo & 4))
        memo = static_cast<uint8_t>(memo | 4 | (ComputeTwin(id) ? 8 : 0));
    return (memo & 8) != 0;
}

inline int ConnShapeObserver::ComputeState(int id)
{
    if (!ActiveQuiet(id))
        return INACTIVE;
    // Only a shape of a larger kind dominates, so a protected liberty never is dominated.
    const VariantInfo& info = Info(id);
    if (info.kind != ConnShape::PROT_LIB && IsDominated(id))
        return DOMINATED;
    return ConflictState(id, info);
}

int ConnShapeObserver::ConflictState(int id, const VariantInfo& info)
{
    // A conflict is a live shape of the same colour that shares a key point, is not
    // dominated and has no twin. The own key points are read at the first shape of the
    // colour; without any, no shape can conflict.
    // Key point sets are compared through a mask of the points modulo 64 first: nearby
    // points seldom meet there.
    // The list is read through its own pointer: the key point reads mark touched points,
    // which the compiler cannot tell apart from the pool's words (nothing in the flush
    // moves the pool).
    const int colour = info.colour;
    const PoolListData& sharing = m_activeSharing[id];
    const uint32_t* const sharingIds = EntriesOf(sharing);
    const int sharingCount = sharing.count;
    int own[ConnShape::MAX_POINTS];
    uint64_t ownMask = 0;
    int ownCount = -1;
    for (int i = 0; i < sharingCount; ++i)
    {
        const int t = static_cast<int>(sharingIds[i]);
        const VariantInfo& other = Info(t);
        if (other.colour != colour)
            continue;
        if (ownCount < 0)
        {
            ownCount = KeysOf(id, info, own, ownMask);
            if (ownCount == 0)
                return HOLDING;
        }
        int keys[ConnShape::MAX_POINTS];
        uint64_t mask;
        int count = KeyMaskOf(t, other, keys, mask);
        bool shared = false;
        if (mask & ownMask)
        {
            if (other.kind != ConnShape::PROT_LIB)
                count = KeysOf(t, other, keys, mask);
            for (int k = 0; k < count; ++k)
                for (int j = 0; j < ownCount; ++j)
                    shared |= keys[k] == own[j];
        }
        if (!shared || (other.kind != ConnShape::PROT_LIB && IsDominated(t)) || HasTwin(t))
            continue;
        return IN_CONFLICT;
    }
    return HOLDING;
}

inline void ConnShapeObserver::SetState(int id, int state)
{
    const int old = static_cast<int>(m_states[id]);
    if (old == state)
        return;
    GetTrail().Write(m_states[id], static_cast<uint32_t>(state));
    if (old == HOLDING || state == HOLDING)
        ConnectionChanged(id, old);
}

void ConnShapeObserver::Note(int id)
{
    if (m_notedMarks[id] == m_updateGeneration)
        return;
    m_notedMarks[id] = m_updateGeneration;
    m_notedPlace[id] = m_notedCount;
    m_noted[m_notedCount++] = id;
}

void ConnShapeObserver::MarkDirty(int id, bool spread)
{
    MarkDirty(reinterpret_cast<const uint32_t*>(&id), 1, spread);
}

void ConnShapeObserver::MarkDirty(const uint32_t* ids, int count, bool spread)
{
    // Without branches: each id is written in any case and counted when it is new.
    const uint32_t generation = m_updateGeneration;
    int n = m_dirtyCount;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t id = ids[i];
        const uint32_t mark = m_dirtyMarks[id];
        const bool fresh = (mark & ~3u) != generation;
        m_dirty[n] = static_cast<int>(id);
        n += fresh;
        m_dirtyMarks[id] = fresh ? (generation | (spread ? 1 : 0)) : (mark | (spread ? 1 : 0));
    }
    m_dirtyCount = n;
}

void ConnShapeObserver::NoteOrder(int id)
{
    Note(id);
    if (m_orderedVersion[id] != CoveredVersion())
    {
        m_orderedVersion[id] = CoveredVersion();
        NoteSharing(id);
    }
}

inline void ConnShapeObserver::NoteChanged(int id, bool spread)
{
    // The sharing shapes are taken now: a removed shape's id may serve a new shape before
    // the states are settled. The setting order takes every shape sharing a covered point,
    // while the states read only the active ones.
    if (m_keepOrder)
        NoteOrder(id);
    // A protected liberty's key points follow the empty points around it; the others'
    // stay where the pattern put them. A live one stays live to the end of the update,
    // which changes no stone, so its key points are checked at once. A spread change marks
    // the shape and its sharing shapes below, in the order the check would.
    if (ActiveQuiet(id) && KindOf(id) == ConnShape::PROT_LIB)
        CheckKeys(id, !spread);
    if (!spread)
        return;
    // The shape itself is marked as the change's origin: its sharing shapes are all marked
    // here, so the flush need not spread from it again.
    const uint32_t mark = m_dirtyMarks[id];
    m_dirty[m_dirtyCount] = id;
    m_dirtyCount += (mark & ~3u) != m_updateGeneration;
    m_dirtyMarks[id] = m_updateGeneration | 3;
    const PoolListData& active = m_activeSharing[id];
    MarkDirty(EntriesOf(active), active.count, true);
}

void ConnShapeObserver::TouchKeyPointReads(GoBoard& board, int p)
{
    board.Touch(p);
    const bool single = board.NumNeighbours(p, EMPTY) == 1;
    board.Touch(single ? board.Masks().FirstEmptyNeighbour(p) : p);
}

bool ConnShapeObserver::ChangedNear(int p) const
{
    // The steps of up to two points across and down on the 20-wide grid; a step of 2 may
    // also join the ends of two rows, which only costs a needless check.
    constexpr uint64_t NEAR = (uint64_t(1) << 0) | (uint64_t(1) << 1) | (uint64_t(1) << 2) | (uint64_t(1) << 19) |
                              (uint64_t(1) << 20) | (uint64_t(1) << 21) | (uint64_t(1) << 40);
    uint64_t near = 0;
    for (uint32_t changed : PendingPoints())
    {
        const int d = std::abs(p - static_cast<int>(changed));
        near |= (NEAR >> (d & 63)) & static_cast<uint64_t>(d < 64);
    }
    return (near & 1) != 0;
}

void ConnShapeObserver::CheckKeys(int id, bool markSharing)
{
    // The update changes no stone, so a shape checked more than once in it reads the same
    // key points each time.
    KeyEntry& keys = m_keyEntries[id];
    uint32_t fresh[3];
    ComputeKeys(id, keys, fresh);
    uint32_t* stored = keys.stored;
    if (((fresh[0] ^ stored[0]) | (fresh[1] ^ stored[1]) | (fresh[2] ^ stored[2])) == 0)
        return;
    for (int k = 0; k < 3; ++k)
        if (stored[k] != fresh[k])
            GetTrail().Write(stored[k], fresh[k]);
    if (!markSharing)
        return;
    MarkDirty(id, false);
    const PoolListData& active = m_activeSharing[id];
    MarkDirty(EntriesOf(active), active.count, false);
}

void ConnShapeObserver::CompleteOrder(int changes)
{
    // A shape keeps the place it was first noted at, so the order is followed only until
    // every changed shape has its place.
    auto unplaced = [this, changes] {
        int n = 0;
        for (int i = 0; i < changes; ++i)
            n += m_notedMarks[m_changed[i]] != m_updateGeneration;
        return n;
    };
    const int first = m_notedCount;
    for (int i = 0; i < first && unplaced() > 0; ++i)
        NoteSharing(m_noted[i]);
}

void ConnShapeObserver::NewFlushGeneration()
{
    if (++m_flushGeneration == 0)
    {
        std::memset(m_memoGeneration, 0, sizeof(m_memoGeneration));
        for (KeyEntry& entry : m_keyEntries)
            entry.generation = 0;
        m_flushGeneration = 1;
    }
}

void ConnShapeObserver::FlushStates()
{
    // A spread change reaches, through the shapes sharing a point with it, the dominance and
    // twins of their sharing shapes in turn: they are marked as the shapes the update marked
    // are passed (those a change began at have all theirs marked already). The states do not
    // read the marks this adds, only those of spread changes, so each state is computed in
    // the same pass.
    // Nothing below changes a shape, a block or a list until the states are set, so the
    // answers about one shape are computed once per flush. First every state, then the
    // changes: a change dissolves chains, which reads nothing the states depend on, but the
    // answers stay those of one position.
    const int marked = m_dirtyCount;
    int changes = 0;
    int holdingChanges = 0;
    for (int i = 0; i < m_dirtyCount; ++i)
    {
        const int id = m_dirty[i];
        if (i < marked && m_dirtyMarks[id] == (m_updateGeneration | 1))
        {
            const PoolListData& active = m_activeSharing[id];
            MarkDirty(EntriesOf(active), active.count, false);
        }
        const int state = ComputeState(id);
        const int old = static_cast<int>(m_states[id]);
        if (state == old)
            continue;
        m_changed[changes] = id;
        m_changedStates[id] = static_cast<uint8_t>(state);
        ++changes;
        if (old == HOLDING || state == HOLDING)
            m_holdingChanged[holdingChanges++] = id;
    }
    NewFlushGeneration();
    // Chains dissolve as the holding states change; when more than one does, the changes go
    // in the setting order, so that freed chain ids come back in a fixed order. An update
    // without the order is run again with it when the order could tell.
    if (holdingChanges > 1 && !m_keepOrder && SettingOrderMatters(m_holdingChanged, holdingChanges))
        m_orderMissing = true;
    if (holdingChanges > 1 && m_keepOrder)
    {
        CompleteOrder(changes);
        // Every shape whose state can change is in the order (debug builds check it).
        auto place = [this](int id) {
            assert(m_notedMarks[id] == m_updateGeneration);
            return m_notedMarks[id] == m_updateGeneration ? m_notedPlace[id] : MAX_SHAPES;
        };
        for (int i = 1; i < changes; ++i)
            for (int j = i; j > 0 && place(m_changed[j - 1]) > place(m_changed[j]); --j)
                std::swap(m_changed[j - 1], m_changed[j]);
    }
    for (int i = 0; i < changes; ++i)
        SetState(m_changed[i], m_changedStates[m_changed[i]]);
    m_notedCount = 0;
    m_dirtyCount = 0;
    NewCoveredVersion();
    m_updateGeneration += 4;
    if (m_updateGeneration == 0)
    {
        std::memset(m_notedMarks, 0, sizeof(m_notedMarks));
        std::memset(m_dirtyMarks, 0, sizeof(m_dirtyMarks));
        m_updateGeneration = 4;
    }
}
