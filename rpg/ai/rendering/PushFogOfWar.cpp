/*
 * Sends a part's position and push radius to the players' machines, where the two static handlers
 * write them into the local player's terrain. Update never writes the entry's position or range
 * itself: it compares the part with what the terrain holds and sends the difference, so the
 * handlers close the loop. m_nEntry, -1 for none, ties the AI to its entry, and ReleaseEntry is
 * the way back to that state on every exit.
 */
#include "rpg/ai/rendering/PushFogOfWar.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// Each object serves both ends of its call: Update begins blocks through it, and it names the
// handler that reads them.
const CFunctionBlockReader g_UpdateXY("CAIPushFogOfWar::Client_UpdateXY", &CAIPushFogOfWar::HandleUpdateXY, 2);
const CFunctionBlockReader g_UpdateDistanceInfo("CAIPushFogOfWar::Client_UpdateDistanceInfo",
                                                &CAIPushFogOfWar::HandleUpdateDistanceInfo, 0);

CPlasmaTileMap* TerrainOf(CLayerPart* part)
{
    CLayer* map = part ? part->GetMap() : nullptr;
    return map ? map->GetSaveData().GetTerrain() : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAIPushFogOfWar, CLayerPartAI, 4.0f)

void CAIPushFogOfWar::RegisterProperties(CClassInfo& info)
{
    using C = CAIPushFogOfWar;
    info.SetCategory("AI/Rendering");
    info.AddProperty(NewOperandProperty("Push Radius", MemberOffset(&C::m_pPushRadius), CConstant::GetStaticClassInfo()));
    info.AddProperty(new CFloatProperty("YX Ratio", MemberOffset(&C::m_fRatio), 4, 1, kDefaultRatio, nullptr, 0.3f, 2.0f));
}

CAIPushFogOfWar::~CAIPushFogOfWar()
{
    // A destructor has no part to ask for a map, so it uses the same terrain lookup as Update. The
    // release needs only the entry index, not the owned expression that DestroyOwnFields takes
    // care of.
    ReleaseEntry(CPlasmaTileMap::GetLocalPlayerTerrain());
    DestroyOwnFields();
}

void CAIPushFogOfWar::ResetToDefaults()
{
    CLayerPartAI::ResetToDefaults();
    // The default of 320 is set only when the radius is a constant; a null pointer or another kind
    // of expression is left as it is.
    if (auto* constant = dynamic_cast<CConstant*>(m_pPushRadius)) constant->SetValue(320.0f);
}

void CAIPushFogOfWar::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Radius To Push") != 0) {
        CLayerPartAI::ReadCustomProperties(name, value, stream);
        return;
    }
    // The old expression is owned, so it is deleted before the pointer is replaced. The text "250"
    // becomes 250.0, and text without a leading number becomes 0.
    delete m_pPushRadius;
    m_pPushRadius = new CConstant(static_cast<float>(std::atoi(value)));
}

float CAIPushFogOfWar::EvaluateRadius(CLayerPart* part) const
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(part);
    if (!profile) {
        CEntityAnimated* entity = AsAnimatedEntity(part);
        // A part without a profile of its own, if it is an animated entity, borrows its creator's,
        // so the radius can depend on that character's values. With neither, the expression is
        // evaluated with a null profile.
        if (CLayerPart* creator = entity ? entity->GetCreatedBy() : nullptr)
            profile = CAICharacterProfile::GetFromLayerPart(creator);
    }
    return CExpression::EvaluateOrZero(m_pPushRadius, profile);
}

