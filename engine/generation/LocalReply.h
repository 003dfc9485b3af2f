// Local replies: after a move, the reply that is forced or nearly so (saving a block the move
// put in atari, saving a two-liberty block it threatens, answering an edge shape), found by
// a fixed sequence of local tests. Trial plays are taken back before the answer.
#pragma once

#include <cstdint>

class MivoBoard;

// The reply to move (a move word on the board, usually its last move) for the other colour;
// false when no test finds one, for a pass or ko-threat move, and when move's point no
// longer holds a stone of its colour.
bool FindLocalReply(MivoBoard& board, uint32_t& reply, uint32_t move);
// After a trial play of the move: its block has more than one liberty and its opponent to
// move cannot capture it.
bool IsSafeMove(MivoBoard& board, uint32_t move);
