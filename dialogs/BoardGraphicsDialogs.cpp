// The board graphics, markup style and fonts dialogs.

#include "dialogs/BoardGraphicsDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "display/GoBoardView.h"
#include "foundation/Options.h"
#include "platform/gui/WxText.h"

#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

using namespace BoxLayout;

namespace {

// Three dialogs that load options into plain fields and edit them through their controls. The
// board graphics dialog works on a Settings copy: a slider or radio notification reads the
// controls again, and a difference is written to the options and redrawn at once, so Cancel must
// write back the copy taken at construction. The markup dialog only fills its fields and stores
// nothing itself, while the fonts dialog checks its three sizes, then stores and applies them.
// While the board graphics dialog loads its own controls, m_updating keeps those changes from
// being taken for the user's.
enum : int
{
    kFlat = 1383, kFace = 1379, kFontButton = 1378, kDefaults = 1353, kFontSize = 1359,
};

// The sliders: control, range, tick and page step, and the setting each shows.
struct SliderRange
{
    int control;
    int min;
    int max;
    int step;
    // A pointer to member, so that one table serves loading and reading: settings.*value picks the
    // field in whichever Settings object is at hand.
    int BoardGraphicsDialog::Settings::*value;
};
// FillControls, LoadControls and ReadControls all walk this table, so a new slider needs a row
// here, a box in LayoutDialog and a Settings field that FromOptions, Defaults and Write also
// cover. The blackStone range is in the field's own terms: 155 to 255 stands for option values 100
// down to 0.
const SliderRange kSliderRanges[] = {
    {1354, 22, 62, 2, &BoardGraphicsDialog::Settings::hue},
    {1355, 0, 255, 15, &BoardGraphicsDialog::Settings::saturation},
    {1356, 0, 100, 5, &BoardGraphicsDialog::Settings::brightness},
    {1357, 155, 255, 5, &BoardGraphicsDialog::Settings::blackStone},
    {1358, 175, 255, 4, &BoardGraphicsDialog::Settings::whiteStone},
    {1360, 60, 100, 2, &BoardGraphicsDialog::Settings::flatness},
    {1361, 0, 4, 1, &BoardGraphicsDialog::Settings::shadow},
    {kFontSize, 8, 28, 1, &BoardGraphicsDialog::Settings::fontSize},
};

// Any of the three buttons can raise the notification, so FillControls binds each of them,
// although the exchange list names only the first.
const int kQualityRadios[] = {1383, 1384, 1385};

} // namespace

BoardGraphicsDialog::Settings BoardGraphicsDialog::Settings::FromOptions()
{
    Settings s;
    s.quality = GetOption(Opt::StoneQuality);
    s.hue = GetOption(Opt::BoardColorHue);
    s.saturation = GetOption(Opt::BoardColorSat);
    s.brightness = GetOption(Opt::BoardColorVal);
    // The field runs opposite to the option: a stored 40 loads as 215, and Write turns 215 back
    // into 40. FromOptions, Defaults and Write must agree on this, or the stone colour would flip
    // with each visit.
    s.blackStone = 255 - GetOption(Opt::BlackStoneColor);
    s.whiteStone = GetOption(Opt::WhiteStoneColor);
    s.flatness = GetOption(Opt::StoneFlatness);
    s.shadow = GetOption(Opt::StoneShadow);
    s.face = GetStringOption(Opt::BoardFontFace);
    s.fontSize = GetOption(Opt::BoardFontSize);
    s.fontWeight = GetOption(Opt::BoardFontWeight);
    s.charSet = GetOption(Opt::BoardFontCharSet);
    return s;
}

