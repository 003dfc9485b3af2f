// ShapeTable: registering kinds in normal form, filing pattern words, matching and collecting.
#include "engine/tactics/ShapeTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Failure.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The cells of a kind turned into orientation k and colour c, as the ascending list of
// (row, column, value) relative to the smallest row and column of all turned squares.
std::vector<uint32_t> NormalForm(const Shape& kind, int k, int c)
{
    struct Cell
    {
        int x, y;
        uint32_t v;
    };
    std::vector<Cell> cells;
    int minX = 1 << 20;
    int minY = 1 << 20;
    for (uint32_t w : kind.PatternWords())
    {
        const uint32_t t = TurnPatternWord(w, k, c);
        for (int j = 0; j < 4; ++j)
        {
            const int x = PatternColumn(t) + (j & 1);
            const int y = PatternRow(t) + (j >> 1);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            const uint32_t v = (t >> (2 * j)) & 3;
            if (v)
                cells.push_back({x, y, v});
        }
    }
    std::vector<uint32_t> form;
    for (const Cell& cell : cells)
        form.push_back(static_cast<uint32_t>(cell.y - minY) << 24 | static_cast<uint32_t>(cell.x - minX) << 16 |
                       cell.v);
    std::sort(form.begin(), form.end());
    form.erase(std::unique(form.begin(), form.end()), form.end());
    return form;
}

} // namespace

ShapeTable::ShapeTable(const PatternObserver& patterns) : m_patterns(patterns), m_board(patterns.Board())
{
    m_readings.reserve(64);
}

ShapeTable::~ShapeTable() = default;

void ShapeTable::Clear()
{
    for (std::vector<KeyEntry>& list : m_entries)
        list.clear();
    for (KeyRange& range : m_ranges)
        range = KeyRange();
    for (std::unique_ptr<Shape>& p : m_prototypes)
        p.reset();
    for (VariantData& data : m_variants)
        data = VariantData();
    for (ShapeTestRecord& test : m_tests)
        test = ShapeTestRecord();
    std::fill(std::begin(m_asksEveryCovered), std::end(m_asksEveryCovered), uint8_t(0));
    std::memset(m_wordSteps, 0, sizeof(m_wordSteps));
    m_variantCount = 0;
    m_placeListsStale = true;
}

int ShapeTable::BoardSize() const
{
    return m_patterns.Board().Size();
}

ShapeTable::SquareTest ShapeTable::MakeSquareTest(uint32_t word)
{
    SquareTest test;
    test.dx = PatternColumn(word);
    test.dy = PatternRow(word);
    test.step = test.dx + 20 * test.dy;
    test.code = word & 0xFFFF;
    test.mask = PatternMask(word & 0xFF) | test.code;
    return test;
}

