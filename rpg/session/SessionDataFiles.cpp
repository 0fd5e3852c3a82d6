/*
 * Hooks the session's file rules into the core at static initialisation. An object's dynamic type
 * decides its file name and whether it is map saved data; a handler returns false for types it
 * does not know.
 */
#include "rpg/session/SessionDataFiles.h"

#include "rpg/core/objects/Describer.h"
#include "rpg/core/objects/StaticInitializer.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/rules/Rules.h"

namespace {

bool NeverDecides(CObject*, bool&) { return false; }

const CStaticInitializer s_Hooks([] {
    RegisterFileNameDescriber(&GetSessionDataFileName);
    RegisterSaveHandler(&IsMapSavedData);
    RegisterExistenceChecker(&NeverDecides);
});

}  // namespace

bool GetSessionDataFileName(CObject* object, CStr& path)
{
    if (dynamic_cast<CLayerSaveData*>(object)) {
        // Without a session the path stays empty, yet the answer is still true.
        path = "";
        if (CLayerHolder* session = CLayerHolder::GetSession()) session->GetCurrentMapFilePath(path);
        return true;
    }
    if (dynamic_cast<CRules*>(object)) {
        path = "Rules.txt";
        return true;
    }
    return false;
}

bool IsMapSavedData(CObject* object, bool& flag)
{
    if (!dynamic_cast<CLayerSaveData*>(object)) return false;
    flag = true;
    return true;
}
