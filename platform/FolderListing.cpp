/*
 * Reads a folder with readdir and classes each entry as folder, file, link or other by lstat,
 * without going into subfolders; an entry whose lstat fails is left out.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    while (dirent* d = readdir(dir))
    {
        std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.name = name;
        struct stat info;
        std::string full = base + name;
        // A linked folder is not entered: links can loop, and the scan counts each file once.
        if (lstat(full.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            entry.isFolder = true;
        else if (S_ISREG(info.st_mode))
            entry.isFile = true;
        else if (S_ISLNK(info.st_mode)) {
            // stat follows the link and overwrites info with its target. A link to a folder leaves
            // both flags false; so does a dangling one, with linkLoops set just for ELOOP.
            if (stat(full.c_str(), &info) == 0)
                entry.isFile = S_ISREG(info.st_mode);
            else
                entry.linkLoops = errno == ELOOP;
        }
        entries.push_back(entry);
    }
    closedir(dir);
    return true;
}
