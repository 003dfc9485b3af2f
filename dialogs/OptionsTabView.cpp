// The View, General and Edit pages of the Options sheet.

#include "dialogs/OptionsTabView.h"

#include "commands/UserInterface.h"
#include "dialogs/MivorelDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <wx/combobox.h>

#include <cmath>

using namespace BoxLayout;

namespace {

// Moves three more groups of settings between the stored options and the dialog controls, using
// page members as the middle step. Fill loads them from the stored or the default values, Exchange
// links them to control ids, and WritePage stores them once they have been read back from the
// controls. Values shown with decimals are kept as whole thousandths, and star-point counts are
// edited as text, so helpers convert both on the way. The first page also compares old and new
// values before storing, to lay out the panes or redraw the board only when needed. The settings
// file path is loaded apart from Fill, because Defaults leaves it alone.
WideString Decimal(int value)
{
    WideString text;
    text.AppendInt(value);
    return text;
}

} // namespace

int ThousandthsOf(float value)
{
    // A float holds the 6 digits typed only nearly (0.7 is 0.69999999): the thousandths are
    // taken of the number as shown, so that 0.7 stores 700, not 699.
    double shown = value;
    // The value goes through its own text form to lose the float's error. Before that, shown holds
    // the plain value, so it is never uninitialized.
    ParseDialogFloat(FormatDialogFloat(value, 6), shown);
    return static_cast<int>(std::trunc(shown * 1000.0));
}

WideString ContainingFolder(const WideString& path)
{
    // The later of the two separators wins, so mixed paths work: in "C:/games\a.xml" they are at 2
    // and 8, and the folder is "C:/games".
    const int separator = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    WideString folder;
    if (separator < 0 || separator == path.Length() - 1)
        return folder;
    // For a file directly under the root, such as "/a.xml", cutting before the separator would
    // leave nothing, so the separator itself is returned.
    if (separator == 0)
        return WideString(path[0]);
    // The end index is inclusive, so the folder comes back without its trailing separator.
    path.SubString(0, separator - 1, folder);
    return folder;
}

