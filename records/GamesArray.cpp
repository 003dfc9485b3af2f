// The games array with its filter, Shell sort and notices; the switcher and the node iterator.
#include "records/GamesArray.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "foundation/Failure.h"

namespace {

// 1, then 4^k + 3 x 2^(k-1) + 1.
const int64_t kGaps[] = {1, 8, 23, 77, 281, 1073, 4193, 16577, 65921, 262913, 1050113, 4197377,
                         16783361, 67121153, 268460033};

// Sort tests for exactly -1, so a difference such as -37 has to be cut down to -1, 0 or 1 before
// it is returned.
int Sign(long long d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// A signed field of a match record's first word.
int MatchField(uint64_t record, int shift, int bits)
{
    // Cuts the field out of the low 32 bits and reads it as two's complement. With 10 bits the
    // range is -512 to 511: a raw 1023 is at least 512, so it becomes 1023 - 1024 = -1.
    const int value = static_cast<int>((static_cast<uint32_t>(record) >> shift) & ((1u << bits) - 1));
    return value >= (1 << (bits - 1)) ? value - (1 << bits) : value;
}

// An observer stands in a list once at most, so it gets one notice per event and a single removal
// is enough to take it out.
void AddObserver(GamesObserverList& list, GamesArrayObserver* observer)
{
    if (std::find(list.begin(), list.end(), observer) == list.end())
        list.push_back(observer);
}

void RemoveObserver(GamesObserverList& list, GamesArrayObserver* observer)
{
    auto it = std::find(list.begin(), list.end(), observer);
    if (it != list.end())
        list.erase(it);
}

// The observed object is being destroyed: its observers forget it.
void ReleaseObservers(GamesObserverList& list)
{
    // This walks the list itself and not a copy, so ObservedGone must not add or remove observers
    // here.
    for (GamesArrayObserver* observer : list)
        observer->ObservedGone();
    list.clear();
}

// Notices go to a copy of the list: an observer may leave while it is told.
template <typename F>
void ForEachObserver(const GamesObserverList& list, F f)
{
    // An observer that joins during the round is not in the copy and hears nothing until the next
    // notice.
    GamesObserverList copy = list;
    for (GamesArrayObserver* observer : copy)
        f(observer);
}

} // namespace

// --- Match records

int MatchMoveNumberOf(uint64_t record) { return MatchField(record, 0, 11); }

int MatchPointOf(uint64_t record)
{
    // A record without a point holds 0 there.
    const int point = MatchField(record, 11, 10);
    return point == 0 ? NO_MOVE : point;
}

// Bit 21 lies just above the point field, which takes bits 11 to 20; the move number takes bits 0
// to 10 and a colour bit follows at 22.
bool MatchWentElsewhere(uint64_t record) { return (record >> 21) & 1; }

// Bit 54 is bit 22 of the second word. If the two bits agree, MatchPlayer gives true == true, so
// PB, and MatchOpponent gives true == false, so PW. If they differ, the two columns change places.
int MatchColourProperty(uint64_t record, int column)
{
    // The matched player is Black when the colour bits of the two words agree.
    const bool same = ((record >> 22) & 1) == ((record >> 54) & 1);
    const bool black = same == (column == Prop::MatchPlayer);
    return black ? Prop::PB : Prop::PW;
}

// --- GamesArrayObserver

GamesArrayObserver::GamesArrayObserver(GamesArrayRef& observed) : m_observed(&observed)
{
    AddObserver(observed.GetObservers(), this);
}

GamesArrayObserver::~GamesArrayObserver()
{
    if (m_observed)
        RemoveObserver(m_observed->GetObservers(), this);
}

// Leaves the old list before joining the new one, so the observer is never in two lists.
// Reattaching to the same object moves it to the end of that list.
void GamesArrayObserver::Reattach(GamesArrayRef& observed)
{
    if (m_observed)
        RemoveObserver(m_observed->GetObservers(), this);
    m_observed = &observed;
    AddObserver(observed.GetObservers(), this);
}

// --- GamesArray

GamesArray::GamesArray(bool ownsTrees) : m_ownsTrees(ownsTrees)
{
    // m_entries is kept as long as m_capacity and games are written by index; only the first
    // m_count slots hold games.
    m_capacity = InitialCapacity;
    m_entries.resize(static_cast<size_t>(m_capacity));
    ResetLibraryBlock();
}

GamesArray::~GamesArray()
{
    // Observers should have left; a notice to a half-destroyed owner is worse than none, so
    // those still here are only told to forget the array.
    ReleaseObservers(m_observers);
    // The observer list is empty by now, so the count notice that Clear sends reaches nobody.
    Clear();
}

void GamesArray::ResetLibraryBlock()
{
    // The mask clears the low 23 bits only, so the top nine bits of word 0 outlive a reset.
    m_library[0] = (m_library[0] & ~0x7FFFFFu) | DefaultMatchWord;
    for (int i = 1; i < 13; ++i)
        m_library[i] = 0;
}

// A bad index is reported and gives a null node, so a caller that is unsure of its index has to
// test the result.
Node GamesArray::At(int index) const
{
    if (!IsValidIndex(index))
    {
        MIVOREL_REPORT_FAILURE(false, "GamesArray::At");
        return Node();
    }
    return Node(m_entries[static_cast<size_t>(index)]);
}

// m_match stays empty until a game is added with a match record. Until then the answer is 0 for
// whatever index is given, and a bad one is not reported.
uint64_t GamesArray::MatchRecord(int index) const
{
    if (m_match.empty())
        return 0;
    if (!IsValidIndex(index))
    {
        MIVOREL_REPORT_FAILURE(false, "GamesArray::MatchRecord");
        return 0;
    }
    return m_match[static_cast<size_t>(index)];
}

// The second word is the upper half of the record. The default stands in only while the array has
// no records at all; once it has, a game added without one gives 0.
uint32_t GamesArray::GetMatchWord(int index) const
{
    if (m_match.empty())
        return DefaultMatchWord;
    return static_cast<uint32_t>(MatchRecord(index) >> 32);
}

// The parameter extra is a whole new capacity, not an increment, and must be no less than needed.
// AddGame passes capacity + 1000: a capacity of 500 grows to max(1000, 1500) = 1500, one of 4000
// to 8000. m_match grows along with m_entries, since both are written at the same index.
void GamesArray::Reserve(int needed, int extra)
{
    if (needed <= m_capacity)
        return;
    m_capacity = std::max(2 * m_capacity, extra);
    m_entries.resize(static_cast<size_t>(m_capacity));
    if (!m_match.empty())
        m_match.resize(static_cast<size_t>(m_capacity), 0);
}

void GamesArray::NotifyCount()
{
    // The number is fixed before the round, so every observer is told the same count even if one
    // of them changes the array.
    int shown = m_shownCount;
    ForEachObserver(m_observers, [shown](GamesArrayObserver* o) { o->OnCountChanged(shown); });
}

// Both ends are inclusive. An empty range arrives with last below first, such as 0 and -1, and
// observers have to accept that.
void GamesArray::NotifyRange(int first, int last)
{
    ForEachObserver(m_observers, [first, last](GamesArrayObserver* o) { o->OnGamesChanged(first, last); });
}

// An owning array deletes the tree of each entry, so no two of its entries may share one. The
// filter, the sort keys and the length of m_match stay as they are, so an array that had match
// records still carries them for games added later.
void GamesArray::Clear()
{
    if (m_ownsTrees)
        for (int i = 0; i < m_count; ++i)
            if (m_entries[static_cast<size_t>(i)] != 0)
                Node(m_entries[static_cast<size_t>(i)]).DeleteTree();
    m_count = 0;
    m_shownCount = 0;
    ResetLibraryBlock();
    NotifyCount();
}

// The game goes into the first free slot and TestEntry then brings it among the shown games if the
// filter lets it through. It is not sorted in, and a game the filter refuses causes no notice.
void GamesArray::AddGame(Node root)
{
    if (m_count == m_capacity)
        Reserve(m_count + 1, m_capacity + 1000);
    m_entries[static_cast<size_t>(m_count)] = root.Handle();
    // The slot may still hold the record of a game that was deleted or cleared.
    if (!m_match.empty())
        m_match[static_cast<size_t>(m_count)] = 0;
    ++m_count;
    int shown = m_shownCount;
    TestEntry(m_count - 1);
    if (m_shownCount != shown)
    {
        NotifyCount();
        NotifyRange(m_count - 1, m_count - 1);
    }
}

void GamesArray::AddGameWithMatch(Node root, uint32_t word0, uint32_t word1)
{
    if (m_count == m_capacity)
        Reserve(m_count + 1, m_capacity + 1000);
    // The first record creates the whole vector, at full capacity, so the games already in the
    // array get 0.
    if (m_match.empty())
        m_match.assign(static_cast<size_t>(m_capacity), 0);
    // The first word goes into the low half, where the move number and point are read, the second
    // into the high half that GetMatchWord returns. Record and entry must both be in place before
    // TestEntry, which may move them together.
    m_match[static_cast<size_t>(m_count)] = (static_cast<uint64_t>(word1) << 32) | word0;
    m_entries[static_cast<size_t>(m_count)] = root.Handle();
    ++m_count;
    int shown = m_shownCount;
    TestEntry(m_count - 1);
    if (m_shownCount != shown)
    {
        NotifyCount();
        NotifyRange(m_count - 1, m_count - 1);
    }
}

void GamesArray::AppendGames(const std::vector<Node>& games)
{
    int added = static_cast<int>(games.size());
    // The loop below writes without checking for room, so space for all the games is made first.
    if (m_count + added >= m_capacity)
        Reserve(m_count + added + 1, m_count + added + 1000);
    int oldCount = m_count;
    for (Node game : games)
    {
        m_entries[static_cast<size_t>(m_count)] = game.Handle();
        if (!m_match.empty())
            m_match[static_cast<size_t>(m_count)] = 0;
        ++m_count;
    }
    // While updates are suspended the new games lie behind the shown ones, untested and
    // unannounced, until ApplyFilterAndSort runs.
    if (m_updatesSuspended)
        return;
    ApplyFilterAndSort();
    NotifyCount();
    NotifyRange(oldCount, m_shownCount - 1);
}

// Only the handle is replaced: the old tree is not deleted, even by an owning array, and there is
// no filtering, sorting or notice.
bool GamesArray::SetAt(int index, Node node)
{
    if (!IsValidIndex(index))
    {
        MIVOREL_REPORT_FAILURE(false, "GamesArray::SetAt");
        return false;
    }
    m_entries[static_cast<size_t>(index)] = node.Handle();
    return true;
}

bool GamesArray::DeleteGameAt(int index)
{
    if (!IsValidIndex(index))
    {
        MIVOREL_REPORT_FAILURE(false, "GamesArray::DeleteGameAt");
        return false;
    }
    Node root = Node(m_entries[static_cast<size_t>(index)]).Root();
    // Sent before the tree is deleted, while observers can still read its nodes and the index
    // still names the game.
    ForEachObserver(m_observers, [root, index](GamesArrayObserver* o) { o->OnNodeDeleting(root, index); });
    if (m_ownsTrees)
        root.DeleteTree();
    auto first = m_entries.begin() + index;
    // Shifting, and not swapping in the last game, keeps the order and leaves the shown games in
    // one block at the front. With 5 games, 3 of them shown, deleting index 1 moves entries 2 to 4
    // down by one and leaves 2 shown.
    std::move(first + 1, m_entries.begin() + m_count, first);
    if (!m_match.empty())
        std::move(m_match.begin() + index + 1, m_match.begin() + m_count, m_match.begin() + index);
    --m_count;
    if (index < m_shownCount)
        --m_shownCount;
    NotifyCount();
    NotifyRange(index, m_shownCount - 1);
    // Closes what OnNodeDeleting opened; by now the entries and counts are final.
    ForEachObserver(m_observers, [](GamesArrayObserver* o) { o->OnNodesDeleted(); });
    return true;
}

// Deletes in two passes. The first tells the observers, deletes trees and marks the slots, the
// second closes the gaps, so each index keeps its meaning until the last tree is dealt with. With
// deleteTrees even an array that doesn't own its trees deletes them. With keepShownCount there is
// no filtering or sorting, and no count or range notice.
void GamesArray::DeleteGames(const std::vector<int>& indexes, bool keepShownCount, bool deleteTrees)
{
    std::vector<bool> doomed(static_cast<size_t>(m_count), false);
    int lowest = m_count;
    int removed = 0;
    for (int index : indexes)
    {
        // A repeated index would delete one tree twice.
        if (!IsValidIndex(index) || doomed[static_cast<size_t>(index)])
        {
            MIVOREL_REPORT_FAILURE(false, "GamesArray::DeleteGames");
            continue;
        }
        Node root = Node(m_entries[static_cast<size_t>(index)]).Root();
        ForEachObserver(m_observers, [root, index](GamesArrayObserver* o) { o->OnNodeDeleting(root, index); });
        if (m_ownsTrees || deleteTrees)
            root.DeleteTree();
        // Emptied at once, so that a FindGame call made during the notices for the next games
        // skips this one.
        m_entries[static_cast<size_t>(index)] = 0;
        doomed[static_cast<size_t>(index)] = true;
        lowest = std::min(lowest, index);
        ++removed;
    }
    // Entries below the lowest deleted one don't move. With 6 games and 1 and 3 deleted, entry 2
    // goes to 1, 4 to 2 and 5 to 3, and the count becomes 4. If nothing was deleted, lowest equals
    // m_count and the loop does not run.
    int to = lowest;
    for (int from = lowest; from < m_count; ++from)
    {
        if (doomed[static_cast<size_t>(from)])
            continue;
        m_entries[static_cast<size_t>(to)] = m_entries[static_cast<size_t>(from)];
        if (!m_match.empty())
            m_match[static_cast<size_t>(to)] = m_match[static_cast<size_t>(from)];
        ++to;
    }
    m_count -= removed;
    if (keepShownCount)
        m_shownCount = std::min(m_shownCount, m_count);
    else
    {
        ApplyFilterAndSort();
        NotifyCount();
        NotifyRange(lowest, m_shownCount - 1);
    }
    ForEachObserver(m_observers, [](GamesArrayObserver* o) { o->OnNodesDeleted(); });
}

// An entry may point at a node inside its game. Those at or below the given node fall back to
// their root first, so the observers told afterwards find no entry in that branch, unless the node
// is itself the root. Nothing is deleted here, and index -1 says that no game of the array is
// meant.
void GamesArray::ResetNodesBelow(Node node)
{
    for (int i = 0; i < m_count; ++i)
    {
        Node entry(m_entries[static_cast<size_t>(i)]);
        if (!entry.IsNull() && entry.IsAtOrBelow(node))
            m_entries[static_cast<size_t>(i)] = entry.Root().Handle();
    }
    ForEachObserver(m_observers, [node](GamesArrayObserver* o) { o->OnNodeDeleting(node, -1); });
    ForEachObserver(m_observers, [](GamesArrayObserver* o) { o->OnNodesDeleted(); });
}

// An entry that holds the very node wins over one that only belongs to the same game, and of the
// latter the first is taken. The hint is tried before the search and is accepted for the same game
// too, even if another entry holds the node itself. Hidden games are searched only with amongAll.
int GamesArray::FindGame(Node node, bool amongAll, int hint) const
{
    if (node.IsNull())
        return -1;
    int range = amongAll ? m_count : m_shownCount;
    Node root = node.Root();
    if (hint >= 0 && hint < range)
    {
        Node entry(m_entries[static_cast<size_t>(hint)]);
        if (entry == node || (!entry.IsNull() && entry.Root() == root))
            return hint;
    }
    int sameGame = -1;
    for (int i = 0; i < range; ++i)
    {
        Node entry(m_entries[static_cast<size_t>(i)]);
        if (entry.IsNull())
            continue;
        if (entry == node)
            return i;
        if (sameGame < 0 && entry.Root() == root)
            sameGame = i;
    }
    return sameGame;
}

// The record has to travel with its entry, or a game would show another game's match.
void GamesArray::Exchange(int a, int b)
{
    std::swap(m_entries[static_cast<size_t>(a)], m_entries[static_cast<size_t>(b)]);
    if (!m_match.empty())
        std::swap(m_match[static_cast<size_t>(a)], m_match[static_cast<size_t>(b)]);
}

// Keeps the rule that the shown games fill slots 0 to m_shownCount - 1 with the hidden ones behind
// them; index must not lie among the shown ones already. With 3 shown, a passing game at 5 changes
// places with slot 3 and 4 are shown. The result tells whether games changed places, not whether
// the game passed: at index 3 it would be shown and the result still false. Callers compare
// m_shownCount instead.
bool GamesArray::TestEntry(int index)
{
    if (!IsValidIndex(index))
        return false;
    if (m_filter && !m_filter->Passes(Node(m_entries[static_cast<size_t>(index)]).Root()))
        return false;
    bool exchanged = index != m_shownCount;
    if (exchanged)
        Exchange(index, m_shownCount);
    ++m_shownCount;
    return exchanged;
}

void GamesArray::ApplyFilterAndSort()
{
    if (m_filter)
    {
        // Rows before the first refused game stay where they are in this pass, so first is lowered
        // to that game's index, once, and the notice after the sort starts there.
        int first = m_shownCount;
        m_shownCount = 0;
        bool found = false;
        for (int i = 0; i < m_count; ++i)
        {
            // m_shownCount never exceeds i, so a passing game changes places only with itself or
            // with one already refused. If A of A, B, C is refused, the order goes to B, A, C and
            // then to B, C, A.
            int shown = m_shownCount;
            TestEntry(i);
            if (!found && i <= first && m_shownCount == shown)
            {
                first = i;
                found = true;
            }
        }
        NotifyCount();
        Sort();
        NotifyRange(first, m_shownCount - 1);
        return;
    }
    // Without a filter and with all games shown nothing is done, not even a sort; after a change
    // of sort keys alone Sort has to be called directly.
    if (m_shownCount == m_count)
        return;
    m_shownCount = m_count;
    NotifyCount();
    Sort();
}

int GamesArray::CompareEntries(int a, int b, int key) const
{
    return CompareValues(Node(m_entries[static_cast<size_t>(a)]).Root(), MatchRecord(a),
                         Node(m_entries[static_cast<size_t>(b)]).Root(), MatchRecord(b), key);
}

// The sign of the key gives the direction and its absolute value the property or match column. The
// match columns are read from the records, the others from the roots.
int GamesArray::CompareValues(Node rootA, uint64_t ra, Node rootB, uint64_t rb, int key) const
{
    int number = key > 0 ? key : -key;
    bool ascending = key > 0;
    switch (number)
    {
    case Prop::MatchMoveNumber:
    {
        int result = Sign(static_cast<long long>(MatchMoveNumberOf(ra)) - MatchMoveNumberOf(rb));
        return ascending ? result : -result;
    }
    case Prop::MatchPoint:
    {
        // Column-first order of the matched point; no point sorts as 381.
        auto pointKey = [](uint64_t r) {
            // With p = 20r + c the formula comes to 20c - r - 1, so c decides first and a higher r
            // sorts earlier. For p = 64, r is 3 and c is 4: 1280 - 1203 - 1 = 76. Doubling leaves
            // the lowest bit free for the elsewhere flag, so 76 becomes 152, or 153 if play went
            // elsewhere.
            const int p = MatchPointOf(r);
            long long k = p == NO_MOVE ? NO_MOVE : 20LL * p - 401LL * (p / 20) - 1;
            return 2 * k + (MatchWentElsewhere(r) ? 1 : 0);
        };
        int result = Sign(pointKey(ra) - pointKey(rb));
        return ascending ? result : -result;
    }
    case Prop::MatchPlayer:
    case Prop::MatchOpponent:
    {
        // The property is chosen for each game by itself, so the black player of one may be
        // compared with the white player of the other.
        return rootA.CompareProps(rootB, MatchColourProperty(ra, number), MatchColourProperty(rb, number), ascending);
    }
    default:
        return rootA.CompareByProp(rootB, number, ascending);
    }
}

// The shown games' roots, match records, sort-key values and places in the fixed order, read
// once before a sort: the comparisons of a Shell sort over many games would otherwise reach
// into every game's root record again and again.
struct GamesArray::SortValues
{
    int keyCount = 0;
    std::vector<Node> roots;
    std::vector<uint64_t> match;
    std::vector<RootSortValue> values;   // keyCount per game
    // A deque leaves its elements in place when it grows at the end, so a value may refer to a
    // string in it while more games are read.
    std::deque<WideString> owned;
    std::vector<uint64_t> places;        // empty without a fixed order
};

void GamesArray::ReadSortValues(int n, SortValues& out) const
{
    out.keyCount = m_sortKeys.Length();
    out.roots.resize(static_cast<size_t>(n));
    out.match.assign(static_cast<size_t>(n), 0);
    out.values.resize(static_cast<size_t>(n) * static_cast<size_t>(out.keyCount));
    for (int i = 0; i < n; ++i)
    {
        const Node root = Node(m_entries[static_cast<size_t>(i)]).Root();
        out.roots[static_cast<size_t>(i)] = root;
        out.match[static_cast<size_t>(i)] = MatchRecord(i);
        size_t slot = static_cast<size_t>(i) * static_cast<size_t>(out.keyCount);
        for (uint32_t key : m_sortKeys)
        {
            // The slot moves on before any key is skipped, so key k of game i is always at i *
            // keyCount + k, where CompareForSort looks for it.
            RootSortValue& value = out.values[slot++];
            int number = std::abs(static_cast<int>(key));
            // These two come from the match record and not from the root, so nothing is read here
            // and CompareForSort leaves them to CompareValues.
            if (!m_ownsTrees && (number == Prop::MatchMoveNumber || number == Prop::MatchPoint))
                continue;
            if (!m_ownsTrees && (number == Prop::MatchPlayer || number == Prop::MatchOpponent))
                number = MatchColourProperty(out.match[static_cast<size_t>(i)], number);
            root.ReadSortValue(number, value, out.owned);
        }
    }
    if (m_order)
        m_order->Places(out.roots, out.places);
}

// Goes through the keys in order until one tells the games apart. Both a and b are places from
// before the sort, not current positions.
int GamesArray::CompareForSort(const SortValues& values, int a, int b) const
{
    const size_t ia = static_cast<size_t>(a);
    const size_t ib = static_cast<size_t>(b);
    int k = 0;
    for (uint32_t key : m_sortKeys)
    {
        const int signedKey = static_cast<int>(key);
        const RootSortValue& x = values.values[ia * static_cast<size_t>(values.keyCount) + static_cast<size_t>(k)];
        const RootSortValue& y = values.values[ib * static_cast<size_t>(values.keyCount) + static_cast<size_t>(k)];
        ++k;
        int result;
        // Prepared values can be compared only if they come from the same property. A player
        // column may have been read as PB for one game and PW for the other, and then the slower
        // comparison decides.
        if (x.prepared && y.prepared && x.number == y.number)
            result = Node::CompareSortValues(x, y, signedKey > 0);
        else if (m_ownsTrees)
            result = values.roots[ia].CompareByProp(values.roots[ib], std::abs(signedKey), signedKey > 0);
        else
            result = CompareValues(values.roots[ia], values.match[ia], values.roots[ib], values.match[ib], signedKey);
        if (result != 0)
            return result;
    }
    // Equal under every key: the fixed order decides, then the order before the sort, so that
    // no two games compare equal and the rows never depend on how the sort moved them.
    if (!values.places.empty() && values.places[ia] != values.places[ib])
        return values.places[ia] < values.places[ib] ? -1 : 1;
    return Sign(a - b);
}

void GamesArray::Sort()
{
    int n = m_shownCount;
    // Stays n if no game moves, so the notice at the end covers the empty range n to n - 1.
    int moved = n;
    if (n > 1 && !m_sortKeys.IsEmpty())
    {
        SortValues values;
        ReadSortValues(n, values);
        // The games are sorted as their places before the sort; the entries follow at the end.
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        int gapIndex = 0;
        // Starts at the first gap above n / 9. For n = 100 that is 11, so 1 and 8 are passed and
        // the gaps used are 23, 8 and 1. Below 9 games only gap 1 is used, which is a plain
        // insertion sort.
        if (n / 9 > 0)
        {
            while (gapIndex + 1 < static_cast<int>(std::size(kGaps)) && kGaps[gapIndex] <= n / 9)
                ++gapIndex;
            while (gapIndex > 0 && kGaps[gapIndex] > n - 1)
                --gapIndex;
        }
        for (; gapIndex >= 0; --gapIndex)
        {
            int g = static_cast<int>(kGaps[gapIndex]);
            for (int i = g; i < n; ++i)
            {
                int t = order[static_cast<size_t>(i)];
                int j = i;
                // The game t is held out while games that sort after it move up by g, and it goes
                // into the slot left free.
                while (j >= g)
                {
                    size_t k = static_cast<size_t>(j - g);
                    if (CompareForSort(values, t, order[k]) != -1)
                        break;
                    order[static_cast<size_t>(j)] = order[k];
                    j -= g;
                }
                if (j != i)
                {
                    order[static_cast<size_t>(j)] = t;
                    // The slot t lands in is the lowest one this step writes, so rows below the
                    // smallest such slot are unchanged and need no notice.
                    moved = std::min(moved, j);
                }
            }
        }
        // The places in order refer to the state before the sort. Writing straight into m_entries
        // would overwrite handles still to be read, hence the copy; the records were already
        // copied by ReadSortValues.
        const std::vector<NodeHandle> entries(m_entries.begin(), m_entries.begin() + n);
        for (int i = 0; i < n; ++i)
        {
            const size_t from = static_cast<size_t>(order[static_cast<size_t>(i)]);
            m_entries[static_cast<size_t>(i)] = entries[from];
            if (!m_match.empty())
                m_match[static_cast<size_t>(i)] = values.match[from];
        }
    }
    NotifyRange(moved, m_shownCount - 1);
}

// Looks through the tag text of all games, hidden ones included, for words that end in a colon and
// are known as dynamic properties. In "foo:bar, baz" only "foo:" is looked up: "bar" is dropped at
// the comma, and "baz" ends without a colon.
void GamesArray::CollectTagProperties(CellList& out) const
{
    out.Clear();
    for (int i = 0; i < m_count; ++i)
    {
        Node entry(m_entries[static_cast<size_t>(i)]);
        if (entry.IsNull())
            continue;
        WideString tags;
        entry.Root().GetRootFieldText(Prop::T, tags);
        WideString word;
        for (int k = 0; k < tags.Length(); ++k)
        {
            char16_t c = tags[k];
            if (c == u':' && !word.IsEmpty())
            {
                // The colon is part of the name that is looked up.
                word += u':';
                int number = FindDynamicProperty(word);
                if (number != 0)
                    out.AddIfAbsent(static_cast<uint32_t>(number));
                word.Clear();
            }
            else if (IsBlankChar(c) || c == u',' || c == u';' || c == u'+')
                word.Clear();
            else
                word += c;
        }
    }
}

void GamesArray::NotifyGameChanged(int index)
{
    ForEachObserver(m_observers, [index](GamesArrayObserver* o) { o->OnGameChanged(index); });
}

// Reaches to the last game, hidden ones included, whereas Sort ends its range at the last shown
// one.
void GamesArray::NotifyGamesChanged() { NotifyRange(0, m_count - 1); }

void GamesArray::NotifyCurrentChanged(int index)
{
    ForEachObserver(m_observers, [index](GamesArrayObserver* o) { o->OnCurrentChanged(index); });
}

void GamesArray::NotifyNodeAdded(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnNodeAdded(node, flag); });
}

