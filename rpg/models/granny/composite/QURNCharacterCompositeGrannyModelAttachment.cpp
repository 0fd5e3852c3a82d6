/*
 * Adds the one property through which data can set the inherited m_nParentSlot, by naming an entry
 * of the character slot type list.
 */
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyModelAttachment.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/rules/character/CharacterSlotType.h"

IMPLEMENT_CLASS_INFO(CQURNCharacterCompositeGrannyModelAttachment, CGrannyModelAttachment, 1.0f)

void CQURNCharacterCompositeGrannyModelAttachment::RegisterProperties(CClassInfo& info)
{
    auto* parent = new CVirtualArrayItemProperty("Parent Model Slot",
                                                 MemberOffset(&CQURNCharacterCompositeGrannyModelAttachment::m_nParentSlot),
                                                 4, 1, &GetCharacterSlotTypeList(), nullptr, nullptr);
    // Ties list entry 0 to the field's default of 0, which stands for no parent.
    parent->SetZeroMeansNone(true);
    parent->SetTolerant(true);
    info.AddProperty(parent);
}
