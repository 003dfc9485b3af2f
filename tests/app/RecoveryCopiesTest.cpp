// The recovery copies of an ending run: each changed file (a named one and one never saved)
// is written beside the others in the data folder under a name that tells the original,
// never over the file itself; the notes come back once, with a message naming both paths.
// A folder that cannot take a copy gives way to the next place, and what went elsewhere or
// was lost is told on the terminal at once and at the next start.
#include "tests/library/LibraryTestSupport.h"
#include "tests/platform/TemporaryFolders.h"

#include "app/RecoveryCopies.h"
#include "platform/Folders.h"
#include "records/SgfReader.h"

#include <set>
#include <sstream>

namespace {

class RecoveryCopiesTest : public LibraryTest
{
protected:
    // A changed file named changed.sgf and an unsaved new game; the path of the first.
    WideString OpenTwoChangedFiles()
    {
        const WideString changedPath = WriteFile("changed.sgf", kOriginal);
        const WideString keptPath = WriteFile("kept.sgf", kOriginal);
        FileGroup& group = NewGroup();
        const int changed = group.OpenFile(changedPath, true, nullptr, true);
        EXPECT_GE(group.OpenFile(keptPath, true, nullptr, true), 0);
        EXPECT_GE(changed, 0);
        FileInfo& file = *m_files->At(changed);
        file.games[0].SetRootTextField(Prop::GN, W("after the change"));
        file.SetModified(true);
        CellList untitled;
        ReadGamesFromText("(;GM[1]SZ[19];B[pd])", untitled);
        group.NewFile({Node(*CellListIterator(untitled))}, -1, nullptr);
        return changedPath;
    }

