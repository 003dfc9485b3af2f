// The life, capturing-race and escape motives and weight blocks.
#include "engine/tactics/ReadingRegistration.h"

#include <initializer_list>
#include <utility>

#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"

// Zero is just the static start value. InitLife hands these ints by reference or address to the
// registration calls, while the weights themselves, such as 0.05 for LifeMinGenValue, stand as
// doubles in its table. A new weight therefore needs a declaration, a definition here and a table
// entry between START_LIFE and END_LIFE.
int LifeWeights::START_LIFE = 0;
int LifeWeights::LifeMinGenValue = 0;
int LifeWeights::LifeGenKoThreat = 0;
int LifeWeights::LifeGenPassMove = 0;
int LifeWeights::LifeGenConnectBlock = 0;
int LifeWeights::LifeGenProtectedLib = 0;
int LifeWeights::LifeEscMoveFactor = 0;
int LifeWeights::LifeCaptMoveFactor = 0;
int LifeWeights::LifeMakeEyeAtEye = 0;
int LifeWeights::LifeRemoveEyeAtEye = 0;
int LifeWeights::END_LIFE = 0;

// The nineteen ints between the two block marks follow the order of the table in
// RegisterSemeaiParams. Until that hook has run they hold 0, so a search must not use them before
// start-up is done.
int SemeaiWeights::START_SEMEAI = 0;
int SemeaiWeights::SemeaiMinGenValue = 0;
int SemeaiWeights::SemeaiKoThreatMove = 0;
int SemeaiWeights::SemeaiSharedLib = 0;
int SemeaiWeights::SemeaiOwnLib = 0;
int SemeaiWeights::SemeaiOppLib = 0;
int SemeaiWeights::SemeaiPlainSharedLib = 0;
int SemeaiWeights::SemeaiPlainOwnLib = 0;
int SemeaiWeights::SemeaiPlainOppLib = 0;
int SemeaiWeights::SemeaiConnectSafe = 0;
int SemeaiWeights::SemeaiUnknown = 0;
int SemeaiWeights::SemeaiOwnCaptureBonus = 0;
int SemeaiWeights::SemeaiOppCaptureBonus = 0;
int SemeaiWeights::SemeaiPNWidth = 0;
int SemeaiWeights::SemeaiPNDepth = 0;
int SemeaiWeights::SemeaiDNDepth = 0;
int SemeaiWeights::SemeaiAvoidKoBonus = 0;
int SemeaiWeights::SemeaiApproachFactor = 0;
int SemeaiWeights::SemeaiApproachValue1 = 0;
int SemeaiWeights::SemeaiApproachValue2 = 0;
int SemeaiWeights::END_SEMEAI = 0;

// There are fewer weights than motives here: EscapeKosumi and EscapeKeima, for instance, have a
// motive number but no weight of their own.
int EscapeWeights::START_ESCAPE = 0;
int EscapeWeights::EscapeMinGenValue = 0;
int EscapeWeights::EscapeIkkentobi = 0;
int EscapeWeights::EscapeExtendLib = 0;
int EscapeWeights::EscapeContain = 0;
int EscapeWeights::EscapePNWidth = 0;
int EscapeWeights::EscapePNDepth = 0;
int EscapeWeights::EscapeDNDepth = 0;
int EscapeWeights::END_ESCAPE = 0;

namespace {

// One table row. Elements of an initializer_list are const, so the row carries a pointer to the
// int; the target stays writable although the row is not.
struct WeightEntry
{
    // Points at a static member, so it stays valid after the temporary table is gone.
    int* index;
    const char* name;
    double value;
};

using MotiveEntry = std::pair<int, const char16_t*>;

// Runs one module's registration in a fixed order: motives, block start, weights, block end. The
// first refusal ends it with false, and what was registered before that point is not taken back
// here.
bool RegisterModule(std::initializer_list<MotiveEntry> motives, const char* block, int& start,
                    std::initializer_list<WeightEntry> weights, int& end)
{
    // Motives go first so that a refused motive, such as one registered by an earlier call, ends
    // the function before a weight block is opened.
    for (const MotiveEntry& m : motives)
        if (!RegisterMotive(m.first, m.second))
            return false;
    // The weights below have to fall between this call and EndWeightBlock, which get the same
    // block name.
    if (!StartWeightBlock(start, block))
        return false;
    // List order is registration order, so moving a row in a table changes the order in which the
    // weights are registered.
    for (const WeightEntry& w : weights)
        if (!RegisterWeight(*w.index, w.name, w.value))
            return false;
    return EndWeightBlock(end, block);
}

} // namespace

