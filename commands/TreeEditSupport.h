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
    explicit LeaveGameScope(GameRecord& record)
        : m_record(record), m_node(record.GetCurrentNode()), m_tracking(record.IsTracking())
    {
        m_record.SetTracking(false);
        m_record.GoToNode(Node(), false, -1);
    }
    ~LeaveGameScope()
    {
        m_record.GoToNode(m_node, false, -1);
        m_record.SetTracking(m_tracking);
    }
    LeaveGameScope(const LeaveGameScope&) = delete;
    LeaveGameScope& operator=(const LeaveGameScope&) = delete;

    Node Remembered() const { return m_node; }

private:
    GameRecord& m_record;
    Node m_node;
    bool m_tracking;
};
