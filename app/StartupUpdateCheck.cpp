/*
 * Times one pending check from the first poll and reports it due once.
 */
#include "app/StartupUpdateCheck.h"

bool StartupUpdateCheck::IsDue(Clock::time_point now)
{
    if (!m_pending)
        return false;
    if (!m_start)
        m_start = now;
    if (now - *m_start < Delay)
        return false;
    m_pending = false;
    return true;
}
