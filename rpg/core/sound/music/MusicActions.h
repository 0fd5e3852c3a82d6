#pragma once
// The script actions that drive the music mixer. Each asks the mixer for a server-side request,
// so on a client they do nothing by themselves; all of them answer true.

#include "rpg/core/sound/music/MusicMixerData.h"
#include "rpg/script/Action.h"

#include <cstdint>

// Sets the mixer's switch length and the songs of its three tracks.
class CSetMusicAction : public CAction {
    DECLARE_CLASS_INFO(CSetMusicAction)

public:
    ~CSetMusicAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CMusicMixerData m_Data;
};

// Switches the mixer to a track (named by its track name in files).
class CSwitchMusicTrackAction : public CAction {
    DECLARE_CLASS_INFO(CSwitchMusicTrackAction)

public:
    ~CSwitchMusicTrackAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nTrack = 0;
};

// Mixes a song in once over the ambient track.
class CMixInSongAndPlayAmbientTrackAction : public CAction {
    DECLARE_CLASS_INFO(CMixInSongAndPlayAmbientTrackAction)

public:
    ~CMixInSongAndPlayAmbientTrackAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nSong = 0;
};
