// Property access by number, with the fixed root fields answering for their numbers.
#include "records/NodeStorage.h"
#include "records/PropertyValues.h"

#include "board/BoardContext.h"
#include "foundation/CodePageConvert.h"
#include "foundation/Translation.h"

using namespace node_detail;

// ClearMoveAndRootFields, CopyMoveAndRootFields and the header case of DeleteProp go through this
// list, so a fixed field missing here would be neither cleared nor copied by them.
const int Node::RootFieldOrder[23] = {
    Prop::GM, Prop::FF, Prop::SZ, Prop::AP, Prop::CA, Prop::GN, Prop::PW, Prop::WR,
    Prop::PB, Prop::BR, Prop::EV, Prop::RO, Prop::DT, Prop::PC, Prop::HA, Prop::KM,
    Prop::RE, Prop::CP, Prop::US, Prop::RU, Prop::T, Prop::FI, Prop::NM,
};

const int Node::FilterTextFields[13] = {
    Prop::PW, Prop::PB, Prop::DT, Prop::RE, Prop::T, Prop::EV, Prop::RO,
    Prop::PC, Prop::CP, Prop::RU, Prop::BR, Prop::WR, Prop::GN,
};

namespace node_detail {

// The result indexes root->texts, so the array needs at least 14 entries and no two numbers may
// share a slot. GN and DT give -1 because the root keeps them as strings of its own.
int RootTextSlot(int number)
{
    switch (number)
    {
    case Prop::CP: return 0;
    case Prop::T: return 1;
    case Prop::EV: return 2;
    case Prop::RO: return 3;
    case Prop::PC: return 4;
    case Prop::PB: return 5;
    case Prop::PW: return 6;
    case Prop::RE: return 7;
    case Prop::RU: return 8;
    case Prop::BR: return 9;
    case Prop::WR: return 10;
    case Prop::CA: return 11;
    case Prop::US: return 12;
    case Prop::AP: return 13;
    default: return -1;
    }
}

} // namespace node_detail

namespace {

// Extends the sign of a packed field: eight bits holding 255 have the top bit set and give 255 -
// 256 = -1.
int SignedField(uint32_t word, int shift, int bits)
{
    uint32_t value = (word >> shift) & ((1u << bits) - 1);
    if (value & (1u << (bits - 1)))
        return static_cast<int>(value) - (1 << bits);
    return static_cast<int>(value);
}

// Bits beyond the field are cut off so that its neighbours in the word stay intact. A value out of
// range comes back changed: 200 stored in eight bits is read as -56.
void StoreField(uint32_t& word, int shift, int bits, int value)
{
    uint32_t mask = ((1u << bits) - 1) << shift;
    word = (word & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
}

bool IsPlayerName(int number) { return number == Prop::PB || number == Prop::PW; }

} // namespace

// --- Fixed root fields

bool Node::IsRootIntField(int number)
{
    switch (number)
    {
    case Prop::FF: case Prop::SZ: case Prop::GM: case Prop::FI: case Prop::HA: case Prop::KM:
    case Prop::NM:
        return true;
    default:
        return false;
    }
}

// On a root these numbers have no property object: FindProp gives null for them and AddProp
// refuses them. The dynamic numbers belong here because their values are read out of the T text,
// and Winner, Loser and Score are derived from other fields.
bool Node::IsRootFixedField(int number)
{
    if (number >= Prop::FirstDynamic)
        return true;
    switch (number)
    {
    case Prop::Winner: case Prop::Loser: case Prop::Score: case Prop::MatchPlayer:
    case Prop::MatchOpponent: case Prop::GN: case Prop::DT:
        return true;
    default:
        return IsRootIntField(number) || RootTextSlot(number) >= 0;
    }
}

int Node::GetRootTextIndex(int number) const
{
    RootRecord* root = RootOf(m_handle);
    int slot = RootTextSlot(number);
    return root && slot >= 0 ? static_cast<int>(root->texts[slot]) : 0;
}

int Node::GetRootIntField(int number) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return 0;
    switch (number)
    {
    case Prop::SZ: return SignedField(root->sizeWord, 0, 8);
    case Prop::HA: return SignedField(root->sizeWord, 8, 8);
    case Prop::GM: return SignedField(root->sizeWord, 28, 4);
    case Prop::FI: return SignedField(root->fileWord, 0, 28);
    case Prop::FF: return SignedField(root->fileWord, 28, 4);
    case Prop::KM: return root->km;
    case Prop::NM:
        // The length is counted only when it is first asked for. UpdateGameLength works on this
        // root, and the field is read again after it.
        if (((root->sizeWord >> 16) & 0xFFF) == static_cast<uint32_t>(NotCounted))
            UpdateGameLength();
        return SignedField(root->sizeWord, 16, 12);
    default: return 0;
    }
}

