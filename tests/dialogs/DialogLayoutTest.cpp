// A dialog using every box kind, laid out on the real toolkit: the shared layout check holds
// in English and under a pseudo-translation that makes every text half as long again, which
// also grows the dialog. Both are pictured; tests/dialogs/data/dialog-kinds.png is the English
// picture, checked by eye.

#include "DialogDriver.h"
#include "DialogLayoutCheck.h"
#include "DialogScreenshot.h"
#include "WindowTestSupport.h"

#include "dialogs/MivorelDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Translation.h"

#include <filesystem>
#include <fstream>

namespace {

// Lays out one dialog twice, first with its own texts and then with longer ones, and compares the
// two sizes. One table of controls feeds both the dialog and the made-up translation, so a control
// added there is translated too. Each opening goes through OpenAndCheck: steps are queued on a
// driver, DoModal carries them out, and the size read inside comes back to the test. The
// translation has to be loaded between the two openings, and the fixture frees it at the end.
enum : int
{
    kKindsDialogId = 5980,
    // Numbered on from 5400, so kNameEdit is 5401 and kAction 5420. The same numbers name the
    // units of the translation file, so they must differ from each other, from the dialog's id and
    // from the 1 and 2 of OK and Cancel.
    kNameLabel = 5400, kNameEdit, kBrowse, kCountLabel, kCountEdit, kCountUnit, kFrame, kCheck, kRadioA, kRadioB,
    kComboLabel, kCombo, kNote, kReadOnly, kPlainValue, kLine, kList, kSlider, kLink, kDynamic, kAction,
};

const DialogControlTemplate kKindsControls[] = {
    {kNameLabel, ControlKind::Label, 0, "Name:"},
    {kNameEdit, ControlKind::Edit, 0, ""},
    {kBrowse, ControlKind::Button, 0, "..."},
    {kCountLabel, ControlKind::Label, 0, "Moves to show:"},
    {kCountEdit, ControlKind::Edit, ControlStyle::Number, ""},
    {kCountUnit, ControlKind::Label, 0, "moves"},
    {kFrame, ControlKind::GroupFrame, 0, "Options of the board"},
    {kCheck, ControlKind::CheckBox, 0, "Show coordinates"},
    {kRadioA, ControlKind::RadioButton, ControlStyle::Group, "Black first"},
    {kRadioB, ControlKind::RadioButton, 0, "White first"},
    {kComboLabel, ControlKind::Label, 0, "Rules:"},
    {kCombo, ControlKind::DropDownList, 0, ""},
    {kNote, ControlKind::Label, 0, "A long note that wraps over several lines when the dialog is narrow enough."},
    {kReadOnly, ControlKind::Edit, ControlStyle::ReadOnly | ControlStyle::Border, "42"},
    {kPlainValue, ControlKind::Edit, ControlStyle::ReadOnly, "17"},
    {kLine, ControlKind::Line, 0, ""},
    {kList, ControlKind::ListView, 0, ""},
    {kSlider, ControlKind::Slider, 0, ""},
    {kLink, ControlKind::Link, 0, "Visit the web site"},
    {kDynamic, ControlKind::Label, 0, "Ready"},
    {kAction, ControlKind::Button, 0, "Defaults"},
    {1, ControlKind::DefaultButton, 0, "OK"},
    {2, ControlKind::Button, 0, "Cancel"},
};
const DialogTemplate kKindsTemplate = {kKindsDialogId, "Every kind", kKindsControls, int(std::size(kKindsControls))};

class KindsDialog : public MivorelDialogImpl<KindsDialog>
{
public:
    static constexpr int IDD = kKindsDialogId;
    explicit KindsDialog(UserInterface& owner) : MivorelDialogImpl(owner, &kKindsTemplate) {}

protected:
    // Each box is a local that gets the address of its parent, so a parent is declared before its
    // children, and all of them have to be alive when DoLayout runs as the last statement.
    void LayoutDialog() override
    {
        using namespace BoxLayout;
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, true);
        // The two edits join this group to share a left edge, although "Name:" and "Moves to
        // show:" differ in width. OpenAndCheck hands the same pair to CheckDialogLayout.
        BoxGroup fields(LeftEdge);
        RowsBox left(&top);
        ColsBox nameRow(&left);
        StaticBox nameLabel(&nameRow, kNameLabel);
        EditBox nameEdit(&nameRow, kNameEdit, 80, &fields);
        BrowseButtonBox browse(&nameRow, kBrowse);
        SequenceBox countRow(&left);
        StaticBox countLabel(&countRow, kCountLabel);
        EditBox countEdit(&countRow, kCountEdit, 30, &fields);
        countEdit.textLimit = 4;
        StaticBox countUnit(&countRow, kCountUnit);
        GroupBox frame(&left, kFrame, false);
        CheckBox check(&frame, kCheck);
        RadioSeqBox radios(&frame);
        RadioBox radioA(&radios, kRadioA);
        RadioBox radioB(&radios, kRadioB);
        LabelComboBox rules(&frame, kComboLabel, kCombo, 70, 8);
        MultiLineBox note(&left, kNote, 140);
        ColsBox values(&left);
        // The last argument agrees with the control's style in the table: true here, where
        // kReadOnly has a Border, and false for kPlainValue, which has none.
        ReadOnlyBox readOnly(&values, kReadOnly, 30, true);
        ReadOnlyBox plainValue(&values, kPlainValue, 30, false);
        HorLineBox line(&left, kLine);
        ListViewBox list(&left, kList, 140, 40);
        SliderBox slider(&left, kSlider, 100);
        HyperLinkBox link(&left, kLink);
        DynamicBox dynamic(&left, kDynamic);
        SpaceBox space(&left, 0);
        AlignRowsBox buttons(&top);
        ButtonBox ok(&buttons, 1);
        ButtonBox cancel(&buttons, 2);
        SpaceBox gap(&buttons, 8);
        ButtonBox action(&buttons, kAction);
        top.DoLayout(true);
    }
};

