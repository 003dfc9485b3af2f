// Game-record properties: the numbers every layer uses for them, the registry that maps
// numbers to identifiers, flags, display names and prototypes, the abstract Property value,
// and the property list a node record owns.
//
// Numbers 1 to 237 are registered once at start-up in a fixed order (RegisterProperties);
// numbers from 240 up are dynamic properties, names met inside the tags text of T.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/CellList.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

class GameRecord;
struct PointTransform;

// Flag bits of a property number.
namespace PropFlag {
enum : uint32_t
{
    Black = 0x1,               // black member of a colour pair; the white twin follows
    White = 0x2,               // white member; the black twin precedes
    GameInfo = 0x4,
    Annotation = 0x8,
    Statistics = 0x10,
    RootOnly = 0x20,
    MoveAnnotation = 0x40,
    PositionAnnotation = 0x80,
    Move = 0x100,
    Markup = 0x200,
    TimeControl = 0x400,
    Header = 0x800,            // header row or column code: never stored in a node
    NotInFF3 = 0x8000,
    NewLine = 0x10000,
    FF1Markup = 0x20000,
    Setup = 0x40000,
    NeverWritten = 0x80000,
    WriteEmpty = 0x100000,     // an empty point list is written as an empty value
    Inherited = 0x200000,
    ScBeforeFF4 = 0x400000,
    ExclusiveMark = 0x800000,
    Diagram = 0x2000000,
    MultiLine = 0x4000000,
    SimpleText = 0x8000000,
    Territory = 0x10000000,
    Strength = 0x20000000,
    StrengthHeader = 0x40000000,
    Computed = 0x80000000,
};
}

// Property numbers by name (the registration order fixes them).
namespace Prop {
enum : int
{
    None = 0,
    Unknown = 1,
    AllMoves = 20, B = 21, W = 22, RB = 23, RW = 24, KO = 25, E = 26, S = 27,
    AllSetup = 28, AB = 29, AW = 30, AE = 31, PL = 32, IL = 33, V = 34, DS = 35,
    AllTerritory = 36, TB = 37, TW = 38, TY = 39, TZ = 40, TK = 41, KB = 42, KW = 43, TX = 44,
    TH = 45, TC = 46, TP = 47, DB = 48, DW = 49,
    AllMarks = 50, SL = 51, MA = 52, TR = 53, SQ = 54, RG = 55, CR = 56, DD = 57, LB = 58,
    M = 59, L = 60,
    AllTime = 64, BL = 65, WL = 66, OB = 67, OW = 68, OM = 69, OP = 70, OV = 71, LT = 72,
    AllStatistics = 73, TU = 74, NN = 75, NL = 76, MD = 77, DE = 78, PD = 79,
    AllRoot = 80, FF = 81, SZ = 82, GM = 83, AP = 84, CA = 85, ST = 86, FI = 87,
    AllAnnotations = 88, Multi = 89, C = 90, N = 91, CH = 92, SI = 93, HO = 94, T = 95,
    AllPositionAnnotations = 96, GB = 97, GW = 98, DM = 99, UC = 100,
    AllMoveAnnotations = 101, TE = 102, BM = 103, IT = 104, DO = 105,
    AllDiagram = 106, FG = 107, PM = 108, MN = 109, VW = 110,
    AllGameInfo = 111, GN = 112, GC = 113, EV = 114, RO = 115, DT = 116, PC = 117, PB = 118,
    PW = 119, RE = 120, US = 121, TM = 122, OT = 123, SO = 124, CP = 125, AN = 126, BR = 127,
    WR = 128, BT = 129, WT = 130, ON = 131, RU = 132, HA = 133, KM = 134, OH = 135, GT = 136,
    NO = 137, NM = 138, KG = 139, GE = 140, DI = 141, DP = 142, CO = 143, WV = 144, WX = 145,
    BranchesHeader = 148, FirstOfSiblings = 149, Leaf = 150, PassNode = 151, NoMoveNode = 152,
    Winner = 155, Loser = 156, MarkColumn = 157, Score = 158, MatchMoveNumber = 159,
    MatchPoint = 160, MatchPlayer = 161, MatchOpponent = 162, FileName = 163, FilePath = 164,
    Changed = 165,
    MO = 224, MM = 225, QE = 226, QB = 227, QW = 228, DontSave = 229, PN = 231, DN = 232,
    EG = 237,
    Count = 237,           // registered numbers
    Slots = 240,           // columns of the registry
    FirstDynamic = 240,
};
}

// The most dynamic names the table keeps; dynamic numbers run from 240 to 240 + 31.
constexpr int MaxDynamicProperties = 32;

// A typed value of a node. The number says which property it is; the class says how the
// value is written, read, compared and applied.
class Property
{
public:
    explicit Property(uint32_t number = 0) : m_number(number) {}
    virtual ~Property() = default;

