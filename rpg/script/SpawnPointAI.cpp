/*
 * Registers a class without properties whose arrival hook ignores its arguments.
 */
#include "rpg/script/SpawnPointAI.h"

IMPLEMENT_CLASS_INFO(CSpawnPointAI, CLayerPartAI, 1.0f)

void CSpawnPointAI::RegisterProperties(CClassInfo&) {}

void CSpawnPointAI::OnArrived(CLayerPart*, CLayerPart*, std::int32_t) {}
