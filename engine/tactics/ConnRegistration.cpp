// The connection motives and the CONNECT weight block.
#include "engine/tactics/ConnRegistration.h"

#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"

int ConnWeights::START_CONNECT = 0;
int ConnWeights::ConnUsePNSearch = 0;
int ConnWeights::ConnMinGenValue = 0;
int ConnWeights::ConnKoThreatMove = 0;
int ConnWeights::ConnSharedLib = 0;
int ConnWeights::ConnShortestPath = 0;
int ConnWeights::ConnEscMoveFactor = 0;
int ConnWeights::ConnCaptMoveFactor = 0;
int ConnWeights::ConnCaptDivFactor = 0;
int ConnWeights::ConnCaptEscNotAdj = 0;
int ConnWeights::ConnCaptAdjFactor = 0;
int ConnWeights::ConnEscShortestPath = 0;
int ConnWeights::ConnCutShortestPath = 0;
int ConnWeights::ConnShortest1 = 0;
int ConnWeights::ConnShortestDiv = 0;
int ConnWeights::ConnEmptyBonus0 = 0;
int ConnWeights::ConnOwnBonus0 = 0;
int ConnWeights::ConnOppBonus0 = 0;
int ConnWeights::ConnLineBonus1 = 0;
int ConnWeights::ConnPNWidth = 0;
int ConnWeights::ConnPNDepth = 0;
int ConnWeights::ConnDNDepth = 0;
int ConnWeights::ConnPNGen0 = 0;
int ConnWeights::END_CONNECT = 0;

namespace {

struct WeightEntry
{
    int* index; // null: a member of a run, read by the run's first index plus its number
    const char* name;
    double value;
};

int g_unnamed = 0;

const WeightEntry WEIGHTS[] = {
    {&ConnWeights::ConnUsePNSearch, "ConnUsePNSearch", 0.01},
    {&ConnWeights::ConnMinGenValue, "ConnMinGenValue", 0.5},
    {&ConnWeights::ConnKoThreatMove, "ConnKoThreatMove", 0.55},
    {&ConnWeights::ConnSharedLib, "ConnSharedLib", 1.0},
    {&ConnWeights::ConnShortestPath, "ConnShortestPath", 0.92},
    {&ConnWeights::ConnEscMoveFactor, "ConnEscMoveFactor", 0.37},
    {&ConnWeights::ConnCaptMoveFactor, "ConnCaptMoveFactor", 0.89},
    {&ConnWeights::ConnCaptDivFactor, "ConnCaptDivFactor", 0.37},
    {&ConnWeights::ConnCaptEscNotAdj, "ConnCaptEscNotAdj", 0.52},
    {&ConnWeights::ConnCaptAdjFactor, "ConnCaptAdjFactor", 1.0},
    {&ConnWeights::ConnEscShortestPath, "ConnEscShortestPath", 0.6},
    {&ConnWeights::ConnCutShortestPath, "ConnCutShortestPath", 0.64},
    {&ConnWeights::ConnShortest1, "ConnShortest1", 0.93},
    {nullptr, "ConnShortest2", 0.3},
    {nullptr, "ConnShortest3", 0.06},
    {nullptr, "ConnShortest4", 0.46},
    {nullptr, "ConnShortest5", 0.42},
    {&ConnWeights::ConnShortestDiv, "ConnShortestDiv", 0.88},
    {&ConnWeights::ConnEmptyBonus0, "ConnEmptyBonus0", 0.28},
    {nullptr, "ConnEmptyBonus1", 0.24},
    {nullptr, "ConnEmptyBonus2", 0.02},
    {nullptr, "ConnEmptyBonus3", 0.07},
    {nullptr, "ConnEmptyBonus4", 0.0},
    {&ConnWeights::ConnOwnBonus0, "ConnOwnBonus0", 0.23},
    {nullptr, "ConnOwnBonus1", 0.22},
    {nullptr, "ConnOwnBonus2", 0.1},
    {nullptr, "ConnOwnBonus3", 0.26},
    {nullptr, "ConnOwnBonus4", 0.39},
    {&ConnWeights::ConnOppBonus0, "ConnOppBonus0", 0.18},
    {nullptr, "ConnOppBonus1", 0.12},
    {nullptr, "ConnOppBonus2", 0.95},
    {nullptr, "ConnOppBonus3", 0.55},
    {nullptr, "ConnOppBonus4", 0.3},
    {&ConnWeights::ConnLineBonus1, "ConnLineBonus1", 0.52},
    {nullptr, "ConnLineBonus2", 0.62},
    {nullptr, "ConnLineBonus3", 0.22},
    {nullptr, "ConnLineBonus4", 0.0},
    {&ConnWeights::ConnPNWidth, "ConnPNWidth", 0.8},
    {&ConnWeights::ConnPNDepth, "ConnPNDepth", 0.09},
    {&ConnWeights::ConnDNDepth, "ConnDNDepth", 0.24},
    {&ConnWeights::ConnPNGen0, "ConnPNGen0", 0.44},
    {nullptr, "ConnPNGen1", 0.42},
    {nullptr, "ConnPNGen2", 0.47},
    {nullptr, "ConnPNGen3", 0.25},
    {nullptr, "ConnPNGen4", 0.4},
    {nullptr, "ConnPNGen5", 0.82},
    {nullptr, "ConnPNGen6", 0.65},
    {nullptr, "ConnPNGen7", 1.0},
    {nullptr, "ConnPNGen8", 1.0},
};

struct MotiveEntry
{
    int id;
    const char16_t* name;
};

// 258 is registered before 257.
const MotiveEntry MOTIVES[] = {
    {motive::Connect, u"Connect"},
    {motive::ConnSharedLiberty, u"ConnSharedLiberty"},
    {motive::ConnPassIfNoMove, u"ConnPassIfNoMove"},
    {motive::ConnRescueAtari, u"ConnRescueAtari"},
    {motive::ConnShortestPath1, u"ConnShortestPath1"},
    {motive::ConnShortestPath1 + 1, u"ConnShortestPath2"},
    {motive::ConnShortestPath1 + 2, u"ConnShortestPath3"},
    {motive::ConnShortestPath1 + 3, u"ConnShortestPath4"},
    {motive::ConnShortestPath1 + 4, u"ConnShortestPath5"},
    {motive::ConnShortestPath1 + 5, u"ConnShortestPath6"},
    {motive::ConnShortestPath7, u"ConnShortestPath7"},
};

} // namespace

bool InitConnection()
{
    for (const MotiveEntry& entry : MOTIVES)
        if (!RegisterMotive(entry.id, entry.name))
            return false;
    if (!StartWeightBlock(ConnWeights::START_CONNECT, "CONNECT"))
        return false;
    for (const WeightEntry& entry : WEIGHTS)
    {
        int& index = entry.index ? *entry.index : g_unnamed;
        if (!RegisterWeight(index, entry.name, entry.value))
            return false;
    }
    return EndWeightBlock(ConnWeights::END_CONNECT, "CONNECT");
}
