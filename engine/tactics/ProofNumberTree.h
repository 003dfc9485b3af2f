// SearchTree: the depth-first proof-number search shared by the tactical searches. The owner
// search plays, takes back, generates and evaluates moves through its SearchProtocol; the
// tree keeps proof and disproof numbers, finds transpositions, returns the value and the
// principal moves, stores the best move of decided positions in the owner's memory and can
// write itself into a game record for inspection.
//
// Nodes live in one growable array and refer to each other by index; index 0 is the null
// node. Positions reached by several move orders at one depth form a transposition class:
// the class leader holds the children, the value and the numbers, each member its own move,
// parent and flags. Values are from the side to move at the node. Neither the search nor the
// writing recurses, so deep trees cost heap, not stack.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tactics/SearchValue.h"
#include "foundation/CellList.h"
#include "records/Node.h"

class SearchProtocol;

// Proof and disproof numbers are 16 bits wide; this stands for infinity.
constexpr int PN_INFINITY = 32000;

struct SearchTreeNode
{
    uint32_t parent = 0;
    uint32_t firstChild = 0;
    uint32_t nextSibling = 0;
    uint32_t leader = 0;
    uint32_t nextMember = 0;
    uint32_t keyLow = 0;
    uint32_t keyHigh = 0;
    uint32_t move = NO_MOVE;
    int32_t depth = 0;
    uint8_t marked = 0;
    uint8_t valid = 1;    // the move was playable when last tried
    uint8_t complete = 0; // every move of the position has been generated
    uint8_t koBlack = 0;
    uint8_t koWhite = 0;
    uint8_t koMove = 0;   // the move was answered by a ko threat
    int32_t value = 0;
    uint32_t numbers = 1u | (1u << 16); // proof number low, disproof number high

    int Proof() const { return static_cast<int>(numbers & 0xFFFF); }
    int Disproof() const { return static_cast<int>(numbers >> 16); }
    void SetNumbers(int proof, int disproof)
    {
        numbers = static_cast<uint32_t>(proof) | (static_cast<uint32_t>(disproof) << 16);
    }
};

class SearchTree
{
public:
    // The most nodes a tree grows to, whatever its owner asks; past it the search stops as
    // if aborted.
    static constexpr uint32_t MAX_NODES = 1u << 22;

    // nodeLimit sizes the first allocation (limit + 1 nodes); the array doubles when full,
    // up to maxNodes (at most MAX_NODES). tableSize is the number of hash slots.
    SearchTree(SearchProtocol& owner, int nodeLimit, int tableSize, uint32_t maxNodes = MAX_NODES);
    SearchTree(const SearchTree&) = delete;
    SearchTree& operator=(const SearchTree&) = delete;

    // A search from a new root in the owner's current position. threshold is the proof
    // magnitude the caller asks for; the search itself decides with the bound 31488.
    // moves (when given) receives the principal moves as points; record (when not null)
    // receives the tree as a variation. Returns the root's value from the side to move.
    SearchValue Run(SearchValue threshold, CellList* moves, Node record = Node());
    // Continues on the existing tree, after re-opening the nodes whose results rested on
    // ko, so that changed ko rules of the owner take effect.
    SearchValue Resume(SearchValue threshold, CellList* moves, Node record = Node());

    // The nodes in use without the null node.
    uint32_t NumNodes() const { return m_used - 1; }
    // The search stopped because the tree could not grow any more.
    bool IsFull() const { return m_full; }
    uint32_t Root() const { return m_root; }
    uint32_t Capacity() const { return static_cast<uint32_t>(m_nodes.size()); }

    // From node, the points of the best child, its best child and so on, down to a leaf.
    void PrincipalVariation(uint32_t node, CellList& points) const;
    // Writes the subtree of node below record, with the proof numbers from the root's side
    // and decided values from Black's side; colour is the colour that played node's move
    // (the opponent of the colour to play at the root).
    void WriteToGameTree(uint32_t node, int colour, Node record);

