// The group table's questions of the joining loop: seki groups looked at again, groups walled
// in by a stronger one, capturing races between neighbours and surrounded weak groups.
#include "engine/analysis/GroupTable.h"

#include <algorithm>
#include <utility>

#include "board/GoBoardConst.h"
#include "engine/analysis/DistanceMap.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveReason.h"
#include "engine/tactics/SemeaiSearch.h"

namespace {

// The key moves of a race that is not decided.
constexpr int TacticSemeaiMotive = 656;

// The eyes a group can count on in a comparison: a safe group has two at least.
double EyesForComparison(const GroupRecord& record)
{
    return std::max(record.optimisticEyes, IsSafeStatus(record.status) ? 2.0 : 0.0);
}

bool IsFloorCut(const GroupRecord& record)
{
    return record.statusFloor == GroupStatus::Unsettled && record.floorReason == StatusReason::UnsettledCut;
}

// Every block can be captured in some line of play, or is known to be capturable.
bool AllBlocksCapturable(GroupRecord& record)
{
    return record.AllBlocksHave(EvalBlockFlag::Unsafe | EvalBlockFlag::CanBeCaptured);
}

bool IsCutReason(int reason)
{
    return reason == StatusReason::UnsettledCut || reason == StatusReason::UnsettledWeakCut
        || (reason >= StatusReason::PairJoinFloor70 && reason <= StatusReason::PairJoinFloor73);
}

bool IsCutFloorReason(int reason)
{
    return reason == StatusReason::UnsettledCut || reason == StatusReason::UnsettledWeakCut
        || (reason >= StatusReason::PairJoinFloor70 && reason <= StatusReason::PairJoinFloor72);
}

} // namespace

// ---- questions between two records

bool GroupRecord::IsEnclosedBy(const GroupRecord& other) const
{
    if (ownerColour == other.ownerColour)
        return false;
    const PointSet outside = PointSet::Minus(PointSet::AllPoints(board->Size()), other.area);
    PointSet grown = area;
    grown.GrowWithin(outside);
    grown.GrowWithin(outside);
    const PointSet before = grown;
    grown.GrowWithin(outside);
    return grown == before;
}

bool GroupRecord::RaceFavours(GroupRecord& other)
{
    if (EyesForComparison(other) >= 4.0 || IsRunning() || other.IsRunning())
        return false;
    const int own = LibertyPotential();
    const int difference = other.LibertyPotential() - own;
    return difference < 3 || (difference < 4 && own >= 5) || (difference < 5 && own >= 6)
        || (difference < 6 && own >= 7);
}

bool GroupRecord::CoversGroup(GroupRecord& other)
{
    for (const auto& join : joins)
        if (join->CoversGroup(other))
            return true;
    if (reason != StatusReason::LifeDeathIsDead && reason != StatusReason::LackOfEyeSpace)
        return false;
    if (!ShouldAskLifeQuestion() || !lifeProblem || !ProblemUsable(*lifeProblem))
        return false;
    for (uint32_t anchor : other.blocks)
    {
        const int p = static_cast<int>(anchor);
        if (!lifeProblem->region.Contains(p) && !(lifeProblem3 && lifeProblem3->region.Contains(p)))
            return false;
    }
    return true;
}

bool GroupRecord::TouchesOpenCentre() const
{
    if (!levels || (colour != BLACK && colour != WHITE))
        return false;
    const MivoBoard& b = *board;
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    const PointSet& open = levels->Neutral();
    for (PointSetIterator it(PointSet::Intersection(area, b.Stones(colour))); it.NotDone(); ++it)
    {
        if (b.NumNeighbours(*it, EMPTY) != 3)
            continue;
        for (const uint16_t* q = geometry.neighbours4[*it]; *q; ++q)
            if (b.IsEmpty(*q) && b.AllNeighbours8Empty(*q) && open.ContainsNeighbourOf(*q))
                return true;
    }
    return false;
}

// ---- the table's questions

bool GroupTable::ReviewSekiGroup(GroupRecord* record)
{
    std::vector<GroupRecord*> near;
    NearbyGroups(*record, true, near);
    for (GroupRecord* g : near)
        if (g->status == GroupStatus::Alive && g->reason == StatusReason::Seki)
            return false;
    record->Rebuild(true, false);
    InvalidateIndex();
    return true;
}

bool GroupTable::IsEnclosedByStronger(GroupRecord* record)
{
    std::vector<GroupRecord*> near;
    NearbyGroups(*record, true, near);
    if (near.size() != 1)
        return false;
    const GroupRecord& stronger = *near.front();
    return record->IsTacticalGroup() && AllBlocksCapturable(*record) && EyesForComparison(stronger) >= 1.0
        && record->IsEnclosedBy(stronger);
}

