// Gathering the statistics of a library search and showing them on the board.
#include "library/LibraryMatcher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "board/BoardContext.h"
#include "foundation/Options.h"
#include "library/GameGroup.h"
#include "library/LibrarySearch.h"
#include "records/WaitCursor.h"

namespace {

// Figures of the last published run, copied here so that they can be read without the matcher;
// zero and false until PublishLibraryRun is called.
int g_lastMatches = 0;
int g_lastTenukis = 0;
bool g_lastTimedOut = false;

// Uses the steady clock, so a change of the system time cannot distort the elapsed time.
int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The step along each side of a corner and the step away from that side's edge.
void CornerSteps(int corner, int size, int side, int& along, int& inward)
{
    const bool top = PointRow(corner) == 1;
    const bool left = PointColumn(corner) == 1;
    (void)size;
    // Side 0 runs along the row and side 1 along the column, with 20 points to a row. From corner
    // 1, side 0 steps by 1 and moves inward by 20; from 379 on a 19 board, side 1 steps by -20 and
    // moves inward by -1.
    if (side == 0)
    {
        along = left ? 1 : -1;
        inward = top ? 20 : -20;
    }
    else
    {
        along = top ? 20 : -20;
        inward = left ? 1 : -1;
    }
}

bool IsCornerPoint(int p, int size)
{
    return p == 1 || p == size || p == 20 * size - 19 || p == 21 * size - 20;
}

void AppendYears(WideString& text, int first, int last)
{
    // Year 0 means that no game had a known year, and then nothing is added.
    if (first == 0)
        return;
    text += u" (";
    text.AppendInt(first);
    if (last != first)
    {
        text += u"-";
        text.AppendInt(last);
    }
    text += u")";
}

WideString Seconds(int ms)
{
    WideString text = u" (";
    text.AppendDouble(ms / 1000.0, 2);
    text += u"s)";
    return text;
}

} // namespace

// Rates how well a context stone of a found game agrees with the one on the board: 3 on the same
// point, 2 on one of the eight points around it, 1 further off, and -2 for another colour wherever
// it stands.
int ContextScore(int boardPoint, int gamePoint, bool sameColour)
{
    if (!sameColour)
        return -2;
    if (gamePoint == boardPoint)
        return 3;
    int dr = std::abs(PointRow(gamePoint) - PointRow(boardPoint));
    int dc = std::abs(PointColumn(gamePoint) - PointColumn(boardPoint));
    return dr <= 1 && dc <= 1 ? 2 : 1;
}

// Walks along one side from the fifth line, looking at the third and fourth lines, and returns the
// first stone beyond the area with its colour. From corner 1 on side 0 the first pair is 45 and
// 65. Returns 0 with colour 0 for a point that is no corner, a board below 6, no stone, or a pair
// of opposite colours.
int FindEdgeContextStone(int corner, int side, int size, const PointSet& area, const PointSetPair& stones, int& colour)
{
    colour = 0;
    if (!IsCornerPoint(corner, size) || size < 6)
        return 0;
    int along = 0;
    int inward = 0;
    CornerSteps(corner, size, side, along, inward);
    bool left = false;
    for (int k = 5; k <= size - 1; ++k)
    {
        int fourth = corner + (k - 1) * along + 3 * inward;
        int third = fourth - inward;
        // Points are skipped only until the walk first leaves the area; after that the area is no
        // longer tested.
        if (!left)
        {
            if (area.Contains(third) || area.Contains(fourth))
                continue;
            left = true;
        }
        int thirdColour = stones[BLACK].Contains(third) ? BLACK : stones[WHITE].Contains(third) ? WHITE : 0;
        int fourthColour = stones[BLACK].Contains(fourth) ? BLACK : stones[WHITE].Contains(fourth) ? WHITE : 0;
        if (thirdColour == 0 && fourthColour == 0)
            continue;
        // Stones of both colours facing each other give no single context colour, so the search
        // ends here instead of looking further along.
        if (thirdColour != 0 && fourthColour != 0 && thirdColour != fourthColour)
            return 0;
        colour = thirdColour != 0 ? thirdColour : fourthColour;
        // The third line wins when both points hold stones of the same colour.
        return thirdColour != 0 ? third : fourth;
    }
    return 0;
}

