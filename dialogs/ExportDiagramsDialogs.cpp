// The export diagrams dialog and its advanced settings.

#include "dialogs/ExportDiagramsDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"
#include "platform/gui/FileDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

using namespace BoxLayout;

namespace {

// Lets the user choose how diagrams are exported, in a main dialog and a second one for advanced
// settings. Both constructors copy the stored options into fields, Exchange ties fields to control
// ids, and LayoutDialog places the controls. The main dialog leaves its fields for its creator to
// store, while ExportMoreDialog writes its own options in Apply. The sliders of the second dialog
// are outside Exchange, so LoadSliders and Apply carry their values between fields and controls.
enum : int
{
    kEpsFile = 1300, kCurrentPosition = 1303, kAllDiagrams = 1304, kFindNext = 1305, kEps = 1307, kPdf = 1308,
    kShowFile = 1310, kCaption = 1311, kGameInfo = 1312, kLayout = 1313, kAllGames = 1315, kCrop = 1316,
    kPdfFile = 1317, kEpsBrowse = 1318, kPdfBrowse = 1320, kAppendName = 1322, kToPlay = 1323, kCoordinates = 1324,
    kMore = 1325, kComment = 1326,
};

// Accepts a null control, since a dynamic_cast of null gives null: a missing control, or one that
// is neither a radio button nor a check box, counts as off.
bool IsOn(wxWindow* control)
{
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue();
    return false;
}

// Reduces any nonzero option to 1, so a stored 5 becomes 1 and the field holds only the two values
// a check box or a pair of radio buttons needs.
int OnOff(int option)
{
    return GetOption(option) != 0 ? 1 : 0;
}

// The advanced settings' sliders with their options.
struct SliderField
{
    int control;
    int option;
    // A pointer to member lets one loop read or write a different field of the dialog for each
    // row.
    int ExportMoreDialog::*field;
};
// The constructor, FillControls, LoadSliders, OnDefaults and Apply all loop over this table, so a
// new row is loaded, reset and stored without further code. Its control still needs a place in
// LayoutDialog.
const SliderField kSliders[] = {
    {1910, Opt::ExportLines, &ExportMoreDialog::boardLines},
    {1909, Opt::ExportEdges, &ExportMoreDialog::edgeLines},
    {1907, Opt::ExportMarks, &ExportMoreDialog::triangles},
    {1906, Opt::ExportStones, &ExportMoreDialog::stoneSize},
    {1908, Opt::ExportHoshi, &ExportMoreDialog::hoshiPoint},
};

// Like SliderField but without a control id: the edits for these texts are tied to their fields in
// ExportMoreDialog::Exchange.
struct TextField
{
    int option;
    WideString ExportMoreDialog::*field;
};
// Covers loading, defaults and storing only. A new text also needs a line in Exchange, or what the
// user types never reaches its field.
const TextField kTexts[] = {
    {Opt::BeforeToPlay, &ExportMoreDialog::separatorText},
    {Opt::BlackToPlay, &ExportMoreDialog::blackText},
    {Opt::WhiteToPlay, &ExportMoreDialog::whiteText},
    {Opt::MoveNAtM, &ExportMoreDialog::moveText},
};

} // namespace

// Fills each field from its option before any control exists. The flags go through OnOff, while
// what is a choice among three buttons and keeps its number.
ExportDiagramsDialog::ExportDiagramsDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), epsFile(GetStringOption(Opt::ExportEPSFile)), pdfFile(GetStringOption(Opt::ExportPDFFile)),
      layoutText(GetStringOption(Opt::ExportLayout)), format(OnOff(Opt::ExportFormat)), what(GetOption(Opt::ExportWhat)),
      showFile(OnOff(Opt::ExportShowFile)), caption(OnOff(Opt::ExportCaption)), gameInfo(OnOff(Opt::ExportGameInfo)),
      allGames(OnOff(Opt::DiagramAllGames)), crop(OnOff(Opt::ExportAutoCrop)), coordinates(OnOff(Opt::ExportCoords)),
      appendName(OnOff(Opt::ExportAppendName)), toPlay(OnOff(Opt::ExportToPlay)), comment(OnOff(Opt::ExportComment))
{
    // A stored choice that names no button would leave none chosen.
    if (what < 0 || what > 2)
        what = 0;
}

