/*
 * Copies the search choices between the option store and plain fields, and keeps a table of slots
 * that remembers which of them changed. Load and Save use the same option keys, so both must be
 * edited together. The slot table does not touch the options: Set and Clear skip calls that alter
 * nothing and hand real changes to MarkChanged, and SetChanged writes a slot's flag directly.
 */
#include "records/FindSettings.h"

#include "foundation/Options.h"

void FindSettings::Load()
{
    propertyNumber = GetOption(Opt::FindPropID);
    text = GetStringOption(Opt::FindString);
    caseSensitive = static_cast<uint8_t>(GetOption(Opt::CaseSensitive));
    matchEmphasis = static_cast<uint8_t>(GetOption(Opt::MatchEmphasis));
    findDouble = static_cast<uint8_t>(GetOption(Opt::FindDouble));
    moveAnnotationNext = static_cast<uint8_t>(GetOption(Opt::FindMoveAnnoNext));
    rightMove = static_cast<uint8_t>(GetOption(Opt::FindRightMove));
    wrongMove = static_cast<uint8_t>(GetOption(Opt::FindWrongMove));
    // The marks the text search looks for after a move: '~' wrong, '$' right.
    if (wrongMove && !text.EndsWith(u"~"))
        text += u'~';
    if (rightMove && !text.EndsWith(u"$"))
        text += u'$';
}

void FindSettings::Save() const
{
    SetOption(Opt::FindPropID, propertyNumber);
    SetStringOption(Opt::FindString, text);
    SetOption(Opt::CaseSensitive, caseSensitive);
    SetOption(Opt::MatchEmphasis, matchEmphasis);
    SetOption(Opt::FindDouble, findDouble);
    SetOption(Opt::FindMoveAnnoNext, moveAnnotationNext);
    SetOption(Opt::FindRightMove, rightMove);
    SetOption(Opt::FindWrongMove, wrongMove);
}

void SearchScope::Load()
{
    mainLineOnly = static_cast<uint8_t>(GetOption(Opt::FindOnMainLine));
    variationsOnly = static_cast<uint8_t>(GetOption(Opt::FindInVariations));
    variationsFirst = static_cast<uint8_t>(GetOption(Opt::FindBranchFirst));
    allGames = static_cast<uint8_t>(GetOption(Opt::FindAllGames));
    moveRangeOn = static_cast<uint8_t>(GetOption(Opt::FindInRange));
    firstMove = GetOption(Opt::FindFromNumber);
    lastMove = GetOption(Opt::FindToNumber);
}

void SearchScope::Save() const
{
    SetOption(Opt::FindOnMainLine, mainLineOnly);
    SetOption(Opt::FindInVariations, variationsOnly);
    SetOption(Opt::FindBranchFirst, variationsFirst);
    SetOption(Opt::FindAllGames, allGames);
    SetOption(Opt::FindInRange, moveRangeOn);
    SetOption(Opt::FindFromNumber, firstMove);
    SetOption(Opt::FindToNumber, lastMove);
}

void MarkerTable::Reset()
{
    for (Slot& slot : m_slots)
        slot = Slot{0, 0, 1};
    count = 0;
    second = 0;
}

// Flags the slot before as well: a change of slot 5 flags 5 and 4, one of slot 0 only itself. The
// index is not tested here, so callers check it first.
void MarkerTable::MarkChanged(int slot)
{
    m_slots[slot].changed = 1;
    if (slot > 0)
        m_slots[slot - 1].changed = 1;
}

void MarkerTable::Set(int slot, int32_t value)
{
    if (slot < 0 || slot >= Slots)
        return;
    Slot& s = m_slots[slot];
    // Clear leaves the old value in the slot, so the value alone cannot tell: setting 7 again
    // after a Clear is still a change.
    if (s.set && s.value == value)
        return;
    s.set = 1;
    s.value = value;
    MarkChanged(slot);
}

void MarkerTable::Clear(int slot)
{
    if (slot < 0 || slot >= Slots || !m_slots[slot].set)
        return;
    m_slots[slot].set = 0;
    MarkChanged(slot);
}

// Goes through Clear, so slots already empty raise no change flags, whereas Reset overwrites every
// slot.
void MarkerTable::ClearAll()
{
    for (int slot = 0; slot < Slots; ++slot)
        Clear(slot);
    count = 0;
    second = 0;
}

// Unlike MarkChanged, leaves the slot before alone.
void MarkerTable::SetChanged(int slot, bool changed)
{
    if (slot >= 0 && slot < Slots)
        m_slots[slot].changed = changed ? 1 : 0;
}
