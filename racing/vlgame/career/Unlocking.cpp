/*
 * Loads unlocking rules from a CSV table once, sorts them by item, and answers queries by
 * searching that list and testing the conditions against the career progress. City and vehicle
 * conditions lead back into the item query, so one question can recurse through several items,
 * with mAsking holding the chain being checked. The configuration switches are tested in the
 * public queries, ahead of the rules, and so also count for conditions that go through those
 * queries. Race queries rely on the city data and the progress more than on the rules.
 */
#include "racing/vlgame/career/Unlocking.h"

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Csv.h"

#include <strings.h>

#include <algorithm>

namespace {

// A word's position is its ItemType value, so this list and the enum must keep the same order.
constexpr const char* kItemWords[vlUnlocking::kItemTypeCount] = {
    "V", "H", "C", "NITRO", "2WD", "SST", "BO", "IAC", "TEMP_2WD", "TEMP_SST", "TEMP_BO", "TEMP_IAC",
};
// Positions match ConditionType in the same way; "H" and "C" mean other things here than in the
// item list.
constexpr const char* kConditionWords[vlUnlocking::kConditionTypeCount] = {"R", "H", "HTCIO", "C", "IR", "V"};
constexpr int         kSkippedLines = 6;
constexpr int         kLineSize = 1024;

// Returns the position of the word, ignoring case, for use as an enum value, or -1 when it is not
// listed.
int FindWord(const char* const* words, int count, const char* word)
{
    for (int i = 0; i < count; ++i)
        if (strcasecmp(words[i], word) == 0)
            return i;
    return -1;
}

bool Empty(const char* cell) { return !cell || !*cell; }

const vlCityData* Cities() { return vlCityData::GetInstance(); }

// Undoes Pack: city 2, index 5 is stored as 131077, which gives back 2 from the high half and 5
// from the low half. An index has to stay below 65536 or it would spill into the city.
int PackedCity(std::int32_t value) { return value >> 16; }
int PackedIndex(std::int32_t value) { return value & 0xFFFF; }

} // namespace

bool vlUnlocking::LoadRules(vlProgressManager* progress, const char* folder, const char* name)
{
    if (mLoaded)
        return true;
    // Kept even without a rules file: the race queries read the progress all the same.
    mProgress = progress;
    char*    columnNames[kColumns] = {};
    csvTable table(kColumns, kLineSize, columnNames);
    // A failed load leaves mLoaded false, so a later call tries again.
    if (!table.Load(folder, name, true, kSkippedLines)) {
        coreWarningf("vlUnlocking: Unable to load unlocking rules %s/%s.csv", folder, name);
        return false;
    }
    for (int row = 0; row < table.Rows(); ++row) {
        const char* typeCell = table.Cell(row, 0);
        const char* nameCell = table.Cell(row, 1);
        if (Empty(typeCell) || Empty(nameCell)) {
            coreWarningf("vlUnlocking: invalid rule in row %d", row);
            continue;
        }
        const int type = FindWord(kItemWords, kItemTypeCount, typeCell);
        if (type < 0) {
            coreWarningf("vlUnlocking: undefined type identifier for the thing to unlock: %s.", typeCell);
            continue;
        }
        // Nitro and the ability items keep id 0, the id their queries ask for. Their name cell
        // must still be filled in, though its text is not used.
        Rule rule{type, 0, {}};
        if (type == kItemVehicle) {
            rule.itemId = vlConfig::LookupCar(nameCell);
        } else if (type == kItemCity) {
            rule.itemId = vlConfig::LookupCity(nameCell);
        } else if (type == kItemHookman) {
            int city = 0, hookman = 0;
            if (!Cities() || !Cities()->FindHookmanInAllCities(nameCell, &city, &hookman)) {
                coreWarningf("vlUnlocking:: hookman (%s) to unlock does not exist, ignoring rule.", nameCell);
                continue;
            }
            rule.itemId = Pack(city, hookman);
        }
        // Pair c sits in columns 2 + 2c and 3 + 2c, so the tenth pair uses 20 and 21, the last of
        // the 22 columns. A gap ends the list, and pairs after it are ignored.
        for (int c = 0; c < kMaxConditions; ++c) {
            const char* conditionType = table.Cell(row, 2 + 2 * c);
            if (Empty(conditionType))
                break;
            const char* value = table.Cell(row, 3 + 2 * c);
            rule.conditions.push_back(BuildCondition(conditionType, value ? value : ""));
        }
        mRules.push_back(std::move(rule));
    }
    // IsItemUnlocked searches with this same order, unsigned ids included, so the two comparisons
    // must change together. Rules for one item end up side by side; their order among themselves
    // does not matter, as one that holds is enough.
    std::sort(mRules.begin(), mRules.end(), [](const Rule& a, const Rule& b) {
        if (a.itemType != b.itemType)
            return a.itemType < b.itemType;
        return static_cast<std::uint32_t>(a.itemId) < static_cast<std::uint32_t>(b.itemId);
    });
    mLoaded = true;
    return true;
}

