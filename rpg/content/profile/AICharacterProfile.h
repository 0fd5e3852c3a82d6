#pragma once
// CAICharacterProfile
//
// Everything that makes an entity a role-playing character: name, gender, head, race, mana,
// experience, level, skill points, the value triple (value, minimum, maximum) of every character
// attribute and skill, the modifiers of attributes, derived attributes and skills, traits, tag
// skills, perks, critical hits in force, damage over time, equipment slots and the weapon mode.
// It is an AI attached to the character entity; everyone else reaches a character's statistics
// through GetFromLayerPart. Its registered properties are at once its data model and the text
// and binary forms of character files (".RPG"), ready-made characters and saved games.
//
// Values: attributes read base + permanent + temporary modifier (never below 1); derived
// attributes evaluate their expression in this profile plus modifiers, limited by the
// attribute, and are cached for 0.1 s of update time (every change of a base value, modifier,
// tag skill, trait, level or experience invalidates the cache); skills derive from their value
// type, add their modifier and scale by "SkillMultiplier".
//
// Bad data: arrays read from a file are bound to their lists by entry name, and an index past
// the end of any array reads as 0 (a modifier) or an empty triple, so a character file made for
// other lists never leads a read past an array. Every read (text or binary: character files,
// saved games, a joining player's file) ends by holding the level, experience, points and perk
// counters and every modifier within the limits below (NaN reads as 0; the value triples are
// limited by their property), so that no later reward, level-up or conversion overflows;
// experience and skill points saturate as they grow. Value computations that data drives
// (skill families, derived expressions that read skills) stop at a fixed depth.
//
// Equipment: per character slot type a slot array naming items of the character's inventory;
// the inventory owns the items and clears an item from the slots before it leaves.
//
// Contract: the profile owns its arrays, its non-accumulating modifiers, queued damage and
// equipment slot arrays (never the items they name), and the derived cache; "Debug/Actor" is the entity that owns the
// profile (null until it begins on one). Main thread only.

#include "rpg/ai/base/AIBase.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/properties/values/VectorProperty.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CAIInventory;
class CAttemptingToBeAcquiredAsTargetMessage;
class CEntityAnimated;
class CCanOfWhoopAss;
class CContainerForPlugInBehaviors;
class CEntityDestructable;
class CExpression;
class CFrameInterface;
class CInventoryItem;
class CInventoryItemSlotArray;
class CLayer;
class CLayerPart;
class CQueuedDamage;
class CRace;
struct SKeptIndex;
class CSkillDescription;

// Registers "Sneak Skill Time Unit" with the skills (once): the seconds one sneak roll covers.
void RegisterSneakSkillTimeUnit();

class CAICharacterProfile : public CAIBase {
    DECLARE_CLASS_INFO(CAICharacterProfile)

public:
    enum EWeaponMode : std::int32_t { kPrimaryWeapon = 0, kSecondaryWeapon = 1 };

    // What a read may give a character; values beyond are held at these ends.
    static constexpr std::int32_t kMaxCharacterLevel    = 1000;        // also perks earned
    static constexpr std::int32_t kMaxExperiencePoints  = 1000000000;
    static constexpr std::int32_t kMaxSkillPoints       = 1000000;     // either sign
    static constexpr float        kMaxModifierMagnitude = 1.0e6f;      // either sign

    CAICharacterProfile();
    ~CAICharacterProfile() override;

    // ---- look-ups ----
    // The profile among the part's AIs; null for a null part or a part without one.
    static CAICharacterProfile* GetFromLayerPart(CLayerPart* part);
    // The profile of the session's first player character, or null.
    static CAICharacterProfile* GetLocalPlayerProfile();
    // The profile of the player's character (by player index), or null.
    static CAICharacterProfile* GetPlayerProfile(std::uint32_t player);

    // ---- reading ----
    void OnLoaded(CLoadContext* context) override;
    bool ReadCustomBinary(CFileStream& stream) override;

