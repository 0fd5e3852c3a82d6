#pragma once
// CInteraction: what a player character is trying to do, with which object (a primary and a
// secondary slot, each an object and that object's interaction specifier), in which mode (the
// equipped weapon or the selected spell) and how (may it walk, is the attack forced, is it aimed
// at a location, at what radius it fires).
//
// The four references are weak: the interaction subscribes to each referenced object and lets
// go of a slot (object and specifier together) when either of them is deleted or leaves the
// map's scope. Saved references resolve through the saved game's reference table, and only to
// objects of their classes; each object they name is then subscribed to once. Owned by whoever holds it (the point-and-click controller). Main
// thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAIInteractionSpecifier;
class CLayerPart;

class CInteraction : public CObject {
    DECLARE_CLASS_INFO(CInteraction)

public:
    enum EMode : std::uint32_t { kPrimaryWeapon = 0, kSecondaryWeapon = 1 };

    ~CInteraction() override;

    // Each takes the new object's specifier (found among its AIs) along, or none.
    void SetPrimaryObject(CLayerPart* part);
    void SetSecondaryObject(CLayerPart* part);
    void SetPrimarySpecifier(CAIInteractionSpecifier* specifier);
    void SetSecondarySpecifier(CAIInteractionSpecifier* specifier);

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;
    void ResetToDefaults() override;

    CLayerPart*              GetPrimaryObject() const { return m_pPrimaryObject; }
    CLayerPart*              GetSecondaryObject() const { return m_pSecondaryObject; }
    CAIInteractionSpecifier* GetPrimarySpecifier() const { return m_pPrimarySpecifier; }
    CAIInteractionSpecifier* GetSecondarySpecifier() const { return m_pSecondarySpecifier; }

    std::uint32_t m_nMode = kPrimaryWeapon;     // "Interaction Mode"
    std::uint8_t  m_bLocationBased = 0;         // "Location Based"
    std::uint8_t  m_bSpecifierTriggered = 0;    // "Interaction Specifier Triggered"
    std::uint8_t  m_bAllowedToMove = 1;         // "Allowed To Move"
    std::uint8_t  m_bForceAttack = 0;           // "Force Attack"
    float         m_fInteractionRadius = 0.0f;  // "Interaction Radius", pixels

private:
    // Replaces one reference, moving the subscription.
    template <typename T>
    void Replace(T*& slot, T* object);
    void ReleaseAll();

    // Weak references, subscribed.
    CLayerPart*              m_pPrimaryObject = nullptr;       // "Interaction Object Primary"
    CLayerPart*              m_pSecondaryObject = nullptr;     // "Interaction Object Secondary"
    CAIInteractionSpecifier* m_pPrimarySpecifier = nullptr;    // "Interaction Specifier Primary"
    CAIInteractionSpecifier* m_pSecondarySpecifier = nullptr;  // "Interaction Specifier Secondary"
};

// The mode table: "Primary Weapon", "Secondary Weapon" (also the character profile's
// current interaction mode).
class CEnumNameTable;
CEnumNameTable& GetInteractionModeList();
