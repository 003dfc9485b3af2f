// The Analyze, Engine and Reset pages of the Options sheet.

#include "dialogs/OptionsTabComputer.h"
#include "dialogs/GTPDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/MivorelDialog.h"
#include "dialogs/OptionsTabView.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"

#include <wx/slider.h>

using namespace BoxLayout;

namespace {

// Builds three pages of the Options sheet: thinking times and saved analysis, engine strength, and
// file associations with the full reset. On the first two, Fill copies options into fields, the
// page base moves fields to and from the controls through Exchange, and WritePage stores them once
// OK has found every opened page valid. OnInitDialog must therefore have the fields ready when it
// returns, because the base loads the controls right after it. The Reset page differs: its two
// buttons act at once, without waiting for OK.
constexpr int InformationIcon = 64;
constexpr int ResetQuestion = 599;

// The thinking times: their fields and options in exchange order.
constexpr double MinSeconds = 0.001;
// The limits are seconds while the options hold thousandths, so stored times run from 1 to
// 10000000, which fits an int.
constexpr double MaxSeconds = 10000.0;

// One slider's limits and step. Each row of the table gives eleven stops: 4 to 44 by 4, for
// example, or 200 to 2200 by 200.
struct SliderRange
{
    int id;
    int min;
    int max;
    int step;
};
// Positions are the option values themselves.
constexpr SliderRange Sliders[] = {{1513, 4, 44, 4}, {1514, 2, 22, 2}, {1515, 1, 11, 1}, {1503, 200, 2200, 200}};

} // namespace

// Blocks until the engines dialog closes. Its result is dropped and the page's fields are not
// touched.
void RunGtpEnginesDialog(UserInterface& owner, wxWindow* parent)
{
    // The dialog runs over the active window, which is the sheet.
    (void)parent;
    GTPDialog engines(owner);
    engines.DoModal();
}

// --- Analyze

void OptionsTabComputer::Fill(int (*value)(int))
{
    // The function passed in decides the source: GetOption for the current values,
    // GetOptionDefault for the defaults. Dividing by 1000.0 keeps the fraction, so 1500 gives 1.5
    // seconds where an integer division would give 1.
    m_hintSeconds = static_cast<float>(value(Opt::MSecHint) / 1000.0);
    m_analysisSeconds = static_cast<float>(value(Opt::MSecAnalysis) / 1000.0);
    m_oneMoveSeconds = static_cast<float>(value(Opt::MSecOneMove) / 1000.0);
    m_tacticsSeconds = static_cast<float>(value(Opt::MSecTactics) / 1000.0);
    m_saveScore = value(Opt::SaveScore) != 0;
    m_saveTerritory = value(Opt::SaveTerritory) != 0;
}

void OptionsTabComputer::OnInitDialog()
{
    {
        // The inner block ends the life of the surface and its boxes as soon as the layout is
        // done; DoLayout has to run while all of them still exist.
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        // One group across the four rows keeps the time fields in a column although their labels
        // differ in width.
        BoxGroup edits(LeftEdge);
        GroupBox save(&top, 1768, false, &frames);
        CheckBox score(&save, 1770);
        CheckBox territory(&save, 1775);
        GroupBox times(&top, 1774, false, &frames);
        SequenceBox hintRow(&times);
        StaticBox hintLabel(&hintRow, 1777);
        EditBox hint(&hintRow, 1776, 30, &edits);
        StaticBox hintUnit(&hintRow, 1778);
        SequenceBox analysisRow(&times);
        StaticBox analysisLabel(&analysisRow, 1761);
        EditBox analysis(&analysisRow, 1760, 30, &edits);
        StaticBox analysisUnit(&analysisRow, 1762);
        SequenceBox oneMoveRow(&times);
        StaticBox oneMoveLabel(&oneMoveRow, 1765);
        EditBox oneMove(&oneMoveRow, 1764, 30, &edits);
        StaticBox oneMoveUnit(&oneMoveRow, 1766);
        SequenceBox tacticsRow(&times);
        StaticBox tacticsLabel(&tacticsRow, 1772);
        EditBox tactics(&tacticsRow, 1771, 30, &edits);
        StaticBox tacticsUnit(&tacticsRow, 1773);
        ButtonBox defaults(&top, 1763);
        top.DoLayout(true);
    }
    Fill(GetOption);
    BindDefaults(1763);
}

