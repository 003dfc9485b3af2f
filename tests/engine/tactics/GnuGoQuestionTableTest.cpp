// The capture and life searches against GNU Go's recorded answers on positions of GNU Go
// playing itself on 9x9, 13x13 and 19x19 (data/reading-games.sgf and its answers file, made by
// scripts/make-reading-questions): every block of at most three liberties, "attack" with the
// attacker first and "defend" with the owner first, asked as the engine asks (effort 3, 800
// nodes) and as the Capture Tactics command asks (effort 4, 4,000 nodes); every small GNU Go
// dragon of two or more stones, "owl_attack" and "owl_defend", asked of the life search as the
// engine asks it. The test prints the table and every wrong answer; the wrong answers must stay
// at most the counts measured. Every answer can be written out (OpenReadingAnswers).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GnuGoPositions.h"
#include "DiagramBoardTest.h"
#include "MivoBoardTestSupport.h"
#include "ReadingTable.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/LifeSearch.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {

class GnuGoQuestionTableTest : public EngineBudgetTest
{
};

// The recorded answers are GNU Go's at level 1. We dispute two of position 11, attacker first.
// A4: the recorded answer is that the attack fails; at its default level GNU Go answers a ko at
// B1 (2), as we do. C1: GNU Go at both levels has Black escape outright by A1 after White's B1,
// but a full-width reading of the sixteen points round the corner (every ko given to Black)
// has White's E2 capture C1 within 13 moves after B1 A1; at the start White's B1 captures when
// White wins the kos and Black holds when Black wins them: a ko, our answer.
bool IsDisputed(const ReadingQuestion& q)
{
    return q.position == 11 && q.command == "attack" && (q.vertex == "A4" || q.vertex == "C1");
}

std::unique_ptr<MivoBoard> BoardOf(const SgfPosition& position)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(position.size, 0, 6.5, 0));
    SetUpPosition(*board, position);
    board->SetToPlay(position.toPlay);
    return board;
}

TEST_F(GnuGoQuestionTableTest, CaptureAndLifeAnswersOnGnuGoGamesStayRight)
{
    const std::vector<SgfPosition> positions =
        ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/reading-games.sgf"));
    const std::vector<ReadingQuestion> questions =
        ReadReadingQuestions(std::string(MIVOREL_TEST_DATA "/reading-games-answers.txt"));
    ASSERT_GE(positions.size(), 60u);
    ASSERT_GE(questions.size(), 400u);
    std::ofstream dump;
    OpenReadingAnswers(dump, "games");

    // Rows: capture at 800 nodes, capture at 4,000, life search; attacker first, owner first.
    ReadingRow rows[3][2];
    int capture = 0;
    int life = 0;
    size_t next = 0;
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        // One board per way of asking, so that no answer comes from another's cache.
        std::unique_ptr<MivoBoard> boards[3] = {BoardOf(position), BoardOf(position), BoardOf(position)};
        for (; next < questions.size() && questions[next].position == static_cast<int>(g + 1); ++next)
        {
            const ReadingQuestion& q = questions[next];
            const int block = GtpPoint(q.vertex, position.size);
            ASSERT_FALSE(boards[0]->IsEmpty(block)) << q.position << " " << q.vertex;
            const int owner = boards[0]->GetColour(block);
            const int mover = q.Attacking() ? Opponent(owner) : owner;
            const std::string where =
                "position " + std::to_string(q.position) + " " + q.vertex + " (" + q.where + ")";
            const int side = q.Attacking() ? 0 : 1;
            if (!q.IsLife())
            {
                ++capture;
                for (int effort : {3, 4})
                {
                    MivoBoard& board = *boards[effort - 3];
                    CellList staticBlocks;
                    int staticStatus = STATUS_UNKNOWN;
                    const bool isStatic = board.GetCaptureSearch().StaticStatus(
                        board, CellList(static_cast<uint32_t>(block)), staticBlocks, staticStatus);
                    const int ours = board.CaptureResult(CellList(static_cast<uint32_t>(block)), mover, effort);
                    const char mark = ReadingTableScore(rows[effort - 3][side], ours, isStatic, q.theirs,
                                                        q.Attacking(), where, IsDisputed(q));
                    if (dump.is_open())
                        dump << q.position << ' ' << q.command << ' ' << q.vertex << " effort" << effort << ' '
                             << mark << ' ' << ours << '\n';
                }
                continue;
            }
            ++life;
            CellList dragon;
            for (const std::string& v : q.dragon)
                dragon.Append(static_cast<uint32_t>(GtpPoint(v, position.size)));
            MivoBoard& board = *boards[2];
            PNLifeSearch& search = board.GetLifeSearch();
            const int ours = board.RunTactics(search, dragon, mover, 3);
            const bool atZeroNodes = search.NumNodes() == 0;
            const char mark = ReadingTableScore(rows[2][side], ours, atZeroNodes, q.theirs, q.Attacking(), where);
            if (dump.is_open())
                dump << q.position << ' ' << q.command << ' ' << q.vertex << " life " << mark << ' ' << ours
                     << (atZeroNodes ? " static" : "") << '\n';
        }
    }
    EXPECT_EQ(next, questions.size()) << "questions out of order or naming a missing position";
    EXPECT_GE(capture, 400);
    EXPECT_GE(life, 200);
    const char* names[3][2] = {{"capture 800, attacker first", "capture 800, owner first"},
                               {"capture 4000, attacker first", "capture 4000, owner first"},
                               {"life, attacker first", "life, owner first"}};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 2; ++s)
            ReadingTablePrint(names[r][s], rows[r][s]);
    const int measured[3][2] = {{2, 1}, {3, 2}, {0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 2; ++s)
            EXPECT_LE(rows[r][s].Wrong(), measured[r][s]) << names[r][s];
    // A ko answer where GNU Go reads an outright result: position 11 D2, where GNU Go's two
    // levels disagree (level 1 has the attack fail, its default level captures outright through
    // the corner group's straight three) and no reading here has settled either.
    const int koWhereOutright[2] = {1, 1};
    for (int r = 0; r < 2; ++r)
        EXPECT_LE(rows[r][0].koWhereOutright, koWhereOutright[r]) << names[r][0];
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(rows[r][1].koWhereOutright, 0) << names[r][1];
    // No verdict given without search is wrong, and the life search kills no group that GNU
    // Go says lives, whoever moves first (the open centre group of position 63, every liberty
    // of which touches a stone of the attacker's loose net, is no longer called dead).
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(rows[r][s].wrongStatic, 0) << names[r][s];
    EXPECT_EQ(rows[2][0].deathWhereTheyLive, 0);
    EXPECT_EQ(rows[2][1].deathWhereTheyLive, 0);
}

} // namespace
