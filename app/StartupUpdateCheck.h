// The update check that runs by itself once per run: on the first idle call at least two
// seconds after the first one, and only when the build names a version file. Whether it then
// fetches anything is the check's own affair (option UpdateCheckAuto and the days since the
// last check). Platform-neutral; GUI thread only.
#pragma once

#include <chrono>
#include <optional>

class StartupUpdateCheck
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Delay{2000};

    // address: whether the build names a version file.
    explicit StartupUpdateCheck(bool address) : m_pending(address) {}

    // Called from each idle phase: true exactly once, when the check is due now.
    bool IsDue(Clock::time_point now);
    // Whether the check is still to run.
    bool IsPending() const { return m_pending; }

private:
    std::optional<Clock::time_point> m_start;
    bool m_pending;
};
