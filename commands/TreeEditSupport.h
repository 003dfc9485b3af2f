// Helpers shared by the tree-editing commands.
#pragma once

#include "records/GameRecord.h"

// Takes the record out of the game for an edit that changes the shape or the content of the
// path to the current node, and back to the same node afterwards. Tracking is off meanwhile,
// so neither the history nor the clock sees the round trip; the record's move and variation
// counts are rebuilt from the edited tree on the way back.
class LeaveGameScope
{
public:
    explicit LeaveGameScope(GameRecord& record) : m_guard(record, false, false)
    {
        record.GoToNode(Node(), false, -1);
    }
    ~LeaveGameScope() { m_guard.Record().GoToNode(m_guard.Remembered(), false, -1); }
    LeaveGameScope(const LeaveGameScope&) = delete;
    LeaveGameScope& operator=(const LeaveGameScope&) = delete;

    Node Remembered() const { return m_guard.Remembered(); }

private:
    // Destroyed after the way back into the game, so that tracking is off for that step too.
    GameRecordSyncGuard m_guard;
};