void Node::SetRootIntField(int number, int value) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return;
    switch (number)
    {
    case Prop::SZ: StoreField(root->sizeWord, 0, 8, value); break;
    case Prop::HA: StoreField(root->sizeWord, 8, 8, value); break;
    case Prop::NM: StoreField(root->sizeWord, 16, 12, value); break;
    case Prop::GM: StoreField(root->sizeWord, 28, 4, value); break;
    case Prop::FI: StoreField(root->fileWord, 0, 28, value); break;
    case Prop::FF: StoreField(root->fileWord, 28, 4, value); break;
    case Prop::KM: root->km = value; break;
    default: break;
    }
}

// The result is the pool index of the interned text. It is 0 for GN and DT, which are stored as
// strings, for an empty text and for a number without a slot.
int Node::SetRootTextField(int number, const WideString& text) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return 0;
    if (number == Prop::GN)
        root->gn = text;
    else if (number == Prop::DT)
        root->dt = text;
    else if (int slot = RootTextSlot(number); slot >= 0)
    {
        // Empty text is stored as 0 and not interned, since HasRootField and HasWideChars take any
        // other index as a text.
        int index = text.IsEmpty() ? 0 : RootTextPool().Intern(text);
        root->texts[slot] = static_cast<uint32_t>(index);
        return index;
    }
    return 0;
}

// Gives the text for display, so names and some other fields pass through TranslateGameInfo.
// WriteRootField reads the stored texts instead.
bool Node::GetRootFieldText(int number, WideString& text) const
{
    text.Clear();
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return false;
    switch (number)
    {
    case Prop::FF: case Prop::SZ: case Prop::GM: case Prop::FI: case Prop::HA: case Prop::NM:
        text.AppendInt(GetRootIntField(number));
        return true;
    case Prop::KM:
        if (root->km == 0)
            return false;
        // KM is held in sixteenths, so a stored 104 gives 6.5.
        text.AppendDouble(root->km / 16.0, 1);
        return true;
    case Prop::GN:
        text = root->gn;
        return !text.IsEmpty();
    case Prop::DT:
        text = root->dt;
        return !text.IsEmpty();
    case Prop::Winner:
    case Prop::Loser:
    {
        bool resigned;
        int winner = GetResultWinner(resigned);
        if (winner == 0)
            return false;
        // Colours are 1 and 2, so 3 - winner is the loser: a win by 2 makes the loser 1, whose
        // name is in PB.
        int colour = number == Prop::Winner ? winner : 3 - winner;
        text = PoolText(root->texts[RootTextSlot(colour == 1 ? Prop::PB : Prop::PW)]);
        TranslateGameInfo(text, true);
        return !text.IsEmpty();
    }
    case Prop::Score:
        text = ResultDetail(PoolText(root->texts[RootTextSlot(Prop::RE)]));
        return !text.IsEmpty();
    default:
        break;
    }
    if (number >= Prop::FirstDynamic)
        return DynamicPropertyValue(PoolText(root->texts[RootTextSlot(Prop::T)]), number, text);
    int slot = RootTextSlot(number);
    if (slot < 0)
        return false;
    text = PoolText(root->texts[slot]);
    if (IsTranslatedInfoProperty(number))
        TranslateGameInfo(text, IsPlayerName(number));
    return !text.IsEmpty();
}

