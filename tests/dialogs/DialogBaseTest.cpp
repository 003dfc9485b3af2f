// The dialog base under a display: saving values with their checks (beep, focus, message
// 540, staying open), float formats and a throwing handler.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "dialogs/DialogControls.h"
#include "dialogs/MivorelDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Failure.h"
#include "foundation/Translation.h"
#include "platform/gui/WxText.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <wx/textctrl.h>

namespace {

std::string Utf8(const WideString& text)
{
    // The length is passed along with the data, so the conversion does not depend on a terminating
    // zero.
    return std::string(wxString(ToWx(std::u16string_view(text.Data(), text.Length()))).utf8_str());
}

enum : int
{
    kExchangeDialogId = 5960,
    kRangedEdit = 5962,
    kPlainEdit = 5964,
    kLowEdit = 5966,
    kTextEdit = 5967,
    kFloatEdit = 5968,
    kThrowButton = 5969,
};

// LayoutDialog and Exchange refer to these controls by id, so a control added here needs its place
// there as well. Ids 1 and 2 are the results DoModal gives for OK and Cancel.
const DialogControlTemplate kExchangeControls[] = {
    {5961, ControlKind::Label, 0, "Count:"},
    {kRangedEdit, ControlKind::Edit, 0, ""},
    {5963, ControlKind::Label, 0, "Any:"},
    {kPlainEdit, ControlKind::Edit, 0, ""},
    {5965, ControlKind::Label, 0, "Low:"},
    {kLowEdit, ControlKind::Edit, 0, ""},
    {kTextEdit, ControlKind::Edit, 0, ""},
    {kFloatEdit, ControlKind::Edit, 0, ""},
    {kThrowButton, ControlKind::Button, 0, "Throw"},
    {1, ControlKind::DefaultButton, 0, "OK"},
    {2, ControlKind::Button, 0, "Cancel"},
};
const DialogTemplate kExchangeTemplate = {kExchangeDialogId, "Exchange", kExchangeControls,
                                          int(std::size(kExchangeControls))};

// A small dialog with one field for each kind of check. Its class name is part of what is tested,
// as it appears in the report of a throwing handler.
class ExchangeDialog : public MivorelDialogImpl<ExchangeDialog>
{
public:
    static constexpr int IDD = kExchangeDialogId;
    explicit ExchangeDialog(UserInterface& owner) : MivorelDialogImpl(owner, &kExchangeTemplate) {}

    // The starting values pass their own checks, for instance 50 within 1 to 100 and three
    // characters against a limit of 5. A test can therefore change one field and know that a
    // refusal comes from it.
    int ranged = 50;
    int plain = 7;
    int low = 3;
    WideString text = WideString(u"abc");
    double number = 0.1;
    int throws = 0;

protected:
    void LayoutDialog() override
    {
        using namespace BoxLayout;
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, true);
        RowsBox fields(&top);
        // The three number fields share this group, which lines up their left edges although their
        // labels differ in width.
        BoxGroup edits(LeftEdge);
        ColsBox first(&fields);
        StaticBox rangedLabel(&first, 5961);
        EditBox rangedEdit(&first, kRangedEdit, 40, &edits);
        ColsBox second(&fields);
        StaticBox plainLabel(&second, 5963);
        EditBox plainEdit(&second, kPlainEdit, 40, &edits);
        ColsBox third(&fields);
        StaticBox lowLabel(&third, 5965);
        EditBox lowEdit(&third, kLowEdit, 40, &edits);
        EditBox textEdit(&fields, kTextEdit, 60);
        EditBox floatEdit(&fields, kFloatEdit, 60);
        ButtonBox thrower(&fields, kThrowButton);
        AlignRowsBox buttons(&top);
        ButtonBox ok(&buttons, 1);
        ButtonBox cancel(&buttons, 2);
        // The layout runs last, when every box has been attached to its parent, and while these
        // local boxes still exist.
        top.DoLayout(true);
        // The name given here is what the error report shows after the class name. The counter
        // goes up before the throw, so it counts the calls even though none of them finishes.
        OnCommand(kThrowButton, wxEVT_BUTTON, "OnThrow", [this] {
            ++throws;
            throw std::runtime_error("broken handler");
        });
    }
    // One list serves both directions: it fills the controls from the members when the dialog
    // opens and writes them back on OK. A number without limits is still refused if it does not
    // fit an int.
    void Exchange(ExchangeList& list) override
    {
        list.Int(kRangedEdit, ranged, 1, 100);
        list.Int(kPlainEdit, plain);
        list.Int(kLowEdit, low, 0, 99);
        list.Text(kTextEdit, text, 5);
        list.Double(kFloatEdit, number);
    }
};

class DialogBaseTest : public WindowTest
{
protected:
    void TearDown() override
    {
        // Each call takes one report, so the loop empties the queue and no error of this test is
        // left for the next one.
        while (TakePendingError()) {}
        WindowTest::TearDown();
    }
};

