#pragma once
// CAICharacterProfile (least form)
//
// The AI that holds a character's role-playing statistics belongs to the content subsystem.
// Expressions carry a pointer to it as their context and ask it for the character layer part
// whose statistics it holds, and actions and debugging overlays ask a layer part, or the local
// player, for a profile; this least form offers that and nothing else: parts hold no profiles
// yet. The content subsystem completes
// this class.

class CLayerPart;

class CAICharacterProfile {
public:
    explicit CAICharacterProfile(CLayerPart* actor = nullptr);

    // The character layer part whose statistics the profile holds, or null.
    CLayerPart* GetActor() const;

    // The profile among the part's AIs; null for a null part or a part without one.
    static CAICharacterProfile* GetFromLayerPart(CLayerPart* part);
    // The profile of the local player's character, or null.
    static CAICharacterProfile* GetLocalPlayerProfile();

private:
    CLayerPart* m_pActor;
};
