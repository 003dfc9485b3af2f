// Game-tree nodes: a node is reached through a 32-bit handle, the index of a 32-bit word in
// one of three process-wide pools. A line of plain moves costs one word per move (compact
// nodes: the parent is the word before, the first child the word after); a node with
// properties or variations has a 16-byte record; a root keeps the game information in fixed
// fields of a larger root record.
//
// Node is a small value type around the handle. Handles stay valid while the node exists,
// through Expand and Compact. Nothing here locks: callers serialise all work on trees.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "board/PointSet.h"
#include "foundation/CellList.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"
#include "records/Property.h"

class BitBoard;
struct GameSettings;
struct PointTransform;
struct NodeRecord;
struct RootRecord;

using NodeHandle = uint32_t;

// A root's value under one sort property, read once (Node::ReadSortValue) so that a sort of
// many games compares without going back to the trees. Only a root's fixed fields are read
// this way; for anything else prepared stays false and the nodes are compared themselves.
struct RootSortValue
{
    bool prepared = false;
    bool has = false;
    bool isInt = false;
    bool readable = false;
    int number = 0;
    int intValue = 0;
    uint32_t poolIndex = 0;
    const WideString* text = nullptr;   // null: the shared pool's text at poolIndex
    // For texts ordered by their leading integers: that integer, read with the text.
    bool integerRead = false;
    bool hasInteger = false;
    long long integer = 0;
};

// The position-matching summary of a root's main line, computed and read by the game
// library: the on-board points where no black stone, no white stone ever stood and from which
// no stone was ever captured, and an order-free key of the opening moves (low 30 bits).
struct GameMatchData
{
    PointSet neverBlack;
    PointSet neverWhite;
    PointSet neverCaptured;
    uint32_t key = 0;
};

// Navigation directions of GetNodeInDirection.
namespace Direction {
enum : int
{
    Parent = 0, FirstChild = 1, LastChild = 2,
    PrevPreorder = 3, NextPreorder = 4, PrevVariationsFirst = 5, NextVariationsFirst = 6,
    PrevLeaf = 7, NextLeaf = 8, PrevBranch = 9, NextBranch = 10, Back10 = 11, Forward10 = 12,
    PrevAlternative = 13, NextAlternative = 14, MainLine = 15, Start = 16, EndOfLine = 17,
    EndOfMainLine = 18, PrevSiblingBranch = 19, NextSiblingBranch = 20, MainLineSibling = 21,
};
}

class Node
{
public:
    // Flags-word bits.
    static constexpr uint32_t F_NODE = 0x1;
    static constexpr uint32_t F_COMPACT = 0x2;
    static constexpr uint32_t F_ROOT = 0x4;
    static constexpr uint32_t F_HAS_NEXT_WORD_CHILD = 0x8;
    static constexpr uint32_t F_MARK = 0x10000;
    static constexpr uint32_t F_LINK_IS_SIBLING = 0x40000;
    static constexpr uint32_t F_MATCH_DATA = 0x80000;

    // The most main-line moves NM can hold (12 bits, signed).
    static constexpr int MaxCountedMoves = 2047;
    static constexpr int NotCounted = 0xFFF;

    Node() = default;
    explicit Node(NodeHandle handle) : m_handle(handle) {}
    NodeHandle Handle() const { return m_handle; }
    bool IsNull() const { return m_handle == 0; }
    explicit operator bool() const { return m_handle != 0; }
    // The same node (handles that reach the same record).
    bool IsSame(Node other) const;
    bool operator==(Node other) const { return IsSame(other); }
    bool operator!=(Node other) const { return !IsSame(other); }

    // --- Creation
    static Node NewRoot();
    Node NewFirstChild(bool compactAllowed) const;
    Node NewChild(bool compactAllowed) const;
    Node InsertParent() const;
    Node InsertNextSibling() const;
    Node CopySubtree() const;

    // --- Deletion
    void DeleteNode() const;
    void DeleteDescendants() const;
    void DeleteTree() const;
    void DeleteVariationsBelow() const;

    // --- Shape
    void MakeFirstChild() const;
    void PromoteLine(bool nearestOnly) const;
    void MoveAfterChild(int k) const;
    Node MoveAboveParent() const;
    Node MoveBelowChild() const;

