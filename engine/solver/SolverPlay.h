// Every change of a SolverPosition during a solve: entering the stones of the problem,
// playing a move with its merges and captures, legality, and taking logged moves back.
// Play does not test legality: callers ask IsLegalSolverMove first.
#pragma once

#include "engine/solver/SolverBoard.h"

#include <cassert>
#include <cstdint>

// What one stone play did; the caller supplies the storage.
struct SolverMoveEffects
{
    uint8_t emptyNeighbours = 0;
    SolverChainSet8 friendChains;    // own chains next to the point, in neighbour order
    SolverChainSet8 enemyChains;     // opponent chains next to the point
    SolverChainSet8 capturedChains;  // opponent chains that lost their last liberty
    SolverPointList<> capturedStones;
    SolverChainSet<> gainedChains;   // own chains next to removed stones
    uint8_t gains[kSolverChainSlots + 1] = {};  // per gainedChains element: removed stones touching it
    SolverPointList<> mergedLiberties;  // liberties of the played stone's chain after a merge
};

// Liberties of a chain as ChainLibertiesUpTo reports them.
struct SolverLibertyList
{
    int16_t count = 0;
    SolverPoint points[11];
};

// A tracked chain's known liberties (at most 4) for PlayAndTrackLiberties.
using SolverTrackedLiberties = SolverPointList<4>;

// Plays a stone of colour (+1 or -1) at (x, y); (0, 0) is a pass. keepChain names a chain
// whose id must survive a merge (0: none). False, with the position unchanged and a failure
// reported, when the point is not an empty board point or no chain id is free.
bool PlaySolverStone(int colour, int x, int y, SolverPosition& position, int keepChain, SolverMoveEffects& effects);

// The same, first pushing an undo frame (also when the play fails, so that UndoSolverMove
// stays paired with it) and logging every change.
bool PlaySolverStoneLogged(int colour, int x, int y, SolverPosition& position, int keepChain,
                           SolverMoveEffects& effects);

// Wrappers with their own scratch effects. The point of PlaySolverStoneAt is packed with x in
// the low and y in the high 16 bits. The counted forms return the number of stones captured
// (at most 255).
void PlaySolverStoneAt(int colour, uint32_t point, SolverPosition& position);
uint8_t PlaySolverStoneCounted(int colour, int x, int y, SolverPosition& position);
uint8_t PlaySolverStoneLoggedCounted(int colour, int x, int y, SolverPosition& position);
uint8_t PlaySolverStoneEither(bool logged, int colour, int x, int y, SolverPosition& position);

// Plays a stone while keeping up to 4 liberties of trackedChain in liberties.
bool PlayAndTrackLiberties(int colour, int x, int y, SolverPosition& position, bool logged, SolverMoveEffects& effects,
                           int trackedChain, SolverTrackedLiberties& liberties);

// Takes back the newest logged move; nothing when there is none.
void UndoSolverMove(SolverPosition& position);

// Frees the undo frames from the newest down to, not including, frame, restoring nothing.
void DropSolverUndoFrames(SolverPosition& position, SolverUndoFrame* frame);

// reason: ' ' legal, 'b' occupied (or off the board), 'k' the ko point, 's' suicide.
bool IsLegalSolverMove(int colour, int x, int y, const SolverPosition& position, char& reason);

// As IsLegalSolverMove, but x = 0 or y = 0 is a legal pass, and a move refused only for ko is
// legal while koBalance * colour >= 1 (reason stays 'k').
bool IsLegalSolverMoveWithKo(int colour, int x, int y, const SolverPosition& position, char& reason);

// Starts the position from the empty template and plays every stone of cells (1 and -1;
// other values are ignored), column by column, skipping stones that are illegal at their turn.
void LoadSolverPosition(const int16_t cells[kSolverCells], SolverPosition& position);

// Sets the ko point of a loaded position and folds its key into hashKey.
void SetSolverKoPoint(SolverPosition& position, int x, int y);

// The liberties of the chain on (x, y), collected until limit (at most 10) are found; at most
// 30 stones of the chain are visited.
void ChainLibertiesUpTo(int limit, int x, int y, const SolverPosition& position, SolverLibertyList& out);

// The stones of the chain on (x, y) (at most 160 listed) and its liberty count.
int CollectChainAndCountLiberties(int x, int y, const SolverPosition& position, SolverPointList<>& stones);

// A trial move that takes itself back when the guard goes out of scope. Moves made on the
// position meanwhile must have been taken back by then.
class SolverTrialMove
{
public:
    SolverTrialMove(SolverPosition& position, int colour, int x, int y, SolverMoveEffects& effects)
        : m_position(position), m_keyBefore(position.hashKey), m_stackBefore(position.undoStack)
    {
        m_played = PlaySolverStoneLogged(colour, x, y, position, 0, effects);
    }
    ~SolverTrialMove()
    {
        UndoSolverMove(m_position);
        assert(m_position.undoStack == m_stackBefore && m_position.hashKey == m_keyBefore);
    }
    SolverTrialMove(const SolverTrialMove&) = delete;
    SolverTrialMove& operator=(const SolverTrialMove&) = delete;

    bool Played() const { return m_played; }

private:
    SolverPosition& m_position;
    uint32_t m_keyBefore;
    SolverUndoFrame* m_stackBefore;
    bool m_played = false;
};
