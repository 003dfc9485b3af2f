// Games arrays: growth, filtering, sorting, notices, deletion, finding games; the switcher,
// the node iterator and the text criterion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "RecordsTestSupport.h"
#include "foundation/Failure.h"
#include "records/GamesArray.h"
#include "records/PropertyValues.h"
#include "records/SearchCriteria.h"

namespace {

// Writes every notice it hears as a short line.
class RecordingObserver : public GamesArrayObserver
{
public:
    // The notices kept are text lines such as "games 5 7"; node arguments are dropped and only
    // indexes, counts and flags survive, so a test compares plain strings and never touches a node
    // that is being deleted.
    explicit RecordingObserver(GamesArrayRef& observed) : GamesArrayObserver(observed) {}

    void OnGameChanged(int index) override { Log("game", index); }
    void OnGamesChanged(int first, int last) override { Log("games", first, last); }
    void OnCountChanged(int shownCount) override { Log("count", shownCount); }
    void OnCurrentChanged(int index) override { Log("current", index); }
    // This is a question, not a notice: it is answered from selected and leaves no line in the
    // log. The initial -1 matches no entry index, so nothing is selected until a test sets it.
    bool IsSelected(int index) override { return index == selected; }
    void OnNodeAdded(Node, int flag) override { Log("added", flag); }
    void OnGameInfoChanged(Node, int flag) override { Log("info", flag); }
    void OnNodeReset(Node, int flag) override { Log("reset", flag); }
    void OnNodeDeleting(Node, int index) override { Log("deleting", index); }
    void OnNodesDeleted() override { notices.push_back("deleted"); }
    void OnNodeChanged(Node) override { notices.push_back("changed"); }

    // Compares whole lines, so "count 8" is not found in "count 80". It tells nothing about order
    // or repetition; tests that care about those look at notices directly.
    bool Heard(const std::string& notice) const
    {
        return std::find(notices.begin(), notices.end(), notice) != notices.end();
    }

