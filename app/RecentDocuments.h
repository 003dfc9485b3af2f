// RecentDocuments: the list of recently opened documents behind the File menu's Recent Files
// submenu, and its place in the settings store. Entries are full paths, newest first; the
// list keeps between 2 and 16 of them (4 until the store says otherwise). Command ids 57616 to
// 57631 name the menu items, 57616 the newest. Platform-neutral: the frame builds the menu.
#pragma once

#include <string>
#include <vector>

class SettingsStore;

class RecentDocuments
{
public:
    static constexpr int kFirstCommand = 57616;
    static constexpr int kMaxEntries = 16;
    static constexpr int kDefaultMaximum = 4;
    static constexpr const char* kKey = "Software\\Brackwin\\Mivorel2\\Recent Document List";
    // Paths longer than this are taken for damage and not read back.
    static constexpr size_t kMaxPathLength = 4 * 1024;

    struct MenuItem
    {
        int id;
        std::string text;
        bool enabled;
    };

    int Maximum() const { return m_maximum; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Entry k counted from the newest.
    const std::string& Entry(int k) const { return m_entries[static_cast<size_t>(k)]; }

    // Adds path as the newest entry: an entry equal to it without regard to case goes first,
    // and the oldest goes when the list is full.
    void Add(const std::string& path);
    // The path of a menu item's id; false when the id names no entry.
    bool PathOf(int id, std::string& path) const;
    bool MoveToNewest(int id);
    bool Remove(int id);

    // Reads the list ("DocumentCount", "Document1" the newest): nothing happens without
    // "DocumentCount"; values outside 2..16 are brought into it; missing or overlong entries
    // are skipped.
    void Read(SettingsStore& store);
    // Writes the list and deletes the entries past its end; false when the store could not be
    // written (the list stays as it is).
    bool Write(SettingsStore& store) const;

    // The Recent Files items, newest first: "&1 path" and on; an empty list shows one disabled
    // item with noEntriesText.
    std::vector<MenuItem> MenuItems(const std::string& noEntriesText) const;

private:
    // Newest first.
    std::vector<std::string> m_entries;
    int m_maximum = kDefaultMaximum;
};
