/*
 * Begin leaves a restart request with the session and returns true even when there is no session
 * to ask.
 */
#include "rpg/session/behaviors/EntityBehaviorRestartMap.h"

#include "rpg/session/holder/KivLayerHolder.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorRestartMap, CEntityBehavior, 1.0f)

void CEntityBehaviorRestartMap::RegisterProperties(CClassInfo&) {}

bool CEntityBehaviorRestartMap::Begin(CEntityAnimated*)
{
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession()) game->RequestRestart();
    return true;
}
