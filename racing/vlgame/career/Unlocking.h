#pragma once
// vlUnlocking: what the player may use (vehicles, hookmen, cities and the driving abilities),
// decided by the rules of a CSV table over the career progress. An item without a rule is
// available; an item with rules is available when one of them holds; a rule holds when all its
// conditions hold. The configuration's unlock switches override the table.
//
// Rules file: six lines skipped, a header line, then one rule a row: item type word, item name,
// then up to ten pairs of condition type word and value, ending at the first empty type. Rows
// that name an unknown type or hookman are dropped with a warning; conditions naming an unknown
// type, race or hookman become "race 0 of city 0 beaten" with a warning; car and city
// identifiers not in their tables are fatal. Without a rules file everything is available.
// Rules that wait on each other hold nothing: an item asked about again while its own rules are
// being checked counts as locked.
// Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

class vlProgressManager;

class vlUnlocking {
public:
    enum ItemType : std::int32_t {
        kItemVehicle, kItemHookman, kItemCity, kItemNitro, kItem2WD, kItemSST, kItemBO, kItemIAC,
        kItemTemp2WD, kItemTempSST, kItemTempBO, kItemTempIAC, kItemTypeCount,
    };
    enum ConditionType : std::int32_t {
        kConditionRace, kConditionHookman, kConditionHookmanThisCareer, kConditionCity,
        kConditionInRace, kConditionVehicle, kConditionTypeCount,
    };
    static constexpr int kMaxConditions = 10;
    static constexpr int kColumns = 2 + 2 * kMaxConditions;

    virtual ~vlUnlocking() = default;

    // Reads "<folder>/<name>.csv"; does nothing once loaded. False when no file was read.
    bool LoadRules(vlProgressManager* progress, const char* folder, const char* name);
    bool IsLoaded() const { return mLoaded; }
    int  RuleCount() const { return static_cast<int>(mRules.size()); }

    bool IsItemUnlocked(std::int32_t type, std::int32_t id) const;

    bool IsVehicleUnlocked(int car) const;
    bool IsHookmanUnlocked(int city, int hookman) const;
    bool IsCityUnlocked(int city, bool ignoreSwitch) const;
    bool IsNitroUnlocked() const;
    // The driving abilities open together with the nitro.
    bool AreAbilitiesUnlocked() const { return IsNitroUnlocked(); }
    bool Is2WDUnlocked(bool permanentOnly) const;
    bool IsSSTUnlocked(bool permanentOnly) const;
    bool IsBOUnlocked(bool permanentOnly) const;
    bool IsIACUnlocked(bool permanentOnly) const;
    bool IsRaceAvailable(int city, int race) const;
    bool IsRaceCustomizable(int city, int race) const;

    int           GetBestUnlockedCar(bool selectableOnly) const;
    std::uint64_t GetUnlockedCarMask() const;
    bool          IsAnyClass1CarUnlocked() const;
    bool          IsAnyClass2CarUnlocked() const;
    bool          IsAnyClass3CarUnlocked() const;
    bool          IsAnyBikeUnlocked() const;
    bool          IsAnyCopCarUnlocked() const;
    // Only the first city has a career: 0.
    int           GetHighestUnlockedCity() const;

    static std::int32_t Pack(int city, int index) { return city * 65536 + index; }

private:
    struct Condition {
        std::int32_t type;
        std::int32_t value;
    };
    struct Rule {
        std::int32_t           itemType;
        std::int32_t           itemId;
        std::vector<Condition> conditions;
    };

    bool      CheckRule(const Rule& rule) const;
    bool      CheckCondition(const Condition& condition) const;
    bool      AnyCarUnlocked(bool (*inGroup)(int)) const;
    bool      AbilityUnlocked(ItemType permanent, ItemType temporary, bool permanentOnly) const;
    Condition BuildCondition(const char* type, const char* value) const;

    bool                     mLoaded = false;
    vlProgressManager*       mProgress = nullptr;  // borrowed: the game's
    std::vector<Rule>        mRules;   // sorted by item type, then item id
    // The items whose rules are being checked, innermost last.
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> mAsking;
};
