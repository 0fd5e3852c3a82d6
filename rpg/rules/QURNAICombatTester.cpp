/*
 * Registers the combat tester AI class, which adds no properties to its parent.
 */
#include "rpg/rules/QURNAICombatTester.h"

IMPLEMENT_CLASS_INFO(CQURNAICombatTester, CLayerPartAI, 1.0f)

void CQURNAICombatTester::RegisterProperties(CClassInfo&) {}
