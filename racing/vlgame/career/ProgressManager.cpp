/*
 * Keeps the career's progress record and answers what is beaten, open or next, while the state
 * machine in ProgressCareer.cpp drives the races. Wins enter through MarkRaceAsBeaten and
 * AdvanceHookman, which set bits and counters in the record; the open and next-race queries are
 * computed from those and the unlocking rules. Changes to the player's progress raise mDirty,
 * which tells whether a save is due. The record's counters and the state are separate: loading or
 * disabling changes the state without clearing progress.
 */
#include "racing/vlgame/career/ProgressManager.h"

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>

namespace {

vlProgressManager* g_instance = nullptr;

constexpr int kCareerCity = kCityLosAngeles;   // the only city with progress bits
// One bit per race in the 64-bit beatenRaces; IsRaceBeaten answers false beyond it instead of
// shifting past the word.
constexpr int kMaxBeatenRaces = 64;
constexpr int kMaxBeatenHookmen = 16;

const vlCityData::City* CityOf(int city)
{
    const vlCityData* cities = vlCityData::GetInstance();
    return cities && vlCityData::IsCity(city) ? &cities->GetCity(city) : nullptr;
}

// Accepts -1, so the result of CurrentHookman can be passed unchecked; the answer is then null.
const vlHookman* HookmanOf(int city, int hookman)
{
    const vlCityData::City* c = CityOf(city);
    return c && hookman >= 0 && hookman < c->hookmanCount ? &c->hookmen[hookman] : nullptr;
}

} // namespace

void vlProgressManager::Create() { g_instance = new ("progressmanager", 1) vlProgressManager; }

void vlProgressManager::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlProgressManager* vlProgressManager::GetInstance() { return g_instance; }

vlProgressManager::vlProgressManager()
{
    mUnlocking.LoadRules(this, "tune", "unlockingrules_demo");
    NewCareer();
    // Must come last, because NewCareer leaves the state at kIdle.
    Disable();
}

void vlProgressManager::Disable()
{
    mState = kDisabled;
    mHookmanFinished = false;
    coreWarningf("Progress manager is disabled from now on.");
}

void vlProgressManager::Enable()
{
    mState = kIdle;
    mHookmanFinished = false;
}

// StartCity resets only the current city's run, so the beaten bits and completions are cleared
// here.
void vlProgressManager::NewCareer()
{
    mState = kIdle;
    mRaceCity = kCityNone;
    mRace = -1;
    mRecord.completions = 0;
    mRecord.beatenRaces = 0;
    mRecord.beatenHookmen = 0;
    StartCity(kCareerCity);
    // StartCity has just set the flag; a fresh career is nothing to save. The race bit added below
    // does not raise it either.
    mDirty = false;
    // The career opens with the first rival's first race done.
    int hookman = 0;
    const vlCityData* cities = vlCityData::GetInstance();
    if (cities && cities->FindHookman(kCareerCity, "Veska", &hookman)) {
        const vlHookman& veska = cities->GetCity(kCareerCity).hookmen[hookman];
        if (veska.raceCount > 0 && veska.races[0] < kMaxBeatenRaces)
            mRecord.beatenRaces |= std::uint64_t{1} << veska.races[0];
    }
}

// Forgets the current hookman and the races won against each one. Beaten races, beaten hookmen and
// completions survive.
void vlProgressManager::StartCity(int city)
{
    mRecord.careerCity = city;
    mRecord.nextCity = city;
    mRecord.currentHookman = vlProgressRecord::kNoHookman;
    for (std::uint8_t& won : mRecord.racesWon)
        won = 0;
    mDirty = true;
}

// Starts the next round: hookmen become unbeaten again, while beaten races stay. The state is set
// last and tells whether a movie still has to play.
void vlProgressManager::EndCareer(bool afterMovie)
{
    StartCity(kCareerCity);
    // The counter is one byte in the save, so it stops at 255 instead of wrapping to 0.
    if (mRecord.completions < 255)
        ++mRecord.completions;
    mRecord.beatenHookmen = 0;
    mDirty = true;
    mState = afterMovie ? kCareerOverAfterMovie : kCareerOver;
}

// Leaves the record alone, since it has just been loaded, and clears the dirty flag because it
// matches the file. A disabled manager becomes enabled by this.
void vlProgressManager::ResetCareerState()
{
    mState = kIdle;
    mRaceCity = kCityNone;
    mRace = -1;
    mDirty = false;
}

