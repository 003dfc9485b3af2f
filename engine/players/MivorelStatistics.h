// The engine's result record of a decision or an analysis: the search counters, the chosen
// move's reason, the candidates with their values and reasons, the value of the position and
// the principal line. It travels back to the game as the task's payload, and the game layer
// asks it to write itself into the game tree (WriteToNode). Filled on the player's thread; the
// game layer writes its own copy on the GUI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "board/PointSet.h"
#include "engine/players/SearchSettings.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/SearchStatistics.h"
#include "records/Node.h"
#include "records/Task.h"

class CellList;

class MivorelStatistics : public SearchStatistics, public ResultWriter
{
public:
    static constexpr int MAX_LINE = 30;

    MivorelStatistics() = default;
    MivorelStatistics(const MivorelStatistics&) = default;
    MivorelStatistics& operator=(const MivorelStatistics&) = default;

    SearchStatistics* Clone() const override;
    std::unique_ptr<ResultWriter> CloneWriter() const override;

    using SearchStatistics::WriteToNode;
    // Writes the results into the game tree. With asMove, node is the new node of the
    // computer's move: it gets the value and the main motive, and with option SaveTerritory a
    // sibling variation "Move n" gets the expected line, the counters, the value and (with
    // SaveAllMotives) the candidates as labels; that figure node is returned, null without
    // SaveTerritory. Without asMove (an analysis, a hint, a score), node gets all of it and is
    // returned. board gives the colour to play of the line.
    Node WriteToNode(Node node, bool asMove, GoBoard& board) override;
    // The labels follow the options, not the display mode.
    void SetDisplayMode(int mode) override { (void)mode; }

    // Empties the candidate list.
    void Reset() override { Reset(0); }
    // Empties the candidate list unless flags bit 0 is set.
    void Reset(int flags);
    // Counters, flags, reason, candidates, value, line, area, recording node and settings
    // back to their empty state.
    void Clear();

    // The status flag the search status text shows as " U".
    bool StatusFlag() const { return flagA != 0; }
    void SetStatusFlag(bool on) { flagA = on ? 1 : 0; }

    const MoveReason& MainReason() const { return m_mainReason; }
    void SetMainReason(const MoveReason& reason) { m_mainReason = reason; }
    MoveList& Candidates() { return m_candidates; }
    const MoveList& Candidates() const { return m_candidates; }
    // Sixteenths of a point from Black's side.
    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    // The first MAX_LINE points of moves (move words or points) become the line.
    void SetPrincipalLine(const CellList& moves);
    int LineLength() const { return m_lineLength; }
    // Requires: 0 <= i < LineLength().
    int LinePoint(int i) const { return m_line[i]; }
    PointSet& AreaSet() { return m_areaSet; }
    Node RecordingNode() const { return m_recordingNode; }
    void SetRecordingNode(Node node) { m_recordingNode = node; }
    SearchSettings& Settings() { return m_settings; }
    const SearchSettings& Settings() const { return m_settings; }

private:
    // The figure variation beside the move node: null when node has no parent.
    Node WriteFigure(Node node, const GoBoard& board) const;
    void WriteLabels(Node node) const;

    MoveReason m_mainReason;
    MoveList m_candidates;
    int32_t m_value = 0;
    int32_t m_lineLength = 0;
    int32_t m_line[MAX_LINE] = {};
    PointSet m_areaSet;
    Node m_recordingNode;
    SearchSettings m_settings;
};
