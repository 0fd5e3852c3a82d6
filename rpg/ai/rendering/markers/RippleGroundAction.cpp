/*
 * Resolves one target part, starts a ripple around it here and sends the same centre and settings
 * to the other players, whose handler starts its own copy. Execute writes eight 32-bit fields and
 * HandleRippleGround reads them back by position, so the order and types on both sides must change
 * together. Both paths end in StartGroundRipple with a fresh delete action, so no deletion has to
 * be sent. DrawDebug resolves the target in a similar way to outline the final extent.
 */
#include "rpg/ai/rendering/markers/RippleGroundAction.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/parts/DeleteAction.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Serves both directions: it carries the handler for arriving calls, and Execute opens its
// outgoing blocks through it.
const CFunctionBlockReader g_RippleGround("CRippleGroundAction::Client_RippleGround",
                                          &CRippleGroundAction::HandleRippleGround, 3);

// The done action of every ripple: its own entity goes.
CAction* NewDeleteTrigger()
{
    // The reset comes before the name, so it cannot overwrite it.
    auto* action = new CDeleteAction;
    action->ResetToDefaults();
    action->SetTargetName("$trigger");
    return action;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CRippleGroundAction, CAction, 1.0f)

void CRippleGroundAction::RegisterProperties(CClassInfo& info)
{
    using C = CRippleGroundAction;
    // The struct registers its own properties, shifted by where m_Ripple sits inside the action.
    SGroundRipple::RegisterProperties(info, MemberOffset(&C::m_Ripple));
    info.AddProperty(new CTargetNameProperty("Name of Target", MemberOffset(&C::m_Target), sizeof(CStr), 1, "$trigger",
                                             nullptr));
}

void CRippleGroundAction::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Done") != 0) CAction::ReadCustomProperties(name, value, stream);
}

bool CRippleGroundAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* target = FindSingleTarget(map, m_Target, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    if (!target) return false;
    // A cut scene being fast-forwarded skips the ground's show.
    if (CNonInteractiveSequence::IsFastForwarding()) return true;
    const float x = target->GetX(), y = target->GetY();
    // The centre was copied into locals first, so every machine gets the same point even if the
    // target moves later.
    StartGroundRipple(target->GetMap(), x, y, m_Ripple, NewDeleteTrigger());
    const SGroundRipple& r = m_Ripple;
    // With a player count of 0 or 1 the loop does not run; a player without a block is passed
    // over.
    for (std::uint32_t player = 1; player < GetSessionPlayerCount(); ++player)
        if (CMessageBlock* block = g_RippleGround.BeginBlockToClient(player)) {
            // The body is 8 words, 32 bytes: x, y, elevation, seconds, radius, ratio, upper limit,
            // lower limit.
            block->WriteFloatPair(x, y);
            block->WriteU32(static_cast<std::uint32_t>(r.targetElevation));
            block->WriteFloatPair(r.seconds, r.finalRadius);
            block->WriteU32(std::bit_cast<std::uint32_t>(r.ratio));
            block->WriteU32(static_cast<std::uint32_t>(r.modifyAtMost));
            block->WriteU32(static_cast<std::uint32_t>(r.modifyAtLeast));
        }
    return true;
}

void CRippleGroundAction::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    CLayerPart* target = FindSingleTarget(part ? part->GetMap() : nullptr, m_Target, part, part, nullptr, this, false,
                                          nullptr, nullptr);
    if (target)
        CAIBase::DrawDebugEllipse(*frame, {target->GetX(), target->GetY()}, m_Ripple.finalRadius, m_Ripple.ratio,
                                  CColor(20, 25, 205, 255));
}

void CRippleGroundAction::HandleRippleGround(CMessageBlock& block)
{
    std::uint32_t fields[8];
    // All eight words are read before one is used, so a short body starts nothing.
    for (std::uint32_t& field : fields)
        if (!block.ReadU32(field)) return;
    const float x = std::bit_cast<float>(fields[0]), y = std::bit_cast<float>(fields[1]);
    SGroundRipple ripple;
    ripple.targetElevation = static_cast<std::int32_t>(fields[2]);
    ripple.seconds = std::bit_cast<float>(fields[3]);
    ripple.finalRadius = std::bit_cast<float>(fields[4]);
    ripple.ratio = std::bit_cast<float>(fields[5]);
    ripple.modifyAtMost = static_cast<std::int32_t>(fields[6]);
    ripple.modifyAtLeast = static_cast<std::int32_t>(fields[7]);
    // IsSound sees only the settings, so the position needs its own test.
    if (!std::isfinite(x) || !std::isfinite(y) || !ripple.IsSound()) return;
    CLayerHolder* session = CLayerHolder::GetSession();
    // The delete action is made only once a map is found, so nothing is left over without one.
    if (CLayer* map = session ? session->GetCurrentActiveLayer() : nullptr)
        StartGroundRipple(map, x, y, ripple, NewDeleteTrigger());
}
