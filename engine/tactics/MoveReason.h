// Why a candidate move was proposed: the two-word MoveReason (up to two motives and three
// points), the motive ids shared by the generators, and MoveDetail, the region at stake
// behind a move's value.
#pragma once

#include <cstdint>

#include "board/Point.h"
#include "board/PointSet.h"

class GoBoard;

// A motive id is family x 64 + index (index 0 to 63), a signed 12-bit number; the names
// live in the motive table (MotiveTable.h).
namespace motive
{
// Family 1: the general motives, registered by RegisterMotives64.
enum : int
{
    NullMotive = 64, // no motive
    Dame,
    EndOfGame,
    AvoidEmptyTriangle1,
    AvoidEmptyTriangle2,
    AvoidKoOnLine1,
    Bamboo,
    JumpNotExtend,
    ThreatNotAtari,
    ApproachMove,
    KoThreat,
    KoThreatMove,
    LocalReply,
    DeadReply,
    BruteForce,
    CopyFromTree,
    KillerHeuristic1,
    KillerHeuristic2,
    KillerResponse1,
    KillerResponse2,
    StoreSearchLevel, // 84
};
// Family 12: the full-board generator's motives, registered by InitMivorelMotives.
enum : int
{
    Mivorel = 768,
    PassIfFewMoves,
    Proximity,
    TakeCoupon, // taking a coupon in a coupon game
};
}

// Word 0: motive in bits 0-11, pointA in bits 12-21, pointB in bits 22-31.
// Word 1: second motive in bits 0-11, pointC in bits 12-21, hasDetail bit 22, Black's detail
// flag bit 23, White's bit 24. Bits 25-31 of word 1 belong to no field: packing and Reset
// leave them as they are. Motives and points read back sign-extended; 381 means no point.
struct MoveReason
{
    static constexpr uint32_t NULL_WORD0 = 0x5F57D040;
    static constexpr uint32_t NULL_WORD1 = 0x0017D040;
    static constexpr uint32_t FIELD_BITS1 = 0x01FFFFFF; // the low 25 bits of word 1

    // The null reason: motive 64, no points, no second motive, no flags.
    MoveReason() : words{NULL_WORD0, NULL_WORD1} {}
    explicit MoveReason(int motiveId, int pointA = NO_MOVE, int pointB = NO_MOVE, int pointC = NO_MOVE,
                        int secondMotive = motive::NullMotive);

    void Reset()
    {
        words[0] = NULL_WORD0;
        words[1] = (words[1] & ~FIELD_BITS1) | NULL_WORD1;
    }
    bool IsNull() const { return words[0] == NULL_WORD0 && (words[1] & FIELD_BITS1) == NULL_WORD1; }

    int Motive() const { return SignExtend(words[0], 12); }
    int PointA() const { return SignExtend(words[0] >> 12, 10); }
    int PointB() const { return SignExtend(words[0] >> 22, 10); }
    int SecondMotive() const { return SignExtend(words[1], 12); }
    int PointC() const { return SignExtend(words[1] >> 12, 10); }
    bool HasDetail() const { return (words[1] >> 22) & 1; }
    // The detail's flag of a colour (Black for 1, White for any other); false without detail.
    bool FlagFor(int colour) const
    {
        if (!HasDetail())
            return false;
        return (words[1] >> (colour == BLACK ? 23 : 24)) & 1;
    }

    bool operator==(const MoveReason& other) const = default;

    uint32_t words[2];

private:
    static int SignExtend(uint32_t field, int bits)
    {
        return static_cast<int32_t>(field << (32 - bits)) >> (32 - bits);
    }
};

// Fills both words of reason; ids are cut to 12 bits, points to 10 bits, and bits 25-31 of
// word 1 keep what they held.
void PackReason(MoveReason& reason, int motive, int pointA, int pointB, int pointC, bool hasDetail,
                bool blackFlag, bool whiteFlag, int secondMotive);

// The region at stake behind a move: the points and blocks most at stake in first, secondary
// ones in second and third, and per colour a flag a generator sets when the region holds a
// block that matters to it. Copies keep the sets but not the flags: once a detail is stored
// with a move, its flags travel in the move's reason.
struct MoveDetail
{
    MoveDetail() = default;
    MoveDetail(const MoveDetail& other) : first(other.first), second(other.second), third(other.third) {}
    MoveDetail& operator=(const MoveDetail&) = delete;

    void Clear();
    // The flag byte of Black for colour 1, of White otherwise.
    uint8_t FlagFor(int colour) const { return colour == BLACK ? blackFlag : whiteFlag; }
    uint8_t& FlagFor(int colour) { return colour == BLACK ? blackFlag : whiteFlag; }
    // Points of first count 1, those only in second 0.5 and those only in third 0.25; the sum
    // is doubled when one flag is set and multiplied by 4 when both are.
    double Value() const;
    // Takes first out of second and third, then second out of third.
    void MakeDisjoint();

    // The fillers; each adds to the sets and never removes. Inner is first, or second when
    // shifted; outer is one set further. Requires for the block forms: p holds a stone.
    PointSet& Inner(bool shifted) { return shifted ? second : first; }
    PointSet& Outer(bool shifted) { return shifted ? third : second; }
    void AddBlock(const GoBoard& board, int p, bool shifted);         // stones and liberties, to inner
    void AddBlockLiberties(const GoBoard& board, int p, bool shifted); // liberties, to inner
    void SetFlag(int colour) { FlagFor(colour) = 1; }
    void AddSet(const PointSet& set, bool shifted) { Inner(shifted) |= set; }
    void AddOuterSet(const PointSet& set, bool shifted) { Outer(shifted) |= set; }

    PointSet first;
    PointSet second;
    PointSet third;
    uint8_t blackFlag = 0;
    uint8_t whiteFlag = 0;
};
