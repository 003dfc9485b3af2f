// PNLifeSearch: can a group of target blocks live, or can it be killed? A proof-number search
// on the engine board. Each position is judged statically first: alive when its enclosed
// areas make the targets safe or both sides passed in turn, dead when no target stone is
// left or, for a group that can neither run nor join, when two eyes would cost too many moves
// once its owner has had its move; otherwise the life generator offers eye-making and
// eye-removing moves, captures and escapes around the eye candidates, a pass and a ko threat,
// and the eye cost becomes the proof and disproof numbers.
// Every engine board owns one (MivoBoard::SearchOfKind(LIFE_SEARCH)).
#pragma once

#include "engine/tactics/PNBoardSearch.h"

class PNLifeSearch : public PNBoardSearch
{
public:
    static constexpr int NODE_COUNT = 1000;
    static constexpr int TABLE_SIZE = 32768;
    // An eye cost that cannot be paid.
    static constexpr int IMPOSSIBLE = 380;

    explicit PNLifeSearch(MivoBoard& board, SearchDisplay* display = nullptr, int displayFlags = 0);
    ~PNLifeSearch() override;

    // Searches the blocks of the target points with the board's colour to play; safe holds
    // stones of each colour the search treats as never capturable. The value reads from
    // Black's side; 0 and an empty region when no point holds a stone.
    SearchValue SearchLife(const CellList& points, const PointSetPair& safe, CellList* moves,
                           PositionPattern* region, Node record = Node());
    // 0 undecided; 13 or 14 (ko) when the targets live, 1 or 4 (ko) when they die.
    int StatusOf(SearchValue value) const;

    int IsKind(int mask) const override { return mask & LIFE_SEARCH; }
    void GenerateMoves(CellList& moves, int depth) override;
    SearchValue Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                         uint32_t* bestMove) override;
    // limits, when given, are the safe stones.
    int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour, int effort,
                    CellList* moves, PositionPattern* region, SearchValue* value) override;
    int NodeLimit(int effort) const override;
    bool StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status) override;
    int TargetColor(GoBoard& board, const CellList& targets) const override;
    void GetTargets(CellList& targets) override { targets.CopyFrom(m_targets); }

    // The static judgement of the current position at depth: true when it is decided, with
    // the value (from the target side) in JudgedValue; else list receives the candidates and
    // cost the eye cost.
    bool JudgeLife(int depth, MoveList& list, int& cost);
    SearchValue JudgedValue() const { return m_value; }
    int TargetColour() const { return m_targetColour; }

    // While a side is asked to win without a ko, it may neither retake a ko nor play a ko
    // threat, and its opponent may pass after a retake; once that opponent has waited (a pass,
    // or a defender's move that only fills its own liberty on the attacker's wall), it retakes
    // no ko either.
    bool Execute(uint32_t move) override;
    void Undo() override;
    // The board's search hash; in a run without a ko it also tells whether the opponent of
    // the side asked has waited on the line.
    HashCode PositionHash() override;

private:
    // The first run, then, when its answer rests on a ko, the runs that ask whether either
    // side wins without one. The value reads from the side to play; line receives the
    // principal moves of the answer.
    SearchValue RunWithKoCheck(CellList& line, Node record);
    // The decided value at depth: in the ko band when ko threats that count were played on
    // the line.
    SearchValue DecidedValue(int depth) const;

    CellList m_targets;
    PointSetPair m_safe;
    int m_targetColour = BLACK;
    int m_opponent = BLACK;
    HashCode m_decidedHash;
    SearchValue m_decidedValue = 0;
    SearchValue m_value = 0;
    // The side asked to win without a ko in the current run; 0 in the first run.
    int m_koFreeSide = 0;
    // In a run where the attacker is asked to kill without a ko, whether it may wait too
    // (WaitAnswersAttackersPass).
    bool m_attackerMayWait = false;
    // Whether the move just played at point by mover, the opponent of the side asked to win
    // without a ko, only waits.
    bool IsWait(int point, int mover) const;
    // In a run where the attacker is asked to kill without a ko: whether the move just played
    // is the defender's first wait and a pass that answers the attacker's pass. Two passes
    // end a line with the targets alive, but not these two: an attacker with nothing to do
    // but pass may wait as well as the defender, and once the defender has waited it may no
    // longer retake, so the attacker moves once more (a third pass ends the line).
    bool WaitAnswersAttackersPass() const;

    // In a run without a ko, the number of moves on the current line, and where on it the
    // opponent of the side asked waited first (0 while it has not waited).
    int m_lineDepth = 0;
    int m_firstWaitDepth = 0;
};

// The eye cost of the target blocks for the board's colour to play: the moves needed to make
// the two cheapest eyes (PNLifeSearch::IMPOSSIBLE when two eyes cannot be made), and the
// eye-making or eye-removing moves, captures and escapes added to list. safe holds stones
// that are never weak.
int LifeEyeCost(GoBoard& board, const CellList& blocks, const PointSetPair& safe, int depth, MoveList& list);
