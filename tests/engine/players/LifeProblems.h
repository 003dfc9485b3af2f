// Enclosed corner and side life-and-death problems with their known answers, each asked with
// either side to play, the problem each poses and the reading of GNU Go's owl answers; shared
// by the bridge tests and the solver benchmark. The defender is White, the attacker Black, and
// the attacker's wall is safe. A seki counts as life: the targets are not captured.
#pragma once

#include <string>
#include <vector>

#include "engine/tactics/LifeProblem.h"

class MivoBoard;

struct LifeAnswer
{
    char result;                // 'l' the targets live, 'd' they die
    int koLevel;                // external ko threats at which the result turns; 0 for none
    std::vector<int> firstMoves;  // the moves that reach the result; empty: any move (or none)
};

struct LifeProblemFixture
{
    const char* name;
    const char* diagram;
    int target;  // a point of the target group
    LifeAnswer blackToPlay;
    LifeAnswer whiteToPlay;
    // Set where GNU Go's owl reading answers otherwise with Black to play: why it is wrong.
    const char* owlMisreadsBlackToPlay = nullptr;
    // The same with White to play.
    const char* owlMisreadsWhiteToPlay = nullptr;

    const LifeAnswer& Answer(int toPlay) const { return toPlay == 1 ? blackToPlay : whiteToPlay; }
    const char* OwlMisreads(int toPlay) const { return toPlay == 1 ? owlMisreadsBlackToPlay : owlMisreadsWhiteToPlay; }
};

const std::vector<LifeProblemFixture>& LifeProblemFixtures();

// The problem of the group at target on a fixture's board. The points that the target's colour
// shuts off from the far corner are its inside: the stones of the other colour there are the
// attacker's stones inside the eye space, and every other block of that colour makes the wall.
LifeProblem FixtureProblem(MivoBoard& board, int target);

// GNU Go's owl verdict for the side to play, read from its owl_attack or owl_defend reply:
// 'l' or 'd' at no ko threats ('?' for no answer), and whether it rests on a ko.
struct OwlVerdict
{
    char result = '?';
    bool ko = false;
};

OwlVerdict ReadOwlReply(const std::string& reply, int toPlay);
