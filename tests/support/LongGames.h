// Games of one long line on 19 x 19, as record text, for the benchmarks and tests of opening
// long records: a legal game, and one whose moves after the first 361 all fall on occupied
// points (a record may hold them; the stone played replaces the one there).
#pragma once

#include <cstdint>
#include <string>

enum class LongGameKind
{
    Legal,   // every move legal: random play with its captures, a pass where nothing is legal
    Occupied // the first 361 moves one on each point in turn, then each on an occupied point
};

// The SGF text of one game of moves moves under Japanese rules; the same text for the same
// arguments. Without namedRules the record has no rules property, and a legal game then never
// comes back to an earlier position (a move that would is not chosen), so that it stays legal
// under the rules a record without one gets, which forbid every repetition.
std::string LongGameText(int moves, LongGameKind kind, uint32_t seed = 1, bool namedRules = true);

// The same text with both players named at the root, which the window reads at every step
// of the game: the idle tests' and benchmarks' game.
std::string WithPlayersNamed(const std::string& gameText);
