// Player lists: counting games, sorting, filtering, server entries and the friends lists.
#include "library/PlayerArray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/Translation.h"
#include "foundation/TranslationGameInfo.h"
#include "library/FileNotifications.h"
#include "records/Property.h"

namespace {

// The gaps 4^k + 3 x 2^(k-1) + 1 of the Shell sort.
constexpr int kGaps[] = {1, 8, 23, 77, 281, 1073, 4193, 16577, 65921, 262913, 1050113, 4197377,
                         16783361, 67121153, 268460033};

WideString FixedText(const char* bytes, int n)
{
    // A full field has no closing zero, so the scan has to stop at n as well as at a zero byte.
    int length = 0;
    while (length < n && bytes[length])
        ++length;
    WideString text;
    text.AssignBytes(bytes, length);
    return text;
}

void CopyFixed(char* into, int n, const char* from)
{
    // Fixed fields are not terminated when full.
    std::memset(into, 0, n);
    // The bytes cleared above pad a shorter text with zeros, which FixedText and the flag tests
    // rely on. A null source leaves the field empty.
    for (int i = 0; from && i < n && from[i]; ++i)
        into[i] = from[i];
}

int Sign(double x)
{
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

double Mean(const PlayerRecord& r)
{
    // Average margin over decided games, with losses counted as negative; the test keeps a player
    // without decided games from dividing by zero.
    return r.decided ? r.marginSum / r.decided : 0.0;
}

double Spread(const PlayerRecord& r)
{
    if (!r.decided)
        return 0.0;
    double mean = Mean(r);
    // Mean of the squares minus the square of the mean. Margins 3 and -1 give sums 2 and 10, so
    // the mean is 1, the variance 10 / 2 - 1 = 4 and the spread 2.
    double variance = r.marginSquareSum / r.decided - mean * mean;
    // Rounding can leave a variance just below zero when the margins are all alike, and the square
    // root of that would not be a number.
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

// Idle seconds from a text like "5m" or "30s".
int IdleSeconds(const PlayerRecord& r)
{
    // Digits build the number from left to right and an m multiplies what came before it by 60:
    // "5m" goes from 5 to 300, while "30s" stays 30 because the s is skipped. An empty field gives
    // 0.
    int seconds = 0;
    for (int i = 0; i < 4 && r.idle[i]; ++i)
        if (r.idle[i] >= '0' && r.idle[i] <= '9')
            seconds = seconds * 10 + (r.idle[i] - '0');
        else if (r.idle[i] == 'm')
            seconds *= 60;
    return seconds;
}

} // namespace

// ---- PlayerRecord

int PlayerRecord::ColumnValue(int property) const
{
    switch (property)
    {
    case 174: return games;
    case 175: return wins;
    case 176: return losses;
    // Whole percentages, cut off and not rounded: 2 wins and 1 loss give 200 / 3 = 66. Only wins
    // and losses enter the base, so games without a winner do not lower the figure.
    case 177: return wins + losses ? wins * 100 / (wins + losses) : 0;
    case 178: return wins ? winsByResignation * 100 / wins : 0;
    case 179: return losses ? lossesByResignation * 100 / losses : 0;
    case 180: return dated ? yearSum / dated : 0;
    case 191: return number1;
    case 192: return number2;
    default: return 0;
    }
}

bool PlayerRecord::GetColumnText(int property, WideString& text) const
{
    text.Clear();
    switch (property)
    {
    case 174: case 175: case 176: case 177: case 178: case 179:
        text.AppendInt(ColumnValue(property));
        // True means that the column is known here, even when its text stays empty; Compare treats
        // two players as equal when this method returns false.
        return true;
    case 180:
        // Games without a date count under no year: a player with none dated shows none.
        if (dated != 0)
            text.AppendInt(ColumnValue(property));
        return true;
    case 181:
        text.AppendDouble(Mean(*this), 1);
        return true;
    case 182:
        text.AppendDouble(Spread(*this), 1);
        return true;
    case 183: text = FixedText(rank, 4); return true;
    case 184: text = FixedText(idle, 4); return true;
    case 185: text = FixedText(flags, 4); return true;
    case 186:
        text.AssignUpTo(info, 16);
        return true;
    case 187: text = FixedText(text1, 8); return true;
    case 188: text = FixedText(text2, 8); return true;
    case 189: case 190:
    {
        // Each of the two columns picks its own letters out of the shared flags field and keeps
        // their order there: flags "QX!" show as "X!" in column 189 and as "Q" in column 190.
        const char* wanted = property == 189 ? "!X" : "QS";
        for (int i = 0; i < 4 && flags[i]; ++i)
            if (flags[i] == wanted[0] || flags[i] == wanted[1])
                text += char16_t(flags[i]);
        return true;
    }
    case 191: case 192:
    {
        int value = ColumnValue(property);
        // -1 stands for no number and leaves the cell empty, whereas 0 is a real value and is
        // shown.
        if (value != -1)
            text.AppendInt(value);
        return true;
    }
    default:
        return property >= 174 && property <= 192;
    }
}

bool PlayerRecord::IsAvailable() const
{
    // The search covers all four bytes by length, because a full flags field has no closing zero
    // for a string function to stop at.
    return number1 == -1 && !std::memchr(flags, 'X', 4);
}

bool PlayerRecord::IsLooking() const
{
    return std::memchr(flags, '!', 4) != nullptr;
}

int PlayerRecord::RankValue() const
{
    return RankTextToValue(FixedText(rank, 4));
}

// ---- PlayerArray

PlayerArray::PlayerArray(GameInfoTranslations& textPool) : m_textPool(textPool) {}

void PlayerArray::Clear(bool notify)
{
    // The three containers describe the same players and have to be emptied together. The filter,
    // the sort keys and the friends lists stay, and so do the names in the text pool.
    m_ids.clear();
    m_records.clear();
    m_positionOfId.clear();
    m_shown = 0;
    if (notify)
        Tell([](PlayerArrayObserver* o) { o->OnCountChanged(0); });
}

int PlayerArray::SortedIndex(int row) const
{
    // Returns the name id of the row, not a position. A row out of range falls back to row 0, so
    // the list must hold at least one player.
    return m_ids[row >= 0 && row < Count() ? row : 0];
}

WideString PlayerArray::NameAt(int row) const
{
    return m_textPool.Text(SortedIndex(row));
}

int PlayerArray::ListPositionOf(int nameId) const
{
    // The table is indexed by name id and may be shorter than the highest id in the text pool; an
    // id beyond its end has never been listed.
    if (nameId < 0 || nameId >= static_cast<int>(m_positionOfId.size()))
        return -1;
    return m_positionOfId[static_cast<size_t>(nameId)];
}

void PlayerArray::SetId(int position, int nameId)
{
    // Every change to m_ids must also reach m_positionOfId, or ListPositionOf would point at the
    // wrong record. Moving an id through this method does both.
    m_ids[static_cast<size_t>(position)] = nameId;
    if (nameId < 0)
        return;
    // Grows to at least twice the size, so that rising ids do not cause a resize each time: size
    // 10 and id 12 give max(13, 20) = 20. New entries start at -1, meaning not listed.
    if (nameId >= static_cast<int>(m_positionOfId.size()))
        m_positionOfId.resize(std::max(static_cast<size_t>(nameId) + 1, 2 * m_positionOfId.size()), -1);
    m_positionOfId[static_cast<size_t>(nameId)] = position;
}

int PlayerArray::FindPlayer(const WideString& name)
{
    return ListPositionOf(m_textPool.Intern(name));
}

void PlayerArray::Swap(int a, int b)
{
    // The first id is saved because the next call overwrites it. Ids and records are parallel
    // arrays, so both are exchanged; swapping a row with itself changes nothing.
    const int idA = m_ids[a];
    SetId(a, m_ids[b]);
    SetId(b, idA);
    std::swap(m_records[a], m_records[b]);
}

int PlayerArray::InsertPlayer(int nameId, bool filterNow, bool notify, const PlayerRecord& record)
{
    // Observers are asked to save the selection before any row moves, and the matching call with
    // false comes after the last move.
    if (notify)
        Tell([](PlayerArrayObserver* o) { o->SaveSelection(true); });
    // The id must not be listed yet, since a second entry would take over its place in
    // m_positionOfId; UpdateGame and SetServerPlayer look it up first.
    m_ids.push_back(nameId);
    SetId(Count() - 1, nameId);
    m_records.push_back(record);
    int position = Count() - 1;
    int oldShown = m_shown;
    if (filterNow)
    {
        if (!m_filter || m_filter->Accepts(*this, position))
        {
            // Shown players fill the rows below m_shown and the rest lie behind them. The swap
            // puts the new player on the first row behind the shown ones, and raising m_shown then
            // takes that row in.
            Swap(position, m_shown);
            position = m_shown++;
        }
    }
    else
        ++m_shown;
    // Without notification the player is not moved to its sorted place, which leaves the ordering
    // to a later Sort.
    if (!notify)
        return position;
    if (m_shown > oldShown)
    {
        // The rows before the last are taken to be in order already, so the first row that the new
        // player sorts before is its place. If there is none it stays last, and only the changed
        // count is announced.
        int last = m_shown - 1;
        for (int target = 0; target < last; ++target)
            if (CompareByKeys(m_ids[last], m_records[last], target) < 0)
            {
                // Id and record are held aside while the rows from target up to the last move down
                // by one, going from the end so that none is overwritten before it is copied.
                int id = m_ids[last];
                PlayerRecord moved = m_records[last];
                for (int i = last; i > target; --i)
                {
                    SetId(i, m_ids[i - 1]);
                    m_records[i] = m_records[i - 1];
                }
                SetId(target, id);
                m_records[target] = moved;
                position = target;
                Tell([target](PlayerArrayObserver* o) { o->OnPlayerInserted(target); });
                break;
            }
    }
    int shown = m_shown;
    Tell([shown](PlayerArrayObserver* o) {
        o->OnCountChanged(shown);
        o->SaveSelection(false);
    });
    return position;
}

void PlayerArray::RemovePlayer(int position, bool notify)
{
    if (position < 0 || position >= Count())
        return;
    if (notify)
        Tell([](PlayerArrayObserver* o) { o->SaveSelection(true); });
    // The lookup entry is cleared while the id can still be read; after the erase the row would
    // hold the next player.
    if (m_ids[position] >= 0 && m_ids[position] < static_cast<int>(m_positionOfId.size()))
        m_positionOfId[static_cast<size_t>(m_ids[position])] = -1;
    m_ids.erase(m_ids.begin() + position);
    m_records.erase(m_records.begin() + position);
    // Every player behind the gap has moved up by one, so its entry in the lookup table has to be
    // written again.
    for (int i = position; i < Count(); ++i)
        SetId(i, m_ids[i]);
    if (position < m_shown)
        --m_shown;
    if (notify)
    {
        int shown = m_shown;
        Tell([shown, position](PlayerArrayObserver* o) {
            o->OnCountChanged(shown);
            o->OnPlayerRemoved(position);
            o->SaveSelection(false);
        });
    }
}

bool PlayerArray::RemovePlayerByName(const WideString& name)
{
    int position = FindPlayer(name);
    if (position < 0)
        return false;
    RemovePlayer(position, true);
    return true;
}

void PlayerArray::UpdateGame(Node root, bool remove, bool notify)
{
    bool byResignation = false;
    int winner = root.GetResultWinner(byResignation);
    double margin = 0;
    if (winner == 1 || winner == 2)
    {
        // A result such as "B+3.5" yields the text from index 2 on, "3.5". After a resignation
        // there is no number to read, and atof gives 0, so the game counts as decided with margin
        // 0.
        WideString result;
        if (root.GetRootFieldText(Prop::RE, result) && result.Length() > 2 && result[1] == u'+')
        {
            WideString number;
            result.SubString(2, result.Length() - 1, number);
            NarrowString digits(number, 65001);
            margin = std::atof(digits.Data());
        }
    }
    int year = root.GetYear();
    // Removing runs the same additions with the opposite sign. It undoes an earlier count only if
    // the result, names and date of the game are still those that were counted.
    const int sign = remove ? -1 : 1;
    for (int colour = 1; colour <= 2; ++colour)
    {
        int id = root.GetRootTextIndex(colour == 1 ? Prop::PB : Prop::PW);
        // A colour without a name is left out, while the other player of the game is still
        // counted.
        if (id <= 0)
            continue;
        int position = ListPositionOf(id);
        if (position < 0)
        {
            if (remove)
                continue;
            position = InsertPlayer(id, false, notify, PlayerRecord{});
        }
        // The reference is taken only after a possible insertion, which can move the records in
        // memory.
        PlayerRecord& r = m_records[position];
        int outcome = winner == colour ? 1 : (winner == 3 - colour ? -1 : 0);
        r.games += sign;
        if (outcome != 0)
        {
            // The same margin counts for the winner and against the loser: Black winning by 3.5
            // adds 3.5 to Black's sum and -3.5 to White's, and 12.25 to the squares of both.
            double m = outcome > 0 ? margin : -margin;
            (outcome > 0 ? r.wins : r.losses) += sign;
            if (byResignation)
                (outcome > 0 ? r.winsByResignation : r.lossesByResignation) += sign;
            r.decided += sign;
            r.marginSum += sign * m;
            r.marginSquareSum += sign * m * m;
        }
        if (year != 0)
        {
            r.dated += sign;
            r.yearSum += sign * year;
        }
        if (notify)
            Tell([position](PlayerArrayObserver* o) { o->OnPlayerChanged(position); });
        // A player whose last game is taken away leaves the list. The record reference is no
        // longer valid after this call, so nothing may use it below.
        if (remove && r.games <= 0)
            RemovePlayer(position, notify);
    }
}

void PlayerArray::AddGames(const std::vector<Node>& roots, bool quiet)
{
    // When quiet, no observer hears of the games and new players stay unsorted at the end. The
    // caller has to bring order and views up to date afterwards, for example with Refresh and
    // NotifyAll.
    for (Node root : roots)
        UpdateGame(root, false, !quiet);
}

int PlayerArray::SetServerPlayer(const WideString& name, const char* flags, const char* idle, const char* rank,
                                 const WideString& info, const char* text1, const char* text2, int wins,
                                 int losses, int number1, int number2, bool insertAndNotify)
{
    int id = m_textPool.Intern(name);
    PlayerRecord record;
    CopyFixed(record.flags, 4, flags);
    CopyFixed(record.idle, 4, idle);
    CopyFixed(record.rank, 4, rank);
    info.CopyTo(record.info, 16);
    CopyFixed(record.text1, 8, text1);
    CopyFixed(record.text2, 8, text2);
    record.wins = wins;
    record.losses = losses;
    record.games = wins + losses;
    record.number1 = number1;
    record.number2 = number2;
    int position = ListPositionOf(id);
    if (position < 0)
        return InsertPlayer(id, insertAndNotify, insertAndNotify, record);
    // A known player's record is replaced as a whole, including any sums gathered from games. The
    // row keeps its place and nobody is told, whatever insertAndNotify says; NotifyRowChanged
    // serves for that.
    m_records[position] = record;
    return position;
}

int PlayerArray::Compare(int nameId, const PlayerRecord& record, int position, int column, bool ascending) const
{
    // The left side comes as an id and a record, not as a row, because Sort and InsertPlayer
    // compare a player whose row may already be overwritten.
    const PlayerRecord& other = m_records[position];
    int result = 0;
    if (column == 173)
        result = m_textPool.Text(nameId).CompareNoCase(m_textPool.Text(m_ids[position]));
    else if (column >= 193 && column <= 196)
    {
        int language = PropertyLanguage(column);
        WideString mine = m_textPool.GetText(nameId, language, true);
        WideString theirs = m_textPool.GetText(m_ids[position], language, true);
        result = mine.CompareNoCase(theirs);
    }
    else if ((column >= 174 && column <= 180) || column == 191 || column == 192)
    {
        // Compared as numbers, since as text 10 would come before 9.
        int a = record.ColumnValue(column);
        int b = other.ColumnValue(column);
        result = a < b ? -1 : (a > b ? 1 : 0);
    }
    else if (column == 181)
        result = Sign(Mean(record) - Mean(other));
    else if (column == 182)
        result = Sign(Spread(record) - Spread(other));
    else if (column == 183)
    {
        // A positive key puts the highest rank first.
        int a = record.RankValue();
        int b = other.RankValue();
        result = a > b ? -1 : (a < b ? 1 : 0);
    }
    else if (column == 184)
    {
        int a = IdleSeconds(record);
        int b = IdleSeconds(other);
        result = a < b ? -1 : (a > b ? 1 : 0);
    }
    else
    {
        WideString a;
        WideString b;
        if (record.GetColumnText(column, a) && other.GetColumnText(column, b))
            result = a.Compare(b);
    }
    // Only the direction matters, so the result is cut down to -1, 0 or 1 before a descending key
    // reverses it.
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return ascending ? result : -result;
}

int PlayerArray::CompareByKeys(int nameId, const PlayerRecord& record, int position) const
{
    // Without keys all players count as equal, so Sort moves no row and a new player stays at the
    // end.
    if (m_sortKeys.IsEmpty())
        return 0;
    for (uint32_t key : m_sortKeys)
    {
        // The sign of a key carries the direction and its size the column: 174 sorts by games with
        // the fewest first, -174 with the most first. The first key that tells the two players
        // apart decides.
        int signedKey = static_cast<int>(key);
        int result = Compare(nameId, record, position, signedKey < 0 ? -signedKey : signedKey, signedKey > 0);
        if (result != 0)
            return result;
    }
    // Players equal under every key come by name, so that the rows do not depend on the order
    // the players came in: a session's list shows them as a fresh start's does.
    if (int result = Compare(nameId, record, position, 173, true); result != 0)
        return result;
    // The last resort for names that the comparison without case finds equal, so that they too
    // have a fixed order.
    return Sign(m_textPool.Text(nameId).Compare(m_textPool.Text(m_ids[position])));
}

void PlayerArray::Sort()
{
    Tell([](PlayerArrayObserver* o) { o->SaveSelection(true); });
    int gapIndex = 0;
    // Picks the first gap larger than a ninth of the rows: 100 rows give 100 / 9 = 11, which
    // passes 1 and 8 and starts at 23. Fewer than 9 rows go straight to gap 1.
    if (m_shown >= 9)
        while (gapIndex + 1 < int(std::size(kGaps)) && kGaps[gapIndex] <= m_shown / 9)
            ++gapIndex;
    int lowestMoved = m_shown;
    for (; gapIndex >= 0; --gapIndex)
    {
        int gap = kGaps[gapIndex];
        // Only shown rows are sorted. The passes with wide gaps bring players near their places,
        // and the last one, with gap 1, is a plain insertion sort that settles the order.
        for (int i = gap; i < m_shown; ++i)
        {
            int id = m_ids[i];
            PlayerRecord record = m_records[i];
            int j = i;
            while (j >= gap && CompareByKeys(id, record, j - gap) < 0)
            {
                SetId(j, m_ids[j - gap]);
                m_records[j] = m_records[j - gap];
                j -= gap;
            }
            if (j != i)
            {
                SetId(j, id);
                m_records[j] = record;
                // The rows shifted by this move all lie behind j, so the lowest j of all passes
                // marks where the changed part of the list begins.
                if (j < lowestMoved)
                    lowestMoved = j;
            }
        }
    }
    int last = m_shown - 1;
    // If nothing moved, lowestMoved is still m_shown and the observers have no rows to redraw.
    if (lowestMoved <= last)
        Tell([lowestMoved, last](PlayerArrayObserver* o) { o->OnPlayersChanged(lowestMoved, last); });
    Tell([](PlayerArrayObserver* o) { o->SaveSelection(false); });
}

void PlayerArray::ApplyFilter()
{
    if (m_filter)
    {
        int firstRejected = m_shown;
        int shown = 0;
        for (int i = 0; i < Count(); ++i)
        {
            // Accepted players gather at the front, and each swap sends a rejected one back to row
            // i. With verdicts yes, no, yes the third player changes places with the second. As
            // shown never passes i, no untested row is skipped.
            if (m_filter->Accepts(*this, i))
                Swap(i, shown++);
            else if (i < firstRejected)
                firstRejected = i;
        }
        m_shown = shown;
        if (firstRejected < m_shown)
        {
            Sort();
            int last = m_shown - 1;
            Tell([=](PlayerArrayObserver* o) {
                o->OnCountChanged(shown);
                o->OnPlayersChanged(firstRejected, last);
            });
        }
        return;
    }
    // With no filter every player is shown; sorting is needed only if hidden players, which Sort
    // leaves alone, have just joined.
    if (m_shown != Count())
    {
        m_shown = Count();
        int shown = m_shown;
        Tell([shown](PlayerArrayObserver* o) { o->OnCountChanged(shown); });
        Sort();
    }
}

void PlayerArray::Refresh()
{
    ApplyFilter();
    // ApplyFilter sorts only when it finds a change in the shown rows. This call also covers
    // values that changed while the same players stayed shown.
    Sort();
}

void PlayerArray::NotifyAll()
{
    int shown = m_shown;
    Tell([shown](PlayerArrayObserver* o) {
        // An empty list gives the range 0 to -1, which observers must take as no rows.
        o->OnCountChanged(shown);
        o->OnPlayersChanged(0, shown - 1);
    });
}

void PlayerArray::NotifyRowChanged(int row)
{
    Tell([row](PlayerArrayObserver* o) { o->OnPlayerChanged(row); });
}

bool PlayerArray::IsSelected(int row)
{
    // The selection belongs to the observers, not to the list, so a row counts as selected as soon
    // as one of them says so.
    for (PlayerArrayObserver* observer : m_observers)
        if (observer->IsSelected(row))
            return true;
    return false;
}

int PlayerArray::FirstSelected()
{
    for (int row = 0; row < Count(); ++row)
        if (IsSelected(row))
            return row;
    return -1;
}

bool PlayerArray::OnList(const WideString& list, const WideString& name)
{
    if (name.IsEmpty())
        return false;
    // A whole entry: at the start of the list or after a tab, and followed by its tab.
    for (int start = 0; start + name.Length() < list.Length();)
    {
        // Testing the tab first rules out longer entries at once: in "ann", a tab, "bob", a tab,
        // the name "an" fails because index 2 holds an n. The loop condition keeps this index
        // inside the list.
        bool match = list[start + name.Length()] == u'\t';
        for (int i = 0; match && i < name.Length(); ++i)
            match = list[start + i] == name[i];
        if (match)
            return true;
        int tab = start;
        while (tab < list.Length() && list[tab] != u'\t')
            ++tab;
        start = tab + 1;
    }
    return false;
}

void PlayerArray::RemoveFromList(WideString& list, const WideString& name)
{
    if (name.IsEmpty())
        return;
    WideString kept;
    int start = 0;
    while (start < list.Length())
    {
        int tab = start;
        while (tab < list.Length() && list[tab] != u'\t')
            ++tab;
        WideString entry;
        // SubString takes its last index as included, so an empty entry has no valid range and is
        // left as empty text.
        if (tab > start)
            list.SubString(start, tab - 1, entry);
        if (!(entry == name))
        {
            kept += entry;
            // Each kept entry gets its tab back, even a last one that had none, because OnList
            // finds only entries closed by a tab.
            kept += u'\t';
        }
        start = tab + 1;
    }
    list = kept;
}

void PlayerArray::AddToList(WideString& list, const WideString& name)
{
    // Keeps the list free of duplicates.
    if (name.IsEmpty() || OnList(list, name))
        return;
    list += name;
    list += u'\t';
}

void PlayerArray::AddFriend(const WideString& name)
{
    // A name is never left on both lists: joining one takes it off the other, here and in
    // AddIgnored.
    AddToList(m_friends, name);
    RemoveFromList(m_ignored, name);
}

void PlayerArray::AddIgnored(const WideString& name)
{
    AddToList(m_ignored, name);
    RemoveFromList(m_friends, name);
}

void PlayerArray::RemoveFromLists(const WideString& name)
{
    RemoveFromList(m_friends, name);
    RemoveFromList(m_ignored, name);
}

// ---- PlayerArrayObserver

PlayerArrayObserver::~PlayerArrayObserver()
{
    // Leaves the array's observer list, which would otherwise keep a pointer to a destroyed
    // object.
    Detach();
}

void PlayerArrayObserver::Attach(PlayerArray* players)
{
    // An observer follows one array at a time, so the old one is left first; attaching null
    // amounts to Detach.
    Detach();
    m_observed = players;
    if (!players)
        return;
    auto& list = players->Observers();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
    // The observer gets the current count and rows at once, within Attach, so it must be ready to
    // handle both calls before attaching.
    OnCountChanged(players->Shown());
    OnPlayersChanged(0, players->Shown() - 1);
}

void PlayerArrayObserver::Detach()
{
    if (!m_observed)
        return;
    auto& list = m_observed->Observers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clearing the pointer makes a second Detach, such as the one from the destructor, do nothing.
    m_observed = nullptr;
}