bool GroupTable::RaceWithNeighbours(GroupRecord* record)
{
    if (IsSafeStatus(record->status) || record->status == GroupStatus::Dead)
        return false;
    std::vector<GroupRecord*> near;
    NearbyGroups(*record, true, near);
    bool changed = false;
    for (GroupRecord* other : near)
        if (!IsSafeStatus(other->status) && other->colour != record->colour)
            changed = RunRace(record, other) || changed;
    return changed;
}

int GroupTable::RaceBlock(GroupRecord& record, GroupRecord& opponent)
{
    MivoBoard& b = *m_board;
    int choice = NO_MOVE;
    for (uint32_t anchor : record.blocks)
    {
        NeighbourBlockList adjacent;
        b.AdjacentBlocks(static_cast<int>(anchor), adjacent);
        bool inOpponent = false;
        bool outside = false;
        for (int i = 0; i < adjacent.count; ++i)
        {
            if (GroupAt(adjacent.anchors[i]) == &opponent)
                inOpponent = true;
            else
                outside = true;
        }
        // A block between the opponent group and a third one is the one the race is about.
        if (inOpponent && outside)
            choice = static_cast<int>(anchor);
        else if (inOpponent && choice == NO_MOVE)
            choice = static_cast<int>(anchor);
    }
    return choice != NO_MOVE ? choice : record.FirstStone();
}

bool GroupTable::RunRace(GroupRecord* first, GroupRecord* second)
{
    GroupRecord* const groups[2] = {first, second};
    for (GroupRecord* g : groups)
        if (IsSafeStatus(g->status) || g->IsRunning() || IsFloorCut(*g) || g->pessimisticEyes >= 1.5
            || AllBlocksCapturable(*g))
            return false;
    if ((first->AllBlocksHave(EvalBlockFlag::Unsafe) && second->AllBlocksHave(EvalBlockFlag::Unsafe))
        || first->IsEnclosedBy(*second) || second->IsEnclosedBy(*first))
        return false;

    MivoBoard& b = *m_board;
    CellList racers;
    racers.Append(static_cast<uint32_t>(RaceBlock(*first, *second)));
    racers.Append(static_cast<uint32_t>(RaceBlock(*second, *first)));
    if (!IsRacePair(b, racers))
        return false;

    // Each side's stones, area and liberties, with the endangered blocks it borders.
    PointSet sides[2];
    for (int k = 0; k < 2; ++k)
    {
        sides[k] = groups[k]->area;
        for (uint32_t anchor : groups[k]->blocks)
            b.AddLibertiesToSet(static_cast<int>(anchor), sides[k]);
    }
    PointSet both = PointSet::Union(sides[0], sides[1]);
    for (int k = 0; k < 2; ++k)
    {
        PointSet border;
        sides[k].Border(border);
        border.Subtract(both);
        border.Subtract(b.EmptyPoints());
        PointSet added;
        for (PointSetIterator it(border); it.NotDone(); ++it)
            if (b.HasBlockFlags(*it, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::Dead))
            {
                b.AddStonesToSet(*it, added);
                b.AddLibertiesToSet(*it, added);
            }
        sides[k] |= added;
    }

    // The wall flags only live for this race: they are set after a pass and go with it.
    const int before[2] = {first->status, second->status};
    {
        BoardMoveGuard pass(b, MakeMove(PASS_MOVE, Opponent(b.GetToPlay())));
        PointSet wall = PointSet::Union(sides[0], sides[1]);
        const PointSet& onBoard = PointSet::AllPoints(b.Size());
        wall.GrowWithin(onBoard);
        wall.GrowWithin(onBoard);
        wall.Subtract(sides[0]);
        wall.Subtract(sides[1]);
        wall.Subtract(b.EmptyPoints());
        const int firstPotential = first->LibertyPotential();
        const int secondPotential = second->LibertyPotential();
        for (PointSetIterator it(wall); it.NotDone(); ++it)
        {
            GroupRecord* g = GroupAt(*it);
            if (!g)
                continue;
            if (IsSafeStatus(g->status)
                || (g->LibertyPotential() >= firstPotential + 2 && g->LibertyPotential() >= secondPotential + 2))
                b.SetBlockFlags(*it, EvalBlockFlag::Settled);
        }
        if (!IsRaceEnclosed(b, racers, EvalBlockFlag::Settled))
            return false;

        CellList keyMoves;
        const int result = b.TacticalStatus(b.GetSemeaiSearch(), racers, m_raceEffort, &keyMoves);
        // The race status speaks for Black whichever block comes first: White's key move
        // (the attacker's) comes first, then Black's.
        int moveOf[2] = {NO_MOVE, NO_MOVE};
        if (keyMoves.HasAtLeast(1))
            moveOf[WHITE - 1] = static_cast<int>(keyMoves.Nth(1));
        if (keyMoves.HasAtLeast(2))
            moveOf[BLACK - 1] = static_cast<int>(keyMoves.Nth(2));
        ApplyRaceResult(*first, *second, result, moveOf);
    }
    return first->status != before[0] || second->status != before[1];
}

