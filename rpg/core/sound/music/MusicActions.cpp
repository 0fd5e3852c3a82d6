/*
 * Links three script actions to the shared CMusicMixer. RegisterProperties describes the fields of
 * each action by member offset, so that the property system can reach them, and Execute hands
 * their values to the mixer as requests. The map, part and AI arguments are not used.
 */
#include "rpg/core/sound/music/MusicActions.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/sound/music/MusicSongProperty.h"

IMPLEMENT_CLASS_INFO(CSetMusicAction, CAction, 1.0f)

void CSetMusicAction::RegisterProperties(CClassInfo& info)
{
    // The mixer data is embedded in the action as a whole, so its own class info describes the
    // inner fields and they need no registration here.
    info.AddProperty(new CEmbeddedObjectProperty("Mixer Data", MemberOffset(&CSetMusicAction::m_Data),
                                                 sizeof(CMusicMixerData), 0, CMusicMixerData::GetStaticClassInfo()));
}

bool CSetMusicAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // GetInstance makes the mixer when there is none, so the reference is always valid.
    CMusicMixer& mixer = *CMusicMixer::GetInstance();
    mixer.SetSecondsToSwitch(m_Data.m_fSecondsToSwitch);
    // The track constants double as indices into m_Songs, which pairs each request with its own
    // song.
    for (const std::uint32_t track : {CMusicMixerData::kAmbient, CMusicMixerData::kMediumMix, CMusicMixerData::kFullMix})
        mixer.RequestSetTrack(track, m_Data.m_Songs[track]);
    return true;
}

IMPLEMENT_CLASS_INFO(CSwitchMusicTrackAction, CAction, 1.0f)

void CSwitchMusicTrackAction::RegisterProperties(CClassInfo& info)
{
    // The 4 is the size of m_nTrack in bytes, and the name table translates between the number and
    // its text.
    info.AddProperty(new CVirtualArrayItemProperty("Track", MemberOffset(&CSwitchMusicTrackAction::m_nTrack), 4, 0,
                                                   &GetMusicTrackNames(), nullptr, nullptr));
}

bool CSwitchMusicTrackAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CMusicMixer::GetInstance()->RequestSwitchToTrack(m_nTrack);
    // True means only that the request was made, not that the track changed.
    return true;
}

IMPLEMENT_CLASS_INFO(CMixInSongAndPlayAmbientTrackAction, CAction, 1.0f)

void CMixInSongAndPlayAmbientTrackAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CMusicSongProperty("Song To Mix In", MemberOffset(&CMixInSongAndPlayAmbientTrackAction::m_nSong)));
}

bool CMixInSongAndPlayAmbientTrackAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CMusicMixer::GetInstance()->RequestMixIn(m_nSong);
    return true;
}
