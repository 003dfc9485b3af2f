// The capture search against GNU Go's tactical reading on mid-game positions of GNU Go
// self-play games (data/gnugo-midgame.sgf, made once with GNU Go 3.8 at level 3): for every
// block, the verdict with the attacker moving first against GNU Go's "attack", and with the
// owner moving first against its "defend"; where both give an outright verdict they should
// agree, and a capturing or saving move we find should also work in GNU Go's reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
#include "DiagramBoardTest.h"
#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/StaticCapture.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {

// Agreement levels. Most blocks of a mid-game position are not in danger and both readers
// call them safe at once, so the overall rate is high; the blocks with at most three
// liberties are where reading decides. The searches differ by design: ours stops at the
// effort's node budget and leaves a block open where GNU Go reads on, so the rates count the
// blocks both decide. On this set every such verdict agrees (404 and 413 blocks, 143 and 152
// of them short), and no decided answer of ours is refuted by GNU Go's reading one move on,
// which the test requires. The levels leave room for a few differences in GNU Go's own
// reading and fail on a real fault of the capture search, which shows at once on ladders
// and ataris.
constexpr double MIN_AGREEMENT = 0.98;
constexpr double MIN_SHORT_AGREEMENT = 0.95;
constexpr double MIN_MOVE_AGREEMENT = 0.9;

struct Tally
{
    int blocks = 0;
    int compared = 0;
    int agreed = 0;
    int shortCompared = 0; // blocks with at most three liberties, where reading decides
    int shortAgreed = 0;
    int movesChecked = 0;
    int movesWorking = 0;
    int refuted = 0; // decided answers of ours that GNU Go's reading one move on refutes
    std::vector<std::string> disagreements;

    double Rate() const { return compared == 0 ? 0.0 : static_cast<double>(agreed) / compared; }
    double ShortRate() const { return shortCompared == 0 ? 0.0 : static_cast<double>(shortAgreed) / shortCompared; }
    double MoveRate() const { return movesChecked == 0 ? 0.0 : static_cast<double>(movesWorking) / movesChecked; }
};

class GnuGoCaptureTest : public EngineBudgetTest
{
};

// Whether GNU Go's reading one move on stands against a verdict of ours on the block at
// vertex. mover moves first; other is the question of the other side ("defend" after an
// attack); oursSays: the mover succeeds. Where GNU Go says the mover succeeds, its own move
// must hold: after it the other side's question answers 0. Where GNU Go says the mover
// fails, the move we give (each liberty when we give none: the owner to move needs no move
// for a block that is safe as it stands) must fail: after it the other side's question
// answers 1.
bool RefutedByGnuGo(GtpTestEngine& engine, MivoBoard& board, int block, int mover, const std::string& other,
                    bool oursSays, const GnuGoAnswer& theirs, const CellList& ours, int size)
{
    const std::string vertex = GtpVertex(block, size);
    const int otherGone = other == "defend" ? 0 : 1; // the block captured, in the other side's words
    const auto followUp = [&](const std::string& move) {
        return GnuGoFollowUp(engine, mover, move, other + " " + vertex, vertex, otherGone);
    };
    if (!oursSays)
        return theirs.code == 1 && followUp(theirs.move) == 0;
    if (!ours.IsEmpty() && !IsSpecialMove(static_cast<int>(ours.First())))
        return followUp(GtpVertex(static_cast<int>(ours.First()), size)) == 1;
    if (mover != board.GetColour(block))
        return false;
    CellList liberties;
    board.GetLiberties(block, liberties);
    for (uint32_t lib : liberties)
        if (followUp(GtpVertex(static_cast<int>(lib), size)) != 1)
            return false;
    return true;
}

