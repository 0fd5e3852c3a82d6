/*
 * Ties the text keys of a damage type to its members and provides the one list in which types are
 * looked up. Resistance, threshold and offensive percentage are kept as expressions and not
 * evaluated here, because their values depend on the character concerned.
 */
#include "rpg/rules/damage/QURNDamageType.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/script/expressions/Expression.h"

namespace {

// Makes the property for an icon kept as a 4-byte frame list index. Both icons go through here, so
// 0 means no icon for each of them.
CVirtualArrayItemProperty* Icon(const char* name, std::uint32_t offset)
{
    auto* icon = new CVirtualArrayItemProperty(name, offset, 4, 1, &GetFrameList(), nullptr, nullptr);
    icon->SetZeroMeansNone(true);
    return icon;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQURNDamageType, CObject, 1.0f)

void CQURNDamageType::RegisterProperties(CClassInfo& info)
{
    using C = CQURNDamageType;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Short Description", MemberOffset(&C::m_ShortDescription),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(NewOperandProperty("Resistance", MemberOffset(&C::m_pResistance)));
    info.AddProperty(NewOperandProperty("Threshold", MemberOffset(&C::m_pThreshold)));
    info.AddProperty(NewOperandProperty("Offensive Damage Percent", MemberOffset(&C::m_pOffensiveDamagePercent)));
    // The default agrees with the member's initial value: a type is physical unless its file says
    // otherwise.
    info.AddProperty(new CBoolProperty("Is Physical", MemberOffset(&C::m_bIsPhysical), 1, 1, true, nullptr));
    auto* overTime = CStringProperty::CStringPropertyLocalized(
        "Description When Used Over Time", MemberOffset(&C::m_OverTimeDescription), sizeof(CLocalizedText), 1, "",
        nullptr);
    overTime->SetHelpText("Tool tip to display next to the icon when hovered over.");
    info.AddProperty(overTime);
    info.AddProperty(Icon("Icon When Used Over Time", MemberOffset(&C::m_nOverTimeIcon)));
    info.AddProperty(Icon("Icon Used In Attributes Window", MemberOffset(&C::m_nAttributesIcon)));
    info.AddProperty(new CIntProperty("Display Sort Priority", MemberOffset(&C::m_nDisplaySortPriority), 4, 1, 0,
                                      nullptr, 0, 0));
}

CNamedResourceList<CQURNDamageType>& GetQURNDamageTypeList()
{
    // The list is built on the first call, so code that runs during static initialisation can use
    // it whatever the order of the source files, and every caller shares the same object.
    static CNamedResourceList<CQURNDamageType> list("DamageType", nullptr);
    return list;
}
