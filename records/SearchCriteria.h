// The node tests of the find commands: by text (in the node's texts, or in labels inside or
// outside the diamond-marked points) and by property.
#pragma once

#include "records/Annotator.h"

class TextSearchCriteria : public Annotator
{
public:
    TextSearchCriteria(const WideString& text, bool caseSensitive, bool labelsInside, bool labelsOutside);
    Annotator* Clone() const override { return new TextSearchCriteria(*this); }
    const char16_t* GetName() const override { return u"Text"; }
    bool MatchesNode(Node node, ViewData* data = nullptr) override;

    const WideString& Text() const { return m_text; }

private:
    WideString m_text;
    bool m_caseSensitive;
    bool m_labelsInside;
    bool m_labelsOutside;
};

class PropSearchCriteria : public Annotator
{
public:
    // number 0 matches every node; strength check and expected double test annotation
    // strengths; searchChildren looks for a move annotation on the node's children.
    PropSearchCriteria(int number, bool strengthCheck, bool expectDouble, bool searchChildren);
    Annotator* Clone() const override { return new PropSearchCriteria(*this); }
    const char16_t* GetName() const override { return u"Prop"; }
    bool MatchesNode(Node node, ViewData* data = nullptr) override;
    Annotator* ForRecord(GameRecord& record) override;
    // The branch tests (148, 149) follow the record's variation style: 149 when variations
    // show as siblings. A new criterion (the caller owns it) when the number must change.
    Annotator* ForVariationStyle(bool siblingStyle);

    int Number() const { return m_number; }

private:
    int m_number;
    bool m_strengthCheck;
    bool m_expectDouble;
    bool m_searchChildren;
};
