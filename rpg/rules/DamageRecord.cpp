/*
 * Leaves the hit's total as it is, whatever modifier is passed.
 */
#include "rpg/rules/DamageRecord.h"

void CDamageRecord::ApplyModifier(CObject*) {}
