#pragma once
// CInventoryAddition and the addition list
//
// A magic addition: what it adds to an item (value, weight, plug-ins, requirements, models, a
// name joined to the item's and a description) and how strong it is. The strength is an amount
// that the addition's own expressions read; it follows from the money spent through a price
// curve of three points (value, amount), and the cost is the money the rounded amount is worth.
// Additions in the list ("<Name>.InventoryAddition" below "Resources|Inventory/Inventory
// Additions") are templates: an item prices and applies a clone and deletes it.
//
// Contract: the addition owns its expressions and plug-ins. Money outside the curve's values is
// clamped to them before pricing. Main thread only.

#include "rpg/content/inventory/InventoryItemBase.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/script/expressions/NamedExpressions.h"

#include <cstdint>

class CInventoryAddition : public CInventoryItemBase {
    DECLARE_CLASS_INFO(CInventoryAddition)

public:
    CInventoryAddition();
    ~CInventoryAddition() override { DestroyOwnFields(); }

    void ResetToDefaults() override;
    // An addition left in the group "!Unknown" joins the first group whose name holds the name
    // of the folder its file is in ("Rings/Gold": ring); else it stays.
    void AssignGroupFromEntry(const char* entryName);

    // The amount the money buys (rounded, halves to even) and, when asked, its cost.
    float GetAmountForMoney(float money, float* cost) const;
    // Prices the addition: stores the amount, makes "Value" the cost and binds the expressions.
    float SetMoney(float money);
    // Stores the sample value and the amount it buys, binding the expressions; "Value" stays.
    void  SetSampleValue(float value);

    CStr          GetName() const { return m_DisplayName.GetText(); }
    CStr          GetFilledDescription() const;
    float         GetAdditionAmount() const { return m_fAdditionAmount; }
    float         GetMinimumValue() const { return m_fMinimumValue; }
    std::uint32_t GetItemGrade() const { return m_nItemGrade; }
    std::uint32_t GetInventoryWindowModel() const { return m_nInventoryWindowModel; }
    std::uint32_t GetGroup() const { return m_nGroup; }
    std::uint32_t GetRarity() const { return m_nRarity; }
    bool          ReplacesMatchingPlugIns() const { return m_bReplacesMatchingPlugIns != 0; }
    const CNamedExpressionsArray& GetExpressions() const { return m_Expressions; }
    // Whether the list names the addition (by its index in the addition list).
    bool          CannotBeCombinedWith(std::uint32_t addition) const;

private:
    float AmountAt(float money) const;
    void  BindExpressions();

    CLocalizedText          m_DisplayName;                 // "Display Name"
    CLocalizedText          m_Description;                 // "Description/Description"
    std::uint32_t           m_nItemGrade = 0;              // "Item Grade"
    std::uint32_t           m_nInventoryWindowModel = 0;   // "Model/Inventory Window": 0 none
    float                   m_fMinimumValue = 0.0f;        // "Value/Minimum Value"
    float                   m_fMinimumAmount = 0.0f;       // "Value/Minimum Addition Ammount"
    float                   m_fInbetweenValue = 0.0f;      // "Value/Inbetween Value"
    float                   m_fInbetweenAmount = 0.0f;     // "Value/Inbetween Addition Ammount"
    float                   m_fMaximumValue = 0.0f;        // "Value/Maximum Value"
    float                   m_fMaximumAmount = 0.0f;       // "Value/Maximum Addition Ammount"
    float                   m_fSampleValue = 0.0f;         // "Value/Sample Value"
    float                   m_fAdditionAmount = 0.0f;      // "Value/Addition Ammount"
    CNamedExpressionsArray  m_Expressions;                 // "Description/Expressions"
    std::uint32_t           m_nGroup = 0;                  // "Inventory Addition Group": 0 none
    std::uint32_t           m_nRarity = 0;                 // "Addition Rarity"
    std::uint8_t            m_bReplacesMatchingPlugIns = 0;  // "Replaces matching plugins"
    TProfileArray<std::uint32_t> m_AdditionsCannotBeCombinedWith;  // "Additions Cannot Be Combined With"
};

// The additions; an addition it loads without a group gets one from its folder.
class CInventoryAdditionList : public CNamedResourceList<CInventoryAddition> {
public:
    using CNamedResourceList<CInventoryAddition>::CNamedResourceList;
    CObject* GetItem(std::uint32_t index) override;
};
CInventoryAdditionList& GetInventoryAdditionList();
