// The tree of the engine's local search and its controller. The controller owns a growable
// array of LocalNode records addressed by 32-bit index (0 is the null node), a hash table
// that finds transpositions (the same position reached at the same depth by another move
// order), the killer tables and the counters of the local search, and drives the board of
// its search object from node to node. The search that fills the tree is LocalSearch; the
// area manager keeps the tree between searches as flattened MoveAnalysis arrays.
//
// One controller serves one search at a time, on the player's thread. Only the statistics
// are read from other threads, under the controller's lock.
#pragma once

#include <cstdint>
#include <vector>

#include "board/PointSet.h"
#include "board/TerritorySets.h"
#include "engine/players/MivorelStatistics.h"
#include "engine/players/SearchSettings.h"
#include "engine/tactics/MoveReason.h"
#include "foundation/CellList.h"
#include "platform/Locks.h"

class BoardSearch;
class MivoBoard;
class SearchStatistics;

// Search values: sixteenths of a point; +-32001 stand for unbounded.
constexpr int32_t LOCAL_UNBOUNDED = 32001;

// Five search values bounding a node's result: lower2 <= lower1 <= value <= upper1 <= upper2.
struct ValueRange
{
    int32_t lower2 = -LOCAL_UNBOUNDED;
    int32_t lower1 = -LOCAL_UNBOUNDED;
    int32_t value = 0;
    int32_t upper1 = LOCAL_UNBOUNDED;
    int32_t upper2 = LOCAL_UNBOUNDED;

    // The range seen from the other side.
    ValueRange Negated() const { return ValueRange{-upper2, -upper1, -value, -lower1, -lower2}; }
    // The value with open bounds on both sides.
    static ValueRange Open(int32_t value)
    {
        return ValueRange{-LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, value, LOCAL_UNBOUNDED, LOCAL_UNBOUNDED};
    }
    bool operator==(const ValueRange&) const = default;
};

// Change-flag bits of a node: how its evaluation differs from its parent's and grandparent's.
namespace change
{
constexpr uint32_t OwnGain = 0x200;          // M: the mover gains points the parent left open
constexpr uint32_t OpponentGainKept = 0x400; // Q
constexpr uint32_t OwnLoss = 0x800;          // N
constexpr uint32_t OpponentGain = 0x1000;    // O
constexpr uint32_t QuietLocal = 0x4000;      // the move settles only its own neighbourhood
constexpr uint32_t IntoOpponentArea = 0x8000; // the move lies in the opponent's territory
constexpr uint32_t OwnGainNew = 0x20000;
constexpr uint32_t OwnLossNew = 0x40000;
} // namespace change

// One node of the tree. Fields that belong to the position (children, results, evaluation)
// are read from the node's class leader; parent, move, reason and the on-path flag are the
// member's own.
struct LocalNode
{
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t nextSibling = 0;
    uint32_t leader = 0;     // the class leader; a leader holds its own index
    uint32_t nextMember = 0; // the next member of the class, 0 at the end
    HashCode key;
    uint32_t move = NO_MOVE; // point in bits 0-9, colour in bits 10-11; NO_MOVE at a root
    int32_t depth = 0;       // 1 at a root
    uint8_t onPath = 0;
    uint8_t playable = 1;
    uint8_t terminal = 0; // no move was generated for either side at the last evaluation
    uint32_t changeFlags = 0;
    uint8_t evaluated = 0;
    MoveReason reason;
    ValueRange staticValue{-LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, -LOCAL_UNBOUNDED, LOCAL_UNBOUNDED, LOCAL_UNBOUNDED};
    int32_t openPoints = 0; // sixteenths
    int32_t ply = 0;
    int32_t wantedBlack = 0;
    int32_t wantedWhite = 0;
    int32_t importance = 0;
    int32_t moveValue = 0;
    // Sixteenths from Black's side: the static value as the position stands, without the
    // move value of the side to play.
    int32_t standingValue = 0;
    TerritorySets sets;
    ValueRange result; // from Black's side
    int32_t depthSearched = -1000; // sixteenths of a ply; -1000 when never searched
    uint8_t failLow = 0;  // result is an upper bound
    uint8_t failHigh = 0; // result is a lower bound
    uint8_t certain = 0;
    uint8_t forcedExtension = 0;
    uint8_t searchedNow = 0;
};

// One node of a flattened subtree: the move, the shape of the tree, and the leader's data
// with the node's own reason.
struct MoveAnalysis
{
    uint32_t move = NO_MOVE;
    bool leaf = true;
    bool hasNextSibling = false;
    LocalNode data;
};

// The flattened form of a subtree, in pre-order.
class MoveAnalysisArray
{
public:
    explicit MoveAnalysisArray(int capacity = 100) { m_elements.reserve(static_cast<size_t>(capacity)); }