// Only builds the values and stores nothing; the caller has to write them.
BoardGraphicsDialog::Settings BoardGraphicsDialog::Settings::Defaults()
{
    Settings s;
    s.quality = GetOptionDefault(Opt::StoneQuality);
    s.hue = GetOptionDefault(Opt::BoardColorHue);
    s.saturation = GetOptionDefault(Opt::BoardColorSat);
    s.brightness = GetOptionDefault(Opt::BoardColorVal);
    s.blackStone = 255 - GetOptionDefault(Opt::BlackStoneColor);
    s.whiteStone = GetOptionDefault(Opt::WhiteStoneColor);
    s.flatness = GetOptionDefault(Opt::StoneFlatness);
    s.shadow = GetOptionDefault(Opt::StoneShadow);
    GetOptionDefaultText(Opt::BoardFontFace, s.face);
    s.fontSize = GetOptionDefault(Opt::BoardFontSize);
    s.fontWeight = GetOptionDefault(Opt::BoardFontWeight);
    s.charSet = GetOptionDefault(Opt::BoardFontCharSet);
    return s;
}

// Stores all twelve fields, unchanged ones too, and redraws nothing, so callers follow it with a
// refresh. The weight and the character set have no control, yet they are carried here so that
// Cancel and Defaults cover them as well.
void BoardGraphicsDialog::Settings::Write() const
{
    SetOption(Opt::StoneQuality, quality);
    SetOption(Opt::BoardColorHue, hue);
    SetOption(Opt::BoardColorSat, saturation);
    SetOption(Opt::BoardColorVal, brightness);
    SetOption(Opt::BlackStoneColor, 255 - blackStone);
    SetOption(Opt::WhiteStoneColor, whiteStone);
    SetOption(Opt::StoneFlatness, flatness);
    SetOption(Opt::StoneShadow, shadow);
    SetStringOption(Opt::BoardFontFace, face);
    SetOption(Opt::BoardFontSize, fontSize);
    SetOption(Opt::BoardFontWeight, fontWeight);
    SetOption(Opt::BoardFontCharSet, charSet);
}

// m_opened is copied from current, which works because current is declared first and members are
// initialised in declaration order. Nothing changes m_opened afterwards; it is what Cancel
// restores.
BoardGraphicsDialog::BoardGraphicsDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), current(Settings::FromOptions()), m_opened(current)
{
}

void BoardGraphicsDialog::Exchange(ExchangeList& list)
{
    // Naming the first button is enough: the position of the checked one within its group, 0 to 2,
    // becomes the quality. The sliders are not listed here, since they go through kSliderRanges.
    list.Radio(kFlat, current.quality);
    list.Text(kFace, current.face);
}

void BoardGraphicsDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rights(RightEdge), sliders(LeftEdge), fontRights(RightEdge);
    RowsBox rows(&top);
    ColsBox qualityRow(&rows);
    GroupBox quality(&qualityRow, 1351, false);
    RadioBox flat(&quality, 1383);
    RadioBox glass(&quality, 1384);
    RadioBox shell(&quality, 1385);
    AlignRowsBox buttons(&qualityRow);
    ButtonBox ok(&buttons, 1, &rights);
    ButtonBox cancel(&buttons, 2, &rights);
    GroupBox board(&rows, 1352, false, &rights);
    SequenceBox hueRow(&board);
    StaticBox hueLabel(&hueRow, 1369);
    SliderBox hue(&hueRow, 1354, 120, &sliders);
    SequenceBox satRow(&board);
    StaticBox satLabel(&satRow, 1370);
    SliderBox sat(&satRow, 1355, 120, &sliders);
    SequenceBox valRow(&board);
    StaticBox valLabel(&valRow, 1371);
    SliderBox val(&valRow, 1356, 120, &sliders);
    GroupBox stones(&rows, 1375, false, &rights);
    SequenceBox blackRow(&stones);
    StaticBox blackLabel(&blackRow, 1372);
    SliderBox black(&blackRow, 1357, 120, &sliders);
    SequenceBox whiteRow(&stones);
    StaticBox whiteLabel(&whiteRow, 1373);
    SliderBox white(&whiteRow, 1358, 120, &sliders);
    GroupBox appearance(&rows, 1382, false, &rights);
    SequenceBox flatRow(&appearance);
    StaticBox flatLabel(&flatRow, 1380);
    SliderBox flatness(&flatRow, 1360, 120, &sliders);
    SequenceBox shadowRow(&appearance);
    StaticBox shadowLabel(&shadowRow, 1381);
    SliderBox shadow(&shadowRow, 1361, 120, &sliders);
    GroupBox font(&rows, 1377, false, &rights);
    ColsBox faceRow(&font);
    EditBox face(&faceRow, kFace, 90);
    ButtonBox fontButton(&faceRow, kFontButton, &fontRights);
    SpaceBox gap(&font, 3);
    SequenceBox sizeRow(&font);
    StaticBox sizeLabel(&sizeRow, 1376);
    SliderBox size(&sizeRow, kFontSize, 120, &sliders);
    // The constructor takes one group, so the second is joined separately: sliders lines up the
    // left edge with the other sliders, fontRights the right edge with the font button.
    size.JoinGroup(fontRights);
    ButtonBox defaults(&rows, kDefaults);
    top.DoLayout(false);
}