    // ---- node access (for the owner's display and for tests)
    const SearchTreeNode& At(uint32_t n) const { return m_nodes[n]; }
    const SearchTreeNode& LeaderOf(uint32_t n) const { return m_nodes[m_nodes[n].leader]; }
    // The valid child whose value, seen from n's side, is greatest (the first on ties);
    // 0 when n has none.
    uint32_t BestChild(uint32_t n) const;
    // The proof number of n computed from its children; see PN in the search.
    // koBarred: children decided by ko or ladder do not count, as if n had a ko relation.
    int ChildrenProof(uint32_t n, bool koBarred = false);
    int ChildrenDisproof(uint32_t n, bool koBarred = false);
    // Whether n may have to win by ko: some valid child is decided by ko or ladder while
    // another is still open, and n's move was not an answer to a ko threat.
    bool HasKoRelation(uint32_t n);

    // ---- building blocks, public so that hand-made trees can be tested
    // The node for move below parent: an existing child, a new member of a transposition
    // class, or a new node. created tells which. 0 when the tree is full.
    uint32_t AddNode(uint32_t parent, int depth, uint32_t move, HashCode key, bool& created);
    // Asks the owner for n's value and numbers (n's position is on the board).
    void EvaluateNode(uint32_t n);
    // Sets the leader's value from its children; koLoss counts ko and ladder results too.
    void UpdateValue(uint32_t n, bool koLoss);
    // Starts an empty tree (only the null node) for a search from the owner's position.
    void Clear();
    void SetDecisionBound(SearchValue bound) { m_bound = bound; }
    // With on, the search prefers outright results to ko results: a win by ko or ladder at
    // the root counts only once no other root move is still open, and a side that may not
    // rely on a ko (its opponent already has) loses that ko but still searches its other
    // moves for an outright win, instead of losing the position at once. Off by default.
    void SetOutrightFirst(bool on) { m_outrightFirst = on; }
    SearchTreeNode& Mutable(uint32_t n) { return m_nodes[n]; }

private:
    struct Thresholds
    {
        int proof;
        int disproof;
    };
    struct Frame;

    SearchValue MainLoop(bool resume, CellList* moves, Node record);
    // The depth-first proof-number search below n, with an explicit stack.
    void Mid(uint32_t n, Thresholds th, int koA, int koB);
    // Enters a frame: steps that may settle n at once. True when n needs its loop.
    bool EnterFrame(Frame& f);
    void FinishFrame(Frame& f);
    // Generates n's moves (the remembered best move first) and adds their children.
    void Expand(uint32_t n);
    // Adds the children of one batch of moves; true when the batch ended early on a child
    // that decides n.
    bool ExpandBatch(uint32_t n, const CellList& moves, bool firstExpansion);
    // The valid child to search next, with the second smallest disproof number.
    uint32_t SelectChild(uint32_t n, int& second, bool koBarred = false);
    // A child skipped under a ko relation: decided, and only by ko or ladder.
    bool IsKoDecided(uint32_t child) const;
    // The value of child seen from its parent's side.
    static SearchValue SeenFromParent(SearchValue v);
    bool IsKoAnswerColour(uint32_t n);
    // Re-opens the nodes whose results rested on ko, and their ancestors.
    void Reopen();
    void SetNumbers(uint32_t n, int proof, int disproof);
    bool Grow();

    SearchProtocol& m_owner;
    std::vector<SearchTreeNode> m_nodes;
    uint32_t m_used = 1;
    uint32_t m_maxNodes;
    std::vector<uint32_t> m_table;
    SearchValue m_bound = LADDER_BASE;
    uint32_t m_root = 0;
    int m_rootColour = BLACK;
    uint32_t m_rootMove = NO_MOVE;
    bool m_full = false;
    bool m_outrightFirst = false;
};