    void Clear() { m_elements.clear(); }
    // Grows to twice its size, at least 8, when full.
    void Append(const MoveAnalysis& element);
    int Count() const { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    // Requires: 0 <= i < Count().
    const MoveAnalysis& At(int i) const { return m_elements[static_cast<size_t>(i)]; }

private:
    std::vector<MoveAnalysis> m_elements;
};

// Moves a killer table remembers for a ply or for a reply to a move, with their counts.
struct KillerEntry
{
    uint32_t first = NO_MOVE;
    uint32_t second = NO_MOVE;
    int32_t firstCount = 0;
    int32_t secondCount = 0;

    void Clear() { *this = KillerEntry(); }
    // Counts m when it is known, else takes it in place of the second (or an empty first).
    void Learn(uint32_t m);
};

class LocalSearchController
{
public:
    static constexpr int DEFAULT_NODE_LIMIT = 10000;
    static constexpr int DEFAULT_TABLE_SIZE = 32768;
    // The most nodes one search may create; past it the search stops with the line it has.
    static constexpr uint32_t DEFAULT_MAX_NODES = 100000;
    static constexpr int KILLER_PLIES = 11;

    // nodeLimit sizes the first allocation (nodeLimit + 1 nodes); the tree grows past it up to
    // maxNodes nodes in use.
    explicit LocalSearchController(BoardSearch& search, int nodeLimit = DEFAULT_NODE_LIMIT,
                                   int tableSize = DEFAULT_TABLE_SIZE, uint32_t maxNodes = DEFAULT_MAX_NODES);
    LocalSearchController(const LocalSearchController&) = delete;
    LocalSearchController& operator=(const LocalSearchController&) = delete;

    BoardSearch& GetSearch() const { return m_search; }
    MivoBoard& Board() const;

    // ---- the tree
    // Forgets every node (the hash table is not cleared: AddNode recognises stale entries).
    void Reset();
    // The node for move below parent, created (created = true, linked after prev, or as the
    // first child when prev is 0; prev becomes the new node) or found. 0 when the tree is at
    // its cap of nodes (then Full() holds).
    uint32_t AddNode(uint32_t parent, int depth, uint32_t move, HashCode key, uint32_t& prev, bool& created);
    uint32_t CreateRoot();
    // Brings the board to the target's position; false, with the board at the deepest node
    // reached, when the search refuses a move on the way.
    bool GoToNode(uint32_t target);

    uint32_t NodesInUse() const { return m_nodesInUse; }
    uint32_t Capacity() const { return static_cast<uint32_t>(m_nodes.size()); }
    uint32_t MaxNodes() const { return m_maxNodes; }
    // The tree reached its cap during this search.
    bool Full() const { return m_full; }
    // Requires: i < NodesInUse(). The reference goes stale when the tree grows.
    LocalNode& Node(uint32_t i) { return m_nodes[i]; }
    const LocalNode& Node(uint32_t i) const { return m_nodes[i]; }
    LocalNode& Leader(uint32_t i) { return m_nodes[m_nodes[i].leader]; }
    const LocalNode& Leader(uint32_t i) const { return m_nodes[m_nodes[i].leader]; }
    uint32_t CurrentNode() const { return m_current; }
    void SetCurrentNode(uint32_t node) { m_current = node; }
    uint32_t RootNode() const { return m_root; }
    void SetRootNode(uint32_t node) { m_root = node; }
    int RootColour() const { return m_rootColour; }
    void SetRootColour(int colour) { m_rootColour = colour; }
    int FirstMoveColour() const { return m_firstMoveColour; }

    // ---- navigation
    // The member of node's class that is on the board's path, else node.
    uint32_t OnPathMember(uint32_t node) const;
    int ColourToPlay(uint32_t node) const;
    // Bit 0 Black, bit 1 White: the colours to play over the node's class.
    int ColoursToPlay(uint32_t node) const;
    uint32_t FirstChild(uint32_t node) const { return Leader(node).firstChild; }
    uint32_t NextSibling(uint32_t node) const { return m_nodes[node].nextSibling; }
    uint32_t LastChild(uint32_t node) const;
    uint32_t PreviousSibling(uint32_t node) const;
    int IndexAmongSiblings(uint32_t node) const;
    int NumChildren(uint32_t node) const;
    // The first playable child of colour c: the principal reply of c.
    uint32_t PrincipalReply(uint32_t node, int colour) const;
    // The last node of the principal line that continues node's move: node itself when it
    // has no principal reply.
    uint32_t LineEnd(uint32_t node) const;
    bool IsOnPrincipalLine(uint32_t node) const;
    // The move of the leader's first child; NO_MOVE without children.
    uint32_t FirstChildMove(uint32_t node) const;
    // (Black, White) widths the node's class wants from the running search's settings.
    void WidthsWanted(uint32_t node, int widths[2]) const;
    bool IsFull(uint32_t node) const;

