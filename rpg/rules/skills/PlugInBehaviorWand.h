#pragma once
// CPlugInBehaviorWand: an item that casts one spell skill on its holder's behalf
//
// The wand lends the item every plug-in event of the spell skill named by "Spell" (the spell,
// its launcher, its sequence): each event goes on to the skill's plug-ins unchanged. Its own
// part: the check skips the holder's mana and lets the spell be cast although the wand disables
// it for direct casting, and names the spell as the skill being cast; equipping it disables the
// spell for direct casting until it is unequipped; it counts charges. The charges are counted
// once, at the first check or use, from "Maximum Charges" in the user's statistics (to the
// nearest whole number, none without a value); an emptied wand refuses every cast. A use or a
// launch takes one charge; the program raises one of the two for one cast.
//
// Contract: owns its expression; the charges are run-time state of the item. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

#include <cstdint>

class CExpression;
class CSkillDescription;

class CPlugInBehaviorWand : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorWand)

public:
    ~CPlugInBehaviorWand() override { DestroyOwnFields(); }

    void Use(CPlugInUseContext& context) override;
    bool CanUseNow(CPlugInUseContext& context) override;
    void Equip(SPlugInEquip& equip) override;
    void Unequip(SPlugInEquip& equip) override;
    void Launch(CLaunchRequest& launch) override;
    // Whether the spell's launch would fire something: an empty launch takes no charge.
    bool WouldLaunch(const CLaunchRequest& launch) override;
    void AccumulateDamage(CPlugInUseContext& context) override;
    void Strike(CPlugInUseContext& context) override;
    void CreateProjectile(CLaunchRequest& launch) override;
    void GetAttackParameters(PlugInAttackParameters& info) override;
    void DescribeDamageRange(PlugInDamageRangeRecord& description) override;
    void PlaySequence(SPlugInSequence& sequence) override;
    bool HandleMessage(CMessage* message) override;

    std::uint32_t GetSpell() const { return m_nSpell; }
    std::int32_t  GetChargesRemaining() const { return m_nChargesRemaining; }

private:
    CSkillDescription* Spell() const;  // null when "Spell" names no skill
    void               CountCharges(CAICharacterProfile* profile);
    void               TakeCharge();

    std::uint32_t m_nSpell = 0;                 // "Spell"
    CExpression*  m_pMaximumCharges = nullptr;  // "Maximum Charges", owned
    std::uint8_t  m_bChargesCounted = 0;        // "Debug/Charges Remaining Is Valid"
    std::int32_t  m_nChargesRemaining = 0;      // "Debug/Charges Remaining"
};
