// The shape table of a shape observer: every registered kind in each of its distinct
// orientations and colours (variants, numbered from 1), with every pattern word filed by the
// square key it fits, so that the shapes around a changed point are found by reading one short
// list for each of the four squares that hold the point. Filled at reset, read afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/Trail.h"
#include "engine/tactics/Shape.h"
#include "foundation/CellList.h"

class GoBoard;
class PatternObserver;

// A found shape: variant in bits 0-15, anchor point in bits 16-31.
constexpr uint32_t MakeFoundShape(int variant, int anchor)
{
    return static_cast<uint32_t>(variant) | (static_cast<uint32_t>(anchor) << 16);
}
constexpr int FoundVariant(uint32_t found) { return static_cast<int>(found & 0xFFFF); }
constexpr int FoundAnchor(uint32_t found) { return static_cast<int>(found >> 16); }

class ShapeTable
{
public:
    static constexpr int PROTOTYPES = 140; // variants 1 to 139
    static constexpr int KEYS = 512;
    // Covered cells and member points a variant may have.
    static constexpr int MAX_CELLS = 12;

    explicit ShapeTable(const PatternObserver& patterns);
    ~ShapeTable();
    ShapeTable(const ShapeTable&) = delete;
    ShapeTable& operator=(const ShapeTable&) = delete;

    // Empties the lists, deletes the prototypes and zeroes the other words.
    void Clear();
    // Registers a kind for both colours in its distinct orientations (the table keeps its own
    // copies). False, with a failure report, when the kind has more than two pattern words or
    // its variants no longer fit; the variants that fitted stay.
    bool AddShapeKind(const Shape& kind);

    int VariantCount() const { return m_variantCount; }
    // Requires: 1 <= v <= VariantCount().
    const Shape& Prototype(int v) const { return *m_prototypes[v]; }
    // The prototype's colour. Requires: 1 <= v <= VariantCount().
    int VariantColour(int v) const { return m_variants[v].colour; }
    int EntryCountOfKey(int key) const { return static_cast<int>(m_entries[key].size()); }