    // ---- ordering
    void MoveToFront(uint32_t node);
    void MoveDown(uint32_t node);
    // Moves the child to follow after, a sibling of it.
    void MoveAfter(uint32_t node, uint32_t after);
    // Moves the child before its previous sibling while it is better; true when it moved.
    bool BubbleUp(uint32_t node);
    bool Better(uint32_t a, uint32_t b) const;

    // ---- results
    // From node, the principal replies of colour, then of the other, and so on; their points
    // go into points, the first step's reason into reason. The value (dyadic points) is the
    // last known result on the line.
    int32_t PrincipalLine(uint32_t node, int colour, CellList& points, MoveReason& reason) const;
    // Below the root both do nothing.
    void RootCandidates(uint32_t root, int colour);
    void ShowRootMoves(uint32_t root, int colour);
    // Writes the search level into the root's reason (motive StoreSearchLevel).
    void StoreLevel(int level);
    // Empties out and appends the subtree below root, root included, in pre-order.
    void Flatten(MoveAnalysisArray& out, uint32_t root) const;
    const CellList& PrincipalMoves() const { return m_principalLine; }
    const CellList& RootCandidateMoves() const { return m_candidates; }
    int32_t PrincipalValue() const { return m_principalValue; }
    void SetPrincipalValue(int32_t value) { m_principalValue = value; }

    // ---- the end of the game
    // After the opponent's pass the root's pass ends the game: that child of the root; 0 when
    // the opponent did not pass or the root has no pass. Requires: the board at the root.
    uint32_t EndingPass() const;
    // Whether the colour to play at the root does as well to end the game by its pass as to
    // play chosen there: both evaluated, and the position the chosen move's principal line
    // leads to stands no better for it than the one the pass leaves. False without an ending
    // pass. Requires: the board at the root.
    bool PassStandsAsWell(uint32_t chosen) const;

    // ---- settings and run state
    SearchSettings& Settings() { return m_settings; }
    const SearchSettings& Settings() const { return m_settings; }
    // Fills Settings() for level with the controller's basic time.
    void LoadSearchSettings(int level);
    int BasicTime() const { return m_basicTime; }
    void SetBasicTime(int basicTime) { m_basicTime = basicTime; }
    PointSetPair& Settled() { return m_settled; }
    const PointSetPair& Settled() const { return m_settled; }
    // Moyo, influence and weak-group weights of the running search (dyadic).
    int32_t* Weights() { return m_weights; }
    const int32_t* Weights() const { return m_weights; }
    KillerEntry& DepthKiller(int ply) { return m_depthKillers[ply]; }
    // Requires: colour BLACK or WHITE, 1 <= point <= MAX_POINT.
    KillerEntry& ReplyKiller(int colour, int point) { return m_replyKillers[colour * 380 + point - 380]; }
    void ClearKillers();
    bool killersEnabled = true;
    bool replyToPass = false;
    bool bestMoveChanged = false;

    // ---- statistics
    // Under the lock: the iteration depth ceil(depth / unit), the partial depth and the root
    // moves searched.
    void UpdateStatistics(int depth, int unit, int movesAtRoot);
    int RootMovesSearched() const;
    // Under the lock: out's maximal and partial depth take the controller's; a
    // MivorelStatistics also takes its settings.
    void CopyStatistics(SearchStatistics& out) const;
    MivorelStatistics StatisticsCopy() const;

private:
    void GrowTo(uint32_t capacity);
    uint32_t RootOf(uint32_t node) const;
    void Unlink(uint32_t node);

    BoardSearch& m_search;
    std::vector<LocalNode> m_nodes;
    uint32_t m_nodesInUse = 1;
    uint32_t m_maxNodes;
    bool m_full = false;
    std::vector<uint32_t> m_table;
    uint32_t m_current = 0;
    uint32_t m_root = 0;
    SearchSettings m_settings;
    int m_rootColour = BLACK;
    int m_firstMoveColour = 0;
    CellList m_principalLine;
    CellList m_candidates;
    int32_t m_principalValue = 0;
    PointSetPair m_settled;
    int32_t m_weights[3] = {};
    int m_basicTime = 0;
    MivorelStatistics m_statistics;
    mutable PlainLock m_lock;
    int m_rootMovesSearched = 0;
    KillerEntry m_depthKillers[KILLER_PLIES];
    KillerEntry m_replyKillers[760];
};
