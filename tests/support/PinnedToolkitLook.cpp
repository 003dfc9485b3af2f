// Dialog pictures that can be compared by eye from run to run: before the first window test
// starts the toolkit, the process's XDG configuration folder becomes a scratch folder whose GTK
// settings name the Adwaita theme and the DejaVu Sans font and keep the text cursor from
// blinking and the theme's transitions off (either makes two pictures of one finished dialog
// differ). GLib keeps the configuration folder it saw first, so the tests' own scratch XDG
// folders made later do not move it. GTK's choices of its own (the file chooser's last folder
// and size) go to memory, not to the user's dconf.

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/platform/TemporaryFolders.h"

namespace {

class PinnedToolkitLook : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TemporaryFolder>();
        const std::filesystem::path config = std::filesystem::path(m_folder->Path()) / "config";
        std::filesystem::create_directories(config / "gtk-3.0");
        std::ofstream(config / "gtk-3.0" / "settings.ini") << "[Settings]\n"
                                                              "gtk-theme-name=Adwaita\n"
                                                              "gtk-icon-theme-name=Adwaita\n"
                                                              "gtk-font-name=DejaVu Sans 10\n"
                                                              "gtk-cursor-blink=false\n"
                                                              "gtk-enable-animations=false\n";
        const char* before = std::getenv("XDG_CONFIG_HOME");
        const std::string kept = before ? before : "";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        unsetenv("GTK_THEME");
        setenv("GSETTINGS_BACKEND", "memory", 1);
        g_get_user_config_dir();
        if (before)
            setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<TemporaryFolder> m_folder;
};

[[maybe_unused]] ::testing::Environment* const g_pinnedLook =
    ::testing::AddGlobalTestEnvironment(new PinnedToolkitLook);

} // namespace
