#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name nobody else picks: pid plus a per-process counter plus random bits. O_EXCL makes a
// collision a retry, never a shared file.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 bits{std::random_device{}()};
    return FolderOf(target) + "/." + NameOf(target) + ".tmp-" + std::to_string(getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(bits() & 0xFFFFFF);
}

std::string ErrnoText(const char* step, int code)
{
    return std::string(step) + ": " + std::strerror(code);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath, mode_t mode)
    : m_target(std::move(targetPath))
{
    if (m_target.empty() || m_target.back() == '/') {
        m_error = "no file name given";
        return;
    }
    // An existing target keeps its permissions, narrowed to mode: a private file stays private.
    struct stat existing;
    if (stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode &= existing.st_mode & 07777;
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_temporary = TemporaryName(m_target);
        m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        Fail("create temporary file");
        m_temporary.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Fail(const char* step)
{
    if (m_error.empty())
        m_error = ErrnoText(step, errno);
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0 || !IsOk())
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail("write");
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0 || !IsOk()) {
        if (IsOk())
            m_error = "file already closed";
        Discard();
        return false;
    }
    if (fsync(m_fd) != 0)
        Fail("sync");
    if (close(m_fd) != 0)
        Fail("close");
    m_fd = -1;
    if (IsOk() && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        Fail("rename");
    if (!IsOk()) {
        Discard();
        return false;
    }
    m_temporary.clear();
    // The rename itself lives in the folder: sync it so the new name survives a power cut.
    const int folder = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void AtomicFileWriter::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool SaveFileAtomically(const std::string& path, std::string_view contents, std::string* error,
                        mode_t mode)
{
    AtomicFileWriter writer(path, mode);
    writer.Write(contents);
    const bool saved = writer.Commit();
    if (!saved && error)
        *error = writer.Error();
    return saved;
}

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxSize,
                   std::string* error)
{
    contents.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = ErrnoText("open", errno);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = ErrnoText("read", errno);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (contents.size() + static_cast<size_t>(got) > maxSize) {
            if (error)
                *error = "file too large";
            ok = false;
            break;
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (!ok)
        contents.clear();
    return ok;
}
