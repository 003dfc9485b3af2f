// ShapeObserver: the shape store's tables, its update after a move and its reset.
#include "engine/tactics/ShapeObserver.h"

#include <algorithm>
#include <cstring>

#include "board/GoBoard.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Failure.h"

namespace {

constexpr int FREE_ID_WORDS = 64;

// Bit k set when words[k] == value, for the eight words, without a branch per word.
inline unsigned MatchingWords(const uint32_t* words, uint32_t value)
{
#ifdef __SSE2__
    const __m128i needle = _mm_set1_epi32(static_cast<int>(value));
    const __m128i* w = reinterpret_cast<const __m128i*>(words);
    auto lanes = [&](int i) {
        return static_cast<unsigned>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_load_si128(w + i), needle))));
    };
    return lanes(0) | lanes(1) << 4;
#else
    unsigned bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= unsigned(words[k] == value) << k;
    return bits;
#endif
}

// A shape's blocks list holds at most this many anchors, the words the search above reads.
constexpr int MOST_BLOCKS = 8;

// Words reserved per shape and per point in tables A, B and C.
constexpr int SHAPE_WORDS[3] = {10, 6, 6};
constexpr int POINT_WORDS[3] = {4, 8, 6};
// Words of a block or member list that the update copies at once.
constexpr int BLOCK_COPY = 6;
static_assert(POINT_WORDS[ShapeObserver::BLOCKS] >= BLOCK_COPY && POINT_WORDS[ShapeObserver::MEMBERS] >= BLOCK_COPY);

// A mask of points shifted up by each bit count within a word, as the word it lands in and
// the part that spills into the next one: two loads in place of two shifts by a count.
struct ShiftedMasks
{
    uint64_t low[64] = {};
    uint64_t spill[64] = {};
};

constexpr ShiftedMasks MakeShiftedMasks(uint64_t mask)
{
    ShiftedMasks masks;
    for (int shift = 0; shift < 64; ++shift)
    {
        masks.low[shift] = mask << shift;
        masks.spill[shift] = shift == 0 ? 0 : mask >> (64 - shift);
    }
    return masks;
}

// The liberty and its four neighbours, from the point above it (20 less).
constexpr uint64_t CROSS = uint64_t(1) | uint64_t(1) << 19 | uint64_t(1) << 20 | uint64_t(1) << 21 | uint64_t(1) << 40;
constexpr ShiftedMasks SHIFTED_CROSS = MakeShiftedMasks(CROSS);

} // namespace

ShapeObserver::ShapeObserver(GoBoard& board, const PatternObserver& patterns)
    : BlockObserver(board), m_pool(board.GetPool()), m_trail(board.GetTrail()), m_table(patterns)
{
    std::memset(m_codes, 0, sizeof(m_codes));
    std::memset(m_marks, 0, sizeof(m_marks));
    std::memset(m_covered, 0, sizeof(m_covered));
    std::memset(m_anchorStamps, 0, sizeof(m_anchorStamps));
    m_found.reserve(256);
}

ShapeObserver::~ShapeObserver() = default;

void ShapeObserver::BlocksChanged(const ChangeList& placedPoints, const ChangeList& changedBlocks)
{
    // The board lists each point and each block once; its lists are read in place.
    m_placedPoints = placedPoints;
    m_changedBlocks = changedBlocks;
    m_stale = true;
    Update();
}

uint8_t ShapeObserver::NewAnchorStamp()
{
    if (++m_anchorStamp == 0)
    {
        std::memset(m_anchorStamps, 0, sizeof(m_anchorStamps));
        m_anchorStamp = 1;
    }
    return m_anchorStamp;
}

void ShapeObserver::NewMarkGeneration()
{
    if (++m_generation == 0)
    {
        std::memset(m_marks, 0, sizeof(m_marks));
        m_generation = 1;
    }
}

