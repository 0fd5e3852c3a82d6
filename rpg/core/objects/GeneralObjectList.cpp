/*
 * Hands out one shared object list, built on the first call.
 */
#include "rpg/core/objects/GeneralObjectList.h"

CNamedResourceList<CObject>& GetGeneralObjectList()
{
    static CNamedResourceList<CObject> list("txt", nullptr);
    return list;
}
