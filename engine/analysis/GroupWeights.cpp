/*
 * Registers the GROUP weights and turns them into values for a given move number. Each query reads
 * the weights afresh through the stored indices, picks a forced or an interpolated value, and the
 * packed variants convert that result to fixed point. InitGroup has to run first, because the
 * indices are all 0 until then.
 */
#include "engine/analysis/GroupWeights.h"

#include "engine/tactics/Interpolation.h"
#include "engine/tactics/NamedWeights.h"

using W = GroupWeights;

int W::START_GROUP, W::GroupMoyoForceValue, W::GroupMoyoValue1, W::GroupMoyoValue2, W::GroupMoyoAtMove1,
    W::GroupMoyoAtMove2, W::GroupInflForceValue, W::GroupInflValue1, W::GroupInflValue2, W::GroupInflAtMove1,
    W::GroupInflAtMove2, W::GroupWeakForceValue, W::GroupWeakValue1, W::GroupWeakValue2, W::GroupWeakAtMove1,
    W::GroupWeakAtMove2, W::GroupOutsideValue, W::END_GROUP;

// The calls run from left to right and the chain stops at the first one that returns false, so the
// block is opened before any weight is added and closed after the last.
bool InitGroup()
{
    return StartWeightBlock(W::START_GROUP, "GROUP")
        && RegisterWeight(W::GroupMoyoForceValue, "GroupMoyoForceValue", 0)
        && RegisterWeight(W::GroupMoyoValue1, "GroupMoyoValue1", 0.3)
        && RegisterWeight(W::GroupMoyoValue2, "GroupMoyoValue2", 0.25)
        && RegisterWeight(W::GroupMoyoAtMove1, "GroupMoyoAtMove1", 0.25)
        && RegisterWeight(W::GroupMoyoAtMove2, "GroupMoyoAtMove2", 1.0)
        && RegisterWeight(W::GroupInflForceValue, "GroupInflForceValue", 0)
        && RegisterWeight(W::GroupInflValue1, "GroupInflValue1", 0.16)
        && RegisterWeight(W::GroupInflValue2, "GroupInflValue2", 0)
        && RegisterWeight(W::GroupInflAtMove1, "GroupInflAtMove1", 0.2)
        && RegisterWeight(W::GroupInflAtMove2, "GroupInflAtMove2", 0.8)
        && RegisterWeight(W::GroupWeakForceValue, "GroupWeakForceValue", 0)
        && RegisterWeight(W::GroupWeakValue1, "GroupWeakValue1", 0.5)
        && RegisterWeight(W::GroupWeakValue2, "GroupWeakValue2", 0.25)
        && RegisterWeight(W::GroupWeakAtMove1, "GroupWeakAtMove1", 0.2)
        && RegisterWeight(W::GroupWeakAtMove2, "GroupWeakAtMove2", 1.0)
        && RegisterWeight(W::GroupOutsideValue, "GroupOutsideValue", 0.5)
        && EndWeightBlock(W::END_GROUP, "GROUP");
}

namespace {

// All arguments after the move number are weight indices, not values, and a swapped pair would
// still compile. A force weight of 0 means no forcing, so a value cannot be forced to 0.
double MoveDependent(int moveNumber, int force, int atMove1, int atMove2, int value1, int value2)
{
    if (GetParam(force) != 0.0)
        return GetParam(force);
    // With the moyo numbers 0.25 and 1.0 the line runs from move 25 to move 100, from 0.3 down to
    // 0.25; move 40 gives 0.29.
    return InterpolateLinear(moveNumber, static_cast<int>(GetParam(atMove1) * 100),
                             static_cast<int>(GetParam(atMove2) * 100), GetParam(value1), GetParam(value2));
}

// 18 fraction bits: the value to 1/256, shifted by 10 more.
int32_t Packed(double value) { return static_cast<int32_t>(value * 256) << 10; }

} // namespace

double GroupMoyoValue(int moveNumber)
{
    return MoveDependent(moveNumber, W::GroupMoyoForceValue, W::GroupMoyoAtMove1, W::GroupMoyoAtMove2,
                         W::GroupMoyoValue1, W::GroupMoyoValue2);
}

// With the registered numbers this is 0.16 up to move 20, 0.08 at move 50 and 0 from move 80 on.
double GroupInfluenceValue(int moveNumber)
{
    return MoveDependent(moveNumber, W::GroupInflForceValue, W::GroupInflAtMove1, W::GroupInflAtMove2,
                         W::GroupInflValue1, W::GroupInflValue2);
}

double GroupWeakValue(int moveNumber)
{
    return MoveDependent(moveNumber, W::GroupWeakForceValue, W::GroupWeakAtMove1, W::GroupWeakAtMove2,
                         W::GroupWeakValue1, W::GroupWeakValue2);
}

// The product is cut, not rounded: 0.3 * 256 is 76.8, which becomes 76, and 76 << 10 is 77824, or
// 0.296875.
int32_t PackedMoyoWeight(int moveNumber) { return Packed(GroupMoyoValue(moveNumber)); }
int32_t PackedInfluenceWeight(int moveNumber) { return Packed(GroupInfluenceValue(moveNumber)); }
int32_t PackedWeakGroupWeight(int moveNumber) { return Packed(GroupWeakValue(moveNumber)); }
