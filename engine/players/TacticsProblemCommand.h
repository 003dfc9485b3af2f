// The Tools menu's tactics commands: a local question about the blocks marked with triangles
// (can they be captured, live, connect, does a ladder work), answered for each side to move
// first and written below the current node as two small annotated variations.
#pragma once

#include "commands/Command.h"

namespace TacticsKind {
enum : int
{
    Capture = 1,
    LifeAndDeath = 2,
    Connection = 4,
    LadderCheck = 16,
};
}

class TacticsProblemCmd : public Command
{
public:
    TacticsProblemCmd(UserInterface* ui, int kind);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "TacticsProblemCmd"); }

private:
    int m_kind;
};

// The message of a decided value of a capture, life or connection question (0 for none) and
// whether it settles the question: for the target colour (3 for blocks of both colours), the
// side that moved first, and whether the search's first move is a real move. Also gives the
// colour the message names.
struct TacticsVerdict
{
    int message = 0;
    int named = 0;
    bool final = false;
};
TacticsVerdict ClassifyTacticsValue(int kind, int value, int targetColour, int mover, bool decidedSequence);
