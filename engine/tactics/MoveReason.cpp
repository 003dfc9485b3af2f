// Packing of reason words and the value of a move detail.
#include "engine/tactics/MoveReason.h"

#include "board/GoBoard.h"

MoveReason::MoveReason(int motiveId, int pointA, int pointB, int pointC, int secondMotive)
    : words{0, 0}
{
    PackReason(*this, motiveId, pointA, pointB, pointC, false, false, false, secondMotive);
}

void PackReason(MoveReason& reason, int motive, int pointA, int pointB, int pointC, bool hasDetail,
                bool blackFlag, bool whiteFlag, int secondMotive)
{
    auto bits = [](int value, uint32_t mask) { return static_cast<uint32_t>(value) & mask; };
    reason.words[0] = bits(motive, 0xFFF) | bits(pointA, 0x3FF) << 12 | bits(pointB, 0x3FF) << 22;
    uint32_t fields = bits(secondMotive, 0xFFF) | bits(pointC, 0x3FF) << 12
        | static_cast<uint32_t>(hasDetail) << 22 | static_cast<uint32_t>(blackFlag) << 23
        | static_cast<uint32_t>(whiteFlag) << 24;
    reason.words[1] = (reason.words[1] & ~MoveReason::FIELD_BITS1) | fields;
}

void MoveDetail::Clear()
{
    first.Clear();
    second.Clear();
    third.Clear();
    blackFlag = 0;
    whiteFlag = 0;
}

double MoveDetail::Value() const
{
    PointSet secondOnly = PointSet::Minus(second, first);
    PointSet thirdOnly = PointSet::Minus(PointSet::Minus(third, first), second);
    double value = first.Count() + 0.5 * secondOnly.Count() + 0.25 * thirdOnly.Count();
    if (blackFlag && whiteFlag)
        return value * 4;
    if (blackFlag || whiteFlag)
        return value * 2;
    return value;
}

void MoveDetail::MakeDisjoint()
{
    second.Subtract(first);
    third.Subtract(first);
    third.Subtract(second);
}

void MoveDetail::AddBlock(const GoBoard& board, int p, bool shifted)
{
    board.AddStonesToSet(p, Inner(shifted));
    board.AddLibertiesToSet(p, Inner(shifted));
}

void MoveDetail::AddBlockLiberties(const GoBoard& board, int p, bool shifted)
{
    board.AddLibertiesToSet(p, Inner(shifted));
}
