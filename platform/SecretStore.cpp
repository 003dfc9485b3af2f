/*
 * Keeps named secrets in the desktop keyring through libsecret, or in a private text file when the
 * keyring does not take them. The file store works on the whole file under a lock: it reads it
 * into a map, changes the map and writes all of it back, one line per secret with a tab between
 * name and hex value. The combined store asks the keyring first and the file second.
 * GetSecretStore builds it on first use and decides then whether it gets a keyring at all;
 * SetSecretStore replaces it.
 */
#include "platform/SecretStore.h"

#include "platform/HexDigits.h"

#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using SecretMap = std::map<std::string, std::string>;

// Hex keeps tabs, newlines and NULs out of the file's lines, so a secret may hold any bytes: "a"
// and a newline become "610a".
std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// False for an odd length or a character that is not a hex digit; bytes may then hold the part
// before it. An empty text is valid and gives an empty secret.
bool FromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        int high = HexDigitValue(hex[i]);
        int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Reads the whole file; false when it exists but cannot be read. A missing file is an empty
// store. Lines that do not parse are passed over: one damaged line costs only its own secret.
bool ReadSecretFile(const std::string& path, SecretMap& secrets)
{
    secrets.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Other errors must not pass for an empty store: Store would then write back a map with only
    // its new secret and lose the rest.
    if (fd < 0)
        return errno == ENOENT;
    struct stat info;
    // A file that others could read is closed to them before anything more is kept in it.
    if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        fchmod(fd, S_IRUSR | S_IWUSR);
    std::string text;
    char buffer[4096];
    for (;;)
    {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);

    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // A last line without a newline counts too; start then lands past the end and the loop
        // stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string name = line.substr(0, tab);
        std::string secret;
        // When a name occurs twice, the later line wins.
        if (IsValidSecretName(name) && FromHex(line.substr(tab + 1), secret))
            secrets[name] = secret;
    }
    return true;
}

// write may take only part of the text, so it is repeated from where the last call stopped.
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates the folder of path (mode 0700 for the folder itself, parents as the umask says).
bool MakeFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    std::string folder = path.substr(0, slash);
    // For "/a/b/file" the loop makes "/a" and the last mkdir makes "/a/b". Starting at 1 skips the
    // leading slash.
    for (size_t i = 1; i < folder.size(); ++i)
    {
        if (folder[i] != '/')
            continue;
        std::string parent = folder.substr(0, i);
        if (mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(folder.c_str(), S_IRWXU) == 0 || errno == EEXIST;
}

// Replaces the file with the given secrets: a temporary file of mode 0600 beside it, written
// and synced whole, then renamed over it. No secret left removes the file.
bool WriteSecretFile(const std::string& path, const SecretMap& secrets)
{
    if (secrets.empty())
        return unlink(path.c_str()) == 0 || errno == ENOENT;
    if (!MakeFolderOf(path))
        return false;
    std::string text;
    for (const auto& [name, secret] : secrets)
        text += name + '\t' + ToHex(secret) + '\n';
    // In the same folder, so that rename stays within one file system and swaps the file in one
    // step: a reader finds either the old or the new content whole. mkostemp writes the final name
    // over the X's in temp.
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return false;
    // Synced before the rename, so that after a crash the name does not stand for content that
    // never reached the disk.
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}

const SecretSchema* KeyringSchema()
{
    // Built once and kept for the life of the process. Zeroing leaves the entries after "name"
    // without a name, which is how libsecret finds the end of the list.
    static const SecretSchema* schema = [] {
        static SecretSchema s{};
        s.name = "org.brackwin.Mivorel2.Secret";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "name";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return &s;
    }();
    return schema;
}

// Frees a GError and says whether there was one.
bool Failed(GError* error)
{
    if (error == nullptr)
        return false;
    g_error_free(error);
    return true;
}

// Guards the g_store pointer only, not the calls made on the store.
std::mutex g_storeLock;
std::unique_ptr<SecretStore> g_store;

}  // namespace

