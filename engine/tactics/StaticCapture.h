// Static capture reading: the rules that answer most capture questions without a search (a
// block in atari the attacker may take, a snapback, a ladder, a block with so many
// liberties that it is out of danger), and the smaller tests the capture move generator
// shares. Every test reads the board through its queries, so the points read are marked
// touched; every trial move is taken back before a test returns.
#pragma once

#include "board/PointSet.h"
#include "foundation/CellList.h"

class GoBoard;

// One block read with the colour to play as the board has it: 1 captured, 4 captured by
// ko, 13 escapes, 0 not decided. moves (optional) receives the principal moves, ladder
// (optional, set only with moves) whether the answer follows a ladder of ten moves or more.
// The effort does not change the answer.
int StaticCaptureRead(GoBoard& board, int p, int owner, int effort, bool multi, CellList* moves = nullptr,
                      bool* ladder = nullptr);
// 1 or 4 when captured even with the owner to move, 13 when escaping even with the attacker
// to move, else 0.
int StaticCaptureStatus(GoBoard& board, int p, int owner, int effort, bool multi);
// The first 1 or 4 of StaticCaptureStatus over the blocks; 13 when every block gives 13.
int StaticTargetsStatus(GoBoard& board, const CellList& blocks, int owner, int effort);

// The block is already gone and cannot come back at once.
bool IsTargetGone(GoBoard& board, int p, int owner);
// The block is statically out of danger.
bool IsBlockSafe(GoBoard& board, int p, bool multi);
// p is empty, or its block is in atari with no capture-out and its liberty is a self-atari
// for the colour to play.
bool IsCapturedOrDoomed(GoBoard& board, int p);
// A snapback saves the block at p (in atari); move receives the point that sets it up.
bool FindSnapback(GoBoard& board, int p, int* move = nullptr);
// b and c are linked through the capture of an opposing block in atari next to both.
bool IsSharedLibertyLink(GoBoard& board, int b, int c, int x);
// The block at p is in atari and cannot get out.
bool IsSafeAtari(GoBoard& board, int p);
// The last entry of the block's liberty list; NO_MOVE when it has none.
int LastLiberty(GoBoard& board, int p);
// Both points hold the same colour or are both empty.
bool IsSamePointState(GoBoard& board, int p, int q);
bool IsLibertyShort(GoBoard& board, int p);
bool LibertiesAtLeast(GoBoard& board, int p, int n);
// From p, a chain of approach moves for colour that ends in a point where it is safe; path
// holds the chain found so far (newest first) and receives the shortest successful one.
// excluded holds points the chain may not use. The chain is at most MAX_APPROACH_STEPS long.
constexpr int MAX_APPROACH_STEPS = 6;
bool LadderApproachMove(GoBoard& board, int colour, int p, const PointSet& excluded, CellList& path);
// The moves the attacker needs to capture the block at p, as counted by approach chains.
int ApproachDistance(GoBoard& board, int p);