// Only the fields change here; the handler from BindDefaults then reloads the controls. No option
// is written, so Cancel still drops the defaults.
void OptionsTabComputer::OnDefaults()
{
    Fill(GetOptionDefault);
}

// Serves both directions. A time of 0 lies below MinSeconds, so reading it fails, the range
// message appears and the sheet stays open with no option written.
void OptionsTabComputer::Exchange(ExchangeList& list)
{
    list.Float(1776, m_hintSeconds, MinSeconds, MaxSeconds);
    list.Float(1760, m_analysisSeconds, MinSeconds, MaxSeconds);
    list.Float(1764, m_oneMoveSeconds, MinSeconds, MaxSeconds);
    list.Float(1771, m_tacticsSeconds, MinSeconds, MaxSeconds);
    list.Check(1770, m_saveScore);
    list.Check(1775, m_saveTerritory);
}

void OptionsTabComputer::WritePage()
{
    SetOption(Opt::MSecHint, ThousandthsOf(m_hintSeconds));
    SetOption(Opt::MSecAnalysis, ThousandthsOf(m_analysisSeconds));
    SetOption(Opt::MSecOneMove, ThousandthsOf(m_oneMoveSeconds));
    SetOption(Opt::MSecTactics, ThousandthsOf(m_tacticsSeconds));
    SetOption(Opt::SaveScore, m_saveScore ? 1 : 0);
    SetOption(Opt::SaveTerritory, m_saveTerritory ? 1 : 0);
}

// --- Engine

void OptionsTabMivorel::Fill(int (*value)(int))
{
    m_topLevel = value(Opt::GenTopLevel);
    m_followUp = value(Opt::GenOtherLevel);
    m_local = value(Opt::GenLocal);
    m_tacticalNodes = value(Opt::TacticsNodes);
    m_resign = value(Opt::MivorelResign) != 0;
    m_useLibrary = value(Opt::PlayerUsesLibrary) != 0;
    m_useVeRadiz = value(Opt::UseVeRadiz) != 0;
    m_multiThreading = value(Opt::MultiThreadTactics) != 0;
}

void OptionsTabMivorel::OnInitDialog()
{
    // Wrapped before the layout, to the same width of 212 that the note's box gets below; keep the
    // two numbers equal.
    WrapLabel(*this, 1502, 212);
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        BoxGroup slidersLeft(LeftEdge);
        BoxGroup slidersRight(RightEdge);
        GroupBox others(&top, 1518, false, &frames);
        ButtonBox gtp(&others, 1511);
        GroupBox engine(&top, 1509, false, &frames);
        CheckBox library(&engine, 1506);
        CheckBox resign(&engine, 1519);
        CheckBox threads(&engine, 1520);
        SpaceBox above(&engine, 0);
        MultiLineBox note(&engine, 1502, 212);
        SpaceBox below(&engine, 3);
        ColsBox ends(&engine);
        // The two end labels share the sliders' edge groups, which puts them over the left and
        // right ends of the sliders.
        StaticBox fewer(&ends, 1507, false, &slidersLeft);
        StaticBox more(&ends, 1508, false, &slidersRight);
        // Slider rows are columns: a toolkit's slider is taller than a sequence's line.
        ColsBox topRow(&engine);
        StaticBox topLabel(&topRow, 1516);
        SliderBox topSlider(&topRow, 1513, 120, &slidersLeft);
        // One slider is enough to tie the right edge: the others have the same left edge and the
        // same width of 120.
        topSlider.JoinGroup(slidersRight);
        ColsBox followRow(&engine);
        StaticBox followLabel(&followRow, 1504);
        SliderBox followSlider(&followRow, 1514, 120, &slidersLeft);
        ColsBox localRow(&engine);
        StaticBox localLabel(&localRow, 1505);
        SliderBox localSlider(&localRow, 1515, 120, &slidersLeft);
        ColsBox nodesRow(&engine);
        StaticBox nodesLabel(&nodesRow, 1517);
        SliderBox nodesSlider(&nodesRow, 1503, 120, &slidersLeft);
        ButtonBox defaults(&top, 1501);
        top.DoLayout(true);
    }
    Fill(GetOption);
    // Hidden but still exchanged, so its option passes through the control and is written back on
    // OK.
    if (wxWindow* veRadiz = Control(1512))
        veRadiz->Hide();
    for (const SliderRange& range : Sliders)
        if (auto* slider = dynamic_cast<wxSlider*>(Control(range.id))) {
            // The range has to be set before the base loads the fields: a slider cannot hold a
            // position such as 2200 while its maximum is lower.
            slider->SetRange(range.min, range.max);
            slider->SetPageSize(range.step);
            slider->SetLineSize(range.step);
            slider->SetTickFreq(range.step);
        }
    BindDefaults(1501);
    OnCommand(1511, wxEVT_BUTTON, "OnGtpEngines", [this] { RunGtpEnginesDialog(Owner(), Host().ActiveWindow()); });
}

