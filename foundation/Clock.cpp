// The process clock, the search clock, and the time and date texts.
#include "foundation/Clock.h"

#include "foundation/WideString.h"
#include "platform/SystemClock.h"

#include <atomic>
#include <climits>
#include <cstdio>

namespace {

const uint64_t g_processStart = SteadyMilliseconds();
std::atomic<int (*)()> g_clockSource{nullptr};

// Cleared for the rest of the run after the first failed reading of a thread's CPU time.
std::atomic<bool> g_threadTimesAvailable{true};

bool LocalNow(std::tm& out)
{
    const std::time_t now = std::time(nullptr);
    return now != static_cast<std::time_t>(-1) && localtime_r(&now, &out) != nullptr;
}

void AssignFormatted(WideString& out, const char* format, const std::tm& time)
{
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &time);
    out.ClearAndShrink();
    // The formats hold ASCII only, so each byte is one unit.
    out.AssignBytes(buffer, static_cast<int>(n));
}

}  // namespace

void SetClockSource(int (*source)())
{
    g_clockSource.store(source);
}

int GetClockMSec()
{
    if (int (*source)() = g_clockSource.load())
        return source();
    // Wraps around after 24 days like any 32-bit millisecond count; the casts keep that
    // defined.
    return static_cast<int>(static_cast<uint32_t>(SteadyMilliseconds() - g_processStart));
}

ThreadClock::ThreadClock() : m_threadId(std::this_thread::get_id()), m_thread(pthread_self())
{
}

uint32_t ThreadClock::GetMSec() const
{
    const int64_t frequency = HighResolutionFrequency();
    if (frequency > 0)
    {
        // Split so that the counter times 1000 cannot overflow after a long uptime.
        const int64_t counter = HighResolutionCounter();
        return static_cast<uint32_t>(counter / frequency * 1000
                                     + counter % frequency * 1000 / frequency);
    }
    if (g_threadTimesAvailable.load(std::memory_order_relaxed))
    {
        const int64_t ns = ThreadCpuNs(m_thread);
        if (ns >= 0)
            return static_cast<uint32_t>(ns / 1000000);
        g_threadTimesAvailable.store(false, std::memory_order_relaxed);
    }
    return static_cast<uint32_t>(GetClockMSec());
}

WideString FormatClockTime(int64_t seconds)
{
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds % 3600 / 60;
    const int64_t secs = seconds % 60;
    char buffer[48];
    int n;
    if (hours > 0)
        n = std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                          static_cast<long long>(minutes), static_cast<long long>(secs));
    else
        n = std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(minutes),
                          static_cast<long long>(secs));
    WideString text;
    text.AssignBytes(buffer, n);
    return text;
}

bool ParseTimeText(const WideString& text, int& seconds)
{
    bool hasHours = false;
    bool hasMinutes = false;
    for (int i = 0; i < text.Length(); ++i)
    {
        const char16_t c = text[i];
        hasHours = hasHours || c == u'h' || c == u'H';
        hasMinutes = hasMinutes || c == u'm' || c == u'M';
    }
    if (!hasHours && !hasMinutes)
        return false;

    double hours = 0;
    double minutes = 0;
    bool expectHours = hasHours;
    int i = 0;
    while (i < text.Length())
    {
        const bool digit = text[i] >= u'0' && text[i] <= u'9';
        const bool pointThenDigit =
            text[i] == u'.' && text[i + 1] >= u'0' && text[i + 1] <= u'9';  // [Length()] is 0
        if (!digit && !pointThenDigit)
        {
            ++i;
            continue;
        }
        // A run of digits with at most one decimal point; read by hand so that no locale
        // decides what the point means.
        double value = 0;
        double scale = 0;
        for (; i < text.Length(); ++i)
        {
            const char16_t c = text[i];
            if (c == u'.' && scale == 0)
                scale = 1;
            else if (c >= u'0' && c <= u'9')
            {
                if (scale == 0)
                    value = value * 10 + (c - u'0');
                else
                    value += (c - u'0') * (scale /= 10);
            }
            else
                break;
        }
        if (expectHours)
        {
            hours = value;
            expectHours = false;
        }
        else
            minutes = value;
    }
    const double total = (hours * 60 + minutes) * 60;
    // Beyond an int the truncation would be undefined, and such a time means nothing anyway.
    if (!(total < static_cast<double>(INT_MAX) + 1))
        return false;
    seconds = static_cast<int>(total);
    return true;
}

void GetDateTimeText(WideString& out, bool shortForm)
{
    std::tm now;
    if (!LocalNow(now))
    {
        out.ClearAndShrink();
        return;
    }
    AssignFormatted(out, shortForm ? "(%m/%d/%y %H:%M:%S)" : "%Y-%m-%d@%H:%M:%S", now);
}

void GetTodayText(WideString& out)
{
    std::tm now;
    if (!LocalNow(now))
    {
        out.ClearAndShrink();
        return;
    }
    AssignFormatted(out, "%Y-%m-%d", now);
}

int GetDayNumber()
{
    std::tm now;
    if (!LocalNow(now))
        return 0;
    return now.tm_year * 365 + now.tm_yday;
}
