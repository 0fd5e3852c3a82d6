/*
 * Builds the one shared list on first call, without cache extension.
 */
#include "rpg/core/objects/resources/GeneralObjectList.h"

CNamedResourceList<CObject>& GetGeneralObjectList()
{
    static CNamedResourceList<CObject> list("txt", nullptr);
    return list;
}