// Turns a pair of cells into a condition that can always be stored. An unknown race or hookman
// keeps its condition type with value 0, so a bad hookman name becomes hookman 0 of city 0; only
// an unknown type word turns into the race condition.
vlUnlocking::Condition vlUnlocking::BuildCondition(const char* type, const char* value) const
{
    const int kind = FindWord(kConditionWords, kConditionTypeCount, type);
    int       city = 0, index = 0;
    switch (kind) {
    case kConditionRace:
    case kConditionInRace:
        if (!Cities() || !Cities()->FindRaceInAllCities(value, &city, &index)) {
            coreWarningf("vlUnlocking::BuildCondition: race %s does not exist, using bogus default value instead.",
                         value);
            return {kind, 0};
        }
        return {kind, Pack(city, index)};
    case kConditionHookman:
    case kConditionHookmanThisCareer:
        if (!Cities() || !Cities()->FindHookmanInAllCities(value, &city, &index)) {
            coreWarningf("vlUnlocking::BuildCondition: hookman %s does not exist, using bogus default value instead.",
                         value);
            return {kind, 0};
        }
        return {kind, Pack(city, index)};
    case kConditionCity:
        return {kind, vlConfig::LookupCity(value)};
    case kConditionVehicle:
        return {kind, vlConfig::LookupCar(value)};
    default:
        coreWarningf("vlUnlocking: undefined type identifier for condition: >%s<. Using bogus default condition "
                     "instead.",
                     type);
        return {kConditionRace, 0};
    }
}

// Finds the first rule of the item by binary search, then tries its neighbours until one holds.
// With car 3 waiting on car 5 and car 5 on car 3, asking for 3 asks for 5, which asks for 3 again
// and gets false, so both stay locked unless another rule opens one.
bool vlUnlocking::IsItemUnlocked(std::int32_t type, std::int32_t id) const
{
    const auto below = [](const Rule& rule, std::pair<std::int32_t, std::uint32_t> key) {
        if (rule.itemType != key.first)
            return rule.itemType < key.first;
        return static_cast<std::uint32_t>(rule.itemId) < key.second;
    };
    auto it = std::lower_bound(mRules.begin(), mRules.end(), std::make_pair(type, static_cast<std::uint32_t>(id)), below);
    if (it == mRules.end() || it->itemType != type || it->itemId != id)
        return true;
    // Rules that wait on each other (a car needing itself, two cities needing each other) would
    // ask forever: an item asked about again while its own rules are checked is locked.
    const std::pair<std::int32_t, std::int32_t> item(type, id);
    if (std::find(mAsking.begin(), mAsking.end(), item) != mAsking.end())
        return false;
    // Each push needs its pop before returning, or the item would look locked in every later
    // query.
    mAsking.push_back(item);
    bool unlocked = false;
    for (; !unlocked && it != mRules.end() && it->itemType == type && it->itemId == id; ++it)
        unlocked = CheckRule(*it);
    mAsking.pop_back();
    return unlocked;
}

// A rule without conditions holds, so its item is open.
bool vlUnlocking::CheckRule(const Rule& rule) const
{
    for (const Condition& condition : rule.conditions)
        if (!CheckCondition(condition))
            return false;
    return true;
}

// Race and hookman values are packed pairs, but city and vehicle conditions use the whole value as
// a plain id. Without a progress manager, conditions that need it are false.
bool vlUnlocking::CheckCondition(const Condition& c) const
{
    const int city = PackedCity(c.value);
    const int index = PackedIndex(c.value);
    switch (c.type) {
    case kConditionRace:
        return mProgress && mProgress->IsRaceBeaten(city, index);
    case kConditionHookman:
        return mProgress && mProgress->IsHookmanBeaten(city, index, false);
    case kConditionHookmanThisCareer:
        return mProgress && mProgress->IsHookmanBeaten(city, index, true);
    case kConditionCity:
        return IsCityUnlocked(c.value, false);
    case kConditionInRace:
        return mProgress && mProgress->GetRaceCity() == city && mProgress->GetRace() == index;
    case kConditionVehicle:
        return IsVehicleUnlocked(c.value);
    default:
        coreFatalf("vlUnlocking::CheckRule: unhandled condition type (switch statement)");
        return false;
    }
}

