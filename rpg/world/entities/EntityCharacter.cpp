#include "rpg/world/entities/EntityCharacter.h"

#include "rpg/ai/base/AIBase.h"

IMPLEMENT_CLASS_INFO(CEntityCharacter, CEntityMovable, 1.0f)

void CEntityCharacter::RegisterProperties(CClassInfo&) {}

void CEntityCharacter::OnMapChanged(CLayer* map)
{
    for (std::uint32_t i = 0; i < GetAICount(); ++i)
        if (CAIBase* ai = GetAI(i)) ai->OnMapChanged(this, map);
}
