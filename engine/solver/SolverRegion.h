// The problem region of a solve: which chains are the targets, which chains form the wall
// around the fight, which cells lie inside it, and the versions of the per-cell wall codes.
// Built before the search by the set-up and kept current by the move step.
#pragma once

#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverRecords.h"
#include "engine/solver/SolverSets.h"
#include "engine/solver/SolverWalks.h"

#include <cstdint>
#include <string>

// Wall codes of a SolverWallBoard cell.
inline constexpr uint8_t kWallUntouched = 15;
inline constexpr uint8_t kWallCode = 14;
// Chain statuses of SolverProblem::chainStatus.
inline constexpr uint8_t kCoreWallChain = 10;
inline constexpr uint8_t kWallChain = 20;
inline constexpr uint8_t kEnclosedChain = 100;
// Area codes of SolverProblem::area.
inline constexpr int kAreaOutside = 0;
inline constexpr int kAreaInner = 1;
inline constexpr int kAreaExit = 2;
inline constexpr int kAreaBoundary = 3;

// Set-up statuses.
inline constexpr uint32_t kRegionNothing = 0;
inline constexpr uint32_t kRegionSearchable = 1;
inline constexpr uint32_t kRegionWide = 2;
inline constexpr uint32_t kRegionUnsettled = 4;

// Edge influence board: stones push their colour's sign onto the cells they dominate.

extern int SolverEdgeDepth;  // min(5, (size - 1) / 2), set by every build

enum SolverInfluenceMode
{
    kInfluenceAll = 1,
    kInfluenceLiving = 2,  // dead attacker stones (status 100) neither count nor block
    kInfluenceChains = 3,  // only the stones of the wall and inner chains
};

void BuildInfluenceBoard(int16_t board[kSolverCells], const SolverPosition& position,
                         const uint8_t chainStatus[kSolverChainSlots], int mode, int attackerColour,
                         const SolverChainSet<>* wallChains, const SolverChainSet<>* innerChains);

// Chain safety and area tests.

// True when the chain cannot reach open room; points is scratch space for the walk.
bool IsChainEnclosed(int chain, const SolverPosition& position, const int16_t influence[kSolverCells],
                     const uint8_t codes[kSolverCells]);

// True when the chain cannot be captured; endangered receives the chains the attacker could
// take (the chain itself among them).
bool IsChainSafe(int chain, SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots],
                 SolverChainSet<>& endangered);

// True when p has broad empty runs (cells of colour count as open) in enough directions.
bool HasOpenRoom(SolverPoint p, int colour, const int16_t cells[kSolverCells], const uint8_t codes[kSolverCells]);

// False when an extension along the first line from start runs into the attacker or the corner.
bool EdgeWalkHolds(SolverPoint start, int dx, int dy, const int16_t cells[kSolverCells], int attacker,
                   const SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots]);

// True when everything within three steps of the region at p is untouched by the wall codes.
bool WallFloodHolds(SolverPoint p, const uint8_t codes[kSolverCells], const SolverPosition& position, int attacker,
                    const uint8_t chainStatus[kSolverChainSlots]);

// Makes the chain at p safe and draws its area; true when a target became part of the wall.
bool MakeChainSafe(SolverPoint p, SolverPosition& position, int colour, SolverProblem& problem);

// Wall escape tests, closing point pairs and the area map.

// Whether the side opposite to wallColour is stopped at p: its stone there would be captured.
bool TestEscapePoint(int wallColour, SolverPoint p, SolverPosition& position,
                     const uint8_t chainStatus[kSolverChainSlots]);

// Whether the wall stays closed after the escaping side's stone at (x, y), for the single
// closing points from pair entry index on.
bool TestEscapeAfterMove(int x, int y, int wallColour, const SolverPointList<20>& pairs, int index,
                         SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots]);

struct SolverPairAnswer
{
    bool ok = true;
    bool listed = false;
};

// Records the closing pair (a, b), or the single closing point a when b is the pass point.
SolverPairAnswer RecordPointPair(SolverPoint a, SolverPoint b, int wallColour, SolverPosition& position,
                                 const uint8_t chainStatus[kSolverChainSlots], SolverPointList<20>& pairs);

// True at the first entry of the pair list that the escaping side has broken.
bool IsWallPairBroken(int escapeColour, int wallColour, const uint8_t chainStatus[kSolverChainSlots],
                      const SolverPointList<20>& pairs, SolverPosition& position);

// Set when a chain could not join a full wall (166 chains); the region builder then refuses
// the problem instead of searching a wall with a hole in it.
extern bool SolverWallOverflow;