bool ShapeTable::AddShapeKind(const Shape& kind)
{
    if (kind.PatternWords().HasAtLeast(3))
    {
        ReportFailure(false, "ShapeObserver::AddShapeKind", __FILE__, __LINE__);
        return false;
    }
    m_placeListsStale = true;
    std::vector<uint32_t> forms[16];
    for (int c = 1; c <= 2; ++c)
        for (int k = 0; k < 8; ++k)
        {
            const int slot = k + 8 * (c - 1);
            forms[slot] = NormalForm(kind, k, c);
            bool seen = false;
            for (int s = 0; s < slot && !seen; ++s)
                seen = forms[s] == forms[slot];
            if (seen)
                continue;
            if (m_variantCount + 1 >= PROTOTYPES)
            {
                ReportFailure(false, "ShapeObserver::AddShapeKind", __FILE__, __LINE__);
                return false;
            }
            std::unique_ptr<Shape> prototype = kind.Clone();
            prototype->Orient(k, c);
            if (prototype->CoveredCells().HasAtLeast(MAX_CELLS + 1) ||
                prototype->MemberPoints().HasAtLeast(MAX_CELLS + 1))
            {
                ReportFailure(false, "ShapeObserver::AddShapeKind", __FILE__, __LINE__);
                return false;
            }
            const int v = ++m_variantCount;
            m_tests[v] = prototype->TestRecord();
            VariantData& data = m_variants[v];
            data.colour = prototype->Colour();
            data.line = prototype->RequiredLine();
            m_asksEveryCovered[v] = 0;
            for (uint32_t w : prototype->PatternWords())
            {
                const SquareTest& word = data.words[data.wordCount++] = MakeSquareTest(w);
                for (int j = 0; j < 4; ++j)
                    if (((word.code >> (2 * j)) & 3) != 0 && word.dx + (j & 1) == 0 && word.dy + (j >> 1) == 0)
                        m_asksEveryCovered[v] = 1;
            }
            m_wordSteps[v][0] = static_cast<int16_t>(data.wordCount > 0 ? data.words[0].step : 0);
            m_wordSteps[v][1] = static_cast<int16_t>(data.wordCount > 0 ? data.words[data.wordCount - 1].step : 0);
            for (uint32_t offset : prototype->CoveredCells())
                data.covered[data.coveredCount++] = OffsetPoint(0, offset);
            if (data.coveredCount > 0)
            {
                const int* covered = data.covered;
                const int low = *std::min_element(covered, covered + data.coveredCount);
                const int high = *std::max_element(covered, covered + data.coveredCount);
                if (high - low < 64)
                {
                    data.coveredBits.low = low;
                    for (int i = 0; i < data.coveredCount; ++i)
                        data.coveredBits.mask |= uint64_t(1) << (covered[i] - low);
                }
            }
            for (uint32_t offset : prototype->MemberPoints())
            {
                const int16_t x = static_cast<int16_t>(OffsetColumn(offset));
                const int16_t y = static_cast<int16_t>(OffsetRow(offset));
                data.lowX = data.memberCount == 0 ? x : std::min(data.lowX, x);
                data.highX = data.memberCount == 0 ? x : std::max(data.highX, x);
                data.lowY = data.memberCount == 0 ? y : std::min(data.lowY, y);
                data.highY = data.memberCount == 0 ? y : std::max(data.highY, y);
                data.memberX[data.memberCount] = static_cast<int8_t>(x);
                data.memberY[data.memberCount] = static_cast<int8_t>(y);
                data.memberStep[data.memberCount++] = x + 20 * y;
            }
            const CellList& words = prototype->PatternWords();
            const bool two = words.HasAtLeast(2);
            int i = 0;
            for (uint32_t w : words)
                AddPatternEntry(v, w, two ? words.Nth(2 - i++) : 0);
            m_prototypes[v] = std::move(prototype);
        }
    return true;
}

void ShapeTable::AddPatternEntry(int variant, uint32_t word, uint32_t otherWord)
{
    const int dx = -PatternColumn(word);
    const int dy = -PatternRow(word);
    // A word whose low half is zero asks nothing of its square.
    const bool hasOther = (otherWord & 0xFFFF) != 0;
    const SquareTest other = MakeSquareTest(otherWord);
    const int otherX = hasOther ? dx + other.dx : dx;
    const int otherY = hasOther ? dy + other.dy : dy;
    KeyEntry entry;
    entry.variant = static_cast<int16_t>(variant);
    entry.step = static_cast<int16_t>(dx + 20 * dy);
    entry.lowColumn = static_cast<int8_t>(1 - std::min(dx, otherX));
    entry.highColumn = static_cast<int8_t>(std::max(dx, otherX));
    entry.lowRow = static_cast<int8_t>(1 - std::min(dy, otherY));
    entry.highRow = static_cast<int8_t>(std::max(dy, otherY));
    entry.line = static_cast<int8_t>(hasOther ? m_variants[variant].line : 0);
    entry.otherStep = static_cast<int16_t>(hasOther ? entry.step + other.step : 0);
    entry.otherMask = hasOther ? other.mask : 0;
    entry.otherCode = hasOther ? other.code : 0;
    const uint32_t code = word & 0xFF;
    const bool edge = (word & 0x100) != 0;
    const uint32_t mask = PatternMask(code) & 0xFF;
    if (mask == 255)
    {
        FileEntry(static_cast<int>(code) + 256, entry);
        if (!edge)
            FileEntry(static_cast<int>(code), entry);
        return;
    }
    for (uint32_t s = 0; s < 256; ++s)
    {
        if ((PatternMask(s) & 0xFF) != 255 || (s & mask) != code)
            continue;
        FileEntry(static_cast<int>(s) + 256, entry);
        if (!edge)
            FileEntry(static_cast<int>(s), entry);
    }
}

