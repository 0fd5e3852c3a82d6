#pragma once
// CInventoryItemBase
//
// What every item definition and every magic addition has: the plug-in behaviours (from the
// container), a money value as an expression, the magic flag, the weight ("Encumbrance", 0 to
// 9999), the model that stands for it on the ground and the requirements a character must meet.
//
// Contract: the object owns its value expression and its requirement expressions. A value that
// is missing or cannot be evaluated counts as 0. Main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAICharacterProfile;
class CExpression;

class CInventoryItemBase : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CInventoryItemBase)

public:
    CInventoryItemBase();
    ~CInventoryItemBase() override { DestroyOwnFields(); }

    void ResetToDefaults() override;

    // "Value" evaluated in the profile's context (null: no context); 0 when it has none.
    float        GetValue(CAICharacterProfile* context) const;
    // Stores the value as a constant: in place when "Value" is one, else as a new constant.
    void         SetValue(float value);
    CExpression* GetValueExpression() const { return m_pValue; }

    bool          IsMagic() const { return m_bIsMagic != 0; }
    // The weight as stored, which may be negative (an addition that lightens its item).
    std::int32_t  GetStoredEncumbrance() const { return m_nEncumbrance; }
    // The weight; a negative stored weight counts as 0.
    std::int32_t  GetEncumbrance() const { return m_nEncumbrance > 0 ? m_nEncumbrance : 0; }
    std::uint32_t GetGroundModel() const { return m_nGroundModel; }
    std::uint32_t GetRequirementCount() const { return m_InventoryRequirementList.GetCount(); }
    CObject*      GetRequirement(std::uint32_t i) const
    {
        const auto* slot = m_InventoryRequirementList.At(i);
        return slot ? *slot : nullptr;
    }
    // True when every requirement that can be evaluated for the character holds.
    bool          MeetsRequirements(CAICharacterProfile& profile);

protected:
    // Appends an expression to the requirements; takes it.
    void AppendRequirement(CObject* expression);

    CExpression*            m_pValue = nullptr;  // "Value", owned
    std::uint8_t            m_bIsMagic = 0;      // "Is Magic"
    std::int32_t            m_nEncumbrance = 2;  // "Encumbrance"
    std::uint32_t           m_nGroundModel = 0;  // "Model/On the ground": 0 is none
    TProfileArray<CObject*> m_InventoryRequirementList;  // "Requirements/Requirements", owned
};
