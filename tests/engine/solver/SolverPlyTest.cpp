// The repetition judgement over the ply stack, the outcome reset and the small helpers of the
// trial evaluation.
#include "SolverTestUtil.h"

#include "engine/solver/SolverPly.h"
#include "engine/solver/SolverTrialSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One row sets up the ply records and the global switches for a single call, then gives the
// verdict and the flags expected from it.
struct RepetitionCase
{
    const char* name;
    int ply;
    int repeatAt;          // the ply whose key the reached position repeats (-1: none)
    int8_t storedBalance;  // koBalance of that ply's record
    int8_t reachedBalance;
    int side;
    // These two go into global switches that turn the verdict round, one for plain repetitions and
    // one for those where the ko balance moved.
    uint8_t plainSwapped;
    uint8_t koSwapped;
    bool found;
    // The value 9 in rows without a repetition is the one the test puts in beforehand, so it means
    // the verdict was not written.
    uint8_t loses;
    uint8_t plainSeen;
    uint8_t koSeen;
};

} // namespace

// A repetition counts only at an even distance, where the same side is to move: ply 6 matches 4 or
// 2 but not 3. With equal ko balances the side that is not the attacker loses. With different
// balances the direction of the change decides: from 1 to 0 favours side 1, from 0 to 1 goes
// against it.
TEST(SolverRepetition, VerdictsAndFlags)
{
    const int attacker = 1;
    const RepetitionCase cases[] = {
        {"plain repetition: the attacker wins it", 6, 4, 0, 0, -1, 0, 0, true, 1, 1, 0},
        {"plain repetition, the attacker to move", 6, 2, 0, 0, 1, 0, 0, true, 0, 1, 0},
        {"plain repetition reversed for a re-solve", 6, 4, 0, 0, -1, 1, 0, true, 0, 1, 0},
        {"ko balance moved in the side's favour", 6, 4, 1, 0, 1, 0, 0, true, 0, 0, 1},
        {"ko balance moved against the side", 6, 4, 0, 1, 1, 0, 0, true, 1, 0, 1},
        {"ko repetition reversed for a re-solve", 6, 4, 1, 0, 1, 0, 1, true, 1, 0, 1},
        {"a key of the other side's plies is no repetition", 6, 3, 0, 0, 1, 0, 0, false, 9, 0, 0},
        {"at ply 2 nothing is reported", 2, 0, 0, 0, 1, 0, 0, false, 9, 0, 0},
    };
    for (const RepetitionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto stack = std::make_unique<SolverPlyStack>();
        // Gives each ply its own key, from 1000 to 1063, so that 77 can match only the record
        // planted below.
        for (int p = -1; p <= 62; ++p)
            stack->Record(p).hashKey = 1000u + static_cast<uint32_t>(p + 1);
        const uint32_t reached = 77;
        if (c.repeatAt >= 0)
        {
            stack->Record(c.repeatAt).hashKey = reached;
            stack->Record(c.repeatAt).koBalance = c.storedBalance;
        }
        stack->Record(c.ply).koBalance = c.reachedBalance;
        // The flags are global and would carry over from the previous case. The switches are set
        // after this call so that clearing cannot undo them.
        ClearSolverRepetitionFlags();
        SolverPlainRepetitionSwapped = c.plainSwapped;
        SolverKoRepetitionSwapped = c.koSwapped;
        uint8_t loses = 9;
        uint8_t repeatPly = 99;
        bool found = CheckSolverRepetition(stack->Records(), reached, c.reachedBalance, c.ply, c.side, attacker, loses,
                                           repeatPly);
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(c.loses, loses);
        // The ply is written only for a repetition that was found, so it has no meaning otherwise.
        if (found)
        {
            EXPECT_EQ(c.repeatAt, repeatPly);
        }
        EXPECT_EQ(c.plainSeen, SolverPlainRepetitionSeen);
        EXPECT_EQ(c.koSeen, SolverKoRepetitionSeen);
    }
    // Leaves no reversed verdict switched on for the tests that run later.
    ClearSolverRepetitionFlags();
}