void ShapeTable::FileEntry(int key, const KeyEntry& entry)
{
    m_entries[key].push_back(entry);
    KeyRange& range = m_ranges[key];
    range.lowColumn = std::max(range.lowColumn, entry.lowColumn);
    range.highColumn = std::max(range.highColumn, entry.highColumn);
    range.lowRow = std::max(range.lowRow, entry.lowRow);
    range.highRow = std::max(range.highRow, entry.highRow);
}

bool ShapeTable::FitsSquare(int a, const SquareTest& test) const
{
    const int r = PointAt(a, test.dx, test.dy);
    return r != 0 && (m_patterns.SquareKey(r) & test.mask) == test.code;
}

bool ShapeTable::TestPatternWord(int a, uint32_t w) const
{
    return FitsSquare(a, MakeSquareTest(w));
}

bool ShapeTable::MatchesShape(int a, int v) const
{
    const VariantData& data = m_variants[v];
    if (data.line != 0 && GoBoardConst::Get(BoardSize()).MinLine(a) != data.line)
        return false;
    for (int i = 0; i < data.wordCount; ++i)
        if (!FitsSquare(a, data.words[i]))
            return false;
    return true;
}

void ShapeTable::CollectShapesAtPoints(const CellList& points, std::vector<uint32_t>& out) const
{
    std::vector<uint32_t> copy;
    for (uint32_t p : points)
        copy.push_back(p);
    CollectShapesAtPoints(copy.data(), static_cast<int>(copy.size()), out);
}

void ShapeTable::CollectShapesAtPoints(const uint32_t* points, int count, std::vector<uint32_t>& out) const
{
    // This runs for every filed word of every square around every placed stone. The bounds
    // of the anchor and of the other square come as one range of the square's column and
    // row, and a square inside the ranges of all its key's entries skips them.
    out.clear();
    const int n = BoardSize();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    const PatternObserver& patterns = m_patterns;
    for (int i = 0; i < count; ++i)
    {
        // The four squares that hold p: anchored at p, above, left and above-left.
        const int p = static_cast<int>(points[i]);
        const int column = PointColumn(p);
        const int row = PointRow(p);
        int squares[4][3];
        int squareCount = 0;
        const auto add = [&](int q, int qColumn, int qRow) {
            squares[squareCount][0] = q;
            squares[squareCount][1] = qColumn;
            squares[squareCount++][2] = qRow;
        };
        if (column < n && row < n)
            add(p, column, row);
        if (column < n && row >= 2)
            add(p - 20, column, row - 1);
        if (column >= 2 && row < n)
            add(p - 1, column - 1, row);
        if (column >= 2 && row >= 2)
            add(p - 21, column - 1, row - 1);
        for (int k = 0; k < squareCount; ++k)
        {
            const int q = squares[k][0];
            const int qColumn = squares[k][1];
            const int qRow = squares[k][2];
            const uint32_t key = patterns.SquareKey(q);
            const KeyRange& range = m_ranges[key];
            const bool inside = qColumn >= range.lowColumn && qColumn + range.highColumn <= n &&
                                qRow >= range.lowRow && qRow + range.highRow <= n;
            for (const KeyEntry& e : m_entries[key])
            {
                if (!inside &&
                    (qColumn < e.lowColumn || qColumn + e.highColumn > n || qRow < e.lowRow || qRow + e.highRow > n))
                    continue;
                if ((patterns.SquareKey(q + e.otherStep) & e.otherMask) != e.otherCode)
                    continue;
                const int a = q + e.step;
                if (e.line != 0 && geometry.MinLine(a) != e.line)
                    continue;
                const uint32_t found = MakeFoundShape(e.variant, a);
                if (std::find(out.begin(), out.end(), found) == out.end())
                    out.push_back(found);
            }
        }
    }
}

