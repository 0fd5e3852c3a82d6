#include "rpg/world/LayerHolder.h"

namespace {

double g_GameTime = 0.0;

}  // namespace

double CLayerHolder::GetGameTime() { return g_GameTime; }

void CLayerHolder::SetGameTime(double seconds) { g_GameTime = seconds; }
