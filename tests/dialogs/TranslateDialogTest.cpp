// Translated dialogs: labels and title from a German translation, unique mnemonics, none
// added to OK, Cancel, "...", a link, a group's title or a label that names no control, template texts kept where no string exists, and labels
// past the mnemonic table's capacity keeping their text.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "dialogs/DialogControls.h"
#include "dialogs/MivorelDialog.h"
#include "foundation/Translation.h"
#include "platform/gui/WxText.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <wx/checkbox.h>

namespace {

constexpr int kTranslatedDialogId = 5970;
constexpr int kManyFirst = 5300;
constexpr int kManyCount = 40;

std::vector<DialogControlTemplate> TranslatedControls()
{
    std::vector<DialogControlTemplate> controls = {
        {5971, ControlKind::Label, 0, "Name"},
        {5976, ControlKind::Edit, 0, ""},
        {5977, ControlKind::Label, 0, "Hours"},
        {5978, ControlKind::GroupFrame, 0, "Time"},
        {5972, ControlKind::CheckBox, 0, "Show"},
        {5973, ControlKind::Button, 0, "..."},
        {5974, ControlKind::Label, 0, "Keep me"},
        {5975, ControlKind::Link, 0, "Visit the site"},
        {1, ControlKind::DefaultButton, 0, "OK"},
        {2, ControlKind::Button, 0, "Cancel"},
    };
    for (int i = 0; i < kManyCount; ++i)
        controls.push_back({kManyFirst + i, ControlKind::CheckBox, 0, "x"});
    return controls;
}

class TranslatedDialog : public MivorelDialogImpl<TranslatedDialog>
{
public:
    static constexpr int IDD = kTranslatedDialogId;
    TranslatedDialog(UserInterface& owner, const DialogTemplate& t) : MivorelDialogImpl(owner, &t) {}
};

std::string LabelOf(wxWindow& dialog, int id)
{
    return FindControl(dialog, id)->GetLabel().utf8_string();
}

class TranslateDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const std::string path = (std::filesystem::temp_directory_path() / "mivorel-dialog-de.tmx").string();
        std::ofstream tmx(path);
        tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
        auto unit = [&](int id, const std::string& german) {
            tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << german << "</seg></tuv></tu>\n";
        };
        unit(kTranslatedDialogId, "Übersetzter Dialog");
        unit(5971, "Name des Spielers");
        unit(5972, "Zeigen");
        unit(5977, "Stunden");
        unit(5978, "Zeit");
        unit(5973, "...");
        unit(5975, "Die Seite besuchen");
        unit(1, "OK");
        unit(2, "Abbrechen");
        for (int i = 0; i < kManyCount; ++i)
            unit(kManyFirst + i, "Feld " + std::to_string(i));
        tmx << "</body>\n</tmx>\n";
        tmx.close();
        LoadLanguageFiles(7, WideString(NarrowString(path.c_str()), 65001), WideString());
    }
    void TearDown() override
    {
        LoadLanguageFiles(9, WideString(), WideString());
        FreeLanguageFiles();
        WindowTest::TearDown();
    }
};

TEST_F(TranslateDialogTest, TranslatedTextsGetUniqueMnemonicsWhereTheyMayHaveOne)
{
    const std::vector<DialogControlTemplate> controls = TranslatedControls();
    const DialogTemplate dialogTemplate = {kTranslatedDialogId, "Translated", controls.data(), int(controls.size())};
    DialogTestUserInterface ui;
    TranslatedDialog dialog(ui, dialogTemplate);
    DialogDriver driver;
    std::map<int, std::string> labels;
    std::string title;
    driver.Inspect([&](wxDialog& d) {
        title = d.GetTitle().utf8_string();
        for (const DialogControlTemplate& control : controls)
            labels[control.id] = LabelOf(d, control.id);
    });
    ui.SetDriver(&driver);
    dialog.DoModal();

    EXPECT_EQ(title, "Übersetzter Dialog");
    EXPECT_EQ(labels[1], "OK");
    EXPECT_EQ(labels[2], "Abbrechen");
    EXPECT_EQ(labels[5973], "...");
    EXPECT_EQ(labels[5974], "Keep me") << "no string: the template text stays";
    EXPECT_EQ(labels[5975], "Die Seite besuchen") << "a link would show the mnemonic's marker";
    std::string name = labels[5971];
    ASSERT_NE(name.find('&'), std::string::npos) << name;
    name.erase(name.find('&'), 1);
    EXPECT_EQ(name, "Name des Spielers");
    // A label after its box and a group's title name no control: their access key would move
    // nowhere, and they show none.
    EXPECT_EQ(labels[5977], "Stunden");
    EXPECT_EQ(labels[5978], "Zeit");

    // Every label that got a mnemonic has a different one.
    std::set<char> mnemonics;
    int marked = 0;
    for (const auto& [id, label] : labels) {
        const size_t amp = label.find('&');
        if (amp == std::string::npos || amp + 1 >= label.size())
            continue;
        ++marked;
        EXPECT_TRUE(mnemonics.insert(static_cast<char>(std::toupper(label[amp + 1]))).second) << label;
    }
    // The many "Feld" labels share four letters: once those are taken the others go without a
    // mnemonic rather than a bracketed letter they do not hold.
    EXPECT_GE(marked, 5);
    // Past the table's 32 labels the texts stay, without a mnemonic, never blank.
    const std::string last = labels[kManyFirst + kManyCount - 1];
    EXPECT_EQ(last, "Feld " + std::to_string(kManyCount - 1));
}

} // namespace
