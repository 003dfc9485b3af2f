// PlayerContext: construction, the evaluation cache and the evaluations, and the summary
// measures the search reads after an evaluation.
#include "engine/generation/PlayerContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "commands/UserInterface.h"
#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"
#include "records/Player.h"

// Builds the player's engine board, tactics and evaluator, reruns an evaluation for analysis only
// when the kept one no longer fits, and derives summary numbers for the search. Both evaluation
// calls refresh the display mode, run the driver on the evaluator and leave the board's hash,
// colour to play and tactics time as the key that the next analysis compares. The flag and fight
// queries read pre-pass flags from a board, while the move value and group size queries read the
// evaluator's group table, so those answers are only as current as the last evaluation.
PlayerContext::PlayerContext(const GameSettings& settings, Player* player)
    : PlayerContext(settings, player, [](MivoBoard& board) { return std::make_unique<DirectTactics>(board); })
{
}

// The initialisers depend on the order in which the members are declared: the tactics are made on
// *m_board, and the evaluator takes both the board and the tactics. Destruction runs the other
// way, so the evaluator goes before the objects it was given.
PlayerContext::PlayerContext(const GameSettings& settings, Player* player, const TacticsMaker& makeTactics)
    : m_player(player), m_board(std::make_unique<MivoBoard>(settings, true)), m_tactics(makeTactics(*m_board)),
      m_evaluator(std::make_unique<PositionEvaluator>(*m_board, m_tactics.get(), AreaRegion()))
{
    m_evaluator->SetAreaRegion(AreaRegion());
}

// Defaulted here and not in the header, because the unique_ptr members hold types the header only
// forward-declares, and deleting them needs the full definitions.
PlayerContext::~PlayerContext() = default;

GroupTable& PlayerContext::Groups()
{
    return m_evaluator->Groups();
}

EvaluatorTactics& PlayerContext::Tactics()
{
    return *m_tactics;
}

// A miss has a side effect: it stores the new key before anything has been evaluated. A caller
// that gets false must therefore run the evaluation, or the next call will report the position as
// known. A hit leaves the kept effort alone, so after effort 500 a call with 200 returns true and
// 500 stays kept.
bool PlayerContext::IsPositionUnchanged(int effort)
{
    if (m_positionKnown && m_board->GetHashCode() == m_positionHash && m_board->GetToPlay() == m_positionToPlay
        && effort <= m_positionEffort)
        return true;
    KeepPosition(effort);
    return false;
}

void PlayerContext::KeepPosition(int effort)
{
    m_positionKnown = true;
    m_positionHash = m_board->GetHashCode();
    m_positionToPlay = m_board->GetToPlay();
    m_positionEffort = effort;
}

double PlayerContext::GamePhase() const
{
    // NO_MOVE has to be ruled out before MovePoint unpacks the value, since on a board without
    // moves there is no point to read.
    const uint32_t last = m_board->GetLastMove(1);
    if (m_board->IsGameOver(true) || (last != static_cast<uint32_t>(NO_MOVE) && MovePoint(last) == PASS_MOVE))
        return 0.0;
    const int size = m_board->Size();
    // On 19 x 19 reach is 3 * 361 / 5 = 216. With 100 stones the result is 116 * 5 / 216 + 0.5,
    // about 3.19; from 216 stones on, max holds it at 0.5.
    const int reach = 3 * size * size / 5;
    const int stones = m_board->StoneCount(BLACK) + m_board->StoneCount(WHITE);
    return std::max(reach - stones, 0) * 5.0 / reach + 0.5;
}

bool PlayerContext::IsBlockFlagged(int p) const
{
    return m_board->HasBlockFlags(p, PrePassFlag::Captured);
}

bool PlayerContext::HasBlockFlag1(int p) const
{
    return m_board->HasBlockFlags(p, PrePassFlag::Open);
}

bool PlayerContext::LacksFlags205(int p) const
{
    return m_board->LacksBlockFlags(p, PrePassFlag::Open | PrePassFlag::Captured | PrePassFlag::CanBeCaptured);
}

namespace {

// The list the user interface has loaded. The GUI thread loads it before it asks the engine
// for a move; asking with load off only reads it.
class LoadedInterfaceGames : public LibraryGamesSource
{
public:
    GamesArray* LoadedGames(int boardSize) override
    {
        UserInterface* ui = UserInterface::Global();
        return ui ? ui->GetLibraryGames(boardSize, false) : nullptr;
    }
};

} // namespace

GamesArray* PlayerContext::CanUseLibrary()
{
    if (!GetOption(Opt::PlayerUsesLibrary))
        return nullptr;
    // A function-local static, so the default source outlives every context that falls back on it.
    static LoadedInterfaceGames interfaceGames;
    LibraryGamesSource* source = m_librarySource ? m_librarySource : &interfaceGames;
    GamesArray* games = source->LoadedGames(m_board->Size());
    // A loaded but empty list counts as no library, which spares callers a check of the count.
    return games && games->Count() > 0 ? games : nullptr;
}

void PlayerContext::SetLibraryLimits(int timeLimitMs, std::function<bool()> stopRequested)
{
    m_libraryTimeLimitMs = timeLimitMs;
    m_libraryStop = std::move(stopRequested);
}