void GamesArray::NotifyGameInfoChanged(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnGameInfoChanged(node, flag); });
}

void GamesArray::NotifyNodeReset(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnNodeReset(node, flag); });
}

void GamesArray::NotifyNodeChanged(Node node)
{
    ForEachObserver(m_observers, [node](GamesArrayObserver* o) { o->OnNodeChanged(node); });
}

// The first observer that says yes settles it. This walks the live list, so IsSelected must not
// attach or detach anyone. A switcher in the list passes the question on to its own observers.
bool GamesArray::IsGameSelected(int index)
{
    for (GamesArrayObserver* observer : m_observers)
        if (observer->IsSelected(index))
            return true;
    return false;
}

// --- GamesArraySwitcher

GamesArraySwitcher::GamesArraySwitcher(GamesArray& target) : GamesArrayObserver(target), m_target(&target)
{
}

// The switcher's own observers are let go first; the base destructor then takes the switcher out
// of its target's list.
GamesArraySwitcher::~GamesArraySwitcher() { ReleaseObservers(m_observers); }

void GamesArraySwitcher::SetTarget(GamesArray& target)
{
    // The base follows the target, so that the switcher never stays in the list of an array
    // it no longer shows (which may be gone by the time the switcher is destroyed).
    Reattach(target);
    m_target = &target;
    // The switcher's observers stay attached and see the new target as new contents. With 3 shown
    // games each is told count 3, range 0 to 2 and current -1; with none, count 0 and range 0 to
    // -1, and nothing about the current game.
    int n = target.ShownCount();
    ForEachObserver(m_observers, [n](GamesArrayObserver* o) {
        o->OnCountChanged(n);
        o->OnGamesChanged(0, n - 1);
        if (n != 0)
            o->OnCurrentChanged(-1);
    });
}

