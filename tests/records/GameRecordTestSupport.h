// An open game over its own board and games array, for the game-record tests.
#pragma once

#include <memory>

#include "SgfTestSupport.h"
#include "board/GoBoard.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"

struct OpenGame
{
    OpenGame() : board(GameSettings(19, 0, 0.0, RULES_SIMPLE)), games(false), record(board, games) {}

    GoBoard board;
    GamesArray games;
    GameRecord record;
};

// What a board shows and counts after reaching a node.
struct PositionSnapshot
{
    PointSet black;
    PointSet white;
    int toPlay = 0;
    int prisonersBlack = 0;
    int prisonersWhite = 0;
    int koPoint = 0;
    int boardSteps = 0;
    int movesFromRoot = 0;
    int movesInVariation = 0;
    int variationDepth = 0;

    static PositionSnapshot Of(const GameRecord& record)
    {
        const GoBoard& b = record.GetBoard();
        PositionSnapshot s;
        s.black = b.Stones(BLACK);
        s.white = b.Stones(WHITE);
        s.toPlay = b.GetToPlay();
        s.prisonersBlack = b.Prisoners(BLACK);
        s.prisonersWhite = b.Prisoners(WHITE);
        s.koPoint = b.KoPoint();
        s.boardSteps = b.MoveNumber();
        s.movesFromRoot = record.MovesFromRoot();
        s.movesInVariation = record.MovesInVariation();
        s.variationDepth = record.VariationDepth();
        return s;
    }

    bool operator==(const PositionSnapshot&) const = default;
};

// The position of node replayed on a fresh board from the root down.
inline PositionSnapshot FreshReplay(Node node)
{
    auto game = std::make_unique<OpenGame>();
    game->games.AddGame(node.Root());
    game->record.GoToNode(node);
    return PositionSnapshot::Of(game->record);
}

// Turns an option on or off for one test, restoring it afterwards.
using OptionScope = SgfOptionScope;
