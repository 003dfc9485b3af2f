#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/HexDigits.h"
#include "platform/Folders.h"
#include "platform/PlatformFailure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>

// The file is plain text, one item per line:
//   Mivorel settings 1
//   [Software\Brackwin\Mivorel2\Settings]
//   i BoardSize=19
//   s LanguageFile=x
//   end <bytes before this line> <CRC-32 of those bytes, 8 hex digits>
// Names and texts escape '%', '=', '[', ']', control bytes and DEL as %HH. The end line makes a
// truncated or altered file recognisable, so it is refused whole rather than read in part.

namespace {

constexpr std::string_view kHeader = "Mivorel settings 1\n";
constexpr size_t kMaxFileSize = 64u << 20;

uint32_t Crc32(std::string_view bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// "\A\\B\" and "A\B" name the same key.
std::string NormalKeyPath(std::string_view path)
{
    std::string normal;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!normal.empty())
                normal += '\\';
            normal.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return normal;
}

// The part of key below parent ("" when key is not below it).
std::string_view BelowKey(std::string_view key, std::string_view parent)
{
    if (parent.empty())
        return key;
    if (key.size() <= parent.size() + 1 || key[parent.size()] != '\\' ||
        !SameName(key.substr(0, parent.size()), parent))
        return {};
    return key.substr(parent.size() + 1);
}

bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

void AppendEscaped(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (NeedsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (NeedsEscape(c)) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

bool ParseInt32(std::string_view text, int32_t& value)
{
    if (text.empty() || text[0] == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

SettingsStore::Key* FindKey(std::vector<SettingsStore::Key>& keys, std::string_view path)
{
    for (auto& key : keys)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

SettingValue* FindValue(SettingsStore::Key& key, std::string_view name)
{
    for (auto& value : key.values)
        if (SameName(value.name, name))
            return &value;
    return nullptr;
}

// The value of that name and type under the key; NotFound or WrongType, out unset, otherwise.
SettingsStatus FindTypedValue(std::vector<SettingsStore::Key>& keys, std::string_view path,
                              std::string_view name, SettingType type, const SettingValue*& out)
{
    SettingsStore::Key* found = FindKey(keys, path);
    const SettingValue* entry = found ? FindValue(*found, name) : nullptr;
    if (!entry)
        return SettingsStatus::NotFound;
    if (entry->type != type)
        return SettingsStatus::WrongType;
    out = entry;
    return SettingsStatus::Ok;
}

// Holds an exclusive lock on "<store>.lock" while a flush reads, merges and writes.
class FlushLock
{
public:
    explicit FlushLock(const std::string& storePath)
    {
        m_fd = open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FlushLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FlushLock(const FlushLock&) = delete;
    FlushLock& operator=(const FlushLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {}

SettingsStore::~SettingsStore()
{
    if (HasPendingChanges() && Flush() != SettingsStatus::Ok)
        PLATFORM_FAILURE("SettingsStore: changed settings could not be saved");
}

SettingsStore& SettingsStore::User()
{
    static SettingsStore store(ConfigFolder() + "/" + kFileName);
    return store;
}

std::string SettingsStore::Format(const std::vector<Key>& keys)
{
    std::string text(kHeader);
    for (const auto& key : keys) {
        text += '[';
        AppendEscaped(text, key.path);
        text += "]\n";
        for (const auto& value : key.values) {
            text += value.type == SettingType::Integer ? "i " : "s ";
            AppendEscaped(text, value.name);
            text += '=';
            if (value.type == SettingType::Integer)
                text += std::to_string(value.number);
            else
                AppendEscaped(text, value.text);
            text += '\n';
        }
    }
    char end[40];
    std::snprintf(end, sizeof end, "end %zu %08x\n", text.size(), Crc32(text));
    return text + end;
}

bool SettingsStore::Parse(std::string_view text, std::vector<Key>& keys)
{
    keys.clear();
    // Find and check the end line first: nothing is taken from a file that is not whole.
    if (text.empty() || text.back() != '\n')
        return false;
    const size_t endStart = text.rfind('\n', text.size() - 2);
    if (endStart == std::string_view::npos)
        return false;
    const std::string_view body = text.substr(0, endStart + 1);
    char expected[40];
    std::snprintf(expected, sizeof expected, "end %zu %08x\n", body.size(), Crc32(body));
    if (text.substr(endStart + 1) != expected || body.substr(0, kHeader.size()) != kHeader)
        return false;

    std::vector<Key> parsed;
    std::string name;
    std::string path;
    size_t start = kHeader.size();
    while (start < body.size()) {
        const size_t end = body.find('\n', start);
        const std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            if (!Unescape(line.substr(1, line.size() - 2), path))
                return false;
            path = NormalKeyPath(path);
            if (path.empty() || FindKey(parsed, path))
                return false;
            parsed.push_back({path, {}});
            continue;
        }
        const size_t equals = line.find('=');
        if (parsed.empty() || line.size() < 2 || line[1] != ' ' || equals == std::string_view::npos ||
            equals < 2)
            return false;
        SettingValue value;
        if (!Unescape(line.substr(2, equals - 2), value.name) ||
            FindValue(parsed.back(), value.name))
            return false;
        const std::string_view data = line.substr(equals + 1);
        if (line[0] == 'i') {
            value.type = SettingType::Integer;
            if (!ParseInt32(data, value.number))
                return false;
        } else if (line[0] == 's') {
            value.type = SettingType::String;
            if (!Unescape(data, value.text))
                return false;
        } else {
            return false;
        }
        parsed.back().values.push_back(std::move(value));
    }
    keys = std::move(parsed);
    return true;
}

bool SettingsStore::ReadFile(std::vector<Key>& keys, bool reportDamage)
{
    keys.clear();
    std::string text;
    if (access(m_path.c_str(), F_OK) != 0)
        return true; // no file yet: an empty store
    if (ReadWholeFile(m_path, text, kMaxFileSize) && Parse(text, keys))
        return true;
    // Keep the damaged file for the user to look at, out of the way of the next save.
    if (reportDamage) {
        rename(m_path.c_str(), (m_path + ".damaged").c_str());
        const std::string message = "SettingsStore: the settings file " + m_path +
                                    " is damaged; it was moved aside and defaults are used";
        PLATFORM_FAILURE(message.c_str());
    }
    return false;
}

void SettingsStore::LoadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ReadFile(m_keys, true);
}

void SettingsStore::Apply(const Change& change, std::vector<Key>& keys)
{
    switch (change.kind) {
    case Change::SetValue: {
        Key* key = FindKey(keys, change.key);
        if (!key) {
            keys.push_back({change.key, {}});
            key = &keys.back();
        }
        if (SettingValue* value = FindValue(*key, change.value.name)) {
            value->type = change.value.type;
            value->number = change.value.number;
            value->text = change.value.text;
        } else {
            key->values.push_back(change.value);
        }
        break;
    }
    case Change::RemoveValue:
        if (Key* key = FindKey(keys, change.key))
            std::erase_if(key->values, [&](const SettingValue& value) {
                return SameName(value.name, change.value.name);
            });
        break;
    case Change::RemoveKey:
        std::erase_if(keys, [&](const Key& key) {
            return SameName(key.path, change.key) || !BelowKey(key.path, change.key).empty();
        });
        break;
    }
}

void SettingsStore::Record(Change change)
{
    LoadIfNeeded();
    Apply(change, m_keys);
    m_pending.push_back(std::move(change));
}

SettingsStatus SettingsStore::GetInt(std::string_view key, std::string_view name, int32_t& value)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const SettingValue* entry = nullptr;
    const SettingsStatus status =
        FindTypedValue(m_keys, NormalKeyPath(key), name, SettingType::Integer, entry);
    if (status == SettingsStatus::Ok)
        value = entry->number;
    return status;
}

SettingsStatus SettingsStore::GetString(std::string_view key, std::string_view name,
                                        std::string& value)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const SettingValue* entry = nullptr;
    const SettingsStatus status =
        FindTypedValue(m_keys, NormalKeyPath(key), name, SettingType::String, entry);
    if (status == SettingsStatus::Ok)
        value = entry->text;
    return status;
}

void SettingsStore::SetInt(std::string_view key, std::string_view name, int32_t value)
{
    std::lock_guard guard(m_lock);
    Record({Change::SetValue, NormalKeyPath(key),
            {std::string(name), SettingType::Integer, value, {}}});
}

void SettingsStore::SetString(std::string_view key, std::string_view name, std::string_view value)
{
    std::lock_guard guard(m_lock);
    Record({Change::SetValue, NormalKeyPath(key),
            {std::string(name), SettingType::String, 0, std::string(value)}});
}

SettingsStatus SettingsStore::DeleteValue(std::string_view key, std::string_view name)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string path = NormalKeyPath(key);
    Key* found = FindKey(m_keys, path);
    if (!found || !FindValue(*found, name))
        return SettingsStatus::NotFound;
    Record({Change::RemoveValue, path, {std::string(name), SettingType::Integer, 0, {}}});
    return SettingsStatus::Ok;
}

SettingsStatus SettingsStore::DeleteKey(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string path = NormalKeyPath(key);
    bool exists = false;
    for (const auto& each : m_keys)
        exists = exists || SameName(each.path, path) || !BelowKey(each.path, path).empty();
    if (path.empty() || !exists)
        return SettingsStatus::NotFound;
    Record({Change::RemoveKey, path, {}});
    return SettingsStatus::Ok;
}

std::vector<SettingValue> SettingsStore::EnumerateValues(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    Key* found = FindKey(m_keys, NormalKeyPath(key));
    return found ? found->values : std::vector<SettingValue>{};
}

std::vector<std::string> SettingsStore::EnumerateSubKeys(std::string_view key)
{
    std::lock_guard guard(m_lock);
    LoadIfNeeded();
    const std::string parent = NormalKeyPath(key);
    std::vector<std::string> names;
    for (const auto& each : m_keys) {
        const std::string_view below = BelowKey(each.path, parent);
        if (below.empty())
            continue;
        const std::string_view child = below.substr(0, below.find('\\'));
        bool seen = false;
        for (const auto& name : names)
            seen = seen || SameName(name, child);
        if (!seen)
            names.emplace_back(child);
    }
    return names;
}

bool SettingsStore::HasPendingChanges()
{
    std::lock_guard guard(m_lock);
    return !m_pending.empty();
}

SettingsStatus SettingsStore::Flush()
{
    std::lock_guard guard(m_lock);
    if (m_pending.empty())
        return SettingsStatus::Ok;
    const size_t slash = m_path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !EnsureFolder(m_path.substr(0, slash), 0700))
        return SettingsStatus::WriteFailed;

    FlushLock lock(m_path);
    // Merge into what is on disk now: another instance may have saved since we loaded.
    std::vector<Key> merged;
    ReadFile(merged, true);
    for (const auto& change : m_pending)
        Apply(change, merged);
    if (!SaveFileAtomically(m_path, Format(merged), nullptr, 0600))
        return SettingsStatus::WriteFailed;
    m_keys = std::move(merged);
    m_pending.clear();
    return SettingsStatus::Ok;
}