void PlayerContext::TakeDisplayMode()
{
    // Without a player the mode keeps its last value, 0 from construction.
    if (m_player)
        m_displayMode = m_player->GetDisplayMode();
}

bool PlayerContext::EvaluateForAnalysis(int tacticsTime, int effort, TerritorySets& result)
{
    TakeDisplayMode();
    // The cache is keyed on tacticsTime alone. A call that differs only in effort reuses the kept
    // evaluation.
    const bool run = !IsPositionUnchanged(tacticsTime);
    if (run)
    {
        m_evaluator->SetAreaRegion(m_evaluator->Region());
        GenerateCandidates(*m_evaluator, tacticsTime, effort, 0);
    }
    // Runs on a cache hit too, so result is filled from the evaluator in both cases.
    m_evaluator->FillAnalysisResult(result);
    return run;
}

void PlayerContext::EvaluateForSearch(int tacticsTime, int effort, int32_t taskBudget)
{
    TakeDisplayMode();
    m_evaluator->SetAreaRegion(m_evaluator->Region());
    GenerateCandidates(*m_evaluator, tacticsTime, effort, taskBudget);
    // The evaluator now holds this position at this time, whatever the analysis kept before.
    KeepPosition(tacticsTime);
}

int PlayerContext::LargestOpenFight(GoBoard& board, const PointSet& area)
{
    constexpr uint32_t closed = PrePassFlag::Captured | PrePassFlag::DeadGroup;
    auto isOpen = [&](int p) { return board.HasBlockFlags(p, PrePassFlag::Open) && board.LacksBlockFlags(p, closed); };
    PointSet counted;
    int best = 0;
    int bestBlock = NO_MOVE;
    int second = 0;
    int secondBlock = NO_MOVE;
    CellList blocks;
    board.AllBlocks(blocks);
    for (uint32_t word : blocks)
    {
        const int block = static_cast<int>(word);
        // Only the starting block has to lie in area; its open neighbours count wherever they are.
        // The counted set keeps a block from adding its stones to two fights.
        if (!area.Contains(block) || !isOpen(block) || counted.Contains(block))
            continue;
        counted.Add(block);
        int total = board.NumStones(block);
        NeighbourBlockList neighbours;
        board.AdjacentBlocks(block, neighbours);
        for (int i = 0; i < neighbours.count; ++i)
        {
            const int other = neighbours.anchors[i];
            if (isOpen(other) && !counted.Contains(other))
            {
                counted.Add(other);
                total += board.NumStones(other);
            }
        }
        // On a tie the later fight becomes best and the earlier one moves to second, so two fights
        // of 9 stones leave 9 in both.
        if (total >= best)
        {
            second = best;
            secondBlock = bestBlock;
            best = total;
            bestBlock = block;
        }
        else if (total > second)
        {
            second = total;
            secondBlock = block;
        }
    }
    if (best != 0 && second != 0 && board.GetColour(bestBlock) != board.GetColour(secondBlock)
        && board.AreAdjacentBlocks(bestBlock, secondBlock))
        return best + second;
    return std::abs(best - second);
}

double PlayerContext::MoveValueEstimate()
{
    // With four stones or fewer the maximum is returned at once, without reading the group table.
    if (m_board->StoneCount(BLACK) + m_board->StoneCount(WHITE) <= 4)
        return 7.0;
    GroupTable& groups = Groups();
    const int free = groups.FreeEdgeOfGroups(nullptr);
    const int indexed = groups.Indexed().Count();
    if (free == 0 && indexed == 0)
        return 0.0;
    const int size = m_board->Size();
    // The first 7 % of the board's points earn nothing: 25 points on 19 x 19, 5 on 9 x 9.
    const double open = std::max(free - static_cast<int>(0.07 * size * size), 0);
    // The last factor scales smaller boards up to 19 x 19. There, free 60 and indexed 40 give open
    // 35 and 35 * 0.08 + 40 * 0.025 = 3.8. The clamp below then keeps the value at 7 or less, and
    // at 1 or more while free points remain, else 0.5.
    const double estimate = (open * 0.08 + indexed * 0.025) * 361.0 / (size * size);
    return std::min(std::max(estimate, free > 0 ? 1.0 : 0.5), 7.0);
}

bool PlayerContext::HasUndecidedGroupOfSize(int n)
{
    for (const auto& group : Groups().Groups())
        if (IsUndecidedStatus(group->status) && group->TotalStones() >= n)
            return true;
    return false;
}

int PlayerContext::BlockStatusCode(int p) const
{
    // The order decides the answer: Captured outranks the rest, and the test for Open with Ko must
    // precede the one for Open alone, which would match the same block.
    if (m_board->HasBlockFlags(p, PrePassFlag::Captured))
        return STATUS_CAPTURED;
    if (m_board->HasAllBlockFlags(p, PrePassFlag::Open | PrePassFlag::Ko))
        return STATUS_UNSETTLED_KO;
    if (m_board->HasBlockFlags(p, PrePassFlag::Open))
        return STATUS_UNSETTLED;
    return STATUS_ESCAPED;
}