void BoardGraphicsDialog::FillControls()
{
    // The ranges must be set before LoadControls sets the positions, because a slider holds only
    // values inside its current range.
    for (const SliderRange& range : kSliderRanges)
        if (auto* slider = dynamic_cast<wxSlider*>(Control(range.control))) {
            slider->SetRange(range.min, range.max);
            slider->SetTickFreq(range.step);
            slider->SetPageSize(range.step);
            OnCommand(range.control, wxEVT_SLIDER, "LiveApply", [this] { LiveApply(); });
        }
    for (int id : kQualityRadios)
        OnCommand(id, wxEVT_RADIOBUTTON, "LiveApply", [this] { LiveApply(); });
    OnCommand(kDefaults, wxEVT_BUTTON, "OnDefaults", [this] { OnDefaults(); });
    OnCommand(kFontButton, wxEVT_BUTTON, "OnFont", [this] { OnFont(); });
    LoadControls();
}

// Loading sets the controls without a live apply of their notifications.
void BoardGraphicsDialog::LoadControls()
{
    // LiveApply returns at once while this is set. Otherwise a notification raised halfway through
    // loading would read controls that still show old values and write those over the new
    // settings.
    m_updating = true;
    DoDataExchange(false);
    for (const SliderRange& range : kSliderRanges)
        if (auto* slider = dynamic_cast<wxSlider*>(Control(range.control)))
            slider->SetValue(current.*range.value);
    m_updating = false;
}

// Lays the controls' values over settings. The exchange list is bound to the fields of current, so
// the transfer has to pass through current, which is saved before and put back after; that lets
// LiveApply still compare old with new. Fields without a control, fontWeight and charSet, keep
// what the caller put into settings.
void BoardGraphicsDialog::ReadControls(Settings& settings)
{
    Settings saved = current;
    DoDataExchange(true);
    settings.quality = current.quality;
    settings.face = current.face;
    current = saved;
    for (const SliderRange& range : kSliderRanges)
        if (auto* slider = dynamic_cast<wxSlider*>(Control(range.control)))
            settings.*range.value = slider->GetValue();
}

void BoardGraphicsDialog::LiveApply()
{
    if (m_updating)
        return;
    // Starting from current rather than from an empty Settings keeps the weight and character set,
    // which would otherwise count as a difference and be stored as 0.
    Settings read = current;
    ReadControls(read);
    // A repeated notification at the same slider position ends here, without option writes or a
    // redraw.
    if (read == current)
        return;
    current = read;
    current.Write();
    Owner().RefreshBoard(true);
}

// CreateFonts is given no settings, so the options must be written before it is called. The layout
// is marked as outdated before the refresh, and the board view may be absent.
void BoardGraphicsDialog::ApplyAll(const Settings& settings)
{
    settings.Write();
    Host().CreateFonts();
    if (GoBoardView* view = Owner().GetBoardView())
        view->SetLayoutNeeded();
    Owner().RefreshBoard(true);
}

// The defaults take effect at once, but m_opened is left alone, so Cancel still returns to the
// settings the dialog opened with.
void BoardGraphicsDialog::OnDefaults()
{
    current = Settings::Defaults();
    ApplyAll(current);
    LoadControls();
}

