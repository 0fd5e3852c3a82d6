#include "rpg/world/entities/EntityCharacter.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/properties/BoolProperty.h"

IMPLEMENT_CLASS_INFO(CEntityCharacter, CEntityMovable, 1.0f)

void CEntityCharacter::RegisterProperties(CClassInfo& info)
{
    // The attack behaviour's flag; only characters given a value carry one.
    (new CBoolProperty("WantsToContinueShooting", 0, 1, 1, false, nullptr))->AddAsDynamicProperty(&info, 1);
}

void CEntityCharacter::OnMapChanged(CLayer* map)
{
    for (std::uint32_t i = 0; i < GetAICount(); ++i)
        if (CAIBase* ai = GetAI(i)) ai->OnMapChanged(this, map);
}
