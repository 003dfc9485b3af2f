// The SGF, Library and Updates pages of the Options sheet.

#include "dialogs/OptionsTabFiles.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/MivorelDialog.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "records/GameContest.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

using namespace BoxLayout;

// Moves three groups of settings between the stored options and the dialog controls, with the page
// members in between. OnInitDialog lays out the controls and loads the members through Fill,
// Exchange ties the members to control ids, and WritePage stores the members. Fill takes the
// reading function as a parameter, so one mapping serves both GetOption on opening and
// GetOptionDefault for the Defaults button. WritePage never looks at the controls, so the members
// must have been read from them beforehand. The free functions translate the file format and the
// encoding, which are stored differently from how the page holds them.
int FileFormatToIndex(int format)
{
    if (format == 3)
        return 0;
    // The round trip is coarser than the option: a stored 2 becomes index 2 and is written as 0,
    // and a stored 5 becomes index 1 and is written as 4, even when the user changes nothing.
    return format < 3 ? 2 : 1;
}

int IndexToFileFormat(int index)
{
    switch (index) {
    case 0: return 3;
    case 1: return 4;
    // Covers index 2 and also an index outside the buttons, such as -1.
    default: return 0;
    }
}

int EncodingTextToCodePage(const WideString& text)
{
    WideString charset = text;
    const int colon = text.ReverseFind(u':');
    if (colon >= 0) {
        // Emptied first, so that a text ending in a colon gives an empty name. SubString takes an
        // inclusive end: in "Unicode: UTF-8" the colon is at 7, so characters 8 to 13 are copied
        // and the blank at 8 is trimmed below.
        charset.Clear();
        if (colon + 1 < text.Length())
            text.SubString(colon + 1, text.Length() - 1, charset);
    }
    charset.TrimLeft();
    return CharsetToCodePage(charset);
}

// --- SGF

void OptionsTabFiles::Fill(int (*value)(int))
{
    m_formatIndex = FileFormatToIndex(value(Opt::FileFormat));
    // A nonzero option is reduced to 1, the value a ticked box stands for.
    m_compressed = value(Opt::WriteCompressed) != 0;
    m_ignoreUnknown = value(Opt::SkipUnknownProps) != 0;
    m_goCoordinates = value(Opt::GoCoordsInFile) != 0;
    m_utf8 = value(Opt::SaveAsUTF8) != 0;
}

void OptionsTabFiles::OnInitDialog()
{
    // The encodings decide how wide the box must be: fill it before the layout.
    WideString name;
    // A default encoding that has no name leaves m_encoding empty as well, further down.
    if (!GetCodePageName(GetOption(Opt::DefaultEncoding), name))
        name.Clear();
    if (auto* combo = dynamic_cast<wxComboBox*>(Control(1472)))
        FillEncodingCombo(*combo, name);
    WrapLabel(*this, 1466, 262);
    {
        // A box takes its parent's address, so the parent has to be declared before its children,
        // and DoLayout has to follow the last box. The inner scope ends the boxes and the surface
        // before the options are loaded.
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox format(&top, 1464, false, &frames);
        RadioBox compatible(&format, 1462);
        RadioBox complete(&format, 1463);
        RadioBox keep(&format, 1461);
        GroupBox properties(&top, 1467, false, &frames);
        CheckBox ignore(&properties, 1468);
        CheckBox compressed(&properties, 1469);
        CheckBox coordinates(&properties, 1465);
        SequenceBox warningRow(&properties);
        SpaceBox indent(&warningRow, 0);
        MultiLineBox warning(&warningRow, 1466, 262);
        SpaceBox below(&properties, 3);
        GroupBox international(&top, 1474, false, &frames);
        CheckBox utf8(&international, 1471);
        SequenceBox encodingRow(&international);
        StaticBox encodingLabel(&encodingRow, 1473);
        ComboBox encoding(&encodingRow, 1472, 164, 40);
        ButtonBox defaults(&top, 1460);
        top.DoLayout(true);
    }
    Fill(GetOption);
    // Fill does not touch the encoding, so it is set here: the bare name first, then the fuller
    // text if a description matches. EncodingTextToCodePage accepts a charset with or without text
    // and a colon before it.
    m_encoding = name;
    WideString description;
    if (!name.IsEmpty() && MatchCodePageName(name, description))
        m_encoding = ShownEncodingText(description);
    BindDefaults(1460);
}

