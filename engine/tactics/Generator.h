// Generator: the base of every move generator. It adds candidate moves with values and
// reasons to an output MoveList for one colour, leaving out excluded points, and notes when a
// move was refused while a ko fight counts threats, so that a ko-threat move can be offered.
#pragma once

#include "board/PointSet.h"
#include "engine/tactics/MoveList.h"

class GoBoard;

// Whether colour playing p on the edge line would only start a ko: no stone of colour next
// to p, exactly one opponent stone there, a single stone with two liberties whose other
// liberty is walled in by the opponent, and the point towards the centre still empty. The
// alternative, when asked, is that point one step towards the centre, which takes the same
// liberty without the ko.
bool IsKoOnFirstLineMove(const GoBoard& board, int colour, int p, int* alternative = nullptr);

class Generator
{
public:
    Generator(GoBoard& board, int toPlay, MoveList& out, const PointSet& excluded = PointSet());
    virtual ~Generator() = default;
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Whether a stone next to p (directly or diagonally) belongs to a block the generator
    // treats as marked; the base marks none.
    virtual bool TouchesMarkedBlock(int p);

    // Passes and ko-threat moves are never excluded.
    bool IsExcluded(uint32_t move) const;
    // Without a detail the value times factor; with one the detail's value times factor.
    void AddMove(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail = nullptr,
                 double factor = 1.0);
    // Adds the move unless its point is excluded; passes and ko threats are not tested.
    void AddMoveUnlessExcluded(uint32_t move, double value, const MoveReason& reason, double factor = 1.0);
    // AddMove for a move that is not excluded and is legal for the board's colour to play;
    // true when added. A refused move sets the ko-threat flag while the board counts ko
    // threats for a ko this generator's colour may not retake (fewer than 3 threats so far).
    bool AddMoveIfLegal(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail = nullptr,
                        double factor = 1.0);
    // Adds a move legal for the board's colour to play, excluded or not; true when added.
    bool AddLegalMove(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail = nullptr);
    // Adds the ko-threat move with the general motive when a move was refused by ko; returns
    // the ko-threat flag.
    bool AddKoThreatMove(double value);
    // IsKoOnFirstLineMove for the colour to play: answer receives the point to play instead.
    bool TestFirstLineShape(int p, int& answer);

    // Requires for the block tests: p holds a stone.
    bool BlockHasFlags(int p, uint32_t flags) const;  // all of them
    bool BlockLacksFlags(int p, uint32_t flags) const; // some of them missing
    bool LacksStateBits(int p, uint32_t bits) const;   // some of them missing

    GoBoard& Board() const { return m_board; }
    int ToPlay() const { return m_toPlay; }
    int Opp() const { return m_opponent; }
    MoveList& Out() const { return m_out; }
    bool KoThreatFlag() const { return m_koThreat; }
    double ShapeWeight() const { return m_shapeWeight; }
    const PointSet& Excluded() const { return m_excluded; }

protected:
    GoBoard& m_board;
    int m_toPlay;
    int m_opponent;
    MoveList& m_out;
    // The factor of a move for which a better-shaped alternative was proposed.
    double m_shapeWeight = 0.5;
    bool m_koThreat = false;
    PointSet m_excluded;
};
