/*
 * Finds the part that marks the place, then makes the requested number of items one by one and
 * drops each near it. Each pass asks the item list for a new item, sets its stack size and hands
 * it to DropOnGround. The loop owns an item until the drop succeeds, so a failed drop ends in
 * delete. The place comes from the location name, but the profile used for generating comes from
 * the instigator.
 */
#include "rpg/rules/actions/GenerateInventoryItemAction.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Passed to SetStackSize for each item made, with no check of its kind in this action.
constexpr std::int32_t kStackSize = 20;

}  // namespace

IMPLEMENT_CLASS_INFO(CGenerateInventoryItemAction, CAction, 1.0f)

void CGenerateInventoryItemAction::RegisterProperties(CClassInfo& info)
{
    using C = CGenerateInventoryItemAction;
    info.AppendCategory("Action/Inventory");
    info.AddProperty(new CIntProperty("Number of items to generate", MemberOffset(&C::m_nNumberToGenerate), 4, 1, 1,
                                      nullptr, 0, 0));
    // The expression is optional: m_pLevel starts as null, and Execute takes null to mean plain
    // base items.
    auto* level = new CObjectPointerProperty("Level of item to generate", MemberOffset(&C::m_pLevel),
                                             sizeof(CObject*), 1, CExpression::GetStaticClassInfo(), nullptr, nullptr);
    level->SetHelpText("The level of the item: a number that correlates with character level, for example "
                       "Rand(1, CharacterLevel), Constant(9) or Constant(9) + Rand(-3, 3). The money value of the item "
                       "follows from the \"Item Level To Monetary Value Conversion Table\".");
    info.AddProperty(level);
    info.AddProperty(new CTargetNameProperty("Location", MemberOffset(&C::m_Location), sizeof(CStr), 1, "$Trigger",
                                             nullptr));
    info.AddProperty(new CIntPairProperty("Location Offset", MemberOffset(&C::m_LocationOffset), sizeof(SIntPair), 1,
                                          nullptr, nullptr));
    // The defaults here and for the aspect ratio repeat the member initializers in the header, so
    // a change to one needs the same change to the other.
    info.AddProperty(new CFloatProperty("Generate Within Radius", "pixels", MemberOffset(&C::m_fRadius), 4, 1, 128.0f,
                                        nullptr, 0.0f, 9999.0f));
    info.AddProperty(new CFloatProperty("Aspect Ratio", "pixels", MemberOffset(&C::m_fAspectRatio), 4, 1, 0.7127659f,
                                        nullptr, 0.0f, 1.0f));
    info.AddProperty(new CEmbeddedObjectProperty("Item List", MemberOffset(&C::m_ItemList),
                                                 sizeof(CInventoryItemGeneratorMixedList), 1,
                                                 CInventoryItemGeneratorMixedList::GetStaticClassInfo()));
}

bool CGenerateInventoryItemAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* location = FindSingleTargetByText(map, m_Location.GetCString(), triggerPart, instigator, triggerAI,
                                                  this, false, nullptr, nullptr);
    if (!location) return true;
    CAICharacterProfile* context = CAICharacterProfile::GetFromLayerPart(instigator);
    // The offset is stored as whole numbers but DropOnGround takes floats. It is converted once
    // because all the items share it.
    const SFloatPair offset{static_cast<float>(m_LocationOffset.first), static_cast<float>(m_LocationOffset.second)};
    for (std::int32_t i = 0; i < m_nNumberToGenerate; ++i) {
        // Evaluating inside the loop gives each item its own roll: Rand(1, 3) may yield 2 for one
        // item and 3 for the next. An expression that cannot be evaluated generates at level 0,
        // which is a different path from having no expression at all.
        CInventoryItem* item = m_pLevel ? m_ItemList.Generate(context, CExpression::EvaluateOrZero(m_pLevel, context))
                                        : m_ItemList.CreateBaseItem(context);
        // A pass that makes nothing is not repeated, so asking for 5 items can yield 4. A count of
        // zero or less makes none.
        if (!item) continue;
        item->SetStackSize(kStackSize);
        // After a successful drop the item must not be touched here again; after a failed one
        // nothing else holds it, so it is deleted.
        if (!item->DropOnGround(location->GetMap(), location, offset, m_fRadius, m_fAspectRatio)) delete item;
    }
    return true;
}
