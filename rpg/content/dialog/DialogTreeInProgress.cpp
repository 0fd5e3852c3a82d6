/*
 * Stores a conversation on a map part as a dynamic property, together with a flag for the speaking
 * part. RegisterProperties creates both properties, attaches them to CLayerPart and keeps pointers
 * to them, which the free functions below use as keys. A part without a stored value reads as
 * having no conversation or as not talking.
 */
#include "rpg/content/dialog/DialogTreeInProgress.h"

#include "rpg/content/dialog/DialogTree.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <limits>

namespace {

// Both pointers are null until RegisterProperties has run, so each accessor below asks for the
// class info before it dereferences one.
const CObjectPointerProperty* g_pInProgress = nullptr;  // "Dialog Tree In Progress" of layer parts
const CBoolProperty*          g_pNpcTalking = nullptr;  // "NPC Dialog In Progress" of layer parts

}  // namespace

IMPLEMENT_CLASS_INFO(CDialogTreeInProgress, CObject, 1.0f)

void CDialogTreeInProgress::RegisterProperties(CClassInfo& info)
{
    using C = CDialogTreeInProgress;
    constexpr float kHuge = std::numeric_limits<float>::max();
    info.AddProperty(new CVirtualArrayItemProperty("Dialog Tree File", MemberOffset(&C::m_nTree), 4, 1,
                                                   &GetDialogTreeList(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("TimeConversationStarted", MemberOffset(&C::m_fTimeStarted), 4, 1, 0.0f,
                                        nullptr, -kHuge, kHuge));
    info.AddProperty(new CStringProperty("Node ID", MemberOffset(&C::m_NodeID), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CPartReferenceProperty("NPC Speaking to player", MemberOffset(&C::m_Speaker), 1,
                                                CLayerPart::GetStaticClassInfo()));

    // The offset is 0 because the value lies in the part's dynamic storage and not at a fixed
    // place in the object.
    auto* inProgress = new CObjectPointerProperty("Dialog Tree In Progress", 0, sizeof(CObject*), 1, &info, &info,
                                                  nullptr);
    inProgress->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
    g_pInProgress = inProgress;
    auto* talking = new CBoolProperty("NPC Dialog In Progress", 0, 1, 1, false, nullptr);
    talking->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
    g_pNpcTalking = talking;
}

// Leaves the offered replies as they were: a fresh object has mask 0, a reused one keeps its old
// mask until SetOfferedReplies is called.
void CDialogTreeInProgress::Set(std::uint32_t tree, float startTime, const CStr& nodeID, CLayerPart* speaker)
{
    m_nTree = tree;
    m_fTimeStarted = startTime;
    m_NodeID = nodeID;
    m_Speaker.Set(speaker);
}

CDialogTreeInProgress* GetDialogInProgress(const CLayerPart* part)
{
    CDialogTreeInProgress::GetStaticClassInfo();
    const void* value = part ? part->GetDynamicValue(*g_pInProgress) : nullptr;
    // The slot holds a CObject*, so it is read as that type first and only then cast down.
    return value ? static_cast<CDialogTreeInProgress*>(*static_cast<CObject* const*>(value)) : nullptr;
}

void SetDialogInProgress(CLayerPart& part, CDialogTreeInProgress* conversation)
{
    CDialogTreeInProgress::GetStaticClassInfo();
    // Removal comes first because it deletes the old conversation; the new one must therefore not
    // be the object already held. With null the part ends up without a value.
    part.RemoveDynamicValue(*g_pInProgress);
    if (conversation) *static_cast<CObject**>(part.GetOrCreateDynamicValue(*g_pInProgress)) = conversation;
}

CDialogTreeInProgress* DetachDialogInProgress(CLayerPart& part)
{
    CDialogTreeInProgress* conversation = GetDialogInProgress(&part);
    if (!conversation) return nullptr;
    *static_cast<CObject**>(part.GetDynamicValue(*g_pInProgress)) = nullptr;
    // The slot was set to null just before, so the removal finds no object to delete and the
    // caller now owns the conversation.
    part.RemoveDynamicValue(*g_pInProgress);
    return conversation;
}

bool IsNpcInDialog(const CLayerPart* part)
{
    CDialogTreeInProgress::GetStaticClassInfo();
    const void* value = part ? part->GetDynamicValue(*g_pNpcTalking) : nullptr;
    return value && *static_cast<const std::uint8_t*>(value) != 0;
}

// Passing false stores a 0 and does not remove the value; IsNpcInDialog reads both cases alike.
void SetNpcInDialog(CLayerPart& part, bool talking)
{
    CDialogTreeInProgress::GetStaticClassInfo();
    *static_cast<std::uint8_t*>(part.GetOrCreateDynamicValue(*g_pNpcTalking)) = talking ? 1 : 0;
}
