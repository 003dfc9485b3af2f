/*
 * Changes how the next moves are marked, runs guessing on top of that, exports the games list and
 * sets hotspots on slow moves. The markup style is a set of bits read from the GameRecord;
 * ShowNextMoveCmd changes it and copies it to the options and the game's root. GuessNextMoveCmd
 * switches the mode first and then performs a ShowNextMoveCmd to hide or show the moves.
 */
#include "commands/StudyCommands.h"

#include <memory>

#include "commands/AnnotationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"
#include "records/Property.h"

namespace {

// Markup style bits.
constexpr int Alternate = 1, NoAutoMarkup = 2, Uppercase = 4;

void EndGuessingAndSolving(UserInterface& ui)
{
    ui.SetGuessing(false);
    ui.SetSolvingProblems(false);
}

// One hotspot on the move along the line from start that used the most time and has none;
// false when no move used any time.
bool MarkLongestMove(Node start)
{
    Node best;
    int longest = 0;
    for (Node n = start; n; n = n.FirstChild())
    {
        Node parent = n.Parent();
        if (!n.HasMove() || n.HasProp(Prop::HO) || !parent)
            continue;
        const int colour = n.GetMoveColor();
        const TimeLeft before = ReadTimeLeftProps(&parent);
        const TimeLeft after = ReadTimeLeftProps(&n);
        // The mover's clock before and after: 300 left, then 240, gives 60 used. A clock that rose
        // or stood still gives zero or less and is passed over; of equal times the earlier move
        // wins.
        const int used = colour == 2 ? before.white - after.white : before.black - after.black;
        if (used > longest)
        {
            best = n;
            longest = used;
        }
    }
    if (!best)
        return false;
    GameChangeGuard guard(best);
    std::unique_ptr<Property> hotspot(Property::Create(Prop::HO));
    // The node owns the property once AddProp succeeds; until then the unique_ptr frees it.
    if (hotspot && best.AddProp(hotspot.get()))
        hotspot.release();
    return true;
}

} // namespace

// --- ShowNextMoveCmd

bool ShowNextMoveCmd::Perform()
{
    UserInterface& ui = *m_owner;
    const int current = ui.Record().GetMarkupFlags();
    int style = current;
    switch (m_mode)
    {
    case 1:
        // The other bits stay, so a later toggle brings the old style back: 4 becomes 6, then 4
        // again.
        style |= NoAutoMarkup;
        break;
    case 2:
        EndGuessingAndSolving(ui);
        style = 0;
        break;
    case 3:
        style = Alternate | Uppercase;
        break;
    default:
        if (ui.IsGuessingOrSolving())
            EndGuessingAndSolving(ui);
        // The toggle leaves the alternate style alone: 5 stays 5 and the command returns below
        // without storing anything, though guessing and solving have ended by then.
        if (!(current & Alternate))
            style ^= NoAutoMarkup;
        break;
    }
    if (style == current)
        return true;
    ui.SetMarkupStyle(style);
    SetOption(Opt::AutoMarkup, (style & NoAutoMarkup) ? 0 : 1);
    SetOption(Opt::MarkupAlternate, style & Alternate);
    SetOption(Opt::MarkupUppercase, (style & Uppercase) ? 1 : 0);
    // The file counts as changed only if StoreMarkupStyle returns true and the SaveMarkup option
    // is on.
    if (Node node = ui.GetCurrentGame())
        if (StoreMarkupStyle(node.Root(), style) && GetOption(Opt::SaveMarkup))
            ui.SetFileModified(true);
    OptionsCmd options(&ui);
    ui.Perform(options);
    ui.RefreshFindCriteria();
    return true;
}

bool ShowNextMoveCmd::IsChecked()
{
    const int style = m_owner->Record().GetMarkupFlags();
    const bool markupOn = (style & NoAutoMarkup) == 0;
    switch (m_mode)
    {
    case 1:
        return !markupOn;
    case 2:
        return markupOn && !(style & Alternate);
    case 3:
        return markupOn && (style & Alternate);
    default:
        return markupOn;
    }
}

// --- GuessNextMoveCmd

namespace {

// The marks of the wrong, near and early guesses belong to guessing: leaving it takes them off
// the nodes of the current game, so that no cross stays on the board. Which moves were guessed
// right stays for the statistics.
void ClearGuessMarks(UserInterface& ui)
{
    Node current = ui.GetCurrentGame();
    if (!current)
        return;
    GameRecord& record = ui.Record();
    for (GamesNodeIterator it(record.Games(), record.GetGameIndex(), current.Root(), Direction::NextPreorder, false, false);
         it.More(); it.Next())
        for (int mark : {233, 234, 235})
            it.Current().DeleteProp(mark);
}

} // namespace

bool GuessNextMoveCmd::Perform()
{
    UserInterface& ui = *m_owner;
    const bool on = !ui.IsGuessing();
    ui.SetGuessing(on);
    if (!on)
        ClearGuessMarks(ui);
    // The alternate style is kept while guessing, so there is nothing to hide now or to show again
    // later.
    if (ui.Record().GetMarkupFlags() & Alternate)
        return true;
    if (on)
    {
        // Mode 1 does not call EndGuessingAndSolving, so the guessing just switched on survives.
        ShowNextMoveCmd hide(&ui, 1);
        ui.Perform(hide);
    }
    else if (ui.VariationLettersShown())
    {
        // Modes 2 and 3 set the style to fixed bits, 0 or 5; no earlier style is saved for this
        // moment.
        ShowNextMoveCmd show(&ui, ui.SiblingVariations() ? 3 : 2);
        ui.Perform(show);
    }
    return true;
}

bool GuessNextMoveCmd::IsChecked()
{
    return m_owner->IsGuessing();
}

// --- ResetGuessCmd

bool ResetGuessCmd::Perform()
{
    for (int option : {Opt::GuessRight, Opt::GuessWrong, Opt::GuessNear, Opt::GuessSoon})
        SetOption(option, 0);
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return true;
    GameRecord& record = m_owner->Record();
    // Mark 236, which ClearGuessMarks leaves in place, goes here too, as the counters have just
    // been zeroed.
    for (GamesNodeIterator it(record.Games(), record.GetGameIndex(), current.Root(), Direction::NextPreorder, true, false);
         it.More(); it.Next())
        for (int mark : {233, 234, 235, 236})
            it.Current().DeleteProp(mark);
    return true;
}

// --- WriteStatisticsCmd

bool WriteStatisticsCmd::Perform()
{
    CellList roots;
    GamesArray& games = m_owner->Record().Games();
    for (int i = 0; i < games.ShownCount(); ++i)
        roots.Append(games.At(i).Root().Handle());
    m_owner->ExportGameList(roots, m_path);
    if (m_open)
        m_owner->OpenDocument(m_path);
    return true;
}

// --- MarkLongestMovesCmd

bool MarkLongestMovesCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    if (!current)
        return false;
    bool changed = ClearCheckmarksAlongLine(current);
    WideString count;
    count.AppendInt(m_count);
    bool failed = false;
    // Each pass scans the first-child line from the root again and skips the hotspots set before.
    // With m_count 3 and only two moves that used time, the third pass fails: both hotspots stay,
    // message 593 carries 3, the file is marked modified and the command returns false.
    for (int step = 0; step < m_count && !failed; ++step)
    {
        if (MarkLongestMove(current.Root()))
            changed = true;
        else
            failed = true;
    }
    PostError(failed ? PendingError(593, count, PendingError::Error) : PendingError(592, count, PendingError::Information),
              true);
    if (changed)
        m_owner->SetFileModified(true);
    return !failed;
}
