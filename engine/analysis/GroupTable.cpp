#include "engine/analysis/GroupTable.h"

#include <algorithm>
#include <utility>

#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/tactics/MivoBoard.h"

namespace {

bool EarlierMade(const std::unique_ptr<GroupRecord>& a, const GroupRecord* b)
{
    return a->Sequence() < b->Sequence();
}

// Adds g to a list kept in creation order without duplicates.
void AddInOrder(std::vector<GroupRecord*>& list, GroupRecord* g)
{
    auto at = std::lower_bound(list.begin(), list.end(), g,
                               [](const GroupRecord* a, const GroupRecord* b) { return a->Sequence() < b->Sequence(); });
    if (at == list.end() || *at != g)
        list.insert(at, g);
}

} // namespace

GroupTable::GroupTable(MivoBoard& board) : m_board(&board) {}

GroupTable::GroupTable(const GroupTable& other) : m_board(other.m_board)
{
    m_groups.reserve(other.m_groups.size());
    for (const auto& record : other.m_groups)
        m_groups.push_back(std::make_unique<GroupRecord>(*record));
}

GroupTable& GroupTable::operator=(const GroupTable& other)
{
    GroupTable copy(other);
    Swap(copy);
    return *this;
}

GroupTable::~GroupTable()
{
    Clear();
}

void GroupTable::Swap(GroupTable& other)
{
    m_groups.swap(other.m_groups);
    InvalidateIndex();
    other.InvalidateIndex();
}

void GroupTable::Clear()
{
    m_groups.clear();
    InvalidateIndex();
    m_indexed.Clear();
}

GroupRecord* GroupTable::Insert(std::unique_ptr<GroupRecord> record)
{
    GroupRecord* inserted = record.get();
    m_groups.insert(std::lower_bound(m_groups.begin(), m_groups.end(), inserted, EarlierMade), std::move(record));
    InvalidateIndex();
    return inserted;
}

std::vector<std::unique_ptr<GroupRecord>>::iterator GroupTable::Find(const GroupRecord* record)
{
    auto at = std::lower_bound(m_groups.begin(), m_groups.end(), record, EarlierMade);
    // Copies share their original's creation number, so look on past equal numbers.
    while (at != m_groups.end() && (*at)->Sequence() == record->Sequence() && at->get() != record)
        ++at;
    return at != m_groups.end() && at->get() == record ? at : m_groups.end();
}

std::unique_ptr<GroupRecord> GroupTable::Remove(GroupRecord* record)
{
    auto at = Find(record);
    if (at == m_groups.end())
        return nullptr;
    std::unique_ptr<GroupRecord> removed = std::move(*at);
    m_groups.erase(at);
    InvalidateIndex();
    return removed;
}

void GroupTable::RebuildIndex()
{
    if (m_indexValid)
        return;
    std::fill(std::begin(m_groupAt), std::end(m_groupAt), nullptr);
    m_indexed.Clear();
    for (const auto& record : m_groups)
        for (PointSetIterator it(record->area); it.NotDone(); ++it)
        {
            m_groupAt[*it] = record.get();
            m_indexed.Add(*it);
        }
    m_indexValid = true;
}

GroupRecord* GroupTable::GroupAt(int p)
{
    RebuildIndex();
    return p >= 0 && p < POINT_ARRAY_SIZE ? m_groupAt[p] : nullptr;
}

const PointSet& GroupTable::Indexed()
{
    RebuildIndex();
    return m_indexed;
}

bool GroupTable::AllNeighboursGrouped(int p)
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board->Size());
    for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
        if (!GroupAt(*q))
            return false;
    return true;
}

bool GroupTable::NoNeighbourGrouped(int p)
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board->Size());
    for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
        if (GroupAt(*q))
            return false;
    return true;
}

int GroupTable::FreeEdgeOfGroups(PointSet* out)
{
    RebuildIndex();
    const PointSet& empty = m_board->EmptyPoints();
    const PointSet freeEmpty = PointSet::Minus(empty, m_indexed);
    PointSet edge;
    for (PointSetIterator it(PointSet::Intersection(empty, m_indexed)); it.NotDone(); ++it)
        if (freeEmpty.ContainsNeighbourOf(*it))
            edge.Add(*it);
    if (out)
        *out = edge;
    return edge.Count();
}

void GroupTable::NearbyGroups(const GroupRecord& record, bool limit, std::vector<GroupRecord*>& out)
{
    out.clear();
    PointSet ring;
    record.area.Border(ring);
    for (int step = 1; ring.NotEmpty(); ++step)
    {
        PointSet freePoints;
        int sameGroupPoints = 0;
        for (PointSetIterator it(ring); it.NotDone(); ++it)
        {
            GroupRecord* g = GroupAt(*it);
            if (!g)
            {
                freePoints.Add(*it);
                continue;
            }
            if (g == &record)
                continue;
            // Past the border, a group like this one is only near when it meets the ring at
            // several points; from the third ring on, never.
            if (step >= 2 && g->ownerColour == record.ownerColour && g->colour == record.colour)
            {
                if (step == 2 && ++sameGroupPoints >= 3)
                    AddInOrder(out, g);
                continue;
            }
            AddInOrder(out, g);
        }
        if (step == 3 || (limit && !out.empty()))
            return;
        freePoints.Border(ring);
    }
}

void GroupTable::MarkChanged(GroupRecord& record)
{
    record.changed = true;
    record.changePending = true;
    std::vector<GroupRecord*> near;
    NearbyGroups(record, false, near);
    for (GroupRecord* g : near)
        g->changePending = true;
}

bool GroupTable::FoldChanges()
{
    bool anyPending = false;
    for (const auto& record : m_groups)
    {
        anyPending = anyPending || record->changePending;
        record->changed = record->changed || record->changePending;
        record->changePending = false;
    }
    return anyPending;
}

