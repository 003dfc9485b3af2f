// The recovery copies of an ending run: each changed file (a named one and one never saved)
// is written beside the others in the data folder under a name that tells the original,
// never over the file itself; the notes come back once, with a message naming both paths.
#include "tests/library/LibraryTestSupport.h"
#include "tests/platform/TemporaryFolders.h"

#include "app/RecoveryCopies.h"
#include "records/SgfReader.h"

#include <set>

namespace {

class RecoveryCopiesTest : public LibraryTest
{
protected:
    TemporaryXdgFolders m_xdg;
};

TEST_F(RecoveryCopiesTest, ChangedFilesAreCopiedBesideTheirOriginalsAndToldOnce)
{
    const std::string original = "(;GM[1]FF[4]SZ[9];B[ee])";
    const WideString changedPath = WriteFile("changed.sgf", original);
    const WideString keptPath = WriteFile("kept.sgf", original);
    FileGroup& group = NewGroup();
    const int changed = group.OpenFile(changedPath, true, nullptr, true);
    ASSERT_GE(group.OpenFile(keptPath, true, nullptr, true), 0);
    ASSERT_GE(changed, 0);
    FileInfo& file = *m_files->At(changed);
    file.games[0].SetRootTextField(Prop::GN, W("after the change"));
    file.SetModified(true);
    CellList untitled;
    ReadGamesFromText("(;GM[1]SZ[19];B[pd])", untitled);
    group.NewFile({Node(*CellListIterator(untitled))}, -1, nullptr);

    // Two ends in a row (within the same second): no copy takes the place of another.
    std::vector<RecoveryCopy> written = WriteRecoveryCopies(*m_files);
    const std::vector<RecoveryCopy> second = WriteRecoveryCopies(*m_files);
    ASSERT_EQ(written.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    written.insert(written.end(), second.begin(), second.end());
    EXPECT_EQ(ReadFile(changedPath), original) << "the user's file is not written over";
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

} // namespace