void ShapeObserver::Update()
{
    m_stale = false;
    if (m_placedPoints.count == 0 && m_changedBlocks.count == 0)
        return;
    GoBoard& board = Board();
    StrictRulesGuard rules(board);
    NewMarkGeneration();
    ++m_coveredVersion;

    // Ids are collected first: removing and refreshing shapes edits the lists being read.
    int ids[MAX_SHAPES];
    // A stone placed over a stone splits its block without naming every block that changed,
    // so the blocks listed for shapes may lag from that move on: until it is taken back,
    // every shape's blocks count as changed.
    if (board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE) && m_placedOverStone == 0)
        m_trail.Write(m_placedOverStone, 1);
    m_everyBlockChanged = m_placedOverStone != 0;
    int n = CollectAtPoints(COVERED, m_placedPoints, ids, 0);
    const uint32_t generation = m_generation;
    // The stone of every placed point changed, unless a stone was placed over one: a shape
    // that asks for every point it covers no longer fits then.
    const bool placedOverStone = board.MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE);
    for (int i = 0; i < n; ++i)
    {
        const int id = ids[i];
        m_marks[id].flagged = generation;
        const int v = VariantQuiet(id);
        if ((placedOverStone || !m_table.AsksForEveryCoveredPoint(v)) && m_table.MatchesShape(AnchorOf(id), v))
        {
            RefreshShapeBlocks(id);
            RefreshShapeState(id);
        }
        else
            RemoveShape(id);
    }

    // A shape's blocks can change only where a member's stone changed or where the stones of
    // one of its blocks took another anchor; a block that only gained liberties, lost them
    // or grew keeps them as they are.
    // The lists are gathered first, each entry with its list's flag, and then collected and
    // flagged in one pass without a branch per entry. Most lists are short: their first
    // BLOCK_COPY words are copied whole (every list of the two tables has room for them) and
    // the copy advances by the count, so that no loop runs on a list's length.
    n = 0;
    constexpr int GATHER = 16;
    uint32_t entries[GATHER + BLOCK_COPY];
    uint8_t flags[GATHER + 8];
    int m = 0;
    const auto gather = [&](Table t, int p, bool flag) __attribute__((always_inline)) {
        const PoolListData& list = m_pointLists[t][p];
        const int count = list.count;
        if (count == 0)
            return;
        if (__builtin_expect(count > BLOCK_COPY, 0))
        {
            n = CollectFlagged(entries, flags, m, ids, n);
            m = 0;
            n = CollectAtPoint(t, p, ids, n);
            if (flag)
                FlagBlocksAtPoint(t, p);
            return;
        }
        std::memcpy(entries + m, m_pool.Begin(list), BLOCK_COPY * sizeof(uint32_t));
        const uint64_t eight = flag ? 0x0101010101010101 : 0;
        std::memcpy(flags + m, &eight, sizeof(eight));
        m += count;
        if (m >= GATHER)
        {
            n = CollectFlagged(entries, flags, m, ids, n);
            m = 0;
        }
    };
    for (uint32_t b : m_changedBlocks)
        gather(BLOCKS, static_cast<int>(b), m_everyBlockChanged || StonesChanged(static_cast<int>(b)));
    for (uint32_t p : m_placedPoints)
        gather(MEMBERS, static_cast<int>(p), true);
    n = CollectFlagged(entries, flags, m, ids, n);
    for (int i = 0; i < n; ++i)
    {
        if (BlocksMayHaveChanged(ids[i]))
            RefreshShapeBlocks(ids[i]);
        RefreshShapeState(ids[i]);
    }

    RetestNearChanges(ids);

    FindNewShapes(m_placedPoints);
    AfterUpdate();
    m_placedPoints = ChangeList();
    m_changedBlocks = ChangeList();
}