    // ---- the AI ----
    void Begin(CLayerPart* part) override;
    // Ages the derived cache, keeps the part as the actor and, while the character lives, lets
    // mana (player characters) and hit points regenerate or decay toward their maximum and
    // applies the damage over time.
    void Update(CLayerPart* part, float timeStep) override;
    // Adds the derived "(HP) Hit Points"; false when it cannot be computed.
    bool GetMaxHitPoints(CLayerPart* part, float& value) override;
    // The floating-text data of the part and, once player 0 has a character, the hover name and
    // health bar (percent of the maximum, -1 when either is not above 0).
    void UpdateSyncedData(CLayerPart* part) override;
    // Passed on to the equipped weapon and the selected skill of an animated character.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // ---- identity ----
    CLayerPart*  GetActor() const;
    void         SetActor(CLayerPart* part);
    const CStr&  GetUserAssignedName() const { return m_UserAssignedName; }
    void         SetUserAssignedName(const char* name) { m_UserAssignedName = name; }
    std::uint32_t GetGender() const    { return m_nGender; }
    void          SetGender(std::uint32_t gender) { m_nGender = gender; }
    std::int32_t  GetHead() const      { return m_nHead; }
    void          SetHead(std::int32_t head) { m_nHead = head; }
    std::uint32_t GetHueRemapper() const { return m_nHueRemapper; }
    void          SetHueRemapper(std::uint32_t hue) { m_nHueRemapper = hue; }
    std::uint32_t GetRaceIndex() const { return m_nRace; }
    void          SetRaceIndex(std::uint32_t race) { m_nRace = race; }
    // The race list entry at the race index, loaded on first use; null when the list is empty.
    CRace*        GetRace() const;
    std::int32_t  GetClientPlayerID() const { return m_nClientPlayerID; }
    void          SetClientPlayerID(std::int32_t id) { m_nClientPlayerID = id; }
    bool          WasInitialized() const { return m_bInitialized != 0; }
    // The head model name of the race for the head number ("Human" and head 2: "Human3");
    // empty when the race index names no race.
    CStr          GetHeadModelName() const;

    // ---- set-up ----
    void InitializeStats(bool full);
    void InitializeSkillValues();
    void ApplyTraitsAndSpirit();
    // Rebuilds the equipment slots empty: per character slot type one slot array of "Number Of
    // Slots" positions. The items the old slots named stay with their inventory.
    void ResetEquipmentSlots();
    void ClearTemporaryState();
    void NotifyPerksOfNewActor(CLayerPart* part);
    void AddTagSkill(std::uint32_t skill);
    void RemoveTagSkill(std::uint32_t skill);
    void ClearTagSkills();
    bool IsTagSkill(std::uint32_t skill) const;
    const TProfileArray<std::uint32_t>& GetTagSkills() const { return m_TagSkillsSelected; }
    void AddTrait(std::uint32_t trait, bool racial);
    // Takes the first occurrence of the trait out of the list (nothing when absent).
    void RemoveTrait(std::uint32_t trait, bool racial);
    void ClearTraits(bool racial);
    const TProfileArray<std::uint32_t>& GetSelectedTraits() const { return m_SelectedTraits; }
    const TProfileArray<std::uint32_t>& GetSelectedRacialTraits() const { return m_SelectedRacialTraits; }
    // Sets the head mesh of the actor's composite model (player characters only); with
    // `onlyIfEmpty`, only when the head slot has no mesh yet. A null part means the actor.
    void UpdateHeadModel(CLayerPart* part, bool onlyIfEmpty);
    std::uint32_t GetEquipmentSlotArrayCount() const { return m_InventoryItemSlotArrayArray.GetCount(); }

