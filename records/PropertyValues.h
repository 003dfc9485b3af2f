// The value classes of game-record properties: how each kind of value is written as SGF
// value text and read back, compared for sorting, colour-swapped and transformed.
#pragma once

#include <vector>

#include "board/PointSet.h"
#include "records/Property.h"

// No value (KO, IT, DO, LT).
class SimpleProperty : public Property
{
public:
    using Property::Property;
    Property* Clone() const override { return new SimpleProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
};

// A signed 32-bit value.
class IntProperty : public Property
{
public:
    explicit IntProperty(uint32_t number = 0, int32_t value = 0) : Property(number), m_value(value) {}
    Property* Clone() const override { return new IntProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    int Compare(const Property& other, bool ascending, int mode) const override;

    int32_t Value() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }

protected:
    int32_t m_value;
};

// Milliseconds, read as seconds to the nearest millisecond and written with the fewest decimals
// (one at least) that read back as the same value.
class TimeProperty : public IntProperty
{
public:
    using IntProperty::IntProperty;
    Property* Clone() const override { return new TimeProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
};

// Milliseconds, written as seconds with three decimals.
class MSecProperty : public TimeProperty
{
public:
    using TimeProperty::TimeProperty;
    Property* Clone() const override { return new MSecProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
};

// A time limit kept with the text it was read from when that text is not a plain number of
// seconds ("1h30m", "5 min").
class TimeTextProperty : public TimeProperty
{
public:
    using TimeProperty::TimeProperty;
    Property* Clone() const override { return new TimeTextProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    bool HasWideChars(int codePage) const override;

    const WideString& Text() const { return m_text; }
    void SetText(const WideString& text) { m_text = text; }

private:
    WideString m_text;
};

// Sixteenths of a point (komi 6.5 is 104), read to the nearest sixteenth and written with the
// fewest decimals (one at least) that read back as the same value: 6.3, 3.75.
class ValueProperty : public IntProperty
{
public:
    using IntProperty::IntProperty;
    Property* Clone() const override { return new ValueProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void SwapColors() override { m_value = -m_value; }
};

// An annotation strength, 1 or 2.
class MultipleProperty : public IntProperty
{
public:
    explicit MultipleProperty(uint32_t number = 0, int32_t value = 1) : IntProperty(number, value) {}
    Property* Clone() const override { return new MultipleProperty(*this); }
};

// A move number that restarts the numbering.
class MvNumberProperty : public IntProperty
{
public:
    using IntProperty::IntProperty;
    Property* Clone() const override { return new MvNumberProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    void UndoProp(GameRecord& record) override;
};

// A list of points in insertion order.
class ListProperty : public Property
{
public:
    using Property::Property;
    Property* Clone() const override { return new ListProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void TransformPoints(const PointTransform& transform) override;

    const CellList& Points() const { return m_points; }
    CellList& Points() { return m_points; }
    void SetPoints(const CellList& points) { m_points.CopyFrom(points); }
    void GetPointSet(PointSet& set) const;
    void SetPointSet(const PointSet& set);

private:
    CellList m_points;
};

// AB, AW and AE: setup stones.
class AddStoneProperty : public ListProperty
{
public:
    using ListProperty::ListProperty;
    Property* Clone() const override { return new AddStoneProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    void UndoProp(GameRecord& record) override;
};

// IL: the first point is the ko point for the colour to play.
class IllegalProperty : public ListProperty
{
public:
    using ListProperty::ListProperty;
    Property* Clone() const override { return new IllegalProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    void UndoProp(GameRecord& record) override;
};

// PL: the colour to play, 1 black or 2 white.
class PlayerProperty : public Property
{
public:
    explicit PlayerProperty(uint32_t number = 0, int colour = 1) : Property(number), m_colour(colour) {}
    Property* Clone() const override { return new PlayerProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void SwapColors() override { m_colour = 3 - m_colour; }

    int Colour() const { return m_colour; }
    void SetColour(int colour) { m_colour = colour; }

private:
    int m_colour;
};

// A text value.
class TextProperty : public Property
{
public:
    using Property::Property;
    TextProperty(uint32_t number, const WideString& text) : Property(number), m_text(text) {}
    Property* Clone() const override { return new TextProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void SwapColors() override;
    bool ContainsText(const WideString& pattern, bool caseSensitive) const override;
    bool HasWideChars(int codePage) const override;
    int Compare(const Property& other, bool ascending, int mode) const override;

    const WideString& Text() const { return m_text; }
    void SetText(const WideString& text) { m_text = text; }

protected:
    WideString m_text;
};

// How a result text reads.
struct ResultInfo
{
    enum Kind
    {
        Score = 0,        // a score (0 with no winner: a draw)
        Win = 1,          // a win without detail
        Resignation = 2,
        Time = 3,
        Forfeit = 4,
        Void = 5,
        Unknown = 6,      // "?"
        Other = 7,        // not a result
        Empty = 8,
    };
    int winner = 0;       // 1 black, 2 white, 0 none
    int kind = Empty;
    double score = 0;
};
ResultInfo ParseResult(const WideString& text);
// The text after "B+" or "W+"; the whole text otherwise.
WideString ResultDetail(const WideString& text);
// Orders two texts of a text property: ranks for BR, WR and DI, names without case for PB
// and PW, leading integers numerically (then by text), otherwise by text.
int CompareTextValues(const WideString& a, const WideString& b, int number);
// True where CompareTextValues orders texts of the property by their leading integers.
bool ComparesByLeadingInteger(int number);
// The integer a text begins with, after blanks and a sign; false when it begins with none.
bool ReadLeadingInteger(const WideString& text, long long& value);
// CompareTextValues for such a property, with each text's leading integer read ahead.
int CompareByLeadingIntegers(const WideString& a, bool hasX, long long x, const WideString& b, bool hasY, long long y);
// Orders two result texts (negative, 0, positive); mode 158 compares absolute scores.
int CompareResults(const WideString& a, const WideString& b, int mode);

// RE: a text classified as a result.
class ResultProperty : public TextProperty
{
public:
    using TextProperty::TextProperty;
    Property* Clone() const override { return new ResultProperty(*this); }
    int Compare(const Property& other, bool ascending, int mode) const override;
};

// LB: labels on points, two parallel lists.
class TextListProperty : public Property
{
public:
    using Property::Property;
    TextListProperty(const TextListProperty& other);
    Property* Clone() const override { return new TextListProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void TransformPoints(const PointTransform& transform) override;
    bool ContainsText(const WideString& pattern, bool caseSensitive) const override;
    bool HasWideChars(int codePage) const override;

    bool GetLabel(int point, WideString& out) const;
    void RemoveLabel(int point);
    void SetLabel(int point, const WideString& text);
    bool HasLabel(const WideString& text) const;
    int Count() const { return static_cast<int>(m_labels.size()); }
    int PointAt(int i) const { return static_cast<int>(m_points.Nth(i + 1)); }
    const WideString& LabelAt(int i) const { return m_labels[static_cast<size_t>(i)]; }

private:
    int IndexOf(int point) const;
    CellList m_points;
    std::vector<WideString> m_labels;
};

// FG: a number (-1 for none) and a text.
class IntTextProperty : public Property
{
public:
    explicit IntTextProperty(uint32_t number = 0) : Property(number) {}
    Property* Clone() const override { return new IntTextProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    bool ContainsText(const WideString& pattern, bool caseSensitive) const override;
    bool HasWideChars(int codePage) const override;

    int32_t Value() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }
    const WideString& Text() const { return m_text; }
    void SetText(const WideString& text) { m_text = text; }

private:
    int32_t m_value = -1;
    WideString m_text;
};

// A property of an identifier the registry does not know, kept as read.
class UnknownProperty : public Property
{
public:
    explicit UnknownProperty(uint32_t number = Prop::Unknown) : Property(number) {}
    Property* Clone() const override { return new UnknownProperty(*this); }
    void GetId(char id[2]) const override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    // The base swap would turn number 1 into itself anyway; kept explicit.
    void SwapColors() override {}

