// Game settings and the rules kinds.
#include "board/GameSettings.h"

namespace {

// Keeps one row of rule values for each rules kind and copies the chosen row into a game's
// settings. The constructor stores size, handicap, komi and coupons as given and leaves the rule
// fields to SetRulesKind, so a kind means the same at construction and later.
struct RulesRow
{
    uint8_t superko, situational, multiStoneSuicide, freeHandicap, areaScoring, passStones;
    int32_t handicapCompensation, passesToEnd, whitePassesLast;
};

constexpr RulesRow RULES_ROWS[8] = {
    {1, 0, 1, 1, 1, 0, 0, 2, 0},  // simple
    {0, 0, 0, 0, 0, 0, 0, 2, 0},  // Japanese
    {1, 0, 0, 0, 1, 0, 1, 2, 0},  // Chinese
    {1, 1, 0, 0, 0, 1, 0, 2, 1},  // AGA
    {1, 1, 0, 1, 1, 0, -1, 2, 1}, // AGA area
    {1, 1, 1, 1, 1, 0, 0, 4, 0},  // GOE (Ing)
    {0, 0, 0, 0, 0, 0, 0, 3, 0},  // IGS
    {1, 1, 1, 1, 1, 0, 0, 3, 0},  // New Zealand
};

} // namespace

GameSettings::GameSettings(int boardSize, int handicapStones, double komiPoints, int rulesKind,
                           const CouponSettings& couponSettings)
    : size(boardSize), handicap(handicapStones), komi(komiPoints), coupons(couponSettings)
{
    SetRulesKind(rulesKind);
}

void GameSettings::SetRulesKind(int k)
{
    // A kind outside 1 to 7 takes row 0, so 9 and -1 both give simple rules.
    const RulesRow& row = RULES_ROWS[k >= 1 && k <= 7 ? k : 0];
    superko = row.superko;
    situational = row.situational;
    multiStoneSuicide = row.multiStoneSuicide;
    freeHandicap = row.freeHandicap;
    areaScoring = row.areaScoring;
    passStones = row.passStones;
    handicapCompensation = row.handicapCompensation;
    passesToEnd = row.passesToEnd;
    whitePassesLast = row.whitePassesLast;
}