    // Whether the square that w's offsets give from anchor a fits w (edge flag included).
    bool TestPatternWord(int a, uint32_t w) const;
    // The variant's line and pattern words at anchor a.
    bool MatchesShape(int a, int v) const;
    // Whether the variant asks for the stone or emptiness of every point it covers (its anchor
    // lies in a given cell): it then stops fitting when the stone of any of them changes.
    bool AsksForEveryCoveredPoint(int v) const { return m_asksEveryCovered[v] != 0; }
    // The variant's own activity test at a, through its test record when it has one.
    bool TestShape(int a, int v) const
    {
        const ShapeTestRecord& record = m_tests[v];
        if (record.test != nullptr)
            return record.test(m_board, a, record);
        return m_prototypes[v]->IsIntact(m_board, a);
    }
    // Found-shape words, each once, for the squares that hold the points (out is emptied
    // first; callers keep it to reuse its storage).
    void CollectShapesAtPoints(const CellList& points, std::vector<uint32_t>& out) const;
    void CollectShapesAtPoints(const uint32_t* points, int count, std::vector<uint32_t>& out) const;
    // Whether CollectShapesMadeAt serves the registered kinds: every variant asks for a stone
    // and has its anchor in one of its squares, and two words lie in squares one step apart.
    // Its lists are made here once the kinds changed.
    bool FindsByPlace()
    {
        if (m_placeListsStale)
            MakePlaceLists();
        return m_findsByPlace;
    }
    // For a store that holds every shape CollectShapesAtPoints finds, the ones that a change
    // at the points (each listed once) can have added, in the order CollectShapesAtPoints
    // gives them. A shape is read for a square key and a point's place in the square only
    // when it asks for that point (or for its anchor there, when its required line is read
    // nowhere else): any other shape that fits now fitted before, and the store still holds
    // it. Requires FindsByPlace().
    void CollectShapesMadeAt(const uint32_t* points, int count, std::vector<uint32_t>& out);
    // The same shapes in the same order, each handed to found(context, v, a) once read, so
    // that no list of them is kept; found must leave the square codes as they are.
    using FoundShape = void (*)(void* context, int v, int a);
    void ForShapesMadeAt(const uint32_t* points, int count, FoundShape found, void* context);
    // Whether every shape CollectShapesMadeAt finds asks for one of the points: when their
    // stones all changed, none of them fitted before.
    bool FindsOnlyAskingShapes() const { return m_findsOnlyAsking; }
    // The steps from an anchor to variant v's covered points, which lie on the board, and
    // how many there are.
    const int* CoveredSteps(int v) const { return m_variants[v].covered; }
    int CoveredCount(int v) const { return m_variants[v].coveredCount; }
    // Writes the member points of variant v at anchor a that lie on the board, in order, and
    // gives how many. Neither list is longer than ListRoom(v).
    int MemberPoints(int a, int v, uint32_t* out) const
    {
        const VariantData& data = m_variants[v];
        const int n = m_board.Size();
        const int column = a % 20;
        const int row = a / 20;
        if (column + data.lowX >= 1 && column + data.highX <= n && row + data.lowY >= 0 && row + data.highY < n)
        {
            for (int i = 0; i < data.memberCount; ++i)
                out[i] = static_cast<uint32_t>(a + data.memberStep[i]);
            return data.memberCount;
        }
        return MemberPointsNearEdge(a, v, out);
    }
    int ListRoom(int v) const { return std::max<int>(m_variants[v].coveredCount, m_variants[v].memberCount); }
    // A variant's covered points as bits from the lowest one, whose step from the anchor is
    // low; mask 0 when they span 64 points or more.
    struct CoveredBits
    {
        int32_t low = 0;
        uint64_t mask = 0;
    };
    const CoveredBits& CoveredMask(int v) const { return m_variants[v].coveredBits; }

private:
    // A pattern word taken apart: the square's anchor at (dx, dy) from the shape's anchor
    // fits when its key masked by mask equals code.
    struct SquareTest
    {
        int dx = 0;
        int dy = 0;
        int step = 0; // dx + 20 dy
        uint32_t mask = 0;
        uint32_t code = 0;
    };
    // A filed pattern word: the variant, the shape's anchor at step from the square, and the
    // variant's other word (its square at otherStep from the square itself), tested with the
    // required line when the variant has one. A variant without another word has an other
    // test that every key passes (the square itself, mask 0) and no line. The square q
    // qualifies when its column lies in [lowColumn, n - highColumn] and its row in
    // [lowRow, n - highRow]: then the anchor and the other word's square lie on the board.
    struct KeyEntry
    {
        int16_t variant;
        int16_t step;
        int16_t otherStep;
        int8_t lowColumn;
        int8_t highColumn;
        int8_t lowRow;
        int8_t highRow;
        int8_t line;
        uint32_t otherMask;
        uint32_t otherCode;
    };
    // What matching and listing read of a variant, taken from its prototype once. What the
    // listing of a shape reads comes first and fills two cache lines.
    struct alignas(64) VariantData
    {
        int16_t coveredCount = 0;
        int16_t memberCount = 0;
        // The members' bounds: an anchor whose column lies in [1 - lowX, n - highX] and whose
        // row in [-lowY, n - 1 - highY] (rows from 0) has every member on the board.
        int16_t lowX = 0;
        int16_t highX = 0;
        int16_t lowY = 0;
        int16_t highY = 0;
        CoveredBits coveredBits;
        int covered[MAX_CELLS] = {}; // point steps from the anchor; the cells are on the board
        int memberStep[MAX_CELLS] = {}; // memberX + 20 memberY
        int colour = 0;
        int line = 0;
        int wordCount = 0;
        SquareTest words[2];
        int8_t memberX[MAX_CELLS] = {};
        int8_t memberY[MAX_CELLS] = {};
    };
    static_assert(offsetof(VariantData, colour) <= 128);