// Takes 1 to 64 printable ASCII characters without spaces. This shuts out the tab and newline that
// divide the secret file, so a name can be written there as it is.
bool IsValidSecretName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
    {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

// ---- FileSecretStore

FileSecretStore::FileSecretStore(std::string path) : m_path(std::move(path))
{
}

std::string FileSecretStore::DefaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/')
        folder = config;
    else
    {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/Mivorel2/Secrets";
}

bool FileSecretStore::Store(const std::string& name, const std::string& secret)
{
    if (!IsValidSecretName(name))
        return false;
    // Held over reading, changing and writing. Otherwise two threads could start from the same
    // content, and the later write would drop the other's secret.
    std::lock_guard<std::mutex> guard(m_lock);
    SecretMap secrets;
    if (!ReadSecretFile(m_path, secrets))
        return false;
    secrets[name] = secret;
    return WriteSecretFile(m_path, secrets);
}

bool FileSecretStore::Lookup(const std::string& name, std::string& secret)
{
    secret.clear();
    std::lock_guard<std::mutex> guard(m_lock);
    SecretMap secrets;
    if (!ReadSecretFile(m_path, secrets))
        return false;
    auto found = secrets.find(name);
    if (found == secrets.end())
        return false;
    secret = found->second;
    return true;
}

bool FileSecretStore::Remove(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    SecretMap secrets;
    if (!ReadSecretFile(m_path, secrets))
        return false;
    // A name that is not there counts as removed, and the file is not written again.
    if (secrets.erase(name) == 0)
        return true;
    return WriteSecretFile(m_path, secrets);
}

// ---- KeyringSecretStore

bool KeyringSecretStore::Store(const std::string& name, const std::string& secret)
{
    // libsecret takes the secret as a C string and would cut it at a NUL. Refusing it here lets
    // UserSecretStore turn to the file, which can hold it.
    if (!IsValidSecretName(name) || secret.find('\0') != std::string::npos)
        return false;
    std::string label = "Mivorel " + name;
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(KeyringSchema(), SECRET_COLLECTION_DEFAULT,
                                                 label.c_str(), secret.c_str(), nullptr, &error,
                                                 "name", name.c_str(), NULL);
    // Failed is called first because it also frees the error.
    return !Failed(error) && stored;
}

bool KeyringSecretStore::Lookup(const std::string& name, std::string& secret)
{
    secret.clear();
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(KeyringSchema(), nullptr, &error,
                                               "name", name.c_str(), NULL);
    // Null without an error means that the keyring has no such item.
    if (Failed(error) || found == nullptr)
        return false;
    secret = found;
    secret_password_free(found);
    return true;
}

bool KeyringSecretStore::Remove(const std::string& name)
{
    GError* error = nullptr;
    // The return value only says whether something was removed, so it is ignored: a missing item
    // is no failure, as in the file store.
    secret_password_clear_sync(KeyringSchema(), nullptr, &error, "name", name.c_str(), NULL);
    return !Failed(error);
}

bool KeyringSecretStore::IsReachable()
{
    // Without a configured session bus, GLib would try to launch one; a program that merely
    // wants to keep a password must not do that.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    bool haveBus = address != nullptr && address[0] != 0;
    if (!haveBus)
    {
        // Without the variable, the user bus is looked for at its usual place, a socket named
        // "bus" in the runtime folder.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat info;
        haveBus = runtime != nullptr && runtime[0] == '/'
                  && stat((std::string(runtime) + "/bus").c_str(), &info) == 0
                  && S_ISSOCK(info.st_mode);
    }
    if (!haveBus)
        return false;
    // A look-up of a name never stored tells whether a Secret Service answers at all.
    GError* error = nullptr;
    // Finding nothing is the expected good answer; only an error means that the keyring cannot be
    // used.
    gchar* found = secret_password_lookup_sync(KeyringSchema(), nullptr, &error,
                                               "name", "reachability-probe", NULL);
    if (found != nullptr)
        secret_password_free(found);
    return !Failed(error);
}

// ---- UserSecretStore

UserSecretStore::UserSecretStore(std::unique_ptr<SecretStore> keyring,
                                 std::unique_ptr<SecretStore> file)
    : m_keyring(std::move(keyring)), m_file(std::move(file))
{
}

bool UserSecretStore::Store(const std::string& name, const std::string& secret)
{
    if (m_keyring && m_keyring->Store(name, secret))
    {
        // The keyring has the secret now, so the copy in the file is dropped.
        m_file->Remove(name);
        return true;
    }
    return m_file->Store(name, secret);
}

bool UserSecretStore::Lookup(const std::string& name, std::string& secret)
{
    if (m_keyring && m_keyring->Lookup(name, secret))
        return true;
    return m_file->Lookup(name, secret);
}

bool UserSecretStore::Remove(const std::string& name)
{
    bool removed = !m_keyring || m_keyring->Remove(name);
    // The file's Remove stands first so that it runs even when the keyring's has failed; the
    // result is true only if both succeeded.
    return m_file->Remove(name) && removed;
}

// ---- the process-wide store

SecretStore& GetSecretStore()
{
    // Held while the store is built, so that two first callers do not each make one.
    std::lock_guard<std::mutex> guard(g_storeLock);
    if (!g_store)
    {
        std::unique_ptr<SecretStore> keyring;
        if (KeyringSecretStore::IsReachable())
            keyring = std::make_unique<KeyringSecretStore>();
        g_store = std::make_unique<UserSecretStore>(
            std::move(keyring), std::make_unique<FileSecretStore>(FileSecretStore::DefaultPath()));
    }
    return *g_store;
}

// The old store is destroyed here, so references that GetSecretStore gave out earlier must no
// longer be used. A null store makes the next GetSecretStore build the default again.
void SetSecretStore(std::unique_ptr<SecretStore> store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    g_store = std::move(store);
}
