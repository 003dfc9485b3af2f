// Test helpers: a fresh temporary folder, and fresh XDG folders so that a test never touches
// the user's real settings, data or runtime files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mivorel-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Sets an environment variable for the life of the object; the old value (or none) comes back.
class EnvironmentVariable
{
public:
    EnvironmentVariable(std::string name, const std::string& value) : m_name(std::move(name))
    {
        if (const char* old = getenv(m_name.c_str()))
            m_old = old;
        m_had = getenv(m_name.c_str()) != nullptr;
        setenv(m_name.c_str(), value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// Points XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR at folders inside one temporary
// folder for the life of the object.
class TemporaryXdgFolders
{
public:
    TemporaryXdgFolders()
    {
        for (const char* name : {"config", "data", "runtime"})
            std::filesystem::create_directory(m_root / name);
        std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
    }
    ~TemporaryXdgFolders()
    {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_RUNTIME_DIR");
    }

    const std::string& Root() const { return m_root.Path(); }

private:
    TemporaryFolder m_root;
};
