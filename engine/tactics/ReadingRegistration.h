// The vocabulary of the escape, life-and-death and capturing-race searches: their motives
// (life 384 to 389, race 832 to 843, escape 896 to 903) and their named weight blocks LIFE,
// SEMEAI and ESCAPE, each registered by its module's start-up hook.
#pragma once

namespace motive
{
// Family 6: life and death, registered by InitLife.
enum : int
{
    LifeAndDeath = 384,
    MakeEye,
    RemoveEye,
    CaptureForEye,
    ConnectLife,
    ProtectedLiberty,
};
// Family 13: capturing races, registered by RegisterSemeaiParams.
enum : int
{
    Semeai = 832,
    SemeaiPassIfNoMove,
    SemeaiSharedLiberty,
    SemeaiOwnLiberty,
    SemeaiOppLiberty,
    SemeaiPlainSharedLib,
    SemeaiPlainOwnLib,
    SemeaiPlainOppLib,
    SemeaiConnectSafe,
    SemeaiUnknown,
    SemeaiApproachCapt,
    SemeaiApproachAtari,
};
// Family 14: escaping, registered by InitEscape.
enum : int
{
    Escape = 896,
    EscapePassIfNoMove,
    EscapeIkkentobi,
    EscapeExtendLib,
    EscapeKosumi,
    EscapeKeima,
    EscapeContain,
    EscapeUnknown,
};
}

struct LifeWeights
{
    static int START_LIFE;
    static int LifeMinGenValue;
    static int LifeGenKoThreat;
    static int LifeGenPassMove;
    static int LifeGenConnectBlock;
    static int LifeGenProtectedLib;
    static int LifeEscMoveFactor;
    static int LifeCaptMoveFactor;
    static int LifeMakeEyeAtEye;
    static int LifeRemoveEyeAtEye;
    static int END_LIFE;
};

struct SemeaiWeights
{
    static int START_SEMEAI;
    static int SemeaiMinGenValue;
    static int SemeaiKoThreatMove;
    static int SemeaiSharedLib;
    static int SemeaiOwnLib;
    static int SemeaiOppLib;
    static int SemeaiPlainSharedLib;
    static int SemeaiPlainOwnLib;
    static int SemeaiPlainOppLib;
    static int SemeaiConnectSafe;
    static int SemeaiUnknown;
    static int SemeaiOwnCaptureBonus;
    static int SemeaiOppCaptureBonus;
    static int SemeaiPNWidth;
    static int SemeaiPNDepth;
    static int SemeaiDNDepth;
    static int SemeaiAvoidKoBonus;
    static int SemeaiApproachFactor;
    static int SemeaiApproachValue1;
    static int SemeaiApproachValue2;
    static int END_SEMEAI;
};

struct EscapeWeights
{
    static int START_ESCAPE;
    static int EscapeMinGenValue;
    static int EscapeIkkentobi;
    static int EscapeExtendLib;
    static int EscapeContain;
    static int EscapePNWidth;
    static int EscapePNDepth;
    static int EscapeDNDepth;
    static int END_ESCAPE;
};

// Start-up hooks: motives first, then the weight block; true on success. A second call is
// refused and changes nothing.
bool InitLife();
bool RegisterSemeaiParams();
bool InitEscape();
