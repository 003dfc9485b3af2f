// A search's display on a ViewData, and its hand-over from the searching thread to the view's.
#include "display/ViewSearchDisplay.h"

#include <algorithm>
#include <utility>

#include "board/TerritorySets.h"
#include "display/GoBoardView.h"

namespace {

bool IsPointIndex(int p)
{
    return p >= 0 && p < POINT_ARRAY_SIZE;
}

std::vector<uint32_t> ListValues(const CellList& list, int count)
{
    std::vector<uint32_t> values;
    for (CellListIterator it(list); it && static_cast<int>(values.size()) < count; it.Next())
        values.push_back(*it);
    return values;
}

CellList MakeList(const std::vector<uint32_t>& values)
{
    CellList list;
    for (uint32_t value : values)
        list.Append(value);
    return list;
}

template <class... Kinds>
struct Overloaded : Kinds...
{
    using Kinds::operator()...;
};
template <class... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;

}  // namespace

void ViewSearchDisplay::LabelSequence(const CellList& sequence, int count)
{
    CellList first;
    for (CellListIterator it(sequence); it && first.Length() < count; it.Next())
        first.Append(*it);
    m_data.LabelMoveSequence(first);
}

TerritoryDisplaySets ViewSearchDisplay::DisplaySets(const TerritorySets& sets)
{
    TerritoryDisplaySets shown;
    shown.blackArea = sets.Set(0);
    shown.whiteArea = sets.Set(1);
    shown.neutral = sets.Set(2);
    shown.unsettled = sets.Set(3);
    shown.blackKeep = sets.Set(4);
    shown.whiteKeep = sets.Set(5);
    shown.contested = sets.Set(6);
    shown.pending = sets.Set(7);
    shown.blackStones = sets.Set(TerritorySets::Stones, BLACK);
    shown.whiteStones = sets.Set(TerritorySets::Stones, WHITE);
    shown.divider = sets.Set(TerritorySets::Claimed);
    shown.blackExtraWeight = sets.Set(TerritorySets::Area, BLACK);
    shown.whiteExtraWeight = sets.Set(TerritorySets::Area, WHITE);
    return shown;
}

void ViewSearchDisplay::ShowTerritorySets(const TerritorySets& sets)
{
    ShowTerritory(DisplaySets(sets));
}

void ViewSearchDisplay::MarkSearchedMove(int point)
{
    if (IsPointIndex(m_searched))
        m_data.ClearFlags(m_searched, 0, Flag2::GreyDot);
    m_searched = IsPointIndex(point) ? point : NO_MOVE;
    if (m_searched != NO_MOVE)
        m_data.SetFlags(m_searched, 0, Flag2::GreyDot);
}

void ViewSearchDisplay::OrPointFlags(int point, uint32_t word1, uint32_t word2)
{
    if (IsPointIndex(point))
        m_data.SetFlags(point, word1, word2);
}

// ---- SearchViewHandOver

SearchViewHandOver::SearchViewHandOver(std::function<void()> wake)
    : m_wake(std::move(wake)), m_shown(std::make_unique<ViewData>(19)),
      m_display(std::make_unique<ViewSearchDisplay>(*m_shown))
{
}

SearchViewHandOver::~SearchViewHandOver() = default;

void SearchViewHandOver::Add(Step step)
{
    // A view thread that takes nothing for long must not make the searching thread's memory
    // grow: the oldest steps go, and the view starts again from its own content.
    if (m_writing.size() >= MAX_STEPS)
    {
        m_writing.clear();
        m_writingOverflow = true;
        m_writingBaseShown = m_writerShown;
    }
    m_writing.push_back(std::move(step));
}

void SearchViewHandOver::ClearLabels()
{
    Add(ClearLabelsStep{});
}

void SearchViewHandOver::LabelPointsWithLetters(const CellList& moves)
{
    // The cells stay on this thread: the view's thread rebuilds the list from plain values.
    Add(LettersStep{ListValues(moves, MAX_POINT + 1)});
}

void SearchViewHandOver::LabelSequence(const CellList& sequence, int count)
{
    Add(SequenceStep{ListValues(sequence, count)});
}

void SearchViewHandOver::ShowTerritorySets(const TerritorySets& sets)
{
    Add(TerritoryStep{std::make_shared<const TerritoryDisplaySets>(ViewSearchDisplay::DisplaySets(sets))});
}

void SearchViewHandOver::MarkSearchedMove(int point)
{
    Add(SearchedStep{point});
}

void SearchViewHandOver::ClearPointFlags(uint32_t mask1, uint32_t mask2)
{
    Add(ClearFlagsStep{mask1, mask2});
}

void SearchViewHandOver::OrPointFlags(int point, uint32_t word1, uint32_t word2)
{
    Add(OrFlagsStep{point, word1, word2});
}

void SearchViewHandOver::MarkBorders(uint32_t mask1)
{
    Add(BordersStep{mask1});
}

void SearchViewHandOver::Refresh()
{
    HandOver(false);
}

void SearchViewHandOver::Show(bool on)
{
    Add(ShowStep{on});
    m_writerShown = on;
    HandOver(false);
}

