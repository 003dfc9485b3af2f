// Shape: construction and turning a kind into one orientation and colour.
#include "engine/tactics/Shape.h"

#include <cstdio>

#include "engine/tactics/PatternObserver.h"

namespace {

// Splits a point step into column and row, with 20 points to a row: -20 gives (0, -1). Any step
// other than 1, -1, 20 or -20 gives (0, 0).
void StepVector(int step, int& x, int& y)
{
    x = step == 1 ? 1 : step == -1 ? -1 : 0;
    y = step == 20 ? 1 : step == -20 ? -1 : 0;
}

} // namespace

void OrientOffset(int k, int x, int y, int& outX, int& outY)
{
    int ax, ay, bx, by;
    StepVector(ORIENTATIONS[k].a, ax, ay);
    StepVector(ORIENTATIONS[k].b, bx, by);
    // With a = 20 and b = 1, (2, 1) becomes (1, 2).
    outX = x * ax + y * bx;
    outY = x * ay + y * by;
}

uint32_t TurnPatternWord(uint32_t word, int k, int c)
{
    const int* perm = ORIENTATIONS[k].perm;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
    {
        uint32_t v = (word >> (2 * i)) & 3;
        // The xor swaps 1 and 2; values 0 and 3 are the same for both colours.
        if (c == 2 && (v == 1 || v == 2))
            v ^= 3;
        code |= v << (2 * perm[i]);
    }
    int x, y;
    OrientOffset(k, PatternColumn(word), PatternRow(word), x, y);
    // The turned offset is where the old upper-left cell lands, at place perm[0] of the new
    // square. Stepping back by that place's column and row gives the new upper-left: perm[0] = 3
    // takes one off both.
    x -= perm[0] & 1;
    y -= perm[0] >> 1;
    return WithPatternOffset((word & 0xFF00) | code, x, y);
}

Shape::Shape(const char* name, const CellList& patternWords, const CellList& memberPoints, int requiredLine)
    : m_patternWords(patternWords), m_memberPoints(memberPoints), m_requiredLine(requiredLine), m_name(name)
{
}

Shape::Shape(const Shape& other)
    : m_orientation(other.m_orientation), m_colour(other.m_colour), m_patternWords(other.m_patternWords),
      m_coveredCells(other.m_coveredCells), m_memberPoints(other.m_memberPoints),
      m_requiredLine(other.m_requiredLine), m_name(other.m_name)
{
}

// Works in place and adds to the name and covered cells, so it must run once, on an unturned copy:
// a second call would turn the turned words again.
void Shape::Orient(int k, int c)
{
    m_orientation = k;
    m_colour = c;
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), "%d%c", k, c == 2 ? 'W' : 'B');
    m_name += suffix;
    // Added before any pattern cell so that the anchor stays first, even when no word covers it.
    m_coveredCells.AddIfAbsent(MakeOffset(0, 0));

    CellList turned;
    for (uint32_t w : m_patternWords)
    {
        const uint32_t t = TurnPatternWord(w, k, c);
        turned.Append(t);
        // Cells of value 0 ask for nothing and are not covered; squares may overlap, so a cell can
        // come up twice.
        for (int j = 0; j < 4; ++j)
            if ((t >> (2 * j)) & 3)
                m_coveredCells.AddIfAbsent(MakeOffset(PatternColumn(t) + (j & 1), PatternRow(t) + (j >> 1)));
    }
    m_patternWords = std::move(turned);

    CellList members;
    for (uint32_t m : m_memberPoints)
    {
        int x, y;
        // A member is a single point, so it needs no corner correction as a square does.
        OrientOffset(k, OffsetColumn(m), OffsetRow(m), x, y);
        members.Append(MakeOffset(x, y));
    }
    m_memberPoints = std::move(members);
}
