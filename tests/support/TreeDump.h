// A text form of a whole game tree, for comparing trees.
#pragma once

#include <string>

#include "records/Node.h"

// Every node of the tree in pre-order with its depth, move, root fields and properties as
// SGF value texts: equal dumps mean equal trees. Property leaveOut (when not 0) is left out.
std::string DumpTree(Node root, int leaveOut = 0);
