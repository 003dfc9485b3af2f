// Problem set-up: the region of a new problem and the scan that fills its chain sets, area
// codes and candidate moves.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <sstream>

namespace {

// Turns a position into a searchable problem. PrepareSolverProblem has the region built on a
// working copy, takes the two colours from it and passes the new wall codes to ScanProblemRegion.
// That walks outward from the targets layer by layer, giving each point an area code and
// collecting chains and candidate moves, then hands the inner points to ClassifyInnerAreas, which
// looks for areas with a single way out. The walk and the area flood use separate global visit
// marks, each renewed before use. DescribeSolverProblem prints the result as text.
constexpr int kQueueCapacity = 360;
constexpr int kInnerAreaCapacity = 255;
constexpr int kMaxAreaPoints = 40;
constexpr int kMaxAreaPointChains = 15;
constexpr int kMaxLifeChains = 15;

// A working copy for the tests that play trial moves on a position they may not change.
std::unique_ptr<SolverPosition> WorkingCopy(const SolverPosition& position)
{
    auto copy = std::make_unique<SolverPosition>(position);
    // The copied pointer still refers to the original's undo frames. Clearing it gives the copy a
    // stack of its own, so dropping the copy's frames cannot reach those of the original.
    copy->undoStack = nullptr;
    return copy;
}

// Recodes a point and keeps outerPointCount in step with the boundary codes. From a count of 5,
// recoding a boundary point gives 4; a second call on the same point leaves 4, because its code is
// no longer kAreaBoundary.
void LowerOuter(SolverProblem& problem, SolverPoint p, int code)
{
    if (GetPackedCell(p.x, p.y, problem.area) == kAreaBoundary && problem.outerPointCount > 0)
        --problem.outerPointCount;
    SetPackedCell(p.x, p.y, problem.area, code);
}

// A point deep inside the untouched outside: it and its neighbours carry code 15 and no
// target stone stands on or next to it.
bool DeepInside(const SolverPosition& position, const SolverProblem& problem, const uint8_t codes[kSolverCells],
                int cell)
{
    if (codes[cell] != kWallUntouched || position.cells[cell] == problem.targetColour)
        return false;
    for (int d : {-1, 1, -kSolverWidth, kSolverWidth})
        if (codes[cell + d] != kWallUntouched || position.cells[cell + d] == problem.targetColour)
            return false;
    return true;
}

} // namespace

