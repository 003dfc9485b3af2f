/*
 * Drives GameFileStream through reading, writing and appending, on files in a temporary folder and
 * on text in memory, and compares the bytes with what went in. The helpers build sample data and
 * read a stream to its end one GetChar at a time, so the block buffer is refilled on the way. Many
 * sizes are chosen around Block, where refills and flushes happen. Tests that save look at the
 * file once the stream is closed or destroyed, and several count the folder's entries to see that
 * nothing is left beside it.
 */
#include "foundation/GameFileStream.h"

#include "GameFileStreamTestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <algorithm>
#include <string>
#include <vector>

using filetest::ReadFile;
using filetest::TakeFailureReports;
using filetest::TempFolder;
using filetest::Wide;
using filetest::WriteFile;

namespace {

// The size 70000 used below has to lie between two and three of these blocks; a different buffer
// size may need other figures there.
constexpr int Block = GameFileStream::BufferSize;

// Bytes of every value, so that a byte read from the wrong place shows.
std::string Pattern(size_t size)
{
    // As 7 is odd, i * 7 runs through all 256 values before it repeats, and i / 251 adds one after
    // every 251 bytes so that the runs differ. Byte 0 is 0, for example, while byte 256 is 1792 +
    // 1, cut to 1.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// A text of lines, as record files hold.
std::string Lines(int count)
{
    // The lines differ only in the game number, so they compress very well; the test that expects
    // less than a quarter of the size relies on this.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "(;GM[1]FF[4]SZ[19]C[game " + std::to_string(i) + "];B[pd];W[dp])\r\n";
    return text;
}

// Reads from the present place, not from the beginning, which the look-ahead test uses. Any
// negative value ends the loop.
std::string ReadAll(GameFileStream& stream)
{
    std::string bytes;
    for (int c = stream.GetChar(); c >= 0; c = stream.GetChar())
        bytes += static_cast<char>(c);
    return bytes;
}

std::string ReadFileThroughStream(const std::string& path)
{
    GameFileStream stream(Wide(path), GameFileStream::Read);
    EXPECT_TRUE(stream.IsOpen());
    return ReadAll(stream);
}

// Notes each percentage in order and counts how often it is asked about cancelling. The answer is
// a fixed flag, so a test can ask for a cancel before the reading begins.
class RecordingObserver : public ProgressObserver
{
public:
    void SetProgress(int percent) override { percents.push_back(percent); }
    bool IsCancelRequested() override
    {
        ++polls;
        return cancel;
    }

    std::vector<int> percents;
    int polls = 0;
    bool cancel = false;
};

class GameFileStreamTest : public ::testing::Test
{
protected:
    // Takes away reports that earlier tests left waiting, so that a later check for an empty text
    // concerns the running test alone.
    void SetUp() override { TakeFailureReports(); }

    TempFolder folder;
};

} // namespace

TEST_F(GameFileStreamTest, ReadsFilesOfEverySizeAroundTheBufferEdge)
{
    struct Case
    {
        size_t size;
        // Counts the reads, the empty one included. 2 * Block takes two full reads and an empty
        // third, while 70000 takes two full ones and a short one that already shows the end.
        int blocksRead;
    };
    // A full last block needs one more, empty read to find the end.
    const Case cases[] = {{0, 1}, {1, 1}, {Block - 1, 1}, {Block, 2}, {Block + 1, 2}, {2 * Block, 3}, {70000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = folder.Path("f.sgf");
        const std::string bytes = Pattern(c.size);
        WriteFile(path, bytes);
        GameFileStream stream(Wide(path), GameFileStream::Read);
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(ReadAll(stream), bytes);
        // Asking again past the end must not read another block, which the count checked next
        // would show.
        EXPECT_EQ(stream.GetChar(), -1);
        EXPECT_EQ(stream.GetBlocksRead(), c.blocksRead);
        EXPECT_FALSE(stream.IsCompressed());
        EXPECT_FALSE(stream.HasReadError());
    }
}

TEST_F(GameFileStreamTest, PushBackAcrossTheBufferEdgeAndInTexts)
{
    const std::string path = folder.Path("f.sgf");
    const std::string bytes = Pattern(Block + 10);
    WriteFile(path, bytes);
    GameFileStream stream(Wide(path), GameFileStream::Read);
    // Uses up exactly the first block, so that the next GetChar has to refill the buffer.
    for (int i = 0; i < Block; ++i)
        stream.GetChar();
    const int first = stream.GetChar();  // read from the second block
    EXPECT_EQ(first, static_cast<unsigned char>(bytes[Block]));
    stream.UngetChar(first);
    EXPECT_EQ(stream.GetChar(), first);
    EXPECT_EQ(stream.GetChar(), static_cast<unsigned char>(bytes[Block + 1]));

    GameFileStream text("ab\xE9");
    EXPECT_TRUE(text.IsOpen());
    text.UngetChar('x');  // nothing read yet: nothing to step back over
    EXPECT_EQ(text.GetChar(), 'a');
    EXPECT_EQ(text.GetChar(), 'b');
    // The byte has to come back as 233 and not as a negative char, which would look like the end
    // of the text.
    EXPECT_EQ(text.GetChar(), 0xE9);
    text.UngetChar(0xE9);
    EXPECT_EQ(text.GetChar(), 0xE9);
    EXPECT_EQ(text.GetChar(), -1);
    text.UngetChar(-1);  // the end is not a byte
    EXPECT_EQ(text.GetChar(), -1);
}

TEST_F(GameFileStreamTest, LookAheadReturnsToTheSavedPlace)
{
    GameFileStream text("UGF header");
    text.GetChar();
    // Saved after the U was read, so going back must lead to the G and not to the start.
    const GameFileStream::ReadState saved = text.SaveReadState();
    EXPECT_EQ(ReadAll(text), "GF header");
    text.RestoreReadState(saved);
    EXPECT_EQ(ReadAll(text), "GF header");

    const std::string path = folder.Path("f.sgf");
    WriteFile(path, "(;B[aa])");
    GameFileStream file(Wide(path), GameFileStream::Read);
    file.GetChar();
    file.UngetChar('(');
    // The saved state has to cover the byte just pushed back: both reads below begin with the
    // parenthesis again.
    const GameFileStream::ReadState pushed = file.SaveReadState();
    EXPECT_EQ(ReadAll(file), "(;B[aa])");
    file.RestoreReadState(pushed);
    EXPECT_EQ(ReadAll(file), "(;B[aa])");
}

TEST_F(GameFileStreamTest, StreamsThatOpenNothing)
{
    GameFileStream missing(Wide(folder.Path("none.sgf")), GameFileStream::Read);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetChar(), -1);
    // A file that could not be opened is no read error; callers have to ask IsOpen to notice it.
    EXPECT_FALSE(missing.HasReadError());

    GameFileStream folderItself(Wide(folder.Folder().string()), GameFileStream::Read);
    EXPECT_FALSE(folderItself.IsOpen());

    // An unknown mode must be refused before the file is created, as the check for its existence
    // shows.
    GameFileStream badMode(Wide(folder.Path("x.sgf")), 3);
    EXPECT_FALSE(badMode.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.sgf")));

    GameFileStream noText(static_cast<const char*>(nullptr));
    EXPECT_FALSE(noText.IsOpen());
    EXPECT_EQ(noText.GetChar(), -1);

    GameFileStream noFolder(Wide(folder.Path("sub/x.sgf")), GameFileStream::Write);
    EXPECT_FALSE(noFolder.IsOpen());
    // The missing folder also prevents writing, but IsReadOnly is kept for write protection, so
    // the two causes can be told apart.
    EXPECT_FALSE(noFolder.IsReadOnly());
    EXPECT_FALSE(noFolder.Close());
}

TEST_F(GameFileStreamTest, InMemoryOutputFlushesAtEachFullBuffer)
{
    // The name STRING selects output to memory, which GetOutputText returns, instead of a file.
    GameFileStream stream(u"STRING", GameFileStream::Write);
    ASSERT_TRUE(stream.IsOpen());
    const std::string bytes = Pattern(70000);
    size_t written = 0;
    // The count is shared between the calls, so each one goes on where the last stopped.
    auto putUpTo = [&](size_t end) {
        for (; written < end; ++written)
            stream.PutChar(bytes[written]);
    };
    putUpTo(Block - 1);
    EXPECT_EQ(stream.GetOutputText().Length(), 0);
    // The byte that fills the buffer flushes it at once, without waiting for the next one.
    putUpTo(Block);
    EXPECT_EQ(stream.GetOutputText().Length(), Block);
    putUpTo(2 * Block);
    EXPECT_EQ(stream.GetOutputText().Length(), 2 * Block);
    putUpTo(bytes.size());
    stream.PutString("\r\nend\r\n");
    // The last part is shorter than a block and stays in the buffer until Close, so the output has
    // not grown yet.
    EXPECT_EQ(stream.GetOutputText().Length(), 2 * Block);
    EXPECT_TRUE(stream.Close());
    EXPECT_FALSE(stream.IsOpen());
    const NarrowString& out = stream.GetOutputText();
    EXPECT_EQ(std::string(out.Data(), static_cast<size_t>(out.Length())), bytes + "\r\nend\r\n");
    EXPECT_TRUE(stream.Close());  // a second close changes nothing
    // The added string has 7 characters, which makes 70000 + 7. A second flush of the same buffer
    // would show here as a longer text.
    EXPECT_EQ(out.Length(), 70007);
}

TEST_F(GameFileStreamTest, WritesFilesAcrossTheBufferEdge)
{
    // Size 0 checks that a stream to which nothing was put still creates its file.
    for (size_t size : {size_t(0), size_t(Block), size_t(70000)}) {
        SCOPED_TRACE(size);
        const std::string path = folder.Path("out.sgf");
        const std::string bytes = Pattern(size);
        {
            GameFileStream stream(Wide(path), GameFileStream::Write);
            ASSERT_TRUE(stream.IsOpen());
            for (char c : bytes)
                stream.PutChar(c);
            EXPECT_TRUE(stream.Close());
        }
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_EQ(folder.EntryCount(), 1);
    }
    // The destructor saves a stream that was not closed.
    const std::string path = folder.Path("kept.sgf");
    {
        GameFileStream stream(Wide(path), GameFileStream::Write);
        stream.PutString("(;GM[1])\r\n");
    }
    EXPECT_EQ(ReadFile(path), "(;GM[1])\r\n");
}

TEST_F(GameFileStreamTest, AppendKeepsTheOldContents)
{
    const std::string path = folder.Path("problems.sgf");
    const std::string old = Pattern(Block + 5);
    WriteFile(path, old);
    {
        GameFileStream stream(Wide(path), GameFileStream::Append);
        ASSERT_TRUE(stream.IsOpen());
        // Appending does not depend on this call: the compressed file further down is extended
        // without it.
        stream.SeekToEnd();
        stream.PutString("(;AB[aa])\r\n");
        EXPECT_FALSE(stream.SetCompressed());
        EXPECT_TRUE(stream.Close());
    }
    EXPECT_EQ(ReadFile(path), old + "(;AB[aa])\r\n");

    const std::string fresh = folder.Path("new.sgf");
    {
        GameFileStream stream(Wide(fresh), GameFileStream::Append);
        ASSERT_TRUE(stream.IsOpen());
        stream.PutString("(;)");
    }
    EXPECT_EQ(ReadFile(fresh), "(;)");

    // Behind compressed games the new ones are compressed too, or they could not be read.
    const std::string packed = folder.Path("packed.sgz");
    const std::string games = Lines(2000);
    {
        GameFileStream stream(Wide(packed), GameFileStream::Write);
        stream.SetCompressed();
        stream.PutString(games.c_str());
    }
    {
        // Nothing asks for compression here; the stream has to learn it from the old contents.
        GameFileStream stream(Wide(packed), GameFileStream::Append);
        stream.PutString("(;AB[aa])\r\n");
    }
    GameFileStream stream(Wide(packed), GameFileStream::Read);
    EXPECT_EQ(ReadAll(stream), games + "(;AB[aa])\r\n");
    EXPECT_TRUE(stream.IsCompressed());
    EXPECT_FALSE(stream.HasReadError());
}

TEST_F(GameFileStreamTest, WriteProtectedFileIsLeftAlone)
{
    const std::string path = folder.Path("locked.sgf");
    WriteFile(path, "old");
    chmod(path.c_str(), 0444);
    for (int mode : {GameFileStream::Write, GameFileStream::Append}) {
        GameFileStream stream(Wide(path), mode);
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_TRUE(stream.IsReadOnly());
        // Putting text into a stream that did not open must do no harm, and Close then tells that
        // nothing was saved.
        stream.PutString("new");
        EXPECT_FALSE(stream.Close());
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(GameFileStreamTest, AbandonedSaveKeepsTheOldFile)
{
    const std::string path = folder.Path("games.sgf");
    WriteFile(path, "old games");
    {
        GameFileStream stream(Wide(path), GameFileStream::Write);
        stream.PutString(Pattern(3 * Block).c_str());  // some of it is flushed already
        // Marks the save as given up, so that Close answers false and the old file stays in place.
        stream.SetFailed();
        EXPECT_FALSE(stream.Close());
        EXPECT_TRUE(stream.HasFailed());
    }
    EXPECT_EQ(ReadFile(path), "old games");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(GameFileStreamTest, WriteErrorIsReportedAndKeepsTheOldFile)
{
    const std::string path = folder.Path("games.sgf");
    WriteFile(path, "old games");
    // Files may not grow past 1,000 bytes: the first flush of the buffer fails.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 1000;
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // the stream can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool closed;
    {
        GameFileStream stream(Wide(path), GameFileStream::Write);
        // Two blocks make the buffer flush while bytes are still being put, so the error comes
        // before Close.
        for (int i = 0; i < 2 * Block; ++i)
            stream.PutChar('x');
        closed = stream.Close();
        EXPECT_TRUE(stream.HasFailed());
    }
    // The limit holds for the whole process, so it is lifted before the remaining checks are made.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadFile(path), "old games");
    EXPECT_EQ(folder.EntryCount(), 1);
    // Unlike damaged input, a failed write is reported, and the report names the file.
    EXPECT_NE(TakeFailureReports().find("games.sgf"), std::string::npos);
}

TEST_F(GameFileStreamTest, ProgressAndCancelPolling)
{
    const std::string path = folder.Path("big.sgf");
    WriteFile(path, Pattern(40 * Block));
    RecordingObserver observer;
    observer.cancel = true;
    GameFileStream stream(Wide(path), GameFileStream::Read);
    stream.SetProgress(&observer);
    EXPECT_EQ(stream.GetTotalBlocks(), 40);
    for (int i = 0; i < 15 * Block; ++i)
        stream.GetChar();
    // The observer wants to cancel from the start, but the stream has not asked it within the
    // first 15 blocks.
    EXPECT_FALSE(stream.IsCancelled());
    EXPECT_EQ(observer.polls, 0);
    // The stream goes on after a cancel request; the readers decide where to stop.
    EXPECT_EQ(ReadAll(stream).size(), size_t(25 * Block));
    EXPECT_TRUE(stream.IsCancelled());
    EXPECT_EQ(observer.polls, 2);  // after blocks 16 and 32
    // Each read reports once: 40 full blocks and the empty one at the end.
    ASSERT_EQ(observer.percents.size(), 41u);
    // The percentage is cut to a whole number: block 1 of 40 is 2.5 and gives 2, block 20 gives
    // 50. The 41st read would come to 102 and is held at 100.
    EXPECT_EQ(observer.percents[0], 2);
    EXPECT_EQ(observer.percents[19], 50);
    EXPECT_EQ(observer.percents[39], 100);
    EXPECT_EQ(observer.percents[40], 100);  // the empty read that finds the end

    const std::string smallPath = folder.Path("small.sgf");
    WriteFile(smallPath, "(;)");
    RecordingObserver smallObserver;
    GameFileStream small(Wide(smallPath), GameFileStream::Read);
    small.SetProgress(&smallObserver);
    // Less than one full block counts as none, so there is no total to divide by and the single
    // report is 0.
    EXPECT_EQ(small.GetTotalBlocks(), 0);
    ReadAll(small);
    EXPECT_EQ(smallObserver.percents, std::vector<int>{0});
}

TEST_F(GameFileStreamTest, CompressedWriteReadsBack)
{
    const std::string path = folder.Path("games.sgz");
    const std::string text = Lines(5000);  // several blocks, packed and unpacked
    {
        GameFileStream stream(Wide(path), GameFileStream::Write);
        ASSERT_TRUE(stream.SetCompressed());
        // Compression can be switched on once; a second request is refused and leaves the first in
        // force.
        EXPECT_FALSE(stream.SetCompressed());
        stream.PutString(text.c_str());
        EXPECT_TRUE(stream.Close());
    }
    const std::string packed = ReadFile(path);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // zlib, best compression
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
    EXPECT_LT(packed.size(), text.size() / 4);

    GameFileStream stream(Wide(path), GameFileStream::Read);
    EXPECT_EQ(ReadAll(stream), text);
    EXPECT_TRUE(stream.IsCompressed());
    EXPECT_FALSE(stream.HasReadError());

    GameFileStream memory(u"STRING", GameFileStream::Write);
    memory.PutChar('x');
    EXPECT_FALSE(memory.SetCompressed());  // too late: a byte was put
}

TEST_F(GameFileStreamTest, ReadsFilesMadeByGzip)
{
    const std::string plain = folder.Path("games.sgf");
    const std::string first = Lines(3000);
    WriteFile(plain, first);
    // This needs the gzip program on the search path. With -c it writes to standard output, so the
    // plain file stays, and the quotes keep a path with spaces together.
    ASSERT_EQ(std::system(("gzip -9 -c '" + plain + "' > '" + plain + ".gz'").c_str()), 0);
    GameFileStream stream(Wide(plain + ".gz"), GameFileStream::Read);
    EXPECT_EQ(ReadAll(stream), first);
    EXPECT_TRUE(stream.IsCompressed());
    EXPECT_FALSE(stream.HasReadError());

    // Two gzip files joined, as "cat a.gz b.gz" makes them, read as one.
    WriteFile(plain, "(;C[second])");
    // The double arrow adds the second compressed file behind the first instead of replacing it.
    ASSERT_EQ(std::system(("gzip -c '" + plain + "' >> '" + plain + ".gz'").c_str()), 0);
    EXPECT_EQ(ReadFileThroughStream(plain + ".gz"), first + "(;C[second])");
    EXPECT_EQ(TakeFailureReports(), "");
}

TEST_F(GameFileStreamTest, PlainTextWithAZlibLikeStartReadsAsText)
{
    // "x^" passes the zlib header check but what follows is no deflate data.
    const std::string path = folder.Path("odd.txt");
    // The first two bytes are 0x78 and 0x5E, and 0x785E is 30814, or 31 * 994; zlib asks for a
    // multiple of 31. The stream must give back these bytes after trying to unpack them.
    WriteFile(path, "x^ is not compressed\n");
    GameFileStream stream(Wide(path), GameFileStream::Read);
    EXPECT_EQ(ReadAll(stream), "x^ is not compressed\n");
    EXPECT_FALSE(stream.IsCompressed());
    EXPECT_EQ(TakeFailureReports(), "");
}

TEST_F(GameFileStreamTest, DamagedCompressedDataEndsTheReadWithoutAFailureReport)
{
    const std::string text = Lines(4000);
    const std::string source = folder.Path("source.sgf");
    WriteFile(source, text);
    ASSERT_EQ(std::system(("gzip -c '" + source + "' > '" + source + ".gz'").c_str()), 0);
    const std::string gzipped = ReadFile(source + ".gz");
    std::string zlibbed;
    {
        GameFileStream stream(u"STRING", GameFileStream::Write);
        stream.SetCompressed();
        stream.PutString(text.c_str());
        stream.Close();
        // The length is passed along because compressed data may contain zero bytes.
        zlibbed.assign(stream.GetOutputText().Data(), static_cast<size_t>(stream.GetOutputText().Length()));
    }
    // Works on a copy, so the good data stays usable for the other cases. Exclusive or with a
    // value other than zero changes the byte in every case.
    auto flipped = [](std::string bytes, size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // zlib data ends with a check sum of four bytes, so cutting two leaves half of it. gzip data
    // ends with four bytes of check sum and four of length, so the sixth byte from the end lies in
    // the check sum. The junk stands where only another gzip part could begin.
    const Case cases[] = {
        {"zlib cut in half", zlibbed.substr(0, zlibbed.size() / 2)},
        {"zlib without its check sum", zlibbed.substr(0, zlibbed.size() - 2)},
        {"zlib with a damaged byte", flipped(zlibbed, zlibbed.size() / 2)},
        {"zlib header only", zlibbed.substr(0, 2)},
        {"gzip cut in half", gzipped.substr(0, gzipped.size() / 2)},
        {"gzip with a damaged check sum", flipped(gzipped, gzipped.size() - 6)},
        {"gzip magic only", gzipped.substr(0, 2)},
        {"gzip followed by junk", gzipped + "junk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("damaged");
        WriteFile(path, c.bytes);
        GameFileStream stream(Wide(path), GameFileStream::Read);
        const std::string read = ReadAll(stream);
        EXPECT_TRUE(stream.HasReadError());
        EXPECT_EQ(stream.GetChar(), -1);
        EXPECT_LE(read.size(), text.size());
        // Only the first 1000 bytes are compared, because a damaged byte can unpack to wrong text
        // before the error is noticed. When nothing could be read, two empty pieces compare as
        // equal.
        EXPECT_EQ(text.compare(0, std::min(read.size(), size_t(1000)), read, 0, std::min(read.size(), size_t(1000))), 0)
            << "what was read before the damage is the text";
        // Damaged input is the reader's problem to report, not a fault of the program.
        EXPECT_EQ(TakeFailureReports(), "");
        EXPECT_STRNE(stream.GetReadErrorText(), "");
    }
}

TEST_F(GameFileStreamTest, ReaderStateStartsWithTheRecordDefaults)
{
    GameFileReader text("(;)");
    EXPECT_EQ(text.formatVersion, 4);
    EXPECT_EQ(text.boardSize, 19);
    EXPECT_EQ(text.codePage, 28591);
    EXPECT_EQ(text.lineLength, 0);
    EXPECT_TRUE(text.charset.IsEmpty());
    EXPECT_FALSE(text.tryIshiPress);
    // Setting up the reader takes nothing from the text: the first character is still there.
    EXPECT_EQ(text.GetChar(), '(');

    const std::string path = folder.Path("f.sgf");
    WriteFile(path, "(;)");
    // The third argument sets tryIshiPress, which stays false for a reader made from text.
    GameFileReader file(Wide(path), GameFileStream::Read, true);
    EXPECT_TRUE(file.tryIshiPress);
    EXPECT_EQ(ReadAll(file), "(;)");
}