// Appends a chain to a wall set and gives it status; false, with a failure report and
// SolverWallOverflow set, when the set is full.
bool AddWallChain(SolverChainSet<>& wall, SolverProblem& problem, int chain, uint8_t status);

// Settles the escape records: chains that close the wall join it with status 20.
bool SettleEscapeRecords(SolverPosition& position, SolverAdjacentChains& records, int wallColour,
                         SolverProblem& problem, SolverChainSet<>& wallChains);

// Draws the area map of the chains of colour c and grows the set by the chains that close it.
bool BuildChainAreaMap(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                       SolverChainSet<>& chains);

// Continues the area map from the chains at index from on (the chains before it are taken as
// walked), growing the set by the chains that close it.
bool ContinueChainAreaMap(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                          SolverChainSet<>& chains, int from);

// After a capture by the escaping side: a rebuild when a captured point touches a loose wall
// chain at the edge of the marked area, else the wall is cut back or grown. Returns whether
// the capture was dealt with; rebuilt tells whether the region builder ran.
bool ReviseWallAfterCapture(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
                            const SolverPointList<>& captured, int ply, bool& rebuilt);

// After a wall-side move at (x, y): records the closing points it makes and, when they hold,
// takes the move's chain into the wall. mergedLiberties are the liberties of the chain after
// a merge (empty when the move joined fewer than two chains). Returns whether it joined.
bool ReviseWallAfterMove(SolverPoint move, SolverPosition& position, SolverProblem& problem, int friendChains,
                         const SolverPointList<>& mergedLiberties);

// Wall marking: fills the codes of a fresh version from the targets outward.
void MarkSolverWall(SolverPosition& position, SolverWallBoard& version, const int16_t influence[kSolverCells],
                    SolverProblem& problem, uint32_t& status);

// Region builder and wall-board versions.

void BuildSolverRegion(SolverPosition& position, SolverWallList& wallList, SolverProblem& problem,
                       const SolverChainSet<>& areaChains, int ply, uint32_t& status, uint8_t extra);
uint32_t RebuildSolverWallBoard(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList, int ply,
                                uint8_t extra);
void PopSolverWallBoard(SolverWallList& wallList);

// Problem set-up and region scan.

void ScanProblemRegion(const SolverPosition& position, SolverProblem& problem, uint8_t candidateIndex[400],
                       const uint8_t wallCodes[kSolverCells]);
void ClassifyInnerAreas(const SolverPosition& position, const SolverPointList<>& innerPoints, SolverProblem& problem,
                        const uint8_t wallCodes[kSolverCells]);

// Wall set and wall-code maintenance after a move.

struct SolverWallRemoval
{
    bool changed = false;
    bool core = false;
};
SolverWallRemoval RemoveChainsFromWall(SolverProblem& problem, const SolverChainSet<>& chains);
// Area code 1 for p; an empty p is listed (150 points at most).
void MarkInnerPoint(SolverPoint p, const SolverPosition& position, SolverProblem& problem, SolverPointList<150>& points);
// A boundary point (code 3) is listed (255 at most) and leaves the boundary.
void ResetOuterPoint(SolverPoint p, SolverProblem& problem, SolverPointList<255>& points);
bool TouchesAreaPointChain(SolverPoint p, const SolverPosition& position, const SolverProblem& problem);
bool IsWallClosingCode(SolverPoint p, const uint8_t codes[kSolverCells]);
bool IsPairedWithPass(SolverPoint p, const SolverProblem& problem);
// Adds the attacker chain on p when it is short of liberties, or, for an empty single closing
// point of the inner area, the chain id kept at that point: 0, the id of no stone, whose origin
// is the corner border cell and whose status is 0. The move step relies on that entry.
void CollectWeakAttackerChains(SolverPoint p, const SolverPosition& position, const SolverProblem& problem,
                               const uint8_t codes[kSolverCells], SolverChainSet<>& chains);

// What the wall-code steps of one move share.
struct SolverWallCodeStep
{
    SolverPosition& position;
    SolverProblem& problem;
    SolverWallList& wallList;
    int ply;
    SolverPointList<>& points;  // the cells that became wall
    bool rebuild = false;
    bool copyMade = false;
};
void ExtendWallCode(SolverWallCodeStep& step, SolverPoint move, SolverPoint p);
void RefreshWallCode(SolverWallCodeStep& step, SolverPoint move, SolverPoint q);

// A readable dump of a set-up, for tests and traces: area codes, wall codes and the sets.
std::string DescribeSolverProblem(const SolverPosition& position, const SolverProblem& problem,
                                  const SolverWallBoard* version);