// Writes the mover first, with the result from the mover's side. Colours are those of the searched
// position, so for a match with swapped colours both the names and the winner are exchanged. If
// Black A beat White B and the match is swapped, a white mover gives "A (won) vs. B".
void FormatGamePlayers(Node root, int mover, WideString& text, bool swapped)
{
    WideString black;
    WideString white;
    root.GetRootFieldText(Prop::PB, black);
    root.GetRootFieldText(Prop::PW, white);
    bool resigned = false;
    int winner = root.GetResultWinner(resigned);
    if (swapped)
    {
        black.Swap(white);
        if (winner == BLACK || winner == WHITE)
            winner = Opponent(winner);
    }
    const WideString& first = mover == WHITE ? white : black;
    const WideString& second = mover == WHITE ? black : white;
    text += first;
    if (winner == BLACK || winner == WHITE)
        text += winner == mover ? u" (won)" : u" (lost)";
    text += u" vs. ";
    text += second;
    WideString name;
    if (root.GetRootFieldText(Prop::GN, name) && !name.IsEmpty())
    {
        text += u" (";
        text += name;
        text += u")";
    }
}

LibraryMatcher::LibraryMatcher()
{
    Clear();
}

// Sizes every table to POINT_ARRAY_SIZE so that it can be indexed by a point directly. Slot 0,
// which is no point, takes the matches without a counted next move.
void LibraryMatcher::Clear()
{
    matchCount = tenukiCount = elapsedMs = minYear = maxYear = 0;
    timedOut = wholeBoard = false;
    followUps.assign(POINT_ARRAY_SIZE, {});
    followUpCounts.assign(POINT_ARRAY_SIZE, 0);
    contextScores.assign(POINT_ARRAY_SIZE, 0);
    contextBlack.assign(POINT_ARRAY_SIZE, 0);
    contextWhite.assign(POINT_ARRAY_SIZE, 0);
}

