#pragma once
// CSpirit, the spirit list, the character's spirit, CHasSpirit, CSetCharacterSpiritAction
//
// Every character has one spirit, chosen at character creation from the spirit list
// ("<Name>.Spirit.txt" files). What a spirit does to its character its plug-in behaviours
// ("Behaviors/PlugIn Behaviors") do: they are equipped on the character whenever its statistics
// are set up. The character's spirit is the dynamic property "Spirit" of the profile (a spirit
// list index, default the first spirit).
//
// Contract: main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CAICharacterProfile;

class CSpirit : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CSpirit)

public:
    ~CSpirit() override { DestroyOwnFields(); }

    // Equips the spirit's plug-in behaviours on the character.
    void Apply(const SCharacterTraitContext& context);

    const CLocalizedText& GetDisplayName() const { return m_DisplayName; }
    const CStr&           GetDescriptionText() const { return m_Description.GetText(); }

private:
    CLocalizedText m_DisplayName;  // "Display Name"
    CLocalizedText m_Description;  // "Description"
};

// The list; it takes the folder "Resources" under the name "Spirit" on first use.
CNamedResourceList<CSpirit>& GetSpiritList();

std::uint32_t GetCharacterSpirit(const CAICharacterProfile& profile);
void          SetCharacterSpirit(CAICharacterProfile& profile, std::uint32_t spirit);
// Registers "Spirit" as a dynamic property of the profile class (its registration calls it).
void          AddSpiritProperty(CClassInfo& profileClass);

// -1 (true) when the context's spirit is "Spirit", else 0; no value without a context.
class CHasSpirit : public CExpression {
    DECLARE_CLASS_INFO(CHasSpirit)

public:
    ~CHasSpirit() override { DestroyOwnFields(); }

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    std::uint32_t m_nSpirit = 0;  // "Spirit"
};

// A testing action: stores "Spirit" as the spirit of every character it names; answers false.
class CSetCharacterSpiritAction : public CAction {
    DECLARE_CLASS_INFO(CSetCharacterSpiritAction)

public:
    ~CSetCharacterSpiritAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;    // "Character to change"
    std::uint32_t m_nSpirit = 0;  // "Spirit"
};