void ShapeObserver::RetestNearChanges(int* ids)
{
    // A shape's own test reads more than its lists name: the stones up to two steps from its
    // anchor and the liberties of the blocks next to its anchor or to the anchor's empty
    // neighbours. The shapes near such changes are tested again, so that activity never lags
    // behind the position.
    // A point set of 64-bit words shifted up by one word, with two spare words at the end, so
    // that steps of up to 64 off either end of the board need no range test: a mask of up to
    // 63 points from a given point spans at most two words. The part of a mask that spills
    // into the next word goes to a word of its own, joined to that word when the set is read:
    // each word is then written whole by every mask, so that no write has to wait for a
    // narrower one.
    constexpr int BIAS = 64;
    constexpr int WORDS = (POINT_ARRAY_SIZE + 63) / 64;
    uint64_t near[WORDS + 3] = {};
    uint64_t spill[WORDS + 3] = {};
    // x is unsigned and its shifts count modulo 64, as the machine's shifts do, so that a mask
    // costs few instructions: 63 - (x & 63) is ~x & 63.
    auto addMask = [&near, &spill](uint64_t mask, int from) {
        const unsigned x = static_cast<unsigned>(from + BIAS);
        near[x >> 6] |= mask << (x & 63);
        spill[x >> 6] |= (mask >> 1) >> (~x & 63);
    };
    auto bit = [](int step) { return uint64_t(1) << step; };
    // The points up to two steps from a placed point: rows -2 to 0 from p - 40, rows 1 and 2
    // from p + 19.
    const uint64_t diamondHigh = bit(0) | bit(19) | bit(20) | bit(21) | bit(38) | bit(39) | bit(40) | bit(41) | bit(42);
    const uint64_t diamondLow = bit(0) | bit(1) | bit(2) | bit(21);
    for (uint32_t placed : m_placedPoints)
    {
        const int x = static_cast<int>(placed);
        addMask(diamondHigh, x - 40);
        addMask(diamondLow, x + 19);
    }
    // The liberties of the changed blocks and their neighbours: the cross of five points
    // around a liberty, from lib - 20, taken shifted into place from a table.
    // A block that grew past its anchor or took in others may be named by a former anchor
    // too: it is crossed where its own anchor is named, when that is.
    GoBoard& board = Board();
    const uint32_t* changedEnd = m_changedBlocks.items + m_changedBlocks.count;
    for (const uint32_t* changed = m_changedBlocks.items; changed != changedEnd; ++changed)
    {
        const int b = static_cast<int>(*changed);
        if (!board.IsOccupied(b))
            continue;
        const uint32_t anchor = static_cast<uint32_t>(board.AnchorQuiet(b));
        if (anchor != *changed)
        {
            bool named = false;
            for (const uint32_t* other = m_changedBlocks.items; other != changedEnd; ++other)
                named |= *other == anchor;
            if (named)
                continue;
        }
        board.ForEachLiberty(b, [&near, &spill](int lib) {
            const unsigned x = static_cast<unsigned>(lib - 20 + BIAS);
            near[x >> 6] |= SHIFTED_CROSS.low[x & 63];
            spill[x >> 6] |= SHIFTED_CROSS.spill[x & 63];
        });
    }
    // The first step read the whole lists at the placed points. Only points that list a shape
    // are read (points past the per-point arrays have no bit). The shapes are read in
    // point order, word by word.
    for (uint32_t placed : m_placedPoints)
    {
        const int x = static_cast<int>(placed) + BIAS;
        const uint64_t kept = ~(uint64_t(1) << (x & 63));
        near[x >> 6] &= kept;
        spill[(x >> 6) - 1] &= kept;
    }
    static_assert(2 * WORDS == COVERED_WORDS);
    // Most near points list one or two shapes: each point's first four entries are copied
    // whole (every point list has room for them) and the copy advances by its count, so a
    // short list costs no branch of its own. A longer list sends what was copied on first and
    // reads the point's list itself. One word of points copies at most 64 * 4 entries.
    static_assert(POINT_WORDS[COVERED] >= 4);
    constexpr int CHUNK = 256;
    uint32_t entries[CHUNK + 64 * 4 + 4];
    // The end of the entries copied so far.
    uint32_t* copied = entries;
    const uint32_t* const chunkEnd = entries + CHUNK;
    const uint32_t* poolWords = m_pool.WordsAt(0);
    const PoolListData* coveredLists = m_pointLists[COVERED];
    int n = 0;
    for (size_t w = 0; w < WORDS; ++w)
    {
        uint64_t covered;
        std::memcpy(&covered, m_covered + 2 * w, sizeof(covered));
        uint64_t bits = (near[w + BIAS / 64] | spill[w + BIAS / 64 - 1]) & covered;
        if (bits == 0)
            continue;
        do
        {
            const size_t p = 64 * w + static_cast<size_t>(__builtin_ctzll(bits));
            const PoolListData& list = coveredLists[p];
            const int count = list.count;
            std::memcpy(copied, poolWords + list.start, 4 * sizeof(uint32_t));
            if (__builtin_expect(count > 4, 0))
            {
                n = CollectFresh(entries, static_cast<int>(copied - entries), ids, n);
                copied = entries;
                n = CollectAtPoint(COVERED, static_cast<int>(p), ids, n);
                continue;
            }
            copied += count;
        } while ((bits &= bits - 1) != 0);
        if (copied >= chunkEnd)
        {
            n = CollectFresh(entries, static_cast<int>(copied - entries), ids, n);
            copied = entries;
        }
    }
    n = CollectFresh(entries, static_cast<int>(copied - entries), ids, n);
    for (int i = 0; i < n; ++i)
        RefreshShapeState(ids[i]);
}

