// Filter expressions: matching, display texts, the settings-file form and the defaults.
#include "library/GameFilters.h"

#include <cstdlib>

#include "foundation/NarrowString.h"
#include "foundation/Translation.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "records/Property.h"

namespace {

// Evaluates filter expressions against a game's root properties and converts them to and from
// texts, XML and dialog rows. An expression is a tree: conditions are the leaves and combinations
// join them by AND or OR, with matching, counting, writing and comparing passed down recursively.
// MwGameFilter owns one such tree through a unique pointer, so copies clone it. The symbols below
// are indexed by operator number; settings text, dialog texts and Set share them, so their order
// must follow FilterOp, and Set needs them to differ within two characters.
const char16_t* const kSymbols[8] = {u"", u"|=", u"==", u"!=", u"~~", u"!~", u">=", u"<="};

// The game-information properties "any information" searches: the root's fixed fields but CP.
const int kInfoFields[] = {Prop::PB, Prop::PW, Prop::DT, Prop::RE, Prop::T,  Prop::EV, Prop::RO,
                           Prop::PC, Prop::RU, Prop::BR, Prop::WR, Prop::GN, Prop::US};

// These values are rank texts, which CompareValues must order by rank instead of by number or
// spelling.
bool IsRankProperty(int number)
{
    return number == Prop::BR || number == Prop::WR || number == Prop::DI;
}

bool StartsWithNumber(const WideString& text)
{
    // Accepts leading blanks and one sign, then requires a digit: " -3" and "2006-05-12" count as
    // numbers, "+R" and ".5" do not.
    int i = 0;
    while (i < text.Length() && text[i] == u' ')
        ++i;
    if (i < text.Length() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    return i < text.Length() && text[i] >= u'0' && text[i] <= u'9';
}

double NumberOf(const WideString& text)
{
    // Code page 65001 is UTF-8. atof stops at the first character that cannot belong to the
    // number, so a date such as "2006-05-12" yields 2006.
    NarrowString bytes(text, 65001);
    return std::atof(bytes.Data());
}

// Ranks by rank value, player names by name order, numbers when both texts begin with one,
// else the texts.
int CompareValues(int number, const WideString& text, const WideString& value)
{
    // Ranks come before the number test because rank texts begin with digits too: read as numbers,
    // "20k" would be above "9d".
    if (IsRankProperty(number))
    {
        int a = RankTextToValue(text);
        int b = RankTextToValue(value);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (number == Prop::PB || number == Prop::PW)
        return text.CompareNoCase(value);
    // Both sides must begin with a number. "2006-05-12" against "2006" compares as 2006 with 2006,
    // so that date satisfies both at least and at most 2006.
    if (StartsWithNumber(text) && StartsWithNumber(value))
    {
        double a = NumberOf(text);
        double b = NumberOf(value);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Plain text order is the fallback, also when just one of the two texts begins with a number.
    return text.Compare(value);
}

// Applies one operator to a text that exists; MissingPropertyResult answers for absent properties.
// The bounds are inclusive, as equal values compare to 0. An operator outside 1 to 7 lets the game
// pass.
bool FilterCompare(int number, int op, const WideString& text, const WideString& value)
{
    switch (op)
    {
    case FilterOp::StartsWith: return text.StartsWith(value.Data(), false);
    case FilterOp::Equals: return text.EqualsNoCase(value);
    case FilterOp::NotEquals: return !text.EqualsNoCase(value);
    case FilterOp::Contains: return text.Contains(value.Data(), false);
    case FilterOp::NotContains: return !text.Contains(value.Data(), false);
    case FilterOp::AtLeast: return CompareValues(number, text, value) >= 0;
    case FilterOp::AtMost: return CompareValues(number, text, value) <= 0;
    default: return true;
    }
}

// The answer for a game without the property.
bool MissingPropertyResult(int op, const WideString& value)
{
    // Absent mostly behaves like empty: it equals or starts with an empty value and differs from a
    // non-empty one. Contains, at least and at most fail, so a game without a date is on neither
    // side of a date limit. "Does not contain" holds whatever the value.
    switch (op)
    {
    case FilterOp::StartsWith:
    case FilterOp::Equals: return value.IsEmpty();
    case FilterOp::NotEquals: return !value.IsEmpty();
    case FilterOp::NotContains:
    case FilterOp::None: return true;
    default: return false;
    }
}

// "PB", or "T:" and the tag's name.
WideString PropertyCode(int number)
{
    WideString code;
    // The pseudo-properties have no identifier of their own, so they get codes with a leading "~"
    // that set them apart in the settings file.
    switch (number)
    {
    case FilterProp::EitherPlayer: return WideString(u"~P");
    case FilterProp::EitherRank: return WideString(u"~R");
    case FilterProp::AnyInfo: return WideString(u"~I");
    default: break;
    }
    // Numbers from Slots up, or without a prototype, are tags defined at run time and are written
    // by name. If no name is found the code stays empty.
    if (number >= Prop::Slots || !HasPrototype(number))
    {
        WideString name;
        if (DynamicPropertyName(number, name))
        {
            // The closing colon is dropped, so a tag named "Dup:" is written as "T:Dup".
            if (name.Length() > 0 && name[name.Length() - 1] == u':')
                name.Delete(name.Length() - 1, 1);
            code = u"T:";
            code += name;
        }
        return code;
    }
    // The identifier is two characters without a terminating zero; for a one-letter property the
    // unused one is zero and must not be appended.
    char id[2];
    PropertyIdent(number, id);
    if (id[0])
        code += char16_t(id[0]);
    if (id[1])
        code += char16_t(id[1]);
    return code;
}

// Builds the node for the reader's current element and consumes that element. Nested combinations
// come back here through MwGameFilterComb::ReadXML. The result is null for an unknown element,
// which callers have to expect.
std::unique_ptr<MwGameFilterBase> ReadNode(XMLReader& reader)
{
    if (reader.IsTag("cond"))
    {
        auto cond = std::make_unique<MwGameFilterCond>();
        cond->ReadXML(reader);
        return cond;
    }
    if (reader.IsTag("and") || reader.IsTag("or"))
    {
        auto comb = std::make_unique<MwGameFilterComb>(reader.IsTag("or"));
        comb->ReadXML(reader);
        return comb;
    }
    // An unknown element is read through to its end so that the caller's loop goes on with the
    // next sibling. The name is kept in a copy because the reader moves on meanwhile.
    NarrowString name = reader.GetTagName();
    while (reader.NextElement(name.Data()))
        ;
    return nullptr;
}

} // namespace

// ---- Conditions

void MwGameFilterCond::Set(const WideString& propertyText, const WideString& opText, const WideString& newValue)
{
    // ColumnPropertyName fills in a display name as well, which is not needed here.
    WideString display;
    property = ColumnPropertyName(propertyText, display);
    // Starting from None means that an unrecognised or too short operator text leaves the
    // condition without an operator; CodeText and BuildFilterExpression then treat it as empty.
    op = FilterOp::None;
    // Only two characters are compared, so the bare "|=" of the settings file and the dialog's "|=
    // starts with" give the same operator. Index 0 is skipped because its symbol is empty.
    for (int i = 1; i <= 7 && opText.Length() >= 2; ++i)
        if (opText[0] == kSymbols[i][0] && opText[1] == kSymbols[i][1])
        {
            op = i;
            break;
        }
    value = newValue;
}

// Tests one real property of the root. Matches calls it once for an ordinary condition and up to
// twice for the either-player and either-rank ones.
bool MwGameFilterCond::MatchProperty(Node root, int number) const
{
    WideString text;
    // A property given with an empty value (RE[]) is compared as the empty text it is.
    if (!root.GetPropText(number, text))
        return MissingPropertyResult(op, value);
    return FilterCompare(number, op, text, value);
}

bool MwGameFilterCond::Matches(Node root) const
{
    if (property == FilterProp::EitherPlayer || property == FilterProp::EitherRank)
    {
        int a = property == FilterProp::EitherPlayer ? Prop::PB : Prop::BR;
        int b = property == FilterProp::EitherPlayer ? Prop::PW : Prop::WR;
        // A negated operator must hold for both sides: "~P != Cho" means that neither player is
        // Cho. Joined by OR, it would let through a game in which just one of them is somebody
        // else.
        if (op == FilterOp::NotEquals || op == FilterOp::NotContains)
            return MatchProperty(root, a) && MatchProperty(root, b);
        return MatchProperty(root, a) || MatchProperty(root, b);
    }
    if (property == FilterProp::AnyInfo)
    {
        if (op == FilterOp::Contains)
            return root.RootContainsText(value, false);
        // A blank value excludes nothing, so a lone "!" in the quick search does not empty the
        // list.
        if (op == FilterOp::NotContains)
            return value.IsBlank() || !root.RootContainsText(value, false);
        // For the remaining operators one filled field that satisfies the comparison is enough.
        // Absent and empty fields are passed over, so MissingPropertyResult plays no part here.
        for (int number : kInfoFields)
        {
            WideString text;
            if (root.GetRootFieldText(number, text) && !text.IsEmpty() && FilterCompare(number, op, text, value))
                return true;
        }
        return false;
    }
    return MatchProperty(root, property);
}

WideString MwGameFilterCond::CodeText() const
{
    WideString text;
    if (property == 0 || op == FilterOp::None)
        return text;
    // The form is code, blank, symbol, blank, value. The value comes last because it may hold
    // blanks itself, as in "life and death"; ReadXML takes everything after the second separator
    // as the value.
    text = PropertyCode(property);
    text += u' ';
    text += kSymbols[op];
    text += u' ';
    text += value;
    return text;
}

bool MwGameFilterCond::DisplayText(WideString& text) const
{
    text.Clear();
    // Only these three operators have a quick-search form. The prefixes mirror MakeQuickFilter, so
    // the text can be typed back in to get the same condition.
    if (property == FilterProp::AnyInfo &&
        (op == FilterOp::Contains || op == FilterOp::NotContains || op == FilterOp::StartsWith))
    {
        if (op == FilterOp::NotContains)
            text = u"!";
        else if (op == FilterOp::StartsWith)
            text = u"|";
        text += value;
        return true;
    }
    // Returning false tells MwGameFilter::DisplayText that this is no quick-search text, and it
    // shows the filter's name instead.
    text = CodeText();
    return false;
}

bool MwGameFilterCond::Equals(const MwGameFilterBase& other) const
{
    // The cast gives null for a combination, which makes the two unequal. Values are compared
    // exactly, unlike the case-blind equality used for matching.
    auto* cond = dynamic_cast<const MwGameFilterCond*>(&other);
    return cond && cond->property == property && cond->op == op && cond->value == value;
}

void MwGameFilterCond::WriteXML(XMLWriter& writer) const
{
    // A condition without property or operator has no code text and leaves no element behind.
    WideString text = CodeText();
    if (text.IsEmpty())
        return;
    XMLElement element("cond", writer);
    writer.WriteText(text);
}

void MwGameFilterCond::ReadXML(XMLReader& reader)
{
    // Runs to the end of the element first, so that its text is complete when it is taken.
    while (reader.NextElement("cond"))
        ;
    const WideString& text = reader.GetText();
    int first = text.Find(u' ');
    WideString code;
    WideString symbol;
    WideString rest;
    // Text without a blank is a bare code; the empty symbol then leaves the operator at None.
    if (first < 0)
        code = text;
    else
    {
        // SubString takes inclusive end positions, hence the guards against empty ranges. For "BR
        // >= 5d" the blanks are at 2 and 5: the code is 0 to 1, the symbol 3 to 4 and the value 6
        // to 7.
        if (first > 0)
            text.SubString(0, first - 1, code);
        int second = first + 1;
        while (second < text.Length() && text[second] != u' ')
            ++second;
        if (second > first + 1)
            text.SubString(first + 1, second - 1, symbol);
        if (second + 1 < text.Length())
            text.SubString(second + 1, text.Length() - 1, rest);
    }
    // Set looks for the property code in parentheses, as the dialog texts carry it, so "BR" is
    // passed as "(BR)".
    WideString wrapped = u"(";
    wrapped += code;
    wrapped += u")";
    Set(wrapped, symbol, rest);
}

// ---- Combinations

void MwGameFilterComb::AddChild(std::unique_ptr<MwGameFilterBase> node)
{
    // Null is accepted and dropped: ReadNode returns it for unknown elements and Simplified for
    // empty combinations. The children vector therefore holds no null pointers, which the other
    // methods rely on.
    if (node)
        m_children.push_back(std::move(node));
}

// Copies the whole subtree, so the result shares no nodes with this one.
std::unique_ptr<MwGameFilterBase> MwGameFilterComb::Clone() const
{
    auto copy = std::make_unique<MwGameFilterComb>(isOr);
    for (const auto& child : m_children)
        copy->AddChild(child->Clone());
    return copy;
}

bool MwGameFilterComb::Matches(Node root) const
{
    // One loop serves both kinds: OR stops with true at the first child that matches, AND stops
    // with false at the first that does not. Without children, AND gives true and OR gives false.
    for (const auto& child : m_children)
        if (child->Matches(root) == isOr)
            return isOr;
    return !isOr;
}

int MwGameFilterComb::LeafCount() const
{
    // Conditions are numbered from left to right over the whole subtree; Leaf and JoinKind use the
    // same numbering.
    int count = 0;
    for (const auto& child : m_children)
        count += child->LeafCount();
    return count;
}

const MwGameFilterCond* MwGameFilterComb::Leaf(int i) const
{
    // The index is made relative to each child in turn. With children of 2 and 1 conditions, index
    // 2 skips the first and becomes 0 in the second. An index past the end gives null.
    for (const auto& child : m_children)
    {
        int n = child->LeafCount();
        if (i < n)
            return child->Leaf(i);
        i -= n;
    }
    return nullptr;
}

int MwGameFilterComb::JoinKind(int i) const
{
    // For (A AND B) OR C, index 0 lies inside the first child and gives 1, index 1 is that child's
    // last and gives 2, and index 2 gives 0. The border test must come before the descent, because
    // a child answers 0 for its own last condition.
    int before = 0;
    for (size_t k = 0; k < m_children.size(); ++k)
    {
        int n = m_children[k]->LeafCount();
        if (i < before + n)
        {
            // The last condition of a child joins the next child through this node.
            if (i == before + n - 1)
                return k + 1 < m_children.size() ? (isOr ? 2 : 1) : 0;
            return m_children[k]->JoinKind(i - before);
        }
        before += n;
    }
    return 0;
}

void MwGameFilterComb::WriteXML(XMLWriter& writer) const
{
    if (m_children.empty())
        return;
    // A single child is written without a wrapping element, since AND or OR of one condition means
    // the same as the condition.
    if (m_children.size() == 1)
    {
        m_children.front()->WriteXML(writer);
        return;
    }
    XMLElement element(isOr ? "or" : "and", writer);
    for (const auto& child : m_children)
        child->WriteXML(writer);
}

void MwGameFilterComb::ReadXML(XMLReader& reader)
{
    // The element's own name is copied before reading on, because the loop needs it to recognise
    // the end of this element while ReadNode consumes the children.
    NarrowString name = reader.GetTagName();
    while (reader.NextElement(name.Data()))
        AddChild(ReadNode(reader));
}

std::unique_ptr<MwGameFilterBase> MwGameFilterComb::Simplified() const
{
    // Only this top level is unwrapped; deeper combinations are cloned as they stand. The caller
    // gets a tree of its own and this one is unchanged.
    if (m_children.empty())
        return nullptr;
    if (m_children.size() == 1)
        return m_children.front()->Clone();
    return Clone();
}

bool MwGameFilterComb::DisplayText(WideString& text) const
{
    text.Clear();
    // The quick search joins its words by AND, so the text counts as quick only for an AND whose
    // parts are all quick. "contains komi" and "does not contain castle" give "komi !castle" and
    // true.
    bool quick = !isOr;
    for (size_t k = 0; k < m_children.size(); ++k)
    {
        WideString part;
        if (!m_children[k]->DisplayText(part))
            quick = false;
        if (k > 0)
            text += isOr ? u" | " : u" ";
        text += part;
    }
    return quick;
}

bool MwGameFilterComb::Equals(const MwGameFilterBase& other) const
{
    auto* comb = dynamic_cast<const MwGameFilterComb*>(&other);
    // Children are compared by position, so the same conditions in another order count as
    // different.
    if (!comb || comb->isOr != isOr || comb->m_children.size() != m_children.size())
        return false;
    for (size_t k = 0; k < m_children.size(); ++k)
        if (!m_children[k]->Equals(*comb->m_children[k]))
            return false;
    return true;
}

std::unique_ptr<MwGameFilterCond> MakeQuickFilter(const WideString& text)
{
    WideString rest;
    if (text.Length() > 0 && (text[0] == u'!' || text[0] == u'|'))
    {
        // A lone prefix character leaves the value empty; the length test avoids a range that ends
        // before it starts.
        if (text.Length() > 1)
            text.SubString(1, text.Length() - 1, rest);
        return std::make_unique<MwGameFilterCond>(FilterProp::AnyInfo,
                                                  text[0] == u'!' ? FilterOp::NotContains : FilterOp::StartsWith, rest);
    }
    return std::make_unique<MwGameFilterCond>(FilterProp::AnyInfo, FilterOp::Contains, text);
}

// ---- Named filters

MwGameFilter::MwGameFilter(const MwGameFilter& other)
    : GameFilter(), active(other.active), name(other.name), m_root(other.m_root ? other.m_root->Clone() : nullptr)
{
}

MwGameFilter& MwGameFilter::operator=(const MwGameFilter& other)
{
    // The tree is cloned, because each filter owns its expression alone and changes to one must
    // not reach the other.
    if (this != &other)
    {
        active = other.active;
        name = other.name;
        m_root = other.m_root ? other.m_root->Clone() : nullptr;
    }
    return *this;
}

bool MwGameFilter::Passes(Node root) const
{
    // A filter that is off or has no expression lets each game through. A node inside the game may
    // be passed, since conditions are tested on its root.
    return !active || !m_root || m_root->Matches(root.Root());
}

void MwGameFilter::Simplify()
{
    // Simplified builds a new tree before the old one is released. An empty combination turns into
    // no expression, which filters nothing.
    if (m_root)
        m_root = m_root->Simplified();
}

void MwGameFilter::SetQuickText(const WideString& text)
{
    // Clearing the box removes the expression; name and active are left to the caller.
    if (text.IsEmpty())
    {
        m_root.reset();
        return;
    }
    // This is the placeholder that DisplayText shows for a nameless expression. Taking it as typed
    // words would replace that expression with a search for the placeholder.
    if (text == WideString(3007))
        return;
    std::vector<WideString> words;
    int pos = 0;
    // Words after the fourth are ignored.
    while (pos < text.Length() && words.size() < 4)
    {
        while (pos < text.Length() && text[pos] == u' ')
            ++pos;
        int end = pos;
        while (end < text.Length() && text[end] != u' ')
            ++end;
        // With trailing blanks the scan ends where it began, and no empty word is added.
        if (end > pos)
        {
            WideString word;
            text.SubString(pos, end - 1, word);
            words.push_back(word);
        }
        pos = end;
    }
    // Text made up of blanks is treated like an empty box.
    if (words.empty())
    {
        m_root.reset();
        return;
    }
    // A single word is stored as a bare condition, the same shape that Simplify and the settings
    // file give, so Equals can recognise it.
    if (words.size() == 1)
    {
        m_root = MakeQuickFilter(words.front());
        return;
    }
    auto comb = std::make_unique<MwGameFilterComb>(false);
    for (const WideString& word : words)
        comb->AddChild(MakeQuickFilter(word));
    m_root = std::move(comb);
}

void MwGameFilter::DisplayText(WideString& text) const
{
    text.Clear();
    if (!m_root)
        return;
    // DisplayText of the tree fills the text in either case; on false it is overwritten below with
    // a name or cleared.
    if (m_root->DisplayText(text))
        return;
    // A quick-search text stays while the filter is off, for the filter button to use; an
    // expression is named only while it filters.
    if (active)
        text = name.IsBlank() ? WideString(3007) : name;
    else
        text.Clear();
}

bool MwGameFilter::Equals(const MwGameFilter& other) const
{
    // Name and active state are not compared. Two filters without an expression are equal, and one
    // without never equals one with.
    if (!m_root || !other.m_root)
        return !m_root && !other.m_root;
    return m_root->Equals(*other.m_root);
}

void WriteNamedFilter(XMLWriter& writer, const MwGameFilter& filter, bool menu)
{
    if (!filter.Root())
        return;
    XMLElement element("filter", writer);
    // Attributes go out before the expression, because XML has them in the start tag. Those left
    // out read back as an empty name or false.
    if (!filter.name.IsEmpty())
        writer.WriteAttribute("name", filter.name);
    if (filter.active)
        writer.WriteAttribute("active", true);
    if (menu)
        writer.WriteAttribute("menu", true);
    filter.Root()->WriteXML(writer);
}

void ReadNamedFilter(XMLReader& reader, MwGameFilter& filter, bool& menu)
{
    filter.name = reader.GetAttribute("name");
    filter.active = reader.GetBoolAttribute("active", false);
    menu = reader.GetBoolAttribute("menu", false);
    // ReadNode skips unknown elements and returns null for them. If several expressions follow one
    // another, the last one stays; without one, the filter keeps the root it had.
    while (reader.NextElement("filter"))
        if (std::unique_ptr<MwGameFilterBase> node = ReadNode(reader))
            filter.SetRoot(std::move(node));
}

namespace {

// One row of the defaults table: a tab kind, the string number of the name and up to two
// conditions. A null second value means that there is just one condition, and its property and
// operator are then unused.
struct DefaultFilter
{
    int kind;
    int nameId;
    int property[2];
    int op[2];
    const char16_t* value[2];
};

// Library: komi, handicap, recent, half-point wins, early resignations and the castle games
// of Honinbo Shusaku; problems: cool, easy and life-and-death problems.
const DefaultFilter kDefaults[] = {
    {2, 3023, {Prop::KM, 0}, {FilterOp::AtLeast, 0}, {u"4.5", nullptr}},
    {2, 3024, {Prop::HA, 0}, {FilterOp::AtLeast, 0}, {u"2", nullptr}},
    {2, 3025, {Prop::DT, 0}, {FilterOp::AtLeast, 0}, {u"2006", nullptr}},
    {2, 3027, {Prop::RE, 0}, {FilterOp::Contains, 0}, {u"+0.5", nullptr}},
    {2, 3028, {Prop::RE, Prop::NM}, {FilterOp::Contains, FilterOp::AtMost}, {u"+R", u"100"}},
    {2, 3026, {FilterProp::EitherPlayer, Prop::EV}, {FilterOp::Contains, FilterOp::Contains}, {u"Shusaku", u"Castle"}},
    {1, 3008, {Prop::CO, 0}, {FilterOp::AtLeast, 0}, {u"9", nullptr}},
    {1, 3009, {Prop::DI, 0}, {FilterOp::AtMost, 0}, {u"20k", nullptr}},
    {1, 3010, {Prop::GE, 0}, {FilterOp::Contains, 0}, {u"life and death", nullptr}},
};

} // namespace

void DefaultNamedFilters(int tabKind, std::vector<MwGameFilter>& filters)
{
    // Appends to the list without clearing it, in table order. The new filters are switched off,
    // and their names are in the language current at the time of the call.
    for (const DefaultFilter& d : kDefaults)
    {
        if (d.kind != tabKind)
            continue;
        MwGameFilter filter;
        filter.name = GetUIText(d.nameId);
        auto first = std::make_unique<MwGameFilterCond>(d.property[0], d.op[0], WideString(d.value[0]));
        // Two conditions are joined by AND: the row for string 3028 asks for "+R" in the result
        // and a value of at most 100 in the other property.
        if (d.value[1])
        {
            auto comb = std::make_unique<MwGameFilterComb>(false);
            comb->AddChild(std::move(first));
            comb->AddChild(std::make_unique<MwGameFilterCond>(d.property[1], d.op[1], WideString(d.value[1])));
            filter.SetRoot(std::move(comb));
        }
        else
            filter.SetRoot(std::move(first));
        filters.push_back(std::move(filter));
    }
}

void TranslateDefaultFilterNames(std::vector<MwGameFilter>& filters, int oldLanguage)
{
    // A default filter is recognised only by its name in the old language, so one that was renamed
    // keeps its name. The break matters: a new name could equal another default's old name and be
    // translated a second time.
    for (MwGameFilter& filter : filters)
        for (const DefaultFilter& d : kDefaults)
            if (filter.name == GetUITextIn(d.nameId, oldLanguage))
            {
                filter.name = GetUIText(d.nameId);
                break;
            }
}

bool MwPlayerFilter::Accepts(const PlayerArray& players, int position) const
{
    // Each switch that is on can only reject, so with all three off each player is listed.
    const PlayerRecord& record = players.Record(position);
    WideString name = players.TextPool().Text(players.IdAt(position));
    // Players whose name starts with "guest" are left out here even when their record says they
    // are available.
    if (available && (!record.IsAvailable() || name.StartsWith(u"guest", false)))
        return false;
    if (strong && record.RankValue() < 1)
        return false;
    if (friendsOnly && !players.IsFriend(name))
        return false;
    return true;
}

WideString FilterOperatorText(int op)
{
    WideString text;
    // The check keeps the index inside kSymbols and leaves None without a text. The symbol has to
    // stay in front, because Set reads the operator from the first two characters.
    if (op < FilterOp::StartsWith || op > FilterOp::AtMost)
        return text;
    text = kSymbols[op];
    text += u"  ";
    text += GetUIText(3240 + op);
    return text;
}

WideString FilterConnectorText(int kind)
{
    return GetUIText(3250 + kind);
}

int ParseFilterConnector(const WideString& text)
{
    // The symbols work in each language and the words in the current one. The test for empty text
    // keeps an empty connector from matching a string that has no text.
    if (text == WideString(u"&") || (!text.IsEmpty() && text == GetUIText(3251)))
        return 1;
    if (text == WideString(u"|") || (!text.IsEmpty() && text == GetUIText(3252)))
        return 2;
    return 0;
}

std::unique_ptr<MwGameFilterBase> BuildFilterExpression(const FilterRowTexts& rows)
{
    // The rows that take part, each with the connector before it: an empty row contributes
    // nothing, and a row after an empty connector is not joined to anything.
    constexpr int n = FilterRowTexts::Rows;
    std::vector<std::unique_ptr<MwGameFilterCond>> conditions;
    std::vector<int> joins;
    for (int i = 0; i < n; ++i) {
        auto condition = std::make_unique<MwGameFilterCond>();
        condition->Set(rows.properties[i], rows.conditions[i], rows.values[i]);
        // Connector i - 1 stands between rows i - 1 and i, so the first row has none and is exempt
        // from the join test below.
        const int join = i == 0 ? 0 : ParseFilterConnector(rows.connectors[i - 1]);
        if (condition->property == 0 || condition->op == FilterOp::None || (i > 0 && join == 0))
            continue;
        conditions.push_back(std::move(condition));
        joins.push_back(join);
    }
    // AND binds tighter than OR: each run of rows joined by AND is one AND node of the OR root.
    auto root = std::make_unique<MwGameFilterComb>(true);
    auto run = std::make_unique<MwGameFilterComb>(false);
    for (size_t k = 0; k < conditions.size(); ++k) {
        // For A & B | C the joins are 0, 1 and 2: A and B share a run, and the 2 closes it before
        // C starts the next. The first kept row ignores its connector, since the rows before it
        // have dropped out.
        if (k > 0 && joins[k] == 2) {
            root->AddChild(run->Simplified());
            run = std::make_unique<MwGameFilterComb>(false);
        }
        run->AddChild(std::move(conditions[k]));
    }
    // The last run is still open after the loop. With no rows it is empty, AddChild drops the
    // null, and the result is null; with one run the OR root disappears as well.
    root->AddChild(run->Simplified());
    return root->Simplified();
}

FilterRowTexts FilterExpressionTexts(const MwGameFilterBase* root)
{
    FilterRowTexts rows;
    // A null root has no conditions and gives empty rows. Conditions after the fourth do not fit
    // the dialog and are left out.
    const int leaves = root ? root->LeafCount() : 0;
    for (int i = 0; i < FilterRowTexts::Rows && i < leaves; ++i) {
        const MwGameFilterCond* leaf = root->Leaf(i);
        if (!leaf)
            continue;
        PropertyDisplayName(leaf->property, rows.properties[i]);
        rows.conditions[i] = FilterOperatorText(leaf->op);
        rows.values[i] = leaf->value;
        // There is one connector fewer than rows. The last condition of the expression gets kind
        // 0, the empty connector.
        if (i < FilterRowTexts::Rows - 1)
            rows.connectors[i] = FilterConnectorText(root->JoinKind(i));
    }
    return rows;
}