void ShapeTable::MakePlaceLists()
{
    m_placeListsStale = false;
    m_placeChunks.clear();
    // The lists skip shapes that fitted before the change: that needs a store which found
    // every fitting shape from the stones alone, words that each ask for something, and
    // a required line that only single words leave unread.
    m_findsByPlace = true;
    m_findsOnlyAsking = true;
    for (int v = 1; v <= m_variantCount; ++v)
    {
        const VariantData& data = m_variants[v];
        bool stone = false;
        for (int i = 0; i < data.wordCount; ++i)
        {
            const uint32_t cells = data.words[i].code & 0xFF;
            m_findsByPlace &= cells != 0 && data.words[i].code < 0x200;
            for (int j = 0; j < 4; ++j)
            {
                const uint32_t value = (cells >> (2 * j)) & 3;
                stone |= value == 1 || value == 2;
            }
        }
        m_findsByPlace &= stone;
    }
    if (!m_findsByPlace)
        return;
    PlaceChunk freeChunk;
    std::fill(std::begin(freeChunk.code), std::end(freeChunk.code), uint16_t(0x7FFF));
    std::fill(std::begin(freeChunk.otherStep), std::end(freeChunk.otherStep), int8_t(0));
    std::fill(std::begin(freeChunk.step), std::end(freeChunk.step), int8_t(0));
    std::fill(std::begin(freeChunk.variant), std::end(freeChunk.variant), uint8_t(0));
    std::fill(std::begin(freeChunk.line), std::end(freeChunk.line), int8_t(0));
    m_placeChunks.assign(4 * KEYS, freeChunk);
    // The square places in the order CollectShapesAtPoints reads the squares of a point.
    constexpr int READ_ORDER[4] = {0, 2, 1, 3};
    std::vector<const KeyEntry*> kept;
    for (int key = 0; key < KEYS && m_findsByPlace; ++key)
        for (int place = 0; place < 4; ++place)
        {
            kept.clear();
            const int px = place & 1;
            const int py = place >> 1;
            for (const KeyEntry& e : m_entries[key])
            {
                const VariantData& data = m_variants[e.variant];
                // The entry's own word, and the other one when there are two.
                int own = -1;
                for (int i = 0; i < data.wordCount; ++i)
                    if (data.words[i].step == -e.step)
                    {
                        m_findsByPlace &= own < 0;
                        own = i;
                    }
                if (own < 0)
                {
                    m_findsByPlace = false;
                    break;
                }
                const SquareTest& word = data.words[own];
                // p relative to the anchor.
                const int x = word.dx + px;
                const int y = word.dy + py;
                bool asked = false;
                for (int i = 0; i < data.wordCount; ++i)
                {
                    const SquareTest& w = data.words[i];
                    const int cx = x - w.dx;
                    const int cy = y - w.dy;
                    if (cx >= 0 && cx <= 1 && cy >= 0 && cy <= 1)
                        asked |= ((w.code >> (2 * (cx + 2 * cy))) & 3) != 0;
                }
                const bool lineUnread = data.line != 0 && data.wordCount == 1;
                bool anchorInSquares = word.dx <= 0 && word.dx >= -1 && word.dy <= 0 && word.dy >= -1;
                bool readLater = false;
                if (data.wordCount == 2)
                {
                    const SquareTest& other = data.words[1 - own];
                    anchorInSquares |= other.dx <= 0 && other.dx >= -1 && other.dy <= 0 && other.dy >= -1;
                    // The other square, from this one: a step off at most, so that a square
                    // off the board reads key 0 there and no read leaves the key array.
                    const int ox = other.dx - word.dx;
                    const int oy = other.dy - word.dy;
                    m_findsByPlace &= ox >= -1 && ox <= 1 && oy >= -1 && oy <= 1 && (ox != 0 || oy != 0);
                    m_findsByPlace &= e.otherStep == ox + 20 * oy && e.otherCode == other.code;
                    const int qx = px - ox;
                    const int qy = py - oy;
                    if (qx >= 0 && qx <= 1 && qy >= 0 && qy <= 1)
                        readLater = READ_ORDER[qx + 2 * qy] < READ_ORDER[place];
                }
                m_findsByPlace &= anchorInSquares;
                if ((asked || (lineUnread && x == 0 && y == 0)) && !readLater)
                {
                    kept.push_back(&e);
                    m_findsOnlyAsking &= asked;
                }
            }
            // Eight lanes a chunk, or seven and the link to the next chunk.
            int chunk = 4 * key + place;
            int lane = 0;
            for (size_t i = 0; i < kept.size(); ++i)
            {
                if (lane == LANES - 1 && kept.size() - i > 1)
                {
                    const int next = static_cast<int>(m_placeChunks.size());
                    m_findsByPlace &= next < 0x8000;
                    m_placeChunks[chunk].code[lane] = static_cast<uint16_t>(0x8000 | (next & 0x7FFF));
                    m_placeChunks.push_back(freeChunk);
                    chunk = next;
                    lane = 0;
                }
                const KeyEntry& e = *kept[i];
                m_placeChunks[chunk].code[lane] = static_cast<uint16_t>(e.otherCode);
                m_placeChunks[chunk].otherStep[lane] = static_cast<int8_t>(e.otherStep);
                m_placeChunks[chunk].step[lane] = static_cast<int8_t>(e.step);
                m_placeChunks[chunk].variant[lane] = static_cast<uint8_t>(e.variant);
                m_placeChunks[chunk].line[lane] = e.line;
                ++lane;
            }
        }
    if (!m_findsByPlace)
        m_placeChunks.clear();
}

