// The table behind a players pane: one record per player name, the statistics of a group's
// games or the entries of a server's player list, sorted by keys and restricted by an
// optional player filter. Names are ids of the game-information text pool, the pool the game
// roots keep their names in, so a root's PB or PW index is the player's id as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/CellList.h"
#include "foundation/WideString.h"
#include "records/Node.h"

class GameInfoTranslations;
class PlayerArrayObserver;

struct PlayerRecord
{
    double marginSum = 0;
    double marginSquareSum = 0;
    char16_t info[16] = {};
    char text1[8] = {};
    char text2[8] = {};
    int games = 0;
    int wins = 0;
    int losses = 0;
    int decided = 0;
    int winsByResignation = 0;
    int lossesByResignation = 0;
    int dated = 0;
    int yearSum = 0;
    int number1 = -1;
    int number2 = -1;
    char rank[4] = {};
    char idle[4] = {};
    char flags[4] = {};

    int ColumnValue(int property) const;
    // False for property numbers outside 174-192.
    bool GetColumnText(int property, WideString& text) const;
    bool IsAvailable() const;
    bool IsLooking() const;
    int RankValue() const;
};

// Decides which players a list shows; it is given the player's position.
class PlayerFilter
{
public:
    virtual ~PlayerFilter() = default;
    virtual bool Accepts(const class PlayerArray& players, int position) const = 0;
};

class PlayerArray
{
public:
    explicit PlayerArray(GameInfoTranslations& textPool);
    PlayerArray(const PlayerArray&) = delete;
    PlayerArray& operator=(const PlayerArray&) = delete;

    int Count() const { return static_cast<int>(m_ids.size()); }
    int Shown() const { return m_shown; }
    const PlayerRecord& Record(int position) const { return m_records[position]; }
    int IdAt(int position) const { return m_ids[position]; }
    GameInfoTranslations& TextPool() const { return m_textPool; }

    void Clear(bool notify);
    // A row out of range gives the first player. Requires: Count() > 0.
    int SortedIndex(int row) const;
    WideString NameAt(int row) const;
    int ListPositionOf(int nameId) const;
    int FindPlayer(const WideString& name);
    int InsertPlayer(int nameId, bool filterNow, bool notify, const PlayerRecord& record);
    void RemovePlayer(int position, bool notify);
    bool RemovePlayerByName(const WideString& name);

    // Counts (or, removing, uncounts) the players of a game.
    void UpdateGame(Node root, bool remove, bool notify);
    void AddGames(const std::vector<Node>& roots, bool quiet);

    int SetServerPlayer(const WideString& name, const char* flags, const char* idle, const char* rank,
                        const WideString& info, const char* text1, const char* text2, int wins, int losses,
                        int number1, int number2, bool insertAndNotify);

    // Signed property numbers, first key first: positive ascending, negative descending.
    void SetSortKeys(const CellList& keys) { m_sortKeys.CopyFrom(keys); }
    const CellList& SortKeys() const { return m_sortKeys; }
    void SetFilter(const PlayerFilter* filter) { m_filter = filter; }
    void Sort();
    void ApplyFilter();
    void Refresh();
    void NotifyAll();
    void NotifyRowChanged(int row);
    bool IsSelected(int row);
    int FirstSelected();

    // Player (nameId, record) against the player at position: -1, 0 or 1.
    int Compare(int nameId, const PlayerRecord& record, int position, int column, bool ascending) const;
    // By the sort keys in order, then by name; 0 without keys.
    int CompareByKeys(int nameId, const PlayerRecord& record, int position) const;

    // Friends and ignore lists: names each followed by a tab; whole names only.
    bool IsFriend(const WideString& name) const { return OnList(m_friends, name); }
    bool IsIgnored(const WideString& name) const { return OnList(m_ignored, name); }
    void AddFriend(const WideString& name);
    void AddIgnored(const WideString& name);
    void RemoveFromLists(const WideString& name);
    const WideString& Friends() const { return m_friends; }
    const WideString& Ignored() const { return m_ignored; }

    // Observers join and leave through PlayerArrayObserver::Attach and Detach.
    std::vector<PlayerArrayObserver*>& Observers() { return m_observers; }

private:
    static bool OnList(const WideString& list, const WideString& name);
    static void RemoveFromList(WideString& list, const WideString& name);
    static void AddToList(WideString& list, const WideString& name);
    void Swap(int a, int b);
    // Writes the name id at position and keeps the index of positions by name id.
    void SetId(int position, int nameId);
    template <typename Call>
    void Tell(Call call)
    {
        for (PlayerArrayObserver* observer : std::vector<PlayerArrayObserver*>(m_observers))
            call(observer);
    }

    GameInfoTranslations& m_textPool;
    std::vector<int> m_ids;
    // The position of each name id in m_ids, -1 for none: finding a player costs O(1).
    std::vector<int> m_positionOfId;
    std::vector<PlayerRecord> m_records;
    int m_shown = 0;
    CellList m_sortKeys;
    std::vector<PlayerArrayObserver*> m_observers;
    const PlayerFilter* m_filter = nullptr;
    WideString m_friends;
    WideString m_ignored;
};

