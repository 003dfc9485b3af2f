// Test helpers for what needs a process of its own: a child that may be killed or limited,
// or one that runs as an ordinary user, so that file permissions apply even when the tests
// run as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

// The user a root test process drops to ("nobody" on Debian).
constexpr uid_t kUnprivilegedId = 65534;

// Runs body in a forked child and answers its exit code, or 128 + the signal that ended it.
// The child leaves through _exit: nothing of the test program's own exit runs twice.
inline int RunInChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    if (child < 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// In a child process: gives up root for the unprivileged user. True when the process is now
// an ordinary user (or was one already).
inline bool DropRoot()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
           setuid(kUnprivilegedId) == 0 && geteuid() == kUnprivilegedId;
}

// Hands path and everything below it to the user DropRoot changes to (when running as root),
// so that a child that dropped root owns them as the test's own user would.
inline void GiveToUnprivilegedUser(const std::string& path)
{
    if (geteuid() != 0)
        return;
    (void)!chown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
    if (std::filesystem::is_directory(path) && !std::filesystem::is_symlink(path))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            (void)!lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId);
}
