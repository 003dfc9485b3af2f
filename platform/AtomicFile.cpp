#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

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

// Temporary files are named ".<target name>.mivorel-tmp-<pid>-<counter>-<random>": the pid
// tells a later save whether the process that wrote one is still alive. O_EXCL makes a
// collision a retry, never a shared file.
constexpr std::string_view kTemporaryMark = ".mivorel-tmp-";

std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 bits{std::random_device{}()};
    return FolderOf(target) + "/." + NameOf(target) + std::string(kTemporaryMark) +
           std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(bits() & 0xFFFFFF);
}

// The pid in one of our temporary file names, or 0 for any other name.
pid_t TemporaryFileOwner(std::string_view name)
{
    const size_t mark = name.rfind(kTemporaryMark);
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos)
        return 0;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data() || pid <= 0 || *end != '-')
        return 0;
    return pid;
}

// When the process pid started, in seconds since the epoch, and whether it has ended and
// waits only to be reaped (a zombie). False when /proc does not tell.
bool ProcessStart(pid_t pid, double& startSeconds, bool& ended)
{
    std::string stat;
    if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, 4096))
        return false;
    // The command name in parentheses may hold blanks and parentheses: the fields that follow
    // start behind the last ')'. The state is field 3, the start time field 22 (clock ticks
    // after boot).
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::vector<std::string_view> fields;
    std::string_view rest = std::string_view(stat).substr(close + 1);
    while (!rest.empty()) {
        const size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos)
            break;
        rest.remove_prefix(begin);
        const size_t end = std::min(rest.find(' '), rest.size());
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    constexpr size_t kState = 0;      // field 3
    constexpr size_t kStartTime = 19; // field 22
    unsigned long long ticks = 0;
    if (fields.size() <= kStartTime ||
        std::from_chars(fields[kStartTime].data(), fields[kStartTime].data() + fields[kStartTime].size(), ticks)
                .ec != std::errc())
        return false;
    std::string machine;
    if (!ReadWholeFile("/proc/stat", machine, 1 << 20))
        return false;
    const size_t boot = machine.find("\nbtime ");
    long long bootSeconds = 0;
    if (boot == std::string::npos ||
        std::from_chars(machine.data() + boot + 7, machine.data() + machine.size(), bootSeconds).ec != std::errc())
        return false;
    const long tick = sysconf(_SC_CLK_TCK);
    startSeconds = static_cast<double>(bootSeconds) + static_cast<double>(ticks) / static_cast<double>(tick > 0 ? tick : 100);
    ended = fields[kState] == "Z" || fields[kState] == "X";
    return true;
}

// Whether the save that wrote a temporary file of ours, last changed at changed, can still be
// running: its process exists, has not ended, and started before the file was last written
// (a process that started later has only been given the same number).
bool SaveMayRun(pid_t owner, const timespec& changed)
{
    if (kill(owner, 0) != 0 && errno == ESRCH)
        return false;
    double started = 0;
    bool ended = false;
    if (!ProcessStart(owner, started, ended))
        return true;
    // The boot time is kept in whole seconds: a second's leeway.
    return !ended && started <= static_cast<double>(changed.tv_sec) + 1.0;
}

// Removes the temporary files that saves which broke off (a kill, a crash, a power cut) left
// in folder. Only our own names, only regular files of this user, and only when the process
// that wrote them can no longer be writing.
void RemoveStaleTemporaryFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const pid_t owner = TemporaryFileOwner(entry->d_name);
        if (owner == 0 || owner == getpid())
            continue;
        struct stat info;
        if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid() && !SaveMayRun(owner, info.st_mtim))
            unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}

// The file a save to path writes: path itself, or the final target of a chain of symbolic
// links, so that a saved link stays a link. A link to nowhere yet is followed as well: the
// save creates its target. False (errno ELOOP) for a chain that loops or runs longer than the
// system itself follows: renaming over any of its links would replace that link, not save.
bool ResolveLinks(const std::string& path, std::string& resolved)
{
    constexpr int kMostLinks = 40;
    resolved = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info;
        if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(resolved.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return true;
        target.resize(static_cast<size_t>(length));
        resolved = target.front() == '/' ? target : FolderOf(resolved) + "/" + target;
    }
    errno = ELOOP;
    return false;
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
    std::string resolved;
    if (!ResolveLinks(m_target, resolved)) {
        Fail("follow the symbolic links (they form a loop)");
        return;
    }
    m_target = std::move(resolved);
    RemoveStaleTemporaryFiles(FolderOf(m_target));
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
    if (m_error.empty()) {
        m_errorCode = errno;
        m_error = ErrnoText(step, errno);
    }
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
    // Opened without blocking, so that a FIFO in the file's place cannot hang us, and read
    // only when it is a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (error)
            *error = ErrnoText("open", errno);
        return false;
    }
    struct stat info;
    const char* refusal = nullptr;
    if (fstat(fd, &info) != 0)
        refusal = "cannot look at the file";
    else if (S_ISDIR(info.st_mode))
        refusal = "it is a folder";
    else if (!S_ISREG(info.st_mode))
        refusal = "it is not a regular file";
    else if (static_cast<uint64_t>(info.st_size) > maxSize)
        refusal = "file too large";
    if (refusal) {
        close(fd);
        if (error)
            *error = refusal;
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

bool MoveDamagedFileAside(const std::string& path, std::string& copy, std::string* error)
{
    for (int n = 1; n <= kDamagedCopies; ++n) {
        copy = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        struct stat existing;
        if (lstat(copy.c_str(), &existing) != 0 && errno == ENOENT)
            break;
    }
    if (rename(path.c_str(), copy.c_str()) == 0)
        return true;
    if (error)
        *error = std::strerror(errno);
    return false;
}

void IgnoreFileSizeSignal()
{
    signal(SIGXFSZ, SIG_IGN);
}
