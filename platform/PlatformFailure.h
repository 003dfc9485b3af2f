// How platform code reports a failure it cannot return: platform sits below the failure queue,
// so the layer above installs a handler (normally one that queues a failure report).
#pragma once

#include <string>
#include <vector>

// Receives "message" with the source file and line of the failed step. Must not throw.
using PlatformFailureHandler = void (*)(const char* message, const char* file, int line);

// Installs handler for all threads; nullptr restores the default, which writes to stderr.
void SetPlatformFailureHandler(PlatformFailureHandler handler);

// Hands message to the installed handler. Safe from any thread.
void ReportPlatformFailure(const char* message, const char* file, int line);

#define PLATFORM_FAILURE(message) ReportPlatformFailure((message), __FILE__, __LINE__)

// Damaged or unreadable user data (a settings file) is not a fault of the program: platform
// code tells the user in words through a notice, a message by string id with the texts for
// its '^' marks in order (UTF-8). The layer above installs a handler that shows it.
using PlatformNoticeHandler = void (*)(int stringId, const std::vector<std::string>& texts);

// Installs handler for all threads; nullptr restores the default, which writes to stderr.
void SetPlatformNoticeHandler(PlatformNoticeHandler handler);

// Hands the notice to the installed handler. Safe from any thread.
void ReportPlatformNotice(int stringId, const std::vector<std::string>& texts);
