// Group status classification: the rules that give a rebuilt group its status, reason and
// estimate flag from its eyes, its escape, its edges, its blocks' tactical flags and up to
// three life-and-death questions. The first rule that fires decides.
#include "engine/analysis/GroupRecord.h"

#include <algorithm>
#include <vector>

#include "board/GoBoardConst.h"
#include "engine/analysis/DistanceMap.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/EvaluatorTactics.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/EyeSpace.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Options.h"

namespace {

// Points of the area in the colour's own distance level that make a group alive on their own.
constexpr int LargeGroupPoints = 10;

// Zero, STATUS_CAN_ESCAPE and STATUS_CAN_BE_CAPTURED do not count as answers here, so
// AskLifeQuestion runs the tasks and asks a second time when it gets one of them.
bool IsLifeAnswer(int status)
{
    return status == STATUS_CAPTURED || status == STATUS_KO_OR_CAPTURED || status == STATUS_UNSETTLED
        || status == STATUS_UNSETTLED_KO || status == STATUS_KO_OR_ESCAPED || status == STATUS_ESCAPED;
}

} // namespace

// Asks up to twice: the first call may start the question, and if its answer is missing or not
// final the waiting tasks run and a second call collects what is there. The result can still be
// open after that, so callers must look at notFinal. Zero means no answer, which is also what a
// record without a tactics manager gets.
int GroupRecord::AskLifeQuestion(LifeProblem& problem, int keyMovesOut[2], bool& notFinal)
{
    keyMovesOut[0] = keyMovesOut[1] = NO_MOVE;
    notFinal = false;
    if (!tactics)
        return 0;
    int status = tactics->LifeStatus(problem, true, keyMovesOut, notFinal);
    if (notFinal || !IsLifeAnswer(status))
    {
        // The wait gets the tactics budget of the pipeline's pass, so that a decision's statuses
        // (and the territory of a pass, which the count takes) do not hang on the machine's
        // load. The option LifeWaitRecordBudget gives it the budget the record was made with
        // instead: none in a full-board search, which then goes on with the answers that are in.
        const int32_t budget = GetOption(Opt::LifeWaitRecordBudget) != 0 ? taskBudget : tactics->Budget();
        tactics->RunTasks(notFinal ? EvaluatorTactics::FinishOpen : EvaluatorTactics::RunWaiting, budget);
        // The key moves of the first, unfinished answer are dropped so that they cannot be mixed
        // with those of the second.
        keyMovesOut[0] = keyMovesOut[1] = NO_MOVE;
        status = tactics->LifeStatus(problem, false, keyMovesOut, notFinal);
    }
    return status;
}

// The array is indexed by colour minus one, Black first. A move for the group's own colour is
// noted as one that lives, a move for the other colour as one that kills.
void GroupRecord::AddLifeKeyMoves(const int keyMovesIn[2])
{
    for (int c : {BLACK, WHITE})
        if (keyMovesIn[c - 1] != NO_MOVE)
            AddKeyMoveFor(keyMovesIn[c - 1], c, c == colour ? GroupMotive::TacticLive : GroupMotive::TacticKill);
}

int GroupRecord::StonesInBlocks() const
{
    return TotalStones();
}

// Decides whether the wider life question is worth its cost. Groups that escape, have 15 or more
// interior points or count four sure eyes are left out. A single stone never qualifies, and two
// stones without interior do so only while the status is already an unsettled one.
bool GroupRecord::NeedsLifeSearch()
{
    if (EscapeResult() == STATUS_ESCAPED || interior.HasAtLeast(15) || pessimisticEyes >= 4.0)
        return false;
    const int stones = StonesInBlocks();
    if (interior.IsEmpty() && !IsUnsettledStatus(status) && stones < 3)
        return false;
    return stones != 1;
}

// Tells whether the opponent encloses the area tightly enough for a life search. An empty point
// above the second line counts as open when fewer than two of its eight neighbours are opponent
// stones. On a 19x19 board three such points are accepted and a fourth makes the area open; on 9x9
// the second one already does.
bool GroupRecord::LifeAreaClosed(const PointSet& lifeArea) const
{
    const MivoBoard& b = *board;
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    const PointSet lowLines = PointSet::Union(geometry.lineSets[0], geometry.lineSets[1]);
    const int opponent = Opponent(colour == 3 ? ownerColour : colour);
    int open = 0;
    for (PointSetIterator it(PointSet::Minus(PointSet::Intersection(lifeArea, b.EmptyPoints()), lowLines)); it.NotDone(); ++it)
        if (b.NumNeighbours8(*it, opponent) < 2)
            ++open;
    return open <= (b.Size() > 9 ? 3 : 1);
}

