// The GROUP named weights of the group analysis and the three values derived from them that
// change over a game: what potential territory next to a group, influence and a weak group
// are worth at a move number. The *AtMove weights are move numbers in hundreds.
#pragma once

#include <cstdint>

// Each member holds its weight's index in the named-weights table.
struct GroupWeights
{
    static int START_GROUP;
    static int GroupMoyoForceValue;
    static int GroupMoyoValue1;
    static int GroupMoyoValue2;
    static int GroupMoyoAtMove1;
    static int GroupMoyoAtMove2;
    static int GroupInflForceValue;
    static int GroupInflValue1;
    static int GroupInflValue2;
    static int GroupInflAtMove1;
    static int GroupInflAtMove2;
    static int GroupWeakForceValue;
    static int GroupWeakValue1;
    static int GroupWeakValue2;
    static int GroupWeakAtMove1;
    static int GroupWeakAtMove2;
    static int GroupOutsideValue;
    static int END_GROUP;
};

// Registers the GROUP weights; true. Called once at start-up through the engine's
// registration slots.
bool InitGroup();

// The forced value when it is not 0, else the first value up to the first move number, the
// second from the second on, a straight line between.
double GroupMoyoValue(int moveNumber);
double GroupInfluenceValue(int moveNumber);
double GroupWeakValue(int moveNumber);

// The same values in the fixed-point form of the search (1.0 is 0x40000), kept to 1/256.
int32_t PackedMoyoWeight(int moveNumber);
int32_t PackedInfluenceWeight(int moveNumber);
int32_t PackedWeakGroupWeight(int moveNumber);