    // ---- equipment (items of the character's inventory, by index there) ----
    static constexpr std::uint32_t kFirstEmptySlot = 9999;
    // Puts the item into the slot of its slot type (kFirstEmptySlot: the first empty one, else
    // slot 0), unequipping what was there; a two-handed weapon empties the "Hand" slots and
    // anything put into a hand unequips a two-handed weapon. False for an item index past the
    // end, an item that cannot be equipped or a slot past its type's positions.
    bool            EquipItem(CAIInventory& inventory, std::uint32_t itemIndex, std::uint32_t slot);
    // Null when either index is out of range.
    CInventoryItem* GetEquippedItem(std::uint32_t slotType, std::uint32_t slot) const;
    void            UnequipItem(CAIInventory& inventory, std::uint32_t itemIndex);
    // Empties every slot that names the item (no hooks run).
    void            ClearItemFromSlots(const CInventoryItem* item);
    // Drops the item next to the part; the part's answer to the put-down message.
    bool            DropItem(std::uint32_t itemIndex, CLayer* map, CLayerPart* part);
    // Uses the item and consumes one instance; true when it was used up, also when its use took
    // it out of the inventory.
    bool            UseItem(std::uint32_t itemIndex, CLayerPart* part);

    // ---- skill selection and shooting (skill 0 is none) ----
    std::int32_t  SelectSkill(std::uint32_t skill);
    void          SelectDefaultSkill();
    std::uint32_t GetSelectedSkill() const { return m_nSelectedSkill; }
    // The skill an attack casts: the selected skill when the weapon mode selects skills, else 0
    // (an item's plug-ins, such as a wand, name their own).
    std::uint32_t GetSkillBeingCast() const { return m_nWeaponMode == kSecondaryWeapon ? m_nSelectedSkill : 0; }
    // The skill an equipped wand casts, which the character may not cast directly meanwhile
    // (0: none).
    std::uint32_t GetWandDisabledSkill() const { return m_nWandDisabledSkill; }
    void          SetWandDisabledSkill(std::uint32_t skill) { m_nWandDisabledSkill = skill; }
    std::uint32_t GetSkillToSelectWhenShotEnds() const { return m_nSkillAfterShot; }
    std::int32_t  GetWeaponMode() const { return m_nWeaponMode; }
    void          SetWeaponMode(std::int32_t mode) { m_nWeaponMode = mode; }
    void          SetSelectedWeaponIndex(std::int32_t index) { m_nSelectedWeaponIndex = index; }
    bool          IsShooting() const { return m_bIsShooting != 0; }
    void          BeginShooting() { m_bIsShooting = 1; }
    // Applies the skill chosen during the shot, when it still has a value above 0.
    void          EndShooting();

    // ---- what a character attacks with ----
    // The selected skill's description in weapon mode 1, else the item in the "Weapon" slot at
    // the selected weapon index, else the inventory's default weapon; null when there is none.
    static CContainerForPlugInBehaviors* GetWeaponInUse(CLayerPart* part);
    // 0 without a profile; the selected skill index in weapon mode 1; otherwise the weapon-value
    // answer of the item in the "Weapon" slot at the selected weapon index (0 without one).
    static std::int32_t                  GetWeaponInUseValue(CLayerPart* part);
    // The equipped weapon item whose state a use reads (instances, ammunition); none for skills
    // and for the default weapon.
    static CObject*                      GetWeaponInUseData(CLayerPart* part);
    static CInventoryItem*               GetEquippedWeapon(CLayerPart* part);
    static CSkillDescription*            GetSelectedSkillDescription(CLayerPart* part);

    // ---- mana and skill points ----
    float        GetManaAvailable() const { return m_fManaAvailable; }
    void         SpendMana(float amount)  { m_fManaAvailable -= amount; }
    // Never above twice the "Mana Capacity" (0 when it cannot be computed).
    void         AddMana(float amount);
    // The mana step of a player character's frame: above the capacity mana decays to it by the
    // canned "Mana Over Max Decay" per second, below it regenerates to it by the derived "Mana
    // Replenishment Rate".
    void         UpdateMana(float timeStep);
    std::int32_t GetSkillPoints() const   { return m_nSkillPoints; }
    void         SetSkillPoints(std::int32_t points) { m_nSkillPoints = points; }

