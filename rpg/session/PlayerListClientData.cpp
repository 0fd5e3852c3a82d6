#include "rpg/session/PlayerListClientData.h"

IMPLEMENT_CLASS_INFO(CPlayerListClientData, CObject, 1.0f)

void CPlayerListClientData::RegisterProperties(CClassInfo&) {}

void CPlayerListClientData::Fill() {}
