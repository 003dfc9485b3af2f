// The library annotation: while the user moves through a game, the statistics of what the
// library's games played in the same whole-board position (fuseki) or corner area (joseki),
// searched in the library tab's games, listed in the matching tab and labelled on the board.
// It is the library overlay of the current game record.
#pragma once

#include <memory>

#include "board/PointSet.h"
#include "library/LibraryMatcher.h"
#include "records/Annotator.h"

class GameRecord;
class GoBoard;

// The match areas of a games tab.
namespace MatchMode {
enum : int
{
    WholeBoard = 0, Joseki = 1, LastMove = 2, Selected = 3, UpperLeft = 4, UpperRight = 5, LowerLeft = 6,
    LowerRight = 7,
};
}

class FusekiAnnotator : public Annotator
{
public:
    static constexpr int Identifier = 1001;

    // record (may be null) gives the selected area of its current node in mode 3, and its
    // display data shows the statistics when no view data is given.
    explicit FusekiAnnotator(int mode, GameRecord* record = nullptr);
    Annotator* Clone() const override { return new FusekiAnnotator(m_mode, m_record); }
    const char16_t* GetName() const override { return u"Fuseki"; }
    void Begin() override { m_dirty = true; }
    // Searches again only when the pattern or the options changed since the last search.
    // The statistics go into data, or without it into the record's display data: the record
    // asks its overlay while it builds what the board shows, and has no view data of its own.
    bool AnnotateNode(GoBoard& board, ViewData* data) override;

    int Mode() const { return m_mode; }
    const PositionPattern& LastPattern() const { return m_pattern; }
    const LibraryMatcher& Matcher() const { return m_matcher; }

private:
    struct Settings
    {
        int colourToPlay = 1;
        bool swap = false;
        int options[6] = {};
        int minRank = 0;
        int maxTimeMs = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings(const GoBoard& board) const;
    // Searches when needed and shows the results through view (null: nothing is shown).
    bool Annotate(GoBoard& board, LibraryViewWriter* view);

    int m_mode;
    GameRecord* m_record;
    bool m_dirty = true;
    PositionPattern m_pattern;
    Settings m_settings;
    LibraryMatcher m_matcher;
};

// Installs (on) or removes the library overlay of record.
void EnableLibraryOverlay(bool on, int mode, GameRecord& record);

// A corner point for p: its corner region's, else from the stones around it.
int NearestCorner(const GoBoard& board, int p);
// The area around the corner nearest to p; false when p is off the board.
bool FindJosekiArea(const GoBoard& board, int p, PointSet& area);

// The display installs how a board's display data receives the statistics.
using LibraryViewFactory = std::unique_ptr<LibraryViewWriter> (*)(ViewData& data);
void SetLibraryViewFactory(LibraryViewFactory factory);
