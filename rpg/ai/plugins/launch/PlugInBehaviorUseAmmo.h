#pragma once
// CPlugInBehaviorUseAmmo: a weapon that uses up ammunition (arrows, bolts): the item equipped in
// the user's "Ammo To Use Slot". A use is refused without an equipped item (no ammunition
// selected) or, when launching uses ammunition, with fewer than "Minimum Needed To Launch" (not
// enough ammunition); a launch or strike takes its amount from the stack, and an emptied stack
// leaves the equipment slots. A stack of -1 is unlimited and never runs out.
//
// Amounts are expressions evaluated for the user's profile and rounded to whole numbers. A
// launch amount with no minimum needs none. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CExpression;
class CInventoryItem;

class CPlugInBehaviorUseAmmo : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorUseAmmo)

public:
    ~CPlugInBehaviorUseAmmo() override { DestroyOwnFields(); }

    // The older files' "Ammo To Use Type" is read and ignored.
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    bool CanUseNow(CPlugInUseContext& context) override;
    void GetAttackParameters(PlugInAttackParameters& info) override;
    void Strike(CPlugInUseContext& context) override;
    void Launch(CLaunchRequest& launch) override;

private:
    CInventoryItem* EquippedAmmo(CAICharacterProfile* profile) const;
    // Takes the evaluated amount from the equipped ammunition of the user.
    void            UseAmmo(CLayerPart* user, CAICharacterProfile* profile, CExpression* amount) const;

    std::uint32_t m_nAmmoSlot = 0;                  // "Ammo To Use Slot", a character slot type
    CExpression*  m_pUseOnLaunch = nullptr;         // "How Much To Use On Launch", owned
    CExpression*  m_pMinimumToLaunch = nullptr;     // "Minimum Needed To Launch", owned
    CExpression*  m_pUseOnStrike = nullptr;         // "How Much To Use On Strike", owned
    CExpression*  m_pMinimumToStrike = nullptr;     // "Minimum Needed To Strike", owned (not tested)
};
