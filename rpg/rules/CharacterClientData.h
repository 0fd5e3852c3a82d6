#pragma once
// CCharacterClientData (least form)
//
// The character sheet that the server fills from a player's character and keeps in step on that
// player's machine, which shows it (the HUD and the character screens read only this copy). It
// is a reflected object, so its network form is the change-only message form of reflected
// objects: the property order below is also the order on the wire. The role-playing rules
// complete this class (race, points, perks, skills, attributes, inventories ...); this least form
// holds the name, the hit points and the two game-state flags.
//
// Contract: main thread only. `GetLocalCharacterClientData` is this machine's copy, built on
// first use; only the server's data and `Reset` change it.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CLayerPart;

class CCharacterClientData : public CObject {
    DECLARE_CLASS_INFO(CCharacterClientData)

public:
    CCharacterClientData() = default;
    ~CCharacterClientData() override { DestroyOwnFields(); }

    // Fills the sheet from the profile and the player's character (null, or a part that is no
    // destructable entity, counts as none). Runs on the server.
    void FillFromCharacter(const CAICharacterProfile& profile, CLayerPart* character);
    // The state of a new sheet.
    void Reset();

    const CStr& GetName() const { return m_Name; }
    float       GetHitPoints() const { return m_fHitPoints; }
    bool        IsAlive() const { return m_fHitPoints > 0.0f; }
    bool        IsCutScenePlaying() const { return m_bCutScenePlaying != 0; }
    bool        IsGamePaused() const { return m_bGamePaused != 0; }

private:
    CStr         m_Name;                  // "Name"
    float        m_fHitPoints       = 0;  // "Hit Points", in eighths
    std::uint8_t m_bCutScenePlaying = 0;  // "NonInteractiveSequenceIsPlaying"
    std::uint8_t m_bGamePaused      = 0;  // "Game Is Paused"
};

// This machine's copy of its player's sheet.
CCharacterClientData& GetLocalCharacterClientData();
