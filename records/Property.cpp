// The Property base, the registry columns and lookups, dynamic names and tags.
#include "records/Property.h"

#include <algorithm>
#include <vector>

#include "foundation/Failure.h"
#include "foundation/Translation.h"

namespace {

// One column per property number, filled by Property::Register from 1 upward. Slot 0 stays free
// for "no property", so count is both the number of entries and the highest number given out.
struct Registry
{
    Property* prototypes[Prop::Slots] = {};
    char ids[Prop::Slots][2] = {};
    // The initialiser reaches slot 0 alone; the other slots start at 0. Slot 0 is a header without
    // group bits, so Matches(0) accepts nothing but an object numbered 0.
    uint32_t flags[Prop::Slots] = {PropFlag::Header};
    int nameIds[Prop::Slots] = {};
    int count = 0;
    // Numbers by the first letter of their identifier, A to Z, so that PropertyFromIdent compares
    // just the second byte.
    CellList perLetter[26];
    // Each prototype once, however many numbers share it. This list is the owner; the prototypes
    // column merely points.
    std::vector<Property*> distinct;
};

Registry g_registry;

// Dynamic names: written by the GUI thread only (tags, game-list columns).
struct DynamicNames
{
    // Entry i belongs to number Prop::FirstDynamic + i. Entries are added at the end and not
    // removed, which keeps numbers already handed out valid.
    WideString names[MaxDynamicProperties];
    int count = 0;
    bool reportedFull = false;
};

DynamicNames g_dynamic;

// Checks the array bounds, not registration: 0 and numbers still unregistered pass and read as
// their empty defaults.
bool ValidNumber(int number) { return number >= 0 && number < Prop::Slots; }

} // namespace

// --- Property base

void Property::GetId(char id[2]) const { PropertyIdent(Number(), id); }
void Property::ExecuteProp(GameRecord&) {}
void Property::UndoProp(GameRecord&) {}
bool Property::ValueToText(NarrowString&, int, int, int) const { return false; }
// The base accepts any text and drops it, so a class that has a value must override this to keep
// one.
bool Property::ValueFromText(const NarrowString&, int, int, int) { return true; }
// Only the number changes here. A number without a colour flag is its own twin and stays as it is.
void Property::SwapColors() { m_number = static_cast<uint32_t>(PropertyTwin(Number())); }
void Property::TransformPoints(const PointTransform&) {}
bool Property::ContainsText(const WideString&, bool) const { return false; }
bool Property::HasWideChars(int) const { return false; }
int Property::Compare(const Property&, bool, int) const { return 0; }

uint32_t Property::Flags() const { return PropertyFlags(Number()); }

bool Property::Matches(int number) const
{
    // Equality comes first because it also has to work for dynamic numbers, which have no registry
    // column.
    if (Number() == number)
        return true;
    if (!ValidNumber(number) || (g_registry.flags[number] & PropFlag::Header) == 0)
        return false;
    // All group bits must be present: a header with flags 0x900 leaves group 0x100, which flags
    // 0x101 satisfy. A group of 0 is refused, since the mask test would otherwise hold for every
    // property.
    uint32_t group = HeaderGroupBits(number);
    return group != 0 && (Flags() & group) == group;
}

int Property::Register(Property* prototype, const char* identifier, int nameId, uint32_t flags)
{
    Registry& r = g_registry;
    int number = r.count + 1;
    // Ownership passes even on failure, so the prototype is deleted here, unless an earlier number
    // already uses it and the registry still needs it.
    if (number >= Prop::Slots)
    {
        if (prototype && std::find(r.distinct.begin(), r.distinct.end(), prototype) == r.distinct.end())
            delete prototype;
        return 0;
    }
    r.count = number;
    r.prototypes[number] = prototype;
    r.ids[number][0] = identifier ? identifier[0] : 0;
    // The second byte is read only when the first is not the terminator, so null and empty
    // identifiers both give two zero bytes.
    r.ids[number][1] = identifier && identifier[0] ? identifier[1] : 0;
    r.flags[number] = flags;
    r.nameIds[number] = nameId;
    char first = r.ids[number][0];
    if (first >= 'A' && first <= 'Z')
        r.perLetter[first - 'A'].AddIfAbsent(static_cast<uint32_t>(number));
    // A prototype registered under several numbers is listed once; a second entry would make
    // ReleasePropertyRegistry delete it twice.
    if (prototype && std::find(r.distinct.begin(), r.distinct.end(), prototype) == r.distinct.end())
        r.distinct.push_back(prototype);
    return number;
}

