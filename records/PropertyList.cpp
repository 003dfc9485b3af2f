// The property list of a node and the slot table that lets a 32-bit list hold owned objects.
#include "records/Property.h"
#include "records/PropertyValues.h"

#include <vector>

#include "foundation/Failure.h"

namespace {

// Object pointers by slot; slot 0 is never used. Free slots chain through their entries
// (stored as the next free slot number in a parallel array).
struct SlotTable
{
    // Both arrays grow together and are indexed by slot. The entry for slot 0 is a placeholder,
    // which lets 0 mean "no slot" in results and "end" in the free chain.
    std::vector<Property*> objects{nullptr};
    std::vector<uint32_t> nextFree{0};
    uint32_t freeHead = 0;
};

SlotTable g_slots;

// Keeps slot numbers within 32 bits, so the cast in TakeSlot loses nothing.
constexpr uint32_t MaxSlots = 0xFFFFFFF0u;

// Reuses the slot freed last: after GiveSlot(5) and GiveSlot(3) the next calls return 3, then 5. A
// result of 0 means the table is full, and the object is still the caller's to deal with.
uint32_t TakeSlot(Property* object)
{
    SlotTable& t = g_slots;
    if (t.freeHead != 0)
    {
        uint32_t slot = t.freeHead;
        t.freeHead = t.nextFree[slot];
        t.objects[slot] = object;
        return slot;
    }
    if (t.objects.size() >= MaxSlots)
        return 0;
    t.objects.push_back(object);
    t.nextFree.push_back(0);
    return static_cast<uint32_t>(t.objects.size() - 1);
}

// Frees the slot but not the object. The slot must be in use: giving it back twice would make it
// its own successor, and two objects could then receive the same slot.
void GiveSlot(uint32_t slot)
{
    SlotTable& t = g_slots;
    t.objects[slot] = nullptr;
    t.nextFree[slot] = t.freeHead;
    t.freeHead = slot;
}

inline Property* SlotObject(uint32_t slot) { return g_slots.objects[slot]; }

} // namespace

Property* PropertyList::Iterator::operator*() const { return SlotObject(*m_it); }

PropertyList& PropertyList::operator=(PropertyList&& other) noexcept
{
    // Without this test a self-assignment would delete the very objects it is meant to keep.
    if (this != &other)
    {
        // The old objects go first, since overwriting m_slots would lose the only record of their
        // slots.
        Release();
        m_slots = std::move(other.m_slots);
    }
    return *this;
}

// Compares addresses and does not touch the object itself, so a pointer from elsewhere is simply
// not found.
uint32_t PropertyList::SlotOf(const Property* object) const
{
    for (uint32_t slot : m_slots)
        if (SlotObject(slot) == object)
            return slot;
    return 0;
}

bool PropertyList::Contains(const Property* object) const { return object && SlotOf(object) != 0; }

Property* PropertyList::Find(int number) const
{
    // Number may be a header, in which case the first member of its group in list order is
    // returned.
    for (uint32_t slot : m_slots)
        if (SlotObject(slot)->Matches(number))
            return SlotObject(slot);
    return nullptr;
}

bool PropertyList::IsOnly(int number) const
{
    return m_slots.IsSingle() && SlotObject(m_slots.First())->Matches(number);
}

bool PropertyList::Detach(Property* object)
{
    uint32_t slot = SlotOf(object);
    if (slot == 0)
        return false;
    // The slot leaves the list before it returns to the table, where another list may take it. The
    // object now belongs to the caller.
    m_slots.Remove(slot);
    GiveSlot(slot);
    return true;
}

bool PropertyList::Delete(Property* object)
{
    // An object that is not in this list is left alone, as another owner may hold it.
    if (!Detach(object))
        return false;
    delete object;
    return true;
}

bool PropertyList::DeleteMatching(int number, const Property* keep)
{
    // Collected first, because Delete changes m_slots and must not run while the loop walks it.
    std::vector<Property*> doomed;
    for (uint32_t slot : m_slots)
    {
        Property* object = SlotObject(slot);
        if (object != keep && object->Matches(number))
            doomed.push_back(object);
    }
    for (Property* object : doomed)
        Delete(object);
    return !doomed.empty();
}

void PropertyList::Release()
{
    for (uint32_t slot : m_slots)
    {
        // The object must be deleted before GiveSlot, which clears the pointer to it.
        delete SlotObject(slot);
        GiveSlot(slot);
    }
    m_slots.Clear();
}

