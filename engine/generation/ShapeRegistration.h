// The shape generator's motives (families 7 and 8) and its SHAPE block of named weights,
// registered once at start-up by InitGenShape.
#pragma once

namespace motive
{
// Families 7 and 8.
enum : int
{
    // The numbers agree with 64 ids to a family: 7 * 64 = 448 is the first id of family 7. They
    // are written out one by one, so a new enumerator cannot shift the ones after it.
    Shape1 = 448,
    LibraryFuseki = 449,
    LibraryJoseki = 450,
    EmptyCorner = 451,
    Shimari = 452,
    Kakari = 453,
    SideExtend = 454,
    SideExtend1 = 455,
    SideExtend2 = 456,
    SideExtend3 = 457,
    SideExtend4 = 458,
    SideExtend5 = 459,
    SideInvade1 = 460,
    SideInvade2 = 461,
    SideInvade3 = 462,
    ExtendOneSide = 463,
    CenterPoint = 464,
    IkkenTobi = 465,
    BelowFifth = 466,
    Boshi = 467,
    DoubleKeima = 468,
    Hane1 = 469,
    Hane2 = 470,
    HaneFirstLine = 471,
    PreventHane = 472,
    TigerShape1 = 473,
    TigerShape2 = 474,
    PreventTiger = 475,
    // GenMouth gives this reason when the pair of stones is the mover's own, and PreventMouth when
    // it is the opponent's.
    MouthShape = 476,
    PreventMouth = 477,
    Extend1 = 478,
    Extend2 = 479,
    KeimaSplit = 480,
    KeimaBlock = 481,
    Contact = 482,
    InvadeAt33 = 483,
    InvadeEnclosure = 484,
    // Our move on the 3-4 point under the opponent's 5-4 stone, against the invasion.
    CornerUnderApproach = 485,
    ProtectCorner = 486,
    TerrBound1 = 487,
    TerrBound2 = 488,
    TerrBoundDS = 489,
    TerrBoundKeima = 490,
    TerrBoundNet = 491,
    TerrBoundSkip = 492,
    MoyoExpand1 = 493,
    MoyoReduce1 = 494,
    MoyoExpand2 = 495,
    MoyoReduce2 = 496,
    IkkenTobiIntrude = 497,
    // Used for both colours of the lone stone, as is PushThrough for both the pushing and the
    // blocking side.
    KosumiBlock = 498,
    PushThrough = 499,
    // Family 8 starts at 8 * 64 = 512, which leaves 500 to 511 free for further motives of family
    // 7.
    Shape2 = 512,
    SmallMonkeyJump = 513,
    LargeMonkeyJump = 514,
    JumpFirstLine = 515,
    BlockFirstLine = 516,
    SecondLine1 = 517,
    SecondLine2 = 518,
    SecondLineExtend = 519,
    BlockSecondLine = 520,
    AttachSecondLine = 521,
    EdgeKeima = 522,
    EdgeKeimaLong = 523,
    EdgeKosumi = 524,
    EdgeAttachKeima = 525,
    EdgeAttachJump = 526,
    FootSweep = 527,
    IronPillar = 528,
    SolidLink = 529,
    DoubleKosumiCut = 530,
    DoubleKosumiConnect = 531,
    // Takes precedence over the cut and the connection in GenDoubleKosumi, and carries three
    // points instead of two: the mover's corner stone and both stones of the pair.
    DoubleKosumiPeep = 532,
    CutWithinGroup = 533,
    ConnectSolid = 534,
    ConnectHanging = 535,
    SideInvasion = 536,
    SideInvasionTwoPoint = 537,
    SplitSide = 538,
    ReduceSide = 539,
    DefendSide = 540,
    Breakout = 541,
    Breakout2 = 542,
    Contain = 543,
    Contain2 = 544,
    PeepTiger = 545,
    RespondToAtari = 546,
    CapturePrevMove = 547,
    PotentialCut = 548,
};
} // namespace motive

// The SHAPE block; each member holds its weight's index. Some weights are read by no step,
// yet they are registered: the order fixes the index of every later weight.
struct ShapeWeights
{
    // START_SHAPE and END_SHAPE bracket the block. They are passed to the calls that open and
    // close it and have no row in the weight table, so they are not weights themselves.
    static int START_SHAPE;
    static int HighShimari44F1;
    static int HighShimari34F1;
    static int HasShimariFactor;
    static int HasKakariBonus;
    static int ShimariInTerritory;
    static int IkkenTobiOppReduced;
    static int IkkenTobiSideways;
    static int GenBelowFifth;
    static int GenEdgeKosumiWeak;
    static int GenEdgeKosumiCorner;
    static int GenCenterRandomLow;
    static int GenCenterRandomHigh;
    static int GenLine1F1;
    static int GenLine1F2;
    static int GenLine1F3;
    static int GenLine2F1;
    static int GenLine2Extend;
    static int GenLine2F2;
    static int GenLine2F3;
    static int GenLine2F4;
    static int GenLine2SenteLow;
    static int GenLine2SenteHigh;
    static int GenTigerLessEfficient;
    static int GenExtendSingleStone;
    static int GenExtendStrongFriendly;
    static int GenExtendStrongFriendlyNear;
    static int GenExtendOppBlock;
    static int GenContactStrong;
    static int GenContactSingle;
    static int GenTerrBoundReducer;
    static int GenSolidLinkFactor;
    static int GenSolidLinkWeak;
    static int GenPotentialCut;
    static int GenBreakOutReducer;
    static int GenTerrBoundKeimaReducer;
    static int END_SHAPE;
};

// Call it once, before any shape is generated: until then the members above are all zero and the
// motives have no registered names. A result of false means that a motive, a weight or the block
// itself was refused.
bool InitGenShape();