inline int ShapeObserver::CollectFresh(uint32_t* entries, int m, int* ids, int n)
{
    // Without a branch on the mark: the next id goes into place and is marked either way, and
    // only a fresh one moves the count on. Two entries a step: an odd count is made even with
    // id 0, which no shape has and which is marked here, so that it is never fresh.
    const uint32_t generation = m_generation;
    m_marks[0].collected = generation;
    entries[m] = 0;
    for (int j = 0; j < m; j += 2)
    {
        const uint32_t first = entries[j];
        const bool firstFresh = m_marks[first].collected != generation;
        ids[n] = static_cast<int>(first);
        m_marks[first].collected = generation;
        n += firstFresh;
        const uint32_t second = entries[j + 1];
        const bool secondFresh = m_marks[second].collected != generation;
        ids[n] = static_cast<int>(second);
        m_marks[second].collected = generation;
        n += secondFresh;
    }
    return n;
}

inline int ShapeObserver::CollectFlagged(const uint32_t* entries, const uint8_t* flags, int m, int* ids, int n)
{
    // As CollectFresh, and a flagged entry's blocks are marked to be refreshed, fresh or not.
    const uint32_t generation = m_generation;
    for (int j = 0; j < m; ++j)
    {
        const uint32_t id = entries[j];
        const bool fresh = m_marks[id].collected != generation;
        const uint32_t flagged = m_marks[id].flagged;
        ids[n] = static_cast<int>(id);
        m_marks[id].collected = generation;
        m_marks[id].flagged = flags[j] != 0 ? generation : flagged;
        n += fresh;
    }
    return n;
}

inline int ShapeObserver::CollectAtPoint(Table t, int p, int* ids, int n)
{
    const PoolListData& list = m_pointLists[t][p];
    const uint32_t* entries = m_pool.Begin(list);
    const int count = list.count;
    const uint32_t generation = m_generation;
    for (int j = 0; j < count; ++j)
    {
        const uint32_t id = entries[j];
        if (m_marks[id].collected != generation)
        {
            m_marks[id].collected = generation;
            ids[n++] = static_cast<int>(id);
        }
    }
    return n;
}

void ShapeObserver::FlagBlocksAtPoint(Table t, int p)
{
    const PoolListData& list = m_pointLists[t][p];
    const uint32_t* entries = m_pool.Begin(list);
    const uint32_t generation = m_generation;
    for (int j = 0; j < list.count; ++j)
        m_marks[entries[j]].flagged = generation;
}

