#pragma once
// CSavedCharacter (least form)
//
// A character kept apart from its entity: the damage it has taken, its profile and its
// inventory. Character files (".RPG") hold one; a joining player's machine sends its last
// character file to the host, which makes the player's character from the profile in it. This
// least form holds the three properties and hands its profile over; capturing a character from
// its entity belongs to the saving code, which completes the class.
//
// Contract: the record owns its profile and inventory until they are taken. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CAICharacterProfile;

class CSavedCharacter : public CObject {
    DECLARE_CLASS_INFO(CSavedCharacter)

public:
    ~CSavedCharacter() override { DestroyOwnFields(); }

    float GetDamage() const { return m_fDamage; }
    // The profile, given to the caller (null when the record holds none).
    CAICharacterProfile* TakeProfile();

private:
    float    m_fDamage    = 0.0f;     // "Damage"
    CObject* m_pProfile   = nullptr;  // "Character Profile", owned
    CObject* m_pInventory = nullptr;  // "Inventory", owned
};
