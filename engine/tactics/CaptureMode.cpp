// The thread's capture-search mode word.
#include "engine/tactics/CaptureMode.h"

namespace {

thread_local int t_captureMode = 0;

constexpr int DEEP_DEPTH = 12;
constexpr int DEEP_LIMIT = SHALLOW_CAPTURE_LIMIT - 1;

} // namespace

void SetCaptureSearchMode(int depth)
{
    t_captureMode = depth < DEEP_DEPTH ? SHALLOW_CAPTURE_LIMIT : DEEP_LIMIT;
}

void ClearCaptureSearchMode()
{
    // Writes 0, not the mode that was there before, so when an inner CaptureModeScope ends, the
    // outer one is left with no mode set.
    t_captureMode = 0;
}

int CaptureSearchMode()
{
    return t_captureMode;
}

int CaptureLibertyLimit()
{
    return t_captureMode == 0 ? SHALLOW_CAPTURE_LIMIT : t_captureMode;
}