bool GroupRecord::ProblemUsable(const LifeProblem& problem) const
{
    return !problem.open && !problem.tooLarge && LifeAreaClosed(problem.region);
}

// Builds the main life problem once and keeps it even when it turns out unusable, so later calls
// only repeat the cheap check. Classify relies on this, as it calls here again after
// ShouldAskLifeQuestion has done so.
bool GroupRecord::PrepareLifeProblem()
{
    if (lifeProblem)
        return ProblemUsable(*lifeProblem);
    MivoBoard& b = *board;
    CollectWeakNeighbours();
    PointSet lifeArea;
    BuildMainLifeArea(lifeArea);
    // The targets: the blocks reached from the group's blocks through the area without
    // passing opponent stones.
    const PointSet passable = PointSet::Minus(lifeArea, b.Stones(Opponent(colour == 3 ? ownerColour : colour)));
    PointSet reached;
    // One point per block is enough as a seed, because the group's own stones inside the area are
    // passable and the growth below picks them up.
    for (uint32_t anchor : blocks)
        reached.Add(static_cast<int>(anchor));
    for (;;)
    {
        PointSet added;
        reached.GrowBorderWithin(passable, added);
        if (added.IsEmpty())
            break;
    }
    CellList points, targets;
    reached.ToList(points);
    b.BlocksOfPoints(points, targets);
    lifeProblem = std::make_unique<LifeProblem>(b, targets, problemBlocks, lifeArea, lifeArea, true);
    return ProblemUsable(*lifeProblem);
}

// Runs the cheap exclusions first and builds the problem only when none of them applies. A true
// result therefore means that lifeProblem exists and is usable.
bool GroupRecord::ShouldAskLifeQuestion()
{
    const MivoBoard& b = *board;
    bool allUnsafe = true;
    for (uint32_t anchor : blocks)
        allUnsafe = allUnsafe && b.HasBlockFlags(static_cast<int>(anchor), EvalBlockFlag::Unsafe);
    // A lone block that is already flagged as capturable is left to the tactical rules at the end
    // of ClassifyByShape.
    if (allUnsafe && blocks.IsSingle())
        return false;
    if (EscapeResult() == STATUS_ESCAPED)
        return false;
    if (!cutPoints.IsEmpty() && reason == StatusReason::UnsettledCut)
        return false;
    // The option widens the interior limit from 8 points to 14. The eye limit of 3.0 further down
    // holds under both settings.
    if (GetOption(Opt::UseVeRadiz) != 0)
    {
        if (interior.HasAtLeast(15) || pessimisticEyes >= 5.0)
            return false;
    }
    else if (interior.HasAtLeast(9))
        return false;
    const int stones = StonesInBlocks();
    if (interior.IsEmpty() && !IsUnsettledStatus(status) && stones < 3)
        return false;
    if (stones == 1 || pessimisticEyes >= 3.0)
        return false;
    if (PointSet::Intersection(boundary, b.EmptyPoints()).HasAtLeast(12))
        return false;
    return PrepareLifeProblem();
}

// True for a group without interior whose fate hangs on capturing tactics: each block has at most
// four liberties and carries tactical flags, and there is next to no eye potential. Only a true
// answer is cached; a false one is worked out again on the next call. The eye counts must be in
// place before the first call, since a cached answer does not follow them later.
bool GroupRecord::IsTacticalGroup()
{
    if (cached & TacticalGroupTested)
        return true;
    MivoBoard& b = *board;
    if (!interior.IsEmpty() || blocks.IsEmpty())
        return false;
    for (uint32_t anchor : blocks)
    {
        const int p = static_cast<int>(anchor);
        if (b.NumLiberties(p) >= 5
            || !b.HasBlockFlags(p, EvalBlockFlag::Unsafe | EvalBlockFlag::AllBlocksTested | EvalBlockFlag::CanBeCaptured))
            return false;
    }
    // A lone block in atari stays tactical whatever eyes it might make, because the capture comes
    // first.
    const bool oneBlockInAtari = blocks.IsSingle() && b.InAtari(static_cast<int>(blocks.First()));
    if (optimisticEyes > 0.5 && !oneBlockInAtari)
        return false;
    cached |= TacticalGroupTested;
    return true;
}

