#pragma once
// DrawAutoMap: the automap of the map the local player is on, composed in a work frame of
// "AutoMap Size" (made again at the screen's depth whenever that size changes) and drawn into a
// target at "AutoMap Opacity": the map's automap picture, the fog of war over it (when the map's
// terrain has fog of war), the outline of the local player's view in "AutoMap Screen Color" and a
// 3 by 3 dot for each row of the client's player list in its colour of "Player List Display
// Options" (the default colour past the end of "Player Colors").
//
// Nothing is drawn without a game session or a current map. The transform between map and automap
// coordinates is the map's own (CLayer::MapRectToAutoMap).
//
// Contract: the work frame lives until the program ends. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrameInterface;
class CLayer;
class CPlasmaTileMap;

void DrawAutoMap(CFrameInterface& target, std::int32_t x, std::int32_t y);

// The fog pass over an automap picture of the map: every 64 by 64 cell of the terrain that meets
// the map's automap area, in automap coordinates, shaded by its four corner fog levels (a cell
// hidden at every corner becomes black, one clear at every corner stays as it is). With
// `testPattern` (the Shift keys held) the levels are a diagonal ramp instead.
void ShadeAutoMapFog(CFrameInterface& autoMap, CLayer& map, const CPlasmaTileMap& terrain, bool testPattern);
