// The connection module's motives and its CONNECT block of named weights, registered once at
// start-up (InitConnection) in the module's slot of the engine's registration order.
#pragma once

namespace motive
{
// Family 4: the connection motives.
enum : int
{
    Connect = 256,
    ConnPassIfNoMove,  // the pass of a node without other candidates
    ConnSharedLiberty, // a liberty shared by two target blocks
    ConnRescueAtari,
    ConnShortestPath1, // a move on the first visited layer of the shortest path; + k - 1 for layer k
    ConnShortestPath7 = ConnShortestPath1 + 6,
};
}

// The CONNECT block; each member holds its weight's index. The runs read by a number (path
// layers, neighbour counts, lines, sibling ranks) are consecutive.
struct ConnWeights
{
    static int START_CONNECT;
    static int ConnUsePNSearch;
    static int ConnMinGenValue;
    static int ConnKoThreatMove;
    static int ConnSharedLib;
    static int ConnShortestPath;
    static int ConnEscMoveFactor;
    static int ConnCaptMoveFactor;
    static int ConnCaptDivFactor;
    static int ConnCaptEscNotAdj;
    static int ConnCaptAdjFactor;
    static int ConnEscShortestPath;
    static int ConnCutShortestPath;
    static int ConnShortest1; // to ConnShortest5, then ConnShortestDiv
    static int ConnShortestDiv;
    static int ConnEmptyBonus0; // to ConnEmptyBonus4
    static int ConnOwnBonus0;   // to ConnOwnBonus4
    static int ConnOppBonus0;   // to ConnOppBonus4
    static int ConnLineBonus1;  // to ConnLineBonus4
    static int ConnPNWidth;
    static int ConnPNDepth;
    static int ConnDNDepth;
    static int ConnPNGen0; // to ConnPNGen8
    static int END_CONNECT;
};

bool InitConnection();
