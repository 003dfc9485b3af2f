// What the position analysis tests share: the start-up of the modules they need, once per
// process (the board modules, the pattern tables and the INFLU and GROUP weights), and a
// position from a diagram with an evaluator on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/PositionEvaluator.h"

void StartAnalysisModules();

// A black group with two real eyes inside a white wall, on 9 x 9.
extern const char* const TwoEyesInAWall;
// A black group with one eye of two points inside a white wall, on 9 x 9.
extern const char* const OneEyeInAWall;

// How a test position is made.
struct PositionOptions
{
    int handicap = 0;
    double komi = 6.5;
    bool withTactics = true; // the direct-run tactics behind the evaluator, or none
    bool startRegion = true; // the evaluator's region set to the whole board
};

// A diagram's stones on their own engine board, Black to play, with an evaluator over the
// whole board. The thread's board size becomes the diagram's.
struct EvaluatorSetUp
{
    EvaluatorSetUp() = default;
    explicit EvaluatorSetUp(const char* diagram, const PositionOptions& options = {}) { Start(diagram, options); }
    ~EvaluatorSetUp() { Release(); }
    EvaluatorSetUp(const EvaluatorSetUp&) = delete;
    EvaluatorSetUp& operator=(const EvaluatorSetUp&) = delete;

    // Drops the previous position first.
    PositionEvaluator& Start(const char* diagram, const PositionOptions& options = {});
    // The evaluator goes before the tactics and the board it works on.
    void Release();
    // The pipeline's passes on the whole board, at depth 20 and effort 3.
    void Evaluate();

    std::unique_ptr<MivoBoard> m_board;
    std::unique_ptr<DirectTactics> m_tactics;
    std::unique_ptr<PositionEvaluator> m_evaluator;
};

// A test of one position at a time; the thread's board size is 19 again after each test.
class EvaluatorFixture : public ::testing::Test, protected EvaluatorSetUp
{
protected:
    void SetUp() override;
    void TearDown() override;
};
