#pragma once
// CCharacterClientData, CCharacterSkillClientData
//
// The character sheet: everything a player's screens show of the player's own character (name,
// race, points, hit points and mana, perks, traits, skills, attribute values, both inventories
// with prices, points of interest, players, effect icons, quests and a few state flags). The
// server fills a fresh sheet from the character at most once per drawn frame and sends only its
// differences from the sheet sent before (CNetPlayerInfoQURN); the player's machine applies them
// to its one local copy (GetLocalCharacterClientData), which the HUD and the character screens
// read. The sheet is an ordinary reflected object, so its property order is the wire order.
// Values are quantised before the comparison (hit points and mana to eighths, the spell fraction
// of other players' characters to hundredths, statistics to whole numbers, halves to even) so
// that an unchanged character sends nothing.
//
// Bad input (a peer's message): the per-list arrays may not hold more elements than this
// machine's lists have entries (the repeatable perk and trait selections no more than
// kMaxSelectionsPerEntry times that), an owned object must be of its declared class, and a
// reference to a list entry this machine lacks ends the session with the message block's error;
// each is refused before anything is allocated.
//
// Contract: the sheet owns its arrays and nested objects. Main thread only. Only the server's
// messages and Reset change the local copy.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAffectingPlayerArray;
class CAICharacterProfile;
class CInventoryClientData;
class CLayerPart;
class CPlayerListClientData;
class CPointsOfInterestStates;
class CQuestStatusManager;

// One skill's entry on the sheet.
class CCharacterSkillClientData : public CObject {
    DECLARE_CLASS_INFO(CCharacterSkillClientData)

public:
    ~CCharacterSkillClientData() override { DestroyOwnFields(); }

    std::int32_t m_nSkillBase = 0;             // "Skill Base", -300..3000
    std::int32_t m_nSkillModified = 0;         // "Skill Modified", -300..3000
    std::uint8_t m_bVisible = 0;               // "Visable"
    std::uint8_t m_bSelectable = 0;            // "Selectable"
    std::uint8_t m_bHasAModifiedChildLeaf = 0; // "HasAModifiedChildLeaf"
    std::int32_t m_nManaCostPerCast = 0;       // "Mana Cost Per Cast", 0..300
};

class CCharacterClientData : public CObject {
    DECLARE_CLASS_INFO(CCharacterClientData)

public:
    static constexpr std::uint32_t kMaxSelectionsPerEntry = 100;

    CCharacterClientData() = default;
    ~CCharacterClientData() override { DestroyOwnFields(); }

    // Fills the sheet from the profile and the player's character (null, or a part that is no
    // destructable entity, counts as none for the hit points). Runs on the server.
    void FillFromCharacter(CAICharacterProfile& profile, CLayerPart* character);
    // The state of a new sheet.
    void Reset();
    // The sheet's copy of the quest progress, made on first use.
    CQuestStatusManager& GetQuestStatusManager();

    const CStr&   GetName() const { return m_Name; }
    float         GetHitPoints() const { return m_fHitPoints; }
    float         GetMana() const { return m_fMana; }
    bool          IsAlive() const { return m_fHitPoints > 0.0f; }
    bool          IsCutScenePlaying() const { return m_bCutScenePlaying != 0; }
    // The multiplayer player list the server sent; null before it sent one.
    const CPlayerListClientData* GetPlayerList() const { return m_pPlayerList; }
    bool          IsGamePaused() const { return m_bGamePaused != 0; }
    bool          IsPickingLocks() const { return m_bPickingLocks != 0; }
    bool          IsSearchingForTraps() const { return m_bSearchingForTraps != 0; }
    bool          IsCameraTrackingPlayer() const { return m_bCameraTracking != 0; }
    bool          IsAttackOverride() const { return m_bAttackOverride != 0; }
    std::uint32_t GetCharacterLevel() const { return m_nCharacterLevel; }
    std::uint32_t GetExperiencePoints() const { return m_nExperiencePoints; }
    std::uint32_t GetSkillPointsSpendable() const { return m_nSkillPoints; }
    bool          IsAllowedToSelectAnotherPerk() const { return m_bMayChoosePerk != 0; }
    float         GetSpellFraction() const { return m_fSpellFraction; }
    std::uint32_t GetSelectedSkill() const { return m_nSelectedSkill; }
    std::uint32_t GetFaction() const { return m_nFaction; }
    std::uint32_t GetRace() const { return m_nRace; }
    std::uint32_t GetGender() const { return m_nGender; }
    std::uint32_t GetSpirit() const { return m_nSpirit; }