// A field counts as present when it differs from its default, so GM 1 and FI -1 are absent. SZ is
// compared with 0, not with 19, so a cleared root still has a size.
bool Node::HasRootField(int number) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return false;
    switch (number)
    {
    case Prop::FF: return GetRootIntField(number) != 0;
    case Prop::SZ: return GetRootIntField(number) != 0;
    case Prop::GM: return GetRootIntField(number) != 1;
    case Prop::FI: return GetRootIntField(number) != -1;
    case Prop::HA: return GetRootIntField(number) != 0;
    case Prop::KM: return root->km != 0;
    case Prop::NM: return true;
    case Prop::GN: return !root->gn.IsEmpty();
    case Prop::DT: return !root->dt.IsEmpty();
    case Prop::Score: return root->texts[RootTextSlot(Prop::RE)] != 0;
    case Prop::Winner:
    case Prop::Loser:
    {
        bool resigned;
        int winner = GetResultWinner(resigned);
        if (winner == 0)
            return false;
        int colour = number == Prop::Winner ? winner : 3 - winner;
        return root->texts[RootTextSlot(colour == 1 ? Prop::PB : Prop::PW)] != 0;
    }
    default:
        break;
    }
    if (number >= Prop::FirstDynamic)
    {
        WideString value;
        return DynamicPropertyValue(PoolText(root->texts[RootTextSlot(Prop::T)]), number, value);
    }
    int slot = RootTextSlot(number);
    return slot >= 0 && root->texts[slot] != 0;
}

// Puts back the values NewRootHandle starts with, for example 19 for SZ, not plain zeros. NM
// returns to NotCounted, which makes the next read count anew. Winner and Loser have no slot and
// clear nothing, while Score clears the RE text it is derived from.
void Node::ClearRootField(int number) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return;
    switch (number)
    {
    case Prop::FF: SetRootIntField(number, 0); return;
    case Prop::SZ: SetRootIntField(number, 19); return;
    case Prop::GM: SetRootIntField(number, 1); return;
    case Prop::FI: SetRootIntField(number, -1); return;
    case Prop::HA: SetRootIntField(number, 0); return;
    case Prop::NM: SetRootIntField(number, NotCounted); return;
    case Prop::KM: root->km = 0; return;
    case Prop::GN: root->gn.Clear(); return;
    case Prop::DT: root->dt.Clear(); return;
    case Prop::Score: root->texts[RootTextSlot(Prop::RE)] = 0; return;
    default: break;
    }
    if (int slot = RootTextSlot(number); slot >= 0)
        root->texts[slot] = 0;
}

void Node::SetRootFieldFromFileText(int number, const NarrowString& text, int codePage) const
{
    if (number == Prop::KM)
    {
        // ValueProperty does the parsing so that the number gets the same scale WriteRootField
        // relies on when it hands km back to ValueProperty.
        ValueProperty value(Prop::KM);
        value.ValueFromText(text, 4, 19, codePage);
        SetRootIntField(number, value.Value());
    }
    else if (IsRootIntField(number))
    {
        // An empty handicap is no handicap: -1 would count as a stone under some rules.
        const int empty = number == Prop::HA ? 0 : -1;
        SetRootIntField(number, text.IsEmpty() ? empty : text.ParseInt());
    }
    else
        SetRootTextField(number, WideString(text, codePage));
}

bool Node::WriteRootField(int number, NarrowString& out, int version, int size, int codePage) const
{
    out.Clear();
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return false;
    switch (number)
    {
    case Prop::FF: case Prop::SZ: case Prop::GM: case Prop::FI: case Prop::NM:
        out.AppendInt(GetRootIntField(number));
        return true;
    case Prop::HA:
        if (GetRootIntField(number) == 0)
            return false;
        out.AppendInt(GetRootIntField(number));
        return true;
    case Prop::KM:
    {
        if (root->km == 0)
            return false;
        ValueProperty value(Prop::KM, root->km);
        return value.ValueToText(out, version, size, codePage);
    }
    default:
        break;
    }
    // The stored text is taken, not the result of GetRootFieldText, whose translations would end
    // up in the output. TextProperty then formats it as it would for an ordinary property.
    WideString text;
    if (number == Prop::GN)
        text = root->gn;
    else if (number == Prop::DT)
        text = root->dt;
    else if (int slot = RootTextSlot(number); slot >= 0)
        text = PoolText(root->texts[slot]);
    else
        return false;
    if (text.IsEmpty())
        return false;
    TextProperty value(static_cast<uint32_t>(number), text);
    return value.ValueToText(out, version, size, codePage);
}

