// Game filters: expression trees of conditions on one game property (player, rank, date,
// result, any game information, a tag) joined by AND and OR; named filters of a games tab,
// the quick-search text and their form in the settings file; and the player filter of a
// server tab.
#pragma once

#include <memory>
#include <vector>

#include "foundation/WideString.h"
#include "library/PlayerArray.h"
#include "records/GamesArray.h"
#include "records/Node.h"

class XMLReader;
class XMLWriter;

namespace FilterOp {
enum : int
{
    None = 0, StartsWith = 1, Equals = 2, NotEquals = 3, Contains = 4, NotContains = 5, AtLeast = 6, AtMost = 7,
};
}

// The pseudo-properties a condition answers itself.
namespace FilterProp {
enum : int
{
    EitherPlayer = 170, EitherRank = 171, AnyInfo = 172,
};
}

class MwGameFilterBase
{
public:
    virtual ~MwGameFilterBase() = default;
    virtual std::unique_ptr<MwGameFilterBase> Clone() const = 0;
    virtual void ReadXML(XMLReader& reader) = 0;
    virtual bool Matches(Node root) const = 0;
    virtual int LeafCount() const = 0;
    virtual const class MwGameFilterCond* Leaf(int i) const = 0;
    // 1 AND or 2 OR joining condition i to condition i + 1; 0 when none.
    virtual int JoinKind(int i) const = 0;
    virtual void WriteXML(XMLWriter& writer) const = 0;
    // A combination of one child: that child; of several: a copy of itself; empty: none. A
    // condition: a copy of itself.
    virtual std::unique_ptr<MwGameFilterBase> Simplified() const = 0;
    // True when the text is a quick-search text.
    virtual bool DisplayText(WideString& text) const = 0;
    virtual bool Equals(const MwGameFilterBase& other) const = 0;
};

class MwGameFilterCond : public MwGameFilterBase
{
public:
    MwGameFilterCond() = default;
    MwGameFilterCond(int property, int op, const WideString& value) : property(property), op(op), value(value) {}

    // The property from the code in parentheses of propertyText, the operator from the first
    // two characters of opText.
    void Set(const WideString& propertyText, const WideString& opText, const WideString& newValue);

    std::unique_ptr<MwGameFilterBase> Clone() const override { return std::make_unique<MwGameFilterCond>(*this); }
    void ReadXML(XMLReader& reader) override;
    bool Matches(Node root) const override;
    int LeafCount() const override { return 1; }
    const MwGameFilterCond* Leaf(int i) const override { return i == 0 ? this : nullptr; }
    int JoinKind(int) const override { return 0; }
    void WriteXML(XMLWriter& writer) const override;
    // A condition stays what it is.
    std::unique_ptr<MwGameFilterBase> Simplified() const override { return Clone(); }
    bool DisplayText(WideString& text) const override;
    bool Equals(const MwGameFilterBase& other) const override;
    // "PB == Cho", "T:Opening ~~ 4-4"; empty without property or operator.
    WideString CodeText() const;

    int property = 0;
    int op = FilterOp::None;
    WideString value;

private:
    bool MatchProperty(Node root, int number) const;
};

class MwGameFilterComb : public MwGameFilterBase
{
public:
    explicit MwGameFilterComb(bool isOr) : isOr(isOr) {}
    void AddChild(std::unique_ptr<MwGameFilterBase> node);
    const std::vector<std::unique_ptr<MwGameFilterBase>>& Children() const { return m_children; }

    std::unique_ptr<MwGameFilterBase> Clone() const override;
    void ReadXML(XMLReader& reader) override;
    bool Matches(Node root) const override;
    int LeafCount() const override;
    const MwGameFilterCond* Leaf(int i) const override;
    int JoinKind(int i) const override;
    void WriteXML(XMLWriter& writer) const override;
    std::unique_ptr<MwGameFilterBase> Simplified() const override;
    bool DisplayText(WideString& text) const override;
    bool Equals(const MwGameFilterBase& other) const override;

    bool isOr;

private:
    std::vector<std::unique_ptr<MwGameFilterBase>> m_children;
};

// A condition on any game information from a quick-search word: "!x" does not contain x,
// "|x" starts with x, anything else contains it.
std::unique_ptr<MwGameFilterCond> MakeQuickFilter(const WideString& text);

// A named filter of a games tab: the games array's filter while it is the tab's current one.
class MwGameFilter : public GameFilter
{
public:
    MwGameFilter() = default;
    MwGameFilter(const MwGameFilter& other);
    MwGameFilter& operator=(const MwGameFilter& other);

    bool Passes(Node root) const override;
    void SetRoot(std::unique_ptr<MwGameFilterBase> root) { m_root = std::move(root); }
    const MwGameFilterBase* Root() const { return m_root.get(); }
    void Simplify();
    // The quick-search box: at most four words, joined by AND.
    void SetQuickText(const WideString& text);
    // What the quick-search box shows: a quick-search text as typed; any other expression by
    // the filter's name, or "(custom filter)" without one, and only while the filter is on.
    void DisplayText(WideString& text) const;
    bool Equals(const MwGameFilter& other) const;

    bool active = false;
    WideString name;

private:
    std::unique_ptr<MwGameFilterBase> m_root;
};

// The comparison as the filter dialog lists it: its symbol, two blanks and its word (string
// 3240 + op), "|=  starts with"; empty outside 1 to 7.
WideString FilterOperatorText(int op);
// The connector of kind 0 (none: string 3250, which has no text), 1 (AND) or 2 (OR).
WideString FilterConnectorText(int kind);
// "&" and the text of string 3251 give 1 (AND), "|" and string 3252 give 2 (OR), anything
// else 0.
int ParseFilterConnector(const WideString& text);

// The rows of the filter dialog as texts: property, comparison and value of each row, and
// the connector that joins row i to row i + 1.
struct FilterRowTexts
{
    static constexpr int Rows = 4;
    WideString properties[Rows];
    WideString conditions[Rows];
    WideString values[Rows];
    WideString connectors[Rows - 1];
};
// The expression of the rows, AND binding tighter than OR: an OR of the runs of rows joined by
// AND, each run an AND node. A row without property or comparison contributes nothing; a row
// after an empty connector drops out. A combination of one member is
// that member, so the expression is written and read back as it is; no rows give nothing.
std::unique_ptr<MwGameFilterBase> BuildFilterExpression(const FilterRowTexts& rows);
// The texts of a filter's expression for the dialog: its first four conditions and the
// connectors between them; empty rows past its conditions.
FilterRowTexts FilterExpressionTexts(const MwGameFilterBase* root);

// The "filter" element; nothing for a filter without a root.
void WriteNamedFilter(XMLWriter& writer, const MwGameFilter& filter, bool menu);
// Reads the current "filter" element.
void ReadNamedFilter(XMLReader& reader, MwGameFilter& filter, bool& menu);

// The named filters a library tab (kind 2) or a problems tab (kind 1) starts with.
void DefaultNamedFilters(int tabKind, std::vector<MwGameFilter>& filters);
// Renames default filters named in oldLanguage into the current language.
void TranslateDefaultFilterNames(std::vector<MwGameFilter>& filters, int oldLanguage);

// Which server players a server tab lists.
class MwPlayerFilter : public PlayerFilter
{
public:
    bool Accepts(const PlayerArray& players, int position) const override;

    bool available = false;
    bool strong = false;
    bool friendsOnly = false;
};
