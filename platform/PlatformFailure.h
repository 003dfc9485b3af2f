// How platform code reports a failure it cannot return: platform sits below the failure queue,
// so the layer above installs a handler (normally one that queues a failure report).
#pragma once

// Receives "message" with the source file and line of the failed step. Must not throw.
using PlatformFailureHandler = void (*)(const char* message, const char* file, int line);

// Installs handler for all threads; nullptr restores the default, which writes to stderr.
void SetPlatformFailureHandler(PlatformFailureHandler handler);

// Hands message to the installed handler. Safe from any thread.
void ReportPlatformFailure(const char* message, const char* file, int line);

#define PLATFORM_FAILURE(message) ReportPlatformFailure((message), __FILE__, __LINE__)
