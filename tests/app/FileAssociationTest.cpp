// The file-type association: the desktop entry passes desktop-file-validate and the MIME
// package loads with update-mime-database, in a scratch data folder.

#include "app/FileAssociation.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct ToolRun
{
    int status = -1;
    std::string output;
};

ToolRun RunTool(const std::string& command)
{
    ToolRun run;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, got);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tools are peers of the test: missing, the test skips, except under CI.
bool HaveTools()
{
    return access("/usr/bin/desktop-file-validate", X_OK) == 0 && access("/usr/bin/update-mime-database", X_OK) == 0;
}

TEST(FileAssociationTest, TheDesktopEntryValidatesAndTheMimePackageLoads)
{
    if (!HaveTools()) {
        if (std::getenv("CI"))
            FAIL() << "desktop-file-validate or update-mime-database is missing (scripts/install-deps)";
        GTEST_SKIP() << "desktop-file-utils or shared-mime-info not installed";
    }
    const struct
    {
        bool withGo;
        bool withUgf;
        std::vector<std::string> globs;
        std::vector<std::string> absent;
    } cases[] = {
        {false, false, {"*.sgf", "*.mwc", "*.mwd", "*.mgt", "*.prb"}, {"*.go", "*.ugf", "*.ugi"}},
        {true, true, {"*.sgf", "*.go", "*.ugf", "*.ugi"}, {}},
    };
    for (const auto& c : cases) {
        TemporaryFolder data;
        // A path with characters that mean something on an Exec line stays one argument.
        ASSERT_TRUE(RegisterFileAssociation(data.Path(), "/opt/Go $HOME \"x\" 100%/mivorel", c.withGo, c.withUgf));
        const std::string entry = data / "applications/mivorel.desktop";
        const ToolRun validate = RunTool("desktop-file-validate '" + entry + "'");
        EXPECT_EQ(validate.status, 0) << validate.output;
        EXPECT_EQ(validate.output, "");
        const std::string text = ReadAll(entry);
        EXPECT_NE(text.find("Exec=\"/opt/Go \\\\$HOME \\\\\"x\\\\\" 100%%/mivorel\" %f\n"), std::string::npos) << text;
        EXPECT_NE(text.find("MimeType=application/x-go-sgf;"), std::string::npos) << text;

        // The package loads into the scratch database and maps the extensions.
        const ToolRun update = RunTool("update-mime-database '" + (data / "mime") + "'");
        EXPECT_EQ(update.status, 0) << update.output;
        const std::string globs = ReadAll(data / "mime/globs2");
        for (const std::string& glob : c.globs)
            EXPECT_NE(globs.find(":" + glob), std::string::npos) << glob << "\n" << globs;
        for (const std::string& glob : c.absent)
            EXPECT_EQ(globs.find(":" + glob), std::string::npos) << glob;
        EXPECT_NE(globs.find("application/x-go-sgf:*.sgf"), std::string::npos) << globs;
    }
}

} // namespace
