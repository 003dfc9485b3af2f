// GamesArray: an in-memory list of games (one node handle per game: its root or the node last
// shown), filtered and sorted, telling its observers about every change. A switcher relays
// one array's notices to observers that must survive a change of array; the node iterator
// walks the nodes of all shown games in a navigation direction.
//
// Nothing here locks: callers serialise every use of an array.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/CellList.h"
#include "records/Node.h"

class GamesArray;
class GamesArrayObserver;

using GamesObserverList = std::vector<GamesArrayObserver*>;

// Decides which games a list shows; owned by whoever installs it.
class GameFilter
{
public:
    virtual ~GameFilter() = default;
    virtual bool Passes(Node root) const = 0;
};

// The fixed order that games equal under every sort key fall back to, so that a list shows
// the same rows in the same order whatever order it held before the sort: a session that
// sorted several times and a fresh start that read the files. Owned by whoever installs it.
class GameOrder
{
public:
    static constexpr uint64_t UnknownPlace = ~uint64_t{0};

    virtual ~GameOrder() = default;
    // Each root's place in the order, lower first; UnknownPlace for a game the order does not
    // hold.
    virtual void Places(const std::vector<Node>& roots, std::vector<uint64_t>& places) const = 0;
};

// Gives access to a games array and to the observer list its notices go to.
class GamesArrayRef
{
public:
    virtual ~GamesArrayRef() = default;
    virtual const GamesArray& GetArray() const = 0;
    virtual GamesArray& GetArray() = 0;
    virtual const GamesObserverList& GetObservers() const = 0;
    virtual GamesObserverList& GetObservers() = 0;
};

// Joins the observed object's observer list on construction and leaves it on destruction.
class GamesArrayObserver : public GamesArrayRef
{
public:
    explicit GamesArrayObserver(GamesArrayRef& observed);
    ~GamesArrayObserver() override;
    GamesArrayObserver(const GamesArrayObserver&) = delete;
    GamesArrayObserver& operator=(const GamesArrayObserver&) = delete;

    const GamesArray& GetArray() const override { return m_observed->GetArray(); }
    GamesArray& GetArray() override { return m_observed->GetArray(); }
    const GamesObserverList& GetObservers() const override { return m_observed->GetObservers(); }
    GamesObserverList& GetObservers() override { return m_observed->GetObservers(); }

    virtual void OnGameChanged(int index) = 0;
    virtual void OnGamesChanged(int first, int last) = 0;
    virtual void OnCountChanged(int shownCount) = 0;
    virtual void OnCurrentChanged(int index) = 0;
    virtual bool IsSelected(int index) = 0;
    virtual void OnNodeAdded(Node node, int flag) = 0;
    virtual void OnGameInfoChanged(Node node, int flag) = 0;
    virtual void OnNodeReset(Node node, int flag) = 0;
    virtual void OnNodeDeleting(Node node, int index) = 0;
    virtual void OnNodesDeleted() = 0;
    virtual void OnNodeChanged(Node node) = 0;

    // Told by the observed object as it is destroyed: there is no list left to leave.
    void ObservedGone() { m_observed = nullptr; }

protected:
    // Moves the observer to another object's list.
    void Reattach(GamesArrayRef& observed);

private:
    GamesArrayRef* m_observed;
};

class GamesArray : public GamesArrayRef
{
public:
    static constexpr int InitialCapacity = 1000;
    // The default match word: bits 0-22 of a record's second word when there is none.
    static constexpr uint32_t DefaultMatchWord = 0x140401;

    explicit GamesArray(bool ownsTrees);
    ~GamesArray() override;
    GamesArray(const GamesArray&) = delete;
    GamesArray& operator=(const GamesArray&) = delete;

    const GamesArray& GetArray() const override { return *this; }
    GamesArray& GetArray() override { return *this; }
    const GamesObserverList& GetObservers() const override { return m_observers; }
    GamesObserverList& GetObservers() override { return m_observers; }

    bool OwnsTrees() const { return m_ownsTrees; }
    bool OverlayOff() const { return m_overlayOff; }
    void SetOverlayOff(bool off) { m_overlayOff = off; }
    int Capacity() const { return m_capacity; }
    int Count() const { return m_count; }
    int ShownCount() const { return m_shownCount; }
    bool IsValidIndex(int index) const { return index >= 0 && index < m_count; }
    // The entry at index; a null node (and a failure report) outside 0..Count()-1.
    Node At(int index) const;
    bool HasMatchRecords() const { return !m_match.empty(); }
    // Both words of an entry's match record; 0 without match records or outside the range.
    uint64_t MatchRecord(int index) const;
    uint32_t GetMatchWord(int index) const;

    void SetFilter(const GameFilter* filter) { m_filter = filter; }
    const GameFilter* Filter() const { return m_filter; }
    // Games equal under every sort key come in this order; without one, and among games it
    // does not hold, in the order they had before the sort.
    void SetGameOrder(const GameOrder* order) { m_order = order; }
    // Signed property numbers: positive ascending, negative descending.
    void SetSortKeys(const CellList& keys) { m_sortKeys.CopyFrom(keys); }
    const CellList& SortKeys() const { return m_sortKeys; }
    void SetUpdatesSuspended(bool suspended) { m_updatesSuspended = suspended; }
    uint32_t LibraryWord(int i) const { return m_library[i]; }
    void SetLibraryWord(int i, uint32_t value) { m_library[i] = value; }

