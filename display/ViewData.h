// The display model of one board position: for every point what the board shows there, and
// for the board the shown part, a caption and a highlighted point set with the maps that
// relate it to the shown board. Knows nothing of pixels. Written only by its owner's thread;
// a view reads it under the view lock, so an owner whose data a view shows on another thread
// changes it under GoBoardView::LockContent.
#pragma once

#include <cstdint>

#include "display/ViewContent.h"
#include "foundation/CellList.h"

class GoBoard;

// The sets of a position evaluation that the territory display reads, by the node properties
// they are saved as.
struct TerritoryDisplaySets
{
    PointSet blackArea;        // TB
    PointSet whiteArea;        // TW
    PointSet neutral;          // TY
    PointSet unsettled;        // TZ
    PointSet blackKeep;        // KB
    PointSet whiteKeep;        // KW
    PointSet contested;        // TC
    PointSet pending;          // TP
    PointSet blackStones;
    PointSet whiteStones;
    PointSet divider;          // the set DB and DW are computed from
    PointSet blackExtraWeight;
    PointSet whiteExtraWeight;
};

class ViewData : public ViewContent
{
public:
    explicit ViewData(int boardSize);
    // The board's stones and empty points, every on-board point shown.
    explicit ViewData(const GoBoard& board);
    ~ViewData() override = default;
    ViewData(const ViewData&) = delete;
    ViewData& operator=(const ViewData&) = delete;

    int GetBoardSize() const override { return m_size; }
    const PointRect& GetShownRect() const override { return m_shown; }
    const PointRect& GetRegionRect() const override { return m_region; }
    const WideString& GetCaption() const override { return m_caption; }
    int GetCaptionMode() const override { return m_captionMode; }
    bool GetFlag() const override { return m_flag; }
    uint64_t GetPointFlags(int p) const override { return MakeFlags(m_flags[p][0], m_flags[p][1]); }
    const WideString& GetLabel(int p) const override { return m_labels[p]; }
    int GetPointValue(int p) const override { return m_values[p]; }
    void LoadFromView(const GoBoardView& view) override;
    void Assign(const ViewContent& other) override;
    void Refresh() override;
    const PointMap& GetPointMap() const override { return m_pointMap; }
    const PointMap& GetPointMap2() const override { return m_pointMap2; }
    const PointSet& GetPointSet() const override { return m_pointSet; }
    void SetView(GoBoardView* view) override { m_view = view; }
    GoBoardView* GetView() const { return m_view; }

    // Size, whole-board rectangles, everything cleared, caption mode 4, identity maps.
    void Reset(int boardSize);
    // Flags, labels, values and used letters of every point.
    void ClearAll();
    void ClearLabelsAndValues();
    void ClearPointFlags(uint32_t mask1, uint32_t mask2);
    void MarkPoints(const PointSet& set, uint32_t mask1, uint32_t mask2);

    // Requires (all per-point setters): 0 <= p < POINT_ARRAY_SIZE.
    void SetPointFlags(int p, uint64_t flags);
    void SetFlags(int p, uint32_t mask1, uint32_t mask2);
    void ClearFlags(int p, uint32_t mask1, uint32_t mask2);
    void SetPointValue(int p, int value) { m_values[p] = value; }
    // Stores the text and records a label letter: 'A', '-b', 'C:text', 'd!:text' count,
    // 'AB' and 'A?' do not. A recorded letter stays recorded.
    void SetLabel(int p, const WideString& text);
    // The label without its colour character and description; true when not empty.
    bool GetLabelText(int p, WideString& text) const;
    // The first unused label letter: a-z then A-Y ('Z' when all are used), or with
    // upperFirst A-Z then a-y ('z').
    char16_t NextFreeLetter(bool upperFirst) const;
    uint64_t UsedLetters() const { return m_usedLetters; }
    // Empties the labels (a point with Flag1::KeepLabel keeps the text before the first
    // blank) and the used letters.
    void ClearLabels();

    void SetShownRect(const PointRect& r) { m_shown = r; }
    void SetRegionRect(const PointRect& r) { m_region = r; }
    void SetCaption(const WideString& caption) { m_caption = caption; }
    void SetCaptionMode(int mode) { m_captionMode = mode; }
    void SetFlag(bool flag) { m_flag = flag; }
    void SetPointMap(const PointMap& map) { m_pointMap = map; }
    void SetPointMap2(const PointMap& map) { m_pointMap2 = map; }
    PointSet& PointSetRef() { return m_pointSet; }

    // A move sequence numbered from 1: points get the number (after an existing label) and a
    // small stone when empty. colour 1 or 2 alternates from that colour, 3 gives white small
    // stones only, 4 numbers only. Special moves count but draw nothing.
    void LabelSequence(const CellList& points, int colour);
    // The same for move words: the small stone has the move's colour.
    void LabelMoveSequence(const CellList& moves);
    // Letters A-Z, then a-z, on the unlabelled points of the moves (or points), in order.
    void LabelPointsWithLetters(const CellList& moves);
    void LabelPointListWithLetters(const CellList& points);

    // Outlines along the border of a set (on both sides of it); with withWord2 in blue.
    void MarkRegionBoundary(const PointSet& set, bool withWord2);
    // The same for the points that have a bit of mask1 in word 1 or of mask2 in word 2.
    void MarkFlagBoundary(uint32_t mask1, uint32_t mask2, bool withWord2);
    // The region rectangle becomes the content's bounding rectangle with one line of margin,
    // stretched to the edge when within four lines of it; unchanged when there is no content.
    void AutoCrop();
    // OR of the flags of every point inside the region rectangle.
    uint64_t UnionOfPointFlags() const;
    // The whole data from a position evaluation: stones, areas with their outlines, dead
    // stones; with detailed also the divider dots and the TC and TP points.
    void ShowTerritory(const TerritoryDisplaySets& sets, bool detailed);

    // Star points: bit k for line k (1-based) of a board of size n.
    static uint32_t HoshiMask(int n);
    static bool IsHoshi(int n, uint32_t mask, int p);

private:
    void LabelOne(int p, int n, uint32_t smallStone);
    void LabelWithLetters(const CellList& values, bool moveWords);

    int m_size = 19;
    PointRect m_shown;
    PointRect m_region;
    WideString m_caption;
    int m_captionMode = 4;
    bool m_flag = false;
    GoBoardView* m_view = nullptr;
    uint32_t m_flags[POINT_ARRAY_SIZE][2] = {};
    WideString m_labels[POINT_ARRAY_SIZE];
    int m_values[POINT_ARRAY_SIZE] = {};
    uint64_t m_usedLetters = 0;
    PointMap m_pointMap;
    PointMap m_pointMap2;
    PointSet m_pointSet;
};