bool InitLife()
{
    using W = LifeWeights;
    // The motive numbers are written out and must agree with the enum in the header. They start at
    // the family number times 64: 6 * 64 = 384 for this module.
    return RegisterModule(
        {{384, u"Life & Death"}, {385, u"MakeEye"}, {386, u"RemoveEye"}, {387, u"CaptureForEye"},
         {388, u"ConnectLife"}, {389, u"ProtectedLiberty"}},
        "LIFE", W::START_LIFE,
        {{&W::LifeMinGenValue, "LifeMinGenValue", 0.05},
         {&W::LifeGenKoThreat, "LifeGenKoThreat", 0.25},
         {&W::LifeGenPassMove, "LifeGenPassMove", 0.03},
         {&W::LifeGenConnectBlock, "LifeGenConnectBlock", 0.5},
         {&W::LifeGenProtectedLib, "LifeGenProtectedLib", 0.4},
         {&W::LifeEscMoveFactor, "LifeEscMoveFactor", 0.15},
         {&W::LifeCaptMoveFactor, "LifeCaptMoveFactor", 0.15},
         {&W::LifeMakeEyeAtEye, "LifeMakeEyeAtEye", 0.09},
         {&W::LifeRemoveEyeAtEye, "LifeRemoveEyeAtEye", 0.16}},
        W::END_LIFE);
}

// Starts at 13 * 64 = 832. Since each row carries its own number, the list may leave numeric
// order: 843 is also registered ahead of 842.
bool RegisterSemeaiParams()
{
    using W = SemeaiWeights;
    // The shared-liberty motive was named before the pass motive; the table keeps that order.
    return RegisterModule(
        {{832, u"Semeai"}, {834, u"SemeaiSharedLiberty"}, {833, u"SemeaiPassIfNoMove"},
         {835, u"SemeaiOwnLiberty"}, {836, u"SemeaiOppLiberty"}, {837, u"SemeaiPlainSharedLib"},
         {838, u"SemeaiPlainOwnLib"}, {839, u"SemeaiPlainOppLib"}, {840, u"SemeaiConnectSafe"},
         {841, u"SemeaiUnknown"}, {843, u"SemeaiApproachAtari"}, {842, u"SemeaiApproachCapt"}},
        "SEMEAI", W::START_SEMEAI,
        {{&W::SemeaiMinGenValue, "SemeaiMinGenValue", 0.01},
         {&W::SemeaiKoThreatMove, "SemeaiKoThreatMove", 0.8},
         {&W::SemeaiSharedLib, "SemeaiSharedLib", 0.72},
         {&W::SemeaiOwnLib, "SemeaiOwnLib", 0.55},
         {&W::SemeaiOppLib, "SemeaiOppLib", 0.65},
         {&W::SemeaiPlainSharedLib, "SemeaiPlainSharedLib", 0.7},
         {&W::SemeaiPlainOwnLib, "SemeaiPlainOwnLib", 0.0},
         {&W::SemeaiPlainOppLib, "SemeaiPlainOppLib", 0.85},
         {&W::SemeaiConnectSafe, "SemeaiConnectSafe", 0.9},
         {&W::SemeaiUnknown, "SemeaiUnknown", 0.64},
         {&W::SemeaiOwnCaptureBonus, "SemeaiOwnCaptureBonus", 0.5},
         {&W::SemeaiOppCaptureBonus, "SemeaiOppCaptureBonus", 0.5},
         {&W::SemeaiPNWidth, "SemeaiPNWidth", 0.76},
         {&W::SemeaiPNDepth, "SemeaiPNDepth", 0.23},
         {&W::SemeaiDNDepth, "SemeaiDNDepth", 0.89},
         {&W::SemeaiAvoidKoBonus, "SemeaiAvoidKoBonus", 0.0},
         {&W::SemeaiApproachFactor, "SemeaiApproachFactor", 0.49},
         {&W::SemeaiApproachValue1, "SemeaiApproachValue1", 0.88},
         {&W::SemeaiApproachValue2, "SemeaiApproachValue2", 0.65}},
        W::END_SEMEAI);
}

bool InitEscape()
{
    using W = EscapeWeights;
    // Starts at 14 * 64 = 896. The eight motives run in enum order without a gap, up to 903.
    return RegisterModule(
        {{896, u"Escape"}, {897, u"EscapePassIfNoMove"}, {898, u"EscapeIkkentobi"}, {899, u"EscapeExtendLib"},
         {900, u"EscapeKosumi"}, {901, u"EscapeKeima"}, {902, u"EscapeContain"}, {903, u"EscapeUnknown"}},
        "ESCAPE", W::START_ESCAPE,
        {{&W::EscapeMinGenValue, "EscapeMinGenValue", 0.0},
         {&W::EscapeIkkentobi, "EscapeIkkentobi", 0.5},
         {&W::EscapeExtendLib, "EscapeExtendLib", 0.5},
         {&W::EscapeContain, "EscapeContain", 0.5},
         {&W::EscapePNWidth, "EscapePNWidth", 0.76},
         {&W::EscapePNDepth, "EscapePNDepth", 0.23},
         {&W::EscapeDNDepth, "EscapeDNDepth", 0.89}},
        W::END_ESCAPE);
}
