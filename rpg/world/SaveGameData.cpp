/*
 * Reaches the saved-game data through the current session, so the result is null when no session
 * exists.
 */
#include "rpg/world/SaveGameData.h"

#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(CSaveGameData, CObject, 0.0f)

void CSaveGameData::RegisterProperties(CClassInfo&) {}

CSaveGameData* CSaveGameData::GetInstance()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetSaveGameData() : nullptr;
}
