// The per-user settings store, in the shape of a registry: keys named by backslash paths
// ("Software\Brackwin\Mivorel2\Settings") holding named values, each a 32-bit integer or a
// string. Key paths and value names compare without regard to ASCII case and keep the case
// they were first written with.
//
// Changes are kept in memory until Flush (or destruction) writes them. A flush merges them
// into what is on disk at that moment, under a file lock, so two running instances do not
// undo each other's changes; the file is replaced atomically. A damaged or truncated file is
// never read in part: it is reported once, moved aside as "<file>.damaged", and the store
// starts empty, so every reader falls back to its defaults.
#pragma once

#include <cstdint>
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
    // Flushes pending changes; a failure goes to the platform failure handler. Flush the user's
    // store before the end of the run: at static destruction the handler may be gone.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's store: "Registry" in ConfigFolder(), opened on first use.
    static SettingsStore& User();

    // The file name of the user's store inside the config folder.
    static constexpr const char* kFileName = "Registry";

    SettingsStatus GetInt(std::string_view key, std::string_view name, int32_t& value);
    SettingsStatus GetString(std::string_view key, std::string_view name, std::string& value);
    // Creates the key when needed and replaces a value of either type.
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

    // Writes pending changes. WriteFailed keeps them pending for the next try.
    SettingsStatus Flush();
    bool HasPendingChanges();

    const std::string& Path() const { return m_path; }

    struct Key
    {
        std::string path;
        std::vector<SettingValue> values;
    };

    // The file form of keys, and back. Parse is all or nothing: false (keys emptied) on any
    // fault, truncation included.
    static std::string Format(const std::vector<Key>& keys);
    static bool Parse(std::string_view text, std::vector<Key>& keys);

private:
    struct Change
    {
        enum Kind { SetValue, RemoveValue, RemoveKey } kind;
        std::string key;
        SettingValue value;
    };

    void LoadIfNeeded();
    bool ReadFile(std::vector<Key>& keys, bool reportDamage);
    void Apply(const Change& change, std::vector<Key>& keys);
    void Record(Change change);

    std::string m_path;
    std::mutex m_lock;
    bool m_loaded = false;
    std::vector<Key> m_keys;
    std::vector<Change> m_pending;
};
