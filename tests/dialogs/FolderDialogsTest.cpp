// The open-folder and add-to-collection dialogs: what they start from, what they grey, the
// choosers they open, and what OK leaves in the fields and options.

#include "LibraryDialogTestSupport.h"
#include "RealInputLock.h"

#include "dialogs/FolderDialogs.h"
#include "foundation/Options.h"
#include "records/Property.h"

#include <filesystem>

namespace {

class FolderDialogsTest : public LibraryDialogTest
{
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class FolderDialogsScreenTest : public FolderDialogsTest
{
};

// The limit edit greys with its check box but is still checked on OK; "..." starts the
// folder chooser at the typed folder, and the collection file's chooser asks before replacing.
TEST_F(FolderDialogsScreenTest, OpenFolderValidatesAGreyedLimitAndBrowsesFromTheTypedFolder)
{
    SetOption(Opt::OpenFolderDoLimit, 1);
    const std::string folder = m_options->Folder() + "/Go Partien ü";
    std::filesystem::create_directories(folder);
    {
        OpenFolderDialog dialog(Ui());
        Ui().QueueFolderAnswer(LibWide(folder));
        Ui().QueueFileAnswer(LibWide(folder + "/alle.mwc"));
        DialogDriver driver;
        bool limitEnabled = true, saveEnabled = true;
        std::string shownFolder;
        driver.Shoot("open-folder")
            .Type(OpenFolderDialog::LimitId, "1000000")
            .Click(OpenFolderDialog::DoLimitId)
            .Inspect([&](wxDialog& d) { limitEnabled = LibEnabled(d, OpenFolderDialog::LimitId); })
            .Click(1)
            .Type(OpenFolderDialog::LimitId, "999999")
            .Type(OpenFolderDialog::FolderId, "/tmp/typed folder")
            .Click(OpenFolderDialog::FolderBrowseId)
            .Inspect([&](wxDialog& d) {
                shownFolder = LibShown(d, OpenFolderDialog::FolderId);
                saveEnabled = LibEnabled(d, OpenFolderDialog::SaveBrowseId);
            })
            .Click(OpenFolderDialog::DoSaveId)
            .Click(OpenFolderDialog::SaveBrowseId)
            .Click(1);
        ASSERT_EQ(Run(dialog, driver), 1);
        EXPECT_FALSE(limitEnabled);
        EXPECT_FALSE(saveEnabled);
        ASSERT_EQ(Ui().Messages().size(), 1u);
        EXPECT_EQ(LibUtf8(Ui().Messages()[0].text), "Please enter a valid value (from 0 to 999999).");
        ASSERT_EQ(Ui().FolderStarts().size(), 1u);
        EXPECT_EQ(LibUtf8(Ui().FolderStarts()[0]), "/tmp/typed folder");
        EXPECT_EQ(shownFolder, folder);
        ASSERT_EQ(Ui().FileRequests().size(), 1u);
        EXPECT_TRUE(Ui().FileRequests()[0].overwritePrompt) << "the games are merged into that file";
        EXPECT_FALSE(Ui().FileRequests()[0].open);
        EXPECT_EQ(LibUtf8(Ui().FileRequests()[0].filter), "Compressed Game Collection (*.mwc)\t*.mwc;\t");
        EXPECT_EQ(LibUtf8(dialog.folderPath), folder);
        EXPECT_EQ(LibUtf8(dialog.savePath), folder + "/alle.mwc");
        EXPECT_EQ(dialog.doSave, 1);
        EXPECT_EQ(dialog.doLimit, 0);
        EXPECT_EQ(dialog.limit, 999999);
        EXPECT_EQ(GetOption(Opt::OpenFolderDoLimit), 1) << "the handler stores the options, not the dialog";
    }
    OpenFolderDialog dialog(Ui());
    DialogDriver driver;
    driver.Click(OpenFolderDialog::FolderBrowseId).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_EQ(LibUtf8(dialog.folderPath), LibUtf8(GetStringOption(Opt::OpenFolderPath))) << "a cancelled chooser";
}

// The name and source the dialog proposes, as one table over games and options.
TEST_F(FolderDialogsTest, AddToCollectionProposesNameAndSource)
{
    const struct
    {
        const char* what;
        const char* sgf;
        int moves;            // moves to go forward from the root
        const char* fileName;
        const char* optionName;
        const char* name;
        const char* source;
    } cases[] = {
        {"node name", "(;GM[1]SZ[19]SO[Kisei];B[dd]N[Tesuji])", 1, "pro.sgf", "P007", "Tesuji", "Kisei"},
        {"numbered name", "(;GM[1]SZ[19];B[dd])", 1, "", "P007", "P008", "Book"},
        {"number after a blank", "(;GM[1]SZ[19];B[dd])", 1, "", "Problem 007", "Problem 007", "Book"},
        {"built source", "(;GM[1]SZ[19]GN[Game 3];B[aa];W[bb];B[cc])", 3, "pro.sgf", "P1", "P1", "pro_Game 3#3"},
        {"file alone", "(;GM[1]SZ[19];B[dd])", 1, "my.game.sgf", "A10", "A11", "my.game#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetStringOption(Opt::AddToCollName, LibWide(c.optionName));
        SetStringOption(Opt::AddToCollSource, LibWide("Book"));
        Ui().OpenSgf(c.sgf);
        for (int i = 0; i < c.moves; ++i)
            Ui().Record().GoToNode(Ui().GetCurrentGame().FirstChild(), false, -1);
        AddToCollDialog dialog(Ui(), LibWide(c.fileName));
        EXPECT_EQ(LibUtf8(dialog.problemName), c.name);
        EXPECT_EQ(LibUtf8(dialog.problemSource), c.source);
    }
}

// Option 250 off selects "Check mark"; the radios grey with the mark box; OK writes 245 to 250
// and Cancel nothing.
TEST_F(FolderDialogsScreenTest, AddToCollectionWritesItsOptionsOnOkOnly)
{
    // The focus is checked: no other test may show a window meanwhile.
    RealInputLock displayLock;
    SetOption(Opt::AddToCollHotspot, 0);
    SetOption(Opt::AddToCollMark, 1);
    Ui().OpenSgf("(;GM[1]SZ[19];B[dd])");
    {
        AddToCollDialog dialog(Ui(), WideString());
        DialogDriver driver;
        driver.Type(AddToCollDialog::NameId, "changed").Click(2);
        EXPECT_EQ(Run(dialog, driver), 2);
        EXPECT_NE(LibUtf8(GetStringOption(Opt::AddToCollName)), "changed");
    }
    AddToCollDialog dialog(Ui(), WideString());
    Ui().QueueFileAnswer(LibWide("/tmp/Probleme ü/set.prb"));
    DialogDriver driver;
    bool checkMark = false, radiosEnabled = true;
    std::string focusedName;
    driver.Inspect([&](wxDialog& d) {
        checkMark = LibChecked(d, AddToCollDialog::CheckMarkId);
        wxWindow* focus = wxWindow::FindFocus();
        focusedName = focus ? std::to_string(FromWxId(focus->GetId())) : "";
    }).Shoot("add-to-collection").Click(AddToCollDialog::MarkId).Inspect([&](wxDialog& d) {
        radiosEnabled = LibEnabled(d, AddToCollDialog::HotspotId) || LibEnabled(d, AddToCollDialog::CheckMarkId);
    }).Click(AddToCollDialog::BrowseId).Type(AddToCollDialog::NameId, "Life 1").Click(AddToCollDialog::NewGameId)
        .Click(AddToCollDialog::MarkId).Click(AddToCollDialog::HotspotId).Click(1);
    ASSERT_EQ(Run(dialog, driver), 1);
    EXPECT_TRUE(checkMark);
    EXPECT_FALSE(radiosEnabled);
    if (!focusedName.empty()) {
        EXPECT_EQ(focusedName, std::to_string(AddToCollDialog::NameId));
    }
    ASSERT_EQ(Ui().FileRequests().size(), 1u);
    EXPECT_EQ(LibUtf8(Ui().FileRequests()[0].filter),
              "SGF Files (*.sgf;*.mwc)\t*.sgf;*.mwc;\tProblem Collection (*.prb)\t*.prb\t");
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::AddToCollFile)), "/tmp/Probleme ü/set.prb");
    EXPECT_EQ(LibUtf8(GetStringOption(Opt::AddToCollName)), "Life 1");
    EXPECT_EQ(GetOption(Opt::AddToCollNewGame), GetOptionDefault(Opt::AddToCollNewGame) ? 0 : 1);
    EXPECT_EQ(GetOption(Opt::AddToCollMark), 1);
    EXPECT_EQ(GetOption(Opt::AddToCollHotspot), 1);
}

} // namespace
