#pragma once
// CAIInteractionSpecifierType and the interaction type list
//
// One kind of interaction with an object ("GetCloseThenTrigger", "GetCloseThenPickUp" ...): the
// cursors shown over the object and the switches that the player's point-and-click control reads
// (fight when close, cancel sneaking or the search for traps, how the mouse buttons start and
// keep the interaction). Types are named resources: text object files ending in
// ".InteractionType" below "Resources/Interaction Types", loaded on first use by the
// one program-wide list. What a type does is decided by its switches, not by its name.
//
// Bad input: a list without any type is reported once (as a refused folder) and every specifier
// then reads the defaults of a fresh type. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAIInteractionSpecifierType : public CObject {
    DECLARE_CLASS_INFO(CAIInteractionSpecifierType)

public:
    ~CAIInteractionSpecifierType() override { DestroyOwnFields(); }

    CLocalizedText m_GenericDescription;            // "Generic Interaction Description"
    CStr           m_InteractionFilter;             // "Interaction Filter": empty lets every item interact
    std::uint8_t   m_bFightWhenClose = 0;           // "Fight When Close"
    std::uint8_t   m_bCanPathThrough = 0;           // "Can Path Through"
    std::uint8_t   m_bCancelsSneaking = 1;          // "Cancels Sneaking"
    std::uint8_t   m_bCancelsSearchingForTraps = 1; // "Cancels Searching For Traps"
    // Entries of the animated-cursor list; 0 means no cursor of the type's own.
    std::uint32_t  m_nCursor = 0;                   // "Cursor"
    std::uint8_t   m_bFightWhenAttackIsForced = 0;  // "Fight When Attack Is Forced"
    std::uint32_t  m_nForceAttackCursor = 0;        // "Force Attack Cursor"
    std::uint32_t  m_nLockPickCursor = 0;           // "Lock Pick Cursor"
    std::uint32_t  m_nUnlockCursor = 0;             // "Unlock Cursor"
    std::uint8_t   m_bNeedExplicitDownclick = 0;    // "Player Interaction/Need Explicit Downclick"
    std::uint8_t   m_bHoldFocusUntilDownclick = 0;  // "Player Interaction/Hold Focus Until Downclick"
    std::uint8_t   m_bForgetOnceTriggered = 0;      // "Player Interaction/Forget Once Triggered"
    std::uint8_t   m_bNeverTrySecondaryInteract = 0;  // "Player Interaction/Never Try Secondary Interact"
};

// The program-wide list of interaction types (files "*.InteractionType").
CNamedResourceList<CAIInteractionSpecifierType>& GetInteractionSpecifierTypeList();
// Points the list at "Resources|Interaction Types"; it rescans on its next use.
void SetUpInteractionSpecifierTypeList();
// The type of entry `index` (an index past the end reads entry 0); a fresh type's defaults when
// the list holds none or the entry cannot be read.
const CAIInteractionSpecifierType& GetInteractionSpecifierType(std::uint32_t index);