void GroupTable::ApplyRaceResult(GroupRecord& first, GroupRecord& second, int result, const int moveOf[2])
{
    switch (result)
    {
    case STATUS_UNSETTLED:
    case STATUS_UNSETTLED_KO:
    case STATUS_KO_OR_CAPTURED:
    case STATUS_KO_OR_ESCAPED:
    case STATUS_SEKI_OR_CAPTURED:
    {
        const MoveReason why(TacticSemeaiMotive, first.FirstStone(), second.FirstStone());
        for (int c : {BLACK, WHITE})
            first.AddKeyMove(MakeMove(MovePoint(static_cast<uint32_t>(moveOf[c - 1])), c), why.words[0], why.words[1]);
        break;
    }
    default:
        break;
    }

    switch (result)
    {
    case STATUS_ESCAPED:
    case STATUS_CAPTURED:
    {
        // The race answer speaks for Black: escaped, Black lives.
        const int winnerColour = result == STATUS_ESCAPED ? BLACK : WHITE;
        GroupRecord& winner = first.colour == winnerColour ? first : second;
        GroupRecord& loser = &winner == &first ? second : first;
        winner.statusCap = 0;
        winner.capReason = 0;
        winner.SetStatus(GroupStatus::Alive, false, StatusReason::WinSemeai);
        loser.statusFloor = 0;
        loser.floorReason = 0;
        loser.SetStatus(GroupStatus::Weak, false, StatusReason::LoseSemeai);
        break;
    }
    case STATUS_SEKI:
    {
        const PointSet& empty = m_board->EmptyPoints();
        PointSet reach[2] = {first.area, second.area};
        for (PointSet& r : reach)
            r.GrowWithin(empty);
        GroupRecord* const pair[2] = {&first, &second};
        PointSet newAreas[2];
        for (int k = 0; k < 2; ++k)
            newAreas[k] = PointSet::Minus(pair[k]->area, reach[1 - k]);
        for (int k = 0; k < 2; ++k)
        {
            pair[k]->statusCap = 0;
            pair[k]->capReason = 0;
            pair[k]->SetStatus(GroupStatus::Alive, false, StatusReason::Seki);
        }
        for (int k = 0; k < 2; ++k)
            pair[k]->SetAreaSets(newAreas[k], pair[k]->weakLiberties, pair[k]->moyo, false, false);
        InvalidateIndex();
        break;
    }
    case STATUS_UNSETTLED:
    case STATUS_UNSETTLED_KO:
    case STATUS_KO_OR_CAPTURED:
    case STATUS_KO_OR_ESCAPED:
        for (GroupRecord* g : {&first, &second})
        {
            g->statusCap = 0;
            g->capReason = 0;
            if (g->reason != StatusReason::UnsettledSemeai)
                g->SetStatus(result == STATUS_UNSETTLED ? GroupStatus::Unsettled : GroupStatus::Ko, false,
                             StatusReason::UnsettledSemeai);
        }
        break;
    default:
        break;
    }
}

bool GroupTable::IsSurroundedWeakGroup(GroupRecord* record, const PointSetPair& escapeMasks)
{
    MivoBoard& b = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    const int colour = record->colour == 3 ? record->ownerColour : record->colour;

    // A way out past the opponent's secured points to a safe group of its own.
    PointSet safeAreas;
    for (const auto& g : m_groups)
        if (g->colour == colour && IsSafeStatus(g->status))
            safeAreas |= g->area;
    PointSet passable = PointSet::Minus(PointSet::AllPoints(b.Size()), escapeMasks[Opponent(colour)]);
    passable.Subtract(geometry.lineSets[0]);
    passable.Subtract(geometry.lineSets[1]);
    PointSet reach;
    passable.ConnectedComponent(record->FirstStone(), reach);
    if (reach.Overlaps(safeAreas))
        return false;

    if ((record->reason == StatusReason::LackOfEyeSpace && HasUnsettledNeighbourAcrossWeakBlock(record))
        || record->reason == StatusReason::UnsettledSemeai)
        return false;

    std::vector<GroupRecord*> near;
    NearbyGroups(*record, false, near);
    bool opponentMet = false;
    for (GroupRecord* h : near)
    {
        if (h->colour == record->colour)
        {
            if (IsSafeStatus(h->status))
                return false;
            continue;
        }
        if (h->status == GroupStatus::Dead)
            return false;
        opponentMet = true;
        const bool covered = record->CoversGroup(*h);
        if (h->status == GroupStatus::Weak && !covered)
            return false;
        if (!IsUnsettledStatus(h->status) || covered)
            continue;
        if ((IsCutReason(h->reason) || IsCutFloorReason(h->floorReason)) && record->RaceFavours(*h))
            return false;
        if (record->status == GroupStatus::Weak && record->reason != StatusReason::LoseSemeai
            && record->RaceFavours(*h))
            return false;
    }
    if (HasUnsettledNeighbourAcrossWeakBlock(record))
        return false;
    if (CanRunToSafety(record) || record->TouchesOpenCentre())
        return false;
    return opponentMet;
}

