/*
 * Exercises the queue of pending errors, which PostError and ReportFailure fill and
 * TakePendingError empties one record at a time, oldest first. The queue is shared by the whole
 * process and outlives a test, so each test starts by draining it with TakeAll. The last test
 * fills it from several threads at once.
 */
#include "foundation/Failure.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// Serves both to collect the results and to clear what an earlier test left; an empty optional
// marks the end of the queue.
std::vector<PendingError> TakeAll()
{
    std::vector<PendingError> records;
    while (std::optional<PendingError> record = TakePendingError())
        records.push_back(*record);
    return records;
}

WideString Numbered(int i)
{
    WideString text(u"report ");
    text.AppendInt(i);
    return text;
}

} // namespace

TEST(PendingErrors, TheQueueHoldsTwelveAndDropsTheRest)
{
    TakeAll();
    // All thirteen texts differ, so none is dropped as a duplicate. Reports 1 to 12 fill the queue
    // and number 13 finds no room.
    for (int i = 1; i <= 13; ++i)
        PostError(PendingError(0, Numbered(i), PendingError::Information), true);
    std::vector<PendingError> records = TakeAll();
    ASSERT_EQ(records.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(records[i].text, Numbered(i + 1));  // oldest first
    EXPECT_FALSE(TakePendingError());

    // Once there is room again, posting works again.
    PostError(PendingError(551, WideString(u"Shusaku"), PendingError::Information), true);
    EXPECT_EQ(TakeAll().size(), 1u);
}

TEST(PendingErrors, UniqueRecordsAreQueuedOnceWhileWaiting)
{
    TakeAll();
    PendingError notice(549, WideString(u"Dosaku"), PendingError::Information);
    PostError(notice, true);
    PostError(notice, true);
    PostError(notice, false);  // without unique, duplicates are kept
    // The second post is dropped as a duplicate and the third is kept, which leaves two.
    EXPECT_EQ(TakeAll().size(), 2u);

    PostError(notice, true);
    ASSERT_TRUE(TakePendingError());
    PostError(notice, true);  // the first was taken: queued again
    EXPECT_EQ(TakeAll().size(), 1u);

    // Records differ by id, text or level.
    PostError(PendingError(569, WideString(u"x"), PendingError::Information), true);
    PostError(PendingError(569, WideString(u"x"), PendingError::Error), true);
    PostError(PendingError(569, WideString(u"y"), PendingError::Error), true);
    PostError(PendingError(570, WideString(u"y"), PendingError::Error), true);
    PostError(PendingError(570, PendingError::Error), true);
    std::vector<PendingError> records = TakeAll();
    ASSERT_EQ(records.size(), 5u);
    // Pins the numbers behind the levels: Information is 0 and Error is 1.
    EXPECT_EQ(records[0].level, 0);
    EXPECT_EQ(records[1].level, 1);
    EXPECT_TRUE(records[4].text.IsEmpty());
}

TEST(ReportFailure, QueuesFileLineAndOperation)
{
    struct Case
    {
        const char* file;
        const char16_t* text;
    };
    // Only what follows the last slash or backslash is kept, whichever kind it is. When nothing
    // follows it, as in "a/b/", the whole path stays.
    const Case cases[] = {
        {".\\mwcmd", u"mwcmd(812) UserInterface::Perform"},
        {"mwcmd", u"mwcmd(812) UserInterface::Perform"},
        {"/work/src/commands/Perform.cpp", u"Perform.cpp(812) UserInterface::Perform"},
        {"C:\\src/mixed\\Perform.cpp", u"Perform.cpp(812) UserInterface::Perform"},
        {"folder\\", u"folder\\(812) UserInterface::Perform"},
        {"a/b/", u"a/b/(812) UserInterface::Perform"},
        {"", u"(812) UserInterface::Perform"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        TakeAll();
        ReportFailure(false, "UserInterface::Perform", c.file, 812);
        std::vector<PendingError> records = TakeAll();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, 0);
        EXPECT_EQ(records[0].level, PendingError::Failure);
        EXPECT_EQ(records[0].text, c.text);
    }
}

TEST(ReportFailure, PassingChecksQueueNothingAndRepeatsQueueOnce)
{
    TakeAll();
    ReportFailure(true, "Never::Shown", "file.cpp", 1);
    EXPECT_FALSE(TakePendingError());

    // The condition is false in all 100 rounds, and each round gives the same file, line and
    // operation, so one record waits.
    for (int i = 0; i < 100; ++i)
        MIVOREL_REPORT_FAILURE(i < 0, "Loop::Check");
    std::vector<PendingError> records = TakeAll();
    ASSERT_EQ(records.size(), 1u);
    // The line number between the two checked parts is left open, so moving the code does not
    // break the test.
    EXPECT_TRUE(records[0].text.StartsWith(u"FailureTest.cpp("));
    EXPECT_TRUE(records[0].text.EndsWith(u") Loop::Check"));
}

TEST(ReportFailure, ReportsOutliveTheThreadsThatPostedThem)
{
    TakeAll();
    std::vector<std::thread> threads;
    // Eight threads post 50 reports each. The line t * 1000 + i makes all 400 texts different, so
    // only the limit of twelve reduces them. Which twelve remain depends on the scheduling.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                ReportFailure(false, "Worker::Run", "worker.cpp", t * 1000 + i);
        });
    // The records are taken only after their threads have ended, so they must not depend on
    // storage of those threads.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<PendingError> records = TakeAll();
    ASSERT_EQ(records.size(), 12u);
    for (const PendingError& record : records)
        EXPECT_TRUE(record.text.StartsWith(u"worker.cpp("));
}
