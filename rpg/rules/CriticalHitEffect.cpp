/*
 * Holds the one shared list of critical-hit effects, built on first call; the class registers no
 * properties.
 */
#include "rpg/rules/CriticalHitEffect.h"

IMPLEMENT_CLASS_INFO(CCriticalHitEffect, CObject, 1.0f)

void CCriticalHitEffect::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CCriticalHitEffect>& GetCriticalHitList()
{
    static CNamedResourceList<CCriticalHitEffect> list("CriticalHit", nullptr);
    return list;
}
