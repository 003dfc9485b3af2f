// The progress of a long way down a game tree (a long game opened at its end) in a window that
// can stop it: shown once the way has taken a moment, and stopped by its Cancel button or by a
// request to end the program, which then ends as it would otherwise.
#pragma once

#include <chrono>
#include <memory>

#include "records/GameRecord.h"

class wxProgressDialog;
class wxWindow;

class WindowReplayProgress : public ReplayProgress
{
public:
    explicit WindowReplayProgress(wxWindow* parent);
    ~WindowReplayProgress() override;

    void Begin(int total) override;
    bool Continue(int done) override;
    void End() override;

private:
    wxWindow* m_parent;
    int m_total = 0;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<wxProgressDialog> m_dialog;
};