void Node::SetRootTag(int number, const WideString& value) const
{
    RootRecord* root = RootOf(m_handle);
    if (!root)
        return;
    WideString tags = PoolText(root->texts[RootTextSlot(Prop::T)]);
    // If the tag cannot be changed inside the existing text, name and value are appended without a
    // gap between them, after a space if T is not empty. An empty value adds nothing.
    if (!SetDynamicPropertyValue(number, value, tags))
    {
        WideString name;
        if (value.IsEmpty() || !DynamicPropertyName(number, name))
            return;
        if (!tags.IsEmpty())
            tags += u' ';
        tags += name;
        tags += value;
    }
    SetRootTextField(Prop::T, tags);
}

// The pointer leads into the root's own record, so changes through it take effect at once and it
// must not outlive the root. It is null until StoreMatchData has set the flag.
GameMatchData* Node::MatchData() const
{
    RootRecord* root = RootOf(m_handle);
    return root && (root->flags & F_MATCH_DATA) ? &root->match : nullptr;
}

void Node::StoreMatchData(const GameMatchData& data) const
{
    if (RootRecord* root = RootOf(m_handle))
    {
        root->match = data;
        root->flags |= F_MATCH_DATA;
    }
}

// --- Properties by number

bool Node::HasPropertyList() const
{
    NodeRecord* record = RecordOf(m_handle);
    return record && !record->props.IsEmpty();
}

// Expand gives the node a record if it has none, so RecordOf can be used after it without a test.
// Plain reads go through RecordOf or HasPropertyList instead, which leave the storage as it is.
PropertyList& Node::GetPropertyList() const
{
    Expand();
    return RecordOf(m_handle)->props;
}

// Null does not mean that the property is absent: the fixed fields of a root have no object, and
// HasProp or GetTextProp answer for them. The list keeps ownership of the result.
Property* Node::FindProp(int number) const
{
    bool root = IsRoot();
    if (root && IsRootFixedField(number))
        return nullptr;
    if (number < Prop::FirstDynamic)
    {
        if (number == Prop::Winner || number == Prop::Loser)
        {
            bool resigned;
            int winner = GetResultWinner(resigned);
            if (winner == 0)
                return nullptr;
            // The search turns to PB or PW by colour, so the object returned has another number
            // than the one asked for.
            number = PropertyForColor(Prop::PB, number == Prop::Winner ? winner : 3 - winner);
        }
        else if (number == Prop::MarkColumn || number == Prop::Score)
            return nullptr;
        NodeRecord* record = RecordOf(m_handle);
        return record ? record->props.Find(number) : nullptr;
    }
    // For a dynamic number the result is the whole T property that contains it. Callers have to
    // pick the value out of its text, as GetTextProp does.
    NodeRecord* record = RecordOf(m_handle);
    auto* tags = record ? dynamic_cast<TextProperty*>(record->props.Find(Prop::T)) : nullptr;
    WideString value;
    return tags && DynamicPropertyValue(tags->Text(), number, value) ? tags : nullptr;
}

// Numbers that describe a node's place or state, such as Leaf or BranchesHeader, are answered from
// the tree itself. They come before FindProp because no property object stands for them.
bool Node::HasProp(int number) const
{
    switch (number)
    {
    case 0: return true;
    case Prop::AllMoves: return HasMove();
    case Prop::B: return HasMove() && MoveColour(GetMove()) == 1;
    case Prop::W: return HasMove() && MoveColour(GetMove()) == 2;
    case Prop::AllRoot:
    case Prop::AllGameInfo: return IsRoot();
    case Prop::BranchesHeader: return HasVariations();
    case Prop::FirstOfSiblings: return !NextSibling().IsNull() && !IsVariation();
    case Prop::Leaf: return !HasChild();
    case Prop::PassNode: return IsPass(MovePoint(GetMove())) && HasMove();
    case Prop::NoMoveNode: return !HasMove() && !Parent().IsNull();
    case Prop::Winner:
    case Prop::Loser:
    {
        bool resigned;
        int winner = GetResultWinner(resigned);
        if (winner == 0)
            return false;
        int colour = number == Prop::Winner ? winner : 3 - winner;
        return HasProp(colour == 1 ? Prop::PB : Prop::PW);
    }
    default:
        break;
    }
    if (IsRoot() && IsRootFixedField(number))
        return HasRootField(number);
    return FindProp(number) != nullptr;
}

