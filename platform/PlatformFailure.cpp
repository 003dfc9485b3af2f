/*
 * Holds two process-wide handlers, one for failures and one for notices to the user, and passes
 * each report to the one installed at that moment, on the reporting thread. Both are atomics that
 * start with a stderr writer. Setting null puts that writer back, so a report can call what it
 * loads without testing it.
 */
#include "platform/PlatformFailure.h"

#include <atomic>
#include <cstdio>

namespace {

void WriteToStderr(const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s(%d) %s\n", file, line, message);
}

std::atomic<PlatformFailureHandler> s_handler{&WriteToStderr};

void WriteNoticeToStderr(int stringId, const std::vector<std::string>& texts)
{
    std::fprintf(stderr, "message %d:", stringId);
    for (const std::string& text : texts)
        std::fprintf(stderr, " %s", text.c_str());
    std::fputc('\n', stderr);
}

std::atomic<PlatformNoticeHandler> s_noticeHandler{&WriteNoticeToStderr};

} // namespace

void SetPlatformFailureHandler(PlatformFailureHandler handler)
{
    s_handler.store(handler ? handler : &WriteToStderr);
}

void ReportPlatformFailure(const char* message, const char* file, int line)
{
    s_handler.load()(message, file, line);
}

void SetPlatformNoticeHandler(PlatformNoticeHandler handler)
{
    s_noticeHandler.store(handler ? handler : &WriteNoticeToStderr);
}

void ReportPlatformNotice(int stringId, const std::vector<std::string>& texts)
{
    s_noticeHandler.load()(stringId, texts);
}
