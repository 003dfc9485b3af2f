// The base annotator and the text and property criteria.
#include "records/SearchCriteria.h"

#include "records/GameRecord.h"
#include "records/PropertyValues.h"

// The base annotator matches and annotates nothing and accepts every game. The criteria below
// supply their own MatchesNode, which tests one node at a time, and ForRecord lets a criterion put
// another in its place for a given record.
bool Annotator::MatchesNode(Node, ViewData*) { return false; }
bool Annotator::AnnotateNode(GoBoard&, ViewData*) { return false; }
bool Annotator::AnnotateRecord(GameRecord&, ViewData*) { return false; }
Annotator* Annotator::ForRecord(GameRecord&) { return this; }
bool Annotator::AcceptsGame(Node) const { return true; }

TextSearchCriteria::TextSearchCriteria(const WideString& text, bool caseSensitive, bool labelsInside,
                                       bool labelsOutside)
    : Annotator(ByNode), m_text(text), m_caseSensitive(caseSensitive), m_labelsInside(labelsInside),
      m_labelsOutside(labelsOutside)
{
}

bool TextSearchCriteria::MatchesNode(Node node, ViewData*)
{
    // With neither label flag set this is a plain text search; otherwise the node needs both LB
    // and RG, and only its labels are looked at.
    if (!m_labelsInside && !m_labelsOutside)
        return node.ContainsText(m_text, m_caseSensitive);
    auto* labels = dynamic_cast<TextListProperty*>(node.FindProp(Prop::LB));
    auto* diamonds = dynamic_cast<ListProperty*>(node.FindProp(Prop::RG));
    if (!labels || !diamonds)
        return false;
    const CellList& marked = diamonds->Points();
    if (!m_text.IsEmpty())
    {
        // A matching label off the RG points is only remembered, because a later one on them can
        // still decide the result when m_labelsInside is set.
        bool outside = false;
        for (int i = 0; i < labels->Count(); ++i)
        {
            if (!labels->LabelAt(i).Contains(m_text.Data(), m_caseSensitive))
                continue;
            if (!marked.Includes(static_cast<uint32_t>(labels->PointAt(i))))
                outside = true;
            else if (m_labelsInside)
                return true;
        }
        return m_labelsOutside && outside;
    }
    // With no text to look for, only the placement counts: outside alone means that no label sits
    // on an RG point, and both flags together accept any node that has LB and RG.
    bool labelInside = false;
    for (int i = 0; i < labels->Count() && !labelInside; ++i)
        labelInside = marked.Includes(static_cast<uint32_t>(labels->PointAt(i)));
    if (!m_labelsInside)
        return m_labelsOutside && !labelInside;
    return labelInside || m_labelsOutside;
}

PropSearchCriteria::PropSearchCriteria(int number, bool strengthCheck, bool expectDouble, bool searchChildren)
    : Annotator(ByNode), m_number(number), m_strengthCheck(strengthCheck), m_expectDouble(expectDouble),
      m_searchChildren(searchChildren)
{
}

bool PropSearchCriteria::MatchesNode(Node node, ViewData* data)
{
    if (m_searchChildren && (PropertyFlags(m_number) & PropFlag::MoveAnnotation))
    {
        // The copy has searchChildren off, so the search stops at the direct children and does not
        // descend further.
        PropSearchCriteria direct(m_number, m_strengthCheck, m_expectDouble, false);
        for (Node child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            if (direct.MatchesNode(child, data))
                return true;
        return false;
    }
    if (m_number == 0)
        return true;
    if (!node.HasProp(m_number))
        return false;
    if (!m_strengthCheck)
        return true;
    auto* strength = dynamic_cast<MultipleProperty*>(node.FindProp(m_number));
    if (!strength)
        return true;
    // Strength 2 counts as double and any other value as single.
    return (strength->Value() == 2) == m_expectDouble;
}

// Returns this or a new object, so the caller must compare the pointers to know whether there is a
// second one to delete.
Annotator* PropSearchCriteria::ForVariationStyle(bool siblingStyle)
{
    if (m_number != Prop::BranchesHeader && m_number != Prop::FirstOfSiblings)
        return this;
    int wanted = siblingStyle ? Prop::FirstOfSiblings : Prop::BranchesHeader;
    if (wanted == m_number)
        return this;
    return new PropSearchCriteria(wanted, false, true, true);
}

Annotator* PropSearchCriteria::ForRecord(GameRecord& record)
{
    return ForVariationStyle(record.ShowsSiblingVariations());
}
