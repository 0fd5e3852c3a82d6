#include "rpg/world/LayerHolder.h"

namespace {

double g_GameTime = 0.0;
CFont* g_pDefaultFont = nullptr;

}  // namespace

double CLayerHolder::GetGameTime() { return g_GameTime; }

void CLayerHolder::SetGameTime(double seconds) { g_GameTime = seconds; }

CFont* CLayerHolder::GetDefaultFont() { return g_pDefaultFont; }

void CLayerHolder::SetDefaultFont(CFont* font) { g_pDefaultFont = font; }
