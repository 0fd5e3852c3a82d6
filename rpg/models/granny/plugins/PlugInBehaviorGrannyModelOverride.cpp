/*
 * Writes an item's override names into the wearer's Granny entity plug-in on selection and removes
 * them on deselection. Both directions loop over the wearer's override slots, not the item's own
 * array. m_bOverrideActive ties the two calls together: withdrawal does nothing unless the flag is
 * set.
 */
#include "rpg/models/granny/plugins/PlugInBehaviorGrannyModelOverride.h"

#include "rpg/content/profile/ProfileArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"

#include <cstring>


IMPLEMENT_CLASS_INFO(CPlugInBehaviorGrannyModelOverride, CPlugInBehavior, 1.0f)

void CPlugInBehaviorGrannyModelOverride::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorGrannyModelOverride;
    auto* model = new CVirtualArrayItemProperty("Granny Index", 0, 4, 0, &GetGrannyModelList(), nullptr, nullptr);
    model->SetZeroMeansNone(true);
    model->SetTolerant(true);
    auto* legacy = ProfileArrayProperty<std::uint32_t>("Legacy/Override Models", MemberOffset(&C::m_LegacyOverrideModels),
                                                       model, 1, nullptr);
    legacy->SetSecondaryName("m_GrannyModelOverrideIndexArray");
    info.AddProperty(legacy);
    auto* names = ProfileArrayProperty<CStr>("Override Names", MemberOffset(&C::m_OverrideNames),
                                             new CStringProperty("Model Name", 0, sizeof(CStr), 1, "", nullptr), 1,
                                             nullptr);
    names->SetSecondaryName("m_pGrannyModelOverrideNameArray");
    info.AddProperty(names);
    info.AddProperty(new CBoolProperty("Override Active", MemberOffset(&C::m_bOverrideActive), 1, 1, false, nullptr));
}

void CPlugInBehaviorGrannyModelOverride::OnSelected(PlugInSelectionRecord& selection)
{
    CGrannyPluginForCEntityBase* wearer = GetGrannyEntityPlugin(selection.character);
    if (wearer == nullptr) return;
    // The wearer's count is the limit, so surplus item names are ignored: with two override slots,
    // a third name is not applied.
    for (std::uint32_t slot = 0; slot < wearer->GetOverrideCount(); ++slot) {
        const CStr* name = m_OverrideNames.At(slot);
        if (name == nullptr || name->IsEmpty()) continue;
        wearer->SetOverrideName(slot, name->GetCString());
        // Set only once a name has been written; an item whose names are all empty stays inactive.
        m_bOverrideActive = 1;
    }
}

void CPlugInBehaviorGrannyModelOverride::OnDeselected(PlugInSelectionRecord& selection)
{
    if (m_bOverrideActive == 0) return;
    CGrannyPluginForCEntityBase* wearer = GetGrannyEntityPlugin(selection.character);
    if (wearer == nullptr) return;
    for (std::uint32_t slot = 0; slot < wearer->GetOverrideCount(); ++slot) {
        const CStr* name    = m_OverrideNames.At(slot);
        const char* current = wearer->GetOverrideName(slot);
        // The slot is cleared only while it still holds this item's text, compared with case. The
        // null tests come first because strcmp needs two valid strings.
        if (name != nullptr && name->IsNotEmpty() && current != nullptr && std::strcmp(current, name->GetCString()) == 0)
            wearer->SetOverrideName(slot, nullptr);
    }
    // Not reached without a wearer, so the flag survives and a later call can still withdraw the
    // names.
    m_bOverrideActive = 0;
}