void BoardGraphicsDialog::OnFont()
{
    wxFontData data;
    wxFont font(wxFontInfo(current.fontSize).FaceName(ToWxText(current.face)));
    // wxWidgets takes numeric weights from 1 to 1000 only, so a stored 0 becomes 1.
    font.SetNumericWeight(std::clamp(current.fontWeight, 1, 1000));
    data.SetInitialFont(font);
    data.SetRange(8, 28);
    data.SetAllowSymbols(false);
    data.EnableEffects(false);
    wxFontDialog dialog(this, data);
    if (Host().RunModal(dialog) != wxID_OK)
        return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk())
        return;
    current.face = WideString(FromWx(chosen.GetFaceName()).c_str());
    // The toolkit honours SetRange only in the Windows font dialog, so the size is limited again
    // here: a choice of 72 becomes 28, the upper end of the size slider.
    current.fontSize = std::clamp(chosen.GetPointSize(), 8, 28);
    // The weight is shown by no control; it lives only in current, from which ApplyAll stores it.
    current.fontWeight = chosen.GetNumericWeight();
    // The character set has no meaning for the toolkit's fonts: option 14 keeps its value.
    LoadControls();
    ApplyAll(current);
}

// Live changes are already in the options, so Cancel has to write the opening settings back and
// redraw, not merely close. Any id other than 2 closes as OK with result 1.
void BoardGraphicsDialog::OnCloseCmd(int controlId)
{
    if (controlId == 2) {
        current = m_opened;
        ApplyAll(m_opened);
        EndDialog(2);
        return;
    }
    // FillControls binds no handler to the face field, so an edit there may reach the options only
    // through this call.
    LiveApply();
    EndDialog(1);
}

// Bit 1 is inverted, since it switches automatic marking off: a style of 5 gives autoMarkup,
// alternate and uppercase all 1, and a style of 2 gives all 0. The two property flags come from
// the options, not from the style. Values are reduced to 0 or 1 because alternate and uppercase
// serve as radio indices.
MarkupStyleDialog::MarkupStyleDialog(UserInterface& owner, int markupStyle)
    : MivorelDialogImpl(owner), autoMarkup((markupStyle & 2) == 0 ? 1 : 0), alternate(markupStyle & 1),
      uppercase((markupStyle & 4) != 0 ? 1 : 0), readMarkup(GetOption(Opt::ReadMarkup) != 0 ? 1 : 0),
      saveMarkup(GetOption(Opt::SaveMarkup) != 0 ? 1 : 0)
{
}

void MarkupStyleDialog::Exchange(ExchangeList& list)
{
    list.Check(1600, autoMarkup);
    // The named button is index 0, so 1607 stands for alternate 0 and 1606 for 1; in the same way
    // 1605 and 1611 stand for uppercase 0 and 1. This relies on each pair being neighbours in the
    // window, in that order.
    list.Radio(1607, alternate);
    list.Radio(1605, uppercase);
    list.Check(1612, readMarkup);
    list.Check(1609, saveMarkup);
}

void MarkupStyleDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rights(RightEdge);
    RowsBox rows(&top);
    GroupBox settings(&rows, 1610, false, &rights);
    CheckBox automatic(&settings, 1600);
    ColsBox frames(&settings);
    GroupBox moves(&frames, 1608, false);
    RadioBox next(&moves, 1607);
    RadioBox alternates(&moves, 1606);
    GroupBox letters(&frames, 1604, false);
    RadioBox lower(&letters, 1605);
    RadioBox upper(&letters, 1611);
    GroupBox property(&rows, 1602, false, &rights);
    CheckBox read(&property, 1612);
    CheckBox save(&property, 1609);
    RowsBox defaultsRow(&rows);
    ButtonBox defaults(&defaultsRow, 1601);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void MarkupStyleDialog::FillControls()
{
    OnCommand(1600, wxEVT_CHECKBOX, "EnableControls", [this] { EnableControls(); });
    OnCommand(1601, wxEVT_BUTTON, "OnDefaults", [this] { OnDefaults(); });
}

