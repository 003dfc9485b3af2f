// Choosing the searched area, caching the last search and showing its statistics.
#include "library/FusekiAnnotator.h"

#include <algorithm>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "records/GameRecord.h"

namespace {

// Turns the board position into a search pattern, for the whole board or one corner area, and runs
// it over the library tab's games. AnnotateNode picks where the statistics go, a view from this
// factory or the record's display data, and Annotate does the rest. Annotate builds the pattern
// and settings on each call but searches again only when they differ from the kept ones or Begin
// has set m_dirty; otherwise m_matcher's last run is shown once more. Corner areas come from
// FindJosekiArea, which starts at the corner NearestCorner picks and follows the stones from
// there.
LibraryViewFactory g_viewFactory = nullptr;

// Points run 20 to a row and start at 1: the corners are 1, 19, 361 and 379 on size 19, and 1, 9,
// 161 and 169 on size 9.
int Corner(int size, bool lower, bool right)
{
    return lower ? (right ? 21 * size - 20 : 20 * size - 19) : (right ? size : 1);
}

// The square of min(k, size / 2) points on a side in the corner.
PointSet CornerSquare(int k, int corner, int size)
{
    // Half the board at most, so the squares of two corners never overlap: a k of 6 stays 6 on
    // size 19 and becomes 4 on size 9.
    int side = std::min(k, size / 2);
    bool lower = PointRow(corner) != 1;
    bool right = PointColumn(corner) != 1;
    PointSet square;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            square.Add(MakePoint(right ? size - c : 1 + c, lower ? size - r : 1 + r));
    return square;
}

PointSet GrownDirect(PointSet set, int times, const PointSet& onBoard)
{
    for (int i = 0; i < times; ++i)
    {
        // Each round reads set and writes grown, so it adds a single step: a lone point clear of
        // the edges becomes 5 points, then 13.
        PointSet grown = set;
        for (PointSetIterator it(set); it.NotDone(); ++it)
            for (int d : {-20, -1, 1, 20})
                if (onBoard.Contains(*it + d))
                    grown.Add(*it + d);
        set = grown;
    }
    return set;
}

// The stones grown k times, with area, cut to the part connected to the corner.
PointSet CornerComponent(const GoBoard& board, int corner, int k, const PointSet& area)
{
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    PointSet stones = PointSet::Union(board.Stones(BLACK), board.Stones(WHITE));
    PointSet all = PointSet::Union(GrownDirect(stones, k, onBoard), area);
    PointSet component;
    // A start point in neither the grown stones nor area leaves the component empty. Annotate
    // starts from a move instead of a corner, with k 0 and no area, to get the stones of either
    // colour joined to it.
    if (all.Contains(corner))
        all.ConnectedComponent(corner, board.Size(), component);
    return component;
}

int FourFour(int corner, int size)
{
    int column = PointColumn(corner) == 1 ? 4 : size - 3;
    int row = PointRow(corner) == 1 ? 4 : size - 3;
    return MakePoint(column, row);
}

} // namespace

void SetLibraryViewFactory(LibraryViewFactory factory)
{
    g_viewFactory = factory;
}

int NearestCorner(const GoBoard& board, int p)
{
    const int size = board.Size();
    const int column = PointColumn(p);
    const int row = PointRow(p);
    const GoBoardConst& geometry = GoBoardConst::Get(size);
    if (IsOnBoardOfSize(p, size) && geometry.Region(p) < 4)
        return geometry.RegionPoint(geometry.Region(p));
    // The distance to the nearest edge in the other direction.
    const int far = std::max(std::min(column, size + 1 - column), std::min(row, size + 1 - row));
    const PointSet& onBoard = PointSet::AllPoints(size);
    PointSet stones = PointSet::Union(board.Stones(BLACK), board.Stones(WHITE));
    PointSet region;
    region.Add(p);
    // At most 5 rounds of growth, ended early by two stones. For the centre of size 9, far is 5
    // and n is 2; at 0 or below only p itself is looked at.
    int n = std::min(far - 3, 5);
    for (int i = 0; i < n && PointSet::Intersection(region, stones).Count() < 2; ++i)
        region = GrownDirect(region, 1, onBoard);
    PointSet found = PointSet::Intersection(region, stones);
    if (found.IsEmpty())
        return Corner(size, true, true);
    double rows = 0;
    double columns = 0;
    for (PointSetIterator it(found); it.NotDone(); ++it)
    {
        rows += PointRow(*it);
        columns += PointColumn(*it);
    }
    // The middle line, 10 on size 19. An average exactly on it counts as upper or left, since the
    // tests below are strict.
    const double h = (size + 1) / 2.0;
    const int count = found.Count();
    return Corner(size, rows / count > h, columns / count > h);
}

