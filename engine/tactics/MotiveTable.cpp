// The motive table, reason texts and the motives of the general and full-board families.
#include "engine/tactics/MotiveTable.h"

#include "foundation/Failure.h"

int MotiveTable::Find(int id) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_ids[i] == id)
            return i;
    return -1;
}

bool MotiveTable::Register(int id, const WideString& name)
{
    if (m_count >= CAPACITY)
    {
        MIVOREL_REPORT_FAILURE(false, "MotiveTable::Register: table full");
        return false;
    }
    if (Find(id) >= 0)
    {
        MIVOREL_REPORT_FAILURE(false, "MotiveTable::Register: motive registered twice");
        return false;
    }
    m_ids[m_count] = id;
    m_names[m_count] = name;
    ++m_count;
    return true;
}

bool MotiveTable::GetName(int id, WideString& name) const
{
    int i = Find(id);
    if (i < 0)
        return false;
    name = m_names[i];
    return true;
}

MotiveTable& Motives()
{
    static MotiveTable table;
    return table;
}

bool RegisterMotive(int id, const WideString& name)
{
    return Motives().Register(id, name);
}

bool GetMotiveName(int id, WideString& name)
{
    return Motives().GetName(id, name);
}

void DescribeEvaluatedMove(const MoveReason& reason, WideString& text, bool trimDigits)
{
    GetMotiveName(reason.Motive(), text);
    if (trimDigits)
        text.TrimTrailingDigits();
    if (reason.SecondMotive() != motive::NullMotive)
    {
        text += u'+';
        WideString second;
        if (GetMotiveName(reason.SecondMotive(), second))
            text += second;
        if (trimDigits)
            text.TrimTrailingDigits();
    }
    const int points[3] = {reason.PointA(), reason.PointB(), reason.PointC()};
    bool first = true;
    for (int p : points)
    {
        if (p == NO_MOVE)
            continue;
        text += first ? u" (" : u", ";
        first = false;
        WideString pointText;
        SetPointDisplayText(p, pointText);
        text += pointText;
    }
    if (!first)
        text += u')';
}

namespace {

bool RegisterAll(std::initializer_list<const char16_t*> names, int firstId)
{
    int id = firstId;
    for (const char16_t* name : names)
        if (!RegisterMotive(id++, name))
            return false;
    return true;
}

}

bool RegisterMotives64()
{
    return RegisterAll({u"NullMotive", u"Dame", u"EndOfGame", u"AvoidEmptyTriangle1",
                        u"AvoidEmptyTriangle2", u"AvoidKoOnLine1", u"Bamboo", u"JumpNotExtend",
                        u"ThreatNotAtari", u"ApproachMove", u"KoThreat", u"KoThreatMove",
                        u"LocalReply", u"DeadReply", u"BruteForce", u"CopyFromTree",
                        u"KillerHeuristic1", u"KillerHeuristic2", u"KillerResponse1",
                        u"KillerResponse2", u"StoreSearchLevel"},
                       motive::NullMotive);
}

bool InitMivorelMotives()
{
    return RegisterAll({u"Mivorel", u"PassIfFewMoves", u"Proximity", u"TakeCoupon"}, motive::Mivorel);
}
