/*
 * Turns a speaker's distance and sideways offset into DirectSound volume and pan by two linear
 * ramps with flat ends.
 */
#include "rpg/core/sound/speech/VoicePosition.h"

#include "platform/directsound/DirectSound.h"
#include "rpg/core/sound/devices/SoundBuffer.h"

#include <algorithm>
#include <cmath>

LONG VoiceVolumeAt(float distance)
{
    constexpr float quietest = CSoundBuffer::kQuietestVolume;
    constexpr float fadeWidth = kVoiceAudibleDistance - kVoiceFullVolumeDistance;
    if (distance >= kVoiceAudibleDistance) return CSoundBuffer::kQuietestVolume;
    if (distance <= kVoiceFullVolumeDistance) return 0;
    // At 900 the speaker is 250 into the 450 wide fade: 200 / 450 * 3333 rounds to 1481, and 1481
    // - 3333 gives -1852.
    const float louder = (fadeWidth - (distance - kVoiceFullVolumeDistance)) / fadeWidth * -quietest;
    return static_cast<LONG>(std::lround(louder)) + CSoundBuffer::kQuietestVolume;
}

LONG VoicePanAt(float dx)
{
    if (std::fabs(dx) <= kVoiceCentreWidth) return 0;
    // For dx 500, 200 lies beyond the centre: 200 / 350 * 10000 rounds to 5714.
    const float beyond = std::clamp(dx > 0 ? dx - kVoiceCentreWidth : dx + kVoiceCentreWidth, -kVoicePanWidth, kVoicePanWidth);
    return static_cast<LONG>(std::lround(beyond / kVoicePanWidth * DSBPAN_RIGHT));
}
