// The byte stream under every record reader and writer and under the XML files: a file read,
// written or appended through one 32,768-byte buffer, or an in-memory 8-bit text.
// Reading gives one byte at a time with one byte of push-back; files compressed with zlib or
// gzip are inflated on the fly (recognised by their first bytes). Writing collects bytes in
// the buffer; a saved file replaces the old one only when the whole write succeeded.
// A stream belongs to the thread that made it; nothing is locked.
#pragma once

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <cstdint>
#include <memory>

class AtomicFileWriter;

// Told how far a long file read has got, and asked whether the user wants to stop.
// The game library's progress dialog implements it.
class ProgressObserver
{
public:
    virtual ~ProgressObserver() = default;
    // The part of the file read so far, 0 to 100.
    virtual void SetProgress(int percent) = 0;
    // True when the user asked to stop. Polled after every 16th block.
    virtual bool IsCancelRequested() = 0;
};

class GameFileStream
{
public:
    static constexpr int BufferSize = 32768;
    // Progress observers are polled for a cancel request after this many blocks.
    static constexpr int CancelPollBlocks = 16;

    enum Mode
    {
        Read = 0,
        Write = 1,   // created or replaced; the name "STRING" writes into GetOutputText
        Append = 2,  // every byte goes behind the old contents
    };

    // Opens the file name in mode (Mode; any other value opens nothing). A file that cannot
    // be opened leaves the stream closed; a file that exists but may not be written sets
    // IsReadOnly.
    GameFileStream(const WideString& name, int mode);
    // Reads the zero-terminated 8-bit text, which must outlive the stream (not copied).
    explicit GameFileStream(const char* text);
    // Closes the stream: a write that was not abandoned is saved.
    virtual ~GameFileStream();

    GameFileStream(const GameFileStream&) = delete;
    GameFileStream& operator=(const GameFileStream&) = delete;

    // A file, an input text or in-memory output.
    bool IsOpen() const;
    int GetMode() const { return m_mode; }
    const WideString& GetFileName() const { return m_fileName; }
    // The file exists but could not be opened for writing.
    bool IsReadOnly() const { return m_readOnly; }
    // The file's folder takes no new files, so nothing can be saved there.
    bool IsFolderReadOnly() const { return m_folderReadOnly; }

    // --- Reading

    // The next byte as 0 to 255, or -1 at the end (for ever after).
    int GetChar();
    // Gives back the byte just read. From a file only one byte can be pushed back, and a
    // byte of value 0 cannot.
    void UngetChar(int byte);

    // Remembers observer (may be null) for the blocks read from now on.
    void SetProgress(ProgressObserver* observer);
    // The user asked to stop through the progress observer. The stream itself goes on;
    // readers stop at the end of the current game.
    bool IsCancelled() const { return m_cancelled; }
    int GetBlocksRead() const { return m_blocksRead; }
    // The file length in whole blocks, as set by SetProgress.
    int GetTotalBlocks() const { return m_totalBlocks; }
    // The file is zlib or gzip data, read inflated.
    bool IsCompressed() const { return m_inflater != nullptr; }
    // Reading stopped early at an unreadable file or damaged or truncated compressed data;
    // GetChar gives -1. The reader reports it as a problem of the file.
    bool HasReadError() const { return m_readError; }
    // What stopped the reading, in English; empty without a read error.
    const char* GetReadErrorText() const { return m_readErrorText; }

    // A place in the current buffer to come back to. Valid only while no new block is read
    // in between (look-ahead within the buffer).
    struct ReadState
    {
        const char* text;
        int position;
        int fill;
        int pushBack;
    };
    ReadState SaveReadState() const;
    void RestoreReadState(const ReadState& state);

    // --- Writing

    void PutChar(char byte);
    // A zero-terminated text; null puts nothing.
    void PutString(const char* text);
    void PutString(const NarrowString& text) { PutBytes(text.Data(), text.Length()); }
    void PutBytes(const char* bytes, int n);
    // Hands the pending bytes on: to the output text, or to the file with one write.
    // Compressed output is complete only after Close.
    void Flush();
    // Moves the file position to the end, for appending.
    void SeekToEnd();
    // Writes the output as one zlib stream at level 9. Only in mode Write, before the first
    // byte is put; false otherwise. (Appending to a compressed file compresses by itself.)
    bool SetCompressed();

