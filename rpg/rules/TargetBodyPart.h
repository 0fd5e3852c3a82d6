#pragma once
// CTargetBodyPart, the target body-part list and the critical-hit walk (least form)
//
// The parts of a body an attacker can aim at ("Torso", "Head" ...), each a text object file
// "<Name>.TargetBodyPart" in "Resources|Target Body Parts" holding its table of critical-hit
// chances. An attacker that chose no part aims at "Torso". Choosing a part and the rest of the
// targeting are not built yet; this least form offers the table and its walk. The rules
// subsystem completes it in place.
//
// Contract: a body part owns its rows. A roll whose body-part index is outside the list walks
// nothing. Main thread only.

#include "rpg/content/ProfileArray.h"
#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>

class CAICharacterProfile;
struct CriticalHitEffectRoll;

class CTargetBodyPart : public CObject {
    DECLARE_CLASS_INFO(CTargetBodyPart)

public:
    ~CTargetBodyPart() override;

    const TProfileArray<CObject*>& GetCriticalHits() const { return m_CriticalHits; }

private:
    TProfileArray<CObject*> m_CriticalHits;  // "Critical Hits", owned CCriticalHitEffectChance rows
};

CNamedResourceList<CTargetBodyPart>& GetTargetBodyPartList();

// The body part the attacker aims at: "Torso" (kNoIndex when the list lacks it; the look-up
// reports the missing name).
std::uint32_t GetTargetBodyPart(CAICharacterProfile* attacker);
// Logs "Critical Hit Dice Roll=<dice>" (kind 9) and applies every row of the roll's body part in
// order.
void RunBodyPartCriticalHits(CriticalHitEffectRoll& roll);