// On true the list owns the object; on false the caller still does and has to delete it. The
// refusals come before GetPropertyList, so a refused object does not expand the node.
bool Node::AddProp(Property* object) const
{
    if (!object)
        return false;
    bool root = IsRoot();
    if (root && IsRootFixedField(object->Number()))
        return false;
    if (!root && (object->Flags() & PropFlag::RootOnly))
        return false;
    GetPropertyList().AddReplacing(object);
    return true;
}

// For a fixed field of a root the result is true even if the field was already at its default.
bool Node::DeleteProp(int number, const Property* keep) const
{
    bool root = IsRoot();
    if (root && IsRootFixedField(number))
    {
        ClearRootField(number);
        return true;
    }
    if (root && (PropertyFlags(number) & PropFlag::Header))
    {
        uint32_t group = HeaderGroupBits(number);
        // With a group of 0 the mask test below would hold for every field and clear them all. FI
        // and SZ stay even if they belong to the group, since clearing them would drop the file
        // index and reset the size to 19.
        if (group != 0)
            for (int field : RootFieldOrder)
                if (field != Prop::FI && field != Prop::SZ && (PropertyFlags(field) & group) == group)
                    ClearRootField(field);
    }
    NodeRecord* record = RecordOf(m_handle);
    if (!record || record->props.IsEmpty())
        return false;
    if (!record->props.DeleteMatching(number, keep))
        return false;
    Compact();
    return true;
}

bool Node::RemovePropertyObject(Property* object) const
{
    NodeRecord* record = RecordOf(m_handle);
    if (!record || !record->props.Delete(object))
        return false;
    Compact();
    return true;
}

bool Node::RemovePropertyObjects(const std::vector<Property*>& objects) const
{
    NodeRecord* record = RecordOf(m_handle);
    if (!record)
        return false;
    bool any = false;
    // Delete stands left of || so that it runs for each object; the other way round, the first
    // success would skip the rest. Compact runs once, after all of them.
    for (Property* object : objects)
        any = record->props.Delete(object) || any;
    Compact();
    return any;
}

// value is set even when the result is false: a missing property gives 0, and a fresh root asked
// for GM gives 1 with false, because 1 is the default. CopyMoveAndRootFields makes use of this.
bool Node::QueryIntProp(int number, int& value) const
{
    value = 0;
    if (IsRoot() && IsRootIntField(number))
    {
        value = GetRootIntField(number);
        return HasRootField(number);
    }
    Property* object = FindProp(number);
    if (auto* integer = dynamic_cast<IntProperty*>(object))
        value = integer->Value();
    else if (auto* player = dynamic_cast<PlayerProperty*>(object))
        value = player->Colour();
    else
        return false;
    return true;
}

int Node::GetIntProp(int number) const
{
    int value;
    QueryIntProp(number, value);
    return value;
}

bool Node::GetTextProp(int number, WideString& text) const
{
    text.Clear();
    if (IsRoot() && IsRootFixedField(number))
        return GetRootFieldText(number, text);
    Property* object = FindProp(number);
    if (auto* textProperty = dynamic_cast<TextProperty*>(object))
    {
        if (number >= Prop::FirstDynamic)
            return DynamicPropertyValue(textProperty->Text(), number, text);
        text = textProperty->Text();
        return true;
    }
    if (auto* timeText = dynamic_cast<TimeTextProperty*>(object))
    {
        text = timeText->Text();
        return !text.IsEmpty();
    }
    // An object of another type has no plain text to give here; GetPropText is the method that
    // formats it.
    if (object)
        return false;
    if ((number == Prop::FileName || number == Prop::FilePath) && GetGameFileLink())
    {
        // File name and path belong to the whole game, so any node takes the file index from its
        // root. A negative index means that there is no file.
        Node root = Root();
        int fi = root.GetRootIntField(Prop::FI);
        if (fi < 0)
            return false;
        return number == Prop::FileName ? GetGameFileLink()->FileName(fi, text)
                                        : GetGameFileLink()->FilePath(fi, text);
    }
    return false;
}

