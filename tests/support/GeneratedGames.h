// Generated game collections for the library's tests and benchmarks: games that share a few
// opening lines, each game played in one of the eight symmetries and, for some, with the
// colours exchanged, so that searches find the same positions in many placements.
#pragma once

#include <cstdint>
#include <vector>

#include "records/Node.h"

struct GeneratedGamesOptions
{
    int count = 100;
    uint32_t seed = 1;
    int size = 19;
    int minMoves = 30;
    int maxMoves = 120;
    // Share of games (in percent) played with the colours exchanged.
    int swappedPercent = 30;
    // With player names, results and dates in the roots.
    bool withGameInfo = true;
};

// The caller deletes the trees.
std::vector<Node> GenerateGames(const GeneratedGamesOptions& options);

// Deletes every tree of the list.
void DeleteGames(std::vector<Node>& games);
