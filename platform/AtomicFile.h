// Saving a file so that a reader sees either the old contents or the whole new contents, never
// a mix: the data goes to a temporary file in the target's folder, is synced, and only then
// renamed over the target. A failed or abandoned save leaves the old file as it was.
//
// A target that is a symbolic link is saved through the link: its final target gets the new
// contents and the link stays; a chain of links that loops fails the save and changes nothing
// (ErrorCode ELOOP). A hard link does not survive a save: the saved name gets a new
// file, the other names keep the old contents. Temporary files left by a process that died in
// the middle of a save are removed by the next save into their folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class AtomicFileWriter
{
public:
    // Opens a new temporary file beside targetPath. The saved file gets the permission bits
    // of mode (minus the umask), and never more than an existing target already had.
    explicit AtomicFileWriter(std::string targetPath, mode_t mode = 0666);
    // Discards the temporary file unless Commit succeeded.
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything has failed; Error() then says what, and ErrorCode() gives the
    // errno of the failed step.
    bool IsOk() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    int ErrorCode() const { return m_errorCode; }

    bool Write(const void* data, size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Syncs and closes the temporary file and renames it over the target.
    // False (old file kept, temporary file removed) when any step, or an earlier write, failed.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    // The file that is saved: the path given, with symbolic links followed.
    const std::string& TargetPath() const { return m_target; }
    const std::string& TemporaryPath() const { return m_temporary; }

private:
    void Fail(const char* step);

    std::string m_target;
    std::string m_temporary;
    std::string m_error;
    int m_errorCode = 0;
    int m_fd = -1;
};

// Saves contents as the whole file at path, atomically. On failure the old file stays and
// error (when given) says why.
bool SaveFileAtomically(const std::string& path, std::string_view contents,
                        std::string* error = nullptr, mode_t mode = 0666);

// Reads the whole file at path into contents. False (contents emptied) when it cannot be read,
// is not a regular file (never waiting on a FIFO) or is larger than maxSize bytes.
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxSize,
                   std::string* error = nullptr);

// How many copies of damaged files are kept beside them.
constexpr int kDamagedCopies = 5;

// Moves a file found damaged out of the way, beside itself, as "<path>.damaged" (later ones as
// "<path>.damaged-2" and up); past the last copy the newest one gives way, so the first ones,
// most likely the user's real data, stay. True with copy naming the moved file; false, the file
// left where it is, with error (when given) saying why in the system's words.
bool MoveDamagedFileAside(const std::string& path, std::string& copy, std::string* error = nullptr);

// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with a write error that the save
// reports, instead of the signal that would end the process. The program calls it at start.
void IgnoreFileSizeSignal();
