// A fixture for the tactical search tests: the engine board and the start-up registrations
// once, and engine boards set up from diagrams.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "foundation/Options.h"

class DiagramBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mivotest::StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
    }
    void TearDown() override { mivotest::DropFailureReports(); }

    // The diagram's position with toPlay to move.
    std::unique_ptr<MivoBoard> Board(const char* diagram, int toPlay = BLACK)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0));
        SetUpDiagram(*board, diagram);
        board->SetToPlay(toPlay);
        return board;
    }
};

// The same, with the node budget the engine's own tactical questions get.
class EngineBudgetTest : public DiagramBoardTest
{
protected:
    void SetUp() override
    {
        DiagramBoardTest::SetUp();
        SetOption(Opt::TacticsNodes, 800);
    }
};
