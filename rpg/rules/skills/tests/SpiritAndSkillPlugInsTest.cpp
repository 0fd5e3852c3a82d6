/*
 * Checks that a spirit and a skill hand calls on to the plug-ins they hold, and how a skill
 * combines the answers. Two recording plug-ins note what reaches them, and the tests read those
 * notes through pointers kept after AddPlugIn, so the holder must outlive the checks. Profile and
 * caster are bare addresses, so nothing on the tested paths may read through them.
 */
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/skills/PlugInBehaviorSpell.h"
#include "rpg/rules/skills/SkillDescription.h"

#include <gtest/gtest.h>

namespace {

// Remembers the character it was equipped on and answers the spell query as set.
class CEquipRecordingPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CEquipRecordingPlugIn)

public:
    ~CEquipRecordingPlugIn() override { DestroyOwnFields(); }
    // Keeps the last profile and a running count, so that a plug-in equipped twice would show.
    void Equip(SPlugInEquip& equip) override { m_pEquippedOn = equip.profile, ++m_nEquips; }
    bool IsSpell(std::int32_t) override { return m_bSpell; }

    CAICharacterProfile* m_pEquippedOn = nullptr;
    int                  m_nEquips = 0;
    bool                 m_bSpell = false;
};
IMPLEMENT_CLASS_INFO(CEquipRecordingPlugIn, CPlugInBehavior, 1.0f)
void CEquipRecordingPlugIn::RegisterProperties(CClassInfo&) {}

// Counts the recast blocks it is asked for and the caster of the last.
class CRecastCountingSpell : public CPlugInBehaviorSpell {
    DECLARE_CLASS_INFO(CRecastCountingSpell)

public:
    ~CRecastCountingSpell() override { DestroyOwnFields(); }
    // Does not call the base method, so no recast timer is looked up for the caster, which is no
    // real object here.
    void DisableRecastingForDuration(CLayerPart* caster, std::uint32_t skill) override
    {
        m_pCaster = caster, m_nSkill = skill, ++m_nBlocks;
    }

    CLayerPart*   m_pCaster = nullptr;
    std::uint32_t m_nSkill = 0;
    int         m_nBlocks = 0;
};
IMPLEMENT_CLASS_INFO(CRecastCountingSpell, CPlugInBehaviorSpell, 1.0f)
void CRecastCountingSpell::RegisterProperties(CClassInfo&) {}

}  // namespace

TEST(SpiritPlugIns, ApplyingASpiritEquipsEachOfItsPlugInsOnTheCharacter)
{
    CSpirit spirit;
    spirit.ResetToDefaults();
    auto* first = new CEquipRecordingPlugIn;
    auto* second = new CEquipRecordingPlugIn;
    spirit.AddPlugIn(first);
    spirit.AddPlugIn(second);
    auto* const profile = reinterpret_cast<CAICharacterProfile*>(0x1000);  // only passed on
    spirit.Apply(SCharacterTraitContext{profile, 0});
    EXPECT_EQ(first->m_pEquippedOn, profile);
    EXPECT_EQ(second->m_pEquippedOn, profile);
    EXPECT_EQ(first->m_nEquips, 1);
}

TEST(SkillPlugIns, ASkillIsASpellWhenOneOfItsPlugInsSaysSo)
{
    CSkillDescription skill;
    skill.ResetToDefaults();
    // With no plug-in to ask, the answer is false.
    EXPECT_FALSE(skill.IsSpell(0));
    auto* plain = new CEquipRecordingPlugIn;
    auto* spell = new CEquipRecordingPlugIn;
    skill.AddPlugIn(plain);
    EXPECT_FALSE(skill.IsSpell(0));
    // One plug-in that says yes is enough, even behind one that says no.
    spell->m_bSpell = true;
    skill.AddPlugIn(spell);
    EXPECT_TRUE(skill.IsSpell(0));
}

TEST(SkillPlugIns, DisablingRecastingReachesEverySpellPlugInAndNothingElse)
{
    CSkillDescription skill;
    skill.ResetToDefaults();
    auto* spell = new CRecastCountingSpell;
    auto* plain = new CEquipRecordingPlugIn;
    plain->m_bSpell = true;  // answering the spell query does not make a plug-in a spell plug-in
    auto* second = new CRecastCountingSpell;
    // The plain plug-in sits between the two spells, so a loop that stopped at the first one of
    // another kind would miss the second.
    skill.AddPlugIn(spell);
    skill.AddPlugIn(plain);
    skill.AddPlugIn(second);
    auto* const caster = reinterpret_cast<CLayerPart*>(0x2000);  // only passed on
    // The 3 is an arbitrary skill index, handed to each spell plug-in unchanged; the skill
    // description does not replace it with an index of its own.
    skill.DisableRecastingForSpellDuration(caster, 3);
    EXPECT_EQ(spell->m_nBlocks, 1);
    EXPECT_EQ(second->m_nBlocks, 1);
    EXPECT_EQ(spell->m_pCaster, caster);
    EXPECT_EQ(second->m_nSkill, 3u);
    EXPECT_TRUE(skill.IsSpell(0));
}
