#pragma once
// CPreexistingCharacter and the ready-made character list
//
// A ready-made character: a saved character (damage, profile, inventory) shipped as a resource
// file "<Name>.Character.txt" below "Resources/Preexisting Characters", with a description shown
// beside its name. A player who joins without a character of their own, and has none waiting
// from the character screens, is given a copy of one's profile.
//
// Bad input: with an empty list, or an entry that cannot be read or holds no profile, the
// player's profile is a fresh one initialised from its race, and the session is told
// (ReportWarning).
//
// Contract: entries load on first use and are never changed; players always get copies. Main
// thread only.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <cstdint>

class CAICharacterProfile;

class CPreexistingCharacter : public CSavedCharacter {
    DECLARE_CLASS_INFO(CPreexistingCharacter)

public:
    ~CPreexistingCharacter() override { DestroyOwnFields(); }

    const CStr& GetDescriptionText() const { return m_Description.GetText(); }

private:
    CLocalizedText m_Description;  // "Description"
};

CNamedResourceList<CPreexistingCharacter>& GetPreexistingCharacterList();

// The entry that a player without a character of their own gets: player + 1, wrapping to entry
// 0 past the end.
std::uint32_t GetReadyMadeIndexForPlayer(std::uint32_t player);
// A new profile (the caller's) copied from that entry's profile and initialised: its attributes
// stay while its skills and skill points are computed again.
CAICharacterProfile* MakeReadyMadeProfile(std::uint32_t player);
