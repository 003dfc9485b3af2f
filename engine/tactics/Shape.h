// Shape: a small stone pattern that the shape observers recognise on the engine board. A kind
// is given unturned (pattern words, member points, required line); the shape table keeps one
// turned copy, a variant, for each distinct orientation and colour.
//
// Pattern word: square code pattern in bits 0-7 (cell value 0 is "any"), edge flag in bit 8
// (the square must touch the first line), signed column offset of the square's anchor in bits
// 16-23 and signed row offset in bits 24-31.
// Point offset: signed column offset in the low 16 bits, signed row offset in the high 16.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CellList.h"
#include "foundation/NarrowString.h"

class GoBoard;

constexpr int PatternColumn(uint32_t word) { return static_cast<int8_t>((word >> 16) & 0xFF); }
constexpr int PatternRow(uint32_t word) { return static_cast<int8_t>(word >> 24); }
constexpr uint32_t WithPatternOffset(uint32_t word, int x, int y)
{
    return (word & 0xFFFF) | ((static_cast<uint32_t>(x) & 0xFF) << 16) | ((static_cast<uint32_t>(y) & 0xFF) << 24);
}
constexpr int OffsetColumn(uint32_t offset) { return static_cast<int16_t>(offset & 0xFFFF); }
constexpr int OffsetRow(uint32_t offset) { return static_cast<int16_t>(offset >> 16); }
constexpr uint32_t MakeOffset(int x, int y)
{
    return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
}
// The point at a point offset from p; the caller checks that it is on the board.
constexpr int OffsetPoint(int p, uint32_t offset) { return p + OffsetColumn(offset) + 20 * OffsetRow(offset); }

// The image of (x, y) under orientation k: x a + y b with the steps read as (column, row).
void OrientOffset(int k, int x, int y, int& outX, int& outY);

// The activity test of a turned kind as a plain function with what it reads of the kind in a
// few bytes (its colour and up to two point steps), so that the tests that run after every
// move read one small record. A kind without one (test null) is tested through IsIntact.
struct ShapeTestRecord;
using ShapeTestFunction = bool (*)(GoBoard& board, int p, const ShapeTestRecord& record);
struct ShapeTestRecord
{
    ShapeTestFunction test = nullptr;
    uint8_t colour = 0;
    int16_t stepA = 0;
    int16_t stepB = 0;
};

class Shape
{
public:
    Shape(const char* name, const CellList& patternWords, const CellList& memberPoints, int requiredLine);
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    // Turns the kind into orientation k and colour c (1 black, 2 white); see the header note.
    virtual void Orient(int k, int c);
    // Whether the shape is active at anchor p (the kind's own test).
    virtual bool IsIntact(GoBoard& board, int p) const = 0;
    // The record of the turned kind's test (see ShapeTestRecord).
    virtual ShapeTestRecord TestRecord() const { return ShapeTestRecord(); }

    int Orientation() const { return m_orientation; }
    int Colour() const { return m_colour; }
    const CellList& PatternWords() const { return m_patternWords; }
    // Point offsets of every cell a pattern word gives, the anchor first.
    const CellList& CoveredCells() const { return m_coveredCells; }
    // Point offsets of the points whose stones the shape joins.
    const CellList& MemberPoints() const { return m_memberPoints; }
    int RequiredLine() const { return m_requiredLine; }
    const NarrowString& Name() const { return m_name; }

protected:
    Shape(const Shape& other);
    Shape& operator=(const Shape&) = delete;

private:
    int m_orientation = 0;
    int m_colour = 1;
    CellList m_patternWords;
    CellList m_coveredCells;
    CellList m_memberPoints;
    int m_requiredLine;
    NarrowString m_name;
};

// A pattern word turned by orientation k with the colours swapped for c = 2: the turned
// square is addressed by its upper-left point again.
uint32_t TurnPatternWord(uint32_t word, int k, int c);
