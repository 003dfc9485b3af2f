// The print setup dialog.

#include "dialogs/PrintSetupDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogControls.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <cfloat>

using namespace BoxLayout;

namespace {

// Edits the print options: board colour, and either the full page or a fixed size per board point.
// SetSizeFields derives the radio choice, the point size and both board measures from a flag and a
// number; Exchange carries the fields to and from the controls. Choosing a radio button, typing a
// size and asking for the defaults all end in SetSize, which recomputes the fields, shows them and
// then enables or greys the size controls. The options stay as they were until Apply writes them.
enum : int
{
    kWhite = 1678, kFullPage = 1663, kPointSize = 1672, kInches = 1670, kCentimeters = 1668, kDefaults = 1662,
};

const int kSizeRadios[] = {1663, 1665, 1666, 1676, 1677, 1667};
// Entry i belongs to sizeChoice i + 1, so this order has to match that of the preset radio
// buttons; SetSizeFields and OnSizeChoice both count on it.
const int kPresetOptions[] = {Opt::PrintSizeLarge, Opt::PrintSizeMedium, Opt::PrintSizeSmall, Opt::PrintSizeTiny};
// The labels and fields that mean something only for a fixed size.
const int kFixedSizeControls[] = {1674, 1673, 1675, 1671, 1669, kPointSize, kInches, kCentimeters};

} // namespace

OptionsTabPrint::OptionsTabPrint(UserInterface& owner)
    : MivorelDialogImpl(owner), boardColor(GetOption(Opt::PrintGrayBoard) != 0 ? 1 : 0)
{
    SetSizeFields(GetOption(Opt::PrintFixedSize) != 0, GetOption(Opt::PrintSize));
}

void OptionsTabPrint::Exchange(ExchangeList& list)
{
    list.Radio(kWhite, boardColor);
    list.Radio(kFullPage, sizeChoice);
    list.Int(kPointSize, pointSize, 10, 10000);
    list.Float(kInches, inches, -FLT_MAX, FLT_MAX);
    list.Float(kCentimeters, centimeters, -FLT_MAX, FLT_MAX);
}

void OptionsTabPrint::SetSizeFields(bool fixed, int size)
{
    sizeChoice = 0;
    // Starts from 5, any other size, and stops at the first preset with the same number, so of two
    // equal presets the earlier one is chosen.
    if (fixed) {
        sizeChoice = 5;
        for (int i = 0; i < 4 && sizeChoice == 5; ++i)
            if (size == GetOption(kPresetOptions[i]))
                sizeChoice = i + 1;
    }
    pointSize = size;
    // For a 19-line board at 300 twips a point this gives 5700 twips, shown as about 3.96 inches
    // or 10.05 centimetres. An inch has 1440 twips and a centimetre very nearly 567.
    const float twips = static_cast<float>(Owner().DisplayBoard().Size()) * static_cast<float>(size);
    inches = twips / 1440.0f;
    centimeters = twips / 567.0f;
}

void OptionsTabPrint::SetSize(bool fixed, int size)
{
    // The fields change before the controls do. If writing the point field raises a text event,
    // OnSizeTyped finds the number equal to pointSize and stops instead of calling back here.
    SetSizeFields(fixed, size);
    wxWindow* sizeEdit = Control(kPointSize);
    if (sizeEdit && wxWindow::FindFocus() == sizeEdit) {
        // The user is typing the size: the field keeps what is typed.
        for (int id : {kWhite, kFullPage, kInches, kCentimeters})
            DoDataExchange(false, id);
    } else {
        DoDataExchange(false);
    }
    EnableControls();
}

void OptionsTabPrint::EnableControls()
{
    for (int id : kFixedSizeControls)
        EnableDlgItem(*this, id, sizeChoice != 0);
}

