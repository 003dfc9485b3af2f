#include "engine/analysis/PositionEvaluator.h"

PositionEvaluator::PositionEvaluator(MivoBoard& board, EvaluatorTactics* tactics, const AreaRegion& region)
    : m_board(&board), m_tactics(tactics), m_groups(board), m_influence(board), m_distances(board), m_region(region)
{
}

uint32_t PositionEvaluator::StateBits(int p, uint32_t bits) const
{
    m_board->Touch(p);
    return m_board->GetStateBits(p, bits);
}

uint32_t PositionEvaluator::BlockFlags(int p, uint32_t flags) const
{
    m_board->Touch(p);
    return m_board->BlockFlags(p) & flags;
}

int PositionEvaluator::Colour(int p) const
{
    m_board->Touch(p);
    return m_board->GetColour(p);
}

bool PositionEvaluator::IsEmpty(int p) const
{
    m_board->Touch(p);
    return m_board->IsEmpty(p);
}