// One list serves both directions: DoDataExchange(true) reads the controls into the fields and
// DoDataExchange(false) writes the fields to the controls. Browse also uses it for a single
// control.
void ExportDiagramsDialog::Exchange(ExchangeList& list)
{
    // A radio group is named by its first button, and the field holds the position within the
    // group: what runs from 0 to 2 over the three buttons starting here.
    list.Radio(kCurrentPosition, what);
    list.Check(kAllGames, allGames);
    list.Check(kCrop, crop);
    list.Check(kCaption, caption);
    list.Check(kComment, comment);
    list.Check(kToPlay, toPlay);
    list.Check(kGameInfo, gameInfo);
    list.Check(kCoordinates, coordinates);
    list.Text(kLayout, layoutText);
    list.Radio(kEps, format);
    list.Text(kEpsFile, epsFile);
    list.Check(kAppendName, appendName);
    list.Text(kPdfFile, pdfFile);
    list.Check(kShowFile, showFile);
}

// Describes the dialog as a tree of boxes, each naming its parent. The boxes are locals and
// DoLayout uses them, so it has to come last, when the tree is complete and all of them are still
// alive.
void ExportDiagramsDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // A group lines up one edge of boxes that sit in different parents. Here bottoms joins the two
    // upper frames and the More button, and framesRight joins the settings frame with the two
    // frames below it.
    BoxGroup bottoms(BottomEdge), whatRight(RightEdge), framesRight(RightEdge);
    RowsBox rows(&top);
    ColsBox upper(&rows);
    GroupBox whatFrame(&upper, 1306, false, &bottoms);
    // The separator line joins the same group, so it reaches to the frame's right edge instead of
    // keeping a width of its own.
    whatFrame.JoinGroup(whatRight);
    RadioBox current(&whatFrame, kCurrentPosition);
    RadioBox diagrams(&whatFrame, kAllDiagrams);
    RadioBox findNext(&whatFrame, kFindNext);
    HorLineBox line(&whatFrame, 1327, &whatRight);
    CheckBox allGamesBox(&whatFrame, kAllGames);
    GroupBox settings(&upper, 1302, false, &bottoms);
    settings.JoinGroup(framesRight);
    CheckBox cropBox(&settings, kCrop);
    CheckBox captionBox(&settings, kCaption);
    // The indented rows hold the two options that apply only with a caption; EnableControls greys
    // them when the caption box is off.
    SequenceBox commentRow(&settings);
    SpaceBox commentIndent(&commentRow, 0);
    CheckBox commentBox(&commentRow, kComment);
    SequenceBox toPlayRow(&settings);
    SpaceBox toPlayIndent(&toPlayRow, 0);
    CheckBox toPlayBox(&toPlayRow, kToPlay);
    CheckBox gameInfoBox(&settings, kGameInfo);
    CheckBox coordinatesBox(&settings, kCoordinates);
    GroupBox layoutFrame(&rows, 1301, false, &framesRight);
    StaticBox layoutLabel(&layoutFrame, 1314);
    ComboBox layoutCombo(&layoutFrame, kLayout, 120, 11);
    GroupBox formatFrame(&rows, 1309, false, &framesRight);
    RadioBox eps(&formatFrame, kEps);
    // Each format's file row is indented below its radio button, in step with EnableControls,
    // which enables only the row of the chosen format.
    SequenceBox epsRow(&formatFrame);
    SpaceBox epsIndent(&epsRow, 0);
    EditBox epsEdit(&epsRow, kEpsFile, 212);
    BrowseButtonBox epsBrowse(&epsRow, kEpsBrowse);
    SequenceBox appendRow(&formatFrame);
    SpaceBox appendIndent(&appendRow, 0);
    CheckBox appendBox(&appendRow, kAppendName);
    SpaceBox epsGap(&formatFrame, 3);
    RadioBox pdf(&formatFrame, kPdf);
    SequenceBox pdfRow(&formatFrame);
    SpaceBox pdfIndent(&pdfRow, 0);
    EditBox pdfEdit(&pdfRow, kPdfFile, 212);
    BrowseButtonBox pdfBrowse(&pdfRow, kPdfBrowse);
    SpaceBox pdfGap(&formatFrame, 3);
    CheckBox showBox(&formatFrame, kShowFile);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    ButtonBox more(&buttons, kMore, &bottoms);
    top.DoLayout(true);
}

