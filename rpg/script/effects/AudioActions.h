#pragma once
// Audio actions
//
// CPlaySoundAction plays one sound of the sound list once: at a part ("Position") for everybody
// near it, at full volume for every player without a part, or for one player only (the player
// whose character the part is). CPlaySoundBySurfaceTypeAction picks its sound by the surface
// under a point near a part (footsteps, impacts): the first "Sound/Specializations" item of that
// surface, otherwise "Sound/Default Sound". CPlayVOAction asks the program's one voice-over
// player to stream a voice-over (the file of the entry, below the voice-over list's folder) at
// priority 2. SyfaceTypeSoundItem is one surface-to-sound pair
// (the class name keeps its stored spelling).
//
// Bad input: a "Position" that names no part or several is reported by the target look-up; the
// sound action then plays at full volume (or fails when heard by one player), the surface action
// plays nothing. Sound entries that name nothing play nothing. Main thread only.

#include "rpg/world/entities/PositionedAction.h"

#include <cstdint>

class CSurfaceType;

class CPlaySoundAction : public CAction {
    DECLARE_CLASS_INFO(CPlaySoundAction)

public:
    enum EMultiplayer : std::int32_t { kHeardByAll = 0, kHeardByOne = 1 };

    ~CPlaySoundAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // The short class name without `word`, then the sound's file name: PlaySound 'door.wav'.
    void GetDescription(CStr& out, const char* word) const override;

    std::uint32_t m_nSound = kNoIndex;          // "Sound"
    CStr          m_Position;                   // "Position"
    std::int32_t  m_nMultiplayer = kHeardByAll;  // "Multiplayer"
};

class SyfaceTypeSoundItem : public CObject {
    DECLARE_CLASS_INFO(SyfaceTypeSoundItem)

public:
    ~SyfaceTypeSoundItem() override { DestroyOwnFields(); }

    std::uint32_t m_nSurfaceType = kNoIndex;  // "Surface Type"
    std::uint32_t m_nSound = kNoIndex;        // "Sound"
};

class CPlaySoundBySurfaceTypeAction : public CPositionedAction {
    DECLARE_CLASS_INFO(CPlaySoundBySurfaceTypeAction)

public:
    ~CPlaySoundBySurfaceTypeAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    virtual CSurfaceType* GetSurfaceTypeAt(CMap* map, std::int32_t x, std::int32_t y);
    // The sound for the surface: the first item's of that surface, else the default.
    std::uint32_t ChooseSound(const CSurfaceType* surface) const;

    std::uint32_t        m_nDefaultSound = kNoIndex;  // "Sound/Default Sound"
    SyfaceTypeSoundItem* m_pItems = nullptr;          // "Sound/Specializations", owned
    std::uint32_t        m_nItems = 0;
    CStr                 m_RelativeTo;                // "Position/Position Relative To"
};

class CPlayVOAction : public CAction {
    DECLARE_CLASS_INFO(CPlayVOAction)

public:
    ~CPlayVOAction() override { DestroyOwnFields(); }

    // The voice-over player's answer: false when voice-overs are off, a line of higher priority
    // speaks, the entry names no file or its stream cannot start.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nVoiceOver = kNoIndex;  // "VO"
};
