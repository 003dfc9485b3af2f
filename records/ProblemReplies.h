// The rules of problem collections: which continuations of a problem node count as correct,
// the state of a problem at a node, and the choice of the opponent's reply. A continuation
// is correct when its line carries a good-move mark (TE) or a comment saying "RIGHT",
// "Correct" or "CHOICE"; a bad-move mark (BM), and with the option TriangleIsBad a triangle
// on the move's own point, marks a wrong one.
#pragma once

#include <cstdint>
#include <vector>

#include "records/Node.h"

// node has TE and no child, or its comment says "RIGHT" (in capitals) or "Correct" (in any case).
bool IsCorrectNode(Node node);
// node has TE, or a node down its line of first children has a comment saying "RIGHT",
// "Correct" or "CHOICE".
bool IsCorrectLine(Node node);
// node's line or the line of any node below it is correct.
bool LeadsToCorrect(Node node);

// Sorts the continuations of node that play colour into those that lead to a correct line
// and the others; nodes without a move are looked through, moves of the other colour and
// bad moves left out. The lists are appended to.
void CollectReplies(Node node, int colour, std::vector<Node>& correct, std::vector<Node>& other);

// node has continuations for the colour to play there.
bool HasProblemReplies(Node node);
// node (a move) is a continuation its parent accepts: a correct one, any one when the parent
// has no correct one, or any move below a root without continuations.
bool IsAcceptedReply(Node node);

enum ProblemStatus
{
    NotAProblem = 0,
    ProblemGoingOn = 1,
    ProblemSolved = 2,
    ProblemMissed = 3,
};
// The state of the problem at node (a ProblemStatus).
int GetProblemStatus(Node node);

// The reply of colour at node: the first (or, with random, a random) correct continuation,
// else of the others. move = colour in bits 10-11 and the point, a pass when there is none;
// true when the reply is not a pass.
bool ChooseProblemReply(Node node, int colour, bool random, uint32_t& move);
