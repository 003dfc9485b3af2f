// Listing the entries of a folder, for the library's folder scan.
#pragma once

#include <string>
#include <vector>

struct FolderEntry
{
    std::string name;      // UTF-8, without the folder
    bool isFolder = false; // a real folder; a link to a folder is neither folder nor file
    bool isFile = false;   // a regular file, or a link to one
    bool linkLoops = false; // a symbolic link in a chain of links that loops: it leads nowhere
};

// The entries of folder (a UTF-8 path) other than "." and "..", in the order the system gives
// them. False, with nothing listed, when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);
