// Test helper: counts platform failure reports while it lives, and keeps the last message.
#pragma once

#include "platform/PlatformFailure.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class FailureCounter
{
public:
    FailureCounter()
    {
        s_count = 0;
        SetPlatformFailureHandler(&Record);
    }
    ~FailureCounter() { SetPlatformFailureHandler(nullptr); }

    int Count() const { return s_count.load(); }
    std::string LastMessage() const
    {
        std::lock_guard guard(s_lock);
        return s_last;
    }

private:
    static void Record(const char* message, const char*, int)
    {
        std::lock_guard guard(s_lock);
        s_last = message;
        ++s_count;
    }

    static inline std::atomic<int> s_count{0};
    static inline std::mutex s_lock;
    static inline std::string s_last;
};

// Test helper: counts platform notices (problems of the user's data) while it lives, and keeps
// the last one as its string id followed by its texts, each after a space.
class NoticeCounter
{
public:
    NoticeCounter()
    {
        s_count = 0;
        SetPlatformNoticeHandler(&Record);
    }
    ~NoticeCounter() { SetPlatformNoticeHandler(nullptr); }

    int Count() const { return s_count.load(); }
    std::string LastMessage() const
    {
        std::lock_guard guard(s_lock);
        return s_last;
    }

private:
    static void Record(int stringId, const std::vector<std::string>& texts)
    {
        std::lock_guard guard(s_lock);
        s_last = std::to_string(stringId);
        for (const std::string& text : texts)
            s_last += " " + text;
        ++s_count;
    }

    static inline std::atomic<int> s_count{0};
    static inline std::mutex s_lock;
    static inline std::string s_last;
};
