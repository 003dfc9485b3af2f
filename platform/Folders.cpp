/*
 * Works out per-user folder paths from environment variables, with fallbacks, and creates folders
 * on request. A variable is used only when its value starts with a slash; otherwise the settings
 * and data folders build on the home folder, which itself falls back to the password database and
 * then to /tmp. Creation walks a path from its first part down, and the private variant then
 * checks type, owner and mode. No result is kept, so a changed environment shows in the next call.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An XDG variable counts only when set to an absolute path; relative ones are ignored.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + fallbackUnderHome;
}

// A lone "/" is kept, so a root path does not become empty: "/srv/x//" gives "/srv/x".
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return WithoutTrailingSlashes(home);
    // getpwuid_r puts the strings that entry points to in here, so the buffer must live until
    // pw_dir has been copied.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return WithoutTrailingSlashes(found->pw_dir);
    return "/tmp";
}

std::string ConfigFolder()
{
    return WithoutTrailingSlashes(XdgFolder("XDG_CONFIG_HOME", "/.config")) + "/Mivorel2";
}

std::string DataFolder()
{
    return WithoutTrailingSlashes(XdgFolder("XDG_DATA_HOME", "/.local/share")) + "/Mivorel";
}

std::string RuntimeFolder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && value[0] == '/')
        return WithoutTrailingSlashes(value) + "/Mivorel2";
    return "/tmp/mivorel-" + std::to_string(getuid());
}

std::string ProgramFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return ".";
        // readlink neither ends the text with a NUL nor reports a cut. A length equal to the
        // buffer may mean a cut path, so the buffer is doubled and the link read again.
        if (static_cast<size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(length));
            const size_t slash = path.find_last_of('/');
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool EnsureFolder(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // For "/a/b" this makes "/a", then "/a/b". EEXIST also passes for a plain file, so the stat at
    // the end decides.
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end != path.size() && path[end] != '/')
            continue;
        const std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsurePrivateFolder(const std::string& path, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!EnsureFolder(path, 0700))
        return fail(path + ": cannot create folder: " + std::strerror(errno));
    struct stat info;
    // lstat does not follow a link, so a link to a folder, which EnsureFolder accepts, fails the
    // folder test here.
    if (lstat(path.c_str(), &info) != 0)
        return fail(path + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return fail(path + ": not a folder");
    if (info.st_uid != geteuid())
        return fail(path + ": owned by another user");
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return fail(path + ": cannot make private: " + std::strerror(errno));
    return true;
}