    // Up to eight filed words as the single-point finder reads them, side by side so that
    // their other squares are tested at once; no lane needs a range test (see
    // MakePlaceLists). A lane's mask is PatternMask(code) with the code's higher bits, so that
    // a code of 0x8000 or above never fits: 0x7FFF marks a free lane, and a last lane of
    // 0x8000 + c sends the list on to chunk c.
    // What a fitting lane adds (its anchor, variant and required line) lies on the chunk's
    // cache line too, so that reading it costs no other line.
    static constexpr int LANES = 8;
    struct alignas(64) PlaceChunk
    {
        uint16_t code[LANES];
        int8_t otherStep[LANES];
        int8_t step[LANES]; // the anchor from the square
        uint8_t variant[LANES];
        int8_t line[LANES];
    };
    static_assert(PROTOTYPES <= 256);

    int MemberPointsNearEdge(int a, int v, uint32_t* out) const;
    void AddPatternEntry(int variant, uint32_t word, uint32_t otherWord);
    void MakePlaceLists();
    // Calls found(v, a) for every shape of the lists of the squares that hold p that fits,
    // in the order CollectShapesAtPoints reads them.
    template <typename Found>
    void ReadPlaceLists(int p, Found&& found) const;
    // The lanes of the chunk whose other square fits, two bits a lane, for the square whose
    // keys start at around.
    static unsigned ChunkFits(const PlaceChunk& chunk, const uint16_t* around);
    // Calls found(v, a) for the lane of chunk c of square q, which fits, when it lies on its
    // required line.
    template <typename Found>
    void ReadLane(int q, int c, int lane, Found& found) const;
    // Where CollectShapesAtPoints first reads the fitting variant v at a, as a number that
    // orders the readings: the place of the first point of m_pointOrder in one of its
    // squares, the square's turn among that point's squares, then the variant and the word
    // (the order of the key lists).
    uint32_t FirstReading(int v, int a) const;
    void FileEntry(int key, const KeyEntry& entry);
    static SquareTest MakeSquareTest(uint32_t word);
    bool FitsSquare(int a, const SquareTest& test) const;
    // The point at column(a) + x, row(a) + y, or 0 when it lies off the board.
    int PointAt(int a, int x, int y) const
    {
        const int n = BoardSize();
        const int column = a % 20 + x;
        const int row = a / 20 + 1 + y;
        if (column < 1 || column > n || row < 1 || row > n)
            return 0;
        return column + 20 * row - 20;
    }
    int BoardSize() const;

    const PatternObserver& m_patterns;
    GoBoard& m_board; // the patterns' board
    int m_variantCount = 0;
    std::vector<KeyEntry> m_entries[KEYS];
    // Per key, the ranges that every entry of the key accepts: a square inside them needs no
    // range test.
    struct KeyRange
    {
        int8_t lowColumn = 0;
        int8_t highColumn = 0;
        int8_t lowRow = 0;
        int8_t highRow = 0;
    };
    KeyRange m_ranges[KEYS];
    // The single-point finder's lists: for key k and place j (0 the square's anchor, 1 its
    // right neighbour, 2 the point below, 3 below right) the list starts at chunk 4k + j;
    // chunks past 4 KEYS continue longer lists.
    std::vector<PlaceChunk> m_placeChunks;
    bool m_findsByPlace = false;
    bool m_findsOnlyAsking = false;
    bool m_placeListsStale = true;
    // During CollectShapesMadeAt with several points: 1 + each point's place in the list,
    // 0 elsewhere; and the found shapes with their first readings, in reading order.
    uint16_t m_pointOrder[POINT_ARRAY_SIZE] = {};
    struct Reading
    {
        uint32_t first;
        uint32_t found;
    };
    std::vector<Reading> m_readings;
    uint8_t m_asksEveryCovered[PROTOTYPES] = {};
    // Per variant, the steps from the anchor to its first and its last word's square: all
    // that FirstReading reads of it, in a few cache lines.
    int16_t m_wordSteps[PROTOTYPES][2] = {};
    std::unique_ptr<Shape> m_prototypes[PROTOTYPES];
    ShapeTestRecord m_tests[PROTOTYPES];
    VariantData m_variants[PROTOTYPES];
};
