// The life-and-death search against GNU Go's life-and-death reading (owl) on the enclosed
// groups of GNU Go self-play positions (data/gnugo-midgame.sgf after 110 moves and
// data/gnugo-endgame.sgf after 190, both made with GNU Go 3.8 at level 3, one game a line):
// for every group of two or more stones (GNU Go's dragon, so that both sides ask about the
// same stones) whose area is small, the verdict with the attacker moving first against
// "owl_attack" and with the owner moving first against "owl_defend", where both give an
// outright verdict.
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
#include "engine/tactics/LifeSearch.h"

using namespace mivotest;

namespace {

// The searches differ by design: ours judges eyes by the cost of the two cheapest ones and
// stops at the effort's node budget (about two thirds of the groups stay open at effort 3),
// GNU Go's reading knows many more eye shapes and reads on. On this set the verdicts that both
// give agree on 15 of 15 groups (attack) and 13 of 13 (defence): our search calls a group dead
// only once its owner's answers are read, and leaves it open where they are more than the
// budget reads out. The test prints the figures and every difference. The level leaves room
// for a few more and fails on a real fault of the life search, which shows at once on groups
// with two clear eyes or none.
constexpr double MIN_LIFE_AGREEMENT = 0.75;

struct LifeTally
{
    int groups = 0;
    int compared = 0;
    int agreed = 0;
    int oursOpen = 0;  // our search left it open or found a ko
    int theirsKo = 0;  // GNU Go answered with a ko
    std::vector<std::string> disagreements;
    double Rate() const { return compared == 0 ? 0.0 : static_cast<double>(agreed) / compared; }
};

// How long GNU Go may take over one analysis: only a bound for a dead engine. Its first question
// on a position reads the whole board, which on a machine busy with other test programs takes
// well over the default reply time.
constexpr int AnalysisReplyMs = 120000;

bool AskOwl(GtpTestEngine& engine, const std::string& command, int& code)
{
    bool ok = false;
    const std::vector<std::string> words = GtpTestEngine::Words(engine.Send(command, ok, AnalysisReplyMs));
    if (!ok || words.empty())
        return false;
    code = std::stoi(words[0]);
    return true;
}

class GnuGoLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { DropFailureReports(); }
};

TEST_F(GnuGoLifeTest, VerdictsOnEnclosedGroupsAgreeWithGnuGoOwl)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    std::vector<SgfPosition> positions;
    for (const char* file : {"/gnugo-midgame.sgf", "/gnugo-endgame.sgf"})
    {
        const std::vector<SgfPosition> read = ReadSgfPositions(std::string(MIVOREL_TEST_DATA) + file);
        ASSERT_FALSE(read.empty()) << file;
        positions.insert(positions.end(), read.begin(), read.end());
    }
    LifeTally attack;
    LifeTally defence;
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        GtpTestEngine engine;
        ASSERT_TRUE(engine.Start());
        MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
        ASSERT_TRUE(SetUpOnBoth(position, engine, board));
        CellList blocks;
        board.AllBlocks(blocks);
        PointSet asked;
        for (uint32_t word : blocks)
        {
            const int block = static_cast<int>(word);
            if (asked.Contains(block))
                continue;
            const std::string vertex = GtpVertex(block, position.size);
            // The question is about GNU Go's dragon: the blocks it counts as one group.
            CellList target;
            bool ok = false;
            for (const std::string& v : GtpTestEngine::Words(engine.Send("dragon_stones " + vertex, ok, AnalysisReplyMs)))
                target.Append(static_cast<uint32_t>(GtpPoint(v, position.size)));
            ASSERT_TRUE(ok && !target.IsEmpty()) << vertex;
            for (uint32_t s : target)
                asked.Add(static_cast<int>(s));
            if (!target.HasAtLeast(2) || !IsEnclosed(board, target))
                continue;
            const int owner = board.GetColour(block);
            const std::string where = "game " + std::to_string(g + 1) + " " + vertex;
            for (LifeTally* tally : {&attack, &defence})
            {
                const bool attacking = tally == &attack;
                const int mover = attacking ? Opponent(owner) : owner;
                const int ours = board.RunTactics(board.GetLifeSearch(), target, mover, 3);
                int theirs = -1;
                ASSERT_TRUE(AskOwl(engine, (attacking ? "owl_attack " : "owl_defend ") + vertex, theirs));
                ++tally->groups;
                const bool oursDecided = ours == STATUS_CAPTURED || ours == STATUS_ESCAPED;
                const bool theirsDecided = theirs == 0 || theirs == 1;
                tally->oursOpen += oursDecided ? 0 : 1;
                tally->theirsKo += theirsDecided ? 0 : 1;
                if (!oursDecided || !theirsDecided)
                    continue;
                ++tally->compared;
                // owl_attack 1: it can be killed; owl_defend 1: it can live.
                const bool oursSays = attacking ? ours == STATUS_CAPTURED : ours == STATUS_ESCAPED;
                if (oursSays == (theirs == 1))
                    ++tally->agreed;
                else
                    tally->disagreements.push_back(where + (attacking ? " attack" : " defend") + ": ours "
                                                   + std::to_string(ours) + ", GNU Go " + std::to_string(theirs)
                                                   + ", stones " + std::to_string(target.Length()));
            }
        }
        engine.Stop();
    }
    for (const LifeTally* tally : {&attack, &defence})
    {
        std::printf("%s: %d enclosed groups, %d compared, %d agree (%.1f%%); not compared: ours open or ko %d, "
                    "GNU Go ko %d\n",
                    tally == &attack ? "owl_attack" : "owl_defend", tally->groups, tally->compared, tally->agreed,
                    100.0 * tally->Rate(), tally->oursOpen, tally->theirsKo);
        for (const std::string& d : tally->disagreements)
            std::printf("  %s\n", d.c_str());
    }
    EXPECT_GE(attack.compared, 15);
    EXPECT_GE(attack.Rate(), MIN_LIFE_AGREEMENT);
    EXPECT_GE(defence.Rate(), MIN_LIFE_AGREEMENT);
}

} // namespace
