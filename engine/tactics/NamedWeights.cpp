// The named-weights table and the EVAL block.
#include "engine/tactics/NamedWeights.h"

#include "foundation/Failure.h"

// Builds the process-wide weight table and fills its EVAL block. Register appends one entry and
// hands back its index; RegisterMarker sends block markers down the same path, so they take up
// indices too. InitEval has to run before the EvalWeights members serve as indices.
WeightTable g_namedWeights;

WeightTable::WeightTable()
{
    m_values[0] = -1.0;
}

bool WeightTable::Register(int& index, const char* name, double value)
{
    // Slot 0 is reserved, so the highest index is CAPACITY - 1: with 601 slots a count of 599
    // still yields index 600, and a count of 600 is refused.
    if (m_count + 1 >= CAPACITY)
    {
        MIVOREL_REPORT_FAILURE(false, "WeightTable::Register: table full");
        return false;
    }
    for (int i = 1; i <= m_count; ++i)
    {
        if (m_names[i] == name)
        {
            MIVOREL_REPORT_FAILURE(false, "WeightTable::Register: weight registered twice");
            return false;
        }
    }
    ++m_count;
    m_values[m_count] = value;
    m_names[m_count] = name;
    index = m_count;
    return true;
}

bool WeightTable::RegisterMarker(int& index, const char* prefix, const char* block)
{
    NarrowString name(prefix);
    name += block;
    return Register(index, name.Data(), m_values[0]);
}

// Zero until its registration succeeds, so an early GetParam reads slot 0 and returns -1.0.
int EvalWeights::START_EVAL;
int EvalWeights::EmptyTriangleF1;
int EvalWeights::EmptyTriangleF2;
int EvalWeights::BlockingWeakBonus;
int EvalWeights::BlockingEmptyF1;
int EvalWeights::BlockingEmptyF2;
int EvalWeights::BlockingAreaF1;
int EvalWeights::BlockingAreaF2;
int EvalWeights::BlockingBlocksF1;
int EvalWeights::BlockingBlocksF2;
int EvalWeights::BlockingLine1;
int EvalWeights::END_EVAL;

// The && chain fixes the order of the indices: with START_EVAL at 1, EmptyTriangleF1 is 2 and
// END_EVAL is 12. A second call stops at the duplicate START_EVAL marker and changes no index.
bool InitEval()
{
    using W = EvalWeights;
    // Only the two empty-triangle factors have a reader; the others keep their indices.
    return StartWeightBlock(W::START_EVAL, "EVAL")
        && RegisterWeight(W::EmptyTriangleF1, "EmptyTriangleF1", 1.0)
        && RegisterWeight(W::EmptyTriangleF2, "EmptyTriangleF2", 0.8)
        && RegisterWeight(W::BlockingWeakBonus, "BlockingWeakBonus", 0.02)
        && RegisterWeight(W::BlockingEmptyF1, "BlockingEmptyF1", 1.0)
        && RegisterWeight(W::BlockingEmptyF2, "BlockingEmptyF2", 1.0)
        && RegisterWeight(W::BlockingAreaF1, "BlockingAreaF1", 0.06)
        && RegisterWeight(W::BlockingAreaF2, "BlockingAreaF2", 0.04)
        && RegisterWeight(W::BlockingBlocksF1, "BlockingBlocksF1", 0.15)
        && RegisterWeight(W::BlockingBlocksF2, "BlockingBlocksF2", 0.1)
        && RegisterWeight(W::BlockingLine1, "BlockingLine1", 0.5)
        && EndWeightBlock(W::END_EVAL, "EVAL");
}
