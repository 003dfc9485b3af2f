// Whether the position and search depth are those of the last evaluation, so that the
// full-board search sets the evaluator's region again only when something changed. The
// computer player answers it from its own context (PlayerContext); the player sits above
// this layer.
#pragma once

class PositionChangeTest
{
public:
    virtual ~PositionChangeTest() = default;
    // True when the board's position hash equals the last call's and depth is not greater
    // than the last call's depth; otherwise the position and depth are kept for the next
    // call and the answer is false.
    virtual bool IsPositionUnchanged(int depth) = 0;
};