// This and the handlers below pass each notice on with its indexes unchanged, as the switcher
// shows its target's rows one to one.
void GamesArraySwitcher::OnGameChanged(int index)
{
    ForEachObserver(m_observers, [index](GamesArrayObserver* o) { o->OnGameChanged(index); });
}

void GamesArraySwitcher::OnGamesChanged(int first, int last)
{
    ForEachObserver(m_observers, [first, last](GamesArrayObserver* o) { o->OnGamesChanged(first, last); });
}

void GamesArraySwitcher::OnCountChanged(int shownCount)
{
    ForEachObserver(m_observers, [shownCount](GamesArrayObserver* o) { o->OnCountChanged(shownCount); });
}

void GamesArraySwitcher::OnCurrentChanged(int index)
{
    ForEachObserver(m_observers, [index](GamesArrayObserver* o) { o->OnCurrentChanged(index); });
}

bool GamesArraySwitcher::IsSelected(int index)
{
    for (GamesArrayObserver* observer : m_observers)
        if (observer->IsSelected(index))
            return true;
    return false;
}

void GamesArraySwitcher::OnNodeAdded(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnNodeAdded(node, flag); });
}

void GamesArraySwitcher::OnGameInfoChanged(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnGameInfoChanged(node, flag); });
}

void GamesArraySwitcher::OnNodeReset(Node node, int flag)
{
    ForEachObserver(m_observers, [node, flag](GamesArrayObserver* o) { o->OnNodeReset(node, flag); });
}