namespace {

// The squares that hold a point, in the order CollectShapesAtPoints reads them: their steps
// back from the point and the point's place in each.
constexpr int SQUARE_STEPS[4] = {0, 20, 1, 21};
constexpr int PLACES[4] = {0, 2, 1, 3};
// The turn of the square in which a point has place j, and the steps from a square to its cells.
constexpr int TURN_OF_PLACE[4] = {0, 2, 1, 3};
constexpr int CELL_STEPS[4] = {0, 1, 20, 21};

} // namespace

inline unsigned ShapeTable::ChunkFits(const PlaceChunk& chunk, const uint16_t* around)
{
#ifdef __SSE2__
    __m128i others = _mm_cvtsi32_si128(around[chunk.otherStep[0]]);
    others = _mm_insert_epi16(others, around[chunk.otherStep[1]], 1);
    others = _mm_insert_epi16(others, around[chunk.otherStep[2]], 2);
    others = _mm_insert_epi16(others, around[chunk.otherStep[3]], 3);
    others = _mm_insert_epi16(others, around[chunk.otherStep[4]], 4);
    others = _mm_insert_epi16(others, around[chunk.otherStep[5]], 5);
    others = _mm_insert_epi16(others, around[chunk.otherStep[6]], 6);
    others = _mm_insert_epi16(others, around[chunk.otherStep[7]], 7);
    const __m128i codes = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.code));
    const __m128i odd = _mm_set1_epi16(0x55);
    const __m128i masks = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(_mm_srli_epi16(codes, 1), odd), _mm_slli_epi16(_mm_and_si128(codes, odd), 1)),
        codes);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(others, masks), codes)));
#else
    unsigned fits = 0;
    for (int lane = 0; lane < LANES; ++lane)
    {
        const uint32_t code = chunk.code[lane];
        if ((around[chunk.otherStep[lane]] & (PatternMask(code & 0xFF) | code)) == code)
            fits |= 3u << (2 * lane);
    }
    return fits;
#endif
}

template <typename Found>
inline void ShapeTable::ReadLane(int q, int c, int lane, Found& found) const
{
    const PlaceChunk& chunk = m_placeChunks[c];
    const int a = q + chunk.step[lane];
    if (chunk.line[lane] != 0 && GoBoardConst::Get(BoardSize()).MinLine(a) != chunk.line[lane])
        return;
    found(chunk.variant[lane], a);
}

