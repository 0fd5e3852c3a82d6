/*
 * Splits the work between Update, which refreshes a cached map total on a countdown, and
 * DrawOnMap, which prints that total or asks for the single part's worth while drawing. The
 * countdown runs down in both modes, but a recount happens only with the whole-level option on.
 */
#include "rpg/rules/attributes/ShowExperiencePoints.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>
#include <cstdio>

namespace {

// The sum of every part's worth on the map, saturating instead of wrapping.
std::int32_t TotalExperienceOn(CLayer& map)
{
    // The list is borrowed from a shared supply, so it is emptied and released on the way out; an
    // early return added in between would skip that.
    CObjectList* parts = AcquireTempObjectList();
    map.GetSortList().AreaQuery(*parts, nullptr, RectKind::kPosition, 0, 0, 0);  // no area: each part once
    // Summed in 64 bits so the cap can be applied at the end: two parts worth 1500000000 each make
    // 3000000000, which is returned as 2147483647.
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i)
        total += GetExperiencePointsOf(*static_cast<CLayerPart*>((*parts)[i]));
    parts->Clear();
    ReleaseTempObjectList(parts);
    return total > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(total);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CShowExperiencePoints, CLayerPartAI, 1.0f)

void CShowExperiencePoints::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Debug");
    info.AddProperty(new CBoolProperty("Audit Entire Level", MemberOffset(&CShowExperiencePoints::m_bAuditEntireLevel),
                                       1, 1, false, nullptr));
}

void CShowExperiencePoints::Update(CLayerPart*, float timeStep)
{
    m_fTimeToAudit -= timeStep;
    if (!m_bAuditEntireLevel || m_fTimeToAudit > 0.0f) return;
    m_fTimeToAudit = kAuditInterval;
    // Cleared before the lookup, so without a session or an active layer the total reads 0 instead
    // of keeping an old count.
    m_nTotalExperience = 0;
    CLayerHolder* session = CLayerHolder::GetSession();
    if (CLayer* map = session ? session->GetCurrentActiveLayer() : nullptr) m_nTotalExperience = TotalExperienceOn(*map);
}

void CShowExperiencePoints::DrawOnMap(CLayerPart* part, CFrameInterface* frame)
{
    CFont* font = CLayerHolder::GetDebugLabelFont();
    if (!part || !font) return;
    const FloatPoint anchor = part->GetMapPosition();
    const std::int32_t x = TruncateToInt32(anchor.x);
    std::int32_t       y = TruncateToInt32(anchor.y);
    RECT bounds;
    // Without a screen rectangle, y stays at the part's map position.
    if (part->GetScreenRect(bounds, RectKind::kDrawn, nullptr)) y = bounds.top;
    const std::int32_t lineHeight = font->GetPointSize();
    // Text sits one line above the anchor and the countdown one line higher: a top of 200 and a
    // line height of 12 put them at 188 and 176.
    y -= lineHeight;
    char line[64];
    if (m_bAuditEntireLevel) {
        // Adding a half before rounding shows part seconds as the next whole one, so 4.2 reads 5.
        std::snprintf(line, sizeof line, "Recheck in (%d)", RoundToInt32(m_fTimeToAudit + 0.5f));
        font->DrawTextChars(frame, x, y - lineHeight, line, 1, 0);
        std::snprintf(line, sizeof line, "Total Experience On Level = %d", m_nTotalExperience);
    } else {
        std::snprintf(line, sizeof line, "Experience = %d", GetExperiencePointsOf(*part));
    }
    font->DrawTextChars(frame, x, y, line, 1, 0);
}