void CAIPushFogOfWar::Update(CLayerPart* part, float)
{
    const std::uint32_t players = GetSessionPlayerCount();
    // Positions are cut to whole units, so a move from 10.2 to 10.9 sends nothing.
    const auto x = static_cast<std::int32_t>(part->GetX()), y = static_cast<std::int32_t>(part->GetY());
    CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    if (!terrain) return;
    if (m_nEntry < 0) {
        m_nEntry = static_cast<std::int32_t>(terrain->FindFreeFogPusher());
        // Zeroing the count makes playersChanged true as soon as there is a player, so a new entry
        // is sent in full even where its old values happen to match.
        m_nPlayersAtLastSend = 0;
    }
    const SFogPusher* entry = terrain->GetFogPusher(static_cast<std::uint32_t>(m_nEntry));
    if (!entry) {  // every entry is taken
        // Back to -1, so that the next update searches again.
        m_nEntry = -1;
        return;
    }
    // Any change of the count, up or down, sends both calls to every player. Example: when a third
    // player joins two, all three get them, even if the part stands still.
    const bool playersChanged = players != m_nPlayersAtLastSend;
    const bool sendPosition = entry->x != x || entry->y != y || playersChanged;
    const float radius = EvaluateRadius(part);
    const bool sendDistance = entry->radius != radius || entry->ratio != m_fRatio || playersChanged;
    const auto index = static_cast<std::uint32_t>(m_nEntry);
    for (std::uint32_t player = 0; player < players; ++player) {
        if (sendPosition)
            if (CMessageBlock* block = g_UpdateXY.BeginBlockToClient(player)) {
                // The order index, x, y is the one HandleUpdateXY reads. A negative coordinate
                // survives the trip through unsigned and back.
                block->WriteU32(index);
                block->WriteU32(static_cast<std::uint32_t>(x));
                block->WriteU32(static_cast<std::uint32_t>(y));
            }
        if (sendDistance)
            if (CMessageBlock* block = g_UpdateDistanceInfo.BeginBlockToClient(player)) {
                block->WriteU32(index);
                // Radius first, then ratio: the handler reads them as two 32-bit words.
                block->WriteFloatPair(radius, m_fRatio);
            }
    }
    m_nPlayersAtLastSend = players;
}

bool CAIPushFogOfWar::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId == CAIBeingDeactivatedMessage::TypeId()) ReleaseEntry(TerrainOf(part));
    return false;
}

void CAIPushFogOfWar::OnMapChanged(CLayerPart* part, CLayer*) { ReleaseEntry(TerrainOf(part)); }

void CAIPushFogOfWar::ReleaseEntry(CPlasmaTileMap* terrain)
{
    // The index is forgotten even without a terrain, so calling this twice is harmless: the second
    // call finds -1 and touches nothing.
    if (m_nEntry >= 0 && terrain) terrain->DeactivateFogPusher(static_cast<std::uint32_t>(m_nEntry));
    m_nEntry = -1;
    m_nPlayersAtLastSend = 0;
}

void CAIPushFogOfWar::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    const float radius = CExpression::EvaluateOrZero(m_pPushRadius, CAICharacterProfile::GetFromLayerPart(part));
    DrawDebugEllipse(*frame, {part->GetX(), part->GetY()}, radius, m_fRatio, CColor(200, 205, 25, 255));
}

void CAIPushFogOfWar::HandleUpdateXY(CMessageBlock& block)
{
    std::uint32_t index = 0, x = 0, y = 0;
    // All fields are read before the terrain is touched, so a short body changes nothing.
    if (!block.ReadU32(index) || !block.ReadU32(x) || !block.ReadU32(y)) return;
    if (CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain())
        terrain->SetFogPusherPosition(index, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

void CAIPushFogOfWar::HandleUpdateDistanceInfo(CMessageBlock& block)
{
    std::uint32_t index = 0, radius = 0, ratio = 0;
    if (!block.ReadU32(index) || !block.ReadU32(radius) || !block.ReadU32(ratio)) return;
    // The words hold the floats' bit patterns, so they are reinterpreted, not converted by value.
    if (CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain())
        terrain->SetFogPusherRange(index, std::bit_cast<float>(radius), std::bit_cast<float>(ratio));
}
