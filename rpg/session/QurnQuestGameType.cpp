/*
 * Sets up the game type's class info; it adds no properties.
 */
#include "rpg/session/QurnQuestGameType.h"

IMPLEMENT_CLASS_INFO(CQurnQuestGameType, CGameType, 1.0f)

void CQurnQuestGameType::RegisterProperties(CClassInfo&) {}
