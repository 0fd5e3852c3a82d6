#pragma once
// CPlugInBehaviorSpell: the plug-in that makes a skill a spell
//
// It decides whether a character may cast the spell now: the skill is not disabled by a wand
// (unless the wand itself casts), its value is above 0, the mana covers "ManaUse" (unless a wand
// casts), the target lies within "Maximum Range", and the recast timer has run out. Players
// refused for a reason run the canned object of that reason ("Skill Is Disabled", "Skill Value
// Zero", "Not Enough Mana", "Spell Cast Location Too Far Away", "Too Soon To Recast Spell");
// other casters are stopped only by range and timer. A use or launch spends the mana use and,
// when "Automatically disable recasting of spell for duration" is set, blocks recasting for
// "Duration", on the skill being cast (the one the check tested). The program raises one of use
// (an item used from the inventory) and launch (an attack's launch frame) for one cast, so a
// cast spends once. It answers the mana-use and
// duration questions that other code puts to the skill.
//
// The use record's fields read: the caster (user), its profile, the skill being cast (skill),
// the target (its map position is the target location) and the two flags below.
//
// Contract: owns its expressions. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CExpression;

class CPlugInBehaviorSpell : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorSpell)

public:
    ~CPlugInBehaviorSpell() override { DestroyOwnFields(); }

    // An older file's "Mana Use" line: a constant mana use of its number.
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    bool IsSpell(std::int32_t) override { return true; }
    bool CanUseNow(CPlugInUseContext& context) override;
    void Use(CPlugInUseContext& context) override;
    void Launch(CLaunchRequest& launch) override;
    bool HandleMessage(CMessage* message) override;
    // Blocks the caster's recasting of the skill for the spell's duration (nothing for a caster
    // without statistics).
    virtual void DisableRecastingForDuration(CLayerPart* caster, std::uint32_t skill);

private:
    // The skill is not disabled by a wand (or the wand casts it) and has a value above 0.
    bool CheckSkillUsable(CPlugInUseContext& context, bool player);
    // Spends the mana use and blocks recasting of the skill when set; nothing for a caster
    // without statistics.
    void PayForCast(CLayerPart* caster, std::uint32_t skill);

    CExpression* m_pManaUse = nullptr;       // "ManaUse", owned
    CExpression* m_pDuration = nullptr;      // "Duration", owned
    std::uint8_t m_bAutoDisableRecast = 1;   // "Automatically disable recasting of spell for duration"
    CExpression* m_pMaximumRange = nullptr;  // "Maximum Range", owned
};
