/*
 * Registers the surface type class and provides its shared list, built on the first request.
 */
#include "rpg/world/SurfaceType.h"

IMPLEMENT_CLASS_INFO(CSurfaceType, CObject, 1.0f)

void CSurfaceType::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CSurfaceType>& GetSurfaceTypeList()
{
    static CNamedResourceList<CSurfaceType> list("txt", nullptr);
    return list;
}
