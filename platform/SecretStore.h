// Keeps small secrets (server passwords) out of the settings: in the desktop keyring when one
// answers, else in a file that only the user can read. Names are short ASCII words without
// tabs or line breaks; secrets are any bytes (UTF-8 text in practice).
#pragma once

#include <memory>
#include <mutex>
#include <string>

class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // Stores secret under name, replacing an earlier one. False when it could not be kept.
    virtual bool Store(const std::string& name, const std::string& secret) = 0;

    // The secret kept under name; false (secret emptied) when there is none or the store
    // cannot be read.
    virtual bool Lookup(const std::string& name, std::string& secret) = 0;

    // Forgets the secret of name. True when it is gone, also when there was none.
    virtual bool Remove(const std::string& name) = 0;
};

// True when name can name a secret: 1 to 64 printable ASCII characters, no tab, no blank.
bool IsValidSecretName(const std::string& name);

// Secrets in one file, one "name<TAB>hex bytes" line each. The file and its folder are created
// with modes 0600 and 0700, rewritten whole through a temporary file and a rename, and put
// back to mode 0600 when they are found readable by others.
class FileSecretStore : public SecretStore
{
public:
    explicit FileSecretStore(std::string path);

    bool Store(const std::string& name, const std::string& secret) override;
    bool Lookup(const std::string& name, std::string& secret) override;
    bool Remove(const std::string& name) override;

    const std::string& Path() const { return m_path; }

    // "Secrets" in the program's config folder ($XDG_CONFIG_HOME/Mivorel2, by default
    // ~/.config/Mivorel2).
    static std::string DefaultPath();

private:
    std::string m_path;
    std::mutex m_lock;
};

// Secrets in the desktop keyring through the Secret Service, one item per name, labelled
// "Mivorel <name>".
class KeyringSecretStore : public SecretStore
{
public:
    bool Store(const std::string& name, const std::string& secret) override;
    bool Lookup(const std::string& name, std::string& secret) override;
    bool Remove(const std::string& name) override;

    // True when a session bus is configured and a Secret Service answers on it. Never starts
    // a bus of its own.
    static bool IsReachable();
};

// The user's store: the keyring when it was reachable at first use, else the file. A secret
// the keyring does not know is also looked for in the file, so secrets kept while no keyring
// answered are not lost when one appears; storing into the keyring removes the file's copy.
class UserSecretStore : public SecretStore
{
public:
    UserSecretStore(std::unique_ptr<SecretStore> keyring, std::unique_ptr<SecretStore> file);

    bool Store(const std::string& name, const std::string& secret) override;
    bool Lookup(const std::string& name, std::string& secret) override;
    bool Remove(const std::string& name) override;

private:
    std::unique_ptr<SecretStore> m_keyring;  // null when no keyring answered
    std::unique_ptr<SecretStore> m_file;
};

// The process-wide store, made on first use: a UserSecretStore over the keyring (when
// reachable) and the file at FileSecretStore::DefaultPath().
SecretStore& GetSecretStore();

// Replaces the process-wide store (tests use a file store in a temporary folder). A null
// store makes the next GetSecretStore build the default one again.
void SetSecretStore(std::unique_ptr<SecretStore> store);