bool FindJosekiArea(const GoBoard& board, int p, PointSet& area)
{
    area.Clear();
    const int size = board.Size();
    if (!IsOnBoardOfSize(p, size))
        return false;
    int corner = NearestCorner(board, p);
    PointSet square = CornerSquare(6, corner, size);
    // 72 points on size 19, 64 on smaller boards.
    const int limit = std::max(size * size / 5, 64);
    for (int k = 0; k <= 4; ++k)
    {
        // Each part contains the one for the k before, so area ends as the largest part within the
        // limit. If k 0 is already over it, area stays empty and the result is the square alone.
        PointSet part = CornerComponent(board, corner, k, square);
        if (part.Count() > limit)
            break;
        area |= part;
    }
    // Keep the stones of the area and grow them, but not into the reach of stones outside.
    const PointSet& onBoard = PointSet::AllPoints(size);
    PointSet stones = PointSet::Union(board.Stones(BLACK), board.Stones(WHITE));
    PointSet inside = PointSet::Intersection(area, stones);
    // Taking off the square matters only when area stayed empty; otherwise area already contains
    // it.
    PointSet outside = PointSet::Minus(PointSet::Minus(stones, area), square);
    PointSet reach = outside;
    for (PointSetIterator it(outside); it.NotDone(); ++it)
        for (int d : {-21, -20, -19, -1, 1, 19, 20, 21})
            if (onBoard.Contains(*it + d))
                reach.Add(*it + d);
    PointSet free = PointSet::Minus(onBoard, reach);
    PointSet grown = inside;
    // This first ring takes all eight neighbours on the board without asking free; only the two
    // direct rounds after it are held back by outside stones.
    for (PointSetIterator it(inside); it.NotDone(); ++it)
        for (int d : {-21, -20, -19, -1, 1, 19, 20, 21})
            if (onBoard.Contains(*it + d))
                grown.Add(*it + d);
    for (int i = 0; i < 2; ++i)
    {
        PointSet next = grown;
        for (PointSetIterator it(grown); it.NotDone(); ++it)
            for (int d : {-20, -1, 1, 20})
                if (free.Contains(*it + d))
                    next.Add(*it + d);
        grown = next;
    }
    area = PointSet::Union(grown, square);
    return true;
}

FusekiAnnotator::FusekiAnnotator(int mode, GameRecord* record)
    : Annotator(ByBoard), m_mode(mode), m_record(record)
{
    SetIndex(Identifier);
}

// What a search depends on besides the pattern. The side to move is part of it, so the same stones
// with the other colour to play are searched anew.
FusekiAnnotator::Settings FusekiAnnotator::CurrentSettings(const GoBoard& board) const
{
    Settings s;
    s.colourToPlay = board.GetToPlay();
    s.swap = GetOption(m_mode == MatchMode::WholeBoard ? Opt::LibSwapColorFuseki : Opt::LibSwapColorJoseki) != 0;
    for (int i = 0; i < 6; ++i)
        s.options[i] = GetOption(Opt::LibFollowUpMoves + i);
    s.minRank = GetOption(Opt::LibMinRank);
    s.maxTimeMs = static_cast<int>(GetDoubleOption(Opt::LibMaxTime) * 1000);
    return s;
}

namespace {

// The statistics written into the display data of a game record: the caption, the labels
// and the shading of the searched area.
class RecordDisplayWriter : public LibraryViewWriter
{
public:
    explicit RecordDisplayWriter(RecordDisplayData& display) : m_display(display) {}
    void SetCaption(const WideString& caption) override { m_display.caption = caption; }
    char16_t NextFreeLetter() override { return m_display.NextFreeLetter(true); }
    void SetLabel(int point, const WideString& text) override
    {
        if (point > 0 && point < POINT_ARRAY_SIZE)
            m_display.labels[point] = text;
    }
    void SetValue(int point, int value) override
    {
        if (point > 0 && point < POINT_ARRAY_SIZE)
            m_display.values[point] = value;
    }
    void ShadeArea(const PointSet& area) override
    {
        // The flag comes off every point first, or the area of an earlier position would stay
        // shaded. Other bits are kept.
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
            m_display.flags[p][0] &= ~SearchedAreaFlag;
        for (PointSetIterator it(area); it.NotDone(); ++it)
            if (*it > 0 && *it < POINT_ARRAY_SIZE)
                m_display.flags[*it][0] |= SearchedAreaFlag;
    }

private:
    static constexpr uint32_t SearchedAreaFlag = 0x800000;
    RecordDisplayData& m_display;
};

} // namespace

bool FusekiAnnotator::AnnotateNode(GoBoard& board, ViewData* data)
{
    std::unique_ptr<LibraryViewWriter> view;
    // View data without a factory, or neither data nor record, leaves view null: the search still
    // runs and is published, but nothing is shown.
    if (data && g_viewFactory)
        view = g_viewFactory(*data);
    else if (!data && m_record)
        view = std::make_unique<RecordDisplayWriter>(m_record->DisplayData());
    return Annotate(board, view.get());
}