Property* Property::Create(int number)
{
    if (!ValidNumber(number) || g_registry.prototypes[number] == nullptr)
        return nullptr;
    Property* object = g_registry.prototypes[number]->Clone();
    // The clone carries the prototype's own number, which can differ from the one asked for when
    // several numbers share a prototype.
    object->SetNumber(number);
    return object;
}

// --- Registry lookups

void ReleasePropertyRegistry()
{
    Registry& r = g_registry;
    // Deletion goes through distinct, because the prototypes column can hold the same pointer
    // several times.
    for (Property* prototype : r.distinct)
        delete prototype;
    r.distinct.clear();
    for (CellList& list : r.perLetter)
        list.Clear();
    std::fill(std::begin(r.prototypes), std::end(r.prototypes), nullptr);
    for (auto& id : r.ids)
        id[0] = id[1] = 0;
    std::fill(std::begin(r.flags), std::end(r.flags), 0u);
    // Restores the initial state of slot 0, which the fill above has just cleared.
    r.flags[0] = PropFlag::Header;
    std::fill(std::begin(r.nameIds), std::end(r.nameIds), 0);
    // The next Register starts again at 1. Dynamic names live in their own table and survive this
    // call.
    r.count = 0;
}

int RegisteredPropertyCount() { return g_registry.count; }

uint32_t PropertyFlags(int number)
{
    // Dynamic numbers lie outside the columns and get 0, so they have no colour and match no
    // header.
    return ValidNumber(number) ? g_registry.flags[number] : 0;
}

void PropertyIdent(int number, char id[2])
{
    id[0] = id[1] = 0;
    if (ValidNumber(number))
    {
        id[0] = g_registry.ids[number][0];
        id[1] = g_registry.ids[number][1];
    }
}

int PropertyNameId(int number) { return ValidNumber(number) ? g_registry.nameIds[number] : 0; }

bool HasPrototype(int number) { return ValidNumber(number) && g_registry.prototypes[number] != nullptr; }

int PropertyFromIdent(char c1, char c2)
{
    // The two move identifiers are answered without a search, and so even while the registry is
    // empty.
    if (c2 == 0)
    {
        if (c1 == 'B')
            return Prop::B;
        if (c1 == 'W')
            return Prop::W;
    }
    const Registry& r = g_registry;
    if (c1 >= 'A' && c1 <= 'Z')
    {
        for (uint32_t number : r.perLetter[c1 - 'A'])
            if (r.ids[number][1] == c2)
                return static_cast<int>(number);
    }
    else
    {
        // Identifiers that don't begin with a capital letter are in no letter list, so the whole
        // registry is scanned; the lowest number wins.
        for (int number = 1; number <= r.count; ++number)
            if (r.ids[number][0] == c1 && r.ids[number][1] == c2)
                return number;
    }
    // Reached only when no registered number has the identifier SC, which is then read as SQ.
    if (c1 == 'S' && c2 == 'C')
        return Prop::SQ;
    return 0;
}

int PropertyTwin(int number)
{
    // Relies on the two members of a pair being registered next to each other, black first: from B
    // = 21 the twin is 22, and from W = 22 it is 21.
    uint32_t flags = PropertyFlags(number);
    if (flags & PropFlag::Black)
        return number + 1;
    if (flags & PropFlag::White)
        return number - 1;
    return number;
}

int PropertyForColor(int number, int colour)
{
    // Colour 1 is black and 2 is white, as in the flag bits. Asking for 2 with black's number 21
    // finds no common bit and gives the twin, 22. Numbers without a colour come back unchanged.
    return (PropertyFlags(number) & static_cast<uint32_t>(colour) & 3) ? number : PropertyTwin(number);
}

int PropertyColor(int number) { return static_cast<int>(PropertyFlags(number) & 3); }

uint32_t HeaderGroupBits(int number)
{
    return PropertyFlags(number) & ~(PropFlag::Header | PropFlag::StrengthHeader);
}

// --- Dynamic names