    void SetId(char c1, char c2);
    // The whole identifier as the file spelled it in capitals ("MULTIGOGM"); GetId gives its
    // first two letters.
    void SetIdentifier(const NarrowString& identifier) { m_id = identifier; }
    const NarrowString& Identifier() const { return m_id; }
    const NarrowString& RawText() const { return m_values; }

private:
    NarrowString m_id;
    bool m_hasValue = false;
    NarrowString m_values;
};

// A move word: point in bits 0-9, colour in bits 10-11.
class MoveProperty : public Property
{
public:
    explicit MoveProperty(uint32_t number = 0, uint32_t move = 381) : Property(number), m_move(move) {}
    Property* Clone() const override { return new MoveProperty(*this); }
    void ExecuteProp(GameRecord& record) override;
    void UndoProp(GameRecord& record) override;
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;
    void SwapColors() override;
    void TransformPoints(const PointTransform& transform) override;

    uint32_t Move() const { return m_move; }
    void SetMove(uint32_t move) { m_move = move; }

private:
    uint32_t m_move;
};

// EG: coupon settings in sixteenths.
class CouponProperty : public Property
{
public:
    using Property::Property;
    Property* Clone() const override { return new CouponProperty(*this); }
    bool ValueToText(NarrowString& out, int version, int size, int codePage) const override;
    bool ValueFromText(const NarrowString& text, int version, int size, int codePage) override;

    int32_t First() const { return m_values[0]; }
    int32_t Decrease() const { return m_values[1]; }
    int32_t Lowest() const { return m_values[2]; }
    void Set(int32_t first, int32_t decrease, int32_t lowest)
    {
        m_values[0] = first;
        m_values[1] = decrease;
        m_values[2] = lowest;
    }

private:
    int32_t m_values[3] = {0, 0, 0};
};

// Escapes a value for writing: '\' and ']' (and ':' in composed values) get a backslash.
void EscapeValueText(NarrowString& text, bool composed);
// The text of a point for a file version, in SGF letters or Go coordinates (option
// GoCoordsInFile) for the board size.
void AppendPointFileText(NarrowString& out, int point, int version, int size);
