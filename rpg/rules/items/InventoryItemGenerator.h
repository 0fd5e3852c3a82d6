#pragma once
// CInventoryItemGenerator and the generator classes
//
// Item generators describe treasure, loot and stock: which items may come out and how likely.
// CreateBaseItem makes a plain copy of an entry of the item list; Generate then buys magic
// additions for it out of the money the item level is worth (CAdditionShopper), trying up to 5
// base items. The lists draw an entry by weight, nested lists hand on to their generators, the
// mojo list picks the first entry whose "Max Mojo" reaches the context's mojo, and the
// additional-magic list gives a share of its items one fixed addition.
//
// Contract: every item returned is new and owned by the caller; empty lists, missing nested
// generators, failed clones and canned lists that lead back to themselves give null. All draws
// come from the shared generator (g_FirstRandom) in the order the methods state. Nested
// generators are owned. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstddef>
#include <cstdint>

class CAICharacterProfile;
class CExpression;
class CInventoryItem;
class CR250Random;

// The entry drawn by weight: a draw r in [0, sum), then the first entry whose running sum reaches
// r (entry 0 also for r 0 and for a sum of 0 or no entries). Weights are read from `first` on,
// `stride` bytes apart; a weight read from a negative number (above INT32_MAX) counts 0.
std::uint32_t PickWeightedIndex(const std::uint32_t* first, std::size_t stride, std::uint32_t count,
                                CR250Random& random);

class CInventoryItemGenerator : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemGenerator)

public:
    ~CInventoryItemGenerator() override { DestroyOwnFields(); }

    virtual CInventoryItem* CreateBaseItem(CAICharacterProfile* context) = 0;
    // A base item with additions bought for the level; null after 5 base items that got none.
    CInventoryItem*         Generate(CAICharacterProfile* context, float level);
};

class CInventoryItemGeneratorBasicItem : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorBasicItem)

public:
    ~CInventoryItemGeneratorBasicItem() override { DestroyOwnFields(); }

    std::uint32_t m_nWeighting = 10;  // "Weighting"; first member: the weighted draw reads it
    std::uint32_t m_nItem = 0;        // "Item": an entry of the item list
};

class CInventoryItemGeneratorBasic : public CInventoryItemGenerator {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorBasic)

public:
    ~CInventoryItemGeneratorBasic() override { DestroyOwnFields(); }

    CInventoryItem* CreateBaseItem(CAICharacterProfile* context) override;

protected:
    CInventoryItemGeneratorBasicItem* m_Items = nullptr;  // "Items", owned
    std::uint32_t                     m_nItems = 0;
};

class CInventoryItemGeneratorCannedList : public CInventoryItemGenerator {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorCannedList)

public:
    ~CInventoryItemGeneratorCannedList() override { DestroyOwnFields(); }

    CInventoryItem* CreateBaseItem(CAICharacterProfile* context) override;

private:
    std::uint32_t m_nCannedItemList = 0;  // "Canned Item List": an entry of the canned objects
};

class CInventoryItemGeneratorMixedListItem : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorMixedListItem)

public:
    ~CInventoryItemGeneratorMixedListItem() override { DestroyOwnFields(); }

    std::uint32_t m_nWeighting = 10;   // "Weighting"
    CObject*      m_pItem = nullptr;   // "Item": a generator, owned
};

class CInventoryItemGeneratorMixedList : public CInventoryItemGenerator {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorMixedList)

public:
    ~CInventoryItemGeneratorMixedList() override { DestroyOwnFields(); }

    CInventoryItem* CreateBaseItem(CAICharacterProfile* context) override;

private:
    CInventoryItemGeneratorMixedListItem* m_Items = nullptr;  // "Items", owned
    std::uint32_t                         m_nItems = 0;
};

class CInventoryItemGeneratorMojoListItem : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorMojoListItem)

public:
    ~CInventoryItemGeneratorMojoListItem() override { DestroyOwnFields(); }

    float    m_fMaxMojo = 2.0f;   // "Max Mojo"
    CObject* m_pItem = nullptr;   // "Item": a generator, owned
};

class CInventoryItemGeneratorMojoList : public CInventoryItemGenerator {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorMojoList)

public:
    ~CInventoryItemGeneratorMojoList() override { DestroyOwnFields(); }

    void            ResetToDefaults() override;
    CInventoryItem* CreateBaseItem(CAICharacterProfile* context) override;

private:
    CExpression*                         m_pMojoExpression = nullptr;  // "Mojo Expression", owned
    CInventoryItemGeneratorMojoListItem* m_Items = nullptr;            // "Items", owned
    std::uint32_t                        m_nItems = 0;
};

class CInventoryItemGeneratorAdditionalMagicItem : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorAdditionalMagicItem)

public:
    ~CInventoryItemGeneratorAdditionalMagicItem() override { DestroyOwnFields(); }

    std::uint32_t m_nWeighting = 10;  // "Weighting"
    std::uint32_t m_nAddition = 0;    // "Addition": an entry of the addition list
    std::int32_t  m_nLevel = 0;       // "Level", 0 to 60; 0 prices at the addition's minimum
};

class CInventoryItemGeneratorAdditionalMagic : public CInventoryItemGeneratorBasic {
    DECLARE_CLASS_INFO(CInventoryItemGeneratorAdditionalMagic)

public:
    ~CInventoryItemGeneratorAdditionalMagic() override { DestroyOwnFields(); }

    CInventoryItem* CreateBaseItem(CAICharacterProfile* context) override;

private:
    float                                       m_fChance = 0.2f;             // "Chance Has Additional Magic"
    CInventoryItemGeneratorAdditionalMagicItem* m_AdditionalMagic = nullptr;  // "Additional Magic", owned
    std::uint32_t                               m_nAdditionalMagic = 0;
};
