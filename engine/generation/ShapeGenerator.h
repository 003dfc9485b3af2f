// The shape generator: candidates that come from the shape of the stones rather than from
// the fate of groups (opening library, corners, sides, edges, local shapes, boundaries, cuts,
// replies). The full-board generator builds one per generation and runs it first.
#pragma once

#include <chrono>

#include "engine/generation/ShapeFrame.h"
#include "engine/generation/SharedGenerator.h"
#include "foundation/CellList.h"

class ShapeGenerator : public SharedGenerator
{
public:
    using SharedGenerator::SharedGenerator;
    virtual ~ShapeGenerator() = default;

    // Runs the steps in their fixed order. generationLevel is the full-board search's depth:
    // the library and centre steps run only at 1 or below. True when the opening library
    // settled the move and no other generator is to run.
    bool GenAllMoves(int generationLevel);

    // The steps in running order; each one's failure report carries its name.
    enum class Step
    {
        LibraryMoves,
        AllCornerMoves,
        AllSideMoves,
        AllEdgeMoves,
        Hane,
        Tiger,
        Mouth,
        Keima,
        Contact,
        TerrBound,
        Peep,
        ExpandMoyo,
        Kosumi,
        PushThrough,
        SolidLink,
        DoubleKosumi,
        IkkenTobiIntrude,
        Breakout,
        PotentialCuts,
        LocalResponse,
        ResponseToDeadMove,
        CutConnect,
        AllCenterMoves,
    };
    static const char* StepName(Step step);

protected:
    // Runs one step; only LibraryMoves gives a result (true: the library settled the move).
    // Tests put a step of their own in place of a real one here.
    virtual bool RunStep(Step step);

    // The steps; each lives in the file of its topic (ShapeCornerMoves.cpp and so on).
    bool GenLibraryMoves();
    void GenAllCornerMoves();
    void GenAllSideMoves();
    void GenAllEdgeMoves();
    void GenHane();
    void GenTiger();
    void GenMouth();
    void GenKeima();
    void GenContact();
    void GenTerrBound();
    void GenPeep();
    void GenExpandMoyo();
    void GenKosumi();
    void GenPushThrough();
    void GenSolidLink();
    void GenDoubleKosumi();
    void GenIkkenTobiIntrude();
    void GenBreakout();
    void GenPotentialCuts();
    void GenLocalResponse();
    void GenResponseToDeadMove();
    void GenCutConnect();
    void GenAllCenterMoves();

public:
    // ---- point tests of the steps; a point off the board is neither empty nor a stone.
    // p is empty with four empty direct neighbours.
    bool IsOpenPoint(int p) const;
    // p and its eight neighbours are empty.
    bool IsOpenArea(int p) const;
    // IsOpenArea, and the points two steps away in the four directions with their direct
    // neighbours are empty too.
    bool IsWideOpen(int p) const;
    // Exactly one stone in the 5 x 5 square around p without its corners, p empty, and the
    // point one step outward from p empty.
    bool HasOneStoneNear(int p) const;
    // p is empty with three empty direct neighbours and four empty diagonals, and its fourth
    // neighbour is an opponent stone of c that is single or whose block is flagged unsafe.
    bool IsLoneContactPoint(int p, int c) const;
    // The stones above the third-line point q (d its centre direction, t the step along the
    // line towards the stretch), counted per colour as described at the definition.
    int WallHeight(int q, int d, int t) const;
    // At least three of p's neighbours belong to no group, and one colour's areas hold at
    // least three while the other's hold none; owner receives that colour.
    bool IsFrameworkPoint(int p, int& owner);
    // c may cut at x: a safe move, or a cut next to a short block with room around, or a
    // trial play that leaves c's stone uncapturable.
    bool CanCutAt(int x, int c);

    // The opening library's operations; counts and scores are indexed by point. The searches
    // run within the time share that GenLibraryMoves starts.
    bool PlayWeightedLibraryMove(int motiveId, const int counts[]);
    bool PlayLibraryMoveByContext(int motiveId, const int counts[], const int contextScores[]);
    bool SearchJosekiAt(int p, CellList& chosen, PointSet& searched);

protected:
    // Corner, side and edge helpers.
    void GenCornerMoves(int p, int a, int b, bool emptyCornerExists, bool lightCornerExists);
    void GenSideExtensions(int p, PointSet& walked);
    void GenSmallBoardSide(int p);
    void GenSplitSide(int p);
    void GenReduceSide(int p);
    void GenBelowFifth(int p, int d, int s0, int s1);
    void GenFootSweep(int p, int d, int s0, int s1);
    void GenIronPillar(int p, int d, int s0, int s1);
    void GenEdgeKeima(int p, int s, int d);
    void GenEdgeAttach(int p, int s, int d, int line);
    void GenIkkenTobi(int p, int d, int s0, int s1);
    void GenJumpFirstLine(int q, int s);
    void GenBlockFirstLine(int q, int s);
    void GenSecondLine(int q, int s);
    void GenBlockSecondLine(int q, int s);
    // The hane's trial sequence on the first line; adds what it finds to the detail.
    void ReadFirstLineHane(const gen::LocalFrame& at, int c, MoveDetail& detail);
    void GenExtension(const gen::LocalFrame& at);
    // The frames of the matches of a square code among the search points.
    void FindMatches(uint32_t code, CellList& matches);
    // The move of the generator's colour at p.
    uint32_t Own(int p) const { return MakeMove(p, m_toPlay); }
    // The group record at p, or null; null off the board.
    GroupRecord* GroupOf(int p);
    // p lies on the board and carries colour's territory mark.
    bool MarkedFor(int p, int colour) const;

private:
    // Milliseconds left of the library searches' share of this generation; 0 when it is
    // spent or the search control asked to stop.
    int LibraryTimeLeft() const;

    // The end of the library searches' share, set when the library step starts.
    std::chrono::steady_clock::time_point m_libraryDeadline;

    // RunStep inside a catch-all guard: a failure is reported under the step's name and
    // counts as a step that found nothing.
    bool RunGuarded(Step step);
};