bool Node::GetListProp(int number, CellList& list) const
{
    auto* object = dynamic_cast<ListProperty*>(FindProp(number));
    if (!object)
    {
        list.Clear();
        return false;
    }
    list.CopyFrom(object->Points());
    return true;
}

bool Node::GetPointSetProp(int number, PointSet& set) const
{
    set.Clear();
    auto* object = dynamic_cast<ListProperty*>(FindProp(number));
    if (!object)
        return false;
    object->GetPointSet(set);
    return true;
}

// The nearest node upwards that has points wins. An empty list does not stop the search, and if
// nothing is found, list is emptied.
void Node::FindInheritedListProp(int number, CellList& list) const
{
    for (Node n = *this; !n.IsNull(); n = n.Parent())
    {
        auto* object = dynamic_cast<ListProperty*>(n.FindProp(number));
        if (object && !object->Points().IsEmpty())
        {
            list.CopyFrom(object->Points());
            return;
        }
    }
    list.Clear();
}

void Node::SetIntProp(int number, int value) const
{
    if (IsRoot() && IsRootIntField(number))
    {
        SetRootIntField(number, value);
        return;
    }
    Property* object = FindProp(number);
    if (!object)
    {
        object = Property::Create(number);
        if (!object)
            return;
        // AddProp refuses root-only properties on other nodes, for example, and ownership then
        // stays here.
        if (!AddProp(object))
        {
            delete object;
            return;
        }
    }
    if (auto* integer = dynamic_cast<IntProperty*>(object))
        integer->SetValue(value);
    else if (auto* player = dynamic_cast<PlayerProperty*>(object))
        player->SetColour(value);
}

// An empty text removes the property and creates nothing where there was none. On a root a dynamic
// number goes to SetRootTag, because its value is only a part of the T text.
void Node::SetTextProp(int number, const WideString& text) const
{
    if (IsRoot() && IsRootFixedField(number))
    {
        if (number >= Prop::FirstDynamic)
            SetRootTag(number, text);
        else
            SetRootTextField(number, text);
        return;
    }
    Property* object = FindProp(number);
    if (object)
    {
        if (text.IsEmpty())
            RemovePropertyObject(object);
        else if (auto* textProperty = dynamic_cast<TextProperty*>(object))
            textProperty->SetText(text);
        else if (auto* timeText = dynamic_cast<TimeTextProperty*>(object))
            timeText->SetText(text);
        return;
    }
    if (text.IsEmpty())
        return;
    object = Property::Create(number);
    if (auto* textProperty = dynamic_cast<TextProperty*>(object))
        textProperty->SetText(text);
    else if (auto* timeText = dynamic_cast<TimeTextProperty*>(object))
        timeText->SetText(text);
    if (object && !AddProp(object))
        delete object;
}

void Node::SetListProp(int number, const CellList& list) const
{
    auto* object = dynamic_cast<ListProperty*>(FindProp(number));
    if (object)
    {
        if (list.IsEmpty())
            RemovePropertyObject(object);
        else
            object->SetPoints(list);
        return;
    }
    Property* created = Property::Create(number);
    object = dynamic_cast<ListProperty*>(created);
    if (!object)
    {
        // created may be a property of another type, which only this pointer still reaches, so it
        // is deleted through it. Create may also have given null, and deleting null does nothing.
        delete created;
        return;
    }
    object->SetPoints(list);
    if (!AddProp(object))
        delete object;
}

void Node::SetPointSetProp(int number, const PointSet& set) const
{
    CellList list;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        list.Append(static_cast<uint32_t>(*it));
    SetListProp(number, list);
}

