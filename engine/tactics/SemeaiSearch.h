// SemeaiSearch: a capturing race between two adjacent blocks of opposite colours: which is
// captured first, or do they end in seki? A proof-number search on the engine board. Every
// position is first counted statically (liberties outside, shared liberties, eyes and what
// they are worth); a position whose count is clear is decided without search, otherwise the
// race generator proposes liberty-filling, liberty-gaining, connecting and approach moves.
// Every engine board owns one (MivoBoard::SearchOfKind(SEMEAI_SEARCH)).
#pragma once

#include "engine/tactics/PNBoardSearch.h"

class GoBoard;

// The static count of a race.
struct RaceCount
{
    GoBoard* board = nullptr;
    int blocks[3] = {0, 0, 0}; // the racing block of each colour, by colour
    uint32_t mask = 0;         // block flags that mark a block as safe
    bool ok = false;
    int open = 0;       // liberties and neighbours whose worth the count cannot tell
    int result = 0;     // positive when Black is ahead
    int sekiMargin = 0; // with result 0: how far the race is from being decided
    int eyeClass[3] = {0, 0, 0}; // by colour; 0 no eye, 8 two eyes
};

class SemeaiSearch : public PNBoardSearch
{
public:
    static constexpr int NODE_COUNT = 50000;
    static constexpr int TABLE_SIZE = 32768;
    // Races whose area is this big or bigger are not searched.
    static constexpr int MAX_AREA = 26;
    // The settled flag the tactics questions pass as the safe-flag mask.
    static constexpr uint32_t SETTLED_FLAG = 0x80;

    explicit SemeaiSearch(MivoBoard& board, SearchDisplay* display = nullptr, int displayFlags = 0);
    ~SemeaiSearch() override;

    // Searches the race between the blocks at a and b with the board's colour to play; a
    // block carrying every flag of mask counts as safe. The value reads from Black's side;
    // 0 and an empty region when the blocks do not race or their area is too big.
    SearchValue SearchSemeai(int a, int b, uint32_t mask, CellList* moves, PositionPattern* region,
                             Node record = Node());
    // From Black's side: 0 undecided, 12 seki, 1 or 4 (ko) when Black loses, 13 or 14 (ko)
    // when Black wins.
    static int StatusOf(SearchValue value);

    int IsKind(int mask) const override { return mask & SEMEAI_SEARCH; }
    void GenerateMoves(CellList& moves, int depth) override;
    SearchValue Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                         uint32_t* bestMove) override;
    // targets: a point of each racing block.
    int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour, int effort,
                    CellList* moves, PositionPattern* region, SearchValue* value) override;
    int NodeLimit(int effort) const override;
    bool StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status) override;
    // Black for a race pair in either order (the answers read from Black's side), so
    // MivoBoard::TacticalStatus asks White first, then Black, and its status speaks for
    // Black: 13 Black wins, 1 White wins, 6 whoever moves first wins. EMPTY otherwise.
    int TargetColor(GoBoard& board, const CellList& targets) const override;

    virtual void GenerateMoveList(CellList& moves);

    // The race area of the current position; false when there is none.
    bool RaceArea(PointSet& area);
    const PointSet& AccumulatedArea() const { return m_accumulated; }

private:
    int m_blocks[3] = {0, 0, 0};
    uint32_t m_mask = 0;
    PointSet m_accumulated;
    PointSet m_area;
};

// Two stones of adjacent blocks.
bool IsRacePair(const GoBoard& board, const CellList& anchors);
// The blocks and their liberties are walled in by the blocks that carry a flag of mask.
bool IsRaceEnclosed(GoBoard& board, const CellList& blocks, uint32_t mask);
// The static count of the race between the blocks at a and b.
RaceCount StaticSemeai(GoBoard& board, int a, int b, uint32_t mask);
// The liberty of the other colour's block that improves the count for colour most directly,
// as a move word; NO_MOVE when none.
uint32_t FindRaceMove(RaceCount& count, int colour);
