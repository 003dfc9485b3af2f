// The folder browser: a chosen folder comes back, a typed path that is no folder shows message
// 523 and the chooser opens again, Cancel changes nothing; and the system's chooser itself
// opens over its parent with the title and closes on Cancel.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "dialogs/FolderBrowser.h"
#include "platform/gui/WxText.h"
#include "tests/platform/TemporaryFolders.h"

#include <filesystem>
#include <fstream>

#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/frame.h>

namespace {

std::string FolderUtf8(const WideString& text)
{
    return std::string(wxString(ToWx(std::u16string_view(text.Data(), text.Length()))).utf8_str());
}

WideString FolderWide(const std::string& utf8)
{
    const std::u16string text = FromWx(wxString::FromUTF8(utf8));
    return WideString(text.data(), static_cast<int>(text.size()));
}

// Answers each opening of the chooser from a script: a path typed or picked, or Cancel (an
// empty entry). Records where each opening started.
class ScriptedChooserUi : public DialogTestUserInterface
{
public:
    std::vector<std::string> answers;
    std::vector<std::string> startedAt;
    std::vector<bool> noNewFolderButton;

    bool ChooseFolder(wxWindow*, const WideString&, bool noNewFolder, WideString& folder) override
    {
        startedAt.push_back(FolderUtf8(folder));
        noNewFolderButton.push_back(noNewFolder);
        if (startedAt.size() > answers.size() || answers[startedAt.size() - 1].empty())
            return false;
        folder = FolderWide(answers[startedAt.size() - 1]);
        return true;
    }
};

TEST(FolderBrowserTest, TypedPathsThatAreNoFolderAreRefusedAsOneTable)
{
    TemporaryFolder scratch;
    const std::string start = scratch / "start";
    const std::string games = scratch / "games é";
    const std::string file = scratch / "a.sgf";
    const std::string missing = scratch / "missing";
    std::filesystem::create_directory(start);
    std::filesystem::create_directory(games);
    std::ofstream(file) << "(;GM[1])";

    const struct
    {
        const char* what;
        int flags;
        std::vector<std::string> answers;
        bool ok;
        std::string chosen;
        // The paths that message 523 named, in order.
        std::vector<std::string> refused;
    } cases[] = {
        {"a folder picked", BrowseFlag::OpenFolder, {games}, true, games, {}},
        {"a missing folder typed, then a folder", BrowseFlag::OpenFolder, {missing, games}, true, games, {missing}},
        {"a file typed twice, then a folder", BrowseFlag::OpenFolder, {file, file, start}, true, start, {file, file}},
        {"the root folder picked", BrowseFlag::OpenFolder, {"/"}, true, "/", {}},
        {"Cancel", BrowseFlag::OpenFolder, {""}, false, "unchanged", {}},
        {"a missing folder typed, then Cancel", BrowseFlag::OpenFolder, {missing, ""}, false, "unchanged", {missing}},
        {"without validation a missing folder comes back", BrowseFlag::FileSystemOnly, {missing}, true, missing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedChooserUi ui;
        ui.answers = c.answers;
        WideString chosen(u"unchanged");
        EXPECT_EQ(FolderBrowser(ui, FolderWide(start), nullptr, WideString(u"Open all Go files in this folder:"),
                                c.flags, chosen),
                  c.ok);
        EXPECT_EQ(FolderUtf8(chosen), c.chosen);
        std::vector<std::string> refused;
        for (const auto& message : ui.Messages()) {
            EXPECT_EQ(message.id, 523);
            EXPECT_EQ(message.flags, MsgBox::ErrorIcon);
            const std::string text = FolderUtf8(message.text);
            const std::string head = "The folder name you entered is not a valid folder:\n\n";
            EXPECT_EQ(text.substr(0, head.size()), head);
            refused.push_back(text.substr(std::min(text.size(), head.size())));
        }
        EXPECT_EQ(refused, c.refused);
        // Every opening starts at the initial folder, without a new-folder button when asked.
        EXPECT_EQ(ui.startedAt.size(), c.refused.size() + 1);
        for (size_t i = 0; i < ui.startedAt.size(); ++i) {
            EXPECT_EQ(ui.startedAt[i], start);
            EXPECT_EQ(ui.noNewFolderButton[i], (c.flags & BrowseFlag::NoNewFolderButton) != 0);
        }
    }
}

// Notes the chooser when it opens and lets it show.
class ChooserSeen : public wxModalDialogHook
{
public:
    ChooserSeen() { Register(); }
    ~ChooserSeen() override { Unregister(); }
    wxDirDialog* chooser = nullptr;
    wxWindow* parent = nullptr;
    wxString title;
    bool existingOnly = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* dir = dynamic_cast<wxDirDialog*>(dialog)) {
            chooser = dir;
            parent = dir->GetParent();
            title = dir->GetMessage();
            existingOnly = dir->HasFlag(wxDD_DIR_MUST_EXIST);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == chooser)
            chooser = nullptr;
    }
};

class SystemFolderChooserTest : public WindowTest
{
};

// The chooser that every host offers is the toolkit's: it opens over the parent with the title,
// as a chooser of existing folders only, and Cancel answers false with the folder unchanged.
TEST_F(SystemFolderChooserTest, OpensOverItsParentAndCancelAnswersFalse)
{
    TemporaryFolder scratch;
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    parent->Show();
    DialogTestUserInterface ui;
    ChooserSeen seen;
    bool shown = false;
    // Once the chooser's modal loop runs, the chooser is shown; it is cancelled from there.
    wxTheApp->CallAfter([&] {
        if (seen.chooser) {
            shown = seen.chooser->IsShown();
            seen.chooser->EndModal(wxID_CANCEL);
        }
    });
    WideString folder = FolderWide(scratch.Path());
    EXPECT_FALSE(ui.ChooseFolder(parent, WideString(u"Pick one"), true, folder));
    EXPECT_TRUE(shown) << "no chooser was shown";
    EXPECT_EQ(seen.parent, parent);
    EXPECT_EQ(seen.title, "Pick one");
    EXPECT_TRUE(seen.existingOnly);
    EXPECT_EQ(FolderUtf8(folder), scratch.Path());
    parent->Destroy();
    Settle();
}

} // namespace