    void Clear();
    void AddGame(Node root);
    void AddGameWithMatch(Node root, uint32_t word0, uint32_t word1);
    void AppendGames(const std::vector<Node>& games);
    // Stores a node into an existing entry, without notices; false (reported) outside the range.
    bool SetAt(int index, Node node);
    // False (reported) outside the range.
    bool DeleteGameAt(int index);
    // Indexes outside the range and repeated indexes are passed over (reported).
    void DeleteGames(const std::vector<int>& indexes, bool keepShownCount, bool deleteTrees);
    void ResetNodesBelow(Node node);
    int FindGame(Node node, bool amongAll, int hint) const;
    bool TestEntry(int index);
    void ApplyFilterAndSort();
    void Sort();
    // The key comparison of arrays that do not own their trees (match records and roots).
    int CompareEntries(int a, int b, int key) const;
    void CollectTagProperties(CellList& out) const;

    void NotifyGameChanged(int index);
    void NotifyGamesChanged();
    void NotifyCurrentChanged(int index);
    void NotifyNodeAdded(Node node, int flag);
    void NotifyGameInfoChanged(Node node, int flag);
    void NotifyNodeReset(Node node, int flag);
    void NotifyNodeChanged(Node node);
    bool IsGameSelected(int index);

private:
    void Reserve(int needed, int extra);
    void NotifyCount();
    void NotifyRange(int first, int last);
    struct SortValues;
    int CompareValues(Node rootA, uint64_t ra, Node rootB, uint64_t rb, int key) const;
    void ReadSortValues(int n, SortValues& out) const;
    // a and b are places before the sort; no two of them compare equal.
    int CompareForSort(const SortValues& values, int a, int b) const;
    void Exchange(int a, int b);
    void ResetLibraryBlock();

    bool m_ownsTrees;
    bool m_overlayOff = false;
    int m_capacity = 0;
    int m_count = 0;
    std::vector<NodeHandle> m_entries;
    std::vector<uint64_t> m_match;   // empty, or one record per allocated entry
    GamesObserverList m_observers;
    CellList m_sortKeys;
    int m_shownCount = 0;
    uint32_t m_library[13] = {};
    const GameFilter* m_filter = nullptr;
    const GameOrder* m_order = nullptr;
    bool m_updatesSuspended = false;
};

// The fields of a match record (GamesArray::MatchRecord): where the matched position was
// found in a game and which player the match columns name.
int MatchMoveNumberOf(uint64_t record);
// The point played at the match; NO_MOVE when the game has none there.
int MatchPointOf(uint64_t record);
// The game went elsewhere first, before it played the match's point.
bool MatchWentElsewhere(uint64_t record);
// The root property (PB or PW) holding the player that a match column (MatchPlayer or
// MatchOpponent) names.
int MatchColourProperty(uint64_t record, int column);

// Relays the notices of its current target to its own observers, so that they stay attached
// when the target changes.
class GamesArraySwitcher : public GamesArrayObserver
{
public:
    explicit GamesArraySwitcher(GamesArray& target);
    ~GamesArraySwitcher() override;

    const GamesArray& GetArray() const override { return *m_target; }
    GamesArray& GetArray() override { return *m_target; }
    const GamesObserverList& GetObservers() const override { return m_observers; }
    GamesObserverList& GetObservers() override { return m_observers; }
    void SetTarget(GamesArray& target);

    void OnGameChanged(int index) override;
    void OnGamesChanged(int first, int last) override;
    void OnCountChanged(int shownCount) override;
    void OnCurrentChanged(int index) override;
    bool IsSelected(int index) override;
    void OnNodeAdded(Node node, int flag) override;
    void OnGameInfoChanged(Node node, int flag) override;
    void OnNodeReset(Node node, int flag) override;
    void OnNodeDeleting(Node node, int index) override;
    void OnNodesDeleted() override;
    void OnNodeChanged(Node node) override;

private:
    GamesArray* m_target;
    GamesObserverList m_observers;
};

// Walks the nodes of the games of an array in a navigation direction, going on into the
// following (or, backwards, the previous) shown games when multiGame is set.
class GamesNodeIterator
{
public:
    GamesNodeIterator(GamesArray& array, int gameIndex, Node start, int direction, bool multiGame,
                      bool advanceAtOnce);
    void Next();
    bool More() const;
    Node Current() const { return m_current; }
    int CurrentGame() const { return m_currentGame; }

private:
    void StepGame(int delta);

    GamesArray& m_array;
    int m_startGame;
    Node m_start;
    int m_direction;
    bool m_multiGame;
    bool m_backwards;
    bool m_advanceAtOnce;
    bool m_atStart = true;
    int m_currentGame;
    Node m_current;
};