    // A new object of the same class, number and value.
    virtual Property* Clone() const = 0;
    // The two identifier bytes (the second 0 for one letter).
    virtual void GetId(char id[2]) const;
    // Applies the property to an open game and takes it back.
    virtual void ExecuteProp(GameRecord& record);
    virtual void UndoProp(GameRecord& record);
    // The SGF value text (8-bit, in codePage, escapes applied); false when nothing is written.
    virtual bool ValueToText(NarrowString& out, int version, int size, int codePage) const;
    // Parses one SGF value (brackets removed, escapes resolved); false rejects it.
    virtual bool ValueFromText(const NarrowString& text, int version, int size, int codePage);
    // Exchanges black and white; the base turns the number into its colour twin.
    virtual void SwapColors();
    virtual void TransformPoints(const PointTransform& transform);
    virtual bool ContainsText(const WideString& pattern, bool caseSensitive) const;
    // True when a text of the value holds a character that codePage cannot say (the writer
    // then saves the file as UTF-8).
    virtual bool HasWideChars(int codePage) const;
    // Orders two properties of one number: negative, 0 or positive, reversed when not
    // ascending. mode is the number asked for (158 compares results as scores, 240 and up
    // compare tags of T).
    virtual int Compare(const Property& other, bool ascending, int mode) const;

    int Number() const { return static_cast<int>(m_number); }
    void SetNumber(int number) { m_number = static_cast<uint32_t>(number); }
    uint32_t Flags() const;
    int Color() const { return static_cast<int>(Flags() & 3); }
    // True for the number itself, or for a header whose group bits the flags all hold.
    bool Matches(int number) const;

    // Registers the next number; 0 when the registry is full. Takes ownership of prototype.
    static int Register(Property* prototype, const char* identifier, int nameId, uint32_t flags);
    // A clone of the number's prototype carrying the number; null without a prototype.
    static Property* Create(int number);

protected:
    Property(const Property&) = default;
    Property& operator=(const Property&) = default;

private:
    uint32_t m_number;
};

// --- The registry

// Creates the prototypes and registers numbers 1 to 237; true.
bool RegisterProperties();
// Deletes the prototypes and empties the registry (at exit, and between tests).
void ReleasePropertyRegistry();
int RegisteredPropertyCount();

uint32_t PropertyFlags(int number);
// The identifier bytes of a registered number (both 0 when it has none).
void PropertyIdent(int number, char id[2]);
int PropertyNameId(int number);
bool HasPrototype(int number);
// The number of an identifier (c2 = 0 for one letter); 0 when unknown.
int PropertyFromIdent(char c1, char c2);
int PropertyTwin(int number);
int PropertyForColor(int number, int colour);
int PropertyColor(int number);
// The group bits of a header row: its flags without the header and strength-header bits.
uint32_t HeaderGroupBits(int number);

// The dynamic number of a name (which ends with ':'), registering a new name. 0 when the
// table is full: a number once given never changes its name.
int FindDynamicProperty(const WideString& name);
// The name of a dynamic number; false outside the names in use.
bool DynamicPropertyName(int number, WideString& name);

WideString PropertyName(int number);
bool PropertyDisplayName(int number, WideString& out);
int ColumnPropertyName(const WideString& columnText, WideString& out);
int PropertyLanguage(int number);
bool IsTranslatedInfoProperty(int number);

// A dynamic property's value inside a tags text; false when its name is absent.
bool DynamicPropertyValue(const WideString& tagsText, int number, WideString& out);
// Replaces (or, with a blank value, removes) the value; false when the name is absent.
bool SetDynamicPropertyValue(int number, const WideString& value, WideString& tagsText);

// The rank text ordering shared by sorting and filters: digits, negated for kyu, plus 10
// for professional, doubled, plus 1 for a '+'; -60 without digits.
int RankTextToValue(const WideString& text);

// The properties of one node, in write order, owning their objects. At most one object per
// number (number 1, UnknownProperty, excepted). One 32-bit word: the cells hold slots of a
// process-wide table of object pointers. Callers serialise all use of lists, as of nodes.
class PropertyList
{
public:
    PropertyList() = default;
    PropertyList(PropertyList&& other) noexcept : m_slots(std::move(other.m_slots)) {}
    PropertyList& operator=(PropertyList&& other) noexcept;
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;
    ~PropertyList() { Release(); }

    bool IsEmpty() const { return m_slots.IsEmpty(); }
    int Length() const { return m_slots.Length(); }

    Property* Find(int number) const;
    bool IsOnly(int number) const;
    // Removes and deletes the object; false when it is not in the list.
    bool Delete(Property* object);
    // Deletes every object matching the number except keep; true when any was deleted.
    bool DeleteMatching(int number, const Property* keep);
    void DeleteAll() { Release(); }
    void Release();
    // Adds with replacement of the object's group (a move replaces every move, a move
    // annotation every move annotation, ...); takes ownership.
    void AddReplacing(Property* object);
    // Appends unless present; takes ownership.
    void AppendUnique(Property* object);
    // Takes the object out without deleting it; false when absent.
    bool Detach(Property* object);
    void MoveToFront(int number);
    void OrderRootProperties();
    bool AppendMoveAnnotationText(WideString& text) const;
    Property* FindContainingText(const WideString& pattern, bool caseSensitive) const;
    bool Contains(const Property* object) const;

    // Walks the objects in order.
    class Iterator
    {
    public:
        explicit Iterator(const PropertyList& list) : m_it(list.m_slots) {}
        explicit operator bool() const { return !m_it.AtEnd(); }
        Property* operator*() const;
        void Next() { m_it.Next(); }

    private:
        CellListIterator m_it;
    };

private:
    uint32_t SlotOf(const Property* object) const;
    CellList m_slots;
};