void MarkupStyleDialog::EnableControls()
{
    // Asks the check box rather than autoMarkup, because the field changes only with a data
    // exchange and is out of date right after a click. A missing check box counts as off.
    auto* automatic = dynamic_cast<wxCheckBox*>(Control(1600));
    const bool on = automatic && automatic->GetValue();
    for (int id : {1608, 1607, 1606, 1604, 1605, 1611})
        EnableDlgItem(*this, id, on);
}

// Sets the fields and the controls but writes no option.
void MarkupStyleDialog::OnDefaults()
{
    autoMarkup = GetOptionDefault(Opt::AutoMarkup) != 0 ? 1 : 0;
    alternate = GetOptionDefault(Opt::MarkupAlternate) != 0 ? 1 : 0;
    uppercase = GetOptionDefault(Opt::MarkupUppercase) != 0 ? 1 : 0;
    readMarkup = GetOptionDefault(Opt::ReadMarkup) != 0 ? 1 : 0;
    saveMarkup = GetOptionDefault(Opt::SaveMarkup) != 0 ? 1 : 0;
    DoDataExchange(false);
    // Setting a check box from code sends no click event, so the handler bound in FillControls
    // does not run and the dependent controls must be updated here.
    EnableControls();
}

namespace {

// Toolbar, comment and player: the order must match the arrays in FillControls and ReadSizes,
// which are paired with this one by index.
const int kSizeEdits[] = {2199, 2193, 2195};

} // namespace

FontsDialog::FontsDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), toolbarSize(GetOption(Opt::ToolbarFontSize)),
      commentSize(GetOption(Opt::CommentFontSize)), playerSize(GetOption(Opt::PlayerFontSize))
{
}

void FontsDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup edits(LeftEdge), rights(RightEdge);
    RowsBox rows(&top);
    GroupBox frame(&rows, 2198, false, &rights);
    SequenceBox toolbarRow(&frame);
    StaticBox toolbarLabel(&toolbarRow, 2200);
    EditBox toolbarEdit(&toolbarRow, 2199, 35, &edits);
    SequenceBox commentRow(&frame);
    StaticBox commentLabel(&commentRow, 2194);
    EditBox commentEdit(&commentRow, 2193, 35, &edits);
    SequenceBox playerRow(&frame);
    StaticBox playerLabel(&playerRow, 2196);
    EditBox playerEdit(&playerRow, 2195, 35, &edits);
    MultiLineBox note(&rows, 2197, 220, &rights);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// The toolkit's own size (0) shows as an empty field.
void FontsDialog::FillControls()
{
    const int sizes[] = {toolbarSize, commentSize, playerSize};
    for (int i = 0; i < 3; ++i)
        if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(kSizeEdits[i])))
            edit->ChangeValue(sizes[i] > 0 ? wxString::Format("%d", sizes[i]) : wxString());
}

// Collects all three sizes in read and copies them to the fields only when every one has passed,
// so a bad third entry does not leave the first two changed.
bool FontsDialog::ReadSizes()
{
    int* fields[] = {&toolbarSize, &commentSize, &playerSize};
    int read[3] = {};
    for (int i = 0; i < 3; ++i) {
        wxWindow* edit = Control(kSizeEdits[i]);
        if (!edit)
            continue;
        if (!ParseDialogInt(ControlTextOf(*edit), read[i])) {
            OnDataExchangeError(kSizeEdits[i], true);
            return false;
        }
        // 0 is let through although it lies outside the range, as it means the toolkit's own size:
        // 0, 8 and 48 pass, 7 and 49 do not.
        if (read[i] != 0 && (read[i] < 8 || read[i] > 48)) {
            OnDataExchangeError(kSizeEdits[i], true);
            ShowRangeMessage(Owner(), *this, 8, 48);
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
        *fields[i] = read[i];
    return true;
}

bool FontsDialog::Apply()
{
    // A refused size ends here, before any option is touched.
    if (!ReadSizes())
        return false;
    SetOption(Opt::ToolbarFontSize, toolbarSize);
    SetOption(Opt::CommentFontSize, commentSize);
    SetOption(Opt::PlayerFontSize, playerSize);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    // Comes after the options are set, since the new sizes are not passed to it.
    Host().CreateFonts();
    return true;
}
