#pragma once
// CMusicMixerData: what the music mixer plays — the length of a cross-fade and the songs of its
// three tracks (the full, the medium and the ambient mix of one piece), as indexes into the
// music list.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CMusicMixerData : public CObject {
    DECLARE_CLASS_INFO(CMusicMixerData)

public:
    enum ETrack : std::uint32_t { kFullMix = 0, kMediumMix = 1, kAmbient = 2, kTrackCount = 3 };

    ~CMusicMixerData() override { DestroyOwnFields(); }

    float         m_fSecondsToSwitch = 5.0f;
    std::uint32_t m_Songs[kTrackCount] = {0, 0, 0};  // by track
};