// Passed on within the target's own notice, so these observers too hear of it before the array
// deletes the tree.
void GamesArraySwitcher::OnNodeDeleting(Node node, int index)
{
    ForEachObserver(m_observers, [node, index](GamesArrayObserver* o) { o->OnNodeDeleting(node, index); });
}

void GamesArraySwitcher::OnNodesDeleted()
{
    ForEachObserver(m_observers, [](GamesArrayObserver* o) { o->OnNodesDeleted(); });
}

void GamesArraySwitcher::OnNodeChanged(Node node)
{
    ForEachObserver(m_observers, [node](GamesArrayObserver* o) { o->OnNodeChanged(node); });
}

// --- GamesNodeIterator

GamesNodeIterator::GamesNodeIterator(GamesArray& array, int gameIndex, Node start, int direction,
                                     bool multiGame, bool advanceAtOnce)
    : m_array(array), m_startGame(gameIndex), m_start(start), m_direction(direction),
      m_multiGame(multiGame),
      m_backwards(direction == Direction::PrevPreorder || direction == Direction::PrevVariationsFirst),
      m_advanceAtOnce(advanceAtOnce), m_currentGame(gameIndex), m_current(start)
{
    // The index is taken only if that entry belongs to the start node's game. Otherwise the game
    // is searched for among the shown ones, and the start game may end up as -1.
    bool holdsStart = gameIndex >= 0 && array.IsValidIndex(gameIndex) &&
                      !start.IsNull() && array.At(gameIndex).Root() == start.Root();
    if (gameIndex != -1 && !holdsStart)
        ReportFailure(false, "GamesNodeIterator", "mwgame", __LINE__);
    if (!holdsStart)
    {
        m_startGame = array.FindGame(start, false, -1);
        m_currentGame = m_startGame;
    }
    // The walk then begins at the node after the start and is over when it gets back there,
    // without visiting the start itself.
    if (advanceAtOnce)
        Next();
}

