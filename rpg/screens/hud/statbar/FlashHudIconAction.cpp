/*
 * Makes one stat bar button pulse when a script runs the action. The number stored in "Icon To
 * Flash" is shown by name through the table and turned into a button by FindButton when Execute
 * runs, so the table's rows and the switch must keep the same numbering.
 */
#include "rpg/screens/hud/statbar/FlashHudIconAction.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/windows/controls/FlashingButton.h"

#include <cmath>

CEnumNameTable& GetHudButtonNames()
{
    // The row of nulls ends the table; a further button needs a row before it and a case in
    // FindButton.
    static const SEnumNameRow rows[] = {{0, "Lock Pick Button", nullptr},   {1, "Sneak Button", nullptr},
                                        {2, "Search Traps Button", nullptr}, {3, "Force Attack Button", nullptr},
                                        {4, "Target Button", nullptr},       {5, "Inventory Button", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable table(rows);
    return table;
}

IMPLEMENT_CLASS_INFO(CFlashHudIconAction, CAction, 1.0f)

void CFlashHudIconAction::RegisterProperties(CClassInfo& info)
{
    using C = CFlashHudIconAction;
    info.AddProperty(new CVirtualArrayItemProperty("Icon To Flash", MemberOffset(&C::m_nIconToFlash), 4, 0,
                                                   &GetHudButtonNames(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Duration", "Seconds", MemberOffset(&C::m_fDuration), 4, 0, 20.0f, nullptr,
                                        0.0f, 0.0f));
}

CFlashingButton* CFlashHudIconAction::FindButton(const CQurnStatBar& bar, std::uint32_t icon)
{
    switch (icon) {
    case 0: return bar.GetPickLockButton();
    case 1: return bar.GetSneakButton();
    case 2: return bar.GetSearchButton();
    case 3: return bar.GetForceAttackButton();
    case 4: return bar.GetTargetButton();
    case 5: return bar.GetInventoryButton();
    default: return nullptr;
    }
}

bool CFlashHudIconAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQurnStatBar* bar = CQurnStatBar::GetInstance();
    // NaN and both infinities become -1, while 20 passes unchanged. A missing bar or an unknown
    // number leaves the pointer null and skips the call.
    if (CFlashingButton* button = bar ? FindButton(*bar, m_nIconToFlash) : nullptr) button->FlashFor(std::isfinite(m_fDuration) ? m_fDuration : -1.0f);
    return true;
}
