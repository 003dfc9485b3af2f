// Every candidate the add operations accept, and every local reply, on positions of GNU Go
// self-play games, checked with GNU Go: legal for its colour, never at an excluded point,
// and, for a candidate that went through the trial-play check, no self-atari other than a
// recapture trap.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "engine/generation/LocalReply.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

// Fills candidate lists for both colours on recorded positions and puts each distinct move to GNU
// Go over GTP. The board and the engine are given the same stones and must stay in step, so trial
// moves on either side are taken back before the next question. CheckCandidates judges the lists,
// the test body judges the local replies, and both add their findings to one Verdicts object that
// is reported after the last position. The tests need a GNU Go program and are skipped without
// one.
class GnuGoLegalityTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

// Shared by all positions, colours and lists of the run, so one run shows the faults of every
// position it went through.
struct Verdicts
{
    int checked = 0;
    std::vector<std::string> faults;
};

// A command the engine refuses counts as a no, whatever text came back with it.
bool GnuGoSays(GtpTestEngine& engine, const std::string& command, const std::string& expected)
{
    bool ok = false;
    const std::string reply = engine.Send(command, ok);
    return ok && reply == expected;
}

// The liberties GNU Go counts for the stone after playing it; 0 when it cannot be played.
int LibertiesAfter(GtpTestEngine& engine, int colour, int p, int size)
{
    bool ok = false;
    engine.Send("play " + ColourWord(colour) + " " + GtpVertex(p, size), ok);
    if (!ok)
        return 0;
    const std::string reply = engine.Send("countlib " + GtpVertex(p, size), ok);
    // Taking the stone back returns the engine to the test position, on which the next is_legal
    // question relies.
    engine.Send("undo", ok);
    return ok ? std::stoi(reply) : 0;
}

void CheckCandidates(GtpTestEngine& engine, MivoBoard& board, const MoveList& list, const PointSet& excluded,
                     int colour, bool checked, const std::string& where, Verdicts& out)
{
    // A move carries point and colour, so a point proposed several times in a list, as by the two
    // checked add calls, is judged and counted once.
    std::set<uint32_t> seen;
    // The extra moves are indexed straight after the regular ones, so one loop covers both.
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
    {
        const uint32_t move = list.Move(i);
        const int p = MovePoint(move);
        if (IsSpecialMove(p) || !seen.insert(move).second)
            continue;
        ++out.checked;
        const std::string vertex = GtpVertex(p, board.Size());
        if (MoveColour(move) != colour)
            out.faults.push_back(where + " " + vertex + ": wrong colour");
        if (excluded.Contains(p))
            out.faults.push_back(where + " " + vertex + ": excluded");
        // The liberties are looked at only for a move GNU Go accepts, so an illegal one is
        // reported once and not as a self-atari too.
        if (!GnuGoSays(engine, "is_legal " + ColourWord(colour) + " " + vertex, "1"))
            out.faults.push_back(where + " " + vertex + ": illegal for GNU Go");
        else if (checked && LibertiesAfter(engine, colour, p, board.Size()) < 2)
        {
            bool trap = false;
            {
                // The move stands on the board only inside this block, since the trap test needs
                // the stone in place and the next candidate needs the position without it. A count
                // of 1 leads here; 2 or more passes at once.
                MoveGuard trial(board, move);
                trap = trial.IsLegal() && board.IsOccupied(p) && board.IsRecaptureTrap(p);
            }
            if (!trap)
                out.faults.push_back(where + " " + vertex + ": self-atari");
        }
    }
}

TEST_F(GnuGoLegalityTest, CandidatesAndRepliesAreLegal)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    Verdicts verdicts;
    int replies = 0;
    for (const char* file : {"gnugo-midgame.sgf", "gnugo-endgame.sgf"})
    {
        const std::vector<SgfPosition> positions
            = ReadSgfPositions(std::string(MIVOREL_SOURCE_DIR "/tests/engine/tactics/data/") + file);
        ASSERT_FALSE(positions.empty());
        for (size_t g = 0; g < positions.size(); ++g)
        {
            const SgfPosition& position = positions[g];
            const std::string game = std::string(file) + " game " + std::to_string(g + 1);
            GtpTestEngine engine;
            ASSERT_TRUE(engine.Start());
            // The size is global and belongs to the position, so it is set again for each one
            // before its context is built.
            SetCurrentBoardSize(position.size);
            // GNU Go's rules: no suicide.
            PlayerContext context(GameSettings(position.size, 0, 6.5, RULES_JAPANESE));
            MivoBoard& board = context.Board();
            ASSERT_TRUE(SetUpOnBoth(position, engine, board));
            context.EvaluateForSearch(20, 2, 0);
            PointSet excluded;
            // Takes the points 1, 8, 15 and so on, a fixed spread that gives the exclusion rule
            // something to refuse in every position.
            for (int p = 1; p <= MAX_POINT; p += 7)
                excluded.Add(p);
            for (int colour : {BLACK, WHITE})
            {
                // Both colours are tried on every position, so one of them is not the side to move
                // there; the guard sets the turn for this pass.
                ToPlayGuard toPlay(board, colour);
                MoveList legal;
                MoveList checked;
                // Two generators with separate lists, because only the moves of the second went
                // through the trial play and may be held to the self-atari rule.
                SharedGenerator plain(context, colour, legal, excluded, false, 1.0, PointSet(), false);
                SharedGenerator careful(context, colour, checked, excluded, false, 1.0, PointSet(), false);
                for (int p = 1; p <= MAX_POINT; ++p)
                {
                    if (!board.IsOnBoard(p))
                        continue;
                    const MoveReason reason(motive::Dame);
                    plain.AddMoveIfLegal(MakeMove(p, colour), 1.0, reason);
                    // The last argument alternates with the parity of the point, so both of its
                    // settings are exercised in one pass.
                    careful.AddMoveChecked(p, 1.0, reason, nullptr, 1.0, p % 2 == 0);
                    careful.AddMoveWithShapeCheck(p, 1.0, reason, nullptr, 1.0, true);
                }
                CheckCandidates(engine, board, legal, excluded, colour, false, game, verdicts);
                CheckCandidates(engine, board, checked, excluded, colour, true, game, verdicts);
                for (int p = 1; p <= MAX_POINT; ++p)
                {
                    uint32_t reply = NO_MOVE;
                    // Each stone of this colour already on the board is taken as the move just
                    // played, and a stone without a local reply is passed over.
                    if (!board.IsOnBoard(p) || board.GetColour(p) != colour
                        || !FindLocalReply(board, reply, MakeMove(p, colour)))
                        continue;
                    ++replies;
                    const std::string vertex = GtpVertex(MovePoint(reply), board.Size());
                    // The colour is compared first, so a reply of the wrong colour is a fault even
                    // if GNU Go would allow the point.
                    if (MoveColour(reply) != Opponent(colour)
                        || !GnuGoSays(engine, "is_legal " + ColourWord(Opponent(colour)) + " " + vertex, "1"))
                        verdicts.faults.push_back(game + " reply to " + GtpVertex(p, board.Size()) + " at " + vertex
                                                  + " is illegal");
                }
            }
            engine.Stop();
        }
    }
    std::printf("%d candidates and %d local replies checked\n", verdicts.checked, replies);
    for (const std::string& fault : verdicts.faults)
        ADD_FAILURE() << fault;
    // These floors keep the test from passing on nearly empty lists, where no fault could be
    // found.
    EXPECT_GT(verdicts.checked, 1000);
    EXPECT_GT(replies, 50);
}

} // namespace