    // ---- attribute values (index: character attribute list) ----
    float        GetAttributeValue(std::uint32_t index) const;
    float        GetAttributeValueUnlimited(std::uint32_t index) const;
    // Temporary and permanent modifiers on the base, without the minimum of 1.
    float        GetRawAttributeValue(std::uint32_t index) const { return AttributeSum(index, true); }
    float        GetAttributePermanentValue(std::uint32_t index) const;
    std::int32_t GetAttributeBaseValue(std::uint32_t index) const;
    float        GetAttributeMinimum(std::uint32_t index) const;
    float        GetAttributeMaximum(std::uint32_t index) const;
    void         SetAttributeValue(std::uint32_t index, std::int32_t value);
    void         AddAttributePermanentModifier(std::uint32_t index, float amount);
    void         AddAttributeTemporaryModifier(std::uint32_t index, float amount);
    std::uint32_t GetAttributeCount() const { return m_CharacterAttributeUserSelectValueArray.GetCount(); }
    const SVector3* GetAttributeTriple(std::uint32_t index) const { return m_CharacterAttributeUserSelectValueArray.At(index); }

    // ---- derived attribute values (index: derived attribute list) ----
    bool  GetDerivedAttributeValue(std::uint32_t index, float& value);
    bool  GetDerivedAttributeBaseValue(std::uint32_t index, float& value);
    bool  ComputeDerivedAttribute(std::uint32_t index, float& value);
    void  AddDerivedTemporaryModifier(std::uint32_t index, float amount);
    void  AddDerivedPermanentModifier(std::uint32_t index, float amount);
    float GetDerivedPermanentModifier(std::uint32_t index) const;
    void  InvalidateDerivedCache();
    // Ages every cached derived value by the frame's time.
    void  AgeDerivedCache(float seconds);

    // ---- skill values (index: skill list) ----
    std::int32_t GetSkillValue(std::uint32_t index);
    std::int32_t GetSkillUnmodifiedValue(std::uint32_t index);
    std::int32_t GetSkillBaseValue(std::uint32_t index);
    void         AddSkillModifier(std::uint32_t index, std::int32_t amount);
    void         AddToSkillValue(std::uint32_t index, std::int32_t amount, std::int32_t& notApplied);
    // Spends skill points on one purchase; the points left, or the cost when refused.
    std::int32_t UpgradeSkill(std::uint32_t index);
    // Raises the skill as a purchase of `points` skill points would, taking none of the unspent.
    void         GiveFreeSkillUpgrade(std::uint32_t index, std::int32_t points);
    std::uint32_t GetSkillCount() const { return m_SkillArrayPrivate.GetCount(); }
    const SVector3* GetSkillTriple(std::uint32_t index) const { return m_SkillArrayPrivate.At(index); }

    // True when every expression that can be evaluated counts as true (an empty list passes).
    bool MeetsRequirements(CObject* const* expressions, std::uint32_t count);

    // ---- experience, levels and perks ----
    void         GiveExperiencePoints(std::int32_t amount, bool scaled);
    void         LevelUp();
    std::int32_t GetExperiencePoints() const { return m_nExperiencePoints; }
    std::int32_t GetCharacterLevel() const   { return m_nCharacterLevel; }
    std::int32_t GetExperienceToNextLevel() const;
    void         AwardPerk(bool keepLevel);
    void         UpdateAvailablePerks();
    std::int32_t GetPerksEarned() const { return m_nPerksEarned; }
    const TProfileArray<std::uint32_t>& GetAvailablePerks() const { return m_AvailablePerks; }
    const TProfileArray<std::uint32_t>& GetSelectedPerks() const { return m_SelectedPerks; }
    void         SelectPerk(std::uint32_t perk);

    // ---- non-accumulating modifiers ----
    std::uint32_t GetNonAccumulatingModifierCount() const { return m_NonAccumulatingModifiers.GetCount(); }
    CObject*      GetNonAccumulatingModifier(std::uint32_t i) const { return m_NonAccumulatingModifiers[i]; }
    void          AppendNonAccumulatingModifier(CObject* modifier);   // takes ownership
    void          DeleteNonAccumulatingModifier(std::uint32_t i);

