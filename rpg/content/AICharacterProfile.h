#pragma once
// CAICharacterProfile (least form)
//
// The AI that holds a character's role-playing statistics belongs to the content subsystem.
// Expressions carry a pointer to it as their context and ask it for the character layer part
// whose statistics it holds, actions and debugging overlays ask a layer part, or the local
// player, for a profile, and the network game asks for a player's profile by player index and
// reads the name the player gave the character. This least form offers that and nothing else: a
// profile made for an actor is that actor's profile for as long as it exists. The map may delete
// the actor first: the profile holds it by its checked id and then has no actor. The content
// subsystem completes this class.

#include "rpg/core/objects/CheckedId.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CLayerPart;

class CAICharacterProfile {
public:
    explicit CAICharacterProfile(CLayerPart* actor = nullptr);
    ~CAICharacterProfile();
    CAICharacterProfile(const CAICharacterProfile&) = delete;
    CAICharacterProfile& operator=(const CAICharacterProfile&) = delete;

    // The character layer part whose statistics the profile holds, or null (also once it is gone).
    CLayerPart* GetActor() const;

    // "QURN/User Assigned Name": the name the player gave the character.
    const CStr& GetUserAssignedName() const { return m_UserAssignedName; }
    void        SetUserAssignedName(const char* name) { m_UserAssignedName = name; }

    // The profile among the part's AIs; null for a null part or a part without one.
    static CAICharacterProfile* GetFromLayerPart(CLayerPart* part);
    // The profile of the local player's character, or null.
    static CAICharacterProfile* GetLocalPlayerProfile();
    // The profile of the player's character (by player index), or null.
    static CAICharacterProfile* GetPlayerProfile(std::uint32_t player);

private:
    CCheckedRef<CLayerPart, CLayerPart> m_actor;
    CStr                                m_UserAssignedName;
};
