/*
 * Builds the properties that script AIs share and holds the helpers that run an action for a part,
 * report completion and choose a profile for expressions. The property builders fix the accepted
 * class, so a sub-AI must be a CLayerPartAI and an action a CAction.
 */
#include "rpg/ai/base/control/ScriptAISupport.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/control/SendAIDoneMessage.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/parts/LayerPartMap.h"

CObjectPointerProperty* NewSubAIProperty(const char* name, std::uint32_t fieldOffset)
{
    return new CObjectPointerProperty(name, fieldOffset, sizeof(CObject*), 1, CLayerPartAI::GetStaticClassInfo(),
                                      nullptr, nullptr);
}

CArrayProperty* NewSubAIListProperty(std::uint32_t countOffset, std::uint32_t capacityOffset,
                                     std::uint32_t pointerOffset)
{
    // The element property has offset 0 because it describes one pointer from the start of its own
    // list entry, not from the start of the AI.
    auto* list = new CArrayProperty("AIs", countOffset, 16, capacityOffset, pointerOffset, pointerOffset, true,
                                    NewSubAIProperty("AI", 0), 1, nullptr);
    list->SetSecondaryName("m_AIList");
    return list;
}

CObjectPointerProperty* NewActionProperty(const char* name, std::uint32_t fieldOffset)
{
    return new CObjectPointerProperty(name, fieldOffset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr,
                                      nullptr);
}

CObjectPointerProperty* NewDoneActionProperty(std::uint32_t fieldOffset)
{
    // Unlike NewActionProperty, this passes a second class, the one created when the file names no
    // action.
    return new CObjectPointerProperty("Done Action", fieldOffset, sizeof(CObject*), 1, CAction::GetStaticClassInfo(),
                                      CSendAIDoneMessage::GetStaticClassInfo(), nullptr);
}

bool RunAIAction(CAIBase& ai, CAction*& action, CLayerPart* part)
{
    // The part is passed twice, as trigger part and as instigator; without a part the map is null
    // too.
    return ai.ExecuteActionAsTrigger(part ? GetLayerPartMap(part) : nullptr, action, part, part);
}

bool SendAIDone(CLayerPart* part)
{
    if (!part) return false;
    // The message lives on the stack for this one call, so a receiver must not keep its address.
    CAIDoneMessage done;
    return part->HandleMessage(&done);
}

CAICharacterProfile* GetExpressionContext(CLayerPart* part)
{
    // The first profile found wins: a part with its own profile never uses its creator's.
    if (CAICharacterProfile* own = CAICharacterProfile::GetFromLayerPart(part)) return own;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // Only animated entities have a creator to ask; for other parts the look-up gets null and the
    // local player's profile is the fallback.
    if (CAICharacterProfile* creator = CAICharacterProfile::GetFromLayerPart(entity ? entity->GetCreatedBy() : nullptr))
        return creator;
    return CAICharacterProfile::GetLocalPlayerProfile();
}
