// Start-up of the modules the game-record tests need, and small tree builders.
#pragma once

#include <string>
#include <vector>

#include "RecordModules.h"
#include "records/Node.h"

// A tree from a compact description: moves separated by blanks, "(" and ")" around a
// variation, as in SGF without brackets: "dd pp ( dp ) cc". Moves alternate black and white
// down each line, starting with black below the root. Returns the root.
Node BuildTree(const char* description);

// SGF letters of a move point ("dd") or "" for a node without a move.
std::string MoveLetters(Node node);

// UTF-16 from ASCII for short literals.
WideString W(const char* text);