void SearchViewHandOver::Reset(int boardSize)
{
    m_writing.clear();
    m_writingOverflow = false;
    Add(ResetStep{boardSize});
    HandOver(true);
}

void SearchViewHandOver::HandOver(bool dropDrawing)
{
    if (m_writing.empty() && !m_writingOverflow)
        return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        wake = m_handed.empty() && !m_overflow;
        if (dropDrawing)
            m_handed.erase(std::remove_if(m_handed.begin(), m_handed.end(),
                                          [](const Step& step) { return !std::holds_alternative<ShowStep>(step); }),
                           m_handed.end());
        if (m_writingOverflow || m_handed.size() + m_writing.size() > MAX_STEPS)
        {
            // The steps of this hand-over are kept; the view starts them from the shown state
            // that was asked for before them.
            m_handed.clear();
            m_overflow = true;
            m_overflowShown = m_writingOverflow ? m_writingBaseShown : m_wantShown;
        }
        for (Step& step : m_writing)
        {
            if (const auto* show = std::get_if<ShowStep>(&step))
                m_wantShown = show->on;
            m_handed.push_back(std::move(step));
        }
    }
    m_writing.clear();
    m_writingOverflow = false;
    if (wake && m_wake)
        m_wake();
}

bool SearchViewHandOver::IsShownOn(const GoBoardView& view) const
{
    return view.GetViewContent() == m_shown.get();
}

void SearchViewHandOver::StartFromHome(GoBoardView& view)
{
    // A copy keeps its own board size: the search's data takes the size of the board shown, or
    // the view would lay the board out for another size and draw its lines and the search's
    // outlines past the board's last line.
    const ViewContent& home = *view.GetHomeContent();
    if (m_shown->GetBoardSize() != home.GetBoardSize())
        m_shown->Reset(home.GetBoardSize());
    m_shown->Assign(home);
    m_display = std::make_unique<ViewSearchDisplay>(*m_shown);
}

SearchViewHandOver::Applied SearchViewHandOver::ApplyTo(GoBoardView& view)
{
    std::vector<Step> steps;
    bool overflow = false;
    bool shownBefore = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        steps.swap(m_handed);
        overflow = std::exchange(m_overflow, false);
        shownBefore = m_overflowShown;
    }
    if (steps.empty() && !overflow)
        return Applied::Nothing;
    bool shown = IsShownOn(view);
    bool restored = false;
    if (overflow)
    {
        // Steps were dropped: the view takes the shown state asked for before the steps that
        // are left, from its own content.
        Play(ShowStep{shownBefore}, view, shown, restored);
    }
    for (const Step& step : steps)
        Play(step, view, shown, restored);
    if (shown || restored)
        view.Update();
    return restored ? Applied::Restored : Applied::Drawn;
}

void SearchViewHandOver::Play(const Step& step, GoBoardView& view, bool& shown, bool& restored)
{
    ViewSearchDisplay& display = *m_display;
    std::visit(Overloaded{
                   [&](const ClearLabelsStep&) { display.ClearLabels(); },
                   [&](const LettersStep& s) { display.LabelPointsWithLetters(MakeList(s.moves)); },
                   [&](const SequenceStep& s) {
                       display.LabelSequence(MakeList(s.moves), static_cast<int>(s.moves.size()));
                   },
                   [&](const TerritoryStep& s) { display.ShowTerritory(*s.sets); },
                   [&](const SearchedStep& s) { display.MarkSearchedMove(s.point); },
                   [&](const ClearFlagsStep& s) { display.ClearPointFlags(s.mask1, s.mask2); },
                   [&](const OrFlagsStep& s) { display.OrPointFlags(s.point, s.word1, s.word2); },
                   [&](const BordersStep& s) { display.MarkBorders(s.mask1); },
                   [&](const ShowStep& s) {
                       if (s.on)
                       {
                           if (!shown)
                           {
                               if (m_shown->GetBoardSize() != view.GetBoardSize())
                                   m_shown->Reset(view.GetBoardSize());
                               view.SetViewContent(m_shown.get());
                           }
                           shown = true;
                           // Every decision draws on the position the view shows now.
                           StartFromHome(view);
                       }
                       else if (shown)
                       {
                           ShowHome(view);
                           shown = false;
                           restored = true;
                       }
                   },
                   [&](const ResetStep& s) {
                       if (!shown)
                           m_shown->Reset(s.boardSize);
                   },
               },
               step);
}

bool SearchViewHandOver::Withdraw(GoBoardView& view)
{
    if (!IsShownOn(view))
        return false;
    ShowHome(view);
    view.Update();
    return true;
}

void SearchViewHandOver::ShowHome(GoBoardView& view)
{
    // A content that a view takes on starts as a copy of what the view shows; the view's own
    // content keeps what its owner last wrote into it instead, not the search's letters.
    ViewContent* home = view.GetHomeContent();
    ViewData kept(home->GetBoardSize());
    kept.Assign(*home);
    view.SetViewContent(home);
    home->Assign(kept);
}