int FindDynamicProperty(const WideString& name)
{
    DynamicNames& d = g_dynamic;
    for (int i = 0; i < d.count; ++i)
        if (d.names[i] == name)
            return Prop::FirstDynamic + i;
    // Recycling a slot would make a number already in use (in sort keys, columns, filters)
    // silently stand for another name, so a full table refuses new names.
    if (d.count >= MaxDynamicProperties)
    {
        // Reported once per run, as a full table would otherwise report on every new name it
        // meets.
        if (!d.reportedFull)
        {
            d.reportedFull = true;
            MIVOREL_REPORT_FAILURE(false, "FindDynamicProperty: table full");
        }
        return 0;
    }
    d.names[d.count] = name;
    return Prop::FirstDynamic + d.count++;
}

bool DynamicPropertyName(int number, WideString& name)
{
    int slot = number - Prop::FirstDynamic;
    // Registered numbers give a negative slot and fail here too; name is then left untouched.
    if (slot < 0 || slot >= g_dynamic.count)
        return false;
    name = g_dynamic.names[slot];
    return true;
}

// --- Names

WideString PropertyName(int number)
{
    WideString name;
    if (number >= Prop::FirstDynamic)
    {
        // The result is ignored on purpose: for a number not in use, name simply stays empty.
        DynamicPropertyName(number, name);
        return name;
    }
    if (number == 178)
        return GetUIText(4595);
    if (number == 179)
        return GetUIText(4596);
    int id = PropertyNameId(number);
    if (id != 0)
        name = GetUIText(id);
    return name;
}

// Builds the column text that ColumnPropertyName parses back, such as a name followed by " (TM)",
// or by " (T)" for a dynamic property. On false, out may still hold a bare name.
bool PropertyDisplayName(int number, WideString& out)
{
    out.Clear();
    if (number >= Prop::FirstDynamic)
    {
        if (!DynamicPropertyName(number, out))
            return false;
        // The closing colon is part of the stored name but not of the display; ColumnPropertyName
        // puts it back before looking the name up.
        while (out.RemoveLast(u':'))
        {
        }
        out += u" (T)";
        return true;
    }
    char id[2];
    PropertyIdent(number, id);
    out = PropertyName(number);
    if (out.IsEmpty() || id[0] == 0)
        return false;
    out += u" (";
    AppendShortCode(out, id);
    out += u')';
    return true;
}

int ColumnPropertyName(const WideString& columnText, WideString& out)
{
    // Searching from the end finds the last pair of brackets, so a name may contain brackets of
    // its own.
    int open = columnText.ReverseFind(u'(');
    int close = columnText.ReverseFind(u')');
    if (open < 0 || close <= open)
        return 0;
    char id[2] = {0, 0};
    if (close - open > 1)
        id[0] = static_cast<char>(columnText[open + 1]);
    // "(TM)" has its brackets 3 apart and yields both letters. In "(T:name)" the colon is skipped,
    // leaving the single letter T for the branch below.
    if (close - open > 2 && columnText[open + 2] != u':')
        id[1] = static_cast<char>(columnText[open + 2]);
    // A lone T stands for a dynamic property here, so this function does not return the number of
    // T itself.
    if (id[0] == 'T' && id[1] == 0)
    {
        WideString name;
        int colon = columnText.Find(u"T:");
        if (colon >= open && colon < close)
            columnText.SubString(colon + 2, close - 1, name);
        else
        {
            // In "Opening (T)" the bracket is at 8, so characters 0 to 7 are taken, and the loop
            // trims the blank to leave "Opening".
            columnText.SubString(0, open - 1, name);
            for (;;)
            {
                int n = name.Length();
                if (n > 0 && (IsBlankChar(name[n - 1]) || name[n - 1] == u':'))
                    name.Delete(n - 1, 1);
                else
                    break;
            }
        }
        name += u':';
        // An unknown name is registered by this lookup and takes up a slot for good. With a full
        // table the result is 0, though out still receives the name.
        int number = FindDynamicProperty(name);
        out = name;
        return number;
    }
    int number = PropertyFromIdent(id[0], id[1]);
    if (number != 0)
        PropertyDisplayName(number, out);
    return number;
}