// This also gives the hidden check box its default, which a later OK stores.
void OptionsTabMivorel::OnDefaults()
{
    Fill(GetOptionDefault);
}

void OptionsTabMivorel::Exchange(ExchangeList& list)
{
    // The levels need no limits here, since the slider ranges set in OnInitDialog already bound
    // them.
    list.Int(1513, m_topLevel);
    list.Int(1514, m_followUp);
    list.Int(1515, m_local);
    list.Int(1503, m_tacticalNodes);
    list.Check(1519, m_resign);
    list.Check(1506, m_useLibrary);
    list.Check(1512, m_useVeRadiz);
    list.Check(1520, m_multiThreading);
}

void OptionsTabMivorel::WritePage()
{
    SetOption(Opt::GenTopLevel, m_topLevel);
    SetOption(Opt::GenOtherLevel, m_followUp);
    SetOption(Opt::GenLocal, m_local);
    SetOption(Opt::TacticsNodes, m_tacticalNodes);
    SetOption(Opt::MivorelResign, m_resign ? 1 : 0);
    SetOption(Opt::PlayerUsesLibrary, m_useLibrary ? 1 : 0);
    SetOption(Opt::UseVeRadiz, m_useVeRadiz ? 1 : 0);
    SetOption(Opt::MultiThreadTactics, m_multiThreading ? 1 : 0);
}

// --- Reset

void OptionsTabReset::OnInitDialog()
{
    WrapLabel(*this, 1143, 212);
    WrapLabel(*this, 1146, 212);
    {
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, false);
        BoxGroup frames(RightEdge);
        GroupBox associations(&top, 1142, false, &frames);
        MultiLineBox associateNote(&associations, 1143, 212);
        CheckBox go(&associations, 1141);
        CheckBox ugf(&associations, 1144);
        ButtonBox associate(&associations, 1140);
        GroupBox reset(&top, 1147, false, &frames);
        MultiLineBox resetNote(&reset, 1146, 212);
        ButtonBox restore(&reset, 1145);
        top.DoLayout(true);
    }
    // Both boxes start ticked each time the page is made; the ticks come from no option and serve
    // only the Associate button.
    m_associateGo = 1;
    m_associateUgf = 1;
    OnCommand(1140, wxEVT_BUTTON, "OnAssociate", [this] { OnAssociate(); });
    OnCommand(1145, wxEVT_BUTTON, "OnRestoreDefaults", [this] { OnRestoreDefaults(); });
}

void OptionsTabReset::Exchange(ExchangeList& list)
{
    list.Check(1141, m_associateGo);
    list.Check(1144, m_associateUgf);
}

void OptionsTabReset::OnAssociate()
{
    // Brings the current ticks into the fields, which otherwise still hold the values from the
    // last exchange.
    DoDataExchange(true);
    // An owner without these services gets the plain ones, whose answer is false, so the error
    // message is shown.
    if (ServicesOf(Owner(), m_plainServices).AssociateFileTypes(m_associateGo != 0, m_associateUgf != 0))
        Host().ShowMessageOver(Sheet(), WideString(525), InformationIcon);
    else
        Host().ShowMessageOver(Sheet(), WideString(500), MsgBox::ErrorIcon);
}

// The reset takes effect at once and Cancel does not undo it. Afterwards OK writes no page at all,
// not even edits made after the reset, until the sheet is opened anew.
void OptionsTabReset::OnRestoreDefaults()
{
    // Every setting goes, engines and servers too: ask first.
    if (Host().ShowMessageOver(Sheet(), WideString(ResetQuestion), MsgBox::YesNoQuestion) != MsgBox::Yes)
        return;
    if (Options* options = GetOptionsObject())
        options->ResetAll();
    // The pages shown hold the old values: OK must not write them over the reset.
    if (Sheet())
        Sheet()->ForgetPages();
    Host().ShowMessageOver(Sheet(), WideString(524), InformationIcon);
}
