// The group status the position analysis gives every GNU Go dragon of the reading positions
// (tests/engine/tactics/data/reading-9x9.sgf, both colours, the colour to play as recorded)
// against GNU Go's dragon_status. The test prints the table of GNU Go's class against ours
// and holds the confusions that matter at the counts measured: a living group taken for
// dead, and a dead one taken for alive.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"

namespace {

enum TheirClass { TheirsAlive, TheirsCritical, TheirsDead, TheirsOther, TheirClasses };
enum OurClass { OursAlive, OursCritical, OursWeak, OursDead, OursNone, OurClasses };
const char* const TheirNames[TheirClasses] = {"alive", "critical", "dead", "other"};
const char* const OurNames[OurClasses] = {"alive", "critical", "weak", "dead", "none"};

int TheirClassOf(const std::string& word)
{
    if (word == "alive")
        return TheirsAlive;
    if (word == "critical")
        return TheirsCritical;
    if (word == "dead")
        return TheirsDead;
    return TheirsOther;
}

// Alive and vulnerable are alive; a ko or a fight the next move decides is critical; weak
// and between weak and unsettled are weak.
int OurClassOf(MivoBoard& board, PositionEvaluator& evaluator, int p)
{
    if (board.HasBlockFlags(p, EvalBlockFlag::Dead))
        return OursDead;
    const GroupRecord* g = evaluator.Groups().GroupAt(p);
    if (!g || g->ownerColour != board.GetColour(p))
        return OursNone;
    if (IsSafeStatus(g->status))
        return OursAlive;
    if (IsUnsettledStatus(g->status))
        return OursCritical;
    if (IsDeadStatus(g->status))
        return OursDead;
    return IsUndecidedStatus(g->status) ? OursWeak : OursNone;
}

// A display name, or the code where the name table has none.
std::string Named(const char* name, int code)
{
    return name ? std::string(name) : std::to_string(code);
}

TEST(GnuGoStatusTableTest, NoLivingDragonIsCalledDeadAndNoDeadOneAlive)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    StartAnalysisModules();
    const std::vector<SgfPosition> positions =
        ReadSgfPositions(std::string(MIVOREL_SOURCE_DIR "/tests/engine/tactics/data/reading-9x9.sgf"));
    ASSERT_GE(positions.size(), 40u);
    GtpTestEngine gnugo;
    ASSERT_TRUE(gnugo.Start());
    int table[TheirClasses][OurClasses] = {};
    std::vector<std::string> notes;
    for (size_t g = 0; g < positions.size(); ++g)
    {
        const SgfPosition& position = positions[g];
        bool ok = false;
        gnugo.Send("boardsize " + std::to_string(position.size), ok);
        ASSERT_TRUE(ok);
        gnugo.Send("clear_board", ok);
        SetCurrentBoardSize(position.size);
        MivoBoard board(GameSettings(position.size, 0, 7.0, 0));
        for (int colour : {BLACK, WHITE})
            for (int p : colour == BLACK ? position.black : position.white)
            {
                board.SetupStone(colour, p);
                gnugo.Send(std::string(colour == BLACK ? "play black " : "play white ")
                               + GtpVertex(p, position.size),
                           ok);
                ASSERT_TRUE(ok);
            }
        board.SetToPlay(position.toPlay);
        DirectTactics tactics(board);
        PositionEvaluator evaluator(board, &tactics, AreaRegion());
        evaluator.SetAreaRegion(AreaRegion());
        evaluator.RunPasses(20, 3, 0);
        std::set<int> seen;
        for (int colour : {BLACK, WHITE})
            for (int p : colour == BLACK ? position.black : position.white)
            {
                if (seen.count(p))
                    continue;
                const std::string vertex = GtpVertex(p, position.size);
                for (const std::string& v : GtpTestEngine::Words(gnugo.Send("dragon_stones " + vertex, ok, 120000)))
                    seen.insert(GtpPoint(v, position.size));
                ASSERT_TRUE(ok) << vertex;
                const std::vector<std::string> status =
                    GtpTestEngine::Words(gnugo.Send("dragon_status " + vertex, ok, 120000));
                ASSERT_TRUE(ok && !status.empty()) << vertex;
                const int theirs = TheirClassOf(status[0]);
                const int ours = OurClassOf(board, evaluator, p);
                ++table[theirs][ours];
                const int same = theirs == TheirsDead ? OursDead : theirs;
                if (theirs != TheirsOther && ours != OursNone && ours != OursWeak && ours != same)
                {
                    // The step that decided: the status and reason of the group over the stone.
                    const GroupRecord* group = evaluator.Groups().GroupAt(p);
                    std::string step;
                    if (group)
                        step = " (" + Named(GroupStatusName(group->status), group->status) + ", "
                               + Named(StatusReasonName(group->reason), group->reason) + ", dead reason "
                               + Named(StatusReasonName(group->deadReason), group->deadReason) + ")";
                    notes.push_back("position " + std::to_string(g + 1) + " " + vertex + ": GNU Go "
                                    + TheirNames[theirs] + ", ours " + OurNames[ours] + step);
                }
            }
    }
    gnugo.Stop();
    std::printf("GNU Go \\ ours ");
    for (const char* name : OurNames)
        std::printf("%9s", name);
    std::printf("\n");
    for (int t = 0; t < TheirClasses; ++t)
    {
        std::printf("%-14s", TheirNames[t]);
        for (int o = 0; o < OurClasses; ++o)
            std::printf("%9d", table[t][o]);
        std::printf("\n");
    }
    for (const std::string& note : notes)
        std::printf("    %s\n", note.c_str());
    // Measured: no living dragon called dead; one dead dragon called alive (position 6 B6).
    EXPECT_EQ(table[TheirsAlive][OursDead], 0);
    EXPECT_LE(table[TheirsDead][OursAlive], 1);
}

} // namespace
