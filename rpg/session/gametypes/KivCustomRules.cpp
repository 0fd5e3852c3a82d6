/*
 * Registers the class under CCustomRules with an empty property list.
 */
#include "rpg/session/gametypes/KivCustomRules.h"

IMPLEMENT_CLASS_INFO(CKivCustomRules, CCustomRules, 1.0f)

void CKivCustomRules::RegisterProperties(CClassInfo&) {}
