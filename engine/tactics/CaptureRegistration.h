// The capture module's vocabulary: the CAPTURE motives (192 to 235) that name why the capture
// generator proposes a move, and the CAPTURE named weights that carry its tuning.
#pragma once

namespace motive
{
// Family 3: the capture motives, registered by InitCapture.
enum : int
{
    // The one explicit value; the others count up by one from it. InitCapture numbers the names
    // from here without looking at the other enumerators, so a motive inserted in the middle
    // renumbers all later ones and needs its name at the same place in MOTIVE_NAMES.
    CaptCapture = 192,
    CaptLadderCapture,
    CaptLooseLadderTesuji,
    CaptSlappingTesuji,
    CaptClampingTesuji,
    CaptKnightsMoveTesuji,
    CaptProtectHunter,
    CaptEscapeHunter,
    CaptCaptureAdjBlock,
    CaptProtectBlock,
    CaptCaptureAdjacent,
    CaptRemoveLiberty,
    // From here the removing and extending motives alternate. For n from 0 to 3 the removing one
    // is 204 + 2n and the extending one 205 + 2n, so CaptExtendLiberty2 is 209.
    CaptRemoveLiberty0,
    CaptExtendLiberty0,
    CaptRemoveLiberty1,
    CaptExtendLiberty1,
    CaptRemoveLiberty2,
    CaptExtendLiberty2,
    CaptRemoveLiberty3,
    CaptExtendLiberty3,
    // 212 ends the alternation: it has no removing partner among the motives, although the weights
    // do have RemoveLibMinus1 and RemoveLibMinus2.
    CaptExtendLibertyNeg,
    CaptNextToLiberty,
    CaptDoubleAtariBreakout,
    CaptThreatenAdjacent,
    CaptJumpToEscape,
    CaptDiagonalEscape,
    CaptProtectedHane,
    CaptClampToEscape,
    CaptCreateSnapback,
    CaptForceApproachMove,
    CaptSacrificeStone,
    CaptExtendAdjacent,
    CaptProtectAdjInAtari,
    CaptPassIfAlive,
    // Given to the pass that CaptureSearch::GenerateCandidates adds at value 0.05 when the
    // generator still reports PassPending after all other moves; the reason carries the first
    // target.
    CaptPassIfNoMove,
    CaptApproachCapt,
    CaptApproachAtari,
    CaptCertainEscape,
    CaptHaneToEscape,
    CaptHaneOrJump,
    CaptPlacementTesuji,
    CaptLine2BlockingJump,
    CaptCaptureLastMove,
    CaptSharedLiberty, // 235
};
}

