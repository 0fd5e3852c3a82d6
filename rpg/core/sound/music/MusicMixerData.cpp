/*
 * Makes the cross-fade length and the three songs of the mixer's data reachable as named
 * properties.
 */
#include "rpg/core/sound/music/MusicMixerData.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/sound/music/MusicSongProperty.h"

IMPLEMENT_CLASS_INFO(CMusicMixerData, CObject, 1.0f)

void CMusicMixerData::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Num Seconds To Switch", MemberOffset(&CMusicMixerData::m_fSecondsToSwitch), 4, 0,
                                        5.0f, nullptr, 0.0f, 0.0f));
    const std::uint32_t songs = MemberOffset(&CMusicMixerData::m_Songs);
    // The songs are one array of 4-byte indexes, so the three properties lie 0, 4 and 8 bytes from
    // its start.
    info.AddProperty(new CMusicSongProperty("Full Mix Song", songs + 4 * kFullMix));
    info.AddProperty(new CMusicSongProperty("Med Mix Song", songs + 4 * kMediumMix));
    info.AddProperty(new CMusicSongProperty("Ambiant Song", songs + 4 * kAmbient));
}