bool ShapeObserver::StonesChanged(int b) const
{
    // The stones the block had keep their anchor unless the block was taken or joined to a
    // block with a smaller anchor (or grew a stone below it). A stone added to the block is a
    // placed point, whose shapes are flagged through their members.
    const GoBoard& board = Board();
    return !board.IsOccupied(b) || board.AnchorQuiet(b) != b;
}

inline int ShapeObserver::CollectAtPoints(Table t, const ChangeList& points, int* ids, int n)
{
    for (uint32_t p : points)
        n = CollectAtPoint(t, static_cast<int>(p), ids, n);
    return n;
}

int ShapeObserver::ShapeCount()
{
    Refresh();
    return m_shapeCount;
}

bool ShapeObserver::Exists(int id)
{
    Refresh();
    if (id < 1 || id > m_shapeCount || m_shapeLists[id][COVERED].count == 0)
        return false;
    const PoolListData& atAnchor = m_pointLists[COVERED][AnchorOf(id)];
    return m_pool.Contains(atAnchor, static_cast<uint32_t>(id));
}

bool ShapeObserver::Covers(int id, int x)
{
    Refresh();
    const PoolListData& own = m_shapeLists[id][COVERED];
    const PoolListData& atPoint = m_pointLists[COVERED][x];
    if (own.count <= atPoint.count)
        return m_pool.Contains(own, static_cast<uint32_t>(x));
    return m_pool.Contains(atPoint, static_cast<uint32_t>(id));
}

bool ShapeObserver::IsPresent(int v, int a) const
{
    const PoolListData& atAnchor = m_pointLists[COVERED][a];
    const uint32_t* ids = m_pool.Begin(atAnchor);
    const int count = atAnchor.count;
    const int32_t wanted = MakeCode(v, a);
    for (int i = 0; i < count; ++i)
    {
        const int32_t code = m_codes[static_cast<int>(ids[i])];
        if (code == wanted || code == -wanted)
            return true;
    }
    return false;
}

void ShapeObserver::UnlistAtPoints(int id)
{
    // The three tables in one run of the trail, and then the bits of the covered points whose
    // lists are now empty. Points are emptied or not from one to the next: each one's word
    // is logged in place and the entry kept only when its bit goes, without a branch.
    const PoolListData* own = m_shapeLists[id];
    const uint32_t value = static_cast<uint32_t>(id);
    const int coveredCount = own[COVERED].count;
    Trail::Entry* e = m_trail.Open(4 * coveredCount + 3 * (own[BLOCKS].count + own[MEMBERS].count));
    for (int t = 0; t < 3; ++t)
        m_pool.ExcludeInRun(m_pointLists[t], 1, own[t], value, e);
    const uint32_t* points = m_pool.Begin(own[COVERED]);
    for (int i = 0; i < coveredCount; ++i)
    {
        const uint32_t p = points[i];
        uint32_t& word = m_covered[p >> 5];
        const uint32_t emptied = static_cast<uint32_t>(m_pointLists[COVERED][p].count == 0);
        *e = Trail::Entry{&word, word};
        e += emptied;
        word &= ~(emptied << (p & 31));
    }
    m_trail.Close(e);
}

