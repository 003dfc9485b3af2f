/*
 * Reads bytes from a file or a text in memory, and writes them to a file or a text, through one
 * buffer that serves either input or output. The constructor picks the source or target. GetChar
 * refills the buffer through ReadBlock, which on the first block decides whether an Inflater
 * stands between file and buffer from then on. PutChar fills the buffer and Flush passes it on,
 * through the Deflater if there is one, to WriteOut. File output goes to an AtomicFileWriter, and
 * Close commits it only when no step has set m_failed.
 */
#include "foundation/GameFileStream.h"

#include "foundation/Failure.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int Utf8CodePage = 65001;

// gzip data is told by its magic bytes. A zlib header is two bytes whose check sum fits, which
// a plain text can happen to start with ("x^"): such a stream may still turn out to be plain.
bool LooksLikeGzip(const unsigned char* bytes, int n)
{
    return n >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

bool LooksLikeZlib(const unsigned char* bytes, int n)
{
    if (n < 2)
        return false;
    // The usual first bytes 0x78 0x9C pass: method 8, window 7, and 0x789C is 30876, which is 31 *
    // 996. The text "x^" is 0x78 0x5E, or 30814 = 31 * 994, and passes as well, so the caller
    // treats a match as a guess.
    const unsigned method = bytes[0] & 0x0F;
    const unsigned window = bytes[0] >> 4;
    const bool presetDictionary = (bytes[1] & 0x20) != 0;
    return method == 8 && window <= 7 && !presetDictionary && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

// The macro expands here, so each report carries this function's line number; operation and the
// file name are what tell the reports apart.
void ReportStreamFailure(const char* operation, const char* what, const WideString& fileName)
{
    std::string message = operation;
    message += ": ";
    message += what;
    message += ": ";
    message += NarrowString(fileName, Utf8CodePage).Data();
    MIVOREL_REPORT_FAILURE(false, message.c_str());
}

bool FileExists(const NarrowString& path)
{
    struct stat info;
    return stat(path.Data(), &info) == 0;
}

} // namespace

// The state of one decompression. IsCompressed tests only whether this object exists, so dropping
// it turns the stream back into a plain one.
struct GameFileStream::Inflater
{
    // Zeroed allocator fields make zlib use its own memory functions, and the init call also
    // expects next_in and avail_in to be set.
    Inflater() { std::memset(&stream, 0, sizeof stream); }
    ~Inflater()
    {
        // Stays false when the init call failed, as there is then no zlib state to end.
        if (started)
            inflateEnd(&stream);
    }

    z_stream stream;
    bool started = false;
    std::unique_ptr<unsigned char[]> raw = std::make_unique<unsigned char[]>(BufferSize);
    // The length of the first raw block, kept so that Inflate can hand that block out unchanged if
    // it proves to be plain text.
    int firstFill = 0;
    // The raw file has been read to its end.
    bool rawEnded = false;
    // A member of the data ended; more bytes start another (concatenated gzip files).
    bool memberDone = false;
    // Only the zlib header check spoke for compression: a failure on the very first bytes
    // means the file is plain text after all.
    bool maybePlain = false;
};

struct GameFileStream::Deflater
{
    Deflater() { std::memset(&stream, 0, sizeof stream); }
    ~Deflater()
    {
        if (started)
            deflateEnd(&stream);
    }

    z_stream stream;
    bool started = false;
    std::unique_ptr<unsigned char[]> out = std::make_unique<unsigned char[]>(BufferSize);
};

GameFileStream::GameFileStream(const WideString& name, int mode)
    : m_mode(mode), m_fileName(name)
{
    const NarrowString path(name, Utf8CodePage);
    switch (mode) {
    case Read:
        OpenForReading(path);
        break;
    case Write:
        if (name == u"STRING") {
            m_inMemoryOutput = true;
            m_buffer = std::make_unique<unsigned char[]>(BufferSize);
        } else {
            OpenForWriting(path, false);
        }
        break;
    case Append:
        OpenForWriting(path, true);
        break;
    default:
        break;
    }
    // A target that did not open makes Close answer false, because Close skips FinishWriting for a
    // stream that is not open.
    if (mode == Write || mode == Append)
        m_saved = IsOpen();
}

// No file and no buffer are set up: GetChar walks the caller's text directly.
GameFileStream::GameFileStream(const char* text) : m_inputText(text), m_textStart(text), m_mode(Read)
{
}

GameFileStream::~GameFileStream()
{
    Close();
}

bool GameFileStream::IsOpen() const
{
    // A file being written has no m_fd; its saver is what marks it as open.
    return !m_closed && (m_fd >= 0 || m_inputText != nullptr || m_inMemoryOutput || m_saver != nullptr);
}

void GameFileStream::OpenForReading(const NarrowString& path)
{
    if (path.IsEmpty())
        return;
    m_fd = open(path.Data(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    struct stat info;
    // A directory can be opened with O_RDONLY and would fail only at the first read, so it is
    // turned away here.
    if (fstat(m_fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    m_buffer = std::make_unique<unsigned char[]>(BufferSize);
}

// Sets m_readOnly only for a file that can be opened for reading; one that is missing or
// unreadable leaves the flag alone.
bool GameFileStream::MarkReadOnlyIfExists(const NarrowString& path)
{
    const int fd = open(path.Data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    m_readOnly = true;
    return true;
}

void GameFileStream::OpenForWriting(const NarrowString& path, bool append)
{
    if (path.IsEmpty())
        return;
    struct stat info;
    if (stat(path.Data(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return;
        // A file without any write permission stays as it is, even for a user who could
        // replace it.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.Data(), W_OK) != 0) {
            MarkReadOnlyIfExists(path);
            return;
        }
    }
    // The saver stays local until all preparation has succeeded. Each early return therefore
    // leaves m_saver null and the stream not open.
    auto saver = std::make_unique<AtomicFileWriter>(std::string(path.Data()));
    if (!saver->IsOk()) {
        // The file may be writable while its folder takes no new file (the temporary one).
        const int code = saver->ErrorCode();
        m_writeErrorCode = code;
        m_folderReadOnly = code == EACCES || code == EROFS || code == EPERM;
        if (!m_folderReadOnly)
            MarkReadOnlyIfExists(path);
        return;
    }
    m_buffer = std::make_unique<unsigned char[]>(BufferSize);
    if (append && FileExists(path)) {
        // The new file starts as a copy of the old one, so that a failed append keeps it whole.
        const int old = open(path.Data(), O_RDONLY | O_CLOEXEC);
        // Ends true only when read reaches the end of the old file with 0; a read error or a
        // failed write to the new file ends the loop with false.
        bool copied = old >= 0;
        while (copied) {
            const ssize_t n = read(old, m_buffer.get(), BufferSize);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                copied = n == 0;
                break;
            }
            copied = saver->Write(m_buffer.get(), static_cast<size_t>(n));
        }
        if (old >= 0)
            close(old);
        if (!copied) {
            ReportStreamFailure("GameFileStream::GameFileStream", "cannot copy the file to append to it",
                                m_fileName);
            m_buffer.reset();
            return;
        }
        // Plain bytes behind compressed data could not be read back: they go in as one more
        // compressed member, which the reader takes as the continuation.
        GameFileStream probe(m_fileName, Read);
        // Compression is recognised when the first block is read, so one byte must be fetched
        // before IsCompressed can answer.
        probe.GetChar();
        if (probe.IsCompressed() && !StartDeflating()) {
            m_buffer.reset();
            return;
        }
    }
    m_saver = std::move(saver);
}

// --- Reading

int GameFileStream::GetChar()
{
    if (m_inputText) {
        const unsigned char c = static_cast<unsigned char>(*m_inputText);
        // The position stays on the terminator, so later calls keep giving -1.
        if (c == 0)
            return -1;
        ++m_inputText;
        return c;
    }
    // 0 means that nothing is pushed back, which is why a byte of value 0 cannot be given back.
    if (m_pushBack != 0) {
        const int c = m_pushBack;
        m_pushBack = 0;
        return c;
    }
    if (m_inputPosition < m_inputFill || ReadBlock())
        return m_buffer[m_inputPosition++];
    return -1;
}

void GameFileStream::UngetChar(int byte)
{
    if (byte < 0)
        return;
    // In a text the position just steps back, so the byte argument is ignored and several steps
    // are possible, but none before the start.
    if (m_inputText) {
        if (m_inputText > m_textStart)
            --m_inputText;
        return;
    }
    m_pushBack = byte & 0xFF;
}

GameFileStream::ReadState GameFileStream::SaveReadState() const
{
    // Only positions are saved, not the buffer's bytes; after a refill they would point into
    // different data.
    return ReadState{m_inputText, m_inputPosition, m_inputFill, m_pushBack};
}

void GameFileStream::RestoreReadState(const ReadState& state)
{
    m_inputText = state.text;
    m_inputPosition = state.position;
    m_inputFill = state.fill;
    m_pushBack = state.pushBack;
}

void GameFileStream::SetProgress(ProgressObserver* observer)
{
    m_progress = observer;
    m_totalBlocks = 0;
    struct stat info;
    // Rounds down: a file of 100,000 bytes counts as 3 blocks although it takes 4 reads, and one
    // shorter than a block counts as 0.
    if (m_fd >= 0 && fstat(m_fd, &info) == 0)
        m_totalBlocks = static_cast<int>(info.st_size / BufferSize);
}

int GameFileStream::ReadRaw(unsigned char* into)
{
    int filled = 0;
    // read may deliver less than asked for, so the loop goes on until the block is full or the
    // file ends. Callers rely on this: a count below BufferSize means the end of the file.
    while (filled < BufferSize) {
        const ssize_t n = read(m_fd, into + filled, static_cast<size_t>(BufferSize - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        filled += static_cast<int>(n);
    }
    CountBlock();
    return filled;
}

void GameFileStream::CountBlock()
{
    // Counts blocks of the file as stored, so progress on compressed data follows the compressed
    // size. With 3 total blocks the fourth read would give 133 percent, which is capped at 100.
    ++m_blocksRead;
    if (!m_progress)
        return;
    // A file that grew while it was read must not push the bar past its end.
    const long long percent =
        m_totalBlocks == 0 ? 0 : std::min(100LL, m_blocksRead * 100LL / m_totalBlocks);
    m_progress->SetProgress(static_cast<int>(percent));
    if (m_blocksRead % CancelPollBlocks == 0 && m_progress->IsCancelRequested())
        m_cancelled = true;
}

bool GameFileStream::ReadBlock()
{
    if (m_fd < 0 || m_inputEnded || m_closed)
        return false;
    if (m_inflater) {
        Inflate();
    } else {
        const int n = ReadRaw(m_buffer.get());
        m_inputPosition = 0;
        m_inputFill = 0;
        if (n < 0) {
            FailReading("cannot read the file");
            return false;
        }
        // A file of exactly 32,768 bytes does not look ended yet; the next call reads 0 bytes and
        // then finds the end.
        m_inputFill = n;
        m_inputEnded = n < BufferSize;
        // Only the first block is examined, so a later block that happens to begin with the same
        // bytes is left as it is.
        if (m_blocksRead == 1) {
            if (LooksLikeGzip(m_buffer.get(), n))
                StartInflating(n, false);
            else if (LooksLikeZlib(m_buffer.get(), n))
                StartInflating(n, true);
        }
    }
    return m_inputPosition < m_inputFill;
}

void GameFileStream::StartInflating(int rawFill, bool maybePlain)
{
    auto inflater = std::make_unique<Inflater>();
    // 32 added to the window bits lets zlib take both zlib and gzip headers.
    if (inflateInit2(&inflater->stream, 15 + 32) != Z_OK) {
        ReportStreamFailure("GameFileStream::GetChar", "cannot start inflating", m_fileName);
        FailReading("cannot start inflating");
        return;
    }
    inflater->started = true;
    // The raw bytes must move out of m_buffer, because Inflate writes its output there.
    std::memcpy(inflater->raw.get(), m_buffer.get(), static_cast<size_t>(rawFill));
    inflater->firstFill = rawFill;
    inflater->rawEnded = m_inputEnded;
    inflater->maybePlain = maybePlain;
    inflater->stream.next_in = inflater->raw.get();
    inflater->stream.avail_in = static_cast<unsigned>(rawFill);
    m_inflater = std::move(inflater);
    // From here on m_inputEnded speaks of the inflated data, while rawEnded takes over for the
    // file. A 500-byte file is read whole at once yet may inflate to many buffers.
    m_inputEnded = false;
    Inflate();
}

// Fills m_buffer with inflated bytes until it is full or the input ends, fetching a raw block
// whenever zlib has used up the last one. Position and state stay in the z_stream between calls.
void GameFileStream::Inflate()
{
    Inflater& inflater = *m_inflater;
    z_stream& stream = inflater.stream;
    stream.next_out = m_buffer.get();
    stream.avail_out = BufferSize;
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            const int n = inflater.rawEnded ? 0 : ReadRaw(inflater.raw.get());
            if (n < 0) {
                FailReading("cannot read the file");
                break;
            }
            inflater.rawEnded = inflater.rawEnded || n < BufferSize;
            // Running out of input is a proper end only right after a finished member; anywhere
            // else the data was cut off.
            if (n == 0) {
                if (!inflater.memberDone)
                    FailReading("the compressed data ends early");
                m_inputEnded = true;
                break;
            }
            stream.next_in = inflater.raw.get();
            stream.avail_in = static_cast<unsigned>(n);
        }
        // The reset waits until more bytes are known to exist, so that memberDone is still set
        // when the file ends here. It leaves next_in and avail_in alone, and the next member
        // continues from the same raw block.
        if (inflater.memberDone) {
            inflateReset(&stream);
            inflater.memberDone = false;
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            inflater.memberDone = true;
            continue;
        }
        // Z_BUF_ERROR only says that no progress was possible; the loop then brings more input or
        // stops at a full buffer.
        if (result == Z_OK || result == Z_BUF_ERROR)
            continue;
        // Going back is possible only while no inflated byte has come out and raw still holds the
        // first block.
        if (inflater.maybePlain && stream.total_out == 0 && m_blocksRead == 1) {
            // Not zlib data after all: read the first block again as it stands.
            std::memcpy(m_buffer.get(), inflater.raw.get(), static_cast<size_t>(inflater.firstFill));
            m_inputFill = inflater.firstFill;
            m_inputPosition = 0;
            m_inputEnded = inflater.firstFill < BufferSize;
            // This destroys the object that inflater and stream refer to, so the function must
            // return without reaching the lines after the loop.
            m_inflater.reset();
            return;
        }
        FailReading(result == Z_MEM_ERROR ? "out of memory while inflating"
                                          : "the compressed data is damaged");
        break;
    }
    // Also runs after a failure: bytes inflated before the damage are still delivered, and GetChar
    // gives -1 after them.
    m_inputFill = BufferSize - static_cast<int>(stream.avail_out);
    m_inputPosition = 0;
}

void GameFileStream::FailReading(const char* what)
{
    // A damaged or unreadable file is a problem of the input, which the reader reports with
    // its place; it is no fault of the program.
    if (!m_readError)
        m_readErrorText = what;
    // Set after the test above, so the first failure's text is the one that stays.
    m_readError = true;
    m_inputEnded = true;
}

// --- Writing

void GameFileStream::PutChar(char byte)
{
    // The buffer is null when the target did not open, and the byte is then dropped silently.
    if (!m_buffer || m_mode == Read || m_closed)
        return;
    m_buffer[m_outputPosition++] = static_cast<unsigned char>(byte);
    // Flushing as soon as the buffer is full keeps m_outputPosition below BufferSize for the next
    // byte.
    if (m_outputPosition == BufferSize)
        Flush();
}

void GameFileStream::PutString(const char* text)
{
    if (text)
        PutBytes(text, static_cast<int>(std::strlen(text)));
}

void GameFileStream::PutBytes(const char* bytes, int n)
{
    for (int i = 0; i < n; ++i)
        PutChar(bytes[i]);
}

void GameFileStream::Flush()
{
    if (!m_buffer || m_mode == Read || m_closed)
        return;
    if (m_outputPosition > 0 && !m_failed) {
        if (m_deflater)
            Deflate(m_buffer.get(), m_outputPosition, false);
        else
            WriteOut(m_buffer.get(), m_outputPosition);
    }
    // Reset even after a failure, when the bytes are dropped; otherwise PutChar would run past the
    // end of the buffer.
    m_outputPosition = 0;
}

void GameFileStream::WriteOut(const unsigned char* bytes, int n)
{
    if (n <= 0 || m_failed)
        return;
    if (m_inMemoryOutput)
    {
        // The string's own growth steps by at most 5,000 bytes; a whole collection written
        // to memory doubles instead, so that saving it stays linear.
        const int need = m_outputText.Length() + n;
        m_outputText.Reserve(need, need);
        m_outputText.Append(reinterpret_cast<const char*>(bytes), n);
    }
    else if (m_saver && !m_saver->Write(bytes, static_cast<size_t>(n)))
        FailWriting(m_saver->Error().c_str(), m_saver->ErrorCode());
}

void GameFileStream::Deflate(const unsigned char* bytes, int n, bool finish)
{
    z_stream& stream = m_deflater->stream;
    // zlib declares next_in without const but does not change the input.
    stream.next_in = const_cast<unsigned char*>(bytes);
    stream.avail_in = static_cast<unsigned>(n);
    // A full output buffer means zlib may hold more, so the call is repeated; room left over means
    // that all input was taken. With finish set, that is also when the stream's trailer is out.
    do {
        stream.next_out = m_deflater->out.get();
        stream.avail_out = BufferSize;
        if (deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) {
            FailWriting("cannot compress", 0);
            return;
        }
        WriteOut(m_deflater->out.get(), BufferSize - static_cast<int>(stream.avail_out));
    } while (stream.avail_out == 0 && !m_failed);
}

bool GameFileStream::SetCompressed()
{
    // The last two tests look for bytes already put, pending in the buffer or handed on to the
    // output text. A second call also gives false, as the deflater exists by then.
    if (m_mode != Write || !IsOpen() || m_closed || m_deflater || m_outputPosition > 0 ||
        !m_outputText.IsEmpty())
        return false;
    return StartDeflating();
}

// Used by SetCompressed and by appending to a compressed file. m_deflater is set only after zlib
// has started, so a failure leaves no half-made compressor behind.
bool GameFileStream::StartDeflating()
{
    auto deflater = std::make_unique<Deflater>();
    if (deflateInit(&deflater->stream, 9) != Z_OK)
        return false;
    deflater->started = true;
    m_deflater = std::move(deflater);
    return true;
}

void GameFileStream::SeekToEnd()
{
    // Output always goes behind the old contents; only a reading stream has a place to move.
    if (m_mode == Read && m_fd >= 0) {
        lseek(m_fd, 0, SEEK_END);
        // The buffered bytes belong to the old position and are dropped with the pushed-back one;
        // GetChar gives -1 from here on.
        m_inputPosition = m_inputFill = 0;
        m_pushBack = 0;
        m_inputEnded = true;
    }
}

void GameFileStream::FailWriting(const char* what, int code)
{
    // Only the first failure is recorded and reported. After SetFailed nothing more is reported,
    // since the caller gave up the write itself.
    if (!m_failed) {
        m_writeErrorCode = code;
        if (m_reportsWriteFailures)
            ReportStreamFailure("GameFileStream::Close", what, m_fileName);
    }
    m_failed = true;
}

bool GameFileStream::FinishWriting()
{
    if (!m_failed) {
        // The order matters: pending bytes go to the deflater first, then its closing bytes go to
        // the saver, and only then may the file be committed. Each step can set m_failed, so it is
        // tested again before the next.
        Flush();
        if (m_deflater && !m_failed)
            Deflate(nullptr, 0, true);
    }
    if (m_saver) {
        if (!m_failed && !m_saver->Commit())
            FailWriting(m_saver->Error().c_str(), m_saver->ErrorCode());
        m_saver->Discard();
        m_saver.reset();
    }
    return !m_failed;
}

bool GameFileStream::Close()
{
    if (m_closed)
        return m_saved;
    if ((m_mode == Write || m_mode == Append) && IsOpen())
        m_saved = FinishWriting();
    // Set only after FinishWriting, because Flush does nothing on a closed stream and the last
    // bytes would be lost.
    m_closed = true;
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_inputText = nullptr;
    m_inputPosition = m_inputFill = 0;
    m_pushBack = 0;
    m_inputEnded = true;
    // IsCompressed answers false from here on, so it has to be asked before closing.
    m_inflater.reset();
    m_deflater.reset();
    return m_saved;
}

GameFileReader::GameFileReader(const WideString& name, int mode, bool tryIshiPress)
    : GameFileStream(name, mode), tryIshiPress(tryIshiPress)
{
}

// Leaves tryIshiPress at false, so a text is not offered to that reader unless the caller sets the
// field.
GameFileReader::GameFileReader(const char* text) : GameFileStream(text)
{
}