GroupRecord* GroupTable::JoinGroups(const std::vector<GroupRecord*>& records, int mergeReason, bool applyBounds,
                                    bool keepAsCopies)
{
    MivoBoard& board = *m_board;
    const GroupRecord& first = *records.front();
    const PointSet& empty = board.EmptyPoints();

    PointSet area, weakLiberties, moyo;
    bool anyAlive = false;
    bool aliveAllEstimates = true;
    int highestCap = 0;
    int highestFloor = 0;
    for (GroupRecord* record : records)
    {
        area |= record->area;
        if (record->status != GroupStatus::Dead)
        {
            weakLiberties |= record->weakLiberties;
            moyo |= record->moyo;
            if (record->status == GroupStatus::Alive)
            {
                anyAlive = true;
                aliveAllEstimates = aliveAllEstimates && record->isEstimate;
            }
            highestCap = std::max(highestCap, record->statusCap);
            highestFloor = std::max(highestFloor, record->statusFloor);
            continue;
        }
        // A dead group's free extension points go to its new owner, and the empty points
        // around it are no one's moyo any more.
        for (PointSetIterator it(record->Extension()); it.NotDone(); ++it)
            if (!GroupAt(*it))
                area.Add(*it);
        PointSet around = record->area;
        around.GrowWithin(empty);
        around.GrowWithin(empty);
        for (PointSetIterator it(around); it.NotDone(); ++it)
            board.ClearStateBits(*it, EvalMark::Walked);
        moyo.Subtract(around);
    }

    // Close one-point gaps of the first two lines along the new area.
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    PointSet candidates = area;
    PointSet border;
    candidates.GrowBorderWithin(empty, border);
    border.Intersect(PointSet::Union(geometry.lineSets[0], geometry.lineSets[1]));
    for (PointSetIterator it(border); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!GroupAt(p) && area.Contains(p + geometry.SideDirection(p, 0)) && area.Contains(p + geometry.SideDirection(p, 1)))
            area.Add(p);
    }

    auto made = std::make_unique<GroupRecord>(board, first.tactics, first.influence, first.levels, first.ownerColour,
                                              mergeReason, first.taskBudget);
    GroupRecord* joined = made.get();

    if (keepAsCopies)
    {
        joined->SetAreaSets(area, weakLiberties, moyo, true, false);
        for (size_t i = 0; i < records.size(); ++i)
        {
            std::unique_ptr<GroupRecord> copy = i == 0 ? std::move(made) : std::make_unique<GroupRecord>(*joined);
            copy->isCopyOfJoin = true;
            records[i]->joins.push_back(std::move(copy));
        }
        return joined;
    }

    for (GroupRecord* record : records)
    {
        std::unique_ptr<GroupRecord> member = Remove(record);
        member->isMember = true;
        joined->members.push_back(std::move(member));
    }
    joined->SetAreaSets(area, weakLiberties, moyo, true, false);
    if (applyBounds)
    {
        if (anyAlive)
            joined->SetStatus(GroupStatus::Alive, aliveAllEstimates, StatusReason::SubIsAlive);
        else
        {
            if (highestCap != 0)
                joined->SetCap(highestCap, StatusReason::MaxStatusOfSubs);
            if (highestFloor != 0)
                joined->SetFloor(highestFloor, StatusReason::MinStatusOfSubs);
        }
    }
    Insert(std::move(made));
    MarkChanged(*joined);
    return joined;
}

GroupRecord* GroupTable::GiveUpGroup(GroupRecord* record, int deadReason)
{
    record->status = GroupStatus::Dead;
    record->isEstimate = true;
    record->deadReason = deadReason;
    record->ownerColour = Opponent(record->colour);

    std::vector<GroupRecord*> near;
    std::vector<GroupRecord*> owners;
    for (bool limit : {true, false})
    {
        NearbyGroups(*record, limit, near);
        for (GroupRecord* g : near)
            if (g->ownerColour == record->ownerColour)
                owners.push_back(g);
        if (!owners.empty())
            break;
    }
    if (owners.empty())
        return record;
    owners.push_back(record);
    return JoinGroups(owners, MergeReason::AdjToDeadGroup, false, false);
}

bool GroupTable::JoinWithSingleNeighbour(GroupRecord* record, int mergeReason)
{
    std::vector<GroupRecord*> near;
    NearbyGroups(*record, true, near);
    if (near.size() != 1 || near[0]->colour != record->colour)
        return false;
    JoinGroups({near[0], record}, mergeReason, true, false);
    return true;
}

uint64_t GroupTable::ViewMarksAt(int p, bool showUndecided, bool showVulnerable, bool showKo)
{
    if (!m_board->IsOnBoard(p))
        return 0;
    const GroupRecord* g = GroupAt(p);
    if (!g)
        return 0;
    uint32_t first = g->ownerColour == BLACK ? 0x8000u : g->ownerColour == WHITE ? 0x4000u : 0u;
    if (g->moyo.Contains(p))
        first |= 0x400u;
    uint32_t second = 0;
    const int colourAt = m_board->GetColour(p);
    if (showUndecided && (IsUndecidedStatus(g->status) || g->weakLiberties.Contains(p))
        && (colourAt == 0 || colourAt == g->ownerColour))
        second |= 2u;
    if (showVulnerable && g->status == GroupStatus::Vulnerable)
        second |= 0x400u;
    if (showKo)
    {
        const int favoured = KoFavouredColour(g->status, g->colour);
        second |= favoured == BLACK ? 0x10000u : favoured == WHITE ? 0x20000u : 0u;
    }
    return static_cast<uint64_t>(first) | (static_cast<uint64_t>(second) << 32);
}
