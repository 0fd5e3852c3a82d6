/*
 * Takes the AIs held by one named general object as patterns and attaches clones of them to a
 * character. AddPlayerAIs fetches the object through GetAIListToAddToPlayer and walks it with the
 * bounds-checked GetAt, so the object keeps its own AIs and can serve the next character as well.
 */
#include "rpg/ai/script/AIListToAddToPlayer.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CAIListToAddToPlayer, CObject, 1.0f)

void CAIListToAddToPlayer::RegisterProperties(CClassInfo& info)
{
    using C = CAIListToAddToPlayer;
    auto* list = new CArrayProperty("AI's To Add To Player", MemberOffset(&C::m_nAIs), 16, MemberOffset(&C::m_nCapacity),
                                    MemberOffset(&C::m_ppAIs), MemberOffset(&C::m_ppAIs), true,
                                    new CObjectPointerProperty("AI To Add To Player", 0, sizeof(CObject*), 1,
                                                               CAIBase::GetStaticClassInfo(), nullptr, nullptr),
                                    1, nullptr);
    list->SetSecondaryName("m_AIBaseArray");
    info.AddProperty(list);
}

CAIListToAddToPlayer* GetAIListToAddToPlayer()
{
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The index is compared with the count before use, so an index past the end becomes null
    // instead of a bad read. The class test then guards the static_cast against an object of
    // another class stored under this name.
    const std::uint32_t index = list.FindIndexByName("AI List To Add To Player", 0);
    CObject* object = index < list.GetCount() ? list.GetAt(index) : nullptr;
    return object && object->IsKindOf(CAIListToAddToPlayer::GetStaticClassInfo())
               ? static_cast<CAIListToAddToPlayer*>(object)
               : nullptr;
}

void AddPlayerAIs(CLayerPart& character)
{
    const CAIListToAddToPlayer* list = GetAIListToAddToPlayer();
    // The null test sits in the loop condition, so a missing object means no pass at all. Empty
    // slots are skipped too.
    for (std::uint32_t i = 0; list && i < list->GetCount(); ++i)
        if (CAIBase* ai = list->GetAt(i))
            if (CObject* clone = ai->Clone(0, 0)) character.AddAI(static_cast<CAIBase*>(clone));
}