bool ReadStarPointCount(const WideString& text, int& value)
{
    int pos = 0;
    while (pos < text.Length() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag.
    if (pos < text.Length() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    // At least one digit must follow: an empty text, "-" or "x4" fails here and leaves value
    // untouched.
    if (pos >= text.Length() || text[pos] < u'0' || text[pos] > u'9')
        return false;
    // Capped at 2^31 after each digit, so a very long number cannot overflow: the largest
    // intermediate result is about ten times that, well within 64 bits. Reading stops at the first
    // other character, so "9 stones" gives 9.
    long long number = 0;
    for (; pos < text.Length() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        number = std::min<long long>(number * 10 + (text[pos] - u'0'), 1LL << 31);
    // The cap lies one above the largest int, so a huge positive number becomes 2147483647, while
    // a huge negative one reaches exactly INT32_MIN.
    value = static_cast<int>(std::clamp<long long>(negative ? -number : number, INT32_MIN, INT32_MAX));
    return true;
}

// --- View

void OptionsTabView::Fill(int (*value)(int))
{
    m_colorblind = value(Opt::ShowColorblind) != 0;
    m_boardOnLeft = value(Opt::BoardOnLeft) != 0;
    m_portrait = value(Opt::PortraitAuto) != 0;
    m_wideScreen = value(Opt::WideScreenAuto) != 0;
    // Used directly as the index of the chosen radio button, without translation.
    m_lineBreaks = value(Opt::LineBreakStyle);
    // Kept as text because the combo boxes are exchanged as text; WritePage turns it back into a
    // number.
    m_hoshi9 = Decimal(value(Opt::HoshiOn9x9));
    m_hoshi13 = Decimal(value(Opt::HoshiOn13x13));
}

void OptionsTabView::OnInitDialog()
{
    // The hidden box gets no place in the layout below, but Exchange still carries its value, so
    // the control has to stay in the dialog.
    if (wxWindow* wideScreen = Control(1418))
        wideScreen->Hide();
    // The choices are added before the layout is built. They do not limit what WritePage accepts,
    // which reads the text and not a list position.
    for (int id : {1411, 1412})
        if (auto* combo = dynamic_cast<wxComboBox*>(Control(id)))
            for (const char* count : {"4", "5", "9"})
                combo->Append(count);
    {
        // Boxes refer to their parents by address, so parents are declared first and DoLayout runs
        // once the whole tree stands.
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox layout(&top, 1415, false, &frames);
        CheckBox boardOnLeft(&layout, 1416);
        CheckBox portrait(&layout, 1417);
        GroupBox special(&top, 1403, false, &frames);
        CheckBox colorblind(&special, 1400);
        GroupBox lineBreaks(&top, 1405, false, &frames);
        StaticBox lineBreakLabel(&lineBreaks, 1406);
        RadioBox escape(&lineBreaks, 1407);
        RadioBox spaces(&lineBreaks, 1408);
        RadioBox single(&lineBreaks, 1409);
        GroupBox hoshi(&top, 1410, false, &frames);
        SequenceBox hoshiRow(&hoshi);
        StaticBox label9(&hoshiRow, 1413);
        ComboBox combo9(&hoshiRow, 1411, 30, 3);
        SpaceBox gap(&hoshiRow, 0);
        StaticBox label13(&hoshiRow, 1414);
        ComboBox combo13(&hoshiRow, 1412, 30, 3);
        ButtonBox defaults(&top, 1401);
        top.DoLayout(true);
    }
    Fill(GetOption);
    BindDefaults(1401);
}

void OptionsTabView::OnDefaults()
{
    Fill(GetOptionDefault);
}

void OptionsTabView::Exchange(ExchangeList& list)
{
    list.Check(1400, m_colorblind);
    list.Check(1416, m_boardOnLeft);
    list.Check(1417, m_portrait);
    list.Check(1418, m_wideScreen);
    list.Radio(1407, m_lineBreaks);
    list.Text(1411, m_hoshi9);
    list.Text(1412, m_hoshi13);
}

void OptionsTabView::WritePage()
{
    // Worked out before the options are overwritten, since afterwards old and new would be equal.
    // Only these three settings ask for a new pane layout.
    const bool relayout = m_boardOnLeft != (GetOption(Opt::BoardOnLeft) != 0) ||
                          m_portrait != (GetOption(Opt::PortraitAuto) != 0) ||
                          m_wideScreen != (GetOption(Opt::WideScreenAuto) != 0);
    SetOption(Opt::ShowColorblind, m_colorblind ? 1 : 0);
    SetOption(Opt::BoardOnLeft, m_boardOnLeft ? 1 : 0);
    SetOption(Opt::PortraitAuto, m_portrait ? 1 : 0);
    SetOption(Opt::WideScreenAuto, m_wideScreen ? 1 : 0);
    SetOption(Opt::LineBreakStyle, m_lineBreaks);
    bool redraw = false;
    const std::pair<const WideString*, int> starPoints[] = {{&m_hoshi9, Opt::HoshiOn9x9},
                                                            {&m_hoshi13, Opt::HoshiOn13x13}};
    for (const auto& [text, option] : starPoints) {
        int count = 0;
        // A text without a leading number leaves the stored count as it is, with no message from
        // here. The order of the tests matters: count is meaningful only after a successful read.
        if (ReadStarPointCount(*text, count) && count != GetOption(option)) {
            SetOption(option, count);
            redraw = true;
        }
    }
    // Both updates wait until every option of the page is stored, so they work with the complete
    // new set.
    if (relayout)
        Owner().LayoutPanes();
    if (redraw)
        Owner().RefreshBoard(true);
}

// --- General

void OptionsTabGeneral::Fill(int (*value)(int))
{
    m_computeOppTime = value(Opt::ComputeOppTime) != 0;
    m_beep = value(Opt::BeepAfterComputerMove) != 0;
    m_saveEachMove = value(Opt::SaveEachMove) != 0;
    m_stayOnMainLine = value(Opt::MainLineComputerMove) != 0;
    m_showEndOfGame = value(Opt::ShowEndOfGame) != 0;
    // Stored in milliseconds and shown in seconds: 1500 appears as 1.5.
    m_overheadSeconds = static_cast<float>(value(Opt::MSecOverhead) / 1000.0);
    m_port = value(Opt::ModemPort);
}

void OptionsTabGeneral::OnInitDialog()
{
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        // A second alignment group, shared by the two buttons of the startup frame and separate
        // from the one for the frames.
        BoxGroup buttons(RightEdge);
        GroupBox startup(&top, 1442, false, &frames);
        // Rows with a button are columns: a toolkit's button is taller than a sequence's line.
        ColsBox fileLabelRow(&startup);
        StaticBox fileLabel(&fileLabelRow, 1444);
        ButtonBox openFolder(&fileLabelRow, 1448, &buttons);
        SequenceBox fileRow(&startup);
        EditBox file(&fileRow, 1445, 262);
        BrowseButtonBox browse(&fileRow, 1446, &buttons);
        CheckBox endOfGame(&startup, 1447);
        GroupBox computer(&top, 1431, false, &frames);
        CheckBox oppTime(&computer, 1438);
        CheckBox beep(&computer, 1430);
        CheckBox saveEach(&computer, 1441);
        CheckBox mainLine(&computer, 1443);
        SequenceBox overheadRow(&computer);
        StaticBox overheadLabel(&overheadRow, 1436);
        EditBox overhead(&overheadRow, 1439, 30);
        StaticBox seconds(&overheadRow, 1437);
        GroupBox serial(&top, 1435, false, &frames);
        SequenceBox portRow(&serial);
        StaticBox portLabel(&portRow, 1434);
        EditBox port(&portRow, 1433, 30);
        ButtonBox defaults(&top, 1432);
        top.DoLayout(true);
    }
    Fill(GetOption);
    // A string option cannot come through Fill, whose reading function returns int.
    CopyStringOption(Opt::SettingsFile, m_settingsFile);
    BindDefaults(1432);
    OnCommand(1446, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(); });
    OnCommand(1448, wxEVT_BUTTON, "OnOpenFolder", [this] { OnOpenFolder(); });
}

void OptionsTabGeneral::OnDefaults()
{
    // The settings file is no default: the field keeps what it shows.
    DoDataExchange(true, 1445);
    // Replaces the other members, so unsaved edits to them are dropped.
    Fill(GetOptionDefault);
}

void OptionsTabGeneral::Exchange(ExchangeList& list)
{
    list.Check(1438, m_computeOppTime);
    list.Check(1430, m_beep);
    list.Check(1441, m_saveEachMove);
    list.Check(1443, m_stayOnMainLine);
    list.Check(1447, m_showEndOfGame);
    // The limits are in seconds, so the option receives 0 to 60000 from this field.
    list.Float(1439, m_overheadSeconds, 0.0, 60.0);
    list.Int(1433, m_port, 1, 9);
    list.Text(1445, m_settingsFile);
}

void OptionsTabGeneral::OnBrowse()
{
    // Picks up a path typed but not yet saved, so the file dialog is handed what the field shows.
    DoDataExchange(true, 1445);
    WideString filter(3259);
    filter += u" (*.xml)\t*.xml;\t";
    // The dialog works on a copy; if it returns false, m_settingsFile and the field stay as they
    // were.
    WideString path = m_settingsFile;
    int filterIndex = 0;
    if (ServicesOf(Owner(), m_plainServices)
            .RunFileDialog(this, WideString(u"xml"), filter, path, filterIndex, false, false)) {
        m_settingsFile = path;
        // Only this field is written back, which keeps unsaved edits in the other controls. The
        // option itself changes only in WritePage.
        DoDataExchange(false, 1445);
    }
}

void OptionsTabGeneral::OnOpenFolder()
{
    // The folder is taken from the path now in the field, which may differ from the stored one.
    DoDataExchange(true, 1445);
    const WideString folder = ContainingFolder(m_settingsFile);
    // A bare file name or a path ending in a separator has no folder to open, so the button then
    // does nothing.
    if (!folder.IsEmpty())
        Owner().OpenDocument(folder);
}

void OptionsTabGeneral::WritePage()
{
    SetOption(Opt::ComputeOppTime, m_computeOppTime ? 1 : 0);
    SetOption(Opt::BeepAfterComputerMove, m_beep ? 1 : 0);
    SetOption(Opt::SaveEachMove, m_saveEachMove ? 1 : 0);
    SetOption(Opt::MainLineComputerMove, m_stayOnMainLine ? 1 : 0);
    SetOption(Opt::ShowEndOfGame, m_showEndOfGame ? 1 : 0);
    SetOption(Opt::MSecOverhead, ThousandthsOf(m_overheadSeconds));
    SetOption(Opt::ModemPort, m_port);
    SetStringOption(Opt::SettingsFile, m_settingsFile);
}

// --- Edit

void OptionsTabEdit::Fill(int (*value)(int))
{
    m_uniqueMarkups = value(Opt::EnforceUniqueMarkups) != 0;
    m_zeroLibBlocks = value(Opt::ShowZeroLibBlocks) != 0;
    m_expandGameInfo = value(Opt::AutoExpandGameInfo) != 0;
    m_convertLabels = value(Opt::ConvertLabels) != 0;
    m_ghostStones = value(Opt::EditLabelsShowStones) != 0;
    m_wikiCopy = value(Opt::CopyAsWiki) != 0;
    // Stored as thousandths: 350 is shown as 0.35.
    m_moyoValue = static_cast<float>(value(Opt::MoyoValue) / 1000.0);
}

void OptionsTabEdit::OnInitDialog()
{
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox board(&top, 1571, false, &frames);
        CheckBox unique(&board, 1574);
        CheckBox zeroLib(&board, 1578);
        GroupBox copy(&top, 1582, false, &frames);
        CheckBox wiki(&copy, 1583);
        GroupBox dialogs(&top, 1573, false, &frames);
        CheckBox expand(&dialogs, 1570);
        GroupBox territory(&top, 1577, false, &frames);
        SequenceBox moyoRow(&territory);
        StaticBox moyoLabel(&moyoRow, 1576);
        EditBox moyo(&moyoRow, 1575, 30);
        GroupBox labels(&top, 1579, false, &frames);
        CheckBox convert(&labels, 1580);
        CheckBox ghost(&labels, 1581);
        ButtonBox defaults(&top, 1572);
        top.DoLayout(true);
    }
    // Loaded after the layout; this page has no choice lists to fill beforehand.
    Fill(GetOption);
    BindDefaults(1572);
}

