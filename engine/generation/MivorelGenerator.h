// The full-board generator: the candidates of the full-board search for the colour to play.
// It runs the shape generator and, unless the opening library settles the move, the tactics
// and group generators, all into one move list; then the pass of a coupon game and the pass
// that keeps a nearly empty list from running dry. Built by the search for one generation.
#pragma once

#include "engine/generation/SharedGenerator.h"

class GoBoard;

// The board's top coupon in sixteenths of a point; -16 outside a coupon game, when no coupon
// is left or when the top one is worth less than a point.
int CouponTopValue(const GoBoard& board);

class MivorelGenerator : public SharedGenerator
{
public:
    using SharedGenerator::SharedGenerator;

    // generationLevel: the full-board search's depth, handed to the shape and tactics
    // generators. The board's search-mode bytes are set for the call and restored after.
    void GenAllMoves(int generationLevel);

protected:
    // The sub-generators' runs; tests put their own in place. RunShape's result: the
    // library settled the move.
    virtual bool RunShape(int generationLevel, PointSet& excludedAfter);
    virtual void RunTacticsAndGroups(int generationLevel);
};
