/*
 * Draws nothing and leaves the caller's graph pointer as it is.
 */
#include "rpg/session/NetTrafficGraph.h"

void UpdateTrafficGraphs(CFrameInterface&, CNetTrafficGraph*&) {}
