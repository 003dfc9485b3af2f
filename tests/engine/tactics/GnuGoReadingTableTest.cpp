// The capture and life searches, asked as the engine asks them (effort 3), against GNU Go's
// reading on 9x9 positions rich in fights on the first two lines, groups living by capturing
// a neighbour and false eyes (data/reading-9x9.sgf: positions of the engine's games against
// GNU Go after 24 to 56 moves and at their ends, and of GNU Go 3.8 self-play at level 1 after
// 30, 45 and 60 moves and at their ends; one a line). Capture: every block of at most three
// liberties, "attack" with the attacker first and "defend" with the owner first. Life: every
// GNU Go dragon of two or more stones whose area is small, "owl_attack" and "owl_defend".
// Capture questions are asked as the engine asks them (effort 3, 800 nodes) and as the
// Capture Tactics command asks them (effort 4, 4,000 nodes). Answers given without search are
// the capture search's static read and the life search at 0 nodes. The test prints the table
// and every wrong answer; the wrong answers must stay at most the counts measured.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GnuGoPositions.h"
#include "GtpTestEngine.h"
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


// Owner-first questions whose GNU Go answer, that the owner fails outright, we dispute:
// - position 15 and 16 C5: GNU Go's own answers along the line contradict it. Position 15 after
//   A1 C1 B1 E3 A5 B6, position 16 after B1 E3 A5 B6, White passing: GNU Go's "attack C5" is
//   C1, outright; after C1 D1 its "attack C5" is E1, outright; after E1 and a White pass, it is
//   a ko at C1 (2). The owner's best, leaving the attacker a ko to take first, is a pass, which
//   GNU Go's "defend" never tries.
// - position 17 H9: GNU Go's own "attack H9" is a ko at J9 (2), at the start and after a White
//   pass: the same pass the "defend" never tries.
// - positions 5 and 19 H1: GNU Go captures outright by killing the neighbouring black group
//   H3-H5 first (after J2 H2 J3 G1 H3 J4 H4 its attack is H6 on that group); the capture
//   search, which reads no life of that group, finds no end within 50,000 nodes.
const char* const DISPUTED_OWNER_FIRST[] = {"position 5 H1", "position 15 C5", "position 16 C5", "position 17 H9",
                                            "position 19 H1"};

bool IsDisputed(const std::string& where, bool attacking)
{
    if (attacking)
        return false;
    for (const char* d : DISPUTED_OWNER_FIRST)
        if (where == d)
            return true;
    return false;
}

int TableAsk(GtpTestEngine& engine, const std::string& command)
{
    bool ok = false;
    const std::vector<std::string> words = GtpTestEngine::Words(engine.Send(command, ok, 120000));
    return ok && !words.empty() ? std::stoi(words[0]) : -1;
}

class GnuGoReadingTableTest : public EngineBudgetTest
{
};

TEST_F(GnuGoReadingTableTest, NoDeathWithoutSearchNoKillOfALivingGroupAndWrongAnswersStayFew)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::vector<SgfPosition> positions = ReadSgfPositions(std::string(MIVOREL_TEST_DATA "/reading-9x9.sgf"));
    ASSERT_GE(positions.size(), 40u);
    std::ofstream dump;
    OpenReadingAnswers(dump, "reading-9x9");
    ReadingRow capture[2];
    ReadingRow command[2];
    ReadingRow life[2];
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        MivoBoard board(GameSettings(position.size, 0, 7.0, 0));
        ASSERT_TRUE(SetUpOnBoth(position, engine, board));
        // The command's questions on a board of their own, so that no answer comes from the
        // other's cache.
        MivoBoard commandBoard(GameSettings(position.size, 0, 7.0, 0));
        for (int colour : {BLACK, WHITE})
            for (int p : colour == BLACK ? position.black : position.white)
                commandBoard.SetupStone(colour, p);
        commandBoard.SetToPlay(position.toPlay);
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
                const bool disputed = IsDisputed(where, attacking);
                const char mark = ReadingTableScore(capture[attacking ? 0 : 1], ours, isStatic, theirs, attacking,
                                                    where, disputed);
                const int oursAt4000 = commandBoard.CaptureResult(CellList(word), mover, 4);
                const char markAt4000 = ReadingTableScore(command[attacking ? 0 : 1], oursAt4000, isStatic, theirs,
                                                          attacking, where, disputed);
                if (dump.is_open())
                    dump << where << (attacking ? " attack" : " defend") << " effort3 " << mark << ' ' << ours
                         << '\n' << where << (attacking ? " attack" : " defend") << " effort4 " << markAt4000 << ' '
                         << oursAt4000 << '\n';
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
                const bool atZeroNodes = search.NumNodes() == 0;
                const int theirs = TableAsk(engine, (attacking ? "owl_attack " : "owl_defend ") + vertex);
                const char mark = ReadingTableScore(life[attacking ? 0 : 1], ours, atZeroNodes, theirs, attacking, where);
                if (dump.is_open())
                    dump << where << (attacking ? " owl_attack" : " owl_defend") << " life " << mark << ' ' << ours
                         << " GNU Go " << theirs << (atZeroNodes ? " static" : "") << '\n';
            }
        }
        engine.Stop();
    }
    ReadingTablePrint("capture 800, attacker first", capture[0]);
    ReadingTablePrint("capture 800, owner first", capture[1]);
    ReadingTablePrint("capture 4000, attacker first", command[0]);
    ReadingTablePrint("capture 4000, owner first", command[1]);
    ReadingTablePrint("life, attacker first", life[0]);
    ReadingTablePrint("life, owner first", life[1]);
    // The life search gives no verdict of death without search, and kills no group that GNU
    // Go says lives.
    EXPECT_EQ(life[0].wrongStatic, 0);
    EXPECT_EQ(life[1].wrongStatic, 0);
    EXPECT_EQ(life[0].deathWhereTheyLive, 0);
    EXPECT_EQ(life[1].deathWhereTheyLive, 0);
    // Nor does the capture search's static read: a block in atari whose extension joins a
    // block that can capture its way out, or whose capture by ko also ataris the joined blocks
    // (position 8 G9, position 17 H9), is left to the search.
    EXPECT_EQ(capture[0].wrongStatic, 0);
    EXPECT_EQ(capture[1].wrongStatic, 0);
    const int measured[6] = {2, 3, 2, 4, 0, 0};
    const ReadingRow* rows[6] = {&capture[0], &capture[1], &command[0], &command[1], &life[0], &life[1]};
    for (int i = 0; i < 6; ++i)
        EXPECT_LE(rows[i]->Wrong(), measured[i]) << i;
    // No ko answer where GNU Go reads an outright result, but for the disputed questions.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i]->koWhereOutright, 0) << i;
}

} // namespace