void ExportDiagramsDialog::FillControls()
{
    if (auto* combo = dynamic_cast<wxComboBox*>(Control(kLayout)))
        FillLayoutCombo(*combo, layoutText);
    // All buttons of both groups are bound, because wx sends the event only for the button that
    // becomes selected and not for the one that is switched off.
    for (int id : {kCurrentPosition, kAllDiagrams, kFindNext, kEps, kPdf})
        OnCommand(id, wxEVT_RADIOBUTTON, "EnableControls", [this] { EnableControls(); });
    OnCommand(kCaption, wxEVT_CHECKBOX, "EnableControls", [this] { EnableControls(); });
    // The label id supplies the description in the chooser's filter; the pattern and the extension
    // belong to the same format.
    OnCommand(kEpsBrowse, wxEVT_BUTTON, "OnBrowse",
              [this] { Browse(kEpsFile, epsFile, 3092, u"*.eps", u"eps"); });
    OnCommand(kPdfBrowse, wxEVT_BUTTON, "OnBrowse",
              [this] { Browse(kPdfFile, pdfFile, 3091, u"*.pdf", u"pdf"); });
    // The advanced settings are stored by their own OK, so cancelling this dialog afterwards does
    // not undo them.
    OnCommand(kMore, wxEVT_BUTTON, "OnMore", [this] {
        ExportMoreDialog more(Owner());
        more.DoModal(Host().ActiveWindow());
    });
}

// Works from the controls' present state and not from the fields, which may lag behind until the
// next exchange.
void ExportDiagramsDialog::EnableControls()
{
    const bool eps = IsOn(Control(kEps));
    for (int id : {kEpsFile, kEpsBrowse, kAppendName})
        EnableDlgItem(*this, id, eps);
    // The game information box goes with the PDF file row, so it is greyed while EPS is chosen.
    for (int id : {kPdfFile, kPdfBrowse, kGameInfo})
        EnableDlgItem(*this, id, !eps);
    // Exporting all games makes sense only for more than the current position and with at least
    // two games: a record with one game keeps the box greyed whichever button is chosen.
    EnableDlgItem(*this, kAllGames, !IsOn(Control(kCurrentPosition)) && Owner().Record().Games().Count() >= 2);
    const bool withCaption = IsOn(Control(kCaption));
    EnableDlgItem(*this, kToPlay, withCaption);
    EnableDlgItem(*this, kComment, withCaption);
}

// A save dialog for the file of editId, starting at the path typed there.
void ExportDiagramsDialog::Browse(int editId, WideString& field, int labelId, const char16_t* pattern,
                                  const char16_t* extension)
{
    // Reads only this edit, so the chooser starts from what the user has typed and not from the
    // value the dialog opened with.
    if (!DoDataExchange(true, editId))
        return;
    FileDialogRequest request;
    request.open = false;
    request.overwritePrompt = true;
    WideString label(labelId);
    // The filter is a description and a pattern, each ended by a tab. With a label of "EPS" and
    // the pattern *.eps it reads "EPS (*.eps)", tab, "*.eps", tab.
    request.filter = std::u16string(label.Data(), static_cast<size_t>(label.Length())) + u" (" + pattern + u")\t" +
                     pattern + u"\t";
    request.defaultExtension = extension;
    request.path = std::u16string(field.Data(), static_cast<size_t>(field.Length()));
    if (!Host().ChooseFile(this, request))
        return;
    field = WideString(request.path.data(), static_cast<int>(request.path.size()));
    // Writes back this one edit only. A full exchange would put old field values over changes the
    // user has made in other controls but not yet confirmed.
    DoDataExchange(false, editId);
}

// Loads the current option values through the two tables, so the sliders and texts need no
// initialisers here.
ExportMoreDialog::ExportMoreDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), boldNumbers(OnOff(Opt::ExportBoldNumbers))
{
    for (const SliderField& slider : kSliders)
        this->*slider.field = GetOption(slider.option);
    for (const TextField& text : kTexts)
        this->*text.field = GetStringOption(text.option);
}

// Covers the check box and the four texts. The sliders are missing on purpose of the design:
// LoadSliders sets them and Apply reads them.
void ExportMoreDialog::Exchange(ExchangeList& list)
{
    list.Check(1923, boldNumbers);
    list.Text(1903, separatorText);
    list.Text(1905, whiteText);
    list.Text(1904, blackText);
    list.Text(1925, moveText);
}

void ExportMoreDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // sliderLefts starts all the sliders at one position, whatever the width of their labels, and
    // edits does the same for the four text fields.
    BoxGroup frames(RightEdge), sliderLefts(LeftEdge), sliderRights(RightEdge), edits(LeftEdge);
    RowsBox rows(&top);
    GroupBox board(&rows, 1926, false, &frames);
    ColsBox lineScale(&board);
    StaticBox thin(&lineScale, 1912, false, &sliderLefts);
    StaticBox thick(&lineScale, 1913, false, &sliderRights);
    SequenceBox linesRow(&board);
    StaticBox linesLabel(&linesRow, 1911);
    SliderBox lines(&linesRow, 1910, 120, &sliderLefts);
    // One slider in the right-hand group is enough: all of them are 120 wide and share a left
    // edge, so their right edges agree, and the end labels of both scales line up with them.
    lines.JoinGroup(sliderRights);
    SequenceBox edgesRow(&board);
    StaticBox edgesLabel(&edgesRow, 1914);
    SliderBox edges(&edgesRow, 1909, 120, &sliderLefts);
    SequenceBox marksRow(&board);
    StaticBox marksLabel(&marksRow, 1915);
    SliderBox marks(&marksRow, 1907, 120, &sliderLefts);
    ColsBox sizeScale(&board);
    StaticBox small(&sizeScale, 1918, false, &sliderLefts);
    StaticBox large(&sizeScale, 1919, false, &sliderRights);
    SequenceBox stonesRow(&board);
    StaticBox stonesLabel(&stonesRow, 1917);
    SliderBox stones(&stonesRow, 1906, 120, &sliderLefts);
    SequenceBox hoshiRow(&board);
    StaticBox hoshiLabel(&hoshiRow, 1916);
    SliderBox hoshi(&hoshiRow, 1908, 120, &sliderLefts);
    CheckBox bold(&board, 1923);
    GroupBox captionFrame(&rows, 1927, false, &frames);
    SequenceBox separatorRow(&captionFrame);
    StaticBox separatorLabel(&separatorRow, 1920);
    EditBox separatorEdit(&separatorRow, 1903, 80, &edits);
    SequenceBox whiteRow(&captionFrame);
    StaticBox whiteLabel(&whiteRow, 1922);
    EditBox whiteEdit(&whiteRow, 1905, 80, &edits);
    SequenceBox blackRow(&captionFrame);
    StaticBox blackLabel(&blackRow, 1921);
    EditBox blackEdit(&blackRow, 1904, 80, &edits);
    SequenceBox moveRow(&captionFrame);
    StaticBox moveLabel(&moveRow, 1924);
    EditBox moveEdit(&moveRow, 1925, 80, &edits);
    ButtonBox defaults(&rows, 1902);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

void ExportMoreDialog::FillControls()
{
    for (const SliderField& slider : kSliders)
        if (auto* control = dynamic_cast<wxSlider*>(Control(slider.control))) {
            // The range has to be in place before LoadSliders sets the values, since a slider
            // cannot show a position outside its range.
            control->SetRange(0, 100);
            control->SetTickFreq(10);
            control->SetPageSize(10);
        }
    LoadSliders();
    OnCommand(1902, wxEVT_BUTTON, "OnDefaults", [this] { OnDefaults(); });
}

// Runs when the dialog is filled and again after the defaults are restored, because DoDataExchange
// does not reach the sliders.
void ExportMoreDialog::LoadSliders()
{
    for (const SliderField& slider : kSliders)
        if (auto* control = dynamic_cast<wxSlider*>(Control(slider.control)))
            control->SetValue(this->*slider.field);
}

// Changes only the fields and the controls. The options are written in Apply, so Cancel after this
// still keeps the stored settings.
void ExportMoreDialog::OnDefaults()
{
    for (const SliderField& slider : kSliders)
        this->*slider.field = GetOptionDefault(slider.option);
    boldNumbers = GetOptionDefault(Opt::ExportBoldNumbers) != 0 ? 1 : 0;
    for (const TextField& text : kTexts) {
        WideString value;
        GetOptionDefaultText(text.option, value);
        // The text form writes each tab as a backslash and a t.
        WideString plain;
        // Turns the two characters back into one tab: the four characters a, backslash, t, b
        // become a, tab, b. The length test keeps a backslash at the very end from reading past
        // the text; it is copied as it stands, as is a backslash before any other character.
        for (int i = 0; i < value.Length(); ++i) {
            if (value[i] == u'\\' && i + 1 < value.Length() && value[i + 1] == u't') {
                plain += u'\t';
                // Skips the t, which belongs to the tab just written.
                ++i;
            } else {
                plain += value[i];
            }
        }
        this->*text.field = plain;
    }
    // Both calls are needed to show the defaults: this one moves the sliders, and the exchange
    // after it updates the check box and the texts.
    LoadSliders();
    DoDataExchange(false);
}

// Takes the slider positions into the fields and then stores everything. The check box and the
// texts are stored from their fields, so the exchange must have read those controls before this
// runs.
bool ExportMoreDialog::Apply()
{
    // A slider that is not found keeps the value its field already has, and that value is stored
    // again.
    for (const SliderField& slider : kSliders)
        if (auto* control = dynamic_cast<wxSlider*>(Control(slider.control)))
            this->*slider.field = control->GetValue();
    for (const SliderField& slider : kSliders)
        SetOption(slider.option, this->*slider.field);
    SetOption(Opt::ExportBoldNumbers, boldNumbers);
    for (const TextField& text : kTexts)
        SetStringOption(text.option, this->*text.field);
    return true;
}
