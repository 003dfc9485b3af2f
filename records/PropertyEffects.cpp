// What properties do to an open game when their node is executed or undone. The board steps
// themselves are GameRecord's, which also makes sure an undo never takes back more than the
// node put on the board.
#include "foundation/Options.h"
#include "records/GameRecord.h"
#include "records/PropertyValues.h"

void SimpleProperty::ExecuteProp(GameRecord& record)
{
    if (Number() == Prop::LT)
        record.MarkLoseOnTime();
}

void IntProperty::ExecuteProp(GameRecord& record)
{
    if (Number() == Prop::OM)
        record.SetOvertimeMoves(m_value);
    else if (Number() == Prop::ST && GetOption(Opt::ReadMarkup))
        record.SetVariationStyle(m_value);
}

void TimeProperty::ExecuteProp(GameRecord& record)
{
    if (Number() == Prop::OP)
        record.SetOvertimePeriod(m_value);
}

void MvNumberProperty::ExecuteProp(GameRecord& record)
{
    record.ChangeMoveNumberCount(1);
}

void MvNumberProperty::UndoProp(GameRecord& record)
{
    record.ChangeMoveNumberCount(-1);
}

void AddStoneProperty::ExecuteProp(GameRecord& record)
{
    record.ExecuteSetupStep(Number(), Points());
}

void AddStoneProperty::UndoProp(GameRecord& record)
{
    record.UndoSetupStep(Points().Length());
}

void IllegalProperty::ExecuteProp(GameRecord& record)
{
    if (!Points().IsEmpty())
        record.ExecuteKoPointStep(static_cast<int>(Points().First()));
}

void IllegalProperty::UndoProp(GameRecord& record)
{
    if (!Points().IsEmpty())
        record.UndoBoardStep();
}

void PlayerProperty::ExecuteProp(GameRecord& record)
{
    record.SetColorToPlayStep(m_colour);
}

void MoveProperty::ExecuteProp(GameRecord& record)
{
    record.ExecuteMoveStep(m_move);
}

void MoveProperty::UndoProp(GameRecord& record)
{
    record.UndoMoveStep();
}