// One field typed, then OK: what the dialog answers, says and keeps.
TEST_F(DialogBaseTest, SavingChecksEveryFieldAsOneTable)
{
    // A message appears only for a number that was read but lies outside its range. Letters,
    // 99999999999, which is beyond an int, and a text of six characters against five give just the
    // beep.
    const struct
    {
        const char* what;
        int field;
        const char* typed;
        bool closes;
        int beeps;
        const char* message;  // "" for none
    } cases[] = {
        {"0 against 1 to 100", kRangedEdit, "0", false, 1, "Please enter a valid value (from 1 to 100)."},
        {"letters", kRangedEdit, "abc", false, 1, ""},
        {"empty reads as 0", kPlainEdit, "", true, 0, ""},
        {"-5 against 0 to 99", kLowEdit, "-5", false, 1, "Please enter a valid value (from 0 to 99)."},
        {"a number too big for an int", kPlainEdit, "99999999999", false, 1, ""},
        {"blanks around a number", kPlainEdit, " -42 ", true, 0, ""},
        {"a text over its limit", kTextEdit, "abcdef", false, 1, ""},
        {"a text at its limit", kTextEdit, "abcde", true, 0, ""},
        {"a float with blanks and tabs", kFloatEdit, " 2.5e1\t", true, 0, ""},
        {"nan", kFloatEdit, "nan", false, 1, ""},
        {"inf", kFloatEdit, "inf", false, 1, ""},
        {"text after a float", kFloatEdit, "1.5x", false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTestUserInterface ui;
        ExchangeDialog dialog(ui);
        DialogDriver driver;
        wxWindow* focused = nullptr;
        driver.Type(c.field, c.typed).Click(1);
        // The focus is looked up only where OK is refused; in the other rows the dialog has
        // already closed by then.
        if (!c.closes)
            driver.Inspect([&](wxDialog& d) { focused = FocusWithin(d); });
        // The driver must be in place before DoModal, which does not return until the driver's
        // steps have ended the dialog.
        ui.SetDriver(&driver);
        const int result = dialog.DoModal();
        EXPECT_TRUE(driver.Problems().empty());
        // A refused OK leaves the dialog open, and the driver then ends it with 2; LeftOpen tells
        // this apart from a click on Cancel.
        EXPECT_EQ(result, c.closes ? 1 : 2);
        EXPECT_EQ(driver.LeftOpen(), !c.closes);
        EXPECT_EQ(static_cast<int>(ui.Beeps().size()), c.beeps);
        if (*c.message) {
            // The assertion stops the test when there is no message, so the index on the next line
            // is valid.
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(Utf8(ui.Messages()[0].text), c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
        if (!c.closes) {
            EXPECT_EQ(focused, dialog.Control(c.field)) << "the offending field has the focus";
        }
    }

    DialogTestUserInterface ui;
    ExchangeDialog dialog(ui);
    DialogDriver driver;
    // The table checks only whether the dialog closes; this run checks what reaches the members.
    // 2.5e1 is exactly 25 in binary, so the doubles can be compared for equality.
    driver.Type(kPlainEdit, " -42 ").Type(kTextEdit, "xy").Type(kFloatEdit, "2.5e1").Click(1);
    ui.SetDriver(&driver);
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.plain, -42);
    EXPECT_EQ(Utf8(dialog.text), "xy");
    EXPECT_EQ(dialog.number, 25.0);
}

// Loading writes floats with 6 or 15 significant digits; Cancel leaves the fields alone.
TEST_F(DialogBaseTest, LoadingFormatsNumbersAndCancelKeepsTheFields)
{
    DialogTestUserInterface ui;
    ExchangeDialog dialog(ui);
    // The member is set before DoModal because loading takes place there. A third has no end in
    // decimal, so the text shows where the digits are cut: 15 for a double.
    dialog.number = 1.0 / 3.0;
    DialogDriver driver;
    std::string shown, ranged;
    driver.Inspect([&](wxDialog& d) {
        shown = static_cast<wxTextCtrl*>(FindControl(d, kFloatEdit))->GetValue().utf8_string();
        ranged = static_cast<wxTextCtrl*>(FindControl(d, kRangedEdit))->GetValue().utf8_string();
    }).Type(kRangedEdit, "77").Click(2);
    ui.SetDriver(&driver);
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(shown, "0.333333333333333");
    EXPECT_EQ(ranged, "50");
    EXPECT_EQ(dialog.ranged, 50);
    EXPECT_EQ(FormatDialogFloat(static_cast<float>(1.0 / 3.0), 6), WideString(u"0.333333"));
}

// A handler that throws is reported with the dialog's class and the handler's name; the
// dialog goes on and OK still works.
TEST_F(DialogBaseTest, AThrowingHandlerIsReportedAndTheDialogGoesOn)
{
    // Reports left from earlier are dropped first, so the one taken below comes from this dialog.
    while (TakePendingError()) {}
    DialogTestUserInterface ui;
    ExchangeDialog dialog(ui);
    DialogDriver driver;
    // The second click shows that the handler is still connected after the first throw, and the
    // typed 5 that saving still works.
    driver.Click(kThrowButton).Click(kThrowButton).Type(kPlainEdit, "5").Click(1);
    ui.SetDriver(&driver);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.throws, 2);
    EXPECT_EQ(dialog.plain, 5);
    // One report is taken and examined; TearDown clears whatever is left from the two throws.
    const auto report = TakePendingError();
    ASSERT_TRUE(report.has_value());
    const std::string text = Utf8(report->text);
    EXPECT_NE(text.find("ExchangeDialog::OnThrow: broken handler"), std::string::npos) << text;
}

} // namespace