int PropertyLanguage(int number)
{
    switch (number)
    {
    case 193: case 214: return 17;
    case 194: case 215: return 18;
    case 195: case 201: return 4;
    case 196: case 202: return 23;
    case 203: return 5;
    case 204: return 6;
    case 205: return 7;
    case 206: return 9;
    case 207: return 8;
    case 208: return 10;
    case 209: return 11;
    case 210: return 12;
    case 211: return 13;
    case 212: return 14;
    case 213: return 16;
    case 216: return 19;
    case 217: return 20;
    case 218: return 21;
    case 219: return 22;
    case 220: return 24;
    case 221: return 25;
    case 222: return 27;
    case 223: return 29;
    default: return 0;
    }
}

bool IsTranslatedInfoProperty(int number)
{
    switch (number)
    {
    case Prop::PB: case Prop::PW: case Prop::PC: case Prop::EV: case Prop::RO: case Prop::BR:
    case Prop::WR: case Prop::BT: case Prop::WT: case Prop::GC: case Prop::GE:
        return true;
    default:
        return false;
    }
}

// --- Tags inside the text of T

namespace {

// These characters separate tags, so a value read from the text stops at the first of them.
bool EndsTagValue(char16_t c) { return IsBlankChar(c) || c == u',' || c == u';' || c == u'+'; }

// Finds the tag of a dynamic number: start of its name, start and end of its value.
bool FindTag(const WideString& text, int number, int& nameStart, int& valueStart, int& valueEnd)
{
    if (number < Prop::FirstDynamic || number >= Prop::FirstDynamic + MaxDynamicProperties)
        return false;
    WideString name;
    if (!DynamicPropertyName(number, name) || name.IsEmpty())
        return false;
    // The name includes its colon. For "Level:" in "Level: 5, Style:x" nameStart is 0, the blank
    // at 6 is skipped, valueStart is 7 and valueEnd 8, one past the value.
    nameStart = text.Find(name.Data());
    if (nameStart < 0)
        return false;
    int i = nameStart + name.Length();
    while (i < text.Length() && IsBlankChar(text[i]))
        ++i;
    valueStart = i;
    while (i < text.Length() && !EndsTagValue(text[i]))
        ++i;
    valueEnd = i;
    return true;
}

} // namespace

bool DynamicPropertyValue(const WideString& tagsText, int number, WideString& out)
{
    out.Clear();
    int nameStart, valueStart, valueEnd;
    if (!FindTag(tagsText, number, nameStart, valueStart, valueEnd))
        return false;
    // SubString takes the index of the last character, while valueEnd is one past it.
    tagsText.SubString(valueStart, valueEnd - 1, out);
    return true;
}

bool SetDynamicPropertyValue(int number, const WideString& value, WideString& tagsText)
{
    int nameStart, valueStart, valueEnd;
    if (!FindTag(tagsText, number, nameStart, valueStart, valueEnd))
        return false;
    if (value.IsBlank())
    {
        // The separator after the value stays: removing "Level:" from "Level: 5, Style:x" leaves
        // ", Style:x".
        tagsText.Delete(nameStart, valueEnd - nameStart);
        return true;
    }
    // Deleting from valueStart onward leaves that index valid for the insertion, and blanks after
    // the name are kept.
    tagsText.Delete(valueStart, valueEnd - valueStart);
    tagsText.Insert(valueStart, value.Data());
    return true;
}

int RankTextToValue(const WideString& text)
{
    int i = 0;
    while (i < text.Length() && (text[i] < u'0' || text[i] > u'9'))
        ++i;
    // Places text without digits below 29k, which gives -58.
    if (i == text.Length())
        return -60;
    int n = 0;
    while (i < text.Length() && text[i] >= u'0' && text[i] <= u'9')
        n = n * 10 + (text[i++] - u'0');
    while (i < text.Length() && IsBlankChar(text[i]))
        ++i;
    // The first non-blank character after the digits decides; anything but k or p counts as dan,
    // so "3d" and a plain "3" are equal.
    char16_t kind = i < text.Length() ? text[i] : 0;
    int value = n;
    if (kind == u'k' || kind == u'K')
        value = -n;
    else if (kind == u'p' || kind == u'P')
        value = n + 10;
    // Doubling leaves room for the plus: "3d" is 6, "3d+" 7 and "4d" 8. Likewise "5k" is -10 and
    // "9p" is (9 + 10) * 2 = 38.
    value *= 2;
    if (text.Find(u'+') >= 0)
        value += 1;
    return value;
}
