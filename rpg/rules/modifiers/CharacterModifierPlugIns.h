#pragma once
// CPlugInBehaviorModifyCharacterWhenSelected, CPlugInBehaviorAddAIWhenSelected
//
// Plug-in behaviours of perks, traits, factions, items and the like that act while their owner is
// selected for a character. The first applies its modifiers when selected and takes them away
// (amounts computed anew) when deselected. The second attaches a copy of "AI To Add" to the
// character's part when selected, and destroys that copy when deselected; when the character is
// given a new entity (CFixSelectionMessage) it attaches a fresh copy there, unless that part
// already carries the copy.
//
// Bad input: the copy is remembered only as a 32-bit handle, "Debug/AI On Character", and found
// again among the part's own AIs before it is touched, so a copy that its part destroyed is
// never used.
//
// Contract: each owns its modifiers and "AI To Add"; the attached copy belongs to its part.
// Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAIBase;

class CPlugInBehaviorModifyCharacterWhenSelected : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorModifyCharacterWhenSelected)

public:
    ~CPlugInBehaviorModifyCharacterWhenSelected() override { DestroyOwnFields(); }
    void OnSelected(PlugInSelectionRecord& selection) override;
    void OnDeselected(PlugInSelectionRecord& selection) override;

private:
    CStr          m_Description;            // "Modifier Description"
    std::uint8_t  m_bPermanent = 0;         // "Modification is permanent"
    CObject**     m_ppModifiers = nullptr;  // "Modifiers", owned CCharacterModifier
    std::uint32_t m_nModifiers = 0;
    std::uint32_t m_nModifiersAlloc = 0;
};

class CPlugInBehaviorAddAIWhenSelected : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorAddAIWhenSelected)

public:
    ~CPlugInBehaviorAddAIWhenSelected() override { DestroyOwnFields(); }
    void OnSelected(PlugInSelectionRecord& selection) override;
    void OnDeselected(PlugInSelectionRecord& selection) override;
    // Answers false: the message is never consumed.
    bool HandleMessage(CMessage* message) override;

    std::uint32_t GetAIOnCharacter() const { return m_nAIOnCharacter; }

private:
    void     Attach(CLayerPart* part);
    CAIBase* FindCopyOn(CLayerPart* part) const;

    CAIBase*      m_pAIToAdd = nullptr;  // "AI To Add", owned
    std::uint32_t m_nAIOnCharacter = 0;  // "Debug/AI On Character": the copy's handle, 0 for none
};
