// The progress window of the library's long file operations, as the library sees it: two
// status lines, a bar, cancel polling and message boxes. ProgressDialog keeps the state and
// leaves the window to a subclass (the dialogs' window, or a recorder in tests);
// FileProgressDialog adds the counters of files and games that the operations advance and
// decides when the window is worth updating. Every library operation accepts a null dialog.
//
// GUI thread only. PollCancel re-enters the window's message processing.
#pragma once

#include <chrono>
#include <cstdint>

#include "foundation/WideString.h"

class ProgressDialog
{
public:
    // Message-box flags of the library's messages.
    static constexpr int WarningIcon = 48;
    static constexpr int ErrorIcon = 16;
    static constexpr int OkCancel = 1;
    static constexpr int AnswerOk = 1;
    static constexpr int AnswerCancel = 2;
    // The least time between two rounds of message processing.
    static constexpr int PollIntervalMs = 200;

    virtual ~ProgressDialog() = default;

    virtual void Show();
    virtual void Close();
    virtual void Refresh() {}
    // The bar: done x 100 / total, plus extra / total (nothing when total is 0).
    void SetProgress(int done, int total, int extra);
    virtual void SetTotal(int extra) { (void)extra; }
    void SetText(const WideString& text);
    void SetText2(const WideString& text);
    const WideString& GetText() const { return m_text; }
    const WideString& GetText2() const { return m_text2; }
    int GetPercent() const { return m_percent; }
    bool IsShown() const { return m_shown; }
    void ResetCancel() { m_cancelled = false; }
    // The window's cancel button.
    void RequestCancel() { m_cancelled = true; }

    int ShowMessageText(const WideString& text, int flags) { return ShowBox(text, flags); }
    int ShowMessageParam(int stringId, const WideString& text, int flags);
    int ShowMessage(int stringId, int flags);

    // Lets the window process its messages (at most every PollIntervalMs) and answers the
    // cancel flag; false while the window is not shown.
    bool PollCancel();
    // Once per window, when memory runs low, asks whether to go on; answers the cancel flag.
    bool CheckCancel();

protected:
    // The window's side. ProcessMessages answers true when the user cancelled meanwhile.
    virtual bool ProcessMessages() { return false; }
    virtual int ShowBox(const WideString& text, int flags) = 0;
    virtual void Repaint() {}
    // Memory is low: load at least 90 % and at most 12,000,000 bytes available.
    virtual bool IsMemoryLow() const;

private:
    WideString m_text;
    WideString m_text2;
    int m_percent = 0;
    bool m_shown = false;
    bool m_cancelled = false;
    bool m_askedAboutMemory = false;
    bool m_polledOnce = false;
    std::chrono::steady_clock::time_point m_lastPoll;
};

class FileProgressDialog : public ProgressDialog
{
public:
    int filesTotal = 0;
    int gamesTotal = 0;
    int filesDone = 0;
    int gamesDone = 0;
    int duplicates = 0;
    int extra = 0;

    void SetTotal(int value) override { extra = value; }
    // All counters 0.
    void ResetCounters();
    // Shows the summary and moves the bar when a file or game step is due.
    void Update();
    // "3 / 10 files,  120 / 400 games (2 duplicate games)".
    WideString SummaryText() const;
};