void OptionsTabPrint::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup frames(RightEdge), indent(LeftEdge);
    RowsBox rows(&top);
    GroupBox colour(&rows, 1660, false, &frames);
    RadioBox white(&colour, kWhite);
    RadioBox gray(&colour, 1664);
    GroupBox size(&rows, 1661, false, &frames);
    RadioSeqBox fullRow(&size);
    RadioBox full(&fullRow, kFullPage);
    RadioSeqBox largeRow(&size);
    RadioBox large(&largeRow, 1665);
    SpaceBox largeGap(&largeRow, 18);
    StaticBox pointLabel(&largeRow, 1674, false, &indent);
    RadioSeqBox mediumRow(&size);
    RadioBox medium(&mediumRow, 1666);
    SpaceBox mediumGap(&mediumRow, 18);
    SpaceBox mediumIndent(&mediumRow, 6, &indent);
    EditBox pointEdit(&mediumRow, kPointSize, 40);
    StaticBox twipsLabel(&mediumRow, 1673);
    RadioSeqBox smallRow(&size);
    RadioBox small(&smallRow, 1676);
    SpaceBox smallGap(&smallRow, 18);
    StaticBox boardLabel(&smallRow, 1675, false, &indent);
    RadioSeqBox tinyRow(&size);
    RadioBox tiny(&tinyRow, 1677);
    SpaceBox tinyGap(&tinyRow, 18);
    SpaceBox tinyIndent(&tinyRow, 6, &indent);
    EditBox inchesEdit(&tinyRow, kInches, 40);
    StaticBox inchesLabel(&tinyRow, 1671);
    RadioSeqBox otherRow(&size);
    RadioBox other(&otherRow, 1667);
    SpaceBox otherGap(&otherRow, 18);
    SpaceBox otherIndent(&otherRow, 6, &indent);
    EditBox centimetersEdit(&otherRow, kCentimeters, 40);
    StaticBox centimetersLabel(&otherRow, 1669);
    SpaceBox noteGap(&rows, 3);
    MultiLineBox note(&rows, 1679, 180);
    SpaceBox defaultsGap(&rows, 3);
    ButtonBox defaults(&rows, kDefaults);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void OptionsTabPrint::FillControls()
{
    for (int id : kSizeRadios)
        OnCommand(id, wxEVT_RADIOBUTTON, "OnSizeChoice", [this] { OnSizeChoice(); });
    OnCommand(kPointSize, wxEVT_TEXT, "OnSizeTyped", [this] { OnSizeTyped(); });
    OnCommand(kDefaults, wxEVT_BUTTON, "OnDefaults", [this] { OnDefaults(); });
}

void OptionsTabPrint::OnSizeChoice()
{
    for (int id : {kWhite, kFullPage, kPointSize, kInches, kCentimeters})
        if (!DoDataExchange(true, id))
            return;
    // Choice 3 reads kPresetOptions[2], the small preset. Choices 0 and 5 have no entry in the
    // table and take the stored PrintSize.
    const int size = (sizeChoice >= 1 && sizeChoice <= 4) ? GetOption(kPresetOptions[sizeChoice - 1])
                                                          : GetOption(Opt::PrintSize);
    SetSize(sizeChoice != 0, size);
}

void OptionsTabPrint::OnSizeTyped()
{
    wxWindow* edit = Control(kPointSize);
    int size = 0;
    // Half-typed text that is not a number changes nothing. The range of 10 to 10000 is not tested
    // here, so the 5 on the way to 500 already updates the measures.
    if (!edit || !ParseDialogInt(ControlTextOf(*edit), size) || size == pointSize)
        return;
    SetSize(true, size);
}

void OptionsTabPrint::OnDefaults()
{
    boardColor = GetOptionDefault(Opt::PrintGrayBoard) != 0 ? 1 : 0;
    SetSize(GetOptionDefault(Opt::PrintFixedSize) != 0, GetOptionDefault(Opt::PrintSize));
}

bool OptionsTabPrint::Apply()
{
    SetOption(Opt::PrintGrayBoard, boardColor);
    SetOption(Opt::PrintFixedSize, sizeChoice != 0 ? 1 : 0);
    // Stored for a full page too, so the number is still there when a fixed size is chosen later.
    SetOption(Opt::PrintSize, pointSize);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}

bool RunPrintSetup(UserInterface& owner)
{
    OptionsTabPrint dialog(owner);
    return dialog.DoModal() == 1;
}