// Steps through the search once and files each match under the move that followed it, gathering
// years and context on the way. The caller's match list is emptied even if nothing is found.
// Returns whether there was a match; the tables then hold what ShowResults needs.
bool LibraryMatcher::Run(GamesArray& games, const PositionPattern& pattern, const PointSetPair& currentStones,
                         int toPlay, bool swapColors, bool followUp, bool showContext, bool allGames, int minRank,
                         int maxTimeMs, GameGroup* matchList)
{
    Clear();
    colourToPlay = toPlay;
    if (matchList)
        matchList->ClearGames();
    const int64_t start = NowMs();
    const int size = CurrentBoardSize();
    // The context: the nearest stones along both sides of each corner that the pattern covers.
    struct ContextSide
    {
        int corner;
        int side;
        int point;
        int colour;
    };
    std::vector<ContextSide> sides;
    bool context = showContext || GetOption(Opt::LibSortByContext) != 0;
    const PointSet area = pattern.ConstrainedPoints();
    if (context)
    {
        std::vector<int> corners;
        for (int corner : {1, size, 20 * size - 19, 21 * size - 20})
            if (area.Contains(corner))
                corners.push_back(corner);
        // With all four corners in the pattern no side is left to look along, so context is turned
        // off for the search as well.
        if (corners.size() == 4)
            context = false;
        for (int corner : context ? corners : std::vector<int>{})
            for (int side = 0; side < 2; ++side)
            {
                ContextSide s{corner, side, 0, 0};
                // The point and colour stay 0 when the current position has no such stone; the
                // side is kept all the same.
                s.point = FindEdgeContextStone(corner, side, size, area, currentStones, s.colour);
                sides.push_back(s);
            }
    }
    WaitCursor wait;
    LibrarySearch search(games, allGames, pattern, currentStones, toPlay, swapColors, followUp, context, maxTimeMs);
    for (; search.HasMore(); search.Step())
    {
        // The list shows the searched area of each match in the pattern's own frame.
        if (matchList && matchCount == 0)
            matchList->SetMatchFrame(search.Variants().Frame(), area);
        // Must come after the test above, which knows the first match by the count still being
        // zero.
        ++matchCount;
        if (search.tenuki)
            ++tenukiCount;
        if (matchList)
        {
            uint32_t word1 = 0;
            uint32_t word2 = 0;
            search.GetResultRecord(word1, word2);
            matchList->AddFoundNode(search.matchNode, word1, word2);
        }
        int point = MovePoint(search.continuation);
        // Passes and other special moves, like a missing continuation, have no point on the board
        // to be filed under.
        bool ordinary = !IsSpecialMove(point) && point > 0;
        Entry entry{search.matchNode, ordinary ? MoveColour(search.continuation) == WHITE : toPlay == WHITE,
                    PointMap::IsSwapped(search.matchedVariant)};
        // With a minRank of 0 every ordinary move counts. A move below the rank goes to slot 0, so
        // its game still adds to the match total and the overall win share but gets no label.
        bool counted = ordinary && (minRank == 0 || search.FollowUpRank(false) >= minRank);
        int slot = counted ? point : 0;
        followUps[slot].push_back(entry);
        if (counted)
            ++followUpCounts[point];
        // Undated games give 0 and must not become the minimum: years 1998, 0 and 1990 give 1990
        // to 1998.
        int year = search.matchNode.Root().GetYear();
        if (year != 0)
        {
            minYear = minYear == 0 ? year : std::min(minYear, year);
            maxYear = std::max(maxYear, year);
        }
        for (const ContextSide& s : sides)
        {
            int colour = 0;
            int found = FindEdgeContextStone(s.corner, s.side, size, area, search.contextSets, colour);
            if (found == 0)
                continue;
            (colour == BLACK ? contextBlack : contextWhite)[found] += 1;
            // If the board has no context stone on this side, s.colour is 0 and never equals the
            // found colour, so the score is -2.
            contextScores[ordinary ? point : 0] += ContextScore(s.point, found, colour == s.colour);
        }
    }
    // After a timeout the count covers only the matches found so far; the caption then shows it
    // with a plus sign.
    timedOut = search.timedOut;
    wholeBoard = search.Variants().IsWholeBoard();
    elapsedMs = static_cast<int>(NowMs() - start);
    return matchCount > 0;
}

// Adds to won and lost without resetting them, so the caller starts them at 0 or sums over several
// points. Games without a winner are left out.
void LibraryMatcher::CountResults(int point, int& won, int& lost) const
{
    for (const Entry& entry : followUps[point])
    {
        bool resigned = false;
        int winner = entry.node.Root().GetResultWinner(resigned);
        if (winner != BLACK && winner != WHITE)
            continue;
        // The entry's colour belongs to the searched position, so the winner of a swapped game is
        // turned round before they are compared.
        if (entry.swapped)
            winner = Opponent(winner);
        if (winner == (entry.white ? WHITE : BLACK))
            ++won;
        else
            ++lost;
    }
}

bool LibraryMoveList::Append(int point, int key)
{
    if (count >= POINT_ARRAY_SIZE)
        return false;
    points[count] = point;
    keys[count] = key;
    ++count;
    return true;
}

// Selection sort with the largest key first. Equal keys may change their order: keys 5, 5, 9 at
// points a, b, c come out as c, b, a.
void SortLibraryMoves(LibraryMoveList& list)
{
    for (int i = 0; i + 1 < list.count; ++i)
    {
        int best = i;
        for (int j = i + 1; j < list.count; ++j)
            if (list.keys[j] > list.keys[best])
                best = j;
        std::swap(list.points[i], list.points[best]);
        std::swap(list.keys[i], list.keys[best]);
    }
}