bool GroupTable::HasUnsettledNeighbourAcrossWeakBlock(GroupRecord* record)
{
    if (record->status == GroupStatus::Weak && record->reason == StatusReason::LoseSemeai)
        return false;
    if (record->ShouldAskLifeQuestion())
        record->PrepareLifeProblem();
    MivoBoard& b = *m_board;
    for (uint32_t anchor : record->blocks)
    {
        NeighbourBlockList adjacent;
        b.AdjacentBlocks(static_cast<int>(anchor), adjacent);
        for (int i = 0; i < adjacent.count; ++i)
        {
            const int a = adjacent.anchors[i];
            if (b.NumLiberties(a) > 5 || b.LacksBlockFlags(a, EvalBlockFlag::Unsafe)
                || b.HasBlockFlags(a, EvalBlockFlag::Dead) || record->area.Contains(a) || !b.SeparatesChains(a))
                continue;
            if (record->reason == StatusReason::WinSemeai
                || (record->lifeProblem && record->lifeProblem->region.Contains(a)))
                continue;
            NeighbourBlockList across;
            b.AdjacentBlocks(a, across);
            for (int j = 0; j < across.count; ++j)
            {
                const int q = across.anchors[j];
                if (record->area.Contains(q)
                    || b.HasBlockFlags(q, EvalBlockFlag::Unsafe | EvalBlockFlag::Dead | EvalBlockFlag::WeakGroup))
                    continue;
                const GroupRecord* g = GroupAt(q);
                if (g && g->status != GroupStatus::Weak && g->status != GroupStatus::Dead && !IsSafeStatus(g->status))
                    return true;
            }
        }
    }
    return false;
}

bool GroupTable::CanRunToSafety(GroupRecord* record)
{
    if (record->interior.NotEmpty())
        return false;
    MivoBoard& b = *m_board;
    const PointSet& onBoard = PointSet::AllPoints(b.Size());
    for (uint32_t anchor : record->blocks)
    {
        const int block = static_cast<int>(anchor);
        const int c = b.GetColour(block);
        CellList line;
        const int answer = b.CaptureResult(CellList(anchor), c, 0, &line);
        if (answer != STATUS_ESCAPED && answer != STATUS_CAPTURED_KO)
            continue;

        PointSetPair safe;
        for (const auto& g : m_groups)
            if (IsSafeStatus(g->status) && (g->ownerColour == BLACK || g->ownerColour == WHITE))
            {
                safe[g->ownerColour] |= g->Extension();
                safe[g->ownerColour] |= g->area;
            }
        const PointSet passable = PointSet::Minus(onBoard, safe[Opponent(c)]);
        PointSet grown = record->area;
        for (int step = 0; step < 5; ++step)
            grown.GrowWithin(passable);
        const PointSet target = PointSet::Intersection(safe[c], grown);

        int index = 0;
        for (uint32_t move : line)
        {
            const int p = MovePoint(move);
            if (index++ % 2 == 0 && !IsSpecialMove(p) && target.Contains(p))
                return true;
        }

        // Replay the line: a capture by the runner next to its safe group gets it out.
        ObserverSilenceGuard silence(b);
        int played = 0;
        int toMove = c;
        bool reached = false;
        for (uint32_t move : line)
        {
            const int p = MovePoint(move);
            if (!b.Play(p, toMove))
                break;
            ++played;
            if (toMove == c)
                for (uint32_t captured : b.Captured())
                {
                    const int x = static_cast<int>(captured);
                    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
                    for (const uint16_t* q = geometry.neighbours4[x]; *q; ++q)
                        reached = reached || (b.GetColour(*q) == c && target.Contains(*q));
                }
            if (reached)
                break;
            toMove = Opponent(toMove);
        }
        for (; played > 0; --played)
            b.Undo();
        if (reached)
            return true;
    }
    return false;
}

bool GroupTable::KeepsLastGroup(const GroupRecord* record) const
{
    const MivoBoard& b = *m_board;
    if (b.Settings().handicap < 4)
        return false;
    for (const auto& g : m_groups)
        if (g.get() != record && g->colour == record->colour)
            return false;
    const int size = b.Size();
    return b.StoneCount(Opponent(record->colour)) * 10 < size * size;
}
