// The calling thread's capture-search mode: 0 outside a capture search, else the number of
// liberties from which a block counts as out of danger at the current depth. Every capture
// reader derives its liberty limit from it, so deep in the tree a block counts as safe one
// liberty sooner.
#pragma once

// The limit outside a capture search and in its first 12 plies; deeper it is one less.
constexpr int SHALLOW_CAPTURE_LIMIT = 4;

// 4 below depth 12, 3 from depth 12 on.
void SetCaptureSearchMode(int depth);
void ClearCaptureSearchMode();
int CaptureSearchMode();
// The mode, or 4 outside a capture search.
int CaptureLibertyLimit();

// Sets the mode for a depth and clears it when it goes.
class CaptureModeScope
{
public:
    explicit CaptureModeScope(int depth) { SetCaptureSearchMode(depth); }
    ~CaptureModeScope() { ClearCaptureSearchMode(); }
    CaptureModeScope(const CaptureModeScope&) = delete;
    CaptureModeScope& operator=(const CaptureModeScope&) = delete;
};
