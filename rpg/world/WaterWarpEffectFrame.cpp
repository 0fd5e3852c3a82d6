/*
 * Registers the water warp class, which adds no properties, and provides the shared list of warps,
 * built on first use.
 */
#include "rpg/world/WaterWarpEffectFrame.h"

IMPLEMENT_CLASS_INFO(CWaterWarpEffectFrame, CObject, 1.0f)

void CWaterWarpEffectFrame::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CWaterWarpEffectFrame>& GetWaterWarpList()
{
    static CNamedResourceList<CWaterWarpEffectFrame> list("WaterWarpEffectFrame", nullptr);
    return list;
}
