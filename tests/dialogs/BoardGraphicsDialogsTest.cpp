// The board graphics dialog writes each change at once and redraws, never for its own
// loading, and Cancel writes back what it found; the markup style dialog enables its choices
// by the automatic marking; the fonts dialog checks its sizes against 8 to 48 (0 the toolkit's
// own) and applies them itself.

#include "SettingsDialogsSupport.h"

#include "dialogs/BoardGraphicsDialogs.h"
#include "foundation/Options.h"

#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

namespace {

// Moves a slider as dragging its thumb does, with its event.

void Slide(wxDialog& dialog, int id, int value)
{
    // The cast gives null when the id is missing or belongs to another kind of control. The
    // assertion then leaves only this helper, so the calling test runs on and its own checks fail
    // as well.
    auto* slider = dynamic_cast<wxSlider*>(FindControl(dialog, id));
    ASSERT_NE(slider, nullptr);
    // SetValue alone sends no event, so the dialog would not notice the move. The slider event is
    // therefore built and handed to the control by hand, after the value is in place.
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, id);
    event.SetEventObject(slider);
    event.SetInt(value);
    slider->HandleWindowEvent(event);
}

// Used directly by the tests that take no picture; the ones that call Shoot use the derived
// fixture.
class BoardGraphicsDialogsTest : public SettingsDialogTest
{
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class BoardGraphicsDialogsScreenTest : public BoardGraphicsDialogsTest
{
};

TEST_F(BoardGraphicsDialogsScreenTest, SlidersWriteTheirOptionsAtOnceAndCancelWritesBack)
{
    // Both values are set before the dialog is built, so that it loads them and Cancel has a known
    // hue to return to.
    SetOption(Opt::BoardColorHue, 40);
    SetOption(Opt::BlackStoneColor, 30);
    QueuedDialogsUi ui;
    BoardGraphicsDialog dialog(ui);
    DialogDriver driver;
    // The count at opening starts at -1, so an inspection that never ran cannot pass for the
    // expected 0.
    int hueMeanwhile = 0, redrawsMeanwhile = 0, redrawsAtOpen = -1, blackShown = 0;
    // The steps are queued here and carried out in this order by Run below. The locals they fill
    // by reference hold results only after Run returns.
    driver.Inspect([&](wxDialog& d) {
        redrawsAtOpen = ui.RefreshBoardCount();
        blackShown = static_cast<wxSlider*>(FindWindowIn(d, 1357))->GetValue();
    }).Shoot("board-graphics").Inspect([](wxDialog& d) { Slide(d, 1354, 50); }).Inspect([&](wxDialog&) {
        hueMeanwhile = GetOption(Opt::BoardColorHue);
        redrawsMeanwhile = ui.RefreshBoardCount();
    }).Click(1384).Click(2);
    EXPECT_EQ(Run(ui, dialog, driver), 2);
    EXPECT_EQ(redrawsAtOpen, 0) << "loading the controls applies nothing";
    // The slider shows 255 less the stored colour: 255 - 30 = 225.
    EXPECT_EQ(blackShown, 225);
    EXPECT_EQ(hueMeanwhile, 50);
    EXPECT_EQ(redrawsMeanwhile, 1);
    EXPECT_EQ(GetOption(Opt::BoardColorHue), 40);
    // The click on 1384 changed the quality, which this test never set itself, so the value that
    // Cancel writes back is the default.
    EXPECT_EQ(GetOption(Opt::StoneQuality), GetOptionDefault(Opt::StoneQuality));
    EXPECT_EQ(ui.RefreshBoardCount(), 3) << "hue, quality, and the redraw of Cancel";
    EXPECT_EQ(ui.fontsMade, 1);
}

// Moving the slider stores 255 less its position, for example 255 - 155 = 100, and OK keeps what
// the move has written. Each row opens a dialog of its own.
TEST_F(BoardGraphicsDialogsTest, BlackStoneSliderStoresItsComplementAsOneTable)
{
    const struct
    {
        int slider;
        int option;
    } cases[] = {{255, 0}, {155, 100}, {200, 55}};
    for (const auto& c : cases) {
        QueuedDialogsUi ui;
        BoardGraphicsDialog dialog(ui);
        DialogDriver driver;
        driver.Inspect([&](wxDialog& d) { Slide(d, 1357, c.slider); }).Click(1);
        EXPECT_EQ(Run(ui, dialog, driver), 1);
        EXPECT_EQ(GetOption(Opt::BlackStoneColor), c.option) << c.slider;
    }
}

// Defaults and the font dialog each apply once (their loading of the controls adds nothing),
// make the fonts again and keep the character set.
TEST_F(BoardGraphicsDialogsTest, DefaultsAndTheFontDialogApplyOnce)
{
    // Values for Defaults to replace. The character set is checked at the end against its default:
    // Defaults resets it and the font dialog afterwards must leave it alone.
    SetOption(Opt::BoardColorSat, 10);
    SetOption(Opt::BoardFontCharSet, 128);
    QueuedDialogsUi ui;
    int fontRange = 0;
    // Stands in for the user at dialogs of the toolkit. A font dialog is answered with OK and a
    // chosen font, any other with Cancel.
    ui.answerToolkitDialog = [&](wxDialog& d) {
        auto* fonts = dynamic_cast<wxFontDialog*>(&d);
        if (!fonts)
            return static_cast<int>(wxID_CANCEL);
        // 1 means that symbol fonts are not offered, -1 that they are; 0 remains if the font
        // dialog never came up.
        fontRange = fonts->GetFontData().GetAllowSymbols() ? -1 : 1;
        wxFont chosen(wxFontInfo(19).FaceName("DejaVu Serif").Bold());
        fonts->GetFontData().SetChosenFont(chosen);
        return static_cast<int>(wxID_OK);
    };
    BoardGraphicsDialog dialog(ui);
    DialogDriver driver;
    int redrawsAfterDefaults = 0, satAfterDefaults = 0, sizeShown = 0;
    std::string face;
    // 1353 is Defaults and 1378 opens the font dialog. The redraws are read between the two, so
    // that each can be seen to add exactly one.
    driver.Click(1353).Inspect([&](wxDialog&) {
        redrawsAfterDefaults = ui.RefreshBoardCount();
        satAfterDefaults = GetOption(Opt::BoardColorSat);
    }).Click(1378).Inspect([&](wxDialog& d) {
        sizeShown = static_cast<wxSlider*>(FindWindowIn(d, 1359))->GetValue();
        face = TextOf(d, 1379);
    }).Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    EXPECT_EQ(redrawsAfterDefaults, 1);
    EXPECT_EQ(satAfterDefaults, GetOptionDefault(Opt::BoardColorSat));
    // One for Defaults and one for the font dialog; closing with OK adds none.
    EXPECT_EQ(ui.RefreshBoardCount(), 2);
    EXPECT_EQ(ui.fontsMade, 2);
    EXPECT_EQ(fontRange, 1);
    EXPECT_EQ(sizeShown, 19);
    EXPECT_EQ(face, "DejaVu Serif");
    EXPECT_EQ(GetOption(Opt::BoardFontSize), 19);
    EXPECT_EQ(Utf8Of(GetStringOption(Opt::BoardFontFace)), "DejaVu Serif");
    // Bold in the chosen font is stored as the numeric weight 700.
    EXPECT_EQ(GetOption(Opt::BoardFontWeight), 700);
    EXPECT_EQ(GetOption(Opt::BoardFontCharSet), GetOptionDefault(Opt::BoardFontCharSet)) << "from Defaults";
}

TEST_F(BoardGraphicsDialogsScreenTest, MarkupStyleChoicesFollowTheAutomaticMarking)
{
    // The style is a sum of bits: 1 sets alternate, 2 switches the automatic marking off and 4
    // sets uppercase. So 5 = 1 + 4 gives automatic, alternate and uppercase, and 7 adds the 2 that
    // takes automatic away.
    const struct
    {
        int style;
        int autoMarkup, alternate, uppercase;
    } cases[] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 0, 0, 0}, {7, 0, 1, 1}, {5, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        QueuedDialogsUi ui;
        MarkupStyleDialog dialog(ui, c.style);
        EXPECT_EQ(dialog.autoMarkup, c.autoMarkup);
        EXPECT_EQ(dialog.alternate, c.alternate);
        EXPECT_EQ(dialog.uppercase, c.uppercase);
        DialogDriver driver;
        bool radiosBefore = false, radiosAfter = true;
        // True only with all six enabled; a single disabled one makes it false.
        auto radiosOn = [](wxDialog& d) {
            return IsEnabledIn(d, 1607) && IsEnabledIn(d, 1606) && IsEnabledIn(d, 1605) && IsEnabledIn(d, 1611) &&
                   IsEnabledIn(d, 1608) && IsEnabledIn(d, 1604);
        };
        // 1600 toggles the automatic marking, so the choices must be in opposite states before and
        // after the click.
        driver.Inspect([&](wxDialog& d) { radiosBefore = radiosOn(d); }).Click(1600).Inspect([&](wxDialog& d) {
            radiosAfter = radiosOn(d);
        });
        // The picture is taken after the toggle, so it shows style 0 with its choices disabled.
        if (c.style == 0)
            driver.Shoot("markup-style");
        // Only style 5 is closed with OK. Its automatic marking was switched off by the click, so
        // its field ends at 0, while the cancelled rows keep the value they were built with.
        driver.Click(1611).Click(c.style == 5 ? 1 : 2);
        EXPECT_EQ(Run(ui, dialog, driver), c.style == 5 ? 1 : 2);
        EXPECT_EQ(radiosBefore, c.autoMarkup == 1);
        EXPECT_EQ(radiosAfter, c.autoMarkup == 0);
        EXPECT_EQ(dialog.autoMarkup, c.style == 5 ? 0 : c.autoMarkup) << "Cancel leaves the fields";
    }
}

