/*
 * Checks that a spirit and a skill pass their calls on to the plug-ins added to them. A recording
 * plug-in notes each Equip call and gives a preset answer to IsSpell, and the tests read it
 * through the pointers they kept.
 */
#include "rpg/rules/SkillDescription.h"
#include "rpg/rules/Spirit.h"

#include <gtest/gtest.h>

namespace {

// Remembers the character it was equipped on and answers the spell query as set.
class CEquipRecordingPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CEquipRecordingPlugIn)

public:
    ~CEquipRecordingPlugIn() override { DestroyOwnFields(); }
    void Equip(SPlugInEquip& equip) override { m_pEquippedOn = equip.profile, ++m_nEquips; }
    bool IsSpell(std::int32_t) override { return m_bSpell; }

    CAICharacterProfile* m_pEquippedOn = nullptr;
    int                  m_nEquips = 0;
    bool                 m_bSpell = false;
};
// Registered without properties, since the tests set the fields directly.
IMPLEMENT_CLASS_INFO(CEquipRecordingPlugIn, CPlugInBehavior, 1.0f)
void CEquipRecordingPlugIn::RegisterProperties(CClassInfo&) {}

}  // namespace

// Two plug-ins are used so that stopping after the first would show. The tests never delete them
// after AddPlugIn.
TEST(SpiritPlugIns, ApplyingASpiritEquipsEachOfItsPlugInsOnTheCharacter)
{
    CSpirit spirit;
    spirit.ResetToDefaults();
    auto* first = new CEquipRecordingPlugIn;
    auto* second = new CEquipRecordingPlugIn;
    spirit.AddPlugIn(first);
    spirit.AddPlugIn(second);
    // The recorder only stores and compares this address, so no real profile is needed.
    auto* const profile = reinterpret_cast<CAICharacterProfile*>(0x1000);  // only passed on
    spirit.Apply(SCharacterTraitContext{profile, 0});
    EXPECT_EQ(first->m_pEquippedOn, profile);
    EXPECT_EQ(second->m_pEquippedOn, profile);
    EXPECT_EQ(first->m_nEquips, 1);
}

// Covers no plug-in, one that says no, and a no followed by a yes.
TEST(SkillPlugIns, ASkillIsASpellWhenOneOfItsPlugInsSaysSo)
{
    CSkillDescription skill;
    skill.ResetToDefaults();
    EXPECT_FALSE(skill.IsSpell(0));
    auto* plain = new CEquipRecordingPlugIn;
    auto* spell = new CEquipRecordingPlugIn;
    skill.AddPlugIn(plain);
    EXPECT_FALSE(skill.IsSpell(0));
    spell->m_bSpell = true;
    skill.AddPlugIn(spell);
    EXPECT_TRUE(skill.IsSpell(0));
}