void OptionsTabFiles::OnDefaults()
{
    // The encoding is no default: the box keeps what it shows.
    DoDataExchange(true, 1472);
    Fill(GetOptionDefault);
}

void OptionsTabFiles::Exchange(ExchangeList& list)
{
    list.Radio(1462, m_formatIndex);
    list.Check(1469, m_compressed);
    list.Check(1468, m_ignoreUnknown);
    list.Check(1465, m_goCoordinates);
    list.Check(1471, m_utf8);
    list.Text(1472, m_encoding);
}

void OptionsTabFiles::WritePage()
{
    SetOption(Opt::FileFormat, IndexToFileFormat(m_formatIndex));
    SetOption(Opt::WriteCompressed, m_compressed ? 1 : 0);
    SetOption(Opt::SkipUnknownProps, m_ignoreUnknown ? 1 : 0);
    SetOption(Opt::GoCoordsInFile, m_goCoordinates ? 1 : 0);
    SetOption(Opt::SaveAsUTF8, m_utf8 ? 1 : 0);
    // The text is turned back into a number here; one that names no code page stores 0.
    SetOption(Opt::DefaultEncoding, EncodingTextToCodePage(m_encoding));
}

// --- Library

void OptionsTabLibrary::Fill(int (*value)(int), double maxTime)
{
    m_showTime = value(Opt::LibShowTime) != 0;
    m_swapFuseki = value(Opt::LibSwapColorFuseki) != 0;
    m_swapJoseki = value(Opt::LibSwapColorJoseki) != 0;
    m_showColorSwap = value(Opt::LibShowColorSwap) != 0;
    m_goodBad = value(Opt::LibShowGoodBad) != 0;
    m_useFilter = value(Opt::LibUseFilter) != 0;
    m_highConfidence = value(Opt::LibHighConfidence) != 0;
    m_minRank = value(Opt::LibMinRank);
    // The reading function returns only int, so this value comes separately. Callers must pair the
    // two sources: stored with stored, default with default.
    m_maxTime = maxTime;
}

void OptionsTabLibrary::OnInitDialog()
{
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox positions(&top, 2090, false, &frames);
        CheckBox useFilter(&positions, 2088);
        CheckBox swapFuseki(&positions, 2078);
        CheckBox swapJoseki(&positions, 2079);
        SequenceBox rankRow(&positions);
        StaticBox rankLabel(&rankRow, 2091);
        EditBox rank(&rankRow, 2081, 30);
        StaticBox rankUnit(&rankRow, 2092);
        GroupBox display(&top, 2093, false, &frames);
        CheckBox colorSwap(&display, 2080);
        CheckBox showTime(&display, 2074);
        CheckBox goodBad(&display, 2082);
        SequenceBox confidenceRow(&display);
        SpaceBox indent(&confidenceRow, 0);
        CheckBox confidence(&confidenceRow, 2083);
        GroupBox speed(&top, 2084, false, &frames);
        SequenceBox timeRow(&speed);
        StaticBox timeLabel(&timeRow, 2085);
        EditBox time(&timeRow, 2086, 30);
        StaticBox timeUnit(&timeRow, 2087);
        ButtonBox defaults(&top, 2073);
        top.DoLayout(true);
    }
    Fill(GetOption, GetDoubleOption(Opt::LibMaxTime));
    BindDefaults(2073);
    // A click does not update m_goodBad, so the handler asks the check box itself. A missing
    // control counts as unticked.
    OnCommand(2082, wxEVT_CHECKBOX, "OnGoodBad", [this] {
        auto* goodBad = dynamic_cast<wxCheckBox*>(Control(2082));
        EnableDlgItem(*this, 2083, goodBad && goodBad->GetValue());
    });
}

void OptionsTabLibrary::EnableControls()
{
    // Works from the member, so m_goodBad must be current when this runs.
    EnableDlgItem(*this, 2083, m_goodBad != 0);
}

void OptionsTabLibrary::OnDefaults()
{
    Fill(GetOptionDefault, GetDoubleOptionDefault(Opt::LibMaxTime));
}