template <typename Found>
inline void ShapeTable::ReadPlaceLists(int p, Found&& found) const
{
    // The squares that hold p in the order CollectShapesAtPoints reads them, each with p's
    // place in it. A square off the board has key 0, whose lists are empty; an other square
    // off the board reads key 0, which fails its test; and the anchor lies in one of the two
    // squares, so it is on the board when both fit. The first chunks of the four lists are
    // tested before any lane is read, free ones too (a free lane never fits): their masks
    // make one word, walked in order, so that a move costs few branches that go another way
    // than the time before. A list that goes on past its first chunk is read chunk by chunk.
    const uint16_t* keys = m_patterns.SquareKeys();
    const PlaceChunk* chunks = m_placeChunks.data();
    int first[4];
    uint64_t fits = 0;
    uint32_t links = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
    {
        const uint16_t* around = keys + p - SQUARE_STEPS[k];
        const int c = 4 * around[0] + PLACES[k];
        first[k] = c;
        fits |= static_cast<uint64_t>(ChunkFits(chunks[c], around)) << (16 * k);
        links |= chunks[c].code[LANES - 1];
    }
    if (__builtin_expect(links < 0x8000, 1))
    {
        // Two bits a lane, sixteen a square.
        while (fits != 0)
        {
            const int bit = __builtin_ctzll(fits);
            fits &= fits - 1;
            fits &= fits - 1;
            const int k = bit >> 4;
            ReadLane(p - SQUARE_STEPS[k], first[k], (bit >> 1) & (LANES - 1), found);
        }
        return;
    }
    for (int k = 0; k < 4; ++k)
    {
        const int q = p - SQUARE_STEPS[k];
        unsigned chunkFits = static_cast<unsigned>(fits >> (16 * k)) & 0xFFFF;
        for (int c = first[k];;)
        {
            for (; chunkFits != 0; chunkFits &= chunkFits - 1, chunkFits &= chunkFits - 1)
                ReadLane(q, c, __builtin_ctz(chunkFits) >> 1, found);
            const uint32_t link = chunks[c].code[LANES - 1];
            if (link < 0x8000)
                break;
            c = static_cast<int>(link & 0x7FFF);
            chunkFits = ChunkFits(chunks[c], keys + q);
        }
    }
}

uint32_t ShapeTable::FirstReading(int v, int a) const
{
    // Always two words and four cells each, without a branch: a variant with one word reads
    // it twice, and its second reading never comes first, as it differs only in the word.
    const int16_t* steps = m_wordSteps[v];
    uint32_t first = ~0u;
#pragma GCC unroll 2
    for (int w = 0; w < 2; ++w)
    {
        const int q = a + steps[w];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
        {
            // A cell that is none of the points reads as all ones.
            const int order = m_pointOrder[q + CELL_STEPS[j]];
            const uint32_t reading = static_cast<uint32_t>(4 * (order - 1) + TURN_OF_PLACE[j]) << 9 |
                                     static_cast<uint32_t>(v) << 1 | static_cast<uint32_t>(w);
            first = std::min(first, reading | (0u - static_cast<uint32_t>(order == 0)));
        }
    }
    return first;
}

void ShapeTable::CollectShapesMadeAt(const uint32_t* points, int count, std::vector<uint32_t>& out)
{
    out.clear();
    ForShapesMadeAt(
        points, count,
        [](void* found, int v, int a) { static_cast<std::vector<uint32_t>*>(found)->push_back(MakeFoundShape(v, a)); },
        &out);
}

void ShapeTable::ForShapesMadeAt(const uint32_t* points, int count, FoundShape found, void* context)
{
    if (count == 1)
    {
        // Of the two squares of a shape that hold the point, only the one read first lists it.
        ReadPlaceLists(static_cast<int>(points[0]), [found, context](int v, int a) { found(context, v, a); });
        return;
    }
    // A shape that asks for one of the points may be read first at another point, where it
    // asks for nothing: each goes where its first reading puts it, once.
    for (int i = 0; i < count; ++i)
        m_pointOrder[points[i]] = static_cast<uint16_t>(i + 1);
    m_readings.clear();
    for (int i = 0; i < count; ++i)
        ReadPlaceLists(static_cast<int>(points[i]), [this](int v, int a) {
            const Reading reading{FirstReading(v, a), MakeFoundShape(v, a)};
            auto at = std::lower_bound(m_readings.begin(), m_readings.end(), reading,
                                       [](const Reading& x, const Reading& y) { return x.first < y.first; });
            if (at == m_readings.end() || at->first != reading.first)
                m_readings.insert(at, reading);
        });
    for (int i = 0; i < count; ++i)
        m_pointOrder[points[i]] = 0;
    for (const Reading& reading : m_readings)
        found(context, FoundVariant(reading.found), FoundAnchor(reading.found));
}

int ShapeTable::MemberPointsNearEdge(int a, int v, uint32_t* out) const
{
    const VariantData& data = m_variants[v];
    const int n = BoardSize();
    const int column = a % 20;
    const int row = a / 20;
    int count = 0;
    for (int i = 0; i < data.memberCount; ++i)
    {
        const int x = column + data.memberX[i];
        const int y = row + data.memberY[i];
        out[count] = static_cast<uint32_t>(a + data.memberStep[i]);
        count += x >= 1 && x <= n && y >= 0 && y < n;
    }
    return count;
}
