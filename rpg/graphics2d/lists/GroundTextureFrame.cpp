/*
 * Binds three entries of a texture's property file to members of the frame, so that loading the
 * file fills them in. The two type properties name an item of a global list, and the member keeps
 * its index.
 */
#include "rpg/graphics2d/lists/GroundTextureFrame.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/world/textures/SurfaceType.h"

IMPLEMENT_CLASS_INFO(CGroundTextureFrame, CFrame, 1.0f)

void CGroundTextureFrame::RegisterProperties(CClassInfo& info)
{
    constexpr std::uint32_t described = 1;  // shown in object descriptions
    // Values outside the last two arguments are limited: 20000 in a file loads as 10000.
    auto* damage = new CFloatProperty("Damage", MemberOffset(&CGroundTextureFrame::m_fDamage), 4, described, 0.0f,
                                      nullptr, 0.0f, 10000.0f);
    damage->SetHelpText("Hit Points per second");
    info.AddProperty(damage);
    info.AddProperty(new CVirtualArrayItemProperty("Damage Type", MemberOffset(&CGroundTextureFrame::m_nDamageType), 4,
                                                   described, &GetDamageTypeList(), nullptr, nullptr));
    // The default is given by name, so the list needs a "Generic" entry.
    info.AddProperty(new CVirtualArrayItemProperty("Surface Type",
                                                   MemberOffset(&CGroundTextureFrame::m_nSurfaceType), 4, described,
                                                   &GetSurfaceTypeList(), "Generic", nullptr));
}
