// The connection pattern test: a fast verdict, without a tree search, on whether two groups
// of friendly blocks are connected. It recognises the local shape between two blocks (a
// diagonal, a one- or two-point jump, a knight's move, a large knight's move, a double
// diagonal, or blocks that merely touch a common cutting block), reads out a few fixed move
// sequences with trial moves and the capture search, and answers with a ConnResult. The
// chain store asks it about double cuts; the position evaluator about joining groups.
#pragma once

#include <cstdint>

#include "board/GoBoard.h"
#include "engine/tactics/ConnResult.h"
#include "foundation/CellList.h"

class MivoBoard;

// The BlockStatus code of the connection of the blocks of a and b (13 connected, 1 cut, 0 no
// verdict). With a verdict, moves (two words, may be null) receives per colour, at index
// colour - 1, that colour's move: the connector's connecting move and the cutter's cutting
// move as move words (NO_MOVE where there is none); without one moves is left alone.
int ConnectionStatus(MivoBoard& board, const CellList& a, const CellList& b, uint32_t* moves = nullptr);
// The two-sided verdict itself.
ConnResult ConnectionPattern(MivoBoard& board, const CellList& a, const CellList& b);

// The shape test of one block of A against B's block in a local frame: the origin is a stone
// of A, x runs from A towards B along the longer offset and y along the shorter one. Point
// (x, y) of the frame is origin + x * xStep + y * yStep; points off the board fit no shape.
// The readings play trial moves, so the board is the engine board of the calling thread.
class ConnFrame
{
public:
    // own: the connector's colour (the colour at the origin when the test starts).
    ConnFrame(MivoBoard& board, int origin, int xStep, int yStep, int b, int own);

    // Picks the shape by where B's block lies and judges it.
    ConnResult Classify();

    // ---- shapes
    ConnResult Diagonal();
    ConnResult CrossCut();
    ConnResult OnePointJump();
    ConnResult TwoPointJump();
    ConnResult KnightsMove();
    ConnResult LargeKnightsMove();
    ConnResult DoubleDiagonal();
    // Connection through the capture of a cutting block in atari, and cuts of blocks in atari.
    ConnResult CaptureConnection();

    // ---- one-sided readings: the connector or the cutter moves first
    ConnSideResult HalfCutConnSide();
    ConnSideResult HalfCutCutSide();
    ConnSideResult CrossCutConnSide();
    ConnSideResult CrossCutCutSide();
    ConnSideResult JumpCutSide();
    ConnSideResult JumpReconnect();
    ConnSideResult JumpCutterSide();
    ConnSideResult JumpWideReading();
    ConnSideResult TwoJumpConnSide();
    ConnSideResult TwoJumpCutSide();
    ConnSideResult KnightConnSide();
    ConnSideResult KnightCutSide();
    ConnSideResult KnightBlockedConnSide();
    ConnSideResult KnightGapCutSide();
    ConnSideResult KnightFarHaneCutSide();
    ConnSideResult KnightFarCutSide();
    ConnSideResult KnightFarCut();
    ConnSideResult KnightFarConnSide();

    // ---- frame queries; each marks the point touched, and a point off the frame is none
    bool Fits(int x, int y) const;
    int At(int x, int y) const { return m_origin + x * m_xStep + y * m_yStep; }
    bool IsOpponent(int x, int y);
    bool IsOwn(int x, int y);
    bool IsEmpty(int x, int y);
    bool IsEmptyOrOwn(int x, int y);
    bool IsEmptyOrOpponent(int x, int y);
    bool IsProtected(int x, int y);
    bool IsOwnOrProtected(int x, int y);
    bool InBlockOfB(int x, int y);
    // The origin or B no longer holds a stone.
    bool TargetGone();
    // The capture search, the block's opponent moving first: true when the block at p is
    // captured outright; move receives the first capturing move (NO_MOVE for none or a pass).
    bool CanCaptureBlock(int p, int& move);
    bool CanCaptureEither(int& move);

private:
    ConnFrame Sub(int origin, int xStep, int yStep, int b) const;
    ConnSideResult Side(int state, int move = NO_MOVE) const { return MakeConnSideResult(state, move); }
    // A trial move of the connector or the cutter at frame point (x, y).
    uint32_t ConnMove(int x, int y) const;
    uint32_t CutMove(int x, int y) const;
    // The move when the earlier trial move was legal, else no move (a guard that plays nothing).
    static uint32_t Then(const MoveGuard& earlier, uint32_t move)
    {
        return earlier.IsLegal() ? move : MakeMove(NO_MOVE, MoveColour(move));
    }
    bool InAtari(int p);

    MivoBoard& m_board;
    int m_origin;
    int m_xStep;
    int m_yStep;
    int m_xMin, m_xMax, m_yMin, m_yMax;
    int m_b;
    int m_own;
    int m_opp;
};
