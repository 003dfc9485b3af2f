// The record that describes a game before its first move: size, handicap, komi and rules.
// A rules kind (0 simple, 1 Japanese, 2 Chinese, 3 AGA, 4 AGA area, 5 GOE (Ing), 6 IGS,
// 7 New Zealand) fills every rule field at once.
#pragma once

#include <cstdint>

// Coupon games: first value, decrease and lowest value, in sixteenths of a point.
struct CouponSettings
{
    int32_t first = 0;
    int32_t decrease = 0;
    int32_t lowest = 0;

    CouponSettings() = default;
    CouponSettings(int32_t firstValue, int32_t decreaseBy, int32_t lowestValue)
        : first(firstValue), decrease(decreaseBy), lowest(lowestValue)
    {
    }
    void SetLowest(int32_t value) { lowest = value; }
    void Assign(const CouponSettings& other) { *this = other; }
    bool IsCouponGame() const { return decrease != 0; }
    bool operator==(const CouponSettings&) const = default;
};

enum RulesKind
{
    RULES_SIMPLE = 0,
    RULES_JAPANESE = 1,
    RULES_CHINESE = 2,
    RULES_AGA = 3,
    RULES_AGA_AREA = 4,
    RULES_GOE = 5,
    RULES_IGS = 6,
    RULES_NEW_ZEALAND = 7,
};

struct GameSettings
{
    int32_t size;
    int32_t handicap;
    double komi;
    uint8_t superko;
    uint8_t situational;
    uint8_t multiStoneSuicide;
    uint8_t freeHandicap;
    uint8_t areaScoring;
    uint8_t passStones;
    int32_t handicapCompensation;
    int32_t passesToEnd;
    int32_t whitePassesLast;
    CouponSettings coupons;

    GameSettings(int size, int handicap, double komi, int rulesKind, const CouponSettings& coupons = CouponSettings());

    // The row of kind 0, then the fields in which kind k differs; other values keep kind 0.
    void SetRulesKind(int k);
    void SetCoupons(const CouponSettings& c) { coupons = c; }
    bool IsSituational() const { return situational != 0; }
    bool AllowsMultiStoneSuicide() const { return multiStoneSuicide != 0; }
    int PassesToEnd() const { return passesToEnd; }
    bool WhitePassesLast() const { return whitePassesLast != 0; }
    bool operator==(const GameSettings&) const = default;
};
