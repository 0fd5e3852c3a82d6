#pragma once
// CInventoryItemPlugInBehavior and the item plug-ins that belong to items as such
//
// The weapon, melee, projectile and shield behaviours carry data only: item files that name them
// load and keep their values, and every plug-in event keeps the base's answer. The merge
// behaviour lets one inventory entry stand for many instances: "Current Count" (-1 is an endless
// supply) up to "Maximum Count". A new stack fills a carried one of the same whole name and
// value; what does not fit stays a separate entry.
//
// Contract: plug-ins belong to their item's container. Counts never go below 0 (except the
// endless -1). Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CInventoryItem;

class CInventoryItemPlugInBehavior : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehavior)

public:
    ~CInventoryItemPlugInBehavior() override { DestroyOwnFields(); }
};

class CInventoryItemPlugInBehaviorWeapon : public CInventoryItemPlugInBehavior {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehaviorWeapon)

public:
    ~CInventoryItemPlugInBehaviorWeapon() override { DestroyOwnFields(); }
};

class CInventoryItemPlugInBehaviorWeaponMelee : public CInventoryItemPlugInBehaviorWeapon {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehaviorWeaponMelee)

public:
    ~CInventoryItemPlugInBehaviorWeaponMelee() override { DestroyOwnFields(); }
};

class CInventoryItemPlugInBehaviorWeaponProjectile : public CInventoryItemPlugInBehaviorWeapon {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehaviorWeaponProjectile)

public:
    ~CInventoryItemPlugInBehaviorWeaponProjectile() override { DestroyOwnFields(); }
};

class CInventoryItemPlugInBehaviorShield : public CInventoryItemPlugInBehavior {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehaviorShield)

public:
    ~CInventoryItemPlugInBehaviorShield() override { DestroyOwnFields(); }

private:
    std::int32_t m_nBlockChance = 50;  // "Shield/Block Chance", read by nothing
};

class CInventoryItemPlugInBehaviorMergeMultipleInstances : public CInventoryItemPlugInBehavior {
    DECLARE_CLASS_INFO(CInventoryItemPlugInBehaviorMergeMultipleInstances)

public:
    static constexpr std::int32_t kInfinite = -1;

    ~CInventoryItemPlugInBehaviorMergeMultipleInstances() override { DestroyOwnFields(); }

    // Moves what fits of the other item's stack into this item's; flags the other item merged
    // away when all of it fits.
    void MergeFrom(CInventoryItem& item, CInventoryItem& other);
    bool CanMerge(CInventoryItem& item, CInventoryItem& other) const;

    std::int32_t GetItemCount() override { return m_nCurrentCount; }
    // Sets the count (negative counts other than the endless -1 read as 0).
    void         AddInstances(std::int32_t count) override;
    // Takes what it holds of the requested instances and adds what stays to the remaining count;
    // an endless supply stays endless and makes the remaining count -1.
    void         ConsumeInstances(SPlugInConsume& consume) override;

private:
    std::int32_t m_nCurrentCount = 0;    // "MultipleInstances/Current Count"
    std::int32_t m_nMaximumCount = 999;  // "MultipleInstances/Maximum Count"
};