    std::vector<std::string> notices;
    int selected = -1;

private:
    void Log(const char* name, int a) { notices.push_back(std::string(name) + " " + std::to_string(a)); }
    void Log(const char* name, int a, int b)
    {
        notices.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

// The tree returned has no owner yet. It must go into an array that owns its games, or the test
// must end it with DeleteTree. HA is set even when the handicap is 0.
Node Game(const char* black, int handicap = 0)
{
    Node root = Node::NewRoot();
    root.SetTextProp(Prop::PB, W(black));
    root.SetIntProp(Prop::HA, handicap);
    return root;
}

// Goes through Root(), so it also works for an entry that is a node further down. Characters are
// narrowed one by one, which suits only the ASCII names used here.
std::string Black(Node node)
{
    WideString name;
    node.Root().GetTextProp(Prop::PB, name);
    std::string text;
    for (int i = 0; i < name.Length(); ++i)
        text += static_cast<char>(name[i]);
    return text;
}

// A blank follows each name, the last one too, which is why the expected strings end in a blank.
// The caller chooses n, so entries hidden behind the shown ones can be left out.
std::string Names(const GamesArray& array, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += Black(array.At(i)) + " ";
    return text;
}

class HandicapFilter : public GameFilter
{
public:
    bool Passes(Node root) const override { return root.GetIntProp(Prop::HA) >= 2; }
};

// Call this before the step under test: an error left over from an earlier step would otherwise
// let FailureReported succeed for the wrong reason.
void DrainFailures()
{
    while (TakePendingError())
    {
    }
}

// Empties the queue even after a match is found, so a second call sees only failures raised since
// the first. The text is looked for anywhere in the message.
bool FailureReported(const char* text)
{
    bool found = false;
    while (auto error = TakePendingError())
    {
        std::string message;
        for (int i = 0; i < error->text.Length(); ++i)
            message += static_cast<char>(error->text[i]);
        found = found || message.find(text) != std::string::npos;
    }
    return found;
}

} // namespace

TEST(GamesArray, CapacityGrowsByDoublingAtLeastAThousand)
{
    GamesArray array(true);
    EXPECT_EQ(array.Capacity(), 1000);
    for (int i = 0; i < 1000; ++i)
        array.AddGame(Node::NewRoot());
    // Exactly 1000 games fill the first allocation without growing it; the 1001st doubles it to
    // 2000.
    EXPECT_EQ(array.Capacity(), 1000);
    array.AddGame(Node::NewRoot());
    EXPECT_EQ(array.Capacity(), 2000);

    GamesArray other(true);
    for (int i = 0; i < 1000; ++i)
        other.AddGame(Node::NewRoot());
    std::vector<Node> more;
    for (int i = 0; i < 5000; ++i)
        more.push_back(Node::NewRoot());
    other.AppendGames(more);
    // The array was full at 1000 and the batch brings the need to 6000, which one doubling to 2000
    // could not hold. The expected capacity is 1000 above that need.
    EXPECT_EQ(other.Capacity(), 7000);
    EXPECT_EQ(other.Count(), 6000);
    EXPECT_EQ(other.ShownCount(), 6000);
}

TEST(GamesArray, AppendingFiltersSortsAndTells)
{
    GamesArray array(true);
    CellList keys;
    keys.Append(static_cast<uint32_t>(Prop::PB));
    array.SetSortKeys(keys);
    for (const char* name : {"e", "c", "a", "d", "b"})
        array.AddGame(Game(name));
    array.Sort();
    EXPECT_EQ(Names(array, 5), "a b c d e ");
    RecordingObserver observer(array);
    // No Sort() follows: appending by itself has to put the games in key order, so aa lands at
    // index 1, bb at 3 and f at 7.
    array.AppendGames({Game("bb"), Game("aa"), Game("f")});
    EXPECT_EQ(array.ShownCount(), 8);
    EXPECT_EQ(Names(array, 8), "a aa b bb c d e f ");
    EXPECT_TRUE(observer.Heard("count 8"));
    // Five games were shown before, so this range names the three places added at the end, 5 to 7,
    // not the places the new games take after sorting.
    EXPECT_TRUE(observer.Heard("games 5 7"));

    HandicapFilter filter;
    // The array gets the filter's address. The filter is declared after the array and so is
    // destroyed before it; the test takes it out again with SetFilter(nullptr).
    array.SetFilter(&filter);
    // Both indexes refer to the order a aa b bb, so the handicaps must be set before the filter is
    // applied and the entries move.
    array.At(3).SetIntProp(Prop::HA, 2); // bb
    array.At(0).SetIntProp(Prop::HA, 3); // a
    array.ApplyFilterAndSort();
    EXPECT_EQ(array.ShownCount(), 2);
    EXPECT_EQ(Names(array, 2), "a bb ");
    EXPECT_EQ(array.Count(), 8) << "hidden games stay behind the shown ones";
    // Handicap 9 passes the filter, so z joins the shown games at index 2, ahead of the six hidden
    // ones, and not at the end of the nine entries.
    array.AddGame(Game("z", 9));
    EXPECT_EQ(array.ShownCount(), 3);
    EXPECT_EQ(Black(array.At(2)), "z");
    array.SetFilter(nullptr);
    array.ApplyFilterAndSort();
    EXPECT_EQ(array.ShownCount(), 9);
}

TEST(GamesArray, SortingByTwoKeysWithMissingValues)
{
    GamesArray array(true);
    CellList keys;
    keys.Append(static_cast<uint32_t>(Prop::HA));
    // A negative key means descending order for that property; the handicap before it stays
    // ascending and decides first.
    keys.Append(static_cast<uint32_t>(-Prop::PB));
    array.SetSortKeys(keys);
    const int n = 100;
    for (int i = 0; i < n; ++i)
    {
        Node root = Node::NewRoot();
        // Every seventh game has no name. For the others i * 37 % 100 yields each number at most
        // once, since 37 and 100 share no factor, so names never tie, while the three handicaps
        // tie constantly and leave the order to the second key.
        if (i % 7 != 0)
            root.SetTextProp(Prop::PB, W(("p" + std::to_string(i * 37 % 100)).c_str()));
        root.SetIntProp(Prop::HA, i % 3);
        array.AddGame(root);
    }
    RecordingObserver observer(array);
    array.Sort();
    for (int i = 1; i < n; ++i)
    {
        Node a = array.At(i - 1), b = array.At(i);
        EXPECT_LE(a.CompareByKeys(b, keys), 0) << i;
        int ha = a.GetIntProp(Prop::HA), hb = b.GetIntProp(Prop::HA);
        if (ha == hb && !a.HasProp(Prop::PB))
        {
            EXPECT_FALSE(b.HasProp(Prop::PB)) << "descending keys put games without the value last";
        }
    }
    // Must be an ASSERT: calling back() on an empty vector is undefined, so the test has to stop
    // here if nothing was heard.
    ASSERT_FALSE(observer.notices.empty());
    EXPECT_EQ(observer.notices.back().substr(0, 6), "games ");
}

// The order the list gives: a Shell sort over these gaps, moving an entry down only past
// entries that compare greater, each comparison going back to the games. Values that compare
// equal to everything (unreadable texts) keep the order this gives.
std::vector<Node> ReferenceOrder(std::vector<Node> entries, std::vector<uint64_t> match,
                                 const std::function<int(Node, uint64_t, Node, uint64_t)>& compare)
{
    // The starting gap is the first one above n / 9. For 1500 entries n / 9 is 166, so the index
    // moves past 1, 8, 23 and 77 and stops at 281; the passes then use 281, 77, 23, 8 and 1.
    const int64_t gaps[] = {1, 8, 23, 77, 281, 1073, 4193};
    const int n = static_cast<int>(entries.size());
    int gapIndex = 0;
    while (gapIndex + 1 < 7 && gaps[gapIndex] <= n / 9)
        ++gapIndex;
    while (gapIndex > 0 && gaps[gapIndex] > n - 1)
        --gapIndex;
    for (; gapIndex >= 0; --gapIndex)
    {
        const int g = static_cast<int>(gaps[gapIndex]);
        for (int i = g; i < n; ++i)
        {
            // The entry and its match value are lifted out together and shifted together below;
            // moving only one of them would pair a game with another game's record.
            Node t = entries[static_cast<size_t>(i)];
            uint64_t tm = match[static_cast<size_t>(i)];
            int j = i;
            for (; j >= g; j -= g)
            {
                const size_t k = static_cast<size_t>(j - g);
                // Only exactly -1 moves the entry on, so compare must return -1, 0 or 1; any other
                // negative number would end the pass early. A tie also stops here.
                if (compare(t, tm, entries[k], match[k]) != -1)
                    break;
                entries[static_cast<size_t>(j)] = entries[k];
                match[static_cast<size_t>(j)] = match[k];
            }
            entries[static_cast<size_t>(j)] = t;
            match[static_cast<size_t>(j)] = tm;
        }
    }
    return entries;
}

// Games drawn from small sets of values, so that most keys tie often: names differing in case
// only, missing and numeric names, results of every kind, dates with and without a day, tags,
// and now and then the node below the root as the entry.
std::vector<Node> VariedGames(int n)
{
    const char* names[] = {"abe", "Abe", "cho", "Cho Chikun", "", "b", "10", "9", "Z"};
    const char* dates[] = {"2001-05-01", "2001", "1999-12", "", "2001-05-01,02", "10", "9"};
    const char* games[] = {"Game 2", "Game 10", "game 2", "", "Final"};
    const char* results[] = {"B+R", "W+3.5", "B+0.5", "Draw", "?", "W+T", "Void", "B+12", "0", "", "W+R"};
    const char* tags[] = {"Era: Meiji", "Era:Showa, Style: fast", "", "Style:slow"};
    // The fixed seed gives the same games in each run. The C++ standard fixes the output of
    // mt19937, and taking remainders avoids the library distributions, whose results may differ
    // between implementations.
    std::mt19937 random(2024);
    // The reference parameter keeps the array type; taken by value the array would decay to a
    // pointer and std::size would not compile.
    auto pick = [&random](const auto& values) { return values[random() % std::size(values)]; };
    std::vector<Node> entries;
    for (int i = 0; i < n; ++i)
    {
        Node root = Node::NewRoot();
        // About one game in five gets no PB at all, which is a different case from the empty name
        // that pick may choose.
        if (random() % 5 != 0)
            root.SetTextProp(Prop::PB, W(pick(names)));
        if (random() % 4 != 0)
            root.SetTextProp(Prop::PW, W(pick(names)));
        root.SetTextProp(Prop::DT, W(pick(dates)));
        root.SetTextProp(Prop::GN, W(pick(games)));
        root.SetTextProp(Prop::RE, W(pick(results)));
        root.SetTextProp(Prop::T, W(pick(tags)));
        root.SetIntProp(Prop::HA, static_cast<int>(random() % 3));
        // About one entry in six is a child without properties of its own, so a comparison that
        // forgot to go to the root would find no values there.
        entries.push_back(random() % 6 == 0 ? root.NewChild(false) : root);
    }
    return entries;
}

std::vector<Node> Shown(const GamesArray& array)
{
    std::vector<Node> shown;
    for (int i = 0; i < array.ShownCount(); ++i)
        shown.push_back(array.At(i));
    return shown;
}

// A negative key is stored as its 32-bit wraparound, and casting the cell back to int restores it,
// so -Prop::PB survives the trip through the list.
CellList Keys(std::initializer_list<int> keys)
{
    CellList list;
    for (int key : keys)
        list.Append(static_cast<uint32_t>(key));
    return list;
}

// The orders a sort by one text key gives: a leading number (after blanks and a sign) is
// compared as a number, and the texts where both numbers are equal or either is missing;
// ranks and results have orders of their own. Games without the value come first.
TEST(GamesArray, SortOrdersTextKeysByLeadingNumberThenText)
{
    struct Case
    {
        int key;
        std::vector<const char*> values; // nullptr: the game lacks the property
        const char* ascending;
    };
    // In the DT row 0012 counts as 12 and stands between 10 and 1850. The dates 2001, 2001-05 and
    // 2001-5 all lead with 2001, so their text decides, and 2001-05 precedes 2001-5 because 0
    // sorts before 5. In the RO row 1e3 leads with 1, not 1000, and 03 and 3 tie as numbers.
    // Results run from White's wins through the draw to Black's, then Void and the unknown result.
    const Case cases[] = {
        {Prop::DT,
         {"2001-05-01", "1999-12", "2001", nullptr, "2001-05-01,02", "10", "9", " 1850", "ca. 1850", "-5",
          "1850?", "2001-5", "0012", "Spring 2001", "2001-05", "99999999999999", "1999-12-31,2000-01-01"},
         "- | -5 | 9 | 10 | 0012 |  1850 | 1850? | 1999-12 | 1999-12-31,2000-01-01 | 2001 | 2001-05 | 2001-05-01 | "
         "2001-05-01,02 | 2001-5 | 99999999999999 | Spring 2001 | ca. 1850"},
        {Prop::RO, {"10", "2", "Final", "3 (replay)", "3", "03", "-1", "+4", "12a", "1e3"},
         "+4 | -1 | 1e3 | 2 | 03 | 3 | 3 (replay) | 10 | 12a | Final"},
        {Prop::GN, {"Game 2", "Game 10", "game 2", "Final", "2 Kisei", "10 Kisei", " 7"},
         "2 Kisei |  7 | 10 Kisei | Final | Game 10 | Game 2 | game 2"},
        {Prop::EV, {"45th Honinbo", "5th Honinbo", "Honinbo", "45th Meijin", "  45th Kisei", "4-5"},
         "4-5 | 5th Honinbo |   45th Kisei | 45th Honinbo | 45th Meijin | Honinbo"},
        {Prop::BR, {"9p", "1d", "30k", "5k", "2d", "6d", "12k", "3p"}, "30k | 12k | 5k | 1d | 2d | 6d | 3p | 9p"},
        {Prop::RE, {"B+R", "W+3.5", "B+0.5", "Draw", "?", "W+T", "Void", "B+12", "W+R"},
         "W+T | W+R | W+3.5 | Draw | B+0.5 | B+12 | B+R | Void | ?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        GamesArray array(true);
        for (const char* value : c.values)
        {
            Node root = Node::NewRoot();
            if (value)
                root.SetTextProp(c.key, W(value));
            array.AddGame(root);
        }
        // Joins the shown values into one string with "-" for a missing property. The reversed
        // form lets a descending sort be checked against the same expected text.
        auto order = [&array, &c](bool reversed) {
            std::vector<std::string> shown;
            for (int i = 0; i < array.ShownCount(); ++i)
            {
                WideString value;
                std::string text = array.At(i).GetTextProp(c.key, value) ? "" : "-";
                for (int k = 0; k < value.Length(); ++k)
                    text += static_cast<char>(value[k]);
                shown.push_back(text);
            }
            if (reversed)
                std::reverse(shown.begin(), shown.end());
            std::string joined;
            for (const std::string& text : shown)
                joined += (joined.empty() ? "" : " | ") + text;
            return joined;
        };
        array.SetSortKeys(Keys({c.key}));
        array.Sort();
        EXPECT_EQ(order(false), c.ascending);
        // The check by reversal works only because no two values in a row compare equal: tied
        // games would keep their earlier order in both directions, and the reversed string would
        // differ.
        array.SetSortKeys(Keys({-c.key}));
        array.Sort();
        EXPECT_EQ(order(true), c.ascending) << "descending is the ascending order reversed";
    }
}

TEST(GamesArray, SortGivesTheOrderOfTheShellSortOverTheGamesThemselves)
{
    const std::vector<Node> entries = VariedGames(1500);
    GamesArray owning(true);
    owning.AppendGames(entries);
    CellList tagList;
    owning.CollectTagProperties(tagList);
    // The tag's key is not a constant but is assigned at run time, so it has to be asked from the
    // array; without tags First() would have nothing to give.
    ASSERT_GE(tagList.Length(), 2);
    const int tag = static_cast<int>(tagList.First());
    const std::vector<CellList> keySets = {
        Keys({Prop::PB}), Keys({-Prop::PB}), Keys({Prop::PB, -Prop::DT}), Keys({Prop::RE}),
        Keys({-Prop::Score, Prop::GN}), Keys({Prop::Winner}), Keys({Prop::Loser, Prop::HA}),
        Keys({-Prop::HA, Prop::PW, Prop::DT}), Keys({Prop::GN}), Keys({tag, -Prop::PB}),
        Keys({Prop::MarkColumn, Prop::PW})};
    // Games equal under every key keep the order they had before the sort.
    std::unordered_map<NodeHandle, int> places;
    // In an assignment the right side is evaluated first (since C++17), so size() is read before
    // operator[] inserts the new handle: the first entry gets place 0, the second 1.
    for (Node entry : entries)
        places[entry.Handle()] = static_cast<int>(places.size());
    // Yields exactly -1, 0 or 1, as ReferenceOrder requires. It is 0 only for an entry compared
    // with itself, so ties under the keys have one definite order.
    const auto byPlace = [&places](Node a, Node b) {
        const int x = places.at(a.Handle());
        const int y = places.at(b.Handle());
        return (x > y) - (x < y);
    };
    const std::vector<uint64_t> noMatch(entries.size(), 0);
    for (const CellList& keys : keySets)
    {
        // Puts the entries back in their first order before each sort. Otherwise ties would follow
        // the previous key set's result, while the reference breaks them by the original places.
        for (int i = 0; i < owning.Count(); ++i)
            owning.SetAt(i, entries[static_cast<size_t>(i)]);
        owning.SetSortKeys(keys);
        owning.Sort();
        // Keys are compared on the roots, because an entry may be a child node, but ties are
        // broken on the entries themselves, whose handles are the ones in places.
        const std::vector<Node> expected = ReferenceOrder(entries, noMatch, [&](Node a, uint64_t, Node b, uint64_t) {
            const int result = a.Root().CompareByKeys(b.Root(), keys);
            return result != 0 ? result : byPlace(a, b);
        });
        EXPECT_TRUE(Shown(owning) == expected) << "first key " << static_cast<int>(keys.First());
    }

    // An array of match results compares through its match records for the match columns.
    std::mt19937 random(77);
    GamesArray unsorted(false);
    std::vector<uint64_t> records;
    for (Node entry : entries)
    {
        const uint32_t word0 = static_cast<uint32_t>(random() & 0x7FFFFF);
        const uint32_t word1 = static_cast<uint32_t>(random() & 0x400000);
        // This array is never sorted, so index i keeps holding entries[i] with records[i]. The
        // comparison below relies on that to turn a place into an index.
        unsorted.AddGameWithMatch(entry, word0, word1);
        // The second word is the upper half of the record: words 5 and 0x400000 give
        // 0x0040000000000005. Casting the record to 32 bits gives back the first word, and
        // shifting by 32 the second.
        records.push_back((static_cast<uint64_t>(word1) << 32) | word0);
    }
    const std::vector<CellList> matchKeySets = {
        Keys({Prop::MatchMoveNumber}), Keys({Prop::MatchPoint, Prop::PB}), Keys({Prop::MatchPlayer}),
        Keys({-Prop::MatchOpponent, Prop::DT}), Keys({Prop::PW, -Prop::MatchMoveNumber})};
    for (const CellList& keys : matchKeySets)
    {
        // A new array for each key set, since both the games and their match records have to start
        // in the first order and SetAt takes only a node.
        GamesArray matches(false);
        for (size_t i = 0; i < entries.size(); ++i)
            matches.AddGameWithMatch(entries[i], static_cast<uint32_t>(records[i]), static_cast<uint32_t>(records[i] >> 32));
        matches.SetSortKeys(keys);
        matches.Sort();
        // The unsorted twin answers the key comparison for the games by their first places.
        std::vector<Node> expected = ReferenceOrder(entries, records, [&](Node a, uint64_t ra, Node b, uint64_t rb) {
            const int x = places.at(a.Handle());
            const int y = places.at(b.Handle());
            // Checks the reference itself: the record that travelled with the game through
            // ReferenceOrder must still be the one stored at the game's first place.
            EXPECT_EQ(unsorted.MatchRecord(x), ra);
            EXPECT_EQ(unsorted.MatchRecord(y), rb);
            // The first key that tells the games apart decides; later keys are asked only on a
            // tie, and the original place last.
            for (uint32_t key : keys)
                if (int result = unsorted.CompareEntries(x, y, static_cast<int>(key)); result != 0)
                    return result;
            return byPlace(a, b);
        });
        EXPECT_TRUE(Shown(matches) == expected) << "first key " << static_cast<int>(keys.First());
    }
}

TEST(GamesArray, DeletingGamesKeepsOrderAndMatchRecords)
{
    GamesArray array(false);
    std::vector<Node> roots;
    for (int i = 0; i < 10; ++i)
    {
        roots.push_back(Game(std::to_string(i).c_str()));
        array.AddGameWithMatch(roots.back(), static_cast<uint32_t>(i), static_cast<uint32_t>(100 + i));
    }
    RecordingObserver observer(array);
    array.DeleteGames({5, 2}, true, false);
    EXPECT_EQ(array.Count(), 8);
    EXPECT_EQ(Names(array, 8), "0 1 3 4 6 7 8 9 ");
    // Game 3 moved down to index 2 and must have brought its second word along, 100 + 3. Likewise
    // index 7 now holds game 9, whose first word is 9.
    EXPECT_EQ(array.GetMatchWord(2), 103u);
    EXPECT_EQ(array.MatchRecord(7) & 0xFFFFFFFF, 9u);
    ASSERT_GE(observer.notices.size(), 3u);
    EXPECT_EQ(observer.notices[0], "deleting 5");
    EXPECT_EQ(observer.notices[1], "deleting 2");
    EXPECT_EQ(observer.notices.back(), "deleted");

    // Repeated and foreign indexes are passed over, never deleted twice.
    DrainFailures();
    // Index 1 counts once although it is given twice, and 50 lies outside the eight entries, so
    // exactly one game goes and a failure is reported.
    array.DeleteGames({1, 1, 50}, true, true);
    EXPECT_EQ(array.Count(), 7);
    EXPECT_TRUE(FailureReported("GamesArray::DeleteGames"));
    // Index 1 held game 1, and this call, with its last argument true, deleted the tree too. The
    // handle is cleared so that the cleanup loop does not delete it again. Games 5 and 2 were
    // removed with false there, and their trees are still to be deleted.
    roots[1] = Node();

    observer.notices.clear();
    EXPECT_TRUE(array.DeleteGameAt(0));
    EXPECT_EQ(Names(array, 6), "3 4 6 7 8 9 ");
    EXPECT_EQ(observer.notices.front(), "deleting 0");
    EXPECT_TRUE(observer.Heard("count 6"));
    // The array does not own its games, so the trees taken out of it and those still in it are
    // deleted here.
    for (Node root : roots)
        if (!root.IsNull())
            root.DeleteTree();
}

TEST(GamesArray, IndexesOutsideTheEntriesAreRefused)
{
    GamesArray array(true);
    array.AddGame(Game("only"));
    DrainFailures();
    Node stray = Game("stray");
    // Index 1 equals the count: SetAt replaces an entry and never appends. As the array refuses
    // stray, the test keeps the duty of deleting it.
    EXPECT_FALSE(array.SetAt(1, stray));
    EXPECT_FALSE(array.SetAt(-1, stray));
    // Also clears the queue, so the next check can only be met by a failure from DeleteGameAt.
    EXPECT_TRUE(FailureReported("GamesArray::SetAt"));
    EXPECT_FALSE(array.DeleteGameAt(1));
    EXPECT_FALSE(array.DeleteGameAt(-3));
    EXPECT_TRUE(FailureReported("GamesArray::DeleteGameAt"));
    EXPECT_EQ(array.Count(), 1);
    // Reading outside the entries gives a null node, which callers can test for.
    EXPECT_TRUE(array.At(5).IsNull());
    stray.DeleteTree();
    EXPECT_TRUE(array.SetAt(0, array.At(0)));
}

TEST(GamesArray, FindingGames)
{
    // Two entries of one game: the array must not own the trees.
    GamesArray array(false);
    Node first = BuildTree("aa bb cc");
    Node second = BuildTree("dd");
    array.AddGame(first);
    array.AddGame(second);
    Node deep = first.FirstChild().FirstChild();
    array.AddGame(deep);
    EXPECT_EQ(array.FindGame(deep, true, -1), 2) << "an exact entry wins over an earlier one of its game";
    // This node is no entry itself, and entries 0 and 2 both belong to its game; the first of them
    // is returned.
    EXPECT_EQ(array.FindGame(first.FirstChild(), true, -1), 0);
    EXPECT_EQ(array.FindGame(deep, true, 0), 0) << "a hint holding the same game is taken";
    // The hint 7 is outside the three entries, so it is ignored and the search finds the game at
    // 1.
    EXPECT_EQ(array.FindGame(second.FirstChild(), true, 7), 1);
    Node outside = Node::NewRoot();
    EXPECT_EQ(array.FindGame(outside, true, -1), -1);
    outside.DeleteTree();

    // Entry 2 lies below the node given, so it falls back to the root of its game. This is what
    // keeps an entry valid when the branch holding it is about to go.
    array.ResetNodesBelow(first.FirstChild());
    EXPECT_EQ(array.At(2), first);
    // The entries are dropped before the trees, so the array never holds nodes that have been
    // deleted.
    array.Clear();
    first.DeleteTree();
    second.DeleteTree();
}

TEST(GamesArray, TagPropertiesInOrderOfFirstUse)
{
    GamesArray array(true);
    Node a = Node::NewRoot();
    a.SetTextProp(Prop::T, W("Era: Meiji, Style:fast"));
    Node b = Node::NewRoot();
    // This game names Style before Era, yet the expected order stays Era, Style, because the first
    // game used them that way. The blank after the colon makes no difference to the tag's name,
    // and the colon is part of it.
    b.SetTextProp(Prop::T, W("Style: slow +Era:x"));
    array.AddGame(a);
    array.AddGame(b);
    CellList tags;
    array.CollectTagProperties(tags);
    ASSERT_EQ(tags.Length(), 2);
    WideString name;
    DynamicPropertyName(static_cast<int>(tags.First()), name);
    EXPECT_EQ(name, W("Era:"));
    DynamicPropertyName(static_cast<int>(tags.Last()), name);
    EXPECT_EQ(name, W("Style:"));
}

TEST(GamesArraySwitcher, RelaysNoticesAndFollowsItsTarget)
{
    GamesArray first(true), second(true);
    for (int i = 0; i < 3; ++i)
        first.AddGame(Node::NewRoot());
    // Held by pointer so that it can be ended before the arrays, whose observer lists are examined
    // afterwards.
    auto switcher = std::make_unique<GamesArraySwitcher>(first);
    {
        RecordingObserver view(*switcher);
        first.NotifyGameChanged(1);
        EXPECT_EQ(view.notices.back(), "game 1");
        view.selected = 2;
        // The question travels the same way as a notice: from the array through the switcher to
        // the view, whose answer comes back.
        EXPECT_TRUE(first.IsGameSelected(2));
        EXPECT_FALSE(first.IsGameSelected(1));

        view.notices.clear();
        switcher->SetTarget(second);
        // A change of target is told as a new count and a full range; for an empty array that
        // range is 0 to -1. With three games the range is 0 to 2, and the current game is reset to
        // -1 as well.
        EXPECT_EQ(view.notices, (std::vector<std::string>{"count 0", "games 0 -1"}));
        EXPECT_EQ(&view.GetArray(), &second);
        first.NotifyGameChanged(0);
        EXPECT_EQ(view.notices.size(), 2u) << "the old target is not heard any more";
        EXPECT_EQ(first.GetObservers().size(), 0u);
        second.AddGame(Node::NewRoot());
        EXPECT_TRUE(view.Heard("count 1"));
        view.notices.clear();
        switcher->SetTarget(first);
        EXPECT_EQ(view.notices, (std::vector<std::string>{"count 3", "games 0 2", "current -1"}));
        EXPECT_EQ(second.GetObservers().size(), 0u);
    }
    // The switcher leaves the list of the array it shows, not the one it started with.
    switcher->SetTarget(second);
    switcher.reset();
    EXPECT_EQ(first.GetObservers().size(), 0u);
    EXPECT_EQ(second.GetObservers().size(), 0u);
}

// An array may go before those that observe it (a tab closed while a record still shows its
// games): they forget it, so that moving on or ending touches nothing of it.
TEST(GamesArraySwitcher, OutlivesTheArrayItShowedAndTheViewOutlivesTheSwitcher)
{
    GamesArray second(true);
    auto first = std::make_unique<GamesArray>(true);
    first->AddGame(Node::NewRoot());
    GamesArraySwitcher switcher(*first);
    auto view = std::make_unique<RecordingObserver>(switcher);
    // The array ends while the switcher still watches it. SetTarget must then join the new array
    // without trying to leave the old one's list.
    first.reset();
    switcher.SetTarget(second);
    EXPECT_EQ(view->notices, (std::vector<std::string>{"count 0", "games 0 -1"}));
    EXPECT_EQ(second.GetObservers().size(), 1u);

    auto inner = std::make_unique<GamesArraySwitcher>(second);
    RecordingObserver late(*inner);
    // Here the observed switcher goes first. Its own entry in second disappears, leaving only the
    // outer switcher, and late has to end later without reaching back to it.
    inner.reset();
    EXPECT_EQ(second.GetObservers().size(), 1u);
}

TEST(GamesNodeIterator, WalksIntoTheFollowingGames)
{
    GamesArray array(true);
    for (const char* tree : {"aa bb", "cc", "dd ( ee )"})
        array.AddGame(BuildTree(tree));
    std::vector<std::string> visited;
    // The walk advances at once, so the root of game 1 is missing from the visits. After game 2 it
    // wraps to game 0 and stops before coming back to that root.
    GamesNodeIterator it(array, 1, array.At(1), Direction::NextPreorder, true, true);
    // The guard ends the loop after 20 steps, so an iterator that never finishes fails the
    // comparison below and does not hang the test.
    for (int guard = 0; it.More() && guard < 20; ++guard, it.Next())
        visited.push_back(std::to_string(it.CurrentGame()) + ":" + MoveLetters(it.Current()));
    EXPECT_EQ(visited, (std::vector<std::string>{"1:cc", "2:", "2:dd", "2:ee", "0:", "0:aa", "0:bb"}))
        << "it stops when it is back at the start";

    visited.clear();
    // Going backwards, each earlier game is entered at its last node and left at its root; the
    // walk ends before it returns to cc.
    GamesNodeIterator back(array, 1, array.At(1).FirstChild(), Direction::PrevPreorder, true, true);
    for (int guard = 0; back.More() && guard < 20; ++guard, back.Next())
        visited.push_back(std::to_string(back.CurrentGame()) + ":" + MoveLetters(back.Current()));
    EXPECT_EQ(visited, (std::vector<std::string>{"1:", "0:bb", "0:aa", "0:", "2:ee", "2:dd", "2:"}));

    // A game index that does not hold the start node is reported and corrected.
    DrainFailures();
    // Game 0 is named, but the start node belongs to game 2; the iterator must trust the node.
    GamesNodeIterator wrong(array, 0, array.At(2), Direction::NextPreorder, false, false);
    EXPECT_EQ(wrong.CurrentGame(), 2);
    EXPECT_TRUE(FailureReported("GamesNodeIterator"));
    EXPECT_TRUE(wrong.More()) << "without advancing at once it starts on the start node";
    visited.clear();
    for (int guard = 0; wrong.More() && guard < 20; ++guard, wrong.Next())
        visited.push_back(MoveLetters(wrong.Current()));
    EXPECT_EQ(visited, (std::vector<std::string>{"", "dd", "ee"})) << "a single game wraps in its tree";
}

TEST(SearchCriteria, TextInLabelsInsideAndOutsideDiamonds)
{
    Node root = BuildTree("dd");
    Node node = root.FirstChild();
    auto* labels = static_cast<TextListProperty*>(Property::Create(Prop::LB));
    labels->SetLabel(MakePoint(1, 1), W("x"));
    labels->SetLabel(MakePoint(2, 2), W("y"));
    node.AddProp(labels);
    CellList diamonds;
    diamonds.Append(static_cast<uint32_t>(MakePoint(1, 1)));
    // Only the point (1, 1) is a diamond, so label x counts as inside and label y, at (2, 2), as
    // outside.
    node.SetListProp(Prop::RG, diamonds);
    node.SetTextProp(Prop::C, W("Comment"));

    // With neither flag set the comment is searched: "comment" finds "Comment" as case is ignored.
    // Empty text matches when inside is asked for, but not for outside alone, even though y lies
    // there.
    struct Case
    {
        const char* text;
        bool inside;
        bool outside;
        bool matches;
    } cases[] = {
        {"x", true, false, true},  {"x", false, true, false}, {"y", false, true, true},
        {"y", true, false, false}, {"", true, false, true},   {"", false, true, false},
        {"", true, true, true},    {"comment", false, false, true},
    };
    for (const Case& c : cases)
    {
        TextSearchCriteria criterion(W(c.text), false, c.inside, c.outside);
        EXPECT_EQ(criterion.MatchesNode(node), c.matches) << c.text << c.inside << c.outside;
    }
    TextSearchCriteria caseSensitive(W("comment"), true, false, false);
    EXPECT_FALSE(caseSensitive.MatchesNode(node));
    root.DeleteTree();
}

TEST(SearchCriteria, PropertyCriterion)
{
    // The node dd gets two children, pp and qq, so it is the branching point, and pp is the first
    // of the siblings.
    Node root = BuildTree("dd pp ( qq )");
    Node dd = root.FirstChild();
    dd.FirstChild().AddProp(new MultipleProperty(Prop::TE, 2));
    PropSearchCriteria any(0, false, false, false);
    EXPECT_TRUE(any.MatchesNode(root));
    // TE has the value 2 on pp. This criterion and the next differ only in their third argument,
    // which decides whether that value matches.
    PropSearchCriteria good(Prop::TE, true, true, false);
    EXPECT_TRUE(good.MatchesNode(dd.FirstChild()));
    PropSearchCriteria single(Prop::TE, true, false, false);
    EXPECT_FALSE(single.MatchesNode(dd.FirstChild()));
    // The last flag looks at the children: dd matches because pp carries TE, and the root does not
    // because its only child dd lacks it.
    PropSearchCriteria children(Prop::TE, false, false, true);
    EXPECT_TRUE(children.MatchesNode(dd));
    EXPECT_FALSE(children.MatchesNode(root));

    PropSearchCriteria branches(Prop::BranchesHeader, false, false, false);
    EXPECT_TRUE(branches.MatchesNode(dd));
    // When no change is needed the criterion returns itself, and the caller must not delete that.
    // With true it returns a separate object, which the caller owns, hence the unique_ptr.
    EXPECT_EQ(branches.ForVariationStyle(false), &branches);
    std::unique_ptr<Annotator> siblings(branches.ForVariationStyle(true));
    ASSERT_NE(siblings.get(), &branches);
    EXPECT_EQ(static_cast<PropSearchCriteria&>(*siblings).Number(), Prop::FirstOfSiblings);
    EXPECT_TRUE(siblings->MatchesNode(dd.FirstChild(), nullptr));
    root.DeleteTree();
}
