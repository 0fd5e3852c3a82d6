/*
 * Keeps one program-wide list of surface types, built on first use and pointed at its folder by a
 * separate call.
 */
#include "rpg/world/textures/SurfaceType.h"

IMPLEMENT_CLASS_INFO(CSurfaceType, CObject, 1.0f)

void CSurfaceType::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CSurfaceType>& GetSurfaceTypeList()
{
    static CNamedResourceList<CSurfaceType> list("STY", "property");
    return list;
}

void SetUpSurfaceTypeList() { GetSurfaceTypeList().SetFolder("Surface Types", "Surface Types", 0); }