bool vlProgressManager::IsRaceBeaten(int city, int race) const
{
    if (Disabled() || city != kCareerCity || race < 0 || race >= kMaxBeatenRaces)
        return false;
    // The shift binds before the mask: with beatenRaces 0x24 and race 5, 0x24 >> 5 is 1, so the
    // race is beaten; race 4 gives 2, whose low bit is 0.
    return (mRecord.beatenRaces >> race & 1) != 0;
}

bool vlProgressManager::IsHookmanBeaten(int city, int hookman, bool strict) const
{
    if (Disabled() || city != kCareerCity || hookman < 0 || hookman >= kMaxBeatenHookmen)
        return false;
    if (mRecord.beatenHookmen >> hookman & 1)
        return true;
    // Once the career has been completed, the loose query calls every hookman in range beaten. The
    // strict one looks only at the current round's bits.
    return !strict && mRecord.completions > 0;
}

void vlProgressManager::MarkRaceAsBeaten(int city, int race)
{
    const vlCityData::City* c = CityOf(city);
    if (!c || race < 0 || race >= c->raceCount || !vlConfig::IsBeatableRaceType(c->races[race].raceType)) {
        coreFatalf("vlProgressManager::MarkRaceAsBeaten was called for a race that is considered unbeatable: "
                   "cityidx: %d, raxeidx: %d",
                   city, race);
        return;
    }
    if (city != kCareerCity)
        return;
    const std::uint64_t before = mRecord.beatenRaces;
    mRecord.beatenRaces |= std::uint64_t{1} << race;
    int follow = -1;
    // Beating a race also beats its follow race. Race 3 with follow race 7 sets bits 0x08 and
    // 0x80. The flag is raised only if a bit is new, so repeating a beaten race asks for no save.
    if (vlCityData::GetInstance()->GetFollowRace(city, race, &follow))
        mRecord.beatenRaces |= std::uint64_t{1} << follow;
    if (mRecord.beatenRaces != before)
        mDirty = true;
}

void vlProgressManager::SetHookmanBeaten(int city, int hookman)
{
    if (city != kCareerCity || hookman < 0 || hookman >= kMaxBeatenHookmen)
        return;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << hookman);
    if (!(mRecord.beatenHookmen & bit)) {
        mRecord.beatenHookmen |= bit;
        // Dropping him as current makes ContinueCareer return to the cruise instead of setting up
        // a race of his.
        if (hookman == mRecord.currentHookman)
            mRecord.currentHookman = vlProgressRecord::kNoHookman;
    }
    mDirty = true;
}

// Counts one more win for the current hookman and does nothing without one. The count stops at
// kMaxRacesWon, the highest value vlProgressRecord::Read accepts. With three races in his list,
// going from 2 to 3 finishes him and sets his beaten bit.
void vlProgressManager::AdvanceHookman()
{
    const int hookman = CurrentHookman();
    const vlHookman* man = HookmanOf(mRecord.careerCity, hookman);
    if (!man)
        return;
    std::uint8_t& won = mRecord.racesWon[hookman];
    if (won < vlProgressRecord::kMaxRacesWon)
        ++won;
    mDirty = true;
    mHookmanFinished = won >= man->raceCount;
    if (mHookmanFinished)
        SetHookmanBeaten(mRecord.careerCity, hookman);
}

// Turns kNoHookman, and any index outside racesWon, into -1.
int vlProgressManager::CurrentHookman() const
{
    return mRecord.currentHookman < vlProgressRecord::kHookmen ? mRecord.currentHookman : -1;
}

int vlProgressManager::NextRaceEntry(int city, int hookman) const
{
    const vlHookman* man = HookmanOf(city, hookman);
    const int        won = hookman >= 0 && hookman < vlProgressRecord::kHookmen ? mRecord.racesWon[hookman] : 0;
    // The number of wins doubles as the position of the next race: 2 wins of 4 give entry 2, and 4
    // wins give -1.
    return man && won < man->raceCount ? won : -1;
}

int vlProgressManager::NextFollowRace(int city, int hookman) const
{
    const int entry = NextRaceEntry(city, hookman);
    // An entry of 0 or more proves that HookmanOf is not null.
    return entry < 0 ? -1 : HookmanOf(city, hookman)->followRaces[entry];
}

bool vlProgressManager::HasMetHookman(int city, int hookman) const
{
    if (Disabled() || city != kCareerCity || hookman < 0 || hookman >= vlProgressRecord::kHookmen)
        return false;
    return mRecord.racesWon[hookman] > 0 || IsHookmanBeaten(city, hookman, true);
}

