#include "TestOptions.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/Failure.h"

TestOptions::TestOptions()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-options-XXXXXX").string();
    m_folder = mkdtemp(pattern.data());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    {
        const std::string folder = m_folder + "/" + name;
        std::filesystem::create_directory(folder);
        setenv(name, folder.c_str(), 1);
    }
    m_store = std::make_unique<SettingsStore>(m_folder + "/Registry");
    m_options = std::make_unique<MivorelOptions>(*m_store);
    m_options->RegisterAll();
    // A fresh store is reported as created; that is no fault.
    while (TakePendingError())
    {
    }
}

TestOptions::~TestOptions()
{
    m_options.reset();
    m_store.reset();
    std::filesystem::remove_all(m_folder);
}