    const TProfileArray<std::uint32_t>& GetSelectedPerks() const { return m_SelectedPerks; }
    const TProfileArray<std::uint32_t>& GetAvailablePerks() const { return m_AvailablePerks; }
    const TProfileArray<std::uint32_t>& GetRacialTraits() const { return m_RacialTraits; }
    const TProfileArray<std::uint32_t>& GetTraits() const { return m_Traits; }
    const TProfileArray<std::uint32_t>& GetTaggedSkills() const { return m_TaggedSkills; }
    std::uint32_t                       GetSkillCount() const { return m_nSkills; }
    const CCharacterSkillClientData*    GetSkill(std::uint32_t index) const;  // null past the end
    const TProfileArray<std::int32_t>&  GetAttributesBase() const { return m_AttributeBaseValue; }
    const TProfileArray<std::int32_t>&  GetAttributesModified() const { return m_AttributeModifiedValue; }
    const TProfileArray<std::int32_t>&  GetDerivedAttributesBase() const { return m_DerivedAttributeBaseValue; }
    const TProfileArray<std::int32_t>&  GetDerivedAttributesModified() const { return m_DerivedAttributeModifiedValue; }
    // Sets one entry ahead of the server's next copy (the HUD shows a local change at once);
    // nothing past the end.
    void SetDerivedAttributeModified(std::uint32_t index, std::int32_t value)
    {
        if (std::int32_t* entry = m_DerivedAttributeModifiedValue.At(index)) *entry = value;
    }
    const CInventoryClientData*         GetPlayersInventory() const { return m_pPlayersInventory; }
    CInventoryClientData*               GetPlayersInventory() { return m_pPlayersInventory; }
    const CAffectingPlayerArray*        GetAffectingIcons() const { return m_pAffectingIcons; }
    // Which points of interest the party has found, and the one the player is near; null before the
    // first fill.
    const CPointsOfInterestStates*      GetPointsOfInterestStates() const { return m_pPointsOfInterest; }
    std::uint32_t                       GetBodyPartTargeted() const { return m_nBodyPartTargeted; }
    float                               GetAttackAccuracy() const { return m_fAttackAccuracy; }
    const CInventoryClientData*         GetMerchantsInventory() const { return m_pMerchantsInventory; }
    CInventoryClientData*               GetMerchantsInventory() { return m_pMerchantsInventory; }

private:
    void FillSkills(CAICharacterProfile& profile, CLayerPart* entity);
    void FillInventories(CAICharacterProfile& profile, CLayerPart* entity);

    CStr          m_Name;                        // "Name"
    std::uint32_t m_nRace = 0;                   // "Race"
    std::uint32_t m_nGender = 0;                 // "Gender"
    std::uint32_t m_nFaction = 0;                // "Faction"
    std::uint32_t m_nSelectedSkill = 0;          // "Selected Skill"
    float         m_fSpellFraction = 1.0f;       // "SpellFractionVisable"
    std::uint32_t m_nCharacterLevel = 0;         // "Character Level", 0..100
    std::uint32_t m_nSkillPoints = 0;            // "Skill Points Spendable", 0..10000
    std::uint32_t m_nExperiencePoints = 0;       // "Experience Points", 0..16777215
    float         m_fHitPoints = 0.0f;           // "Hit Points", in eighths
    float         m_fMana = 0.0f;                // "Mana", in eighths
    std::uint8_t  m_bMayChoosePerk = 0;          // "Is Allowed To Select Another Perk"
    std::uint8_t  m_bSearchingForTraps = 0;      // "Searching For Traps"
    std::uint8_t  m_bCameraTracking = 0;         // "Camera Is Tracking Player"
    std::uint8_t  m_bPickingLocks = 0;           // "Picking Locks"
    std::uint8_t  m_bAttackOverride = 0;         // "Attack Override"
    std::uint8_t  m_bServerLeftWindowOpen = 0;   // "Server Left Window Open"
    std::uint8_t  m_bServerRightWindowOpen = 0;  // "Server Right Window Open"
    std::uint8_t  m_bServerHudWindowOpen = 0;    // "Server HUD Window Open"
    std::uint32_t m_nSpirit = 0;                 // "Spirit"
    std::uint32_t m_nBodyPartTargeted = 0;       // "Body Part Targeted"
    float         m_fAttackAccuracy = 0.5f;      // "Attack Accuracy", 0..1
    std::uint8_t  m_bCutScenePlaying = 0;        // "NonInteractiveSequenceIsPlaying"
    std::uint8_t  m_bGamePaused = 0;             // "Game Is Paused"
    TProfileArray<std::uint32_t> m_SelectedPerks;   // "Selected Perks"
    TProfileArray<std::uint32_t> m_AvailablePerks;  // "Availabale Perks"
    TProfileArray<std::uint32_t> m_RacialTraits;    // "Racial Traits"
    TProfileArray<std::uint32_t> m_Traits;          // "Traits"
    TProfileArray<std::uint32_t> m_TaggedSkills;    // "Tagged Skills"
    CObject**     m_Skills = nullptr;               // "Skills", owned CCharacterSkillClientData
    std::uint32_t m_nSkills = 0;
    std::uint32_t m_nSkillsAlloc = 0;
    TProfileArray<std::int32_t> m_AttributeBaseValue;            // "Attributes Base"
    TProfileArray<std::int32_t> m_AttributeModifiedValue;        // "Attributes Modified"
    TProfileArray<std::int32_t> m_DerivedAttributeBaseValue;     // "Derived Attributes Base"
    TProfileArray<std::int32_t> m_DerivedAttributeModifiedValue; // "Derived Attributes Modified"
    CInventoryClientData*    m_pPlayersInventory = nullptr;       // "Players Inventory", owned
    CInventoryClientData*    m_pMerchantsInventory = nullptr;     // "Merchants Inventory", owned
    CPointsOfInterestStates* m_pPointsOfInterest = nullptr;       // "Points Of Interest States", owned
    CPlayerListClientData*   m_pPlayerList = nullptr;             // "Player List", owned
    CAffectingPlayerArray*   m_pAffectingIcons = nullptr;         // "Affecting Player Icons", owned
    CQuestStatusManager*     m_pQuestStatus = nullptr;            // "Quest Status Manager", owned
};

// This machine's copy of its player's sheet.
CCharacterClientData& GetLocalCharacterClientData();

// What a trading character's prices are made of: the merchant's goods cost their value times
// "Buy Price" times the merchant's price multiplier; the character's own goods fetch their value
// times "Sell Price", times the multiplier only when it is above 1. Without a trade the
// multiplier is 1.
struct STradePriceFactors {
    float buy = 0.0f;
    float sell = 0.0f;
};
STradePriceFactors GetTradePriceFactors(CAICharacterProfile& profile, CLayerPart* entity);