bool vlProgressManager::AnyHookmanStarted(int city) const
{
    const vlCityData::City* c = CityOf(city);
    for (int h = 0; c && h < c->hookmanCount; ++h)
        if (mRecord.racesWon[h] > 0 || IsHookmanBeaten(city, h, true))
            return true;
    return false;
}

bool vlProgressManager::AnyHookmanStrictlyBeaten(int city) const
{
    const vlCityData::City* c = CityOf(city);
    for (int h = 0; c && h < c->hookmanCount; ++h)
        if (IsHookmanBeaten(city, h, true))
            return true;
    return false;
}

// A hookman with every race of his list won has nothing left to offer, beaten or not (a save
// game can say so without the beaten bit).
bool vlProgressManager::IsHookmanOpen(int city, int hookman) const
{
    // The strict query matters here: after one completion the loose one would close every hookman
    // and the next round could not be played.
    return !IsHookmanBeaten(city, hookman, true) && NextRaceEntry(city, hookman) >= 0 &&
           mUnlocking.IsHookmanUnlocked(city, hookman);
}

// Looks at the career city only, so the answer is that city or kCityNone.
int vlProgressManager::FindCityWithOpenHookman() const
{
    const vlCityData::City* c = CityOf(kCareerCity);
    for (int h = 0; c && h < c->hookmanCount; ++h)
        if (IsHookmanOpen(kCareerCity, h))
            return kCareerCity;
    coreDisplayf("Yes, that's the end my friend. Now go back to work. (Or is it just a nasty bug?)");
    return kCityNone;
}

int vlProgressManager::CountBeatableRaces() const
{
    const vlCityData::City* c = CityOf(kCareerCity);
    int                     count = 0;
    for (int r = 0; c && r < c->raceCount; ++r)
        if (vlConfig::IsBeatableRaceType(c->races[r].raceType))
            ++count;
    return count;
}

bool vlProgressManager::AreCareerRaces(std::uint64_t races) const
{
    const vlCityData::City* c = CityOf(kCareerCity);
    const int               count = c ? c->raceCount : 0;
    // Shifts out the bits of existing races; whatever remains names none. With 10 races, 0x3FF
    // gives 0 and passes, while 0x400 gives 1 and fails. A count of 64 is answered first because
    // shifting a 64-bit value by 64 is undefined. Without city data only an empty set passes.
    return count >= kMaxBeatenRaces || (races >> std::max(count, 0)) == 0;
}

bool vlProgressManager::IsNoMovies() { return argIsSet("nomovies"); }

void vlProgressManager::SetArcadeRace(int city, int race)
{
    if (Disabled())
        return;
    mRaceCity = city;
    mRace = race;
    mState = kArcade;
}

// Slots are read from the loaded race, the one being driven, not from the configuration being
// prepared. A bad slot keeps the previous selection.
void vlProgressManager::SelectHookmanSlot(int slot)
{
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    if (Disabled() || slot < 0 || slot >= loaded.mHookmanSlotCount || slot >= vlRaceConfig::kHookmanSlots)
        return;
    const int hookman = loaded.mHookmanSlotHookman[slot];
    if (hookman < 0 || hookman >= vlProgressRecord::kHookmen)
        return;
    mRecord.currentHookman = static_cast<std::uint8_t>(hookman);
    // The follow race becomes the race that a reported win marks as beaten; -1 if he has none. The
    // state stays kChoosingHookman.
    mRace = NextFollowRace(mRecord.careerCity, hookman);
    mDirty = true;
}

void vlProgressManager::ClearCurrentHookman()
{
    if (Disabled())
        return;
    mRecord.currentHookman = vlProgressRecord::kNoHookman;
    mRace = -1;
    mDirty = true;
}

bool vlProgressManager::GetCurrentHookman(int* hookman) const
{
    if (mState != kHookmanRace)
        return false;
    *hookman = mRecord.currentHookman;
    return true;
}

// Idle, disabled and arcade states post nothing.
void vlProgressManager::RequestGameState() const
{
    vlGameState* state = vlGameState::GetInstance();
    if (!state)
        return;
    switch (mState) {
    case kChoosingHookman:
    case kHookmanRace:
        state->PostRequest(kRequestGame);
        break;
    case kPreRaceMovie:
    case kPostRaceMovie:
    case kPreCityMovie:
    case kCareerOverAfterMovie:
        state->PostRequest(kRequestMovie);
        break;
    case kCareerOver:
        state->PostRequest(kRequestFrontEnd);
        break;
    default:
        break;
    }
}
