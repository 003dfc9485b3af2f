// GoOptions: the options kept in the per-user settings store.
#include "foundation/Options.h"
#include "foundation/OptionsInternal.h"
#include "platform/SettingsStore.h"

#include <string>

namespace {

// Backs the option table with a SettingsStore: the read, write and delete calls of the base class
// become calls on that store, all under this one key. Building an object makes it the process-wide
// options object, and destroying it withdraws it. Text is stored as UTF-8 and converted on the way
// in and out.
constexpr const char* SettingsKey = "Software\\Brackwin\\Mivorel2\\Settings";

}  // namespace

GoOptions::GoOptions() : GoOptions(SettingsStore::User())
{
}

GoOptions::GoOptions(SettingsStore& store) : m_store(store)
{
    SetOptionsObject(this);
}

GoOptions::~GoOptions()
{
    // A GoOptions built later may have taken over the process-wide role; it must stay in place
    // when this older one goes.
    if (GetOptionsObject() == this)
        SetOptionsObject(nullptr);
}

int GoOptions::ReadInt(const NarrowString& key, int defaultValue)
{
    int32_t value = 0;
    // Any status but Ok, not just a missing value, gives the default.
    if (m_store.GetInt(SettingsKey, key.Data(), value) != SettingsStatus::Ok)
        return defaultValue;
    return value;
}

bool GoOptions::WriteInt(const NarrowString& key, int value)
{
    m_store.SetInt(SettingsKey, key.Data(), value);
    return true;
}

void GoOptions::ReadString(const NarrowString& key, WideString& value,
                           const WideString& defaultValue)
{
    std::string text;
    if (m_store.GetString(SettingsKey, key.Data(), text) == SettingsStatus::Ok)
    {
        WideString stored(NarrowString(text.data(), static_cast<int>(text.size())), 65001);
        // An empty result from a non-empty text is a failed conversion.
        bool converted = text.empty() || !stored.IsEmpty();
        // The length is that of the converted text, the same measure WriteString uses: 32767
        // passes in both, 32768 in neither.
        if (converted && stored.Length() <= MaxStoredOptionTextLength)
        {
            value = stored;
            return;
        }
    }
    value = defaultValue;
}

bool GoOptions::WriteString(const NarrowString& key, const WideString& value)
{
    // A text that would not read back is not written.
    if (value.Length() > MaxStoredOptionTextLength)
        return false;
    NarrowString text(value, 65001);
    m_store.SetString(SettingsKey, key.Data(),
                      std::string_view(text.Data(), static_cast<size_t>(text.Length())));
    return true;
}

void GoOptions::DeleteValue(const NarrowString& key)
{
    m_store.DeleteValue(SettingsKey, key.Data());
}

bool GoOptions::Flush()
{
    return m_store.Flush() == SettingsStatus::Ok;
}
