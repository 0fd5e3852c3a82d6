/*
 * Registers the quest game type under CGameType, adding no properties.
 */
#include "rpg/session/gametypes/QurnQuestGameType.h"

IMPLEMENT_CLASS_INFO(CQurnQuestGameType, CGameType, 0.0f)

void CQurnQuestGameType::RegisterProperties(CClassInfo&) {}
