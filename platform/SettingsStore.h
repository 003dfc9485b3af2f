// The per-user settings store, in the shape of a registry: keys named by backslash paths
// ("Software\Brackwin\Mivorel2\Settings") holding named values, each a 32-bit integer or a
// string. Key paths and value names compare without regard to ASCII case and keep the case
// they were first written with.
//
// Changes are kept in memory until Flush (or destruction) writes them. A flush merges them
// into what is on disk at that moment, under a file lock, so two running instances do not
// undo each other's changes; the file is replaced atomically. A truncated or altered file
// (its seal does not match) is moved aside as "<file>.damaged" (later ones as
// "<file>.damaged-2" and up, the first copies kept) and the user is told once; every record
// that still passes its own check is kept, and the others fall back to their defaults. A
// whole file with a line that cannot be read loses that line only. A file that cannot be read
// at all (no permission, not a regular file, far too large) is reported and left alone:
// flushes fail until it reads; a file that cannot be written is told once. These are told to
// the user as platform notices (messages 5980-5983 and 5952), not as failures of the program.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class SettingsStatus
{
    Ok,
    NotFound,   // no such key or value
    WrongType,  // the value exists with the other type
    WriteFailed // the file could not be written; the changes stay pending
};

enum class SettingType
{
    Integer,
    String
};

struct SettingValue
{
    std::string name;
    SettingType type = SettingType::Integer;
    int32_t number = 0;
    std::string text;

    bool operator==(const SettingValue&) const = default;
};

class SettingsStore
{
public:
    // A store kept in the file at path (its folder is created, mode 0700, when first written).
    explicit SettingsStore(std::string path);
    // Flushes pending changes; a failure is told as the flush tells it. Flush the user's store
    // before the end of the run: at static destruction the notice handler may be gone.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's store: "Registry" in ConfigFolder(), opened on first use.
    static SettingsStore& User();

    // The file name of the user's store inside the config folder.
    static constexpr const char* kFileName = "Registry";

    // The notices: damaged and set aside (path, values kept, copy); damaged and left in place
    // (path, values kept, why);
    // unreadable (path, why); lines left out of a whole file (path, count, first line).
    static constexpr int kDamagedSetAside = 5980;
    static constexpr int kDamagedLeftAlone = 5981;
    static constexpr int kUnreadable = 5982;
    static constexpr int kLinesLeftOut = 5983;
    // The file cannot be written (path, why): told once until a save succeeds again.
    static constexpr int kCannotSave = 5952;

    SettingsStatus GetInt(std::string_view key, std::string_view name, int32_t& value);
    SettingsStatus GetString(std::string_view key, std::string_view name, std::string& value);
    // Creates the key when needed and replaces a value of either type. A key path without a
    // name in it ("" or only backslashes) is refused with a failure report.
    void SetInt(std::string_view key, std::string_view name, int32_t value);
    // value is any bytes (UTF-8 text in practice); it is kept exactly.
    void SetString(std::string_view key, std::string_view name, std::string_view value);
    SettingsStatus DeleteValue(std::string_view key, std::string_view name);
    // Deletes the key with its values and all keys below it.
    SettingsStatus DeleteKey(std::string_view key);

    // The values of key in the order they were first written (empty when there is no key).
    std::vector<SettingValue> EnumerateValues(std::string_view key);
    // The names of the keys one level below key.
    std::vector<std::string> EnumerateSubKeys(std::string_view key);

    // Writes pending changes. WriteFailed keeps them pending for the next try; it is reported
    // as a failure when the file lock stays held past the lock time-out, and told to the user
    // (once) when the file cannot be read or written.
    SettingsStatus Flush();
    bool HasPendingChanges();

    // How long a flush waits for another process's hold on the file lock.
    static constexpr uint32_t kDefaultLockTimeoutMs = 3000;
    void SetLockTimeout(uint32_t ms) { m_lockTimeoutMs = ms; }

    const std::string& Path() const { return m_path; }

    struct Key
    {
        std::string path;
        std::vector<SettingValue> values;
    };

    // The file form of keys, and back. Parse is true when the text is whole: its header and
    // seal match. A text that is not whole (truncation included) gives false, with keys
    // holding the records whose lines pass their own checks (none for a file of the first
    // format, which has no line checks, nor for a text of another format). A line split in two
    // by a byte changed into a line break is joined again; a key line with at most two changed
    // bits is repaired when no other key line lies that near. Any other line that cannot be
    // read is left out and its number, from 1, goes to skippedLines; after one that may have
    // been a key line, the values wait for the next key line, so that none is ever read under
    // another key.
    static std::string Format(const std::vector<Key>& keys);
    static bool Parse(std::string_view text, std::vector<Key>& keys,
                      std::vector<size_t>* skippedLines = nullptr);

    struct Table;

private:
    struct Change
    {
        enum Kind { SetValue, RemoveValue, RemoveKey } kind;
        std::string key;
        SettingValue value;
    };

    enum class FileState
    {
        Read,      // read whole, or there is no file yet
        Damaged,   // moved aside and reported; read as the records that pass their checks
        Unreadable // left where it is and reported; read as empty
    };

    void LoadIfNeeded();
    FileState ReadFile(Table& table, bool atLoad);
    void MoveDamagedFileAside(const std::vector<Key>& kept);
    void TellWriteFailure(const std::string& why);
    void Apply(const Change& change, Table& table);
    void Record(Change change);
    bool SetValue(std::string_view key, SettingValue value);

    std::string m_path;
    std::mutex m_lock;
    bool m_loaded = false;
    bool m_reportedUnreadable = false;
    bool m_toldWriteFailure = false;
    uint32_t m_lockTimeoutMs = kDefaultLockTimeoutMs;
    std::unique_ptr<Table> m_table;
    std::vector<Change> m_pending;
};