namespace {

// Orders the moves (one per point) as SortLibraryMoves orders their points and keys.
template <typename Move>
void OrderByKey(std::vector<Move>& moves)
{
    // Only points and keys are sorted; the full moves are then looked up by point. That relies on
    // each point occurring once, as a second move on the same point would be lost.
    LibraryMoveList list;
    for (const Move& move : moves)
        list.Append(move.point, move.key);
    SortLibraryMoves(list);
    std::vector<Move> sorted;
    sorted.reserve(moves.size());
    for (int i = 0; i < list.count; ++i)
        for (const Move& move : moves)
            if (move.point == list.points[i])
            {
                sorted.push_back(move);
                break;
            }
    moves.swap(sorted);
}

} // namespace

// Writes the caption first, then one label for each counted next move in sorted order, then the
// context values. Needs the tables of a finished Run and changes none of them.
void LibraryMatcher::ShowResults(LibraryViewWriter& view) const
{
    const bool showTime = GetOption(Opt::LibShowTime) != 0;
    // Besides choosing another caption, this return keeps the divisions by matchCount further down
    // from dividing by zero.
    if (matchCount == 0)
    {
        WideString caption(3059);
        if (showTime)
            caption += Seconds(elapsedMs);
        view.SetCaption(caption);
        return;
    }
    struct Move
    {
        int point;
        int key;
        int won;
        int lost;
        int firstYear;
        int lastYear;
    };
    std::vector<Move> moves;
    // Starts at 0, so it is never positive and subtracting it lifts every counted move's score to
    // 0 or more.
    int minScore = 0;
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (followUpCounts[p] > 0)
            minScore = std::min(minScore, contextScores[p]);
    const bool byContext = GetOption(Opt::LibSortByContext) != 0;
    // Integer division sets the limit: of 200 matches, 200 / 33 is 6, so 7 games are frequent. In
    // large results 50 games are enough, whatever their share.
    auto frequent = [this](int count) { return count > matchCount / 33 || count >= 50; };
    int won = 0;
    int lost = 0;
    // Slot 0 is included, so the overall share covers all matches and not just those with a
    // labelled move.
    CountResults(0, won, lost);
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
    {
        if (followUpCounts[p] == 0)
            continue;
        Move move{p, followUpCounts[p], 0, 0, 0, 0};
        // Adding matchCount puts frequent moves ahead of rare ones, whose key is a plain count.
        // With 200 matches and scores of -4 and 6, -4 being the lowest, the keys become 200 and
        // 210, while a move played 5 times keeps 5.
        if (byContext && frequent(move.key))
            move.key = -minScore + contextScores[p] + matchCount;
        CountResults(p, move.won, move.lost);
        won += move.won;
        lost += move.lost;
        for (const Entry& entry : followUps[p])
            if (int year = entry.node.Root().GetYear())
            {
                move.firstYear = move.firstYear == 0 ? year : std::min(move.firstYear, year);
                move.lastYear = std::max(move.lastYear, year);
            }
        moves.push_back(move);
    }
    OrderByKey(moves);
    // The share of decided games won by the mover, against which each move is judged below.
    const double r0 = won + lost ? double(won) / (won + lost) : 0.0;

    WideString caption(wholeBoard ? (matchCount == 1 ? 3058 : 3048) : (matchCount == 1 ? 3236 : 3237));
    WideString count;
    count.AppendInt(matchCount);
    if (timedOut)
        count += u"+";
    caption.FillPlaceholder(u'^', count);
    caption += u": ";
    // Without a decided game there is no share to show.
    if (won + lost > 0)
    {
        // The share is rounded down and credited to colourToPlay; the other colour gets the rest,
        // so both always add up to 100. Two wins in three with Black to play give 66 for Black and
        // 34 for White. A colour at 0 is left out, and one at 100 stands without a number.
        int p = won * 100 / (won + lost);
        int black = colourToPlay == BLACK ? p : 100 - p;
        int white = 100 - black;
        if (white != 0)
        {
            caption += WideString(3547);
            if (white != 100)
            {
                caption.AppendInt(white);
                caption += u"%";
            }
            if (black != 0)
                caption += u" ";
        }
        if (black != 0)
        {
            caption += WideString(3546);
            if (black != 100)
            {
                caption.AppendInt(black);
                caption += u"%";
            }
        }
    }
    AppendYears(caption, minYear, maxYear);
    if (tenukiCount != 0)
    {
        WideString tenuki(3057);
        tenuki.FillPlaceholder(u'^', tenukiCount * 100 / matchCount);
        caption += u" ";
        caption += tenuki;
    }
    if (showTime)
        caption += Seconds(elapsedMs);
    view.SetCaption(caption);

    const bool goodBad = GetOption(Opt::LibShowGoodBad) != 0;
    // A larger z widens the margin around the overall share, so high confidence marks fewer moves
    // as good or bad.
    const double z = GetOption(Opt::LibHighConfidence) ? 2.5759 : 1.9599;
    for (const Move& move : moves)
    {
        // The real count is read again because move.key may hold a context score by now.
        const int n = followUpCounts[move.point];
        const std::vector<Entry>& entries = followUps[move.point];
        WideString label;
        label += frequent(n) ? u'`' : u'-';
        // Letters are handed out in sorted order, so the first move in the list gets the first
        // free one.
        label += view.NextFreeLetter();
        const int decided = move.won + move.lost;
        if (decided >= 5 && goodBad)
        {
            // h is z times the largest standard error a share of this many games can have. For 25
            // decided games and z 1.9599 it is about 0.196: with an overall share of 0.5, 18 wins
            // (0.72) earn an exclamation mark and 7 wins (0.28) a question mark.
            double h = z / (2 * std::sqrt(double(decided)));
            double r = double(move.won) / decided;
            if (r < r0 - h)
                label += u'?';
            else if (r > r0 + h)
                label += u'!';
        }
        label += u": ";
        // A single game needs no count, share or years; its players follow directly on the same
        // line.
        if (n >= 2)
        {
            label.AppendGameCount(n);
            if (decided > 0)
            {
                label += u" ";
                label.AppendInt(move.won * 100 / decided);
                label += u"%";
            }
            AppendYears(label, move.firstYear, move.lastYear);
        }
        // Up to five games are listed one by one, 6 to 100 are summed up by the mover's name, and
        // above 100 no names are given.
        if (n < 6)
        {
            for (const Entry& entry : entries)
            {
                if (n >= 2)
                    label += u"\n";
                FormatGamePlayers(entry.node.Root(), entry.white ? WHITE : BLACK, label, entry.swapped);
            }
        }
        else if (n <= 100)
        {
            std::vector<std::pair<WideString, int>> names;
            for (const Entry& entry : entries)
            {
                WideString name;
                // Finds the mover's name in the game's own colours: Black's when a black mover was
                // not swapped or a white one was.
                entry.node.Root().GetRootFieldText(entry.white == entry.swapped ? Prop::PB : Prop::PW, name);
                auto it = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == name; });
                if (it != names.end())
                    ++it->second;
                else if (names.size() < 100)
                    names.push_back({name, 1});
            }
            // The stable sort keeps players with equal counts in the order they were first met,
            // which decides who makes the first five.
            std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            for (size_t i = 0; i < names.size() && i < 5; ++i)
            {
                label += u"\n";
                label += names[i].first;
                label += u" ";
                label.AppendInt(names[i].second);
            }
        }
        view.SetLabel(move.point, label);
    }
    if (GetOption(Opt::LibShowContext))
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        {
            // Positive values mean that Black's stones prevail on this point, negative ones
            // White's. Of 40 matches, 30 with a black and 10 with a white stone give 75 - 25 = 50.
            // Each share is rounded down first, so 1 in 200 counts as 0 and shows nothing.
            int v = contextBlack[p] * 100 / matchCount - contextWhite[p] * 100 / matchCount;
            if (v != 0)
                view.SetValue(p, v);
        }
}

int LibraryMatchCount()
{
    return g_lastMatches;
}

int LibraryTenukiCount()
{
    return g_lastTenukis;
}

bool LibraryTimedOut()
{
    return g_lastTimedOut;
}

// Until this is called the three functions above go on reporting the previous run.
void PublishLibraryRun(const LibraryMatcher& matcher)
{
    g_lastMatches = matcher.matchCount;
    g_lastTenukis = matcher.tenukiCount;
    g_lastTimedOut = matcher.timedOut;
}