    // ---- combat ----
    // The two switches below are derived attributes that the game data must hold: a list without
    // "Sneak Enabled" or "Companion Follow Enabled" gets the fatal not-found report when asked.
    // "Sneak Enabled", to the nearest whole number, is at least 1.
    bool  IsSneaking();
    // Switches sneaking: runs "Start Sneaking" or "Stop Sneaking" on the first player character
    // and moves the permanent modifier of "Sneak Enabled" so that it reads 1 or 0; nothing when
    // already so.
    void  SetSneaking(bool on);
    void  StopSneaking();
    // "Companion Follow Enabled", to the nearest whole number, is at least 1.
    bool  IsFollowedByCompanions();
    // Switches following as SetSneaking does ("Start Companion Follow", "Stop Companion Follow")
    // and tells the companions around the part (800 px each way) at once.
    void  SetCompanionFollow(CLayerPart* part, bool on);
    // The sneak roll of a creature that tries to take this sneaking character as its target: when
    // the character stays unnoticed the message's "allowed" is cleared and the party gets 20
    // percent of the seeker's experience points, which the seeker loses.
    void  TestSneakDetection(CAttemptingToBeAcquiredAsTargetMessage& message);
    // Being tracked ends sneaking; being sought runs the sneak roll; both are handled.
    bool  HandleMessage(CLayerPart* part, CMessage* message) override;
    // Every type whose "Offensive Damage Percent" evaluates here to P: amount := P x 0.01 x amount.
    void  ApplyOffensiveDamagePercents(CCanOfWhoopAss& bundle);
    // Every amount of the bundle through ResistDamage.
    void  ApplyResistances(CCanOfWhoopAss& bundle);
    // The type's threshold (clamped at 0) and resistance (capped at 200 percent, whole points,
    // one point further when resisting changed nothing) evaluated here.
    float ResistDamage(float amount, std::uint32_t type);
    // Queues every over-time damage (entries may be null) whose amount evaluates to a number
    // other than 0 on the entry of its damage type: a stronger one of the same sign replaces the
    // entry's total, one of the opposite sign adds to it, a weaker one is ignored. A duration
    // that is missing or not above 0 makes the total land once, at the next application.
    void  QueueDamageOverTime(const CObject* const* damages, std::uint32_t count);
    void  RemoveQueuedDamageOfType(std::uint32_t damageType);
    // The queue step of a living character's frame: every "Damage Application Period" seconds
    // the whole period of every entry is dealt through the damage coordinator, and entries whose
    // time has run out are removed.
    void  UpdateDamageQueue(CLayerPart& part, float timeStep);
    std::uint32_t GetQueuedDamageCount() const { return m_QueuedDamage.GetCount(); }
    CObject*      GetQueuedDamage(std::uint32_t i) const { return i < m_QueuedDamage.GetCount() ? m_QueuedDamage[i] : nullptr; }
    // Critical-hit effects in force (indices into the critical-hit-effect list).
    const TProfileArray<std::uint32_t>& GetCriticalHitsApplied() const { return m_CriticalHitsApplied; }
    void  AppendCriticalHit(std::uint32_t effect);
    void  RemoveCriticalHitAt(std::uint32_t i);  // nothing past the end
    bool  CanBeKnockedAround() const { return m_bCanBeKnockedAround != 0; }
    void  SetCanBeKnockedAround(bool on) { m_bCanBeKnockedAround = on ? 1 : 0; }
    float GetMana() const { return m_fManaAvailable; }

    // True while ClearTemporaryState runs: modifiers destroyed then leave the statistics alone.
    static bool IsProfileResetInProgress();

private:
    struct SDerivedCacheRecord {
        bool  m_bUsed  = false;
        float m_fValue = 0.0f;
        float m_fAge   = 9.0e9f;  // seconds since computed
    };

