/*
 * Keeps one entity's model overrides and hue, and turns an override name into a model index by
 * asking the model plug-in. Reads go through GetOverrideName, which treats a missing entry and an
 * empty one alike. Writes grow the array through its registered property, so the class must be
 * registered before the first growth.
 */
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"

#include "rpg/content/profile/ProfileArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/hue/HueRemapHolderList.h"

namespace {
// Null until RegisterProperties has run; SetOverrideName needs it to resize the array.
CArrayProperty* g_pOverrideNames = nullptr;  // owned by the class's property list
}

IMPLEMENT_CLASS_INFO(CGrannyPluginForCEntityBase, CPluginForCEntityBase, 1.0f)

void CGrannyPluginForCEntityBase::RegisterProperties(CClassInfo& info)
{
    using C = CGrannyPluginForCEntityBase;
    g_pOverrideNames = ProfileArrayProperty<CStr>("Override Models/Override Model Names", MemberOffset(&C::m_OverrideNames),
                                                  new CStringProperty("Model Name", 0, sizeof(CStr), 1, "", nullptr), 1,
                                                  nullptr);
    g_pOverrideNames->SetSecondaryName("m_pGrannyModelOverrideNameArray");
    info.AddProperty(g_pOverrideNames);
    auto* hue = new CVirtualArrayItemProperty("Hue Remapper", MemberOffset(&C::m_nHueRemapper), 4, 1,
                                              &GetHueRemapHolderList(), nullptr, nullptr);
    hue->SetZeroMeansNone(true);
    hue->SetTolerant(true);
    info.AddProperty(hue);
}

// The text belongs to the stored string, so do not keep the pointer across a SetOverrideName for
// that slot.
const char* CGrannyPluginForCEntityBase::GetOverrideName(std::uint32_t slot) const
{
    const CStr* name = m_OverrideNames.At(slot);
    return name == nullptr || name->IsEmpty() ? nullptr : name->GetCString();
}

std::uint32_t CGrannyPluginForCEntityBase::GetOverrideModelIndex(std::uint32_t slot,
                                                                 const CGrannyPluginForCModel& model) const
{
    const char* name = GetOverrideName(slot);
    return name == nullptr ? 0 : model.FindAssignedModel(name);
}

void CGrannyPluginForCEntityBase::SetOverrideName(std::uint32_t slot, const char* name)
{
    if (slot >= m_OverrideNames.GetCount()) {
        // Clearing a slot past the end changes nothing, as it already reads as no override. With 2
        // entries, setting slot 4 grows the array to 5.
        if (name == nullptr || *name == 0 || slot >= kMaxGrannyRenderSlots) return;
        GetStaticClassInfo();  // registers the property
        g_pOverrideNames->Resize(this, slot + 1);
    }
    m_OverrideNames[slot] = name != nullptr ? name : "";
}

CGrannyPluginForCEntityBase* GetGrannyEntityPlugin(const CLayerPart* part)
{
    CPluginForCEntityBase* plugin = CPluginForCEntityBase::GetForLayerPart(part);
    // Subclasses pass this test too, so the composite character's plug-in is also returned.
    return plugin != nullptr && plugin->IsKindOf(CGrannyPluginForCEntityBase::GetStaticClassInfo())
               ? static_cast<CGrannyPluginForCEntityBase*>(plugin)
               : nullptr;
}