// False for a group that is not tactical, even if its blocks do carry the flags.
bool GroupRecord::AllBlocksHave(uint32_t flags)
{
    if (!IsTacticalGroup())
        return false;
    for (uint32_t anchor : blocks)
        if (!board->HasBlockFlags(static_cast<int>(anchor), flags))
            return false;
    return true;
}

// Grows the area three steps through the colour's own points above the fourth line, and each step
// has to gain at least two points. Gains of 5, 3 and 2 pass, while 5, 3 and 1 fail at the last
// step. Without a distance map the answer is false.
bool GroupRecord::IsOpenToCentre() const
{
    if (!levels)
        return false;
    const GoBoardConst& geometry = GoBoardConst::Get(board->Size());
    PointSet open = levels->Get(DistanceMap::Own, colour == 3 ? ownerColour : colour);
    for (int line = 0; line < 4; ++line)
        open.Subtract(geometry.lineSets[line]);
    PointSet grown = area;
    for (int step = 0; step < 3; ++step)
    {
        PointSet added;
        grown.GrowBorderWithin(open, added);
        if (added.HasAtMost(1))
            return false;
    }
    return true;
}

// Plays the defending move of each block in turn and looks for an opponent block that this move
// captures or puts in danger. One such threat makes the answer false, since the defence then gains
// something beyond saving the block. Blocks that are captured anyway or have no defending move are
// passed over.
bool GroupRecord::DefenceThreatensNothing()
{
    MivoBoard& b = *board;
    for (uint32_t anchor : blocks)
    {
        const int p = static_cast<int>(anchor);
        const int owner = b.GetColour(p);
        CellList targets(anchor);
        CellList moves;
        if (b.CaptureResult(targets, owner, 0, &moves) == STATUS_CAPTURED || moves.IsEmpty())
            continue;
        const int defence = MovePoint(moves.First());
        if (IsSpecialMove(defence))
            continue;
        NeighbourBlockList adjacent;
        b.AdjacentBlocks(p, adjacent);
        // Only neighbours that could not be captured beforehand are noted, so that a capture found
        // after the move is the work of that move.
        std::vector<int> noted;
        for (int i = 0; i < adjacent.count; ++i)
            if (!b.CanCapture(adjacent.anchors[i], owner, 3))
                noted.push_back(adjacent.anchors[i]);
        BoardMoveGuard move(b, MakeMove(defence, owner));
        if (!move.IsLegal())
            continue;
        for (int q : noted)
        {
            // An empty point here means that the defending move itself took the block off the
            // board.
            if (b.IsEmpty(q))
                return false;
            const int theirs = b.GetColour(q);
            // The opponent gets the next move, so a threat counts only if the block cannot simply
            // get away by answering it.
            ToPlayGuard toPlay(b, theirs);
            if (b.CaptureResult(CellList(static_cast<uint32_t>(q)), theirs, 3) != STATUS_ESCAPED)
                return false;
        }
    }
    return true;
}

// The range test relies on the numeric order of the GroupStatus values from Weak to KoOrAlive. The
// LargeGroupWithEyes test has to come before the eye test, because Classify returns with that
// reason before it counts any eyes. Otherwise 2.5 sure eyes still answer true and 3.0 answer
// false.
bool GroupRecord::MayNeedEyes() const
{
    if (status >= GroupStatus::Weak && status <= GroupStatus::KoOrAlive)
        return true;
    if (reason == StatusReason::LargeGroupWithEyes)
        return false;
    const double eyes = std::max(pessimisticEyes, IsSafeStatus(status) ? 2.0 : 0.0);
    return eyes <= 2.5;
}