    static constexpr const char* kOriginal = "(;GM[1]FF[4]SZ[9];B[ee])";
    TemporaryXdgFolders m_xdg;
    TemporaryFolder m_home;
    TemporaryFolder m_temporary;
    EnvironmentVariable m_homeVariable{"HOME", m_home.Path()};
    EnvironmentVariable m_temporaryVariable{"TMPDIR", m_temporary.Path()};
};

TEST_F(RecoveryCopiesTest, ChangedFilesAreCopiedBesideTheirOriginalsAndToldOnce)
{
    const WideString changedPath = OpenTwoChangedFiles();

    // Two ends in a row (within the same second): no copy takes the place of another.
    std::ostringstream terminal;
    std::vector<RecoveryCopy> written = WriteRecoveryCopies(*m_files, terminal);
    const std::vector<RecoveryCopy> second = WriteRecoveryCopies(*m_files, terminal);
    ASSERT_EQ(written.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    written.insert(written.end(), second.begin(), second.end());
    EXPECT_EQ(ReadFile(changedPath), kOriginal) << "the user's file is not written over";
    EXPECT_EQ(terminal.str(), "") << "the usual way says nothing on the terminal";
    const std::string folder = RecoveryFolder() + "/";
    std::set<std::string> names;
    for (const RecoveryCopy& copy : written) {
        const std::string path = U8(copy.copy);
        ASSERT_TRUE(path.starts_with(folder)) << path;
        names.insert(path.substr(folder.size()));
        EXPECT_NE(ReadFile(copy.copy).find(copy.original.IsEmpty() ? "B[pd]" : "GN[after the change]"),
                  std::string::npos) << path;
    }
    ASSERT_EQ(names.size(), 4u);
    EXPECT_TRUE(U8(written[0].copy).find("/changed (recovered ") != std::string::npos) << U8(written[0].copy);
    EXPECT_TRUE(U8(written[1].copy).find("/Untitled (recovered ") != std::string::npos) << U8(written[1].copy);
    EXPECT_TRUE(written[1].original.IsEmpty());

    const std::vector<RecoveryCopy> noted = TakeRecoveryNotes();
    ASSERT_EQ(noted.size(), 4u);
    const std::string message = U8(RecoveryMessage(noted));
    for (size_t i = 0; i < noted.size(); ++i) {
        EXPECT_EQ(noted[i].original, written[i].original) << i;
        EXPECT_EQ(noted[i].copy, written[i].copy) << i;
        EXPECT_NE(message.find(U8(noted[i].copy)), std::string::npos) << message;
    }
    EXPECT_NE(message.find(U8(changedPath) + "\n"), std::string::npos) << message;
    EXPECT_TRUE(TakeRecoveryNotes().empty()) << "told once";
}

// Places that cannot take a copy (a file standing where the folder should be) give way to the
// next: the home folder, then the temporary folder; the note goes to the config folder when the
// recovery folder refuses it. A change that no place takes is noted as lost. Whatever went
// elsewhere is told on the terminal at once, with the reason and the paths.
TEST_F(RecoveryCopiesTest, AFolderThatRefusesGivesWayToTheNextPlaceAndIsToldAtOnce)
{
    const WideString changedPath = OpenTwoChangedFiles();
    const struct
    {
        const char* what;
        bool recoveryRefuses, homeRefuses, temporaryRefuses;
        const std::string* expectedFolder; // null: lost
    } cases[] = {
        {"the recovery folder refuses", true, false, false, &m_home.Path()},
        {"the recovery and home folders refuse", true, true, false, &m_temporary.Path()},
        {"every place refuses", true, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each place is a plain file where a folder should be, or a fresh folder.
        auto place = [](const std::string& path, bool refuses) {
            std::filesystem::remove_all(path);
            if (refuses)
                std::ofstream(path) << "not a folder";
            else
                std::filesystem::create_directories(path);
            return path;
        };
        std::filesystem::create_directories(DataFolder());
        place(RecoveryFolder(), c.recoveryRefuses);
        const EnvironmentVariable home("HOME", place(m_home / "home", c.homeRefuses));
        const EnvironmentVariable temporary("TMPDIR", place(m_temporary / "tmp", c.temporaryRefuses));

        std::ostringstream terminal;
        const std::vector<RecoveryCopy> written = WriteRecoveryCopies(*m_files, terminal);
        ASSERT_EQ(written.size(), 2u);
        for (const RecoveryCopy& copy : written) {
            if (!c.expectedFolder) {
                EXPECT_TRUE(copy.copy.IsEmpty()) << U8(copy.copy);
                continue;
            }
            const std::string path = U8(copy.copy);
            EXPECT_EQ(std::filesystem::path(path).parent_path().parent_path(), *c.expectedFolder) << path;
            EXPECT_NE(ReadFile(copy.copy).find(copy.original.IsEmpty() ? "B[pd]" : "GN[after the change]"),
                      std::string::npos) << path;
            EXPECT_NE(terminal.str().find(path), std::string::npos) << terminal.str();
        }
        EXPECT_EQ(ReadFile(changedPath), kOriginal);
        // The reason of the recovery folder's refusal, and the account of the end.
        const std::string told = terminal.str();
        EXPECT_NE(told.find("Mivorel: " + RecoveryFolder() + ": "), std::string::npos) << told;
        EXPECT_NE(told.find(U8(changedPath)), std::string::npos) << told;
        EXPECT_EQ(told.find("lost") != std::string::npos, c.expectedFolder == nullptr) << told;

        EXPECT_TRUE(std::filesystem::exists(ConfigFolder() + "/recovered.txt")) << "noted where the next start looks";
        const std::vector<RecoveryCopy> noted = TakeRecoveryNotes();
        ASSERT_EQ(noted.size(), 2u);
        for (size_t i = 0; i < noted.size(); ++i) {
            EXPECT_EQ(noted[i].original, written[i].original) << i;
            EXPECT_EQ(noted[i].copy, written[i].copy) << i;
        }
        const std::string message = U8(RecoveryMessage(noted));
        EXPECT_NE(message.find(U8(changedPath) + "\n"), std::string::npos) << message;
        EXPECT_EQ(message.find("are lost:") != std::string::npos, c.expectedFolder == nullptr) << message;
        EXPECT_EQ(message.find("saved as copies") != std::string::npos, c.expectedFolder != nullptr) << message;
    }
}

} // namespace
