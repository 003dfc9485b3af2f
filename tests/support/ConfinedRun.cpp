// confined-run: starts a program, in the same process, with a folder it sees read-only or with
// a limit on the size of the files it writes, for the tests of what the program does when its
// disk refuses a file.
//
//   confined-run [--read-only FOLDER]... [--file-size-limit BYTES] PROGRAM [ARGUMENT]...
//
// A read-only folder is the folder itself mounted over itself read-only, in a mount namespace
// of the program's own: writes below it fail as on a read-only disk (EROFS), for root too, and
// no other process sees the change. Without the right to mount, a user namespace gives it.
// The limit (RLIMIT_FSIZE) makes a write past it fail (EFBIG), as a full disk fails a write.
// Exits with 125 when it cannot set up what was asked, 127 when the program cannot start.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

int Refuse(const std::string& what)
{
    std::fprintf(stderr, "confined-run: %s: %s\n", what.c_str(), std::strerror(errno));
    return 125;
}

bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// A mount namespace of this process's own, in which it may mount: as root directly, otherwise
// inside a user namespace where this user keeps its own number.
bool OwnMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return WriteFile("/proc/self/setgroups", "deny") &&
           WriteFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") &&
           WriteFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
}

// The mount flags that a remount must keep (a user namespace may not clear them).
unsigned long KeptFlags(const char* folder)
{
    struct statvfs info;
    if (statvfs(folder, &info) != 0)
        return 0;
    unsigned long flags = 0;
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID}, {ST_NODEV, MS_NODEV}, {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
    for (const auto& [statFlag, mountFlag] : kept)
        if (info.f_flag & statFlag)
            flags |= mountFlag;
    return flags;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> readOnly;
    long long sizeLimit = -1;
    int at = 1;
    for (; at + 1 < argc; at += 2) {
        const std::string option = argv[at];
        if (option == "--read-only")
            readOnly.push_back(argv[at + 1]);
        else if (option == "--file-size-limit")
            sizeLimit = std::atoll(argv[at + 1]);
        else
            break;
    }
    if (at >= argc) {
        std::fprintf(stderr, "usage: confined-run [--read-only FOLDER]... [--file-size-limit BYTES] PROGRAM [ARGUMENT]...\n");
        return 125;
    }
    if (!readOnly.empty()) {
        if (!OwnMountNamespace())
            return Refuse("a mount namespace");
        // Nothing mounted here may reach the other processes' view.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Refuse("making the mounts private");
        for (const char* folder : readOnly) {
            if (mount(folder, folder, nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | KeptFlags(folder), nullptr) != 0)
                return Refuse(std::string("mounting ") + folder + " read-only");
        }
    }
    if (sizeLimit >= 0) {
        const rlimit limit = {static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return Refuse("the file size limit");
    }
    execv(argv[at], argv + at);
    std::fprintf(stderr, "confined-run: %s: %s\n", argv[at], std::strerror(errno));
    return 127;
}
