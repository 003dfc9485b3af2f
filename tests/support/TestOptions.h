// The program's options registered with their defaults over a settings store in a temporary
// folder, for as long as the object lives; the XDG folders point there too.
#pragma once

#include <memory>
#include <string>

#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "tests/platform/TemporaryFolders.h"

class TestOptions
{
public:
    TestOptions();
    ~TestOptions();
    TestOptions(const TestOptions&) = delete;
    TestOptions& operator=(const TestOptions&) = delete;

    const std::string& Folder() const { return m_xdg.Root(); }

private:
    TemporaryXdgFolders m_xdg;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
};
