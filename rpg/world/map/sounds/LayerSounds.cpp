// CLayer: one-shot sounds at a point, heard near the local view and sent to the players near it.
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

namespace {

// Both 0xFFFFFFFF as a sound and 255 as a channel mean "none" in the tests below.
constexpr std::uint32_t kNoSound = 0xFFFFFFFFu;
constexpr std::uint8_t  kNoChannel = 255;
// Kept squared so that distances can be compared without a square root.
constexpr float         kHearingSquared = 1200.0f * 1200.0f;

// The view position is a top-left corner, so (400, 300) is added to reach its centre: for a view
// at (0, 0), a point at (1600, 300) gives 1200 squared, which already counts as out of range.
float SquaredDistanceFromViewCentre(const SFloatPoint& point, float viewX, float viewY)
{
    const float dx = point.x - (viewX + 400.0f), dy = point.y - (viewY + 300.0f);
    return dx * dx + dy * dy;
}

}  // namespace

void CLayer::PlaySoundAt(std::uint32_t sound, const SFloatPoint* point, std::int32_t mode, bool looping,
                         std::uint8_t channel)
{
    // Without a point the sound has no place, so neither the active map nor the distance is
    // checked.
    if (!point) {
        if (sound != kNoSound) GetSoundList().PlayItem(sound);
        return;
    }
    if (this != GetActiveMap() || sound == kNoSound) return;
    const SFloatPair& view = m_SaveData.m_ViewPosition;
    CClientPlaySoundBlockReader& channels = CClientPlaySoundBlockReader::Get();
    // Mode 2 stops the sound even when the point is near.
    if (SquaredDistanceFromViewCentre(*point, view.first, view.second) >= kHearingSquared || mode == 2) {
        // With no channel, only modes 1 and 2 go on to look for a playing sound to stop.
        if (channel == kNoChannel && mode != 1 && mode != 2) return;
        if (CSoundBuffer* playing = channels.FindKeyedSound(sound, channel)) playing->Stop();
        channels.RemoveKeyedSound(sound, channel);
        return;
    }
    if (channel == kNoChannel) {
        GetSoundList().PlayItem(sound);
        return;
    }
    CSoundBuffer* buffer = channels.AddKeyedSound(sound, channel, true);
    if (!buffer) return;
    buffer->SetLoop(looping);
    // A buffer that is already playing is left to run on, so repeated calls do not restart it.
    if (!buffer->IsPlaying()) buffer->Play(0);
}

void CLayer::BroadcastSoundAt(std::uint32_t sound, const SFloatPoint& point)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session || IsSoundSilenced() || sound == kNoSound) return;
    // Distance is measured from each player's own view, and empty connection slots are skipped.
    for (std::uint32_t i = 0; i < CLayerHolder::GetNumPlayers(); ++i) {
        CGameConnection* player = session->GetPlayerConnection(i);
        if (!player || SquaredDistanceFromViewCentre(point, player->m_ViewTopLeft[0], player->m_ViewTopLeft[1]) >=
                           kHearingSquared)
            continue;
        CClientPlaySimpleSoundBlockReader::Get().Send(player->GetServerToClientBlock(), sound, this, &point);
    }
}

void CLayer::BroadcastSoundAtPart(std::uint32_t sound, CLayerPart& part)
{
    SFloatPoint position;
    // The root part gives the position, so a part attached to another sounds from its root.
    part.GetRootPart()->GetPosition(position);
    BroadcastSoundAt(sound, position);
}