// Floods each connected inner area and counts the boundary points it touches. Exactly one is an
// exit: it is recoded and joins the area, and the flood goes on from there, so one area can gain
// several exits in a row. With none left, or with two or more found in one round, the area is
// finished. The boundary codes must be complete before the call.
void ClassifyInnerAreas(const SolverPosition& position, const SolverPointList<>& innerPoints, SolverProblem& problem,
                        const uint8_t wallCodes[kSolverCells])
{
    uint8_t done[kSolverCells];
    std::memcpy(done, SolverBorderMap, sizeof done);
    for (int k = 1; k <= innerPoints.count; ++k)
    {
        SolverPoint start = innerPoints[k];
        if (done[SolverCellOf(start)])
            continue;
        NextSolverMark();
        SolverPointList<kInnerAreaCapacity> area;
        AppendPoint(area, start);
        MarkSolverVisited(SolverCellOf(start));
        // Kept across rounds, so after an exit joins the area only the points not yet expanded are
        // looked at.
        int expanded = 0;
        for (;;)
        {
            int outerCount = 0;
            SolverPoint t;
            while (expanded < area.count && outerCount < 2)
            {
                SolverPoint p = area[++expanded];
                for (int d : {-1, 1, -kSolverWidth, kSolverWidth})
                {
                    int n = SolverCellOf(p) + d;
                    if (IsSolverVisited(n))
                        continue;
                    // Marked before the tests, so a boundary point touched from two sides of the
                    // area counts as one way out, not two.
                    MarkSolverVisited(n);
                    SolverPoint q = MakeSolverPoint(n / kSolverWidth, n % kSolverWidth);
                    if (GetPackedCell(q.x, q.y, problem.area) == kAreaBoundary)
                    {
                        if (outerCount++ == 0)
                            t = q;
                        continue;
                    }
                    bool wallStone = position.cells[n] == problem.attackerColour && problem.attackerColour != 0 &&
                                     problem.chainStatus[position.chainOf[n]] <= kWallChain;
                    // Wall stones and the deep outside stop the flood; without the second test it
                    // could spread over the untouched board.
                    if (!wallStone && !DeepInside(position, problem, wallCodes, n) && area.count < area.kCapacity)
                        AppendPoint(area, q);
                }
            }
            if (outerCount != 1)
                break;
            // A single way out: the area's exit point.
            LowerOuter(problem, t, kAreaOutside);
            // LowerOuter had to see the old boundary code to lower the count; the exit code now
            // replaces the one it wrote.
            SetPackedCell(t.x, t.y, problem.area, kAreaExit);
            if (problem.areaPoints.count < kMaxAreaPoints)
                AppendPoint(problem.areaPoints, t);
            int tCell = SolverCellOf(t);
            int chain = position.chainOf[tCell];
            // An attacker stone with this status does not stop the walk in ScanProblemRegion
            // either, so the whole chain is treated as part of the exit: the boundary points
            // around it stop being boundary.
            if (position.cells[tCell] == problem.attackerColour && problem.attackerColour != 0 &&
                problem.chainStatus[chain] >= 21)
            {
                if (problem.areaPointChains.count < kMaxAreaPointChains)
                    problem.areaPointChains.ids[++problem.areaPointChains.count] = static_cast<uint8_t>(chain);
                for (int d : {-1, 1, -kSolverWidth, kSolverWidth})
                {
                    SolverPoint q = MakeSolverPoint((tCell + d) / kSolverWidth, (tCell + d) % kSolverWidth);
                    if (IsOnSolverBoard(q.x, q.y) && GetPackedCell(q.x, q.y, problem.area) == kAreaBoundary)
                        LowerOuter(problem, q, kAreaOutside);
                }
                // A single stone has no neighbours beyond the four handled above; a longer chain
                // needs those of its other stones too.
                if (position.chainStones[chain] > 1)
                {
                    SolverPointList<> around;
                    ListChainNeighbourPoints(position.cells, t.x, t.y, around);
                    for (int i = 1; i <= around.count; ++i)
                        if (IsOnSolverBoard(around[i].x, around[i].y) &&
                            GetPackedCell(around[i].x, around[i].y, problem.area) == kAreaBoundary)
                            LowerOuter(problem, around[i], kAreaOutside);
                }
            }
            // The exit becomes the next point to expand. If the area is full it is left out, the
            // next round finds nothing to expand, and the loop ends.
            if (area.count < area.kCapacity)
                AppendPoint(area, t);
        }
        for (int i = 1; i <= area.count; ++i)
            done[SolverCellOf(area[i])] = 1;
    }
}