    // --- Low level
    void Expand() const;
    void Compact() const;
    bool IsCompact() const;
    bool IsRoot() const;
    void SetFirstChild(Node child) const;
    void SetNextSibling(Node sibling) const;
    void SetParentLink(Node parent) const;   // this node starts the chain
    void AddLastChild(Node parent) const;    // this node starts the chain
    void Unlink() const;
    static Node CommonAncestor(Node a, Node b);
    // Steps from a up to the common ancestor, and the nodes from below it down to b.
    static Node PathBetween(Node a, Node b, int& steps, CellList& path);
    void PathToRoot(CellList& path) const;
    void NoteChanged() const;
    Node ChangedFromNode() const;
    void ClearChangedFrom() const;

    // --- Relations
    Node Parent() const;
    // How many times this thread has asked for a parent: tests and benchmarks read it to see
    // that a pass over some question does not walk up a long game.
    static uint64_t ParentSteps();
    Node FirstChild() const;
    Node NextSibling() const;
    Node PrevSibling() const;
    Node FirstSibling() const;
    Node LastSibling() const;
    Node LastChild() const;
    Node NthChild(int k) const;
    int NumChildren() const;
    int SiblingIndex() const;
    Node Root() const;
    bool HasChild() const { return !FirstChild().IsNull(); }
    bool HasVariations() const;
    bool IsVariation() const;
    bool HasSiblings() const;
    bool IsOnMainLine() const;
    bool IsAtOrBelow(Node ancestor) const;

    // --- Traversal
    Node GetNodeInDirection(int direction) const;
    Node NextInPreorder() const;
    Node PrevInPreorder() const;
    Node NextVariationsFirst() const;
    Node PrevVariationsFirst() const;
    void CollectNodes(CellList& out) const;
    bool FindChildWithMove(uint32_t move, bool throughMoveless, Node& child) const;
    Node FindUpWithProp(int number) const;

    // --- Path text ("0", "+n" steps down first children, "#k" the k-th child)
    void GetPathText(WideString& text) const;
    static Node FromPathText(Node anyNodeOfTree, const WideString& text);

    // --- Move
    bool HasMove() const;
    uint32_t GetMove() const;
    void SetMove(uint32_t move, bool keepCount) const;
    void ClearNodeWordProp(int number) const;
    void ClearMoveAndRootFields() const;
    void SwapMoveColor() const;
    void TransformMove(const PointTransform& transform) const;
    void TransformPoints(const PointTransform& transform) const;
    void TransformSubtree(const PointTransform& transform) const;

    // --- Properties by number
    Property* FindProp(int number) const;
    bool HasProp(int number) const;
    bool HasPropertyList() const;
    // Requires: !IsCompact() after Expand; expands first.
    PropertyList& GetPropertyList() const;
    // Takes ownership when added; false (the caller keeps it) when refused.
    bool AddProp(Property* object) const;
    bool DeleteProp(int number, const Property* keep = nullptr) const;
    bool RemovePropertyObject(Property* object) const;
    bool RemovePropertyObjects(const std::vector<Property*>& objects) const;
    int GetIntProp(int number) const;
    bool QueryIntProp(int number, int& value) const;
    bool GetTextProp(int number, WideString& text) const;
    bool GetListProp(int number, CellList& list) const;
    bool GetPointSetProp(int number, PointSet& set) const;
    void FindInheritedListProp(int number, CellList& list) const;
    void SetIntProp(int number, int value) const;
    void SetTextProp(int number, const WideString& text) const;
    void SetListProp(int number, const CellList& list) const;
    void SetPointSetProp(int number, const PointSet& set) const;
    bool GetPropText(int number, WideString& text) const;
    Property* CopyProp(Node from, int number) const;
    void CopyProps(Node from) const;
    Property* MoveProp(Node from, int number) const;
    bool CopyNodeWordProp(Node from, int number) const;
    void CopyMoveAndRootFields(Node from) const;
    bool ContainsText(const WideString& pattern, bool caseSensitive) const;
    bool RootContainsText(const WideString& pattern, bool caseSensitive) const;
    bool HasWideChars(int codePage) const;
    bool SubtreeHasWideChars(int codePage) const;

    // --- Fixed root fields
    static bool IsRootIntField(int number);
    static bool IsRootFixedField(int number);
    static const int RootFieldOrder[23];
    static const int FilterTextFields[13];
    int GetRootTextIndex(int number) const;
    int GetRootIntField(int number) const;
    void SetRootIntField(int number, int value) const;
    int SetRootTextField(int number, const WideString& text) const;
    bool GetRootFieldText(int number, WideString& text) const;
    bool HasRootField(int number) const;
    void ClearRootField(int number) const;
    void SetRootFieldFromFileText(int number, const NarrowString& text, int codePage) const;
    bool WriteRootField(int number, NarrowString& out, int version, int size, int codePage) const;
    void SetRootTag(int number, const WideString& value) const;
    GameMatchData* MatchData() const;          // null below the root
    void StoreMatchData(const GameMatchData& data) const;