bool FusekiAnnotator::Annotate(GoBoard& board, LibraryViewWriter* view)
{
    const int size = board.Size();
    Settings settings = CurrentSettings(board);
    PositionPattern pattern = PositionPattern::FromBoard(board.ColourSets());
    PointSet area;
    if (m_mode != MatchMode::WholeBoard)
    {
        // The nearest node with SL, from the current one upwards, gives the area. If none has it,
        // the whole-board pattern stays in use.
        if (m_mode == MatchMode::Selected && m_record)
            for (Node node = m_record->GetCurrentNode(); node; node = node.Parent())
                if (node.GetPointSetProp(Prop::SL, area))
                    break;
        // Stays 0, off the board, in mode Selected. The corner modes rely on the order of
        // MatchMode: corners from UpperLeft on, lower ones from LowerLeft on.
        int reference = 0;
        if (m_mode == MatchMode::LastMove || m_mode == MatchMode::Joseki)
            reference = MovePoint(board.GetLastMove(1));
        else if (m_mode >= MatchMode::UpperLeft)
            reference = FourFour(Corner(size, m_mode >= MatchMode::LowerLeft,
                                        m_mode == MatchMode::UpperRight || m_mode == MatchMode::LowerRight),
                                 size);
        if ((m_mode == MatchMode::LastMove || m_mode == MatchMode::Joseki) && IsOnBoardOfSize(reference, size))
        {
            if (reference == 1 || reference == size || reference == 20 * size - 19 || reference == 21 * size - 20)
                reference = FourFour(reference, size);
            // If the stones joined to the last move cover exactly one 4-4 point, the area is
            // sought from there; with none or several the move itself is kept. On size 7 the four
            // corners share one such point, so the count is 4 and the move stays.
            PointSet connected = CornerComponent(board, reference, 0, PointSet());
            int fourFours = 0;
            int only = 0;
            for (int corner : {1, size, 20 * size - 19, 21 * size - 20})
                if (connected.Contains(FourFour(corner, size)))
                {
                    ++fourFours;
                    only = FourFour(corner, size);
                }
            if (fourFours == 1)
                reference = only;
        }
        if (area.IsEmpty() && IsOnBoardOfSize(reference, size))
            FindJosekiArea(board, reference, area);
        if (area.NotEmpty())
            pattern = PositionPattern::FromBoardWithin(board.ColourSets(), area);
    }
    // The library's games are not compared: a change in them alone brings no new search until
    // Begin sets m_dirty.
    if (m_dirty || !(pattern == m_pattern) || !(settings == m_settings))
    {
        m_dirty = false;
        m_pattern = pattern;
        m_settings = settings;
        GameTabCollection* tabs = GameTabCollection::Get();
        GamesTab* library = tabs ? tabs->Tab(tabs->FindTabOfKind(TabKind::Library)) : nullptr;
        GamesTab* matching = tabs ? tabs->Tab(tabs->FindTabOfKind(TabKind::Matching)) : nullptr;
        if (matching)
            matching->Games().SetRememberedNode(Node());
        if (auto* list = dynamic_cast<MatchingGamesTab*>(matching))
            list->ObserveLibrary(library ? &library->Games().Games() : nullptr);
        PointSetPair stones;
        stones[BLACK] = board.Stones(BLACK);
        stones[WHITE] = board.Stones(WHITE);
        // Without a library tab there is nothing to search: the result is "no match".
        GamesArray none(false);
        // The options go in by position, so the order read in CurrentSettings must hold.
        // options[2] is passed reversed, true when it is off. Options 1, 4 and 5 are not passed,
        // yet a change in them makes the settings differ and searches again.
        m_matcher.Run(library ? library->Games().Games() : none, pattern, stones, settings.colourToPlay, settings.swap,
                      settings.options[0] != 0, settings.options[3] != 0, settings.options[2] == 0, settings.minRank,
                      settings.maxTimeMs, matching ? &matching->Games() : nullptr);
    }
    if (view)
    {
        m_matcher.ShowResults(*view);
        if (area.NotEmpty())
            view->ShadeArea(m_pattern.ConstrainedPoints());
    }
    PublishLibraryRun(m_matcher);
    return m_matcher.matchCount > 0;
}

void EnableLibraryOverlay(bool on, int mode, GameRecord& record)
{
    // A new annotator starts with m_dirty set, so its first AnnotateNode always searches, even
    // when it replaces one for the same position.
    if (on)
        record.SetLibraryOverlay(new FusekiAnnotator(mode, &record));
    else
        record.ClearLibraryOverlay();
}
