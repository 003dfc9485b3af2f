// Reading a move list the way the generator tests look at it: every proposal (primary and
// extra entries) by point, colour, motive and value.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"

namespace gentest
{

struct Proposal
{
    int point;
    int colour;
    int motive;
    double value;
    MoveReason reason;
};

inline std::vector<Proposal> Proposals(const MoveList& list)
{
    std::vector<Proposal> out;
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        out.push_back({MovePoint(list.Move(i)), MoveColour(list.Move(i)), list.Reason(i).Motive(), list.Value(i),
                       list.Reason(i)});
    return out;
}

// The proposals with the motive; at a point when point is not 0.
inline std::vector<Proposal> WithMotive(const MoveList& list, int motiveId, int point = 0)
{
    std::vector<Proposal> out;
    for (const Proposal& p : Proposals(list))
        if (p.motive == motiveId && (point == 0 || p.point == point))
            out.push_back(p);
    return out;
}

inline std::vector<int> PointsWithMotive(const MoveList& list, int motiveId)
{
    std::vector<int> points;
    for (const Proposal& p : WithMotive(list, motiveId))
        points.push_back(p.point);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// A record of the colour with the status given over area (its stones and the points it
// encloses); its blocks are those of the colour's stones in area. The analyses that would
// overwrite what a test sets are marked done.
inline std::unique_ptr<GroupRecord> MakeGroup(MivoBoard& board, int colour, int status, const PointSet& area)
{
    auto group = std::make_unique<GroupRecord>(board, nullptr, nullptr, nullptr, colour, 1, 0);
    group->area = area;
    group->boundary = area;
    group->status = status;
    PointSet seen;
    for (PointSetIterator it(PointSet::Intersection(area, board.Stones(colour))); it.NotDone(); ++it)
        if (!seen.Contains(board.AnchorQuiet(*it)))
        {
            seen.Add(board.AnchorQuiet(*it));
            group->blocks.Append(static_cast<uint32_t>(board.AnchorQuiet(*it)));
        }
    group->cached |= GroupRecord::ExtensionDone | GroupRecord::NeighboursDone | GroupRecord::TacticalPointsDone;
    return group;
}

// The diagram with its lower-case marks read as empty points, for setting it up.
inline std::string StonesOf(const char* diagram)
{
    std::string out = diagram;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = '.';
    return out;
}

// The diagram with Black's and White's stones exchanged.
inline std::string SwapColours(const char* diagram)
{
    std::string out = diagram;
    for (char& c : out)
        c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
    return out;
}

// The points of a diagram marked with the lower-case letter, as a set.
inline PointSet MarkedPoints(const char* diagram, char letter)
{
    PointSet set;
    int column = 0, row = 1;
    bool any = false;
    for (const char* c = diagram; *c; ++c)
    {
        if (*c == '\n')
        {
            if (any)
                ++row;
            column = 0;
            any = false;
        }
        else if (*c != ' ')
        {
            ++column;
            any = true;
            if (*c == letter)
                set.Add(Pt(column, row));
        }
    }
    return set;
}

} // namespace gentest
