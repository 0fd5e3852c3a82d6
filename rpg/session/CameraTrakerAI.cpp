/*
 * Registers the class as a CLayerPartAI with no properties of its own.
 */
#include "rpg/session/CameraTrakerAI.h"

IMPLEMENT_CLASS_INFO(CCameraTrakerAI, CLayerPartAI, 1.0f)

void CCameraTrakerAI::RegisterProperties(CClassInfo&) {}