TEST_F(BoardGraphicsDialogsScreenTest, FontSizesAreCheckedAsOneTable)
{
    // Both limits are accepted and their neighbours 7 and 49 refused with a message. An empty
    // field stores 0, and "x2" is refused without a message.
    const struct
    {
        int field;
        const char* typed;
        bool closes;
        bool message;
        int stored;
    } cases[] = {
        {2199, "7", false, true, 0},   {2193, "7", false, true, 0},  {2195, "49", false, true, 0},
        {2199, "8", true, false, 8},   {2193, "48", true, false, 48}, {2195, "", true, false, 0},
        {2199, "x2", false, false, 0}, {2193, "-10", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " = " + c.typed);
        // Starting from 0 makes a stored 0 in a refused row mean that nothing was written.
        SetOption(Opt::ToolbarFontSize, 0);
        SetOption(Opt::CommentFontSize, 0);
        SetOption(Opt::PlayerFontSize, 0);
        QueuedDialogsUi ui;
        FontsDialog dialog(ui);
        DialogDriver driver;
        driver.Type(c.field, c.typed).Click(1);
        // A refused OK does not end the dialog with 1; Run then answers 2.
        EXPECT_EQ(Run(ui, dialog, driver), c.closes ? 1 : 2);
        EXPECT_EQ(ui.Messages().size(), c.message ? 1u : 0u);
        // The size check above does not stop the test, so the list is tested again before its
        // first message is read.
        if (c.message && !ui.Messages().empty()) {
            EXPECT_EQ(Utf8Of(ui.Messages()[0].text), "Please enter a valid value (from 8 to 48).");
        }
        // Any field other than 2199 and 2193 is taken for the player size, so a row with a new id
        // needs its own branch here.
        const int option = c.field == 2199 ? Opt::ToolbarFontSize : c.field == 2193 ? Opt::CommentFontSize : Opt::PlayerFontSize;
        EXPECT_EQ(GetOption(option), c.stored);
        EXPECT_EQ(ui.fontsMade, c.closes ? 1 : 0);
    }

    // The toolbar size is still 0 from the loop, which is why its field is expected to be empty.
    // The comment field is not typed into and must come back as 14.
    SetOption(Opt::CommentFontSize, 14);
    QueuedDialogsUi ui;
    FontsDialog dialog(ui);
    DialogDriver driver;
    std::string toolbar, comment;
    driver.Inspect([&](wxDialog& d) {
        toolbar = TextOf(d, 2199);
        comment = TextOf(d, 2193);
    }).Shoot("fonts").Type(2199, "12").Type(2195, "20").Click(1);
    EXPECT_EQ(Run(ui, dialog, driver), 1);
    EXPECT_EQ(toolbar, "") << "the toolkit's own size";
    EXPECT_EQ(comment, "14");
    EXPECT_EQ(GetOption(Opt::ToolbarFontSize), 12);
    EXPECT_EQ(GetOption(Opt::CommentFontSize), 14);
    EXPECT_EQ(GetOption(Opt::PlayerFontSize), 20);
}

} // namespace