// Where a value is missing, several branches return true and leave text as it was passed in, so a
// caller that expects empty text has to clear it beforehand.
bool Node::GetPropText(int number, WideString& text) const
{
    bool root = IsRoot();
    switch (number)
    {
    case Prop::Winner:
    case Prop::Loser:
    {
        bool resigned;
        int winner = GetResultWinner(resigned);
        if (winner == 0)
            return true;
        int colour = number == Prop::Winner ? winner : 3 - winner;
        WideString name;
        Root().GetTextProp(colour == 1 ? Prop::PB : Prop::PW, name);
        TranslateGameInfo(name, true);
        text = name;
        return true;
    }
    case Prop::MarkColumn: case Prop::MatchMoveNumber: case Prop::MatchPoint:
    case Prop::MatchPlayer: case Prop::MatchOpponent:
        return false;
    case Prop::Score:
    {
        WideString result;
        if (root)
            result = PoolText(static_cast<uint32_t>(GetRootTextIndex(Prop::RE)));
        else if (auto* re = dynamic_cast<TextProperty*>(FindProp(Prop::RE)))
            result = re->Text();
        text = ResultDetail(result);
        return true;
    }
    case Prop::FileName:
    case Prop::FilePath:
    {
        WideString value;
        if (GetTextProp(number, value))
            text = value;
        return true;
    }
    case Prop::Changed:
    {
        GameFileLink* link = GetGameFileLink();
        int fi = Root().GetRootIntField(Prop::FI);
        // A negative value stands for unknown: no link, no file index or no answer from
        // IsModified. Then text stays untouched, while 0 empties it and a positive value gives *.
        int modified = link && fi >= 0 ? link->IsModified(fi) : -1;
        if (modified < 0)
            return true;
        text = modified ? u"*" : u"";
        return true;
    }
    default:
        break;
    }
    if (number >= Prop::FirstDynamic)
    {
        if (!root)
            return false;
        return GetRootFieldText(number, text);
    }
    if (PropertyFlags(number) & PropFlag::Header)
        return true;
    if (root && IsRootFixedField(number))
    {
        if (!GetRootFieldText(number, text))
            return false;
        return true;
    }
    Property* object = FindProp(number);
    if (!object)
        return true;
    if (auto* textProperty = dynamic_cast<TextProperty*>(object))
    {
        text = textProperty->Text();
        if (IsTranslatedInfoProperty(number))
            TranslateGameInfo(text, false);
        if (object->Flags() & PropFlag::MultiLine)
        {
            // Characters are replaced one for one, so a carriage return with its line feed becomes
            // two spaces, and the text fits on one line at the same length.
            text.Replace(u'\r', u' ');
            text.Replace(u'\t', u' ');
            text.Replace(u'\n', u' ');
        }
        return true;
    }
    NarrowString value;
    // Values of the remaining types are shown as ValueToText writes them, with size 19 when no
    // board size is set.
    object->ValueToText(value, 4, CurrentBoardSize() > 0 ? CurrentBoardSize() : 19, 0);
    text = WideString(value, 0);
    return true;
}

// --- Copying and moving

void Node::CopyMoveAndRootFields(Node from) const
{
    uint32_t move = from.GetMove();
    uint32_t& flags = FlagsOf(m_handle);
    flags = (flags & ~MoveBits) | ((move & MOVE_MASK) << 4);
    if (!IsRoot())
        return;
    for (int number : RootFieldOrder)
    {
        // NM depends on the nodes of the receiving tree, so that root keeps its own count.
        if (number == Prop::NM)
            continue;
        if (IsRootIntField(number))
        {
            int value = 0;
            from.QueryIntProp(number, value);
            // A root has a value even at its default, so it is copied as it is. Another node
            // without the property leads to ClearRootField: storing its 0 for SZ would give size
            // 0, where clearing gives 19.
            if (from.IsRoot() || from.HasProp(number))
                SetRootIntField(number, value);
            else
                ClearRootField(number);
        }
        else
        {
            WideString text;
            from.GetTextProp(number, text);
            SetRootTextField(number, text);
        }
    }
}

// True means that the number was dealt with in the flags or the root fields and needs no object. B
// is copied only from a move of colour 1 and W only from colour 2; otherwise the move here stays
// unchanged.
bool Node::CopyNodeWordProp(Node from, int number) const
{
    int colour = MoveColour(from.GetMove());
    if (number == Prop::AllMoves || (number == Prop::B && colour == 1) || (number == Prop::W && colour == 2))
    {
        uint32_t& flags = FlagsOf(m_handle);
        flags = (flags & ~MoveBits) | ((from.GetMove() & MOVE_MASK) << 4);
        return true;
    }
    if (IsRoot() && IsRootFixedField(number) && number < Prop::FirstDynamic)
    {
        if (IsRootIntField(number))
            SetRootIntField(number, from.GetIntProp(number));
        else
        {
            WideString text;
            from.GetTextProp(number, text);
            SetRootTextField(number, text);
        }
        return true;
    }
    return false;
}

