/*
 * Describes the three fields of a queued damage as properties, so that generic property code can
 * reach them by offset. The offsets follow the members, but the size is written out as 4 bytes, so
 * a member of another size needs its line changed too.
 */
#include "rpg/content/profile/QueuedDamage.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/damage/QURNDamageType.h"

IMPLEMENT_CLASS_INFO(CQueuedDamage, CObject, 1.0f)

void CQueuedDamage::RegisterProperties(CClassInfo& info)
{
    using C = CQueuedDamage;
    info.AddProperty(new CVirtualArrayItemProperty("Damage Type", MemberOffset(&C::m_nDamageType), 4, 1,
                                                   &GetQURNDamageTypeList(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Seconds Remaining", MemberOffset(&C::m_fSecondsRemaining), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Amount To Apply Each Second", MemberOffset(&C::m_fAmountEachSecond), 4, 1,
                                        0.0f, nullptr, 0.0f, 0.0f));
}
