// The full-board generator on positions of GNU Go self-play games: its candidates checked
// with GNU Go (legal, outside the excluded points, capturing and rescuing moves where they
// say so), the same candidates for the colour-swapped position and, but for the motives whose
// result depends on point order, for the eight board symmetries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CandidateSupport.h"
#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "engine/generation/GroupGenerator.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

std::vector<SgfPosition> AgreementPositions()
{
    std::vector<SgfPosition> all;
    for (const char* file : {"gnugo-midgame.sgf", "gnugo-endgame.sgf"})
    {
        const std::vector<SgfPosition> positions
            = ReadSgfPositions(std::string(MIVOREL_SOURCE_DIR "/tests/engine/tactics/data/") + file);
        all.insert(all.end(), positions.begin(), positions.end());
    }
    return all;
}

// A context on the position (GNU Go's rules: no suicide; no komi, so that swapping the
// colours changes nothing else), evaluated for the search; the engine, when given, gets the
// same stones. With swapColours every stone and the colour to play change colour, the stones
// set up in the same order: a block keeps its liberties in the order its stones and their
// neighbours came, and the searches take the first of equally good moves in that order, so
// the same placements with the colours exchanged give the colour-swapped position, where a
// different order would give the same stones with other ties.
std::unique_ptr<PlayerContext> EvaluatedContext(const SgfPosition& position, GtpTestEngine* engine = nullptr,
                                                bool swapColours = false)
{
    SetCurrentBoardSize(position.size);
    auto context = std::make_unique<PlayerContext>(GameSettings(position.size, 0, 0.0, RULES_JAPANESE));
    MivoBoard& board = context->Board();
    if (engine)
        EXPECT_TRUE(SetUpOnBoth(position, *engine, board));
    else
    {
        const auto colour = [&](int c) { return swapColours ? Opponent(c) : c; };
        for (int p : position.black)
            board.SetupStone(colour(BLACK), p);
        for (int p : position.white)
            board.SetupStone(colour(WHITE), p);
        board.SetToPlay(colour(position.toPlay));
    }
    context->EvaluateForSearch(20, 2, 0);
    return context;
}

void GenerateFullBoard(PlayerContext& context, const PointSet& excluded, MoveList& list, int level = 1)
{
    MivorelGenerator generator(context, context.Board().GetToPlay(), list, excluded, false, 1.0, PointSet(), false);
    generator.GenAllMoves(level);
}

bool IsCaptureMotive(int motiveId)
{
    return motiveId == motive::TacticCapture1 || motiveId == motive::TacticCapture2
           || motiveId == motive::CanCapture || motiveId == motive::ThrowIn;
}

bool IsRescueMotive(int motiveId)
{
    return motiveId == motive::TacticEscape1 || motiveId == motive::TacticEscape2;
}

class GeneratorAgreementTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

TEST_F(GeneratorAgreementTest, CandidatesAreLegalAndCapturesAndRescuesAgreeWithGnuGo)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    std::vector<std::string> faults;
    int checked = 0;
    // Per motive: candidates GNU Go judged, and how many it agreed with.
    std::map<int, std::pair<int, int>> verdicts;
    const std::vector<SgfPosition> positions = AgreementPositions();
    ASSERT_FALSE(positions.empty());
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        auto context = EvaluatedContext(position, &engine);
        MivoBoard& board = context->Board();
        PointSet excluded;
        for (int p = 3; p <= MAX_POINT; p += 11)
            excluded.Add(p);
        MoveList list;
        GenerateFullBoard(*context, excluded, list);
        const int colour = board.GetToPlay();
        const std::string where = "position " + std::to_string(g + 1);
        std::set<uint32_t> seen;
        for (const Proposal& p : Proposals(list))
        {
            if (IsSpecialMove(p.point))
                continue;
            const std::string vertex = GtpVertex(p.point, position.size);
            if (seen.insert(MakeMove(p.point, p.colour)).second)
            {
                ++checked;
                bool ok = false;
                if (p.colour != colour)
                    faults.push_back(where + " " + vertex + ": wrong colour");
                if (excluded.Contains(p.point))
                    faults.push_back(where + " " + vertex + ": excluded");
                if (engine.Send("is_legal " + ColourWord(colour) + " " + vertex, ok) != "1" || !ok)
                    faults.push_back(where + " " + vertex + ": illegal for GNU Go, motive " + std::to_string(p.motive) + (board.IsEmpty(p.point) ? "" : " occupied"));
            }
            const int target = p.reason.PointA();
            const bool capture = IsCaptureMotive(p.motive) && board.IsOnBoard(target)
                                 && board.GetColour(target) == Opponent(colour);
            const bool rescue = IsRescueMotive(p.motive) && board.IsOnBoard(target)
                                && board.GetColour(target) == colour;
            if (!capture && !rescue)
                continue;
            // GNU Go reads one move on: after a capturing move the target is gone or cannot be
            // defended; after a rescue it cannot be attacked.
            const std::string targetVertex = GtpVertex(target, position.size);
            const int code = GnuGoFollowUp(engine, colour, vertex,
                                           std::string(capture ? "defend " : "attack ") + targetVertex,
                                           targetVertex, 0);
            if (code < 0)
                continue;
            auto& [judged, agreed] = verdicts[p.motive];
            ++judged;
            agreed += code == 0;
            if (code != 0)
                std::printf("%s %s motive %d target %s: GNU Go disagrees\n", where.c_str(), vertex.c_str(), p.motive,
                            targetVertex.c_str());
        }
        engine.Stop();
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_GT(checked, 500);
    // A throw-in only prepares the capture: with the owner to move GNU Go still defends the
    // block, so throw-ins are counted and shown, not held to agreement.
    int judged = 0, agreed = 0;
    for (const auto& [motiveId, counts] : verdicts)
    {
        std::printf("motive %d: %d of %d agree with GNU Go\n", motiveId, counts.second, counts.first);
        if (motiveId == motive::ThrowIn)
            continue;
        judged += counts.first;
        agreed += counts.second;
    }
    ASSERT_GT(judged, 15);
    EXPECT_GE(agreed, judged * 3 / 4) << agreed << " of " << judged;
}

