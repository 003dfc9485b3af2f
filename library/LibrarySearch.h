// Position search in a collection: finds the games whose main line reaches a pattern (the
// whole board, an area in a corner or on a side, or a free-standing area) in any of the eight
// symmetries and, when asked, with the colours exchanged, and reports for each match the node,
// the move number and the next move played inside the area, in the frame of the search.
//
// Games are skipped quickly through a per-game summary kept in the root (GameMatchData): the
// points never black, never white and never captured on the main line. A search reads main
// lines only and changes no game except to store that summary once.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BitBoard.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"
#include "records/GamesArray.h"
#include "records/Node.h"

// The summary of a game, computed when the root does not carry it yet.
const GameMatchData& GetGameMatchData(Node root);
// Computes and stores the summary; sets NM to the number of moves.
const GameMatchData& BuildGameMatchData(Node root);

// Game roots filed by their opening key, for finding a game that is already held.
class GameKeyIndex
{
public:
    static constexpr int Buckets = 32768;

    GameKeyIndex();
    void AddGame(Node root);
    // A filed game with the same key and the same three sets, directly or under one of the
    // eight symmetries of the game's size.
    bool FindGame(Node root, Node& existing) const;

private:
    std::vector<std::vector<NodeHandle>> m_buckets;
};

// A packed placement: origin (bits 0-9), column step (10-15) and row step (16-21) as signed
// 6-bit numbers, bit 22 the colour swap.
namespace PointMap {
constexpr uint32_t SwapBit = 1u << 22;
uint32_t Make(int origin, int columnStep, int rowStep, bool swap);
int Origin(uint32_t map);
int ColumnStep(uint32_t map);
int RowStep(uint32_t map);
inline bool IsSwapped(uint32_t map) { return (map & SwapBit) != 0; }
inline int Place(uint32_t map, int x, int y) { return Origin(map) + x * ColumnStep(map) + y * RowStep(map); }
}

// The search pattern and its placements on the board.
class PatternVariants
{
public:
    static constexpr int MaxVariants = 512;
    enum Kind
    {
        None = 0,
        WholeBoard = 1,
        Corner = 2,
        Side = 3,
        Floating = 4,
    };

    struct Variant
    {
        uint32_t map;
        PositionPattern pattern;
        PointSet mustBlack;
        PointSet mustWhite;
        PointSet constrained;
        // A point of mustBlack and one of mustWhite (0 when the set is empty).
        int keyBlack = 0;
        int keyWhite = 0;
    };

    // positionSize is the size of the searched position (the thread's board size).
    PatternVariants(const PositionPattern& pattern, int positionSize);
    // Chooses the frame and kind from the bounding rectangle of the constrained points.
    void Analyze();
    // Makes the placements (the next batch of them, for a free-standing pattern).
    void Generate(bool swap);
    bool AllMade() const { return m_resume >= 380; }

    int Kind() const { return m_kind; }
    bool IsWholeBoard() const { return m_kind == WholeBoard; }
    int BoardSize() const { return m_boardSize; }
    int PositionSize() const { return m_positionSize; }
    int Count() const { return static_cast<int>(m_variants.size()); }
    const Variant& At(int i) const { return m_variants[i]; }
    uint32_t Frame() const { return m_frame; }

    bool SelectCandidates(const GameMatchData& data, bool first, std::vector<int>& candidates) const;
    // Drops the candidates that a stone staying to the end of the game rules out. checked
    // holds the staying stones the candidates were already checked against: empty at the
    // start of a game's replay, kept by the caller while candidates only leave the list.
    bool CanStillMatch(const GameMatchData& data, const BitBoard& board, PointSetPair& checked,
                       std::vector<int>& candidates) const;
    bool Matches(int variant, const BitBoard& board) const;
    // The game's move point in the frame of the search.
    int MapMove(int variant, int point) const;
    bool IsMoveInArea(const BitBoard& board, const PointSetPair& currentStones, int point, int variant) const;

private:
    void AddAtAnchor(int anchor, bool edge, bool swap);
    void AddFloating(bool swap);
    void AddVariant(int origin, int columnStep, int rowStep, bool swap);

    PositionPattern m_pattern;
    int m_positionSize;
    int m_boardSize;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    int m_edgeExtent = 381;
    uint32_t m_frame = 0;
    int m_resume = 380;
    int m_kind = None;
    std::vector<Variant> m_variants;
};

// The octant of a point, 1 to 8, for choosing among continuations.
int PointOctant(int p, int size);

class LibrarySearch
{
public:
    LibrarySearch(GamesArray& games, bool allGames, const PositionPattern& pattern, const PointSetPair& currentStones,
                  int colourToPlay, bool swapColors, bool followUp, bool captureContext, int timeLimitMs);

    bool HasMore() const;
    void Step();

    // The result, valid while HasMore.
    Node matchNode;
    int matchMoveNumber = 0;
    uint32_t continuation = 381;
    bool tenuki = false;
    uint32_t matchedVariant = 0;
    int gameIndex = 0;
    bool timedOut = false;
    PointSetPair contextSets;

    const PatternVariants& Variants() const { return m_variants; }
    // Word 1: move number (bits 0-10), continuation point (11-20), tenuki (21), White's
    // continuation (22); word 2: the matched variant.
    void GetResultRecord(uint32_t& word1, uint32_t& word2) const;
    int FollowUpRank(bool assumePro) const;

private:
    bool MatchGame(Node root);
    void Run(bool resume);
    int GameLimit() const;
    bool FindContinuation(uint32_t move, const std::vector<int>& matches);
    void NextGame();

    GamesArray& m_games;
    bool m_allGames;
    PointSetPair m_currentStones;
    int m_colourToPlay;
    bool m_swapColors;
    bool m_followUp;
    bool m_captureContext;
    PatternVariants m_variants;
    bool m_atStart = true;
    std::vector<int> m_candidates;
    int m_resumeMove = -1;
    // The node whose position m_board holds when the current game's next step can go on from
    // there without replaying the game; null otherwise.
    Node m_boardNode;
    BitBoard m_board;
    int64_t m_startMs;
    int m_timeLimitMs;
    int m_stepCount = 0;
};
