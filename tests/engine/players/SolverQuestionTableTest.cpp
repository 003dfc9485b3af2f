// The life-and-death solver against GNU Go's recorded owl answers, asked as Tools > Life & Death
// Tactics asks them (the problem of the dragon's stones, the side to move first), under a node
// limit so that every run stops at the same point. Two sets (tests/engine/tactics/data): every
// small GNU Go dragon of two or more stones in positions of GNU Go playing itself
// (reading-games), and White groups in a corner inside a Black wall, many of them killed or
// saved on the first line, each answer checked by an exhaustive reading of the corner
// (reading-corners). Kills of groups that GNU Go lets live are counted apart: a user reads
// them as "dies". The test prints each table and every wrong answer; no answer may be wrong.
// Every answer can be written out (OpenReadingAnswers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ReadingTable.h"
#include "SgfPositions.h"
#include "SolverModules.h"
#include "board/GameSettings.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchStatistics.h"
#include "engine/tactics/SearchValue.h"

namespace solvertable {
namespace {

constexpr uint32_t kNodeLimit = 20000;

std::unique_ptr<MivoBoard> BoardOf(const SgfPosition& position, int toPlay)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(position.size, 0, 6.5, 0), true);
    SetUpPosition(*board, position);
    board->SetToPlay(toPlay);
    return board;
}

// The solver's answer as a BlockStatus code with the mover first; a problem it declines is open.
int SolverStatus(MivoBoard& board, const CellList& dragon, int owner)
{
    LifeProblem problem(board, dragon, CellList(), PointSet(), PointSet(), false);
    if (problem.open || problem.tooLarge)
        return STATUS_UNKNOWN;
    SearchValue value = 0;
    CellList moves;
    SearchStatistics statistics;
    SolveLifeProblem(problem, value, board, nullptr, moves, statistics, 0, false, false, nullptr, kNodeLimit);
    if (!IsProvenValue(value))
        return STATUS_UNKNOWN;
    const int defender = problem.defenderColour != 0 ? problem.defenderColour : owner;
    const bool lives = (value > 0) == (defender == BLACK);
    if (KoCount(value) > 0)
        return lives ? STATUS_ESCAPED_KO : STATUS_CAPTURED_KO;
    return lives ? STATUS_ESCAPED : STATUS_CAPTURED;
}

struct QuestionSet
{
    const char* stem;  // <stem>.sgf and <stem>-answers.txt
    size_t positions;  // at least this many positions
    int questions;     // and life questions
};

void ExpectNoWrongAnswer(const QuestionSet& set)
{
    StartSolverModules();
    const std::string data = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/";
    const std::vector<SgfPosition> positions = ReadSgfPositions(data + set.stem + ".sgf");
    const std::vector<ReadingQuestion> questions = ReadReadingQuestions(data + set.stem + "-answers.txt");
    ASSERT_GE(positions.size(), set.positions);
    std::ofstream dump;
    OpenReadingAnswers(dump, std::string("solver-") + set.stem);

    ReadingRow rows[2];
    int kills = 0; // groups GNU Go lets live (outright) that the solver calls dead outright
    int asked = 0;
    for (const ReadingQuestion& q : questions)
    {
        if (!q.IsLife())
            continue;
        ASSERT_LE(static_cast<size_t>(q.position), positions.size());
        const SgfPosition& position = positions[static_cast<size_t>(q.position - 1)];
        const int block = GtpPoint(q.vertex, position.size);
        int owner = EMPTY;
        for (int p : position.black)
            owner = p == block ? BLACK : owner;
        for (int p : position.white)
            owner = p == block ? WHITE : owner;
        ASSERT_NE(owner, EMPTY) << q.position << " " << q.vertex;
        const int mover = q.Attacking() ? Opponent(owner) : owner;
        auto board = BoardOf(position, mover);
        CellList dragon;
        for (const std::string& v : q.dragon)
            dragon.Append(static_cast<uint32_t>(GtpPoint(v, position.size)));
        const int ours = SolverStatus(*board, dragon, owner);
        ++asked;
        const std::string where = "position " + std::to_string(q.position) + " " + q.vertex + " (" + q.where + ")";
        const char mark = ReadingTableScore(rows[q.Attacking() ? 0 : 1], ours, false, q.theirs, q.Attacking(), where);
        const bool gnuGoLives = q.Attacking() ? q.theirs == 0 : q.theirs == 1;
        if (ours == STATUS_CAPTURED && gnuGoLives)
            ++kills;
        if (dump.is_open())
            dump << q.position << ' ' << q.command << ' ' << q.vertex << " solver " << mark << ' ' << ours << '\n';
    }
    EXPECT_GE(asked, set.questions);
    ReadingTablePrint((std::string(set.stem) + ", attacker first").c_str(), rows[0]);
    ReadingTablePrint((std::string(set.stem) + ", owner first").c_str(), rows[1]);
    std::printf("%s: solver kills of groups GNU Go lets live: %d\n", set.stem, kills);
    EXPECT_EQ(rows[0].Wrong(), 0);
    EXPECT_EQ(rows[1].Wrong(), 0);
    EXPECT_EQ(kills, 0);
}

TEST(SolverQuestionTableTest, SolverAnswersOnGnuGoGamesStayRight)
{
    ExpectNoWrongAnswer({"reading-games", 60, 200});
}

TEST(SolverQuestionTableTest, SolverAnswersOnCornerGroupsStayRight)
{
    ExpectNoWrongAnswer({"reading-corners", 100, 200});
}

} // namespace
} // namespace solvertable