    // --- Game information
    int GetColorToPlay() const;
    // The colour to play as this node alone decides it (PL, its move, its first child's move,
    // Black at the root); 0 when it is the parent's.
    int GetOwnColorToPlay() const;
    int GetMoveColor() const;
    int GetMoveNumber(bool skipTrailingPass, bool useMN) const;
    int CountMainLineMoves() const;
    void UpdateGameLength() const;
    void AdjustGameLength(int delta) const;
    int GetResultWinner(bool& wonByResignation) const;
    int GetYear() const;
    bool NormalizeDate(WideString& text) const;
    int GetPlayerRank(int colour, bool assumePro) const;
    int GetMarkCode() const;
    void PlaceHandicapStones(int size, int handicap) const;
    void ApplyGameSettings(const GameSettings& settings) const;
    bool CheckCouponPasses(int& lastCoupon, int& balance) const;
    // The value (in sixteenths) of the coupon the pass at this node took; false when the node
    // holds no pass or the game has no coupon left for it.
    bool GetCouponTaken(int& value) const;
    void SwapColors() const;
    void SwapColorsSubtree() const;
    int SetSubtreeNodeCounts() const;
    void RemoveNodeCounts() const;
    void PlayOnBitBoard(BitBoard& board, int* capturedOut, int* countOut) const;
    void ApplySetupToBitBoard(BitBoard& board) const;
    bool IsLabelledVariation() const;
    Node FindVariationStart(Node stop) const;

    // --- Sorting (results -1, 0, 1)
    int CompareByProp(Node other, int number, bool ascending) const;
    int CompareByKeys(Node other, const CellList& keys) const;
    int CompareRootFields(Node other, int number, bool ascending) const;
    int CompareProps(Node other, int numberA, int numberB, bool ascending) const;
    // Reads this node's value of number; a text that the root does not hold as such (translated,
    // computed) is kept in owned, which must outlive out.
    void ReadSortValue(int number, RootSortValue& out, std::deque<WideString>& owned) const;
    // Requires: both prepared, from the same number. Gives what CompareProps(number, number)
    // gives for the nodes they were read from, while those stay unchanged.
    static int CompareSortValues(const RootSortValue& a, const RootSortValue& b, bool ascending);

private:
    NodeHandle m_handle = 0;
};

// The standard handicap points in placement order (the order PlaceHandicapStones adds them).
void HandicapPoints(int size, int handicap, CellList& points);

// The text of a move word ("B.D4", "Pass", "White resigned").
void MoveToText(uint32_t move, WideString& text, bool withColour);

// Pre-order (each node, then its subtree) or post-order (children first) walk. A pre-order
// walk from a node below the root goes on through the rest of the tree unless subtreeOnly.
class NodeWalk
{
public:
    NodeWalk(Node start, bool postOrder, bool subtreeOnly = false);
    bool Next(Node& node);

private:
    Node m_start;
    Node m_next;
    bool m_postOrder;
    bool m_subtreeOnly;
    bool m_done = false;
    bool m_started = false;
};

// What the game library provides about the files that hold games; absent until installed.
class GameFileLink
{
public:
    virtual ~GameFileLink() = default;
    // The first change of a game since the last check (its root).
    virtual void NoteChangedRoot(Node root) = 0;
    // File name and full path of the file of index fi; false when there is none.
    virtual bool FileName(int fi, WideString& name) = 0;
    virtual bool FilePath(int fi, WideString& path) = 0;
    // 1 when the file has unsaved changes, 0 when not, -1 when there is no such file.
    virtual int IsModified(int fi) = 0;
};
void SetGameFileLink(GameFileLink* link);
GameFileLink* GetGameFileLink();

// Statistics of property use: occurrences and approximate bytes per number.
struct PropertyCounts
{
    uint32_t counts[Prop::Slots] = {};
    uint32_t sizes[Prop::Slots] = {};

    void Clear();
    void AddNode(Node node, bool withSizes);
    void AddNodes(const CellList& nodes, bool withSizes);
    void SumGroupRows();
};

// Storage statistics for tests and benchmarks: items in use per pool.
struct NodePoolStats
{
    int words = 0;
    int records = 0;
    int roots = 0;
};
NodePoolStats GetNodePoolStats();
// At shut-down, after every tree is gone: the pools give their blocks back to the heap (root
// pool, word pool, record pool). Objects still held in records are not destroyed.
void ReleaseNodePools();