void GamesNodeIterator::StepGame(int delta)
{
    int shown = m_array.ShownCount();
    if (!m_multiGame || shown == 0)
        return;
    // The remainder of a negative number is negative in C++, so shown is added and the remainder
    // taken again. From game 0 of 5 a step of -1 gives (-1 + 5) % 5 = 4.
    m_currentGame = ((m_currentGame + delta) % shown + shown) % shown;
    m_current = m_array.At(m_currentGame).Root();
}

// The game changes at a root, on different sides of the step. Backwards, the previous game's root
// is taken first and the step goes back from there; forwards, arriving at a root means the tree
// has been walked through, and the next game's root replaces it. Without m_multiGame StepGame does
// nothing and the walk stays in its tree.
void GamesNodeIterator::Next()
{
    if (m_current.IsNull())
        return;
    if (m_backwards)
    {
        if (m_current.Parent().IsNull())
            StepGame(-1);
        m_current = m_current.GetNodeInDirection(m_direction);
    }
    else
    {
        m_current = m_current.GetNodeInDirection(m_direction);
        if (!m_current.IsNull() && m_current.Parent().IsNull())
            StepGame(+1);
    }
    m_atStart = false;
}

bool GamesNodeIterator::More() const
{
    // Node and game must both be back at the start, as two entries may lie in the same tree.
    // Unless the walk advanced at once, m_atStart lets the start node itself be visited; the first
    // step clears it.
    return m_current != m_start || m_currentGame != m_startGame || (!m_advanceAtOnce && m_atStart);
}