// A proposal as the comparisons see it: point, colour, motive and value (to 1e-9).
using Seen = std::tuple<int, int, int, long long>;

// The candidates of the position (with swapColours: of the colour-swapped position, their
// colours swapped back), their points mapped.
std::vector<Seen> FullBoardCandidates(const SgfPosition& position, const std::function<int(int)>& mapPoint, bool swapColours)
{
    auto context = EvaluatedContext(position, nullptr, swapColours);
    MoveList list;
    GenerateFullBoard(*context, PointSet(), list);
    std::vector<Seen> out;
    for (const Proposal& p : Proposals(list))
        out.emplace_back(IsSpecialMove(p.point) ? p.point : mapPoint(p.point),
                         swapColours ? Opponent(p.colour) : p.colour, p.motive,
                         static_cast<long long>(p.value * 1e9 + 0.5));
    std::sort(out.begin(), out.end());
    return out;
}

// The motives of the proposals one list holds and the other does not.
std::set<int> DifferingMotives(const std::vector<Seen>& a, const std::vector<Seen>& b)
{
    std::vector<Seen> onlyA, onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    std::set<int> motives;
    for (const Seen& seen : onlyA)
        motives.insert(std::get<2>(seen));
    for (const Seen& seen : onlyB)
        motives.insert(std::get<2>(seen));
    return motives;
}

int SamePoint(int p)
{
    return p;
}

// The share of proposals two lists have in common (1.0 for two empty lists).
double SharedShare(const std::vector<Seen>& a, const std::vector<Seen>& b)
{
    std::vector<Seen> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    const size_t total = std::max(a.size(), b.size());
    return total == 0 ? 1.0 : static_cast<double>(common.size()) / static_cast<double>(total);
}

TEST_F(GeneratorAgreementTest, TheColourSwappedPositionGetsTheSwappedCandidates)
{
    // The evaluation, the reading below it and the generators treat both colours alike.
    const std::vector<SgfPosition> positions = AgreementPositions();
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const std::vector<Seen> original = FullBoardCandidates(positions[g], SamePoint, false);
        ASSERT_FALSE(original.empty());
        const std::vector<Seen> swapped = FullBoardCandidates(positions[g], SamePoint, true);
        EXPECT_EQ(original, swapped) << "position " << g + 1 << " differs in motives "
                                     << ::testing::PrintToString(DifferingMotives(original, swapped));
    }
}

// The symmetry k of a board of size n: bit 0 mirrors the columns, bit 1 the rows, bit 2
// exchanges them.
int SymmetricPoint(int p, int k, int n)
{
    int column = PointColumn(p), row = PointRow(p);
    if (k & 1)
        column = n + 1 - column;
    if (k & 2)
        row = n + 1 - row;
    if (k & 4)
        std::swap(column, row);
    return MakePoint(column, row);
}

// Where the result depends on orientation or point order, a turned board may give other
// candidates: the capture reading's key moves (the first best move in the search's order:
// TacticCapture, TacticEscape, CanCapture, LadderUnsettled and the values of the details
// they fill), the group analysis (records in creation order, first stones and stored moves:
// TacticLive to OpponentsMove, UnstableBoundary, NoLinkBoundary, the shared extensions along
// a group's cut points, and the extension sets behind SafeExt, TerrBound3 and GroupBoundary),
// the first region of least value of a MultiCapture point, the ko threats chosen among equal
// values, the approach move of a candidate left in atari and the shape alternatives, whose
// eight orientations are tried in a fixed order. So the test asks for most proposals to map,
// not all, and prints the motives that differed.
TEST_F(GeneratorAgreementTest, TheBoardSymmetriesMapTheCandidates)
{
    const std::vector<SgfPosition> positions = AgreementPositions();
    std::set<int> differing;
    double overlap = 0.0;
    int compared = 0;
    for (size_t g = 0; g < positions.size(); g += 4)
    {
        const SgfPosition& position = positions[g];
        const std::vector<Seen> original = FullBoardCandidates(position, SamePoint, false);
        for (int k = 1; k < 8; ++k)
        {
            SgfPosition turned = position;
            for (std::vector<int>* stones : {&turned.black, &turned.white})
                for (int& p : *stones)
                    p = SymmetricPoint(p, k, position.size);
            const std::vector<Seen> mapped = FullBoardCandidates(position, [&](int p) { return SymmetricPoint(p, k, position.size); }, false);
            const std::vector<Seen> direct = FullBoardCandidates(turned, SamePoint, false);
            const std::set<int> found = DifferingMotives(mapped, direct);
            differing.insert(found.begin(), found.end());
            overlap += SharedShare(mapped, direct);
            ++compared;
        }
    }
    overlap /= compared;
    std::printf("differing motives %s, %.3f of the proposals shared\n", ::testing::PrintToString(differing).c_str(),
                overlap);
    EXPECT_GE(overlap, 0.9);
}

} // namespace