void PropertyList::AppendUnique(Property* object)
{
    // An object already present keeps its place.
    if (Contains(object))
        return;
    uint32_t slot = TakeSlot(object);
    if (slot == 0)
    {
        MIVOREL_REPORT_FAILURE(false, "PropertyList::AppendUnique");
        // Ownership was taken on entry, so a full table costs the object; the caller must not rely
        // on the pointer afterwards.
        delete object;
        return;
    }
    m_slots.Append(slot);
}

void PropertyList::AddReplacing(Property* object)
{
    // Unknown properties may occur several times in a node, so they replace nothing.
    if (object->Number() != Prop::Unknown)
    {
        uint32_t flags = object->Flags();
        // The group widens what is replaced: a property flagged Move uses AllMoves, so adding W
        // also removes a B. Others replace just their own number.
        int group = object->Number();
        if (flags & PropFlag::Move)
            group = Prop::AllMoves;
        else if (flags & PropFlag::MoveAnnotation)
            group = Prop::AllMoveAnnotations;
        else if (flags & PropFlag::PositionAnnotation)
            group = Prop::AllPositionAnnotations;
        // Passing object as keep protects it when it is already in the list and is being added
        // again.
        DeleteMatching(group, object);
        // Header matching leaves objects of the same number whose flags lack the group
        // (there are none today), so the same number always goes too.
        if (group != object->Number())
            DeleteMatching(object->Number(), object);
    }
    AppendUnique(object);
}

void PropertyList::MoveToFront(int number)
{
    Property* object = Find(number);
    if (!object)
        return;
    // The slot stays taken in the table throughout; only its position in the list changes.
    uint32_t slot = SlotOf(object);
    m_slots.Remove(slot);
    m_slots.Prepend(slot);
}

void PropertyList::OrderRootProperties()
{
    static const int order[] = {
        Prop::GM, Prop::FF, Prop::SZ, Prop::AP, Prop::CA, Prop::ST, Prop::GN, Prop::PW, Prop::WR,
        Prop::WT, Prop::PB, Prop::BR, Prop::BT, Prop::EV, Prop::RO, Prop::DT, Prop::PC, Prop::TM,
        Prop::OT, Prop::HA, Prop::OH, Prop::KM, Prop::RE, Prop::SO, Prop::CP, Prop::US, Prop::AN,
        Prop::ON, Prop::RU, Prop::AB, Prop::AW, Prop::AE, Prop::PL, Prop::GC,
    };
    // Moving each one to the front, last first, leaves them in table order ahead of the rest.
    for (int i = static_cast<int>(std::size(order)) - 1; i >= 0; --i)
    {
        // Compares exact numbers, not groups. The break is required, since the list has just been
        // changed under the loop.
        for (uint32_t slot : m_slots)
        {
            if (SlotObject(slot)->Number() == order[i])
            {
                m_slots.Remove(slot);
                m_slots.Prepend(slot);
                break;
            }
        }
    }
}

bool PropertyList::AppendMoveAnnotationText(WideString& text) const
{
    const Property* annotation = Find(Prop::AllMoveAnnotations);
    if (!annotation)
        return false;
    const char16_t* mark = u"";
    // An annotation that holds no integer counts as strength 1; the value 2 doubles the marks of
    // TE and BM and has no effect on IT and DO.
    int strength = 1;
    if (auto* multiple = dynamic_cast<const IntProperty*>(annotation))
        strength = multiple->Value();
    switch (annotation->Number())
    {
    case Prop::TE: mark = strength == 2 ? u"!!" : u"!"; break;
    case Prop::BM: mark = strength == 2 ? u"??" : u"?"; break;
    case Prop::IT: mark = u"!?"; break;
    case Prop::DO: mark = u"?!"; break;
    default: break;
    }
    // The mark goes before the first colon, turning "B 5: good" into "B 5!: good". An annotation
    // without a mark of its own adds nothing, yet the result is still true.
    int colon = text.Find(u':');
    if (colon >= 0)
        text.Insert(colon, mark);
    else
        text += mark;
    return true;
}

Property* PropertyList::FindContainingText(const WideString& pattern, bool caseSensitive) const
{
    for (uint32_t slot : m_slots)
        if (SlotObject(slot)->ContainsText(pattern, caseSensitive))
            return SlotObject(slot);
    return nullptr;
}