void OptionsTabEdit::OnDefaults()
{
    Fill(GetOptionDefault);
}

void OptionsTabEdit::Exchange(ExchangeList& list)
{
    list.Check(1574, m_uniqueMarkups);
    list.Check(1578, m_zeroLibBlocks);
    list.Check(1570, m_expandGameInfo);
    list.Check(1580, m_convertLabels);
    list.Check(1581, m_ghostStones);
    list.Check(1583, m_wikiCopy);
    // With these limits the stored value lies between 0 and 1000.
    list.Float(1575, m_moyoValue, 0.0, 1.0);
}

void OptionsTabEdit::WritePage()
{
    SetOption(Opt::EnforceUniqueMarkups, m_uniqueMarkups ? 1 : 0);
    SetOption(Opt::ShowZeroLibBlocks, m_zeroLibBlocks ? 1 : 0);
    SetOption(Opt::AutoExpandGameInfo, m_expandGameInfo ? 1 : 0);
    SetOption(Opt::ConvertLabels, m_convertLabels ? 1 : 0);
    SetOption(Opt::EditLabelsShowStones, m_ghostStones ? 1 : 0);
    SetOption(Opt::CopyAsWiki, m_wikiCopy ? 1 : 0);
    // Goes through ThousandthsOf because a plain cast of the float product could lose one: 0.7
    // must be stored as 700.
    SetOption(Opt::MoyoValue, ThousandthsOf(m_moyoValue));
}
