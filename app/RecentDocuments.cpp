// The recent-documents list and its settings values.

#include "app/RecentDocuments.h"

#include "platform/SettingsStore.h"

#include <algorithm>

namespace {

bool SameWithoutCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string ValueName(int i)
{
    return "Document" + std::to_string(i);
}

} // namespace

void RecentDocuments::Add(const std::string& path)
{
    std::erase_if(m_entries, [&path](const std::string& entry) { return SameWithoutCase(entry, path); });
    if (Count() >= m_maximum)
        m_entries.resize(static_cast<size_t>(m_maximum - 1));
    m_entries.insert(m_entries.begin(), path);
}

bool RecentDocuments::PathOf(int id, std::string& path) const
{
    const int k = id - kFirstCommand;
    if (k < 0 || k >= Count())
        return false;
    path = Entry(k);
    return true;
}

bool RecentDocuments::MoveToNewest(int id)
{
    std::string path;
    if (!PathOf(id, path))
        return false;
    Add(path);
    return true;
}

bool RecentDocuments::Remove(int id)
{
    const int k = id - kFirstCommand;
    if (k < 0 || k >= Count())
        return false;
    m_entries.erase(m_entries.begin() + k);
    return true;
}

void RecentDocuments::Read(SettingsStore& store)
{
    int32_t maximum = 0;
    if (store.GetInt(kKey, "DocumentCount", maximum) != SettingsStatus::Ok)
        return;
    m_maximum = std::clamp<int>(maximum, 2, kMaxEntries);
    m_entries.clear();
    // The oldest first, so that "Document1" ends as the newest.
    for (int i = m_maximum; i >= 1; --i) {
        std::string path;
        if (store.GetString(kKey, ValueName(i), path) == SettingsStatus::Ok && path.size() <= kMaxPathLength)
            Add(path);
    }
}

bool RecentDocuments::Write(SettingsStore& store) const
{
    store.SetInt(kKey, "DocumentCount", m_maximum);
    for (int i = Count(); i >= 1; --i)
        store.SetString(kKey, ValueName(i), Entry(i - 1));
    // Every value a longer list could have left, so that no removed entry comes back.
    for (int i = Count() + 1; i <= kMaxEntries; ++i)
        store.DeleteValue(kKey, ValueName(i));
    return store.Flush() == SettingsStatus::Ok;
}

std::vector<RecentDocuments::MenuItem> RecentDocuments::MenuItems(const std::string& noEntriesText) const
{
    std::vector<MenuItem> items;
    if (m_entries.empty()) {
        items.push_back({kFirstCommand, noEntriesText, false});
        return items;
    }
    for (int k = 0; k < Count(); ++k) {
        // An ampersand of the path is shown, not taken for the item's mnemonic.
        std::string shown;
        for (char c : Entry(k))
            shown += c == '&' ? std::string("&&") : std::string(1, c);
        items.push_back({kFirstCommand + k, "&" + std::to_string(k + 1) + " " + shown, true});
    }
    return items;
}
