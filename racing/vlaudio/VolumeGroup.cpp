/*
 * Multiplies the engine group's volume by this group's own scale and by a gain looked up by kind
 * in one table shared by every group.
 */
#include "racing/vlaudio/VolumeGroup.h"

namespace {
float g_userGains[vlVolumeGroup::kKindCount] = {1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

// A kind outside 0 to 3 becomes kNone, for which GetUserGain answers 1, so no player setting
// touches that group.
vlVolumeGroup::vlVolumeGroup(bool muteOnPause, const char* name, int kind, bool pauseOnSilence)
    : sndVolumeGroup(muteOnPause, name, pauseOnSilence),
      m_kind(kind >= kEffects && kind < kKindCount ? kind : kNone)
{
}

float vlVolumeGroup::GetVolume() const { return sndVolumeGroup::GetVolume() * m_scale * GetUserGain(m_kind); }

void vlVolumeGroup::SetScale(float scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    FlagChanged(kChangeVolume);
}

void vlVolumeGroup::SetUserGains(const float gains[kKindCount])
{
    for (int i = 0; i < kKindCount; ++i)
        g_userGains[i] = gains[i] >= 0.0f ? (gains[i] <= 1.0f ? gains[i] : 1.0f) : 0.0f;
}

float vlVolumeGroup::GetUserGain(int kind) { return kind >= kEffects && kind < kKindCount ? g_userGains[kind] : 1.0f; }