    // A write that fails (a full disk, a folder that takes no file) is a problem for the user
    // to solve, not a fault of the program: after this call the stream keeps the reason for
    // its caller to tell instead of sending a failure report.
    void LeaveWriteFailuresToCaller() { m_reportsWriteFailures = false; }
    // The errno of the step that stopped the write (opening, writing, saving); 0 when none
    // did or the reason was not a system error.
    int GetWriteErrorCode() const { return m_writeErrorCode; }

    // Abandons the write: Close then saves nothing and the old file stays as it was.
    // Set by the writers when an error breaks off a save half-way.
    void SetFailed() { m_failed = true; }
    bool HasFailed() const { return m_failed; }

    // Ends the stream. In a writing mode, when the write was not abandoned, flushes and puts
    // the new file in place of the old one. True when everything written was saved (and
    // always for reading); a save that fails is reported, keeps the old file and sets
    // HasFailed. Closing again does nothing and gives the same answer.
    bool Close();

    // The bytes written to a "STRING" stream; kept after Close until the stream is destroyed.
    const NarrowString& GetOutputText() const { return m_outputText; }

private:
    struct Inflater;
    struct Deflater;

    void OpenForReading(const NarrowString& path);
    void OpenForWriting(const NarrowString& path, bool append);
    bool MarkReadOnlyIfExists(const NarrowString& path);
    // Refills the buffer; false at the end of the input.
    bool ReadBlock();
    // One read of up to BufferSize bytes from the file; -1 on an error.
    int ReadRaw(unsigned char* into);
    void CountBlock();
    void StartInflating(int rawFill, bool maybePlain);
    void Inflate();
    void FailReading(const char* what);
    void WriteOut(const unsigned char* bytes, int n);
    bool StartDeflating();
    void Deflate(const unsigned char* bytes, int n, bool finish);
    void FailWriting(const char* what, int code);
    bool FinishWriting();

    int m_fd = -1;
    const char* m_inputText = nullptr;
    const char* m_textStart = nullptr;
    int m_mode = -1;
    bool m_inMemoryOutput = false;
    NarrowString m_outputText;
    std::unique_ptr<AtomicFileWriter> m_saver;
    bool m_readOnly = false;
    bool m_folderReadOnly = false;
    bool m_failed = false;
    bool m_reportsWriteFailures = true;
    int m_writeErrorCode = 0;
    bool m_closed = false;
    bool m_saved = true;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_outputPosition = 0;
    int m_inputPosition = BufferSize;
    int m_inputFill = 0;
    bool m_inputEnded = false;
    bool m_readError = false;
    const char* m_readErrorText = "";
    int m_pushBack = 0;
    ProgressObserver* m_progress = nullptr;
    int m_totalBlocks = 0;
    int m_blocksRead = 0;
    bool m_cancelled = false;
    std::unique_ptr<Inflater> m_inflater;
    std::unique_ptr<Deflater> m_deflater;
    WideString m_fileName;
};

// The stream with the state that the record readers and the record writer share.
// Readers and writers read and change these fields directly.
class GameFileReader : public GameFileStream
{
public:
    // tryIshiPress: a game that begins with a letter is offered to the Ishi Press reader.
    GameFileReader(const WideString& name, int mode, bool tryIshiPress);
    // Reads the zero-terminated 8-bit text (not copied).
    explicit GameFileReader(const char* text);

    // The file format version, read from or written as FF.
    int formatVersion = 4;
    int boardSize = 19;
    // Characters written since the last line break.
    int lineLength = 0;
    // The CA text of the game being read or written, and its code page.
    NarrowString charset;
    int codePage = 28591;
    // A property of the first format's markup was read: the caller converts the game.
    bool formatOneMarkup = false;
    // The AP text read from the game.
    NarrowString application;
    bool tryIshiPress = false;
    // Every identifier that named no known property, separated by single blanks.
    NarrowString unknownIdentifiers;
};
