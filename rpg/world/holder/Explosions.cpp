/*
 * Turns a request for an explosion or a simple sound into blocks for the players' connections, or
 * into an entity made on the spot. BroadcastExplosion chooses the way: a parent, or no session,
 * leads straight to CreateExplosion, and otherwise a block goes to each connected player whose
 * view holds the point. CreateExplosion builds the entity, starts its one-shot sequence, puts it
 * on a map or under a parent and then plays the model's sound. Simple sounds first pass the shared
 * silence count and then go out one connection at a time.
 */
#include "rpg/world/holder/Explosions.h"

#include "rpg/models/ModelList.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/readers/ExplosionReader.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

namespace {

// A count and not a flag, so raises can nest: after two raises one lower still leaves it silent.
// Lowers must match raises, since any value but 0 silences, -1 included.
std::int32_t g_nSoundSilence = 0;

// The model's own entity when it animates, else (reported) a plain animated entity of the model.
CEntityAnimated* MakeExplosionEntity(std::uint32_t modelIndex, const CModel* model)
{
    CEntityBase* made = CModel::CreateEntity(modelIndex, CEntityAnimated::GetStaticClassInfo(), nullptr);
    if (made && made->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return static_cast<CEntityAnimated*>(made);
    // The report needs the rejected entity for its class name, so it comes before the delete. When
    // no entity was made there is no report, and the plain one is still built.
    if (CLayerHolder* session = CLayerHolder::GetSession(); session && made) {
        CStr text("Tried to use \"");
        text.Append(model ? model->GetCompiledName() : "")
            .Append("\" as an explosion which requires an entity type of EntityAnimated or greater but the model "
                    "specifies a default entity of type \"")
            .Append(made->GetClassInfo()->GetName())
            .Append("\"");
        session->ReportWarning(text.GetCString());
    }
    delete made;
    auto* entity = new CEntityAnimated;
    entity->ResetToDefaults();
    entity->SetModel(modelIndex);
    return entity;
}

void SendSimpleSound(std::uint32_t sound, std::uint32_t player)
{
    CLayerHolder*    session = CLayerHolder::GetSession();
    CGameConnection* connection = session ? session->GetPlayerConnection(player) : nullptr;
    // Without a session or a connection for this player the sound is dropped.
    if (connection)
        CClientPlaySimpleSoundBlockReader::Get().Send(connection->GetServerToClientBlock(), sound,
                                                      session->GetCurrentActiveLayer(), nullptr);
}

}  // namespace

void CreateExplosion(CLayer* map, std::uint32_t modelIndex, float x, float y, std::int32_t renderingHeight,
                     bool playSound, std::int32_t movingAngle, bool clientSide, CLayerPart* parent)
{
    // Index 0, an index past the model list, or having neither map nor parent makes nothing. A
    // parent alone is enough, as its map is used further down.
    if (modelIndex == 0 || modelIndex >= GetModelList().GetCount() || (!map && !parent)) return;
    const CModel*    model = GetModelList().GetAt(modelIndex);
    CEntityAnimated* entity = MakeExplosionEntity(modelIndex, model);
    entity->SetPosition(x, y);
    entity->SetRenderingHeight(renderingHeight);
    // The flag is set or cleared explicitly, so whatever the created entity came with does not
    // decide it.
    if (clientSide)
        entity->AddFlags(LayerPartFlags::kClientSideData);
    else
        entity->RemoveFlags(LayerPartFlags::kClientSideData);
    entity->AddFlags(LayerPartFlags::kUpdatesOnClient | LayerPartFlags::kVisible);
    entity->RemoveFlags(LayerPartFlags::kStationary | LayerPartFlags::kCollideable);
    entity->SetMovingAngle(static_cast<float>(movingAngle), true);
    entity->PlaySequenceThenDelete("Idle", 1.0f);
    // The entity keeps (x, y) as its offset from a parent, but the sound needs a place on the map:
    // a parent at (100, 50) and an offset of (10, -5) give (110, 45). The parent's map replaces
    // the argument and may be null, in which case no sound plays.
    SFloatPoint at{x, y};
    if (parent) {
        parent->AddChild(entity);
        SFloatPoint base;
        parent->GetPosition(base);
        at = {base.x + x, base.y + y};
        map = parent->GetMap();
    } else {
        map->AddLayerPart(entity);
    }
    if (playSound && model && model->GetActivateSound() != 0 && map) map->PlaySoundAt(model->GetActivateSound(), &at, 0, false, 255);
}

void BroadcastExplosion(CLayer* map, std::uint32_t modelIndex, float x, float y, std::int32_t renderingHeight,
                        bool playSound, std::int32_t movingAngle, CLayerPart* parent)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (parent || !session) {
        CreateExplosion(map, modelIndex, x, y, renderingHeight, playSound, movingAngle, false, parent);
        return;
    }
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i) {
        // Player 0 skips the view test, so the local block is written even for a point out of
        // sight.
        if (i != 0 && !session->IsPointInPlayerView(i, x, y)) continue;
        if (CGameConnection* connection = session->GetPlayerConnection(i))
            CServerTellsClientToCreateExplosionBlockReader::Get().Send(connection->GetServerToClientBlock(), map,
                                                                        modelIndex, x, y, renderingHeight, playSound,
                                                                        movingAngle);
    }
}

void BroadcastExplosionAtPart(CLayer* map, std::uint32_t modelIndex, CLayerPart* part, bool playSound,
                              std::int32_t movingAngle)
{
    if (!part) return;
    SFloatPoint at;
    part->GetPosition(at);
    // The part gives only its place and height. It is not passed as parent, so the explosion is
    // sent to players and does not become the part's child.
    BroadcastExplosion(map, modelIndex, at.x, at.y, part->GetRenderingHeight(), playSound, movingAngle, nullptr);
}

void CLayerHolder::PlaySoundForAllPlayers(std::uint32_t sound)
{
    // The index 0xFFFFFFFF means no sound here, and nothing is sent for it.
    if (IsSoundSilenced() || sound == 0xFFFFFFFFu) return;
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) SendSimpleSound(sound, i);
}

void CLayerHolder::PlaySoundForPlayer(std::uint32_t sound, std::uint32_t player)
{
    if (IsSoundSilenced() || sound == 0xFFFFFFFFu) return;
    SendSimpleSound(sound, player);
}

void RaiseSoundSilence() { ++g_nSoundSilence; }
void LowerSoundSilence() { --g_nSoundSilence; }
bool IsSoundSilenced() { return g_nSoundSilence != 0; }