// Applies the rules from cheap to costly and stops at the first that decides. Flags and distance
// rings come first, then the eye count, then the life questions, and ClassifyByShape judges what
// is left. Besides the status it fills the eye fields, the life results and the key moves, which
// later rules read.
void GroupRecord::Classify()
{
    MivoBoard& b = *board;
    const int opponent = Opponent(ownerColour == 3 ? BLACK : ownerColour);

    // 1. Every block captured: the group is dead and its area the opponent's.
    bool allDead = true;
    bool anySettled = false;
    for (uint32_t anchor : blocks)
    {
        allDead = allDead && b.HasBlockFlags(static_cast<int>(anchor), EvalBlockFlag::Dead);
        anySettled = anySettled || b.HasBlockFlags(static_cast<int>(anchor), EvalBlockFlag::Settled);
    }
    if (allDead)
    {
        // The fields are written directly and the cause goes into deadReason; reason is not
        // touched here. The owner changes to the opponent only when the group has a single colour.
        status = GroupStatus::Dead;
        isEstimate = false;
        deadReason = StatusReason::EachBlockDead;
        if (colour == BLACK || colour == WHITE)
            ownerColour = Opponent(colour);
        return;
    }
    if (anySettled)
        return SetStatus(GroupStatus::Alive, false, StatusReason::HasSafeBlock);

    const int own = colour == 3 ? ownerColour : colour;
    if (levels && own != 3)
    {
        // Counts area points two or three steps from the own stones that the opponent does not
        // reach within two steps. Ten of them settle the group, and the eye fields are then not
        // computed in this call.
        PointSet strong = PointSet::Minus(area, weakLiberties);
        strong.Intersect(levels->Get(DistanceMap::Ring2Or3, own));
        strong.Subtract(levels->Get(DistanceMap::Near, Opponent(own)));
        if (strong.HasAtLeast(LargeGroupPoints))
            return SetStatus(GroupStatus::Alive, false, StatusReason::LargeGroupWithEyes);
    }

    // 4-5. The eye count over the area and the liberties of the opponent stones inside it.
    PointSet opponentStones = PointSet::Intersection(area, b.Stones(opponent));
    PointSet region = area;
    for (PointSetIterator it(opponentStones); it.NotDone(); ++it)
        b.AddLibertiesToSet(*it, region);
    // The surroundings of weak liberties and moyo points are cut out of the region, grown by one
    // step, so that eyes are not counted where the boundary is still loose.
    PointSet grownWeak = PointSet::Union(PointSet::Intersection(weakLiberties, b.EmptyPoints()), moyo);
    grownWeak.Grow();
    region.Subtract(grownWeak);
    PointSet dead;
    for (PointSetIterator it(opponentStones); it.NotDone(); ++it)
        if (!dead.Contains(*it))
        {
            b.AddStonesToSet(*it, dead);
            // Opponent stones inside the area are marked dead on the board itself, where other
            // readers of the flags see it too. It has to happen before the search for safe stones
            // below, which would otherwise take these blocks for sound surrounding ones.
            b.SetBlockFlags(*it, EvalBlockFlag::Dead | EvalBlockFlag::DeadGroup);
        }
    ComputeEyeSpace();
    // The surroundings reach two steps outward, diagonals included. Only opponent stones there
    // that are neither unsafe, weak nor dead are passed to the eye count as safe.
    PointSet around = PointSet::Union(area, eyeSpace);
    around.Grow8();
    around.Grow8();
    around.Subtract(eyeSpace);
    PointSet safe;
    for (PointSetIterator it(PointSet::Intersection(around, b.Stones(opponent))); it.NotDone(); ++it)
        if (b.LacksBlockFlags(*it, EvalBlockFlag::NoInfluence))
            safe.Add(*it);
    EyeCount eyes;
    CountEyes(b, region, eyeSpace, ownerColour == 3 ? own : ownerColour, safe, dead, eyes);
    pessimisticEyes = eyes.pessimistic;
    optimisticEyes = eyes.optimistic;
    pessimisticEyePoints = eyes.pessimisticPoints;
    optimisticEyePoints = eyes.optimisticPoints;
    halfEyePoints = eyes.halfEyes;

    // 6. Two optimistic eyes of a tiny group in a wide space are one and a half.
    if (pessimisticEyes <= 0.5 && optimisticEyes == 2.0 && TotalStones() <= 2)
    {
        PointSet border;
        PointSet::Intersection(optimisticEyePoints, b.EmptyPoints()).Border(border);
        border.Intersect(b.EmptyPoints());
        if (border.HasAtLeast(4))
            optimisticEyes = 1.5;
    }
    // 7.
    if (pessimisticEyes >= 4.0 || (pessimisticEyes >= 3.0 && optimisticEyes >= 6.0))
        return SetStatus(GroupStatus::Alive, false, StatusReason::LotsOfEyeSpace);

    int keys[2];
    // 8. The wider life question.
    if (NeedsLifeSearch())
    {
        PointSet lifeArea;
        CellList lifeBlocks;
        if (BuildLifeArea(lifeArea, lifeBlocks))
        {
            auto problem = std::make_unique<LifeProblem>(b, lifeBlocks, problemBlocks, lifeArea, lifeArea, true);
            if (ProblemUsable(*problem))
            {
                // The problem is stored before it is asked, so a lifeProblem2 with a zero
                // lifeResult2 means that the question was put and got no answer. Step 9 tests for
                // exactly that.
                lifeProblem2 = std::move(problem);
                lifeResult2 = AskLifeQuestion(*lifeProblem2, keys, life2NotFinal);
                // Only the living answer sets a status here. The others pass a floor and let the
                // main question and the shape rules go on, and STATUS_CAPTURED leaves no mark
                // until step 11.
                switch (lifeResult2)
                {
                case STATUS_ESCAPED:
                    SetStatus(GroupStatus::Alive, life2NotFinal, StatusReason::LifeDeathIsAlive);
                    break;
                case STATUS_UNSETTLED:
                case STATUS_CAN_ESCAPE:
                    SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled);
                    break;
                case STATUS_UNSETTLED_KO:
                    SetFloor(GroupStatus::Ko, StatusReason::LifeDeathUnsettledKo);
                    break;
                case STATUS_KO_OR_ESCAPED:
                    SetFloor(GroupStatus::KoOrAlive, StatusReason::LifeDeathKoOrAlive);
                    break;
                case STATUS_KO_OR_CAPTURED:
                    SetFloor(GroupStatus::KoOrDead, StatusReason::LifeDeathKoOrDead);
                    break;
                default:
                    break;
                }
                if (lifeResult2 == STATUS_ESCAPED || lifeResult2 == STATUS_UNSETTLED || lifeResult2 == STATUS_CAN_ESCAPE
                    || lifeResult2 == STATUS_UNSETTLED_KO || lifeResult2 == STATUS_KO_OR_ESCAPED
                    || lifeResult2 == STATUS_KO_OR_CAPTURED)
                    AddLifeKeyMoves(keys);
                // A living answer that is not final does not end the classification;
                // ClassifyByShape takes it up again for groups with two sure eyes.
                if (lifeResult2 == STATUS_ESCAPED && !life2NotFinal)
                    return;
            }
        }
    }

    // 9. The main life question, and the third.
    if (ShouldAskLifeQuestion())
    {
        lifeNotFinal = false;
        // If the wider question went unanswered, the main one is not asked either.
        if (PrepareLifeProblem() && !(lifeProblem2 && lifeResult2 == 0))
        {
            lifeResult = AskLifeQuestion(*lifeProblem, keys, lifeNotFinal);
            AddLifeKeyMoves(keys);
            // The third question is a second chance for a group that the main answer does not call
            // alive. A living answer there lifts the floor only to Unsettled, since the main
            // problem disagrees with it.
            if (lifeResult != STATUS_ESCAPED && lifeResult != 0 && lifeProblem3)
            {
                lifeResult3 = AskLifeQuestion(*lifeProblem3, keys, life3NotFinal);
                const int floors[][3] = {
                    {STATUS_ESCAPED, GroupStatus::Unsettled, StatusReason::LifeDeathIsAlive},
                    {STATUS_UNSETTLED, GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled},
                    {STATUS_UNSETTLED_KO, GroupStatus::KoOrDead, StatusReason::LifeDeathUnsettledKo},
                    {STATUS_KO_OR_ESCAPED, GroupStatus::KoOrDead, StatusReason::LifeDeathKoOrAlive},
                };
                for (const auto& floor : floors)
                    if (lifeResult3 == floor[0])
                    {
                        SetFloor(floor[1], floor[2]);
                        AddLifeKeyMoves(keys);
                    }
            }
        }
        // 10.
        switch (lifeResult)
        {
        case STATUS_CAPTURED:
            SetStatus(GroupStatus::Weak, lifeNotFinal, StatusReason::LifeDeathIsDead);
            break;
        case STATUS_KO_OR_CAPTURED:
            SetStatus(GroupStatus::KoOrDead, lifeNotFinal, StatusReason::LifeDeathKoOrDead);
            break;
        case STATUS_UNSETTLED:
            SetStatus(GroupStatus::Unsettled, lifeNotFinal, StatusReason::LifeDeathUnsettled);
            SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled);
            break;
        case STATUS_UNSETTLED_KO:
            SetStatus(GroupStatus::Ko, lifeNotFinal, StatusReason::LifeDeathUnsettledKo);
            SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled);
            break;
        case STATUS_CAN_ESCAPE:
            SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathCanLive);
            break;
        case STATUS_KO_OR_ESCAPED:
            SetStatus(GroupStatus::KoOrAlive, lifeNotFinal, StatusReason::LifeDeathKoOrAlive);
            break;
        case STATUS_ESCAPED:
            SetFloor(GroupStatus::Unsettled, StatusReason::LifeDeathCanLive);
            SetStatus(GroupStatus::Alive, lifeNotFinal, StatusReason::LifeDeathIsAlive);
            break;
        default:
            break;
        }
        // 11.
        if (lifeResult == STATUS_CAPTURED || (lifeResult == 0 && lifeResult2 == STATUS_CAPTURED))
            AddEyeKeyMoves(eyes.reducing);
        // 12-13.
        const int escape = EscapeResult();
        const bool running = escape == STATUS_ESCAPED || escape == STATUS_UNSETTLED;
        // A final answer ends the classification, with one exception: a group that dies locally
        // but can still run. That one becomes an estimated Unsettled instead. Answers that are not
        // final go on to the shape rules, which may replace the status just set.
        if (((lifeResult == STATUS_CAPTURED && !running) || lifeResult == STATUS_UNSETTLED
             || lifeResult == STATUS_UNSETTLED_KO || lifeResult == STATUS_KO_OR_CAPTURED
             || lifeResult == STATUS_KO_OR_ESCAPED || lifeResult == STATUS_ESCAPED)
            && !lifeNotFinal)
            return;
        if (lifeResult == STATUS_CAPTURED && running)
            return SetStatus(GroupStatus::Unsettled, true, StatusReason::EscapeNotLive);
    }
    ClassifyByShape(eyes);
}

