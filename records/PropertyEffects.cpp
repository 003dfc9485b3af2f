// What properties do to an open game when its node is executed or undone.
//
// TODO: GameRecord (the open game with its board, move counters and clock) supplies these
// effects: LT sets the lose-on-time mark, OM and OP the overtime move count and period, ST the
// variation style (with option ReadMarkup), MN counts the move-number properties in effect,
// B/W play the move with free placement (a move off the board as a pass of its colour) and
// count it, AB/AW/AE set up stones (a point off the board plays a pass of the colour to play),
// IL marks the ko point for the colour to play, PL sets the colour to play. Until GameRecord
// exists these overrides have no effect.
#include "records/PropertyValues.h"

void SimpleProperty::ExecuteProp(GameRecord&) {}
void IntProperty::ExecuteProp(GameRecord&) {}
void TimeProperty::ExecuteProp(GameRecord&) {}
void MvNumberProperty::ExecuteProp(GameRecord&) {}
void MvNumberProperty::UndoProp(GameRecord&) {}
void AddStoneProperty::ExecuteProp(GameRecord&) {}
void AddStoneProperty::UndoProp(GameRecord&) {}
void IllegalProperty::ExecuteProp(GameRecord&) {}
void IllegalProperty::UndoProp(GameRecord&) {}
void PlayerProperty::ExecuteProp(GameRecord&) {}
void MoveProperty::ExecuteProp(GameRecord&) {}
void MoveProperty::UndoProp(GameRecord&) {}
