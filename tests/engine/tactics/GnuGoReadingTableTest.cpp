// The capture and life searches, asked as the engine asks them (effort 3), against GNU Go's
// reading on 9x9 positions rich in fights on the first two lines, groups living by capturing
// a neighbour and false eyes (data/reading-9x9.sgf: positions of the engine's games against
// GNU Go after 24 to 56 moves and at their ends, and of GNU Go 3.8 self-play at level 1 after
// 30, 45 and 60 moves and at their ends; one a line). Capture: every block of at most three
// liberties, "attack" with the attacker first and "defend" with the owner first. Life: every
// GNU Go dragon of two or more stones whose area is small, "owl_attack" and "owl_defend".
// Each answer of ours is right, open (unknown) or wrong; wrong answers are split into those
// given without search (the capture search's static read; the life search at 0 nodes), ko
// where GNU Go reads a clean result or the other way round, and the rest. The test prints the
// table and every wrong answer; the wrong answers must stay at most the counts measured.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/LifeSearch.h"
#include "foundation/Options.h"

using namespace mivotest;

namespace {


struct ReadingRow
{
    int asked = 0;
    int right = 0;
    int open = 0;
    int wrongStatic = 0;
    int wrongKo = 0;   // ko where GNU Go reads a clean result, or clean where it reads a ko
    int wrongOther = 0;
    int theirsOpen = 0; // GNU Go gave no answer we can compare (owl without result)
    std::vector<std::string> wrong;
    int Wrong() const { return wrongStatic + wrongKo + wrongOther; }
};

bool TableIsKo(int ours)
{
    return ours == STATUS_CAPTURED_KO || ours == STATUS_KO_OR_CAPTURED || ours == STATUS_KO_OR_ESCAPED
        || ours == STATUS_ESCAPED_KO;
}

// GNU Go's code: 0 the mover fails, 1 it succeeds outright, 2 and 3 by ko. ours is the
// BlockStatus code with the mover first; attacking: the mover is the attacker.
void TableScore(ReadingRow& row, int ours, bool atZeroNodes, int theirs, bool attacking, const std::string& where)
{
    ++row.asked;
    if (theirs < 0 || theirs > 3)
    {
        ++row.theirsOpen;
        return;
    }
    if (ours == STATUS_UNKNOWN)
    {
        ++row.open;
        return;
    }
    const bool oursKo = TableIsKo(ours);
    const bool theirsKo = theirs >= 2;
    // Whether the mover succeeds, by ko or outright.
    bool oursSucceeds = attacking ? ours != STATUS_ESCAPED && ours != STATUS_SEKI : ours != STATUS_CAPTURED;
    if (ours == STATUS_SEKI)
        oursSucceeds = !attacking;
    const bool theirsSucceeds = theirs != 0;
    if (oursSucceeds == theirsSucceeds && oursKo == theirsKo)
    {
        ++row.right;
        return;
    }
    std::string kind;
    if (atZeroNodes)
    {
        ++row.wrongStatic;
        kind = "without search";
    }
    else if (oursSucceeds == theirsSucceeds || oursKo || theirsKo)
    {
        ++row.wrongKo;
        kind = "ko";
    }
    else
    {
        ++row.wrongOther;
        kind = "searched";
    }
    row.wrong.push_back(where + (attacking ? " attacker first" : " owner first") + ": ours " + std::to_string(ours)
                        + ", GNU Go " + std::to_string(theirs) + " (" + kind + ")");
}

int TableAsk(GtpTestEngine& engine, const std::string& command)
{
    bool ok = false;
    const std::vector<std::string> words = GtpTestEngine::Words(engine.Send(command, ok, 120000));
    return ok && !words.empty() ? std::stoi(words[0]) : -1;
}

void TablePrint(const char* name, const ReadingRow& row)
{
    std::printf("%-26s asked %4d  right %4d  open %4d  wrong %3d (without search %d, ko %d, searched %d)  "
                "GNU Go without answer %d\n",
                name, row.asked, row.right, row.open, row.Wrong(), row.wrongStatic, row.wrongKo, row.wrongOther,
                row.theirsOpen);
    for (const std::string& w : row.wrong)
        std::printf("    %s\n", w.c_str());
}

class GnuGoReadingTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
        SetOption(Opt::TacticsNodes, 800);
    }
    void TearDown() override { DropFailureReports(); }
};