TEST(SolverRepetition, ImmediateKoReturnIsNotLost)
{
    auto stack = std::make_unique<SolverPlyStack>();
    // At ply 5 the records at indexes 3, 4 and 5 hold plies 2, 3 and 4.
    stack->Record(2).hashKey = 5;
    // Plies 2 and 3 share a key, and the ko balance goes from 1 at ply 4 to 0 now. This is
    // reported although the reached key, 1234, is in none of the records set here.
    stack->Record(3).hashKey = 5;
    stack->Record(4).koBalance = 1;
    uint8_t loses = 9;
    uint8_t repeatPly = 99;
    EXPECT_TRUE(CheckSolverRepetition(stack->Records(), 1234, 0, 5, 1, 1, loses, repeatPly));
    EXPECT_EQ(0, loses);
    // The repeated ply is left untouched in this case, so a true result alone does not make it
    // usable.
    EXPECT_EQ(99, repeatPly);
}

// The root problem belongs to the caller and is only pointed to, while problems of deeper plies
// are created and kept by the stack. Forgetting them clears the pointers in the records but keeps
// the objects, so an address taken earlier stays valid.
TEST(SolverRepetition, PlyProblemsAreOwnedByTheStack)
{
    auto stack = std::make_unique<SolverPlyStack>();
    SolverProblem root;
    stack->SetRootProblem(root);
    SolverProblem& first = stack->ProblemOf(1);
    EXPECT_EQ(&first, stack->Record(1).problem);
    EXPECT_EQ(&root, stack->Record(0).problem);
    stack->ForgetProblems();
    EXPECT_EQ(nullptr, stack->Record(1).problem);
    EXPECT_EQ(&first, &stack->ProblemOf(1)) << "a later pass reuses the problem";
}

TEST(SolverOutcomeReset, StartValues)
{
    SolverOutcome outcome;
    // Every field is first moved away from its start value, so a field the reset skipped would
    // show up.
    outcome.result = 'l';
    outcome.depthBound = 7;
    outcome.nodeRatio = 2.5;
    outcome.koCycleDone = 1;
    outcome.moveCount = 3;
    ClearSolverResult(outcome);
    EXPECT_EQ('?', outcome.result);
    EXPECT_EQ(-1, outcome.depthBound);
    EXPECT_EQ(0.0, outcome.nodeRatio);
    EXPECT_EQ(0, outcome.koCycleDone);
    EXPECT_EQ(0, outcome.moveCount);
}

TEST(SolverTrialSupport, SmallTests)
{
    SolverPosition p = LoadDiagram(R"(
        . X O . .
        X O . . .
        O O X . .
        X X . . .
        . . . . .)");
    SolverPoint out = Pt(9, 9);
    EXPECT_FALSE(LoneStoneInAtariAt(1, 3, p, out)) << "a two-stone chain in atari";
    // The output point must keep its old value when the answer is no.
    EXPECT_EQ(Pt(9, 9), out);
    // The black stone at (1, 2) is alone, and (1, 1) is its last liberty.
    EXPECT_TRUE(LoneStoneInAtariAt(1, 2, p, out));
    EXPECT_EQ(Pt(1, 2), out);

    SolverChainSet8 targets;
    SolverChainSet<> inner;
    uint8_t stones[kSolverChainSlots] = {};
    stones[3] = 10;
    stones[4] = 2;
    stones[5] = 1;
    AddToByteSet(targets, 3, 8);
    AddToByteSet(inner, 3, 166);
    AddToByteSet(inner, 4, 166);
    EXPECT_TRUE(OtherInnerChainsSmall(targets, 3, inner, stones)) << "the only target";
    AddToByteSet(targets, 4, 8);
    // Seen from chain 4, the other inner chain is chain 3 with ten stones, which is too many.
    EXPECT_TRUE(OtherInnerChainsSmall(targets, 4, inner, stones) == false);
    AddToByteSet(inner, 5, 166);
    EXPECT_TRUE(OtherInnerChainsSmall(targets, 3, inner, stones)) << "2 + 1 stones beside chain 3";

    int keys[kSolverChainSlots] = {};
    keys[7] = 5;
    keys[2] = 5;
    keys[9] = 8;
    keys[4] = 1;
    // Chains are ordered by falling key. Inserting 7, 4, 9, 2 and 7 with keys 5, 1, 8, 5 and 5
    // gives 9, 2, 7, 4, as the second 7 is already in the list and is ignored.
    SolverChainSet8 list;
    for (int id : {7, 4, 9, 2, 7})
        InsertChainSorted(list, id, keys);
    ASSERT_EQ(4, list.count);
    EXPECT_EQ(9, list.ids[1]);
    EXPECT_EQ(2, list.ids[2]) << "equal keys in increasing id order";
    EXPECT_EQ(7, list.ids[3]);
    EXPECT_EQ(4, list.ids[4]);
}
