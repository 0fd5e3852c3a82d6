/*
 * Asks the running session for a restart as soon as the behaviour begins; without a session
 * nothing happens, and Begin returns true either way.
 */
#include "rpg/session/EntityBehaviorRestartMap.h"

#include "rpg/session/KivLayerHolder.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorRestartMap, CEntityBehavior, 1.0f)

void CEntityBehaviorRestartMap::RegisterProperties(CClassInfo&) {}

bool CEntityBehaviorRestartMap::Begin(CEntityAnimated*)
{
    if (CKivLayerHolder* game = CKivLayerHolder::GetKivSession()) game->RequestRestart();
    return true;
}
