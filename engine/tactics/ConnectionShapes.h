// Connection shapes: two blocks of one colour that are as good as connected because of their
// shape (a diagonal step, a bamboo joint, a one-point jump) or because the liberty between
// them cannot be occupied without being captured at once (a protected liberty). The kinds are
// registered unturned; the shape table turns them, so p is the shape's anchor and the
// geometry follows the prototype's orientation. Also the board predicates behind them.
#pragma once

#include "engine/tactics/Shape.h"

class GoBoard;

class ConnShape : public Shape
{
public:
    enum Kind { KOSUMI = 1, BAMBOO = 2, JUMP = 3, PROT_LIB = 4 };

    // The most points StonePoints and KeyPointArray give.
    static constexpr int MAX_POINTS = 5;

    using Shape::Shape;
    void Orient(int k, int c) override;
    // The stones (or, for a protected liberty, the block anchors) the shape joins, into out
    // (room for MAX_POINTS); returns their number.
    virtual int StonePoints(GoBoard& board, int p, int* out) const = 0;
    // Adds the empty points inside the shape that the list does not hold yet.
    virtual void AddInnerPoints(GoBoard& board, int p, CellList& list) const = 0;
    // The points where the opponent attacks the connection, each once, into out (room for
    // MAX_POINTS); returns their number.
    virtual int KeyPointArray(GoBoard& board, int p, int* out) const = 0;
    virtual int ShapeKind() const = 0;
    ShapeTestRecord TestRecord() const override;

    // Appends the stones of StonePoints.
    void Stones(GoBoard& board, int p, CellList& out) const;
    // The key points; empties the list first.
    void KeyPoints(GoBoard& board, int p, CellList& list) const;

protected:
    // The second member point: the partner stone of a two-stone shape.
    int Partner(int p) const { return p + m_partnerStep; }

private:
    int PartnerStep() const;

    // The second member's point step, taken when the kind is made or turned: the tests that
    // run after every move need no walk of the member list.
    int m_partnerStep = PartnerStep();
};

// Stones p and a diagonal partner.
class KosumiShape final : public ConnShape
{
public:
    using ConnShape::ConnShape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new KosumiShape(*this)); }
    bool IsIntact(GoBoard& board, int p) const override;
    int StonePoints(GoBoard& board, int p, int* out) const override;
    void AddInnerPoints(GoBoard& board, int p, CellList& list) const override;
    int KeyPointArray(GoBoard& board, int p, int* out) const override;
    int ShapeKind() const override { return KOSUMI; }
};

// Two parallel pairs with two empty points between: stones p and p + 2 or p + 40.
class BambooShape final : public ConnShape
{
public:
    using ConnShape::ConnShape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new BambooShape(*this)); }
    bool IsIntact(GoBoard& board, int p) const override;
    int StonePoints(GoBoard& board, int p, int* out) const override;
    void AddInnerPoints(GoBoard& board, int p, CellList& list) const override;
    int KeyPointArray(GoBoard& board, int p, int* out) const override;
    int ShapeKind() const override { return BAMBOO; }
};

// Stones p and p + 2d, d and s the two steps of the orientation.
class JumpShape final : public ConnShape
{
public:
    using ConnShape::ConnShape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new JumpShape(*this)); }
    bool IsIntact(GoBoard& board, int p) const override;
    int StonePoints(GoBoard& board, int p, int* out) const override;
    void AddInnerPoints(GoBoard& board, int p, CellList& list) const override;
    int KeyPointArray(GoBoard& board, int p, int* out) const override;
    int ShapeKind() const override { return JUMP; }
    ShapeTestRecord TestRecord() const override;

private:
    int StepD() const;
    int StepS() const;
};

// The own blocks around a protected liberty at p.
class ProtLibShape final : public ConnShape
{
public:
    using ConnShape::ConnShape;
    std::unique_ptr<Shape> Clone() const override { return std::unique_ptr<Shape>(new ProtLibShape(*this)); }
    bool IsIntact(GoBoard& board, int p) const override;
    int StonePoints(GoBoard& board, int p, int* out) const override;
    void AddInnerPoints(GoBoard& board, int p, CellList& list) const override;
    int KeyPointArray(GoBoard& board, int p, int* out) const override;
    int ShapeKind() const override { return PROT_LIB; }

    // StonePoints and KeyPointArray of a protected liberty of colour c, for callers that
    // keep the colour beside the shape and need no template: a direct call in place of a
    // virtual one.
    static int StonesOf(GoBoard& board, int c, int p, int* out);
    static int KeysOf(GoBoard& board, int c, int p, int* out);
};

// Registers the fourteen connection kinds, in their fixed order, with a shape table.
void DefineConnectionShapes(class ShapeTable& table);

// ---- board predicates; every point they read is marked touched

// p is a liberty of colour c that the opponent cannot occupy without being captured at once.
bool IsProtectedLiberty(GoBoard& board, int c, int p);
// Plays c at move (taken back) and tests p.
bool MakesProtectedLiberty(GoBoard& board, int c, int move, int p);
// No liberty of the block at p is a protected liberty of its colour. Requires: p is a stone.
bool HasNoProtectedLiberty(GoBoard& board, int p);
// p, an empty point, lies in a bamboo joint; colourOut (may be null) gets the stones' colour.
bool FindBambooJoint(GoBoard& board, int p, int* colourOut);
// p is the empty point of a jump along the edge; colourOut gets the stones' colour.
bool FindEdgeJump(GoBoard& board, int p, int* colourOut);
// A neighbour of p has one of the colours (bit mask 1 black, 2 white) and its block carries
// block flag 0x80.
bool HasFlaggedBlockNeighbour(GoBoard& board, int p, int colours);
// At least two empty neighbours of p pass HasFlaggedBlockNeighbour.
bool EmptyNeighboursTouchFlaggedBlocks(GoBoard& board, int p, int colours);
// The block at q has a liberty other than a and b.
bool BlockHasOtherLiberty(GoBoard& board, int q, int a, int b);
// Some block of colour c next to e has a liberty other than e and p.
bool OwnBlockHasOtherLiberty(GoBoard& board, int c, int e, int p);