// Null is no sign of failure, as it is also returned when the value was copied into the flags or a
// root field. A clone that is returned belongs to this node's list.
Property* Node::CopyProp(Node from, int number) const
{
    if (CopyNodeWordProp(from, number))
        return nullptr;
    Property* source = from.FindProp(number);
    if (!source)
        return nullptr;
    Property* clone = source->Clone();
    if (!AddProp(clone))
    {
        delete clone;
        return nullptr;
    }
    return clone;
}

// The list of this node is not cleared first, so objects it already has under numbers missing in
// from stay.
void Node::CopyProps(Node from) const
{
    CopyMoveAndRootFields(from);
    NodeRecord* record = RecordOf(from.m_handle);
    if (!record)
        return;
    bool root = IsRoot();
    for (PropertyList::Iterator it(record->props); it; it.Next())
    {
        Property* object = *it;
        // CopyMoveAndRootFields has already filled these fields, also from the property objects of
        // a node that is not a root.
        if (root && IsRootFixedField(object->Number()))
            continue;
        if (!root && (object->Flags() & PropFlag::RootOnly))
            continue;
        Property* clone = object->Clone();
        if (!AddProp(clone))
            delete clone;
    }
}

Property* Node::MoveProp(Node from, int number) const
{
    if (CopyNodeWordProp(from, number))
    {
        from.ClearNodeWordProp(number);
        return nullptr;
    }
    NodeRecord* record = RecordOf(from.m_handle);
    // The list is searched directly and not with FindProp, which for Winner or a dynamic number
    // would give the PB, PW or T object and so move that instead.
    Property* object = record ? record->props.Find(number) : nullptr;
    if (!object)
        return nullptr;
    // The object leaves the old list first so that two lists never own it. If AddProp refuses it,
    // it goes back, perhaps at another place, and the source is not compacted.
    record->props.Detach(object);
    if (!AddProp(object))
    {
        record->props.AppendUnique(object);
        return nullptr;
    }
    from.Compact();
    return object;
}

// --- Text search and wide characters

bool Node::RootContainsText(const WideString& pattern, bool caseSensitive) const
{
    // Dynamic values need no entry, since they are part of T. The texts are compared as
    // GetRootFieldText returns them, so a search sees the translated form.
    static const int fields[] = {
        Prop::PB, Prop::PW, Prop::T, Prop::DT, Prop::EV, Prop::RO, Prop::PC,
        Prop::RU, Prop::RE, Prop::BR, Prop::WR, Prop::US, Prop::GN,
    };
    if (!IsRoot())
        return false;
    for (int number : fields)
    {
        WideString text;
        if (GetRootFieldText(number, text) && text.Contains(pattern.Data(), caseSensitive))
            return true;
    }
    return false;
}

bool Node::ContainsText(const WideString& pattern, bool caseSensitive) const
{
    if (IsRoot() && RootContainsText(pattern, caseSensitive))
        return true;
    NodeRecord* record = RecordOf(m_handle);
    return record && record->props.FindContainingText(pattern, caseSensitive) != nullptr;
}

bool Node::HasWideChars(int codePage) const
{
    // The game information of a root lives in fixed fields, not objects; a writer that asked
    // only the objects would pick a single-byte code page for Chinese player names.
    if (RootRecord* root = RootOf(m_handle))
    {
        auto cannotSay = [codePage](const WideString& text) {
            return !CodePageCanSay(codePage, text.Data(), static_cast<size_t>(text.Length()));
        };
        if (cannotSay(root->gn) || cannotSay(root->dt))
            return true;
        for (uint32_t index : root->texts)
            if (index != 0 && cannotSay(PoolText(index)))
                return true;
    }
    // A root can have property objects besides its fields, so the check goes on with the list.
    NodeRecord* record = RecordOf(m_handle);
    if (!record)
        return false;
    for (PropertyList::Iterator it(record->props); it; it.Next())
        if ((*it)->HasWideChars(codePage))
            return true;
    return false;
}

bool Node::SubtreeHasWideChars(int codePage) const
{
    NodeWalk walk(*this, false, true);
    for (Node n; walk.Next(n);)
        if (n.HasWideChars(codePage))
            return true;
    return false;
}