int ShapeObserver::AddShape(int v, int a)
{
    int id;
    const bool reused = m_freeIds.count > 0;
    if (reused)
    {
        id = static_cast<int>(m_pool.TakeLast(m_freeIds));
    }
    else
    {
        if (m_shapeCount + 1 >= MAX_SHAPES)
        {
            if (m_missedShape == 0)
                m_trail.Write(m_missedShape, 1);
            ReportFailure(false, "ShapeObserver::AddShape", __FILE__, __LINE__);
            return 0;
        }
        m_trail.Write(m_shapeCount, m_shapeCount + 1);
        id = m_shapeCount;
    }
    ++m_coveredVersion;
    PoolListData* own = m_shapeLists[id];
    const int room = m_table.ListRoom(v);
    int32_t starts[3];
    int rooms[3];
    if (reused)
    {
        // The freed shape's lists stay where they are, for undo; the new ones are written to
        // one fresh area, so that only where they lie is logged, not every word.
        for (int t = 0; t < 3; ++t)
            rooms[t] = std::max(SHAPE_WORDS[t], room);
        starts[0] = m_pool.Allocate(rooms[0] + rooms[1] + rooms[2]);
        starts[1] = starts[0] + rooms[0];
        starts[2] = starts[1] + rooms[1];
    }
    else
    {
        // Nothing reads a new id's lists once it is given back: they are written in place
        // without logging.
        for (int t = 0; t < 3; ++t)
        {
            m_pool.EnsureRoom(own[t], room);
            starts[t] = own[t].start;
        }
    }
    // The shape's own lists are written and the id listed at their points in the same walk.
    // Each point list gains the id once, so the order of the appends does not matter.
    const uint32_t value = static_cast<uint32_t>(id);
    const GoBoard& board = Board();
    const int coveredCount = m_table.CoveredCount(v);
    const int* steps = m_table.CoveredSteps(v);
    int counts[3];
    // Covered points, members and blocks (the blocks are no more than the members), a reused
    // id's three lists moved, and the covered points' bits.
    const int most = 2 * coveredCount + 2 * room + 12;
    Trail::Entry* e = m_trail.Open(most);
    uint32_t* words = m_pool.WordsAt(0);
    const int memberCount = m_table.MemberPoints(a, v, words + starts[MEMBERS]);
    for (int i = 0; i < coveredCount; ++i)
    {
        const int p = a + steps[i];
        words[starts[COVERED] + i] = static_cast<uint32_t>(p);
        m_pool.AppendInRun(m_pointLists[COVERED][p], value, e, words, most);
    }
    // The block anchors in the order found; each anchor seen is stamped with this add's stamp.
    uint32_t anchors[ShapeTable::MAX_CELLS];
    int blockCount = 0;
    const uint8_t stamp = NewAnchorStamp();
    for (int i = 0; i < memberCount; ++i)
    {
        const int r = static_cast<int>(words[starts[MEMBERS] + i]);
        m_pool.AppendInRun(m_pointLists[MEMBERS][r], value, e, words, most);
        // An empty point's block record is stale but readable; its anchor is not kept: it
        // goes to the stamp of point 0, which no anchor is. Members are empty or not, and
        // their blocks new or not, from one to the next: no branch goes either way.
        const uint32_t occupied = static_cast<uint32_t>(board.IsOccupied(r));
        const uint32_t anchor = static_cast<uint32_t>(board.AnchorQuiet(r)) & (0u - occupied);
        const uint32_t fresh = occupied & static_cast<uint32_t>(m_anchorStamps[anchor] != stamp);
        m_anchorStamps[anchor] = stamp;
        anchors[blockCount] = anchor;
        blockCount += static_cast<int>(fresh);
    }
    for (int k = 0; k < blockCount; ++k)
    {
        words[starts[BLOCKS] + k] = anchors[k];
        m_pool.AppendInRun(m_pointLists[BLOCKS][anchors[k]], value, e, words, most);
    }
    counts[COVERED] = coveredCount;
    counts[BLOCKS] = blockCount;
    counts[MEMBERS] = memberCount;
    if (reused)
    {
        for (int t = 0; t < 3; ++t)
            m_pool.MoveToAreaInRun(own[t], starts[t], rooms[t], counts[t], e);
    }
    else
    {
        for (int t = 0; t < 3; ++t)
            own[t].count = counts[t];
    }
    // The covered points' bits, logged in the same run: undo clears them again.
    const ShapeTable::CoveredBits& bits = m_table.CoveredMask(v);
    const int low = a + bits.low;
    if (bits.mask != 0 && low >= 0)
    {
        // The mask shifted to its place spans at most three words.
        const int shift = low & 31;
        const uint64_t first = bits.mask << shift;
        const uint64_t last = (bits.mask >> 1) >> (63 - shift);
        uint32_t* coveredWords = m_covered + (low >> 5);
        for (int k = 0; k < 3; ++k)
            e[k] = Trail::Entry{coveredWords + k, coveredWords[k]};
        e += 3;
        coveredWords[0] |= static_cast<uint32_t>(first);
        coveredWords[1] |= static_cast<uint32_t>(first >> 32);
        coveredWords[2] |= static_cast<uint32_t>(last);
    }
    else
    {
        for (int i = 0; i < coveredCount; ++i)
        {
            const uint32_t p = static_cast<uint32_t>(a + steps[i]);
            uint32_t& word = m_covered[p >> 5];
            *e++ = Trail::Entry{&word, word};
            word |= uint32_t(1) << (p & 31);
        }
    }
    m_trail.Close(e);
    const bool active = m_table.TestShape(a, v);
    const int32_t code = active ? MakeCode(v, a) : -MakeCode(v, a);
    if (reused)
        m_trail.Write(m_codes[id], code);
    else
        m_codes[id] = code;
    if (active)
        ShapeActivated(id, true);
    return id;
}

