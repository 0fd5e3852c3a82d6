/*
 * Works out, on each Update, where the view should go and hands that point to the session with the
 * tracking mode and the player. The point is either the target itself or one step toward it,
 * limited by speed. The view centre is read afresh from the session each time, so the tracker
 * keeps no position of its own.
 */
#include "rpg/session/behaviors/CameraTrakerAI.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CCameraTrakerAI, CLayerPartAI, 1.0f)

CEnumNameTable& GetCameraTrackingModeList()
{
    // These numbers are what m_nMode holds, and Update passes them to MoveViewTo unchanged, so
    // they must agree with its modes.
    static const SEnumNameRow rows[] = {
        {0, "Exact", nullptr}, {1, "Gradual", nullptr}, {2, "Stay Within Rect", nullptr}, {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

void CCameraTrakerAI::RegisterProperties(CClassInfo& info)
{
    using C = CCameraTrakerAI;
    info.SetCategory("AI/Depreciated legacy junk");
    info.AddProperty(new CBoolProperty("Active", MemberOffset(&C::m_bActive), 1, 1, true, nullptr));
    auto* speed = new CFloatProperty("Camera Speed", "Pixel per sec", MemberOffset(&C::m_fSpeed), 4, 1, 0.0f, nullptr,
                                     1.0f, 100000000.0f);
    speed->SetSpecialValue(0.0f, "Immediately");
    info.AddProperty(speed);
    auto* caughtUp = new CBoolProperty("Debug/Got Caught Up", MemberOffset(&C::m_bCaughtUp), 1, 3, true, nullptr);
    caughtUp->SetDisplayName("Got Cought Up");
    info.AddProperty(caughtUp);
    info.AddProperty(new CVirtualArrayItemProperty("Camera Tracking Mode", MemberOffset(&C::m_nMode), 4, 1,
                                                   &GetCameraTrackingModeList(), "Gradual", nullptr));
    info.AddProperty(new CBoolProperty("Debug/IsOnPlayer", MemberOffset(&C::m_bOnPlayer), 1, 3, false, nullptr));
}

namespace {

// The player whose view follows the part: in a network game the part's player, else player 0.
std::int32_t TrackedPlayer(const CLayerHolder& session, const CLayerPart* part)
{
    const CNetSession* net = session.GetNetSession();
    // Without an active network session the part is not looked up at all.
    if (!net || !net->IsActive()) return 0;
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i)
        if (CLayerHolder::GetPlayerCharacter(i) == part) return static_cast<std::int32_t>(i);
    return 0;
}

}  // namespace

void CCameraTrakerAI::Update(CLayerPart* part, float timeStep)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    // The cut scene test counts only with m_bOnPlayer; a tracker on another part goes on moving
    // the view during one.
    if (!part || !session || !m_bActive || (m_bOnPlayer && CNonInteractiveSequence::IsPlaying())) return;
    SFloatPoint target{};
    part->GetPosition(target);
    target.y -= static_cast<float>(part->GetRenderingHeight());  // 0 for parts that are no entities

    const std::int32_t player = TrackedPlayer(*session, part);
    SFloatPoint next = target;
    if (m_fSpeed > 0.0f) {
        const float step = timeStep * m_fSpeed;
        // Starts at the target, so if the call leaves it unwritten the distance is 0 and the view
        // goes straight there.
        SFloatPoint view = target;
        session->GetPlayerViewCentre(view, static_cast<std::uint32_t>(player));
        const float dx = target.x - view.x;
        const float dy = target.y - view.y;
        const float distanceSquared = dx * dx + dy * dy;
        // Comparing squares saves the root until a partial step is needed, and the distance is
        // then above 0 for the division. At speed 100 and 0.1 seconds the step is 10; with dx 30
        // and dy 40 the distance is 50, the scale 0.2, and the view moves by 6 and 8.
        if (step * step < distanceSquared) {
            const float scale = step / std::sqrt(distanceSquared);
            next = SFloatPoint{view.x + dx * scale, view.y + dy * scale};
        } else {
            // The rest of the way fits into this step, so next stays the target and the view does
            // not overshoot.
            m_bCaughtUp = true;
        }
    } else {
        m_bCaughtUp = true;
    }
    session->MoveViewTo(next.x, next.y, static_cast<std::int32_t>(m_nMode), player);
}
