#pragma once
// CGenerateInventoryItemAction
//
// The scripted action that makes items with its generator ("Item List") and drops them near the
// part that "Location" names, within "Generate Within Radius" (vertical scale "Aspect Ratio").
// With a "Level of item to generate" each item is generated at that level (evaluated anew for
// each, in the instigator's profile); without one the items are plain base items. Every item
// becomes a stack of 20 where it counts instances.
//
// Contract: always succeeds; a location that names nothing makes nothing; items that cannot be
// dropped (no ground model) are deleted. The generator and the level expression are owned. Main
// thread only.

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/items/InventoryItemGenerator.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CExpression;

class CGenerateInventoryItemAction : public CAction {
    DECLARE_CLASS_INFO(CGenerateInventoryItemAction)

public:
    ~CGenerateInventoryItemAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::int32_t                     m_nNumberToGenerate = 1;       // "Number of items to generate"
    CExpression*                     m_pLevel = nullptr;            // "Level of item to generate", owned
    CStr                             m_Location;                    // "Location"
    SIntPair                         m_LocationOffset;              // "Location Offset"
    float                            m_fRadius = 128.0f;            // "Generate Within Radius"
    float                            m_fAspectRatio = 0.7127659f;   // "Aspect Ratio"
    CInventoryItemGeneratorMixedList m_ItemList;                    // "Item List"
};
