/*
 * Begin sends one message per player with the part's position, radius and ratio, and the static
 * handler applies it to the receiving machine's own terrain. The handler uses no AI object, so it
 * works from the message alone. The body is four 32-bit values in the order x, y, radius, ratio,
 * and writer and reader must keep to it together.
 */
#include "rpg/ai/rendering/fading/RemoveColorOverlay.h"

#include "rpg/core/maths/FiniteRange.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/LayerPart.h"

#include <bit>

namespace {

const CFunctionBlockReader g_BeginMessage("CAIRemoveColorOverlay::Client_HandleBeginMessage",
                                          &CAIRemoveColorOverlay::HandleBeginMessage, 2);

}  // namespace

IMPLEMENT_CLASS_INFO(CAIRemoveColorOverlay, CLayerPartAI, 2.0f)

void CAIRemoveColorOverlay::RegisterProperties(CClassInfo& info)
{
    using C = CAIRemoveColorOverlay;
    info.SetCategory("AI/Rendering");
    info.AddProperty(new CFloatProperty("Radius To Push", "Pixels", MemberOffset(&C::m_fRadius), 4, 1, 320.0f, nullptr,
                                        kMinRadius, kMaxRadius));
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fRatio), 4, 1, 0.71276593f, nullptr, kMinRatio,
                                        kMaxRatio));
}

void CAIRemoveColorOverlay::Begin(CLayerPart* part)
{
    // Truncation drops the fraction toward zero, so 10.9 is sent as 10 and every machine clears
    // around the same whole pixel.
    const std::int32_t x = TruncateToInt32(part->GetX()), y = TruncateToInt32(part->GetY());
    for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player)
        if (CMessageBlock* block = g_BeginMessage.BeginBlockToClient(player)) {
            // A negative coordinate survives the unsigned trip: -5 goes out as 4294967291 and the
            // handler's cast makes it -5 again.
            block->WriteU32(static_cast<std::uint32_t>(x));
            block->WriteU32(static_cast<std::uint32_t>(y));
            block->WriteFloatPair(m_fRadius, m_fRatio);
        }
}

void CAIRemoveColorOverlay::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    // The ellipse is drawn at the unrounded position, so it can lie up to a pixel from the area
    // cleared.
    DrawDebugEllipse(*frame, {part->GetX(), part->GetY()}, m_fRadius, m_fRatio, CColor(200, 205, 25, 255));
}

void CAIRemoveColorOverlay::HandleBeginMessage(CMessageBlock& block)
{
    std::uint32_t x = 0, y = 0, radiusBits = 0, ratioBits = 0;
    // All four reads must succeed before a value is used, so a short body changes nothing.
    if (!block.ReadU32(x) || !block.ReadU32(y) || !block.ReadU32(radiusBits) || !block.ReadU32(ratioBits)) return;
    const float radius = std::bit_cast<float>(radiusBits), ratio = std::bit_cast<float>(ratioBits);
    // The sender's properties keep these ranges; anything else did not come from a sound peer.
    if (!IsFiniteWithin(radius, kMinRadius, kMaxRadius) || !IsFiniteWithin(ratio, kMinRatio, kMaxRatio)) return;
    // A machine with no local terrain ignores the message.
    if (CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain())
        terrain->RemoveColorOverlay(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), radius, ratio);
}