    float  DerivedModifier(const TProfileArray<float>& modifiers, std::uint32_t index) const;
    float  AttributeSum(std::uint32_t index, bool temporary) const;
    float  SkillMultiplier(const CSkillDescription* skill);
    std::int32_t SumOfChildren(std::uint32_t index, std::uint32_t depth);
    std::int32_t SkillBaseValue(const CSkillDescription* skill, std::uint32_t index, std::uint32_t depth);
    std::int32_t SkillValue(std::uint32_t index, std::uint32_t depth);
    std::int32_t ClampToSkillRange(std::uint32_t index, std::int32_t value) const;
    void   RaiseSkill(std::uint32_t index, std::int32_t current, std::int32_t steps);
    // Holds what a read gave within the limits of the read (see the header comment).
    void   BoundReadValues();
    bool   EvaluateDerivedNamed(const char* name, float& value);
    void   AppendQueuedDamage(CObject* damage);  // takes ownership
    // The queue entry of the damage type, appended reset when there is none.
    CQueuedDamage* QueuedDamageOfType(std::uint32_t type);
    void   DeleteQueuedDamage(std::uint32_t i);
    float  GetManaCapacity();
    // Moves the derived switch to `on` (see SetSneaking); false when it already was.
    bool   SwitchDerived(const char* name, SKeptIndex& kept, bool on, const char* startCanned,
                         const char* stopCanned);
    void   UpdateFollowRebroadcast(CLayerPart& part, float timeStep);
    void   UpdateSneakPulse(CEntityAnimated& entity, float timeStep);
    void   UpdateHitPoints(CEntityDestructable& entity, float timeStep);
    // Unselects a selected skill whose value fell below 1 (not during a skill's shot) and drops
    // the skill chosen for after the shot.
    void   DropSkillsWithoutValue();
    CInventoryItemSlotArray* GetSlotArray(std::uint32_t slotType) const;

    std::int32_t                 m_nClientPlayerID = 0;
    CStr                         m_UserAssignedName;
    std::uint32_t                m_nGender = 0;
    std::int32_t                 m_nHead = 0;
    std::uint32_t                m_nHueRemapper = 0;
    std::uint8_t                 m_bInitialized = 0;
    std::uint32_t                m_nRace = 0;
    float                        m_fManaAvailable = 0.0f;
    float                        m_fFollowRebroadcast = 0.0f;
    std::uint32_t                m_nSelectedSkill = 0;
    std::uint32_t                m_nSkillAfterShot = 0;
    std::uint32_t                m_nWandDisabledSkill = 0;  // not saved
    std::int32_t                 m_nSelectedWeaponIndex = 0;
    std::int32_t                 m_nExperiencePoints = 0;
    std::int32_t                 m_nSkillPoints = 0;
    std::int32_t                 m_nCharacterLevel = 1;
    TProfileArray<SVector3>      m_SkillArrayPrivate;
    TProfileArray<float>         m_SkillModifierArray;
    TProfileArray<std::uint32_t> m_SelectedRacialTraits;
    TProfileArray<std::uint32_t> m_SelectedTraits;
    TProfileArray<std::uint32_t> m_TagSkillsSelected;
    TProfileArray<std::uint32_t> m_SelectedPerks;
    TProfileArray<std::uint32_t> m_AvailablePerks;
    std::int32_t                 m_nPerksEarned = 0;
    std::int32_t                 m_nLevelAtLastPerk = 0;
    TProfileArray<SVector3>      m_CharacterAttributeUserSelectValueArray;
    TProfileArray<float>         m_CharacterAttributeTemporaryModifierArray;
    TProfileArray<float>         m_CharacterAttributePermanentModifierArray;
    TProfileArray<float>         m_DerivedCharacterAttributeTemporaryModifiersArray;
    TProfileArray<float>         m_DerivedCharacterAttributePermanentModifiersArray;
    TProfileArray<CObject*>      m_NonAccumulatingModifiers;
    CObject*                     m_pActor = nullptr;  // "Debug/Actor": the owning entity
    TProfileArray<std::uint32_t> m_CriticalHitsApplied;
    std::uint8_t                 m_bCanBeKnockedAround = 1;
    std::uint8_t                 m_bIsShooting = 0;
    std::int32_t                 m_nWeaponMode = kPrimaryWeapon;
    TProfileArray<CObject*>      m_QueuedDamage;
    float                        m_fSecondsSinceDamage = 0.0f;
    float                        m_fDamagePeriod = 5.0f;
    TProfileArray<CObject*>      m_InventoryItemSlotArrayArray;
    std::uint8_t                 m_bHasHeadParticles = 0;
    std::int32_t                 m_nSneakPulseDirection = 1;  // not saved
    std::vector<SDerivedCacheRecord> m_DerivedCache;          // not saved
};
