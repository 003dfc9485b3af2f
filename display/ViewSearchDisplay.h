// A search's display on a ViewData: the engine shows its candidates, its expected sequence,
// its territory and its overlay of the position in the view data that a board view draws.
// ViewSearchDisplay draws on the thread that owns the data. SearchViewHandOver is the display
// of a search that runs on another thread than the board view's: the search's steps are kept
// and handed over under a lock, and the view's thread plays them on view data of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "board/Point.h"
#include "display/ViewData.h"
#include "engine/tactics/Search.h"

class GoBoardView;

class ViewSearchDisplay : public SearchDisplay
{
public:
    explicit ViewSearchDisplay(ViewData& data) : m_data(data) {}

    void ClearLabels() override { m_data.ClearLabels(); }
    void LabelPointsWithLetters(const CellList& moves) override { m_data.LabelPointsWithLetters(moves); }
    void LabelSequence(const CellList& sequence, int count) override;
    void ShowTerritorySets(const TerritorySets& sets) override;
    // The point carries a grey dot while its move is searched.
    void MarkSearchedMove(int point) override;
    void Refresh() override { m_data.Refresh(); }

    void ClearPointFlags(uint32_t mask1, uint32_t mask2) override { m_data.ClearPointFlags(mask1, mask2); }
    void OrPointFlags(int point, uint32_t word1, uint32_t word2) override;
    void MarkBorders(uint32_t mask1) override { m_data.MarkFlagBoundary(mask1, 0, false); }

    // The sets of a position evaluation as the territory display reads them.
    static TerritoryDisplaySets DisplaySets(const TerritorySets& sets);
    void ShowTerritory(const TerritoryDisplaySets& sets) { m_data.ShowTerritory(sets, false); }

private:
    ViewData& m_data;
    int m_searched = NO_MOVE;
};

// The searching thread draws through the SearchDisplay operations and asks for the search to
// be shown (Show) or for a new board (Reset); nothing of it waits for the view's thread. Its
// steps become visible together at each Refresh, so the view never shows a half-drawn state
// (labels cleared and the new letters not yet there); the wake function is called then, on the
// searching thread, once per run of hand-overs that the view's thread has not yet taken.
//
// The view's thread calls ApplyTo: while the search is shown, the board view shows this
// object's view data, which starts as the view's own content and takes the search's steps.
// Steps that pile up while the view's thread is busy are bounded: past MAX_STEPS they are
// dropped, and the shown data starts again from the view's own content.
class SearchViewHandOver : public SearchDisplay
{
public:
    static constexpr size_t MAX_STEPS = 1 << 16;

    explicit SearchViewHandOver(std::function<void()> wake = nullptr);
    ~SearchViewHandOver() override;
    SearchViewHandOver(const SearchViewHandOver&) = delete;
    SearchViewHandOver& operator=(const SearchViewHandOver&) = delete;

    // ---- the searching thread
    void ClearLabels() override;
    void LabelPointsWithLetters(const CellList& moves) override;
    void LabelSequence(const CellList& sequence, int count) override;
    void ShowTerritorySets(const TerritorySets& sets) override;
    void MarkSearchedMove(int point) override;
    // Hands the steps since the last Refresh over.
    void Refresh() override;
    void ClearPointFlags(uint32_t mask1, uint32_t mask2) override;
    void OrPointFlags(int point, uint32_t word1, uint32_t word2) override;
    void MarkBorders(uint32_t mask1) override;
    // The search's view goes on the board (on) or the board view's own content comes back
    // (off). Handed over at once.
    void Show(bool on);
    // A new board of the size: the drawing steps that the view's thread has not played yet
    // belong to the old board and are dropped. Handed over at once.
    void Reset(int boardSize);

    // ---- the view's thread
    enum class Applied
    {
        Nothing,   // nothing was handed over
        Drawn,     // the search's view data changed (and was drawn when shown)
        Restored,  // the view shows its own content again: the owner redraws it
    };
    // Plays what was handed over since the last call on this object's view data, switching
    // view to it and back as asked, and brings view up to date.
    Applied ApplyTo(GoBoardView& view);
    // view shows its own content again when it shows the search's data (the search is gone).
    // True when it did. Called before this object goes while view may still show its data.
    bool Withdraw(GoBoardView& view);
    // The data the view shows while the search is shown.
    const ViewData& Shown() const { return *m_shown; }

private:
    struct ClearLabelsStep {};
    struct LettersStep { std::vector<uint32_t> moves; };
    struct SequenceStep { std::vector<uint32_t> moves; };
    struct TerritoryStep { std::shared_ptr<const TerritoryDisplaySets> sets; };
    struct SearchedStep { int point; };
    struct ClearFlagsStep { uint32_t mask1, mask2; };
    struct OrFlagsStep { int point; uint32_t word1, word2; };
    struct BordersStep { uint32_t mask1; };
    struct ShowStep { bool on; };
    struct ResetStep { int boardSize; };
    using Step = std::variant<ClearLabelsStep, LettersStep, SequenceStep, TerritoryStep, SearchedStep,
                              ClearFlagsStep, OrFlagsStep, BordersStep, ShowStep, ResetStep>;

    // Searching thread.
    void Add(Step step);
    // Moves the steps written since the last hand-over to the view's thread; with dropDrawing
    // the drawing steps it has not taken yet go first.
    void HandOver(bool dropDrawing);
    // View's thread.
    void Play(const Step& step, GoBoardView& view, bool& shown, bool& restored);
    bool IsShownOn(const GoBoardView& view) const;
    void StartFromHome(GoBoardView& view);
    void ShowHome(GoBoardView& view);

    std::function<void()> m_wake;
    // Written by the searching thread alone, between hand-overs.
    std::vector<Step> m_writing;
    bool m_writingOverflow = false;
    // The last Show, and its value when m_writing last dropped its steps.
    bool m_writerShown = false;
    bool m_writingBaseShown = false;

    // Over the fields below.
    mutable std::mutex m_lock;
    std::vector<Step> m_handed;
    // Steps were dropped: the view's thread starts again from the view's own content.
    bool m_overflow = false;
    // The last Show handed over, and the one the view starts from after dropped steps.
    bool m_wantShown = false;
    bool m_overflowShown = false;

    // The view's thread's own.
    std::unique_ptr<ViewData> m_shown;
    std::unique_ptr<ViewSearchDisplay> m_display;
};
