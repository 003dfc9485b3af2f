#include "platform/PlatformFailure.h"

#include <atomic>
#include <cstdio>

namespace {

void WriteToStderr(const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s(%d) %s\n", file, line, message);
}

std::atomic<PlatformFailureHandler> s_handler{&WriteToStderr};

} // namespace

void SetPlatformFailureHandler(PlatformFailureHandler handler)
{
    s_handler.store(handler ? handler : &WriteToStderr);
}

void ReportPlatformFailure(const char* message, const char* file, int line)
{
    s_handler.load()(message, file, line);
}