void ShapeObserver::RemoveShape(int id)
{
    if (m_codes[id] > 0)
    {
        m_trail.Write(m_codes[id], -m_codes[id]);
        ShapeActivated(id, false);
    }
    ++m_coveredVersion;
    UnlistAtPoints(id);
    m_pool.Append(m_freeIds, static_cast<uint32_t>(id));
}

void ShapeObserver::RefreshShapeBlocks(int id)
{
    const GoBoard& board = Board();
    // The anchors found, 0 in the free places (no anchor is 0), so that they can be searched
    // all at once; one spare place takes the write of a member that adds no anchor.
    alignas(16) uint32_t anchors[MOST_BLOCKS + 1] = {};
    int n = 0;
    const PoolListData& members = m_shapeLists[id][MEMBERS];
    const uint32_t* points = m_pool.Begin(members);
    const int count = members.count;
    // An anchor already taken is known by its stamp, a load of one word, rather than by a
    // search of the anchors just written, which would wait for those writes. Members are
    // empty or not, and their blocks new or not, from one to the next: no branch goes
    // either way. An empty point's block record is stale but readable; its anchor goes to
    // point 0, which no anchor is.
    const uint32_t stamp = NewAnchorStamp();
    for (int i = 0; i < count; ++i)
    {
        const int r = static_cast<int>(points[i]);
        const uint32_t occupied = static_cast<uint32_t>(board.IsOccupied(r));
        const uint32_t anchor = static_cast<uint32_t>(board.AnchorQuiet(r)) & (0u - occupied);
        const uint32_t seen = m_anchorStamps[anchor];
        const bool added = occupied != 0 && seen != stamp && n < MOST_BLOCKS;
        m_anchorStamps[anchor] = added ? stamp : seen;
        anchors[n] = anchor;
        n += added;
    }
    anchors[n] = 0;
    PoolListData& blocks = m_shapeLists[id][BLOCKS];
    const uint32_t* listed = m_pool.Begin(blocks);
    const int listedCount = blocks.count;
    // The same blocks, in this order or another, keep the list as it is: both lists hold
    // each anchor once, so the same count and every listed block found is the same set.
    // The anchors taken, and only they, carry this refresh's stamp.
    if (listedCount == n)
    {
        bool same = true;
        for (int k = 0; k < n; ++k)
            same &= m_anchorStamps[listed[k]] == stamp;
        if (same)
            return;
    }
    // The id leaves the lists of the blocks it no longer touches and joins those of the new
    // ones. At a block it keeps, it goes to the end of the list, where leaving and joining
    // again would put it, without a change of count.
    PoolListData* atBlock = m_pointLists[BLOCKS];
    const uint32_t value = static_cast<uint32_t>(id);
    unsigned kept = 0;
    for (int k = 0; k < listedCount; ++k)
    {
        const uint32_t b = listed[k];
        const unsigned matches = MatchingWords(anchors, b);
        // A list that lacked the id gains it below, with the new blocks.
        const bool held = m_pool.DropOrMoveLast(atBlock[b], value, matches != 0);
        kept |= held ? matches : 0;
    }
    m_pool.Assign(blocks, anchors, n);
    for (unsigned fresh = ~kept & ((1u << n) - 1); fresh != 0; fresh &= fresh - 1)
        m_pool.AppendCounted(atBlock[anchors[__builtin_ctz(fresh)]], value);
}

