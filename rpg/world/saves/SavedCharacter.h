#pragma once
// CSavedCharacter
//
// A character kept apart from its entity: the damage it has taken, its profile and its
// inventory. Character files (".RPG") hold one; a joining player's machine sends its last
// character file to the host, which makes the player's character from the profile in it.
// Capturing a character takes its damage (of a destructable entity) and a copy of its profile
// without the profile's event log; the inventory is left as it is.
//
// Contract: the record owns its profile and inventory until they are taken; a captured profile
// is a copy, so the entity keeps its own. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include "rpg/core/text/Str.h"

class CAICharacterProfile;
class CLayerPart;

class CSavedCharacter : public CObject {
    DECLARE_CLASS_INFO(CSavedCharacter)

public:
    ~CSavedCharacter() override { DestroyOwnFields(); }

    float GetDamage() const { return m_fDamage; }
    // The user-assigned name of the profile; empty without one.
    CStr  GetName() const;
    // "Damage" from the part's "Cur Damage" when it is destructable (else unchanged), then the
    // profile step of SetCharacterProfile with the part's character profile (none when it has no such AI).
    void  Capture(CLayerPart* part);
    // Deletes the held profile and holds a copy of the given one (none for null) without its
    // event log.
    void  SetCharacterProfile(const CAICharacterProfile* profile);
    const CAICharacterProfile* GetProfile() const;
    // The profile, given to the caller (null when the record holds none).
    CAICharacterProfile* TakeProfile();

private:
    float    m_fDamage    = 0.0f;     // "Damage"
    CObject* m_pProfile   = nullptr;  // "Character Profile", owned
    CObject* m_pInventory = nullptr;  // "Inventory", owned
};