// Every text of the template half as long again, as a German translation tends to be.
std::string WriteLongerTranslation()
{
    const std::string path = (std::filesystem::temp_directory_path() / "mivorel-kinds-longer.tmx").string();
    std::ofstream tmx(path);
    tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
    auto unit = [&](int id, const std::string& text) {
        // An empty text has nothing to lengthen, and the dots of the browse button are left alone;
        // neither gets a unit.
        if (text.empty() || text == "...")
            return;
        // The added w's are half the length rounded down, after a space: "Cancel" becomes "Cancel
        // www" and "OK" becomes "OK w". The text goes into the XML unescaped, so the table's texts
        // must hold no & or <.
        std::string longer = text + " " + std::string(text.size() / 2, 'w');
        tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << longer << "</seg></tuv></tu>\n";
    };
    unit(kKindsDialogId, kKindsTemplate.title);
    for (const DialogControlTemplate& control : kKindsControls)
        unit(control.id, control.text);
    tmx << "</body>\n</tmx>\n";
    return path;
}

class DialogLayoutScreenTest : public WindowTest
{
protected:
    void TearDown() override
    {
        // Done here rather than in the test, so that a failed assertion cannot leave later tests
        // with the longer texts.
        FreeLanguageFiles();
        WindowTest::TearDown();
    }

    // Opens the dialog, checks its layout and answers its client size.
    wxSize OpenAndCheck(const char* language, const std::string& picture)
    {
        SCOPED_TRACE(language);
        DialogTestUserInterface ui;
        KindsDialog dialog(ui);
        DialogDriver driver;
        wxSize size;
        // This step is queued here and runs inside DoModal, which is why size is filled by
        // reference and has no meaning before that call.
        driver.Inspect([&](wxDialog& d) {
            size = d.GetClientSize();
            for (const std::string& problem : CheckDialogLayout(d, {{kNameEdit, kCountEdit}}))
                ADD_FAILURE() << problem;
        });
        driver.Shoot(picture);
        ui.SetDriver(&driver);
        dialog.DoModal();
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        return size;
    }
};

TEST_F(DialogLayoutScreenTest, EveryKindLaysOutSoundlyAndGrowsWithLongerTexts)
{
    const wxSize english = OpenAndCheck("English", "kinds");
    LoadLanguageFiles(7, WideString(NarrowString(WriteLongerTranslation().c_str()), 65001), WideString());
    const wxSize longer = OpenAndCheck("longer texts", "kinds-longer");
    EXPECT_GT(longer.x, english.x);
    // The height may stay equal, since a wider dialog can take longer texts without more lines.
    EXPECT_GE(longer.y, english.y);
}

} // namespace
