// The folders the program keeps its files in, as UTF-8 paths without a trailing slash.
// The getters only compute paths; EnsureFolder and EnsurePrivateFolder create them.
#pragma once

#include <sys/types.h>

#include <string>

// The user's home folder ($HOME, else the password database).
std::string HomeFolder();

// Per-user settings: $XDG_CONFIG_HOME/Mivorel2, by default ~/.config/Mivorel2.
std::string ConfigFolder();

// Per-user application data (Settings.xml and the like): $XDG_DATA_HOME/Mivorel, by default
// ~/.local/share/Mivorel.
std::string DataFolder();

// Sockets and locks of the running program: $XDG_RUNTIME_DIR/Mivorel2. Without a usable
// $XDG_RUNTIME_DIR, /tmp/mivorel-<uid>. Must be made with EnsurePrivateFolder before use.
std::string RuntimeFolder();

// The folder that holds the running program file (where its translation files lie).
std::string ProgramFolder();

// Creates path and any missing parents (new ones with mode). True when it is a folder now.
bool EnsureFolder(const std::string& path, mode_t mode = 0700);

// Creates path like EnsureFolder and makes sure that only this user can reach it: it must be a
// real folder (not a link) owned by this user; group and other access is taken away. False
// (with why in error) when the folder cannot be made private.
bool EnsurePrivateFolder(const std::string& path, std::string* error = nullptr);
