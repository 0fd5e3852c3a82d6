/*
 * Keeps the time of one status icon: Refresh can only lengthen it, CountDown uses it up and
 * reports its end, and GetFraction turns it into the gauge's filling. Total and remaining time are
 * set together, so a refreshed icon starts full again.
 */
#include "rpg/screens/hud/status/AffectingPlayerItem.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/lists/FrameList.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS_INFO(CAffectingPlayerItem, CObject, 1.0f)

void CAffectingPlayerItem::RegisterProperties(CClassInfo& info)
{
    using C = CAffectingPlayerItem;
    constexpr float kHuge = std::numeric_limits<float>::max();
    // The description is the one property in the item's description (its key).
    info.AddProperty(new CStringProperty("Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Icon", MemberOffset(&C::m_nIcon), 4, 0, &GetFrameList(), nullptr,
                                                   nullptr));
    info.AddProperty(new CFloatProperty("Total Duration", "Seconds", MemberOffset(&C::m_fTotalDuration), 4, 0, 0.0f,
                                        nullptr, -kHuge, kHuge));
    info.AddProperty(new CFloatProperty("Remaining Time", "Seconds", MemberOffset(&C::m_fRemainingTime), 4, 0, 0.0f,
                                        nullptr, -kHuge, kHuge));
}

float CAffectingPlayerItem::GetFraction() const
{
    // Written as a negated comparison so that a NaN total also counts as no total.
    if (!(m_fTotalDuration > 0.0f)) return 1.0f;
    const float fraction = m_fRemainingTime / m_fTotalDuration;
    // Infinity over infinity gives NaN, which clamp would pass through. The clamp takes care of a
    // remaining time below 0 or above the total.
    return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

void CAffectingPlayerItem::Refresh(float seconds)
{
    // With 3 of 10 seconds left, a refresh of 5 sets both times to 5, while with 8 left it changes
    // nothing. A new item refreshed with 0 keeps 0 and ends at its next count-down.
    if (seconds > m_fTotalDuration || seconds > m_fRemainingTime) m_fTotalDuration = m_fRemainingTime = seconds;
}

bool CAffectingPlayerItem::CountDown(float seconds)
{
    // The exact comparison works because the constant is a whole number that a float holds exactly
    // and that is never reduced.
    if (m_fRemainingTime != kNeverRunsOut) m_fRemainingTime -= seconds;
    return m_fRemainingTime > 0.0f;
}

void CAffectingPlayerItem::RoundRemainingTimeForClient()
{
    // 3.0333 * 20 is about 60.67, which rounds to 61 and gives 3.05. Less than 0.025 seconds
    // becomes 0.
    m_fRemainingTime = std::round(m_fRemainingTime * 20.0f) * 0.05f;
}