TEST_F(GnuGoCaptureTest, VerdictsAgreeWithGnuGoReading)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::vector<SgfPosition> positions = ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/gnugo-midgame.sgf"));
    ASSERT_GE(positions.size(), 8u);
    Tally attack;
    Tally defence;
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
        ASSERT_TRUE(SetUpOnBoth(position, engine, board));
        CellList blocks;
        board.AllBlocks(blocks);
        for (uint32_t word : blocks)
        {
            const int block = static_cast<int>(word);
            const int owner = board.GetColour(block);
            const std::string vertex = GtpVertex(block, position.size);
            const std::string where = "game " + std::to_string(g + 1) + " " + vertex;
            const CellList target(word);
            for (Tally* tally : {&attack, &defence})
            {
                const bool attacking = tally == &attack;
                const int mover = attacking ? Opponent(owner) : owner;
                CellList moves;
                const int ours = board.CaptureResult(target, mover, 3, &moves);
                GnuGoAnswer theirs;
                ASSERT_TRUE(AskGnuGo(engine, (attacking ? "attack " : "defend ") + vertex, theirs));
                ++tally->blocks;
                // Outright verdicts only: kos and unfinished readings are left out.
                const bool oursDecided = ours == STATUS_CAPTURED || ours == STATUS_ESCAPED;
                const bool theirsDecided = theirs.code == 0 || theirs.code == 1;
                if (!oursDecided)
                    continue;
                // attack: 1 means captured; defend: 1 means saved.
                const bool oursSays = attacking ? ours == STATUS_CAPTURED : ours == STATUS_ESCAPED;
                const std::string other = attacking ? "defend" : "attack";
                const bool agree = theirsDecided && oursSays == (theirs.code == 1);
                if (theirsDecided)
                {
                    ++tally->compared;
                    const bool isShort = board.NumLibertiesQuiet(block) <= 3;
                    tally->shortCompared += isShort ? 1 : 0;
                    tally->agreed += agree ? 1 : 0;
                    tally->shortAgreed += agree && isShort ? 1 : 0;
                }
                if (!agree && theirsDecided)
                    tally->disagreements.push_back(where + (attacking ? " attack" : " defend") + ": ours "
                                                   + std::to_string(ours) + ", GNU Go " + std::to_string(theirs.code));
                bool moveFails = false;
                if (agree && oursSays && !moves.IsEmpty() && !IsSpecialMove(static_cast<int>(moves.First())))
                {
                    ++tally->movesChecked;
                    const std::string move = GtpVertex(static_cast<int>(moves.First()), position.size);
                    moveFails = GnuGoFollowUp(engine, mover, move, other + " " + vertex, vertex, attacking ? 0 : 1) != 0;
                    tally->movesWorking += moveFails ? 0 : 1;
                    if (moveFails)
                        tally->disagreements.push_back(where + " move " + move + " fails for GNU Go");
                }
                // A decided answer of ours that GNU Go does not share (a ko of GNU Go's too), or
                // whose move fails for GNU Go, is checked against GNU Go's reading one move on.
                if ((!agree || moveFails)
                    && RefutedByGnuGo(engine, board, block, mover, other, oursSays, theirs, moves, position.size))
                {
                    ++tally->refuted;
                    tally->disagreements.push_back(where + (attacking ? " attack" : " defend")
                                                   + ": refuted by GNU Go's reading one move on");
                }
            }
        }
        engine.Stop();
    }
    for (const Tally* tally : {&attack, &defence})
    {
        std::printf("%s: %d blocks, %d compared, %d agree (%.1f%%); at most three liberties: %d of %d agree "
                    "(%.1f%%); moves %d of %d work for GNU Go (%.1f%%); refuted by GNU Go one move on: %d\n",
                    tally == &attack ? "attack" : "defend", tally->blocks, tally->compared, tally->agreed,
                    100.0 * tally->Rate(), tally->shortAgreed, tally->shortCompared, 100.0 * tally->ShortRate(),
                    tally->movesWorking, tally->movesChecked, 100.0 * tally->MoveRate(), tally->refuted);
        for (const std::string& d : tally->disagreements)
            std::printf("  %s\n", d.c_str());
    }
    EXPECT_GE(attack.blocks, 200);
    EXPECT_GE(attack.Rate(), MIN_AGREEMENT);
    EXPECT_GE(defence.Rate(), MIN_AGREEMENT);
    EXPECT_GE(attack.ShortRate(), MIN_SHORT_AGREEMENT);
    EXPECT_GE(defence.ShortRate(), MIN_SHORT_AGREEMENT);
    EXPECT_GE(attack.MoveRate(), MIN_MOVE_AGREEMENT);
    EXPECT_GE(defence.MoveRate(), MIN_MOVE_AGREEMENT);
    EXPECT_EQ(attack.refuted, 0);
    EXPECT_EQ(defence.refuted, 0);
}

} // namespace

namespace {

// A lone stone under three hunters, with three empty neighbours: its rating as open must not
// count a hunter's own liberties as room to run. GNU Go captures it, and no verdict of ours may
// call it escaped; the capture takes more reading than the effort's budget, so the search may
// leave it open, but the move it leads with must be a capture in GNU Go's reading.
TEST_F(GnuGoCaptureTest, NettedSingleStoneIsNotCalledEscaped)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    // White J3 under Black J4, G3 and G2 (AB[ip][gq][gr] AW[iq]), Black to play.
    SgfPosition position;
    position.size = 19;
    position.toPlay = BLACK;
    position.black = {MakePoint(9, 16), MakePoint(7, 17), MakePoint(7, 18)};
    position.white = {MakePoint(9, 17)};
    const int stone = position.white.front();
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
    ASSERT_TRUE(SetUpOnBoth(position, engine, board));
    const std::string vertex = GtpVertex(stone, position.size);
    GnuGoAnswer attack;
    ASSERT_TRUE(AskGnuGo(engine, "attack " + vertex, attack));
    ASSERT_EQ(attack.code, 1) << "GNU Go captures the stone with Black first";
    EXPECT_NE(StaticCaptureStatus(board, stone, WHITE, 3, false), STATUS_ESCAPED);
    for (const int effort : {2, 3, 5})
    {
        SCOPED_TRACE(effort);
        CellList moves;
        const int status = board.CaptureResult(CellList(static_cast<uint32_t>(stone)), BLACK, effort, &moves);
        EXPECT_TRUE(status == STATUS_CAPTURED || status == STATUS_UNKNOWN) << status;
        ASSERT_FALSE(moves.IsEmpty());
        const std::string ours = GtpVertex(static_cast<int>(moves.First()), position.size);
        EXPECT_EQ(GnuGoFollowUp(engine, BLACK, ours, "defend " + vertex, vertex, 0), 0)
            << "GNU Go cannot save the stone after our move " << ours;
    }
    engine.Stop();
}

} // namespace
