/*
 * Keeps the state behind a progress window and works out when it must be redrawn, while the window
 * itself is reached through virtual calls. Text and percentage go through setters that repaint
 * only on a change, so callers may report as often as they like. Update thins the counters out to
 * steps before it builds a summary and passes it to those setters. The two cancel checks share one
 * flag, which stays set until ResetCancel.
 */
#include "library/Progress.h"

#include "platform/SystemMemory.h"

namespace {

// Steps above 10 are rounded down to a multiple of 10; the step is at least 1.
int RoundStep(int step)
{
    if (step > 10)
        step -= step % 10;
    // Update divides by the step with %, so 0 must not get out: 37 gives 30, 7 stays 7, 0 gives 1.
    return step < 1 ? 1 : step;
}

void AppendCount(WideString& text, int done, int total, bool games)
{
    if (total >= 2)
    {
        text.AppendInt(done);
        text += u" / ";
    }
    // Without a total of at least 2 the count done stands alone, so 3 of 10 reads "3 / 10" and the
    // noun goes with 10, but 3 of 0 gives just 3.
    int n = total >= 2 ? total : done;
    if (games)
        text.AppendGameCount(n);
    else
        text.AppendFileCount(n);
}

} // namespace

void ProgressDialog::Show()
{
    m_shown = true;
}

void ProgressDialog::Close()
{
    m_shown = false;
}

void ProgressDialog::SetProgress(int done, int total, int extra)
{
    int percent = 0;
    // The product is taken in 64 bits because done x 100 overflows an int above about 21 million.
    // Both divisions drop their remainder: done 50, total 200, extra 400 gives 25 + 2 = 27.
    if (total != 0)
        percent = static_cast<int>(int64_t(done) * 100 / total) + extra / total;
    if (percent != m_percent)
    {
        m_percent = percent;
        Repaint();
    }
}

void ProgressDialog::SetText(const WideString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Repaint();
}

void ProgressDialog::SetText2(const WideString& text)
{
    if (text == m_text2)
        return;
    m_text2 = text;
    Repaint();
}

int ProgressDialog::ShowMessageParam(int stringId, const WideString& text, int flags)
{
    WideString message(stringId);
    message.FillPlaceholder(u'^', text);
    return ShowBox(message, flags);
}

int ProgressDialog::ShowMessage(int stringId, int flags)
{
    return ShowBox(WideString(stringId), flags);
}

bool ProgressDialog::PollCancel()
{
    if (!m_shown)
        return false;
    auto now = std::chrono::steady_clock::now();
    // The first call processes messages at once, as m_lastPoll holds no real time yet.
    if (!m_polledOnce || now - m_lastPoll >= std::chrono::milliseconds(PollIntervalMs))
    {
        m_polledOnce = true;
        // Set before the messages are processed, so a nested call within the interval does not
        // process them again.
        m_lastPoll = now;
        if (ProcessMessages())
            m_cancelled = true;
    }
    return m_cancelled;
}

bool ProgressDialog::CheckCancel()
{
    if (!m_askedAboutMemory && IsMemoryLow())
    {
        // Set before the box opens, so a call made while it is up cannot ask a second time.
        m_askedAboutMemory = true;
        if (ShowBox(WideString(516), OkCancel | WarningIcon) == AnswerCancel)
            m_cancelled = true;
    }
    return m_cancelled;
}

bool ProgressDialog::IsMemoryLow() const
{
    MemoryStatus status;
    return GetMemoryStatus(status) && status.loadPercent >= 90 && status.availableBytes <= 12000000;
}

void FileProgressDialog::ResetCounters()
{
    filesTotal = gamesTotal = filesDone = gamesDone = duplicates = extra = 0;
}

void FileProgressDialog::Update()
{
    bool fileDue = false;
    if (filesDone >= 100 || filesTotal >= 100)
    {
        // With 2570 files the step is 25, rounded to 20: an update every 20 files and at the last
        // one. Below 100 files only the games make an update due.
        int step = RoundStep((filesDone > filesTotal ? filesDone : filesTotal) / 100);
        fileDue = filesDone % step == 0 || filesDone == filesTotal;
    }
    int gameStep = gamesTotal == 0 ? 100 : RoundStep(gamesTotal / 100);
    bool gameDue = gamesDone != 0 && (gamesDone % gameStep == 0 || gamesDone == gamesTotal);
    if (!fileDue && !gameDue)
        return;
    SetText2(SummaryText());
    // With few files the bar would move in coarse jumps, so it follows the games once their total
    // is known.
    if (filesTotal < 100 && gamesTotal != 0)
        SetProgress(gamesDone, gamesTotal, extra);
    else
        SetProgress(filesDone, filesTotal, extra);
}

WideString FileProgressDialog::SummaryText() const
{
    WideString text;
    // A single file or game is left out of the summary.
    if (filesDone >= 2 || filesTotal >= 2)
        AppendCount(text, filesDone, filesTotal, false);
    if (gamesDone >= 2 || gamesTotal >= 2)
    {
        if (!text.IsEmpty())
            text += u",  ";
        AppendCount(text, gamesDone, gamesTotal, true);
    }
    if (duplicates > 0)
    {
        WideString dup(3220);
        dup.FillPlaceholder(u'^', duplicates);
        text += u" (";
        text += dup;
        text += u")";
    }
    return text;
}
