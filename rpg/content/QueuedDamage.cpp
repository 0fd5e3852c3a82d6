/*
 * Registers the class and adds no properties for its fields.
 */
#include "rpg/content/QueuedDamage.h"

IMPLEMENT_CLASS_INFO(CQueuedDamage, CObject, 1.0f)

void CQueuedDamage::RegisterProperties(CClassInfo&) {}
