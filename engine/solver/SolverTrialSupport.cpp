// Trial evaluation support.
#include "engine/solver/SolverTrialSupport.h"

void FloodPlayedChainStep(SolverPoint q, SolverChainFlood& flood)
{
    const SolverPosition& position = *flood.position;
    const int cell = SolverCellOf(q);
    const int value = position.cells[cell];
    const int v = flood.colour;
    if (value == v)
        ++flood.ownNeighbours[SolverCellOf(flood.stone)];
    else if (value == -v)
    {
        int chain = position.chainOf[cell];
        if (flood.firstOpponentChain == 0)
            flood.firstOpponentChain = chain;
        else if (chain != flood.firstOpponentChain && !flood.betweenTwo)
        {
            flood.betweenTwo = true;
            AppendPoint(flood.betweenStones, flood.stone);
        }
    }
    if (IsSolverVisited(cell))
        return;
    MarkSolverVisited(cell);
    if (value == v)
    {
        if (flood.queue.count < 255)
            flood.queue.points[++flood.queue.count] = q;
    }
    else if (value == -v)
    {
        int status = flood.chainStatus[position.chainOf[cell]];
        if (status > 20)
            flood.noWeakOpponent = false;
        if (status == 10)
            flood.nextToCore = true;
    }
    else if (value == kSolverEmpty)
        flood.liberty = q;
}

bool LoneStoneInAtariAt(int x, int y, const SolverPosition& position, SolverPoint& out)
{
    int chain = position.chainOf[SolverCell(x, y)];
    if (chain == 0 || position.chainLiberties[chain] != 1 || position.chainStones[chain] != 1)
        return false;
    out = MakeSolverPoint(x, y);
    return true;
}

bool OtherInnerChainsSmall(const SolverChainSet8& targets, int k, const SolverChainSet<>& innerChains,
                           const uint8_t chainStones[kSolverChainSlots])
{
    if (targets.count == 1 && targets.ids[1] == k)
        return true;
    int stones = 0;
    for (int i = 1; i <= innerChains.count; ++i)
        if (innerChains.ids[i] != k)
            stones += chainStones[innerChains.ids[i]];
    return stones < 4;
}

void InsertChainSorted(SolverChainSet8& list, int id, const int keys[kSolverChainSlots])
{
    if (ByteSetContains(list, id) || list.count >= SolverChainSet8::kCapacity)
        return;
    int at = list.count + 1;
    for (int i = 1; i <= list.count; ++i)
    {
        int other = list.ids[i];
        if (keys[other] < keys[id] || (keys[other] == keys[id] && other > id))
        {
            at = i;
            break;
        }
    }
    for (int i = list.count; i >= at; --i)
        list.ids[i + 1] = list.ids[i];
    list.ids[at] = static_cast<uint8_t>(id);
    ++list.count;
}
