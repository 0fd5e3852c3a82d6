#pragma once
// CAIInteractionSpecifier
//
// The trigger AI attached to an object on a map (a door, a chest, an item lying on the ground, a
// character) that says how a character deals with the object: its interaction type (an entry of
// the interaction type list, whose switches and cursors the accessors below read), the action
// run when a character has come close (Interact), how close is close (an ellipse), whether the
// object is highlighted, and whether it is locked, how much the lock adds to a picker's skill
// and which inventory item is its key.
//
// Each frame the update counts the highlight time down and keeps the highlight counter at the
// number of players while it runs; the hook before the part is written for clients fills the
// part's hover record from the counter. Messages: interaction objects never block path
// searches, a type that "Can Path Through" lets movers through, talking sets and clears "Debug/Is
// Bussy Talking", "Unlock Door" unlocks.
//
// The lock's memory of refused pickers ("LowestSkillThatKnowsLockIsTooComplex",
// "NumTriesAtHigherSkillToPickLock") lives on the locked part and the lock sounds on its model
// (LockPicking.h); this class registers them.
//
// Contract: the specifier owns its action. A one-time specifier that has fired flags itself for
// deletion. Setting a type name the list lacks raises the list's fatal not-found report. Main
// thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/triggers/TriggerAI.h"

#include <cstdint>

class CAction;
class CAIInteractionSpecifierType;

class CAIInteractionSpecifier : public CTriggerAI {
    DECLARE_CLASS_INFO(CAIInteractionSpecifier)

public:
    ~CAIInteractionSpecifier() override { DestroyOwnFields(); }

    // ---- what the interaction type says ----
    const CAIInteractionSpecifierType& GetType() const;
    bool          GetFightWhenClose() const;
    bool          GetFightWhenAttackIsForced() const;
    bool          GetCancelsSneaking() const;
    bool          GetCancelsSearchingForTraps() const;
    std::uint32_t GetCursor() const;
    std::uint32_t GetForceAttackCursor() const;
    std::uint32_t GetLockPickCursor() const;
    std::uint32_t GetUnlockCursor() const;
    bool          GetNeedExplicitDownclick() const;
    bool          GetHoldFocusUntilDownclick() const;
    bool          GetForgetOnceTriggered() const;
    bool          GetNeverTrySecondaryInteract() const;
    // "Interaction Filter": empty lets every item interact.
    const CStr&   GetInteractionFilter() const;

    // ---- the specifier's own state ----
    // True when "Allow Interact If Has Target" is set, else only while the part has no target.
    bool CanInteract(const CLayerPart* part) const;
    void SetAllowInteractIfHasTarget(bool allow) { m_bAllowInteractIfHasTarget = allow ? 1 : 0; }
    // Runs the action with the object as trigger part; false without an action, without the
    // instigator's map or once a one-time trigger has fired. Ends "Highlight Until Clicked".
    bool Interact(CLayerPart* object, CLayerPart* instigator);
    CAction*      GetAction() const { return m_pAction; }
    void          SetAction(CAction* action);  // takes it; the one held before is deleted
    // The index of the type in the interaction type list.
    std::uint32_t GetInteractionType() const { return m_nInteractionType; }
    void          SetInteractionTypeIndex(std::uint32_t index) { m_nInteractionType = index; }
    // By name; a name the list lacks is fatal (the list's not-found report).
    void          SetInteractionType(const char* typeName);
    // The object is drawn highlighted for the coming refreshes of every player.
    void          StartHighlight();
    std::uint32_t GetHighlightCounter() const { return m_nHighlightCounter; }
    float         GetHighlightSelfTime() const { return m_fHighlightSelfTime; }
    void          SetHighlightSelfTime(float seconds) { m_fHighlightSelfTime = seconds; }
    bool          IsLocked() const { return m_bIsLocked != 0; }
    void          SetLocked(bool locked) { m_bIsLocked = locked ? 1 : 0; }
    void          Unlock() { m_bIsLocked = 0; }
    bool          IsBusyTalking() const { return m_bIsBusyTalking != 0; }

    // ---- AI ----
    void Update(CLayerPart* part, float timeStep) override;
    void UpdateSyncedData(CLayerPart* part) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // Reads "Distance", the older name of "X Radius".
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    CLocalizedText m_Description;                   // "Interaction Description"
    std::uint32_t  m_nInteractionType = 0;          // "Interaction Type"
    float          m_fXRadius = 55.0f;              // "X Radius" (also read as "Distance"), pixels
    float          m_fAttackerRangeModifier = 0.0f; // "Attacker Range Modifier", pixels
    float          m_fYXRatio = 0.7127659f;         // "YX Ratio"
    float          m_fHighlightSelfTime = 0.0f;     // "Highlight Self Time", seconds
    std::uint8_t   m_bHighlightUntilClicked = 0;    // "Highlight Until Clicked"
    std::uint8_t   m_bIsLocked = 0;                 // "Is Locked"
    std::uint8_t   m_bAllowInteractIfHasTarget = 1; // "Allow Interact If Has Target"
    std::int32_t   m_nLockPickAdjustment = 0;       // "Lock Pick Adjustment", skill points -300..300
    std::uint32_t  m_nKeyItem = 0;                  // "Inventory item to use as key"
    std::uint8_t   m_bIsBusyTalking = 0;            // "Debug/Is Bussy Talking"

private:
    CAction*      m_pAction = nullptr;  // "Action", owned
    std::uint32_t m_nHighlightCounter = 0;
};

// The specifier the part carries (also through proxy AIs), or null.
CAIInteractionSpecifier* FindInteractionSpecifier(const CLayerPart* part);