// Breadth-first walk from the targets over queue. Expects the colours, the chain statuses, the
// inner area codes and the wall codes to be set, and rebuilds the other chain sets and point lists
// from scratch. With candidatesFrozen set, the candidate list and its index are not cleared.
void ScanProblemRegion(const SolverPosition& position, SolverProblem& problem, uint8_t candidateIndex[400],
                       const uint8_t wallCodes[kSolverCells])
{
    NextSolverMark2();
    problem.lifeChains.Clear();
    problem.areaPointChains.Clear();
    problem.attackerChains.Clear();
    problem.areaPoints.Clear();
    if (!problem.candidatesFrozen)
    {
        problem.candidates.Clear();
        std::memset(candidateIndex, 0, 400);
    }
    problem.outerPointCount = 0;
    const int target = problem.targetColour;
    const int attacker = problem.attackerColour;
    auto status = [&](int cell) { return problem.chainStatus[position.chainOf[cell]]; };
    auto addCandidate = [&](SolverPoint p)
    {
        if (!problem.candidatesFrozen)
            AddSolverProblemCandidate(position, problem, candidateIndex, p);
    };

    SolverPoint queue[kQueueCapacity + 1];
    int queued = 0;
    // Takes a cell into the walk at most once. The mark is set before the refusals, so a border
    // cell or wall stone is judged only on first contact, and fromEmpty tells whether that contact
    // came from an empty point. Attacker stones with a status up to kWallChain are never queued,
    // which is what holds the walk inside the wall.
    auto enqueue = [&](int x, int y, bool fromEmpty)
    {
        if (x < 0 || x >= kSolverWidth || y < 0 || y >= kSolverWidth)
            return;
        int cell = SolverCell(x, y);
        if (IsSolverVisited2(cell))
            return;
        MarkSolverVisited2(cell);
        if (position.cells[cell] == attacker && attacker != 0)
        {
            int id = position.chainOf[cell];
            // A wall chain down to two liberties can come under pressure, so both liberties are
            // offered as moves although the walk stops at its stones.
            if (position.chainLiberties[id] == 2 && status(cell) == kWallChain && fromEmpty)
            {
                SolverLibertyList libs;
                ChainLibertiesUpTo(2, x, y, position, libs);
                for (int i = 1; i <= libs.count; ++i)
                    AddSolverProblemCandidate(position, problem, candidateIndex, libs.points[i]);
            }
            if (status(cell) <= kWallChain)
                return;
        }
        if (SolverBorderMap[cell] == 0 && queued < kQueueCapacity)
            queue[++queued] = MakeSolverPoint(x, y);
    };

    for (int i = 1; i <= problem.targets.count; ++i)
    {
        SolverPoint o = position.chainOrigin[problem.targets.ids[i]];
        enqueue(o.x, o.y, false);
    }
    // The walk fills this set again, so anything needed from the region builder's list has to be
    // read before the scan.
    problem.innerChains.Clear();

    SolverPointList<> innerPoints;
    int layer = 1;
    int layerEnd = queued;
    // The queue grows while it is read. layerEnd is the index of the last point of the current
    // distance layer, and everything behind it belongs to the next.
    for (int i = 1; i <= queued; ++i)
    {
        SolverPoint p = queue[i];
        int x = p.x, y = p.y;
        int cell = SolverCellOf(p);
        int v = position.cells[cell];
        int w = wallCodes[cell];
        int id = position.chainOf[cell];
        bool targetStone = v == target && target != 0;
        bool attackerStone = v == attacker && attacker != 0;
        // Empty points are expanded only while their code is below kWallCode. Target stones that
        // are not core wall, and attacker stones from status 21 up, are passed through whatever
        // the code.
        if (w < kWallCode || (targetStone && status(cell) > kCoreWallChain) || (attackerStone && status(cell) >= 21))
        {
            bool empty = v == kSolverEmpty;
            enqueue(x, y - 1, empty);
            enqueue(x, y + 1, empty);
            enqueue(x - 1, y, empty);
            enqueue(x + 1, y, empty);
        }
        if (targetStone && w == kWallCode && position.chainLiberties[id] > 1)
            AddToByteSet(problem.lifeChains, id, kMaxLifeChains);
        // Inner codes come in with problem.area and are kept. Other points become outside or
        // boundary, and as each point is handled once, outerPointCount equals the boundary codes
        // written here.
        if (GetPackedCell(x, y, problem.area) == kAreaInner)
            AppendPoint(innerPoints, p);
        else if (targetStone || w > 13)
            SetPackedCell(x, y, problem.area, kAreaOutside);
        else
        {
            SetPackedCell(x, y, problem.area, kAreaBoundary);
            ++problem.outerPointCount;
        }
        if (targetStone)
        {
            if (status(cell) == kEnclosedChain || position.chainLiberties[id] < 3)
                AddToByteSet(problem.innerChains, id, kSolverProblemSetCapacity);
            // Repeats the wall-code case tested above; the set holds an id once, so the second add
            // does nothing.
            if (status(cell) < kEnclosedChain || (w == kWallCode && position.chainLiberties[id] > 1))
                AddToByteSet(problem.lifeChains, id, kMaxLifeChains);
        }
        else if (attackerStone)
            AddToByteSet(problem.attackerChains, id, kSolverProblemSetCapacity);
        else if (v == kSolverEmpty)
        {
            addCandidate(p);
            // An empty point on kWallCode was not expanded above, so the walk might never offer
            // the moves around it.
            if (w == 13 || w == kWallCode)
                for (const auto& d : {MakeSolverPoint(-1, -1), MakeSolverPoint(-1, 0), MakeSolverPoint(-1, 1),
                                      MakeSolverPoint(0, -1), MakeSolverPoint(1, -1), MakeSolverPoint(1, 0),
                                      MakeSolverPoint(1, 1), MakeSolverPoint(0, 1)})
                    addCandidate(MakeSolverPoint(x + d.x, y + d.y));
        }

        if (i != layerEnd)
            continue;
        // End of a layer: from the second on, thin the next layer of single-file points that
        // lead along the wall's outside.
        if (layer >= 2)
            for (int j = layerEnd + 1; j <= queued;)
            {
                SolverPoint q = queue[j];
                int qc = SolverCellOf(q);
                bool drop = false;
                if (wallCodes[qc] == kWallUntouched && SolverSymClass[qc] != 1 &&
                    position.cells[qc] == kSolverEmpty)
                {
                    // Counts the visited neighbours inside the border. r is meaningful only when
                    // there is exactly one, the point that q hangs on.
                    int marked = 0;
                    int r = 0;
                    for (int d : {kSolverWidth, -kSolverWidth, 1, -1})
                        if (SolverMarks2[qc + d] >= SolverMarkStamp2 && SolverBorderMap[qc + d] == 0)
                        {
                            ++marked;
                            r = qc + d;
                        }
                    if (marked == 1 && wallCodes[r] >= 11)
                    {
                        // q is itself visited and counts as one neighbour of r. Together with the
                        // point r was reached from that makes 2 and q is dropped; a third makes r
                        // a junction and q stays. An attacker stone below kEnclosedChain with
                        // fewer than three liberties makes a junction at once, while other
                        // attacker stones count only if enclosed.
                        int count = 0;
                        bool junction = false;
                        for (int d : {-kSolverWidth, -1, kSolverWidth, 1})
                        {
                            int n = r + d;
                            if (SolverMarks2[n] < SolverMarkStamp2 || SolverBorderMap[n] != 0)
                                continue;
                            bool isAttacker = position.cells[n] == attacker && attacker != 0;
                            if (isAttacker && status(n) < kEnclosedChain &&
                                position.chainLiberties[position.chainOf[n]] < 3)
                            {
                                junction = true;
                                break;
                            }
                            if (!isAttacker || status(n) == kEnclosedChain)
                                if (++count >= 3)
                                {
                                    junction = true;
                                    break;
                                }
                        }
                        drop = !junction;
                    }
                }
                if (drop)
                {
                    // The last point fills the gap and j stays put so that it is tested next. The
                    // dropped point keeps its visit mark and cannot be queued again.
                    queue[j] = queue[queued--];
                    continue;
                }
                ++j;
            }
        ++layer;
        layerEnd = queued;
    }

    // Has to wait for the end of the walk, because it searches for boundary codes that the walk
    // writes.
    if (innerPoints.count > 0)
        ClassifyInnerAreas(position, innerPoints, problem, wallCodes);

    // The capture search needs a position it may change, and the caller's is const.
    auto work = WorkingCopy(position);
    SolverMoveList wallMoves;
    FindCaptureMoves(problem.wallChains, *work, problem.chainStatus, wallMoves, nullptr, true, true, false, true, 0);
    problem.wallPoints.Clear();
    for (int i = 1; i <= wallMoves.count; ++i)
    {
        // Wall points are recorded even when the candidates are frozen.
        AppendPoint(problem.wallPoints, wallMoves[i]);
        addCandidate(wallMoves[i]);
    }
}