TEST_F(GnuGoReadingTableTest, NoDeathWithoutSearchForAGroupThatCanRunAndWrongAnswersStayFew)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::vector<SgfPosition> positions = ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/reading-9x9.sgf"));
    ASSERT_GE(positions.size(), 40u);
    ReadingRow capture[2];
    ReadingRow life[2];
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        MivoBoard board(GameSettings(position.size, 0, 7.0, 0));
        ASSERT_TRUE(SetUpOnBoth(position, engine, board));
        CellList blocks;
        board.AllBlocks(blocks);
        PointSet asked;
        for (uint32_t word : blocks)
        {
            const int block = static_cast<int>(word);
            const int owner = board.GetColour(block);
            const std::string vertex = GtpVertex(block, position.size);
            const std::string where = "position " + std::to_string(g + 1) + " " + vertex;
            for (const bool attacking : {true, false})
            {
                if (board.NumLibertiesQuiet(block) > 3)
                    break;
                const int mover = attacking ? Opponent(owner) : owner;
                CellList staticBlocks;
                int staticStatus = STATUS_UNKNOWN;
                const bool isStatic =
                    board.GetCaptureSearch().StaticStatus(board, CellList(word), staticBlocks, staticStatus);
                const int ours = board.CaptureResult(CellList(word), mover, 3);
                const int theirs = TableAsk(engine, (attacking ? "attack " : "defend ") + vertex);
                TableScore(capture[attacking ? 0 : 1], ours, isStatic, theirs, attacking, where);
            }
            if (asked.Contains(block))
                continue;
            CellList dragon;
            bool ok = false;
            for (const std::string& v : GtpTestEngine::Words(engine.Send("dragon_stones " + vertex, ok, 120000)))
                dragon.Append(static_cast<uint32_t>(GtpPoint(v, position.size)));
            ASSERT_TRUE(ok && !dragon.IsEmpty()) << vertex;
            for (uint32_t s : dragon)
                asked.Add(static_cast<int>(s));
            if (!dragon.HasAtLeast(2) || !IsEnclosed(board, dragon))
                continue;
            for (const bool attacking : {true, false})
            {
                const int mover = attacking ? Opponent(owner) : owner;
                PNLifeSearch& search = board.GetLifeSearch();
                const int ours = board.RunTactics(search, dragon, mover, 3);
                const bool atZeroNodes = ours != STATUS_UNKNOWN && search.NumNodes() == 0;
                const int theirs = TableAsk(engine, (attacking ? "owl_attack " : "owl_defend ") + vertex);
                TableScore(life[attacking ? 0 : 1], ours, atZeroNodes, theirs, attacking, where);
            }
        }
        engine.Stop();
    }
    TablePrint("capture, attacker first", capture[0]);
    TablePrint("capture, owner first", capture[1]);
    TablePrint("life, attacker first", life[0]);
    TablePrint("life, owner first", life[1]);
    // The life search gives no verdict of death at its root to a group that can run or join.
    EXPECT_EQ(life[0].wrongStatic, 0);
    EXPECT_EQ(life[1].wrongStatic, 0);
    // Nor does the capture search's static read: a block in atari whose extension joins a
    // block that can capture its way out, or whose capture by ko also ataris the joined blocks
    // (position 8 G9, position 17 H9), is left to the search.
    EXPECT_EQ(capture[0].wrongStatic, 0);
    EXPECT_EQ(capture[1].wrongStatic, 0);
    const int measured[4] = {2, 5, 1, 1};
    const ReadingRow* rows[4] = {&capture[0], &capture[1], &life[0], &life[1]};
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(rows[i]->Wrong(), measured[i]) << i;
}

} // namespace
