/*
 * Turns selecting and deselecting into changes on a character: one behaviour runs its modifier
 * list with sign +1 and later -1, the other puts a cloned AI on the character's part and later
 * deletes it. The second holds only a handle to its clone; a map shared by all instances leads
 * from the handle to the pointer. Attach fills that entry, FindCopyOn checks it against the part's
 * AIs, and OnDeselected clears it.
 */
#include "rpg/rules/modifiers/CharacterModifierPlugIns.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/content/profile/FixSelectionMessage.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/modifiers/CharacterModifier.h"
#include "rpg/world/parts/LayerPart.h"

#include <unordered_map>

namespace {

// The attached copies by handle. A copy is only ever used after it is found among its part's
// AIs, so one that its part destroyed meanwhile is never touched.
std::unordered_map<std::uint32_t, CAIBase*>& AttachedCopies()
{
    // One map for the whole program, created on first use and not locked.
    static std::unordered_map<std::uint32_t, CAIBase*> copies;
    return copies;
}

std::uint32_t NextHandle()
{
    static std::uint32_t next = 0;
    // Zero means no copy, so the counter steps over it when it wraps: 4294967295 is followed by 1.
    if (++next == 0) ++next;
    return next;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CPlugInBehaviorModifyCharacterWhenSelected, CPlugInBehavior, 1.0f)

void CPlugInBehaviorModifyCharacterWhenSelected::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorModifyCharacterWhenSelected;
    info.AddProperty(new CStringProperty("Modifier Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "",
                                         nullptr));
    info.AddProperty(new CBoolProperty("Modification is permanent", MemberOffset(&C::m_bPermanent), 1, 1, false, nullptr));
    // The element class is CCharacterModifier, the type ApplyModifiers casts every entry to
    // without checking.
    info.AddProperty(new CArrayProperty(
        "Modifiers", MemberOffset(&C::m_nModifiers), 16, MemberOffset(&C::m_nModifiersAlloc),
        MemberOffset(&C::m_ppModifiers), MemberOffset(&C::m_ppModifiers), true,
        new CObjectPointerProperty("Modifier", 0, sizeof(CObject*), 0, CCharacterModifier::GetStaticClassInfo(),
                                   nullptr, nullptr),
        0, nullptr));
}

// The selected profile is both the context of the amount expressions and the target. Without a
// profile nothing happens.
void CPlugInBehaviorModifyCharacterWhenSelected::OnSelected(PlugInSelectionRecord& selection)
{
    if (selection.profile)
        ApplyModifiers(m_ppModifiers, m_nModifiers, selection.profile, *selection.profile, 1.0f,
                       m_Description.GetCString(), m_bPermanent != 0);
}

void CPlugInBehaviorModifyCharacterWhenSelected::OnDeselected(PlugInSelectionRecord& selection)
{
    // With the permanent flag set, this is itself a permanent change in the opposite direction.
    if (selection.profile)
        ApplyModifiers(m_ppModifiers, m_nModifiers, selection.profile, *selection.profile, -1.0f,
                       m_Description.GetCString(), m_bPermanent != 0);
}

IMPLEMENT_CLASS_INFO(CPlugInBehaviorAddAIWhenSelected, CPlugInBehavior, 1.0f)

void CPlugInBehaviorAddAIWhenSelected::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorAddAIWhenSelected;
    info.AddProperty(new CObjectPointerProperty("AI To Add", MemberOffset(&C::m_pAIToAdd), sizeof(CObject*), 1,
                                                CAIBase::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CEnumProperty("Debug/AI On Character", MemberOffset(&C::m_nAIOnCharacter), 4, 1, 0, nullptr,
                                       0, 0));
}

CAIBase* CPlugInBehaviorAddAIWhenSelected::FindCopyOn(CLayerPart* part) const
{
    const auto found = AttachedCopies().find(m_nAIOnCharacter);
    if (!part || m_nAIOnCharacter == 0 || found == AttachedCopies().end()) return nullptr;
    for (std::uint32_t i = 0; i < part->GetAICount(); ++i)
        if (part->GetAI(i) == found->second) return found->second;
    return nullptr;
}

void CPlugInBehaviorAddAIWhenSelected::Attach(CLayerPart* part)
{
    // The old handle is dropped before cloning, so every early return below leaves the behaviour
    // with no copy recorded. The earlier copy is not deleted here; it remains with the part it was
    // added to.
    AttachedCopies().erase(m_nAIOnCharacter);
    m_nAIOnCharacter = 0;
    auto* copy = m_pAIToAdd ? static_cast<CAIBase*>(m_pAIToAdd->Clone(0, 0)) : nullptr;
    if (!copy) return;
    if (!part) {
        delete copy;  // nowhere to attach it
        return;
    }
    m_nAIOnCharacter = NextHandle();
    AttachedCopies()[m_nAIOnCharacter] = copy;
    part->AddAI(copy);  // the part's from now on
}

void CPlugInBehaviorAddAIWhenSelected::OnSelected(PlugInSelectionRecord& selection) { Attach(selection.character); }

void CPlugInBehaviorAddAIWhenSelected::OnDeselected(PlugInSelectionRecord& selection)
{
    // The lookup needs both the handle and its map entry, so it comes before they are cleared. A
    // null character finds no copy, which also guards the call on it.
    if (CAIBase* copy = FindCopyOn(selection.character)) selection.character->DeleteAI(copy);
    AttachedCopies().erase(m_nAIOnCharacter);
    m_nAIOnCharacter = 0;
}

bool CPlugInBehaviorAddAIWhenSelected::HandleMessage(CMessage* message)
{
    // The type must be checked before the cast below.
    if (!message || message->m_nTypeId != CFixSelectionMessage::TypeId()) return false;
    CLayerPart* part = static_cast<CFixSelectionMessage*>(message)->m_pPart;
    // On a new part the old handle finds nothing, so Attach makes a clone under a new handle. If
    // the message arrives again for that part, the copy is found and no second one is added.
    if (!FindCopyOn(part)) Attach(part);
    return false;
}
