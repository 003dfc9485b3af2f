// Shared set-up of the option tests: a settings store, a secret store and the machine facts of
// the defaults, all in a temporary folder, and helpers to read texts in UTF-8.
#pragma once

#include "foundation/Failure.h"
#include "tests/support/Utf8Text.h"
#include "foundation/Options.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline constexpr const char* SettingsKey = "Software\\Brackwin\\Mivorel2\\Settings";

inline WideString W(const std::string& text)
{
    return WideString(NarrowString(text.data(), static_cast<int>(text.size())), 65001);
}

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mivorel-options-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        {
            std::string folder = m_folder + "/" + name;
            std::filesystem::create_directory(folder);
            setenv(name, folder.c_str(), 1);
        }
        SetSecretStore(std::make_unique<FileSecretStore>(SecretsPath()));
        OptionMachineFacts facts;
        facts.homeFolder = u"/home/tester";
        facts.programFolder = u"/opt/mivorel";
        facts.screenWidth = 1920;
        facts.screenHeight = 1080;
        facts.processorCount = 4;
        SetOptionMachineFacts(facts);
        DrainFailures();
    }

    void TearDown() override
    {
        m_options.reset();
        m_store.reset();
        SetSecretStore(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    std::string StorePath() const { return m_folder + "/Mivorel2/Registry"; }
    std::string SecretsPath() const { return m_folder + "/Mivorel2/Secrets"; }

    // A start of the program: the options object over the store file, every option
    // registered. Any earlier object is closed first, as at the end of a run.
    template <typename OptionsClass = MivorelOptions>
    OptionsClass& Start(const std::string& storePath = "")
    {
        m_options.reset();
        m_store.reset();
        m_store = std::make_unique<SettingsStore>(storePath.empty() ? StorePath() : storePath);
        auto options = std::make_unique<OptionsClass>(*m_store);
        OptionsClass& result = *options;
        m_options = std::move(options);
        m_options->RegisterAll();
        return result;
    }

    SettingsStore& Store() { return *m_store; }

    // Writes values straight into the store file, as an earlier run would have.
    template <typename Fill>
    void Prepare(Fill fill)
    {
        SettingsStore store(StorePath());
        fill(store);
        ASSERT_EQ(store.Flush(), SettingsStatus::Ok);
    }

    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The failure reports queued since the last call, one per line.
    static std::string DrainFailures()
    {
        std::string reports;
        while (auto record = TakePendingError())
            reports += U8(record->text) + "\n";
        return reports;
    }

    std::string m_folder;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Options> m_options;
};