void PrepareSolverProblem(const SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
                          uint32_t& status, uint8_t extra, const SolverChainSet<>& areaChains)
{
    FreeSolverList(wallList);
    auto work = WorkingCopy(position);
    BuildSolverRegion(*work, wallList, problem, areaChains, 0, status, extra);
    DropSolverUndoFrames(*work, nullptr);
    // On any other status no new version was pushed and the colours are not set, so wallList must
    // not be read for codes.
    if (status != kRegionSearchable && status != kRegionWide)
        return;
    // A searchable region has at least one inner chain, and its colour is the defender's. This
    // must come before the scan, which clears innerChains.
    problem.targetColour =
        static_cast<int16_t>(position.cells[SolverCellOf(position.chainOrigin[problem.innerChains.ids[1]])]);
    problem.attackerColour = static_cast<int16_t>(-problem.targetColour);
    problem.candidatesFrozen = 0;
    uint8_t candidateIndex[400] = {};
    ScanProblemRegion(position, problem, candidateIndex, wallList->codes);
}

// Text dump with one row per y. Chains are shown by their origin points rather than their ids, and
// a null version leaves out the wall section.
std::string DescribeSolverProblem(const SolverPosition& position, const SolverProblem& problem,
                                  const SolverWallBoard* version)
{
    std::ostringstream out;
    const int n = SolverSize;
    auto origins = [&](const char* name, auto& set)
    {
        out << name << ":";
        for (int i = 1; i <= set.count; ++i)
        {
            SolverPoint o = position.chainOrigin[set.ids[i]];
            out << " " << o.x << "," << o.y;
        }
        out << "\n";
    };
    out << "area:\n";
    for (int y = 1; y <= n; ++y)
    {
        for (int x = 1; x <= n; ++x)
        {
            int v = position.cells[SolverCell(x, y)];
            int code = GetPackedCell(x, y, problem.area);
            // A stone hides the area code beneath it; only empty points show their digit.
            out << (x > 1 ? " " : "") << (v == 1 ? 'X' : v == -1 ? 'O' : static_cast<char>('0' + code));
        }
        out << "\n";
    }
    if (version != nullptr)
    {
        out << "wall codes:\n";
        for (int y = 1; y <= n; ++y)
        {
            for (int x = 1; x <= n; ++x)
            {
                int c = version->codes[SolverCell(x, y)];
                // Each code takes two characters to keep the columns straight: 7 prints as " 7",
                // 13 as "13" and 15 as " .".
                out << (x > 1 ? " " : "") << (c == 15 ? std::string(" .") : (c < 10 ? " " : "") + std::to_string(c));
            }
            out << "\n";
        }
        out << "wall cells: " << static_cast<int>(version->wallCount) << "\n";
    }
    origins("targets", problem.targets);
    origins("wall", problem.wallChains);
    out << "core: " << problem.wallCoreCount << "\n";
    origins("inner", problem.innerChains);
    origins("attackers", problem.attackerChains);
    origins("life", problem.lifeChains);
    out << "colours: " << problem.targetColour << " " << problem.attackerColour << "\n";
    out << "candidates:";
    for (int i = 1; i <= problem.candidates.count; ++i)
        out << " " << problem.candidates[i].x << "," << problem.candidates[i].y;
    out << "\nwall points:";
    for (int i = 1; i <= problem.wallPoints.count; ++i)
        out << " " << problem.wallPoints[i].x << "," << problem.wallPoints[i].y;
    out << "\nexits:";
    for (int i = 1; i <= problem.areaPoints.count; ++i)
        out << " " << problem.areaPoints[i].x << "," << problem.areaPoints[i].y;
    out << "\nboundary points: " << problem.outerPointCount << "\n";
    return out.str();
}
