#pragma once
// CCriticalHitEffect and the critical-hit list (least form)
//
// The effects of critical hits (knocked down, crippled arm ...), each a text object file
// "<Name>.CriticalHit" in "Resources|Critical Hits". A character profile keeps the effects in
// force as indexes into this list; this least form offers the list and the class without its
// settings or effects. The rules subsystem completes both.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CCriticalHitEffect : public CObject {
    DECLARE_CLASS_INFO(CCriticalHitEffect)

public:
    ~CCriticalHitEffect() override { DestroyOwnFields(); }
};

CNamedResourceList<CCriticalHitEffect>& GetCriticalHitList();
