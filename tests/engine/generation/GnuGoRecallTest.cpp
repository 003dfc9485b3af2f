// RecallCount of GNU Go's choice: on mid-game positions of GNU Go self-play games (9 x 9 and
// 19 x 19), the first of GNU Go's top moves for the side to play, recorded once with the
// positions (data/top-moves-*.sgf, written by data/record-top-moves.py), is looked for among
// the full-board generator's ten best candidates. The rate is printed; the test holds it to
// a floor a little below the rate measured when the answers were recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CandidateSupport.h"
#include "SgfPositions.h"
#include "board/Point.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/NarrowString.h"

using namespace gentest;

namespace {

struct RecordedPosition
{
    SgfPosition position;
    int gnuGoFirst = NO_MOVE;
};

// The positions of a file with the first top move of its comment ("C[top D4 ...").
std::vector<RecordedPosition> ReadRecorded(const std::string& path)
{
    std::vector<RecordedPosition> out;
    const std::vector<SgfPosition> positions = ReadSgfPositions(path);
    std::ifstream in(path);
    std::string line;
    size_t i = 0;
    while (std::getline(in, line) && i < positions.size())
    {
        const size_t top = line.find("C[top ");
        if (top == std::string::npos)
            continue;
        const size_t start = top + 6;
        const size_t end = line.find_first_of(" ;]", start);
        RecordedPosition recorded{positions[i++], NO_MOVE};
        recorded.gnuGoFirst = TextToPoint(NarrowString(line.substr(start, end - start).c_str()),
                                          recorded.position.size, nullptr, true);
        out.push_back(recorded);
    }
    return out;
}

struct RecallCount
{
    int positions = 0;
    int found = 0;
};

RecallCount MeasureRecallOf(const std::string& file)
{
    RecallCount recall;
    for (const RecordedPosition& recorded : ReadRecorded(std::string(MIVOREL_SOURCE_DIR "/tests/engine/generation/data/") + file))
    {
        const SgfPosition& position = recorded.position;
        SetCurrentBoardSize(position.size);
        PlayerContext context(GameSettings(position.size, 0, 6.5, RULES_JAPANESE));
        MivoBoard& board = context.Board();
        for (int p : position.black)
            board.SetupStone(BLACK, p);
        for (int p : position.white)
            board.SetupStone(WHITE, p);
        board.SetToPlay(position.toPlay);
        context.EvaluateForSearch(20, 2, 0);
        MoveList list;
        MivorelGenerator generator(context, position.toPlay, list, PointSet(), false, 1.0, PointSet(), false);
        generator.GenAllMoves(1);
        CellList best;
        list.GetBestMoves(best, 10, 10, 0.0);
        ++recall.positions;
        recall.found += best.Includes(MakeMove(recorded.gnuGoFirst, position.toPlay));
    }
    return recall;
}

TEST(GnuGoRecallTest, GnuGosFirstChoiceIsAmongOurTenBest)
{
    StartGenerationModules();
    struct Case
    {
        const char* file;
        double floor;
    };
    const Case cases[] = {{"top-moves-9.sgf", 0.8}, {"top-moves-19.sgf", 0.25}};
    for (const Case& c : cases)
    {
        const RecallCount recall = MeasureRecallOf(c.file);
        ASSERT_GT(recall.positions, 50) << c.file;
        const double rate = static_cast<double>(recall.found) / recall.positions;
        std::printf("%s: GNU Go's first choice among our ten best in %d of %d positions (%.3f)\n", c.file,
                    recall.found, recall.positions, rate);
        EXPECT_GE(rate, c.floor) << c.file;
    }
    DropReports();
}

} // namespace
