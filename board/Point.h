// Points, colours, special move codes and move words, and their texts.
// A point is 20 x (row - 1) + column on a grid 20 wide; column 0 of every row is off the board.
#pragma once

#include <cstdint>

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

// Special move codes; they lie above every point.
constexpr int NO_MOVE = 381;
constexpr int PASS_MOVE = 382;
constexpr int KO_THREAT_MOVE = 383;
constexpr int RESIGN_MOVE = 384;

constexpr int MAX_POINT = 379;        // the highest point of 19 x 19
constexpr int POINT_ARRAY_SIZE = 380; // per-point arrays, index 0 unused
constexpr int MAX_BOARD_SIZE = 19;

constexpr int EMPTY = 0;
constexpr int BLACK = 1;
constexpr int WHITE = 2;
constexpr int EITHER_COLOUR = 3;

constexpr int Opponent(int colour) { return colour ^ 3; }

// Move words: point or special code in bits 0-9 (signed), colour in bits 10-11.
constexpr uint32_t MOVE_POINT_MASK = 0x3FF;
constexpr uint32_t MOVE_BLACK = 0x400;
constexpr uint32_t MOVE_WHITE = 0x800;
constexpr uint32_t MOVE_MASK = 0xFFF; // the move part of a longer record word

constexpr uint32_t MakeMove(int point, int colour)
{
    return (static_cast<uint32_t>(point) & MOVE_POINT_MASK) | (static_cast<uint32_t>(colour & 3) << 10);
}
constexpr int MovePoint(uint32_t move)
{
    int field = static_cast<int>(move & MOVE_POINT_MASK);
    return field >= 512 ? field - 1024 : field;
}
constexpr int MoveColour(uint32_t move) { return static_cast<int>((move >> 10) & 3); }

constexpr bool IsSpecialMove(int p) { return p >= NO_MOVE && p <= RESIGN_MOVE; }
constexpr bool IsPass(int p) { return p == PASS_MOVE || p == KO_THREAT_MOVE; }
constexpr bool IsSpecialMoveWord(uint32_t move) { return IsSpecialMove(MovePoint(move)); }
constexpr bool IsPassWord(uint32_t move) { return IsPass(MovePoint(move)); }

constexpr int PointColumn(int p) { return p % 20; }
constexpr int PointRow(int p) { return p / 20 + 1; }
constexpr int MakePoint(int column, int row) { return column + 20 * row - 20; }

constexpr bool IsDirectDirection(int d) { return d == -20 || d == -1 || d == 1 || d == 20; }

constexpr bool IsOnBoardOfSize(int p, int n)
{
    return p >= 1 && p <= 21 * n - 20 && (p - 1) % 20 < n;
}
// For the calling thread's current board size.
bool IsOnBoard(int p);
// True when k steps from p in the direct direction d stay on the current board.
bool IsOnBoardAfterSteps(int p, int k, int d);

// The column letter of Go coordinates: 'A' to 'T' without 'I'.
constexpr char ColumnLetter(int column)
{
    return static_cast<char>(column < 9 ? 'A' + column - 1 : 'A' + column);
}

// Go coordinates ("K10") for a board of size n (0: the current size), or "Pass" for the two
// pass codes. Requires: IsOnBoardOfSize(p, n) or IsPass(p).
void PointToText(int p, NarrowString& text, int n = 0);
// The same for display: the pass codes give the translated "Pass".
void PointToDisplayText(int p, WideString& text);
void SetPointDisplayText(int p, WideString& text);
// Two SGF letters; a special code gives "tt" for file version 3 and nothing otherwise.
void PointToSgfText(int p, int fileVersion, NarrowString& text);
void SetPointSgfText(int p, int fileVersion, NarrowString& text);
// Clears text, then writes Go coordinates (goCoordinates and version 4 or later) or SGF letters.
void PointToFileText(int p, int fileVersion, bool goCoordinates, NarrowString& text);

// Reads a point, a pass or a resignation at *position (or from the start); n = 0 means the
// current board size. Returns NO_MOVE when nothing fits; *position advances only on success.
int TextToPoint(const NarrowString& text, int n = 0, int* position = nullptr, bool goCoordinatesOnly = false);
int TextToPointW(const WideString& text, int n = 0, int* position = nullptr, bool goCoordinatesOnly = false);

// A rectangle of columns and rows; the empty one is {20, 0, 20, 0}.
struct PointRect
{
    int left = 20;
    int right = 0;
    int top = 20;
    int bottom = 0;

    PointRect() = default;
    PointRect(int p, int q) { Include(p); Include(q); }

    void SetEmpty() { *this = PointRect(); }
    bool IsEmpty() const { return left > right; }
    void SetFull(int n) { left = 1; right = n; top = 1; bottom = n; }
    void Include(int p);
    bool Contains(int p) const;
    bool operator==(const PointRect&) const = default;
};

// Walks the points of the rectangle spanned by two points, row by row.
class RectIterator
{
public:
    RectIterator(int p, int q);
    int Current() const { return MakePoint(m_column, m_row); }
    void Next();
    bool NotDone() const { return m_row <= m_bottom; }

private:
    int m_left, m_right, m_top, m_bottom;
    int m_column, m_row;
};
