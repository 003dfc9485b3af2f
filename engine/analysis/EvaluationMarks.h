// The marks the position evaluator leaves on the engine board so that the move generators and
// searches read its conclusions in constant time: bits of each point's state word and flags
// of each block record. The board keeps state bits 0-9, 22 and 28-31 and block flag bits from
// 11 up for itself; the evaluator clears everything named here when it starts a region.
#pragma once

#include <cstdint>

#include "board/Point.h"

namespace EvalMark {
enum : uint32_t
{
    BlackOwner = 1u << 10, // the colour that claims the point; both bits are never left set
    WhiteOwner = 1u << 11,
    Owner = BlackOwner | WhiteOwner,
    Walked = 1u << 12, // a tentative region the area pass walked, and group moyo points
    Tentative = 1u << 14, // one owner bit and no secure bit after the territory pass
    Secure = 1u << 15, // with an owner bit: the claim is secure
    RegionBlack = 1u << 16, // colours around the point's empty region (both: both or none)
    RegionWhite = 1u << 17,
    Region = RegionBlack | RegionWhite,
    BlackProtected = 1u << 18, // an empty point that is a protected liberty of the colour
    WhiteProtected = 1u << 19,
    Settled = 1u << 21, // a fixed stone of the region or a point of a life area
    FlaggedNear = 1u << 24, // stones and liberties of an endangered block that is not dead
    BlackReserved = 1u << 26, // an empty point the territory pass keeps for the colour
    WhiteReserved = 1u << 27,
    // Everything above: bits 10-21 and 23-27.
    All = 0x003FFC00u | 0x0F800000u,
};
constexpr int RegionShift = 16;
}

// The per-colour bits; colour is BLACK or WHITE.
constexpr uint32_t OwnerMark(int colour) { return EvalMark::BlackOwner << (colour - BLACK); }
constexpr uint32_t ProtectedMark(int colour) { return EvalMark::BlackProtected << (colour - BLACK); }
constexpr uint32_t ReservedMark(int colour) { return EvalMark::BlackReserved << (colour - BLACK); }
// Claimed by the colour: the secure bit with the colour's owner bit.
constexpr uint32_t ClaimMarks(int colour) { return EvalMark::Secure | OwnerMark(colour); }

namespace EvalBlockFlag {
enum : uint32_t
{
    Unsafe = 0x1, // can be captured in some line of play
    Weak = 0x2, // weak or expendable
    Dead = 0x4, // gives no influence, seeds no distance rings, counts for the opponent
    Reserved10 = 0x10, // cleared with the masks below, never set
    WeakGroup = 0x20, // a block of a weak group whose blocks are all equally important
    DeadGroup = 0x40, // set with Dead on the blocks of a dead group
    Settled = 0x80, // a fixed stone of the region or a block of a life area's chains
    AllBlocksTested = 0x100,
    CanBeCaptured = 0x200, // with Unsafe and Weak
    KoStatus = 0x400, // with Unsafe and Weak
    All = 0x7FF,
    // Blocks with any of these radiate no influence.
    NoInfluence = Unsafe | Weak | Dead,
    // The recurring test: Endangered set and NotDead clear means an unsafe or weak-group
    // block that still lives.
    Endangered = Unsafe | WeakGroup,
    NotDead = Dead | DeadGroup,
    // Cleared on a group's block that lives after all (seki, a won race).
    Tactical = 0x231,
    TacticalAndTested = 0x331,
};
}