// Steps 14 to 42: without a decisive life answer the group is judged by its eyes, its escape
// and its edges.
void GroupRecord::ClassifyByShape(const EyeCount& eyes)
{
    const double pess = pessimisticEyes;
    const double opt = optimisticEyes;
    // The second half relies on the numeric order of the status codes from STATUS_CAN_ESCAPE
    // upward. With 3.5 sure eyes a group lives even without a life answer, while 2.5 need a
    // favourable one.
    if ((pess >= 3.5 && lifeResult != STATUS_CAN_BE_CAPTURED) || (pess >= 2.5 && lifeResult >= static_cast<int>(STATUS_CAN_ESCAPE)))
        return SetStatus(GroupStatus::Alive, false, StatusReason::EnoughEyeSpace);
    AddEyeKeyMoves(eyes.reducing);
    // Has to run before the two side flags are read.
    ComputeEdgeExtensions();
    const bool both = canExtendSideA && canExtendSideB;
    const bool any = canExtendSideA || canExtendSideB;
    const int escape = EscapeResult();
    const bool escaped = escape == STATUS_ESCAPED;
    const bool unsettledRun = escape == STATUS_UNSETTLED;
    const bool running = escaped || unsettledRun;
    // Eyes, escape and edge room make up for each other. Two sure eyes live with an unsettled run
    // if both sides can be extended, or with a certain escape alone; one sure eye needs the
    // certain escape and both sides.
    if (pess >= 2.0 && ((running && both) || (escaped && any)))
        return SetStatus(GroupStatus::Alive, false, StatusReason::BaseEscapeAndEyes);
    if (pess >= 1.0 && escaped && both)
        return SetStatus(GroupStatus::Alive, false, StatusReason::BaseAndEscape);
    if (pess >= 2.0 && escaped)
        return SetStatus(GroupStatus::Alive, false, StatusReason::BaseAndSafeEscape);
    if (IsOpenToCentre())
        return SetStatus(GroupStatus::Alive, false, StatusReason::OutInOpenCenter);
    // From here on possible eyes weigh in, so most results are estimates. Two sure eyes need six
    // possible ones to live, three need five.
    if ((pess >= 2.0 && opt >= 6.0) || (pess >= 3.0 && opt >= 5.0))
        return SetStatus(GroupStatus::Alive, true, StatusReason::TwoEyesPlusPot);
    if (pess >= 2.0 && lifeResult2 == STATUS_ESCAPED && life2NotFinal)
        return SetStatus(GroupStatus::Alive, true, StatusReason::HeuristicMinLife);
    if (running && both)
        return SetStatus(GroupStatus::Vulnerable, true, StatusReason::ExtendBothAndEscape);
    bool skipToLackOfEyes = false;
    if (pess >= 1.0 && opt >= 5.0)
    {
        if (escaped)
            return SetStatus(GroupStatus::Vulnerable, true, StatusReason::PotentialAndEscape);
        skipToLackOfEyes = true;
    }
    if (!skipToLackOfEyes && escaped)
        SetFloor(GroupStatus::Unsettled, StatusReason::SafeEscapeToCenter);
    // The tactical test comes last because DefenceThreatensNothing plays moves and searches. A
    // tactical group whose defence threatens something is spared here and judged by its block
    // flags further down.
    if (opt < 1.5 && !running && lifeResult != STATUS_CAN_ESCAPE && (!IsTacticalGroup() || DefenceThreatensNothing()))
        return SetStatus(GroupStatus::Weak, false, StatusReason::LackOfEyeSpace);
    // Without an answer of its own the group borrows from its members: one that can live gives the
    // whole group a floor of Unsettled. It reads their reasons, so the members need to be
    // classified before the group.
    if (lifeResult == 0)
        for (const auto& member : members)
            if (member->reason == StatusReason::LifeDeathUnsettled || member->reason == StatusReason::LifeDeathCanLive
                || member->reason == StatusReason::LifeDeathIsAlive)
            {
                lifeResult = STATUS_CAN_ESCAPE;
                lifeNotFinal = member->lifeNotFinal;
                SetFloor(GroupStatus::Unsettled, StatusReason::SubGroupCanLive);
            }
    // Sure eye points that fall into separate parts cannot be undone by a single move in one
    // place. If they are connected, 2.5 sure and 3.0 possible eyes come out only as Vulnerable
    // further down.
    if (pess >= 2.5 && opt >= 2.5 && !pessimisticEyePoints.IsConnected())
        return SetStatus(GroupStatus::Alive, true, StatusReason::EyesNotConnected);
    if (pess >= 3.0 && opt >= 4.0)
        return SetStatus(GroupStatus::Alive, true, StatusReason::EyesPlusPotential);
    // The fewer sure eyes there are, the more possible ones are asked for: 1.0 needs 6.0, 1.5
    // needs 4.5 and 2.0 needs 4.0.
    if ((pess >= 1.0 && pess < 1.5 && opt >= 6.0) || (pess >= 1.5 && pess < 2.0 && opt >= 4.5)
        || (pess >= 2.0 && pess < 3.0 && opt >= 4.0) || (pess >= 3.0 && opt >= 3.0))
        return SetStatus(GroupStatus::Vulnerable, true, StatusReason::EyesPlusPotential);
    if (pess == 2.0 && opt < 4.0)
        return SetStatus(GroupStatus::Vulnerable, true, StatusReason::SomeEyeShape);
    // Only groups with less than one sure eye get this far with six possible ones, as the rule
    // above takes the others.
    if (opt >= 6.0)
        return running ? SetStatus(GroupStatus::Vulnerable, false, StatusReason::PotEyesAndEscape)
                       : SetStatus(GroupStatus::Vulnerable, true, StatusReason::MuchEyePotential);
    if (any && escaped)
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::ExtendOneAndEscape);
    if (unsettledRun)
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::UnsettledRunning);
    // Small means no interior, at most three stones, no way to run and at most seven points of eye
    // space. Several rules below call such a group Weak where a larger one would be Unsettled.
    const bool small = interior.IsEmpty() && TotalStones() <= 3 && !running && eyeSpace.HasAtMost(7);
    if (escaped)
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::EscapeOpenSpace);
    if (pess >= 2.0)
        return SetStatus(GroupStatus::Vulnerable, true, StatusReason::SomeMinEyeSpace);
    // The milder code leaves a group with exactly two possible eyes Unsettled; with fewer, or with
    // a captured answer, it is Weak.
    if (opt <= 2.0 && (lifeResult == STATUS_CAPTURED || lifeResult == STATUS_CAN_BE_CAPTURED))
        return lifeResult == STATUS_CAN_BE_CAPTURED && opt == 2.0
                   ? SetStatus(GroupStatus::Unsettled, true, StatusReason::SomeEyesCanKill)
                   : SetStatus(GroupStatus::Weak, true, StatusReason::SomeEyesCanKill);
    if (pess < 2.0 && opt >= 1.5 && !small)
    {
        // The vital point is a key move for both colours, as one makes the eyes there and the
        // other prevents them. It counts only while it is an empty interior point.
        if (eyes.vitalPoint != NO_MOVE && interior.Contains(eyes.vitalPoint) && board->IsEmpty(eyes.vitalPoint))
        {
            AddKeyMoveFor(eyes.vitalPoint, BLACK, GroupMotive::VitalPoint);
            AddKeyMoveFor(eyes.vitalPoint, WHITE, GroupMotive::VitalPoint);
        }
        // For example, 1.5 possible and 1.0 sure eyes give Weak, while 2.0 possible and 0.5 sure
        // give Unsettled.
        return opt < 2.0 && pess < 1.5 ? SetStatus(GroupStatus::Weak, true, StatusReason::SomeEyeSpace)
                                       : SetStatus(GroupStatus::Unsettled, true, StatusReason::SomeEyeSpace);
    }
    // Only small groups are left with this many possible eyes. With 2.0 possible ones, 0.5 sure
    // eyes mean Weak and 1.0 means Unsettled.
    if (opt >= 1.5)
    {
        if (opt == 1.5 && small)
            return SetStatus(GroupStatus::Weak, true, StatusReason::PotEyeSpaceSmall);
        if (opt <= 3.0 && pess <= 0.5 && small)
            return SetStatus(GroupStatus::Weak, true, StatusReason::PotEyeSpaceWeak);
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::PotEyeSpace);
    }
    if (any)
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::ExtendOnOneSide);
    if (running)
        return SetStatus(GroupStatus::Unsettled, true, StatusReason::NarrowEscapePath);
    // Fewer than 1.5 possible eyes and no run would have ended as Weak above, so a group arrives
    // here only because the life answer was STATUS_CAN_ESCAPE or because its tactical defence
    // threatens something.
    if (IsTacticalGroup())
    {
        MivoBoard& b = *board;
        if (AllBlocksHave(EvalBlockFlag::Unsafe))
        {
            if (blocks.IsSingle() && b.HasBlockFlags(static_cast<int>(blocks.First()), EvalBlockFlag::KoStatus))
            {
                // The flag tells that a ko is involved but not whom it favours, so the block is
                // searched again. An answer that is neither of the two ko codes falls through to
                // Unsettled.
                const int tactical = b.BlockStatus(CellList(blocks.First()), 0);
                if (tactical == STATUS_KO_OR_ESCAPED)
                    return SetStatus(GroupStatus::KoOrAlive, false, StatusReason::CaptTacticsUnsettled);
                if (tactical == STATUS_KO_OR_CAPTURED)
                    return SetStatus(GroupStatus::KoOrDead, false, StatusReason::CaptTacticsUnsettled);
            }
            return SetStatus(GroupStatus::Unsettled, true, StatusReason::CaptTacticsUnsettled);
        }
        // The Unsafe test comes first, so this rule speaks for groups in which at least one block
        // did not pass it.
        if (AllBlocksHave(EvalBlockFlag::AllBlocksTested))
            return SetStatus(GroupStatus::Unsettled, true, StatusReason::CaptTacticsEscaped);
        bool unsafeOrCapturable = true;
        for (uint32_t anchor : blocks)
            unsafeOrCapturable = unsafeOrCapturable
                && b.HasBlockFlags(static_cast<int>(anchor), EvalBlockFlag::Unsafe | EvalBlockFlag::CanBeCaptured);
        if (unsafeOrCapturable)
            return SetStatus(GroupStatus::Weak, true, StatusReason::CaptTacticsCaptured);
    }
    if (small)
        return SetStatus(GroupStatus::Weak, true, StatusReason::GroupTooSmall);
    // The last resort, which gives a status to a group that no rule has decided.
    SetStatus(GroupStatus::Unsettled, true, StatusReason::Unknown);
}
