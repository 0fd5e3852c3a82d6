#pragma once
// CAddCharacterModifierToCharacterAction, CRemoveCharacterModifierFromCharacterAction
//
// The scripted actions that apply and take away a list of character modifiers. The add action
// works on the character of the plug-in running it (an item's, skill's or spell's user) or else
// on every part its target names; amounts are computed in the context of "Expression Context".
// With "OPTIONAL Duration" it also attaches a CWaitAI that, when the time is up, runs a removal
// of exactly the amounts computed now (constants, no percentages) on the same character. The
// remove action takes its modifiers away from its one named character (or the plug-in user).
// A character without a profile is left alone; both actions then still succeed.
//
// Contract: each action owns its modifiers and its duration expression. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CCharacterModifier;
class CExpression;

class CAddCharacterModifierToCharacterAction : public CAction {
    DECLARE_CLASS_INFO(CAddCharacterModifierToCharacterAction)

public:
    ~CAddCharacterModifierToCharacterAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // Always true.
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Description;              // "Modifier Description"
    std::uint8_t  m_bPermanent = 0;           // "Modification is permanent"
    CStr          m_Character;                // "Character to modify"
    CObject**     m_ppModifiers = nullptr;    // "Modifiers", owned CCharacterModifier
    std::uint32_t m_nModifiers = 0;
    std::uint32_t m_nModifiersAlloc = 0;
    CExpression*  m_pDuration = nullptr;      // "OPTIONAL Duration", owned, seconds
    CStr          m_ExpressionContext;        // "Expression Context"
};

class CRemoveCharacterModifierFromCharacterAction : public CAction {
    DECLARE_CLASS_INFO(CRemoveCharacterModifierFromCharacterAction)

public:
    ~CRemoveCharacterModifierFromCharacterAction() override { DestroyOwnFields(); }
    // Always true.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    // For the add action's automatic removal.
    void Prepare(const CStr& description, const char* character, bool permanent);
    void AddModifier(CCharacterModifier* modifier);  // takes ownership

private:
    CStr          m_Description;              // "Modifier Description"
    CStr          m_Character;                // "Character to modify"
    CObject**     m_ppModifiers = nullptr;    // "Modifiers", owned CCharacterModifier
    std::uint32_t m_nModifiers = 0;
    std::uint32_t m_nModifiersAlloc = 0;
    std::uint8_t  m_bWasPermanent = 0;        // "Debug/Modification was permanent"
};
