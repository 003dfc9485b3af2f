// The evaluation of finished games against GNU Go's own verdict: the dead stones it lists
// and its area score. The games are GNU Go self-play at level 1 on 9 x 9, played until both
// passed; GNU Go judges each final position again when the test runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/PositionEvaluator.h"

namespace {

// The board, GNU Go's boardsize command and the vertex conversion share this size. The recorded
// games fit only a 9 x 9 board, so another size needs other games.
constexpr int Size = 9;
// GNU Go gets the same komi as literal text in its komi command, so the two must change together
// or every score comparison shifts by the difference.
constexpr double Komi = 6.5;

// The moves of each game, Black first, without the two passes that ended it.
const char* const Games[] = {
    "E5 D4 E4 D3 D5 E3 C7 G7 C4 C3 B4 G4 B3 F4 E8 F8 B2 C2 F9 G9 E9 E7 D8 B1 D7 E6 F5 G5 F6 G6 F7 G8 A2 C1 A1 C5 B5 D6 C6 D5",
    "E5 C3 E3 G3 G5 E2 F2 F3 D2 C5 H4 G7 E7 C7 F8 C2 D8 C8 E4 D9 E9 C9 C1 B1 D1 B2 D6 C6 D3 D7 C4 B4 D5 E8 F7 F9 G8 G9 H9 E9 H8 D4 PASS C4",
    "F6 C4 F3 D7 F7 D3 D6 C7 C6 B6 B5 B7 C5 B4 A4 B2 E8 A8 A3 F2 E2 E3 G2 D2 F1 A2 D8 C8 F4 D5 E5 B3 A5 A6 D4 E4 E7 D5 E6 D9 E9 C9 D1 C1 E1 D4",
    "E5 C4 E3 C7 G7 G3 C2 D5 E6 E8 F8 G5 D8 C8 E7 E4 F4 D4 G4 H4 F3 G2 G6 H5 F5 J8 B3 B4 H8 A3 J7 A2 C9 C3 B8 D2 E2 B7 D3 B2 D1 A8 B9 F2 D6 C6 H6 F1 J5 J3 E1 B1 C1 D7 D9 H2 J6 J4 E9 A7 A9",
    "F5 D5 E7 E3 C6 G4 G7 C3 C5 D6 D7 G5 D4 D3 E4 B4 B5 H6 H7 F4 G6 C4 E5 H5 J6 J5 J7 A5 A6 A4",
    "F6 C3 D4 C4 D3 D5 E7 E5 F3 C7 D2 D8 E8 C2 D7 C8 C1 F5 G8 G5 H6 H5 B2 G2 J5 G3 J4 H3 J3 J2 G6 H4 J6 E9 F9 D9 D6 C6 E6",
    "G6 C7 E7 G3 C4 D6 E3 H5 H6 D8 H4 H3 G5 F8 H8 F2 E2 B5 B4 F4 F3 G1 G4 H2 E6 A4 A3 A5 B2 C5 D5 E8 G8 F7 F6 D7 E1 F1 J3 J2 J5 G9 H9 G7 F9 H7 J7 E9 J6 G9 J4 F9 J8",
    "G6 E7 G3 D3 C7 E5 B5 G8 C2 H7 D4 G5 E4 F6 G4 H5 H4 D8 C8 C9 B9 D9 B8 D7 D5 D6 C6 J4 J3 J5 F4 F5 C3",
    "E5 C4 D3 C3 C6 D2 F6 G4 F3 H6 G3 H3 E2 G2 B5 G7 F7 D1 E1 G8 F8 F9 E9 G9 D8 F4 E4 F2 E3 H2 G5 H5 F1 G1 F5 H4 G6",
    "F5 D5 E6 C7 E3 E8 C3 C4 B3 E4 F4 G8 G3 B4 A4 A5 A3 B6 G6 D3 D2 D4 F2 H7 H6 J6 J5 J7 H4 D6 F7 F8 G7 H8 E7 D7 E5",
    "E5 C5 E7 E4 F5 G3 C6 B6 D5 B4 G4 D4 F3 F4 G2 H3 H2 E2 H4 B7 C7 B8 C8 C9 D9 B9 E8 E3 F2 F1 G1 E1",
    "E5 C4 C6 G7 E3 D3 E7 G3 E4 G5 E2 D2 B5 F8 E8 F2 E1 E9 D9 F9 C8 F6 F3 G2 F7 G8 F5 G4 E6 G6 F1 G1 F4",
};

// GNU Go's score reply ("B+7.5", "W+2.5", "0") as Black's lead.
double BlackLead(const std::string& score)
{
    // A drawn game is reported as "0", with no colour or margin to parse. An empty reply ends here
    // as well and also reads as a lead of zero.
    if (score.size() < 3)
        return 0.0;
    // The number starts after the colour letter and the plus sign: "W+2.5" gives 2.5, which the
    // next line turns into a lead of -2.5 for Black.
    const double value = std::atof(score.c_str() + 2);
    return score[0] == 'B' ? value : -value;
}

// The two results that are compared with GNU Go for one finished game.
struct OurVerdict
{
    // Holds each dead stone's point, not one entry per block, because GNU Go's list also names
    // single stones.
    std::set<int> dead;
    double blackLead = 0.0;
};

// Our dead stones (blocks the evaluation gave up) and the area count: living stones and the
// empty points of a group count for the group's owner, dead stones for the other colour.
OurVerdict Evaluate(MivoBoard& board)
{
    // The evaluator is given a pointer to the tactics object, so the tactics object is declared
    // first and destroyed last.
    DirectTactics tactics(board);
    PositionEvaluator evaluator(board, &tactics, AreaRegion());
    evaluator.SetAreaRegion(AreaRegion());
    // The passes must run before the loop below, which reads their results: the Dead flags on the
    // board and the evaluator's groups.
    evaluator.RunPasses(20, 3, 0);
    OurVerdict verdict;
    // Indexed directly by the colour constants, so BLACK and WHITE must both stay below three.
    int area[3] = {0, 0, 0};
    for (PointSetIterator it(PointSet::AllPoints(Size)); it.NotDone(); ++it)
    {
        const int p = *it;
        const int colour = board.GetColour(p);
        if (colour != EMPTY)
        {
            const bool dead = board.HasBlockFlags(p, EvalBlockFlag::Dead);
            if (dead)
                verdict.dead.insert(p);
            // A stone adds exactly one point: a living white stone to White, a dead white stone to
            // Black.
            ++area[dead ? Opponent(colour) : colour];
        }
        else if (const GroupRecord* g = evaluator.Groups().GroupAt(p))
        {
            // An empty point whose group has no black or white owner counts for nobody, just like
            // a point outside all groups.
            if (g->ownerColour == BLACK || g->ownerColour == WHITE)
                ++area[g->ownerColour];
        }
    }
    // With 45 points for Black and 36 for White this gives 45 - 36 - 6.5 = 2.5, the lead GNU Go
    // would write as "B+2.5".
    verdict.blackLead = area[BLACK] - area[WHITE] - Komi;
    return verdict;
}

// Plays each game on our board and in GNU Go side by side, then compares the two verdicts on the
// final position. Single games may differ; the test fails only when the agreement is not a
// majority.
TEST(GnuGoAgreementTest, DeadStonesAndAreaAgreeWithGnuGoOnMostFinishedGames)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    StartAnalysisModules();
    GtpTestEngine gnugo;
    // Chinese rules make GNU Go count area, the same way Evaluate counts. Territory scoring would
    // not be comparable.
    ASSERT_TRUE(gnugo.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--chinese-rules"}));
    bool ok = false;
    gnugo.Send("boardsize " + std::to_string(Size), ok);
    ASSERT_TRUE(ok);
    gnugo.Send("komi 6.5", ok);
    ASSERT_TRUE(ok);

    int deadAgree = 0;
    int scoreAgree = 0;
    int games = 0;
    std::ostringstream report;
    for (const char* game : Games)
    {
        SetCurrentBoardSize(Size);
        MivoBoard board(GameSettings(Size, 0, Komi, 0));
        // One engine process serves all games, so the previous game's stones have to go first.
        // Size and komi were sent once before the loop.
        gnugo.Send("clear_board", ok);
        ASSERT_TRUE(ok);
        std::istringstream moves(game);
        std::string vertex;
        int colour = BLACK;
        while (moves >> vertex)
        {
            // A pass can occur inside a game: in the second one Black passes just before White's
            // last C4. Our board needs PASS_MOVE for it, while GNU Go takes the word as it stands.
            ASSERT_TRUE(board.Play(vertex == "PASS" ? PASS_MOVE : GtpPoint(vertex, Size), colour)) << vertex;
            gnugo.Send(std::string(colour == BLACK ? "play black " : "play white ") + vertex, ok);
            ASSERT_TRUE(ok) << vertex;
            // The turn changes after a pass too, so the record needs no colour letters.
            colour = Opponent(colour);
        }
        // The two closing passes are left out of the records, but together they would hand the
        // turn back to this same colour.
        board.SetToPlay(colour);

        std::set<int> gnugoDead;
        for (const std::string& word : GtpTestEngine::Words(gnugo.Send("final_status_list dead", ok, 120000)))
            gnugoDead.insert(GtpPoint(word, Size));
        // The command ran once, when the loop range was evaluated, so its success can still be
        // checked here. No dead stones means an empty set, which can agree with ours.
        ASSERT_TRUE(ok);
        const double gnugoLead = BlackLead(gnugo.Send("final_score", ok, 120000));
        ASSERT_TRUE(ok);

        const OurVerdict ours = Evaluate(board);
        ++games;
        // The whole sets must match; a single stone judged differently makes the game count as a
        // disagreement.
        const bool sameDead = ours.dead == gnugoDead;
        // Our lead is a whole number minus 6.5, so a real difference between such leads is at
        // least one point and the tolerance only absorbs rounding.
        const bool sameScore = std::fabs(ours.blackLead - gnugoLead) < 0.01;
        deadAgree += sameDead ? 1 : 0;
        scoreAgree += sameScore ? 1 : 0;
        report << "game " << games << ": dead " << (sameDead ? "agree" : "differ") << " (ours " << ours.dead.size()
               << ", GNU Go " << gnugoDead.size() << "), Black's lead ours " << ours.blackLead << " GNU Go " << gnugoLead
               << "\n";
    }
    gnugo.Stop();
    std::cout << report.str() << "dead stones agree on " << deadAgree << " of " << games << " games, the score on "
              << scoreAgree << "\n";
    // Strictly more than half: of the twelve games seven must agree, since 2 * 6 is not greater
    // than 12. The score below is held to the same bar separately.
    EXPECT_GT(2 * deadAgree, games) << report.str();
    EXPECT_GT(2 * scoreAgree, games) << report.str();
}

} // namespace
