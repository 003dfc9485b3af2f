// Static life test: the work loop over the defender chains, dropping chains that cannot take
// part in life and releasing the regions that leaned on them, and the quick wall test.
#include "engine/solver/SolverLife.h"

#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverUndo.h"

#include <cstring>

SolverLifeTest::SolverLifeTest(SolverPosition& position, const SolverProblem& problem, const uint8_t* chainStatus,
                               int colourToMove)
    : m_position(position), m_problem(problem), m_chainStatus(chainStatus), m_colourToMove(colourToMove)
{
}

bool SolverLifeTest::IsVitalPoint(SolverPoint p) const { return Bit(m_vital, p); }

LifeNode& SolverLifeTest::FindLifeNode(int chain)
{
    LifeNode& node = m_nodes[chain];
    if (!m_hasNode[chain])
    {
        node = LifeNode{};
        node.chain = static_cast<uint8_t>(chain);
        m_hasNode[chain] = true;
        m_nodeOrder.push_back(static_cast<uint8_t>(chain));
        AddToByteSet(m_working, chain, kSolverProblemSetCapacity);
    }
    return node;
}

void SolverLifeTest::UpdateHasEye(LifeNode& node, const std::array<EyeRegion, kEyeRegionLimit + 1>& regions)
{
    if (node.eyes.count > 1)
        node.hasEye = 1;
    else if (node.eyes.count == 1)
        node.hasEye = regions[node.eyes.ids[1]].value <= 3 ? 1 : 0;
    else
        node.hasEye = 0;
}

void SolverLifeTest::TakeBackTo(SolverUndoFrame* frame)
{
    while (m_position.undoStack != nullptr && m_position.undoStack != frame)
        UndoSolverMove(m_position);
}

SolverLifeAnswer SolverLifeTest::Run(const SolverChainSet8& targets)
{
    SolverLifeAnswer answer;
    m_area = m_problem.area;
    for (int i = 1; i <= m_problem.areaPoints.count; ++i)
        SetPackedCell(m_problem.areaPoints[i].x, m_problem.areaPoints[i].y, m_area, 3);
    if (targets.count == 0)
    {
        answer.result = 10;
        return answer;
    }
    m_working.Clear();
    for (int i = 1; i <= targets.count; ++i)
        AddToByteSet(m_working, targets.ids[i], kSolverProblemSetCapacity);
    m_removed.Clear();
    m_defender = m_position.cells[SolverCellOf(m_position.chainOrigin[targets.ids[1]])];
    m_attacker = -m_defender;

    std::memset(m_regionMap, 0, sizeof m_regionMap);
    std::memset(m_stampMap, 0, sizeof m_stampMap);
    m_regionCount = 0;
    m_regions[0].defined = 0;
    m_vital = m_examined = m_safe = m_tried = m_refused = m_answered = SolverBorderBits;
    m_stamp = 0;
    for (int i = 1; i <= m_working.count; ++i)
    {
        int chain = m_working.ids[i];
        m_nodes[chain] = LifeNode{};
        m_nodes[chain].chain = static_cast<uint8_t>(chain);
        m_hasNode[chain] = true;
        m_nodeOrder.push_back(static_cast<uint8_t>(chain));
    }
    m_processed = 0;
    m_released = 0;
    m_areaList.Clear();

    while (m_processed != m_working.count)
    {
        int index = ++m_processed;
        int chain = m_working.ids[index];
        SurveyChainRegions(chain);
        LifeNode& node = m_nodes[chain];
        m_current = &node;
        bool drop = ChainLiberties(chain) == 1 || (node.linked && node.links.empty());
        if (drop)
        {
            DropChain(index);
            ReleaseRemovedChainRegions();
            continue;
        }
        if (node.hasEye)
            continue;
        BuildChainLinks(node);
        int singleEye = node.eyes.count == 1 ? node.eyes.ids[1] : 0;
        LifeNode* current = &node;
        EvaluateChainGroup(current, singleEye);
        m_current = current;
        if (!current->hasEye && !m_settled)
            ReleaseRemovedChainRegions();
    }

    if (m_working.count > 0)
    {
        for (int i = 1; i <= m_working.count; ++i)
            FindLifeNode(m_working.ids[i]).final = 1;
        CheckShortLiberties();
    }
    if (m_working.count == 0)
    {
        answer.result = 4;
        return answer;
    }

    int result = 10;
    for (int r = 1; r <= m_regionCount && result != 1; ++r)
        if (m_regions[r].defined && m_regions[r].value < 10)
            result = result == 10 ? m_regions[r].value : 1;
    if (result < 4 && ByteSetsDisjoint(targets, m_working))
    {
        answer.result = 10;
        return answer;
    }
    answer.result = result;
    if (result < 4)
    {
        answer.blackKo = m_defender == kSolverBlack && m_blackKo;
        answer.whiteKo = m_defender == kSolverWhite && m_whiteKo;
    }
    return answer;
}

void SolverLifeTest::DropChain(int index)
{
    int chain = m_working.ids[index];
    AddToByteSet(m_removed, chain, kSolverProblemSetCapacity);
    m_nodes[chain].hasEye = 0;
    m_settled = false;
    m_working.ids[index] = m_working.ids[m_working.count];
    --m_working.count;
    --m_processed;
}

// The regions of removed chains give no eye any more; the chains around them that were already
// done are queued again.
void SolverLifeTest::ReleaseRemovedChainRegions()
{
    for (int i = m_released + 1; i <= m_removed.count; ++i)
    {
        LifeNode& removed = FindLifeNode(m_removed.ids[i]);
        for (int k = 1; k <= removed.regions.count; ++k)
        {
            EyeRegion& region = m_regions[removed.regions.ids[k]];
            if (region.value >= 10)
                continue;
            region.value = 10;
            int regionId = removed.regions.ids[k];
            for (int n = region.neighbours.count; n >= 1; --n)
            {
                int chain = region.neighbours.ids[n];
                LifeNode& neighbour = FindLifeNode(chain);
                RemoveFromByteSet(neighbour.eyes, regionId);
                UpdateHasEye(neighbour, m_regions);
                for (int j = 1; j <= m_processed && j <= m_working.count; ++j)
                    if (m_working.ids[j] == chain)
                    {
                        std::swap(m_working.ids[j], m_working.ids[m_processed]);
                        --m_processed;
                        break;
                    }
            }
        }
    }
    m_released = m_removed.count;
}

SolverLifeAnswer RunSolverStaticLife(SolverPosition& position, const SolverChainSet8& targets,
                                     SolverChainSet<kSolverProblemSetCapacity>& working, const uint8_t* chainStatus,
                                     int colourToMove, const SolverProblem& problem, SolverPointList<10>& moves)
{
    auto test = std::make_unique<SolverLifeTest>(position, problem, chainStatus, colourToMove);
    SolverLifeAnswer answer = test->Run(targets);
    working = test->Working();
    moves = test->Moves();
    return answer;
}

bool QuickSolverLifeTest(SolverPosition& position, SolverProblem& problem, int attackerColour)
{
    SolverChainSet<> standing;
    for (int i = 1; i <= problem.lifeChains.count; ++i)
        if (problem.chainStatus[problem.lifeChains.ids[i]] < 21)
            AddToByteSet(standing, problem.lifeChains.ids[i], kSolverProblemSetCapacity);
    if (standing.count == 0)
        return false;
    SolverPackedBoard scratch;
    BuildChainAreaMap(position, scratch, -attackerColour, problem, standing);
    for (int i = 1; i <= problem.targets.count; ++i)
        if (problem.chainStatus[problem.targets.ids[i]] < 21)
            return true;
    return false;
}