void OptionsTabLibrary::Exchange(ExchangeList& list)
{
    list.Check(2074, m_showTime);
    list.Check(2078, m_swapFuseki);
    list.Check(2079, m_swapJoseki);
    list.Check(2080, m_showColorSwap);
    list.Check(2082, m_goodBad);
    list.Check(2088, m_useFilter);
    list.Check(2083, m_highConfidence);
    list.Int(2081, m_minRank, -30, 9);
    list.Double(2086, m_maxTime);
}

void OptionsTabLibrary::WritePage()
{
    const std::pair<int, int> flags[] = {{Opt::LibShowTime, m_showTime},       {Opt::LibSwapColorFuseki, m_swapFuseki},
                                         {Opt::LibSwapColorJoseki, m_swapJoseki}, {Opt::LibShowColorSwap, m_showColorSwap},
                                         {Opt::LibShowGoodBad, m_goodBad},     {Opt::LibUseFilter, m_useFilter},
                                         {Opt::LibHighConfidence, m_highConfidence}};
    // The comparison with the stored values has to come before they are overwritten below.
    bool changed = m_minRank != GetOption(Opt::LibMinRank) || m_maxTime != GetDoubleOption(Opt::LibMaxTime);
    for (const auto& [option, value] : flags) {
        // Compared as yes or no, so a stored 2 and a ticked box count as equal although 1 is then
        // written. The short circuit skips only the comparison; the option is still stored on
        // every pass.
        changed = changed || (value != 0) != (GetOption(option) != 0);
        SetOption(option, value ? 1 : 0);
    }
    SetOption(Opt::LibMinRank, m_minRank);
    SetDoubleOption(Opt::LibMaxTime, 1, m_maxTime);
    // Refreshing comes last, so that the record sees all the new settings, and is skipped when
    // nothing differs.
    if (changed)
        Owner().Record().Refresh();
}

// --- Updates

void OptionsTabUpdates::Fill(int (*value)(int))
{
    m_automatic = value(Opt::UpdateCheckAuto) != 0;
    m_days = value(Opt::UpdateCheckDays);
}

void OptionsTabUpdates::OnInitDialog()
{
    WrapLabel(*this, 2100, 212);
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox check(&top, 2102, false, &frames);
        CheckBox automatic(&check, 2095);
        SequenceBox daysRow(&check);
        SpaceBox indent(&daysRow, 0);
        StaticBox every(&daysRow, 2096);
        EditBox days(&daysRow, 2098, 30);
        StaticBox unit(&daysRow, 2097);
        ButtonBox now(&check, 2099);
        MultiLineBox privacy(&check, 2100, 212);
        ButtonBox defaults(&top, 2101);
        top.DoLayout(true);
    }
    Fill(GetOption);
    BindDefaults(2101);
    OnCommand(2095, wxEVT_CHECKBOX, "OnAutomatic", [this] {
        // EnableControls decides by m_automatic, so the click must reach the member first. The
        // typed number of days is read along with it.
        DoDataExchange(true, 2095);
        DoDataExchange(true, 2098);
        EnableControls();
    });
    OnCommand(2099, wxEVT_BUTTON, "OnCheckNow",
              [this] { ServicesOf(Owner(), m_plainServices).CheckForUpdates(false, true, false); });
}

void OptionsTabUpdates::OnDefaults()
{
    Fill(GetOptionDefault);
    // Has to follow Fill, which has just replaced the m_automatic it reads.
    EnableControls();
}

void OptionsTabUpdates::EnableControls()
{
    // The number box and the labels on both sides of it are switched as one.
    for (int id : {2096, 2098, 2097})
        EnableDlgItem(*this, id, m_automatic != 0);
}

void OptionsTabUpdates::Exchange(ExchangeList& list)
{
    list.Check(2095, m_automatic);
    list.Int(2098, m_days, 1, 30);
}

void OptionsTabUpdates::WritePage()
{
    SetOption(Opt::UpdateCheckAuto, m_automatic ? 1 : 0);
    // Stored even when the automatic check is off, so the interval is still there when it is
    // turned on again.
    SetOption(Opt::UpdateCheckDays, m_days);
}