// The CAPTURE block; each member holds its weight's index.
struct CaptureWeights
{
    // A new weight takes three edits: the declaration here, the definition with its starting 0,
    // and a row in WEIGHTS. Forgetting the definition fails at link time once the row takes its
    // address; forgetting the row goes unnoticed and leaves index 0. The order of declaration has
    // no effect on the index.
    static int START_CAPTURE;
    static int CaptMinGenValue;
    static int MinBlockFactor;
    static int ChainFactor;
    static int ChainFactorEscaped;
    static int AdjBlockLessCritical;
    static int AdjBlockAdjSameLibs;
    static int AdjBlockHasSameLibs;
    static int AdjBlockProtectedLib;
    static int AdjBlockNextToLib;
    static int AdjBlockFactor;
    static int AdjBlockNotProtect;
    static int GenRemoveLiberty;
    static int GenLooseLadderTesuji;
    static int GenSlappingTesuji;
    static int GenClampingTesuji;
    static int GenProtectHunterBlocks;
    static int GenPlacementTesuji;
    static int GenKnightsMoveTesuji;
    static int GenStrengthenAdjBlocks;
    static int GenNextToLibertyCapture;
    static int GenNextToLibertyEscape;
    static int GenExtendLiberty;
    static int GenSqueeze;
    static int GenCreateSnapback;
    static int GenDoubleAtariBreakout;
    static int GenThreatenAdjBlocks;
    static int GenProtectedHane;
    static int GenProtectedHaneF1;
    static int GenJumpToEscape;
    // The name stands for three things: this weight index, the private CaptureGenerator method
    // and, with the Capt prefix, a motive. Inside the generator the weight must be qualified with
    // CaptureWeights, or the name finds the method. Line2BlockingJump and CaptureLastMove are in
    // the same position.
    static int HaneOrJump;
    static int HaneOrJumpConnect;
    static int HaneOrJumpPoor;
    static int GenClampToEscape;
    static int GenForceApproachMove;
    static int ApproachFactor;
    static int ApproachValue1;
    static int ApproachValue2;
    static int CaptAvoidKoBonus;
    static int LooseLadderTesujiF1;
    static int LooseLadderTesujiF2;
    static int KnightsMoveTesujiF1;
    static int CaptureAdjGreat;
    static int CaptureAdjSingleStone;
    static int RemoveLib3;
    static int RemoveLib2;
    static int RemoveLib1;
    static int RemoveLib0;
    static int RemoveLibMinus1;
    static int RemoveLibMinus2;
    static int ExtendLibAdjInAtari;
    static int ExtendLibProtectedLib;
    static int ExtendLibBamboo;
    static int ExtendLib3;
    static int ExtendLib2;
    static int ExtendLib1;
    static int ExtendLib0;
    static int ExtendLibNeg;
    static int LibScoreF1;
    static int LibScoreF2;
    static int LibScoreF3;
    static int LibScoreF4;
    static int LibScoreF5;
    static int ThreatenAdjThreeStones;
    static int ThreatenAdjTwoStones;
    static int ThreatenAdjSingleStone;
    static int ThreatenAdjThreeLibs;
    static int ThreatenAdjReduceOwnLibs;
    static int ThreatenAdjThreatenTwo;
    static int ThreatenAdjOppLib3;
    static int ThreatenAdjOppLib2;
    static int ThreatenAdjOppLib1;
    static int ThreatenAdjOppLessLib;
    static int UrgencyLessSameMore;
    static int UrgencyLessSameOrMore;
    static int UrgencyLessOrSameOrMore;
    static int UrgencyNotLess;
    static int UrgencyDefault;
    static int UrgencyFourLibs;
    static int UrgencyTwoLibs;
    static int UrgencyOneLib;
    static int UrgencyFourBlocks;
    static int UrgencyThreeBlocks;
    static int GenCaptKoThreatMove;
    static int JumpToEscapeF1;
    static int JumpToEscapeF2;
    static int JumpToEscapeF3;
    static int RemoveLibAdjInAtari;
    static int NonPreyCertainEscape;
    static int Line2BlockingJump;
    static int CaptureLastMove;
    static int CaptEvalRealLibs;
    static int CaptEvalVirtLibs;
    static int CaptSecondaryLibs;
    static int CaptAdjInAtari;
    static int CaptLargeAdjInAtari;
    static int AdjHaveFewerLibs;
    static int AdjHaveSameLibs;
    static int CaptNumEmpty0;
    static int CaptNumEmpty1;
    static int CaptNumEmpty2;
    static int CaptNumEmpty3;
    // This group is listed from 5 down to 1, the opposite direction to CaptNumEmpty and
    // CaptSecEmpty.
    static int CaptLibLine5;
    static int CaptLibLine4;
    static int CaptLibLine3;
    static int CaptLibLine2;
    static int CaptLibLine1;
    static int CaptSecEmpty0;
    static int CaptSecEmpty1;
    static int CaptSecEmpty2;
    static int CaptSecEmpty3;
    static int CaptSecEmpty4;
    static int CaptEvalF1;
    static int CaptPNWidth;
    static int CaptPNDepth;
    static int CaptDNDepth;
    static int CaptPNDepthConst;
    static int CaptDNDepthConst;
    static int CaptPNEvalMin;
    static int CaptPNEvalMax;
    static int CaptPNEvalAvg;
    // Easily confused with CaptEvalF1, which is registered with 0.13 where this one has 0.99.
    static int CaptPNEvalF1;
    static int CaptPNEvalF2;
    static int CaptPNEvalF3;
    static int CaptPNEvalF4;
    // Like START_CAPTURE, a block marker without a value of its own, so it is not meant for
    // GetParam.
    static int END_CAPTURE;
};

// Registers the capture motives in id order, then the CAPTURE weights; true on success.
bool InitCapture();