inline void ShapeObserver::RefreshShapeState(int id)
{
    const int32_t code = m_codes[id];
    const bool active = m_table.TestShape(CodeAnchor(code), CodeVariant(code));
    if (active != (code > 0))
    {
        m_trail.Write(m_codes[id], -code);
        ShapeActivated(id, active);
    }
    else if (active && (m_everyRefresh[CodeVariant(code)] || BlocksMayHaveChanged(id)))
        ShapeRefreshed(id);
}

void ShapeObserver::FindNewShapes(const ChangeList& points)
{
    // A store that holds every fitting shape needs to look only at the shapes that ask for
    // the changed points. A shape that asks for a point whose stone changed did not fit
    // before, so the store cannot hold it; only a stone placed over one of its own colour
    // leaves its point as it was.
    // Each shape is added as soon as it is read: adding one leaves the square codes alone.
    if (m_missedShape == 0 && m_table.FindsByPlace())
    {
        if (m_table.FindsOnlyAskingShapes() && !Board().MoveFlag(GoBoard::FLAG_PLACED_OVER_STONE))
            m_table.ForShapesMadeAt(points.items, points.count, &AddFoundShape, this);
        else
            m_table.ForShapesMadeAt(points.items, points.count, &AddFoundShapeIfAbsent, this);
        return;
    }
    m_table.CollectShapesAtPoints(points.items, points.count, m_found);
    for (uint32_t f : m_found)
        AddFoundShapeIfAbsent(this, FoundVariant(f), FoundAnchor(f));
}

void ShapeObserver::AddFoundShape(void* store, int v, int a)
{
    static_cast<ShapeObserver*>(store)->AddShape(v, a);
}

void ShapeObserver::AddFoundShapeIfAbsent(void* store, int v, int a)
{
    ShapeObserver* self = static_cast<ShapeObserver*>(store);
    if (!self->IsPresent(v, a))
        self->AddShape(v, a);
}

void ShapeObserver::ResetTables()
{
    m_stale = false;
    ++m_coveredVersion;
    m_shapeCount = 0;
    m_placedOverStone = 0;
    m_missedShape = 0;
    std::memset(m_codes, 0, sizeof(m_codes));
    std::memset(m_covered, 0, sizeof(m_covered));
    for (int t = 0; t < 3; ++t)
    {
        for (int id = 0; id < MAX_SHAPES; ++id)
            m_pool.Reserve(m_shapeLists[id][t], SHAPE_WORDS[t]);
        for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
            m_pool.Reserve(m_pointLists[t][p], POINT_WORDS[t]);
    }
    m_placedPoints = ChangeList();
    m_changedBlocks = ChangeList();
    m_pool.Reserve(m_freeIds, FREE_ID_WORDS);
    std::memset(m_marks, 0, sizeof(m_marks));
    m_generation = 1;
    m_table.Clear();
    std::memset(m_everyRefresh, 0, sizeof(m_everyRefresh));
    DefineShapes(m_table);

    GoBoard& board = Board();
    StrictRulesGuard rules(board);
    CellList stones;
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (board.IsOnBoard(p) && board.IsOccupied(p))
            stones.Append(static_cast<uint32_t>(p));
    m_table.CollectShapesAtPoints(stones, m_found);
    for (uint32_t f : m_found)
        if (!IsPresent(FoundVariant(f), FoundAnchor(f)))
            AddShape(FoundVariant(f), FoundAnchor(f));
}