bool vlUnlocking::IsVehicleUnlocked(int car) const
{
    return VLCONFIG.mUnlockVehicles || IsItemUnlocked(kItemVehicle, car);
}

bool vlUnlocking::IsHookmanUnlocked(int city, int hookman) const
{
    return IsItemUnlocked(kItemHookman, Pack(city, hookman));
}

bool vlUnlocking::IsCityUnlocked(int city, bool ignoreSwitch) const
{
    return (!ignoreSwitch && VLCONFIG.mUnlockCities) || IsItemUnlocked(kItemCity, city);
}

bool vlUnlocking::IsNitroUnlocked() const { return VLCONFIG.mUnlockAbilities || IsItemUnlocked(kItemNitro, 0); }

// An item without a rule counts as unlocked, so locking an ability for callers that accept the
// temporary form takes rules for both items.
bool vlUnlocking::AbilityUnlocked(ItemType permanent, ItemType temporary, bool permanentOnly) const
{
    return VLCONFIG.mUnlockAbilities || IsItemUnlocked(permanent, 0) || (!permanentOnly && IsItemUnlocked(temporary, 0));
}

bool vlUnlocking::Is2WDUnlocked(bool permanentOnly) const { return AbilityUnlocked(kItem2WD, kItemTemp2WD, permanentOnly); }
bool vlUnlocking::IsSSTUnlocked(bool permanentOnly) const { return AbilityUnlocked(kItemSST, kItemTempSST, permanentOnly); }
bool vlUnlocking::IsBOUnlocked(bool permanentOnly) const { return AbilityUnlocked(kItemBO, kItemTempBO, permanentOnly); }
bool vlUnlocking::IsIACUnlocked(bool permanentOnly) const { return AbilityUnlocked(kItemIAC, kItemTempIAC, permanentOnly); }

// A race that belongs to no hookman is open; a hookman's race opens here only once it has been
// beaten. Missing city data also leaves races open.
bool vlUnlocking::IsRaceAvailable(int city, int race) const
{
    int hookman = 0;
    if (VLCONFIG.mUnlockRaces || !Cities() || !Cities()->FindHookmanOfRace(city, race, &hookman))
        return true;
    return mProgress && mProgress->IsRaceBeaten(city, race);
}

bool vlUnlocking::IsRaceCustomizable(int city, int race) const
{
    if (VLCONFIG.mUnlockCustomization)
        return true;
    // The city and race ranges are tested before the race array is indexed. The three race types
    // below can be customized without being beaten; other races fall through to the progress
    // check.
    if (Cities() && vlCityData::IsCity(city) && race >= 0 && race < Cities()->GetCity(city).raceCount) {
        const int type = Cities()->GetCity(city).races[race].raceType;
        if (type == kRaceRoam || type == kRaceCaptureTheFlag || type == kRaceBombTag)
            return true;
    }
    return mProgress && mProgress->IsRaceBeaten(city, race);
}

// Best means the highest car id that qualifies. Car 0 is returned when none does, even if it is
// locked itself.
int vlUnlocking::GetBestUnlockedCar(bool selectableOnly) const
{
    for (int car = kCarCount - 1; car >= 0; --car)
        if (IsVehicleUnlocked(car) && (!selectableOnly || vlConfig::IsSelectableCar(car)))
            return car;
    return 0;
}

std::uint64_t vlUnlocking::GetUnlockedCarMask() const
{
    std::uint64_t mask = 0;
    for (int car = 0; car < kCarCount; ++car)
        if (IsVehicleUnlocked(car))
            mask |= std::uint64_t{1} << car;
    return mask;
}

// Stops at the first unlocked car of the group; inGroup is called without a null test.
bool vlUnlocking::AnyCarUnlocked(bool (*inGroup)(int)) const
{
    for (int car = 0; car < kCarCount; ++car)
        if (inGroup(car) && IsVehicleUnlocked(car))
            return true;
    return false;
}

bool vlUnlocking::IsAnyClass1CarUnlocked() const { return AnyCarUnlocked(vlConfig::IsCarClass1); }
bool vlUnlocking::IsAnyClass2CarUnlocked() const { return AnyCarUnlocked(vlConfig::IsCarClass2); }
bool vlUnlocking::IsAnyClass3CarUnlocked() const { return AnyCarUnlocked(vlConfig::IsCarClass3); }
bool vlUnlocking::IsAnyBikeUnlocked() const { return AnyCarUnlocked(vlConfig::IsBike); }
bool vlUnlocking::IsAnyCopCarUnlocked() const { return AnyCarUnlocked(vlConfig::IsCopCar); }

int vlUnlocking::GetHighestUnlockedCity() const { return kCityLosAngeles; }
