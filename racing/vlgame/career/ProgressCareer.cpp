// The career's state machine: setting up the next career race, the movies between races and
// the reports of finished races.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/zel/src/core/Output.h"

namespace {

// Null when the city table has not been created or the index names no city, so callers test the
// pointer before they index hookmen or races.
const vlCityData::City* CityOf(int city)
{
    const vlCityData* cities = vlCityData::GetInstance();
    return cities && vlCityData::IsCity(city) ? &cities->GetCity(city) : nullptr;
}

vlRaceConfig& Race() { return VLCONFIG.mRaceConfig; }

} // namespace

// Advances the career one step from mState and leaves the next step in mState. Some cases only
// change the state and call this again, so one call can pass through several states. kArcade and
// kCareerOver have no step here and end in the fatal default.
void vlProgressManager::SetupNextCareerRace()
{
    if (Disabled())
        return;
    mHookmanFinished = false;
    const int city = mRecord.careerCity;
    const int hookman = CurrentHookman();
    switch (mState) {
    case kIdle: {
        // The current hookman's first follow race, or -1 when there is no current hookman or his
        // race list is empty.
        const vlCityData::City* c = CityOf(city);
        const int firstFollow = hookman >= 0 && c && hookman < c->hookmanCount && c->hookmen[hookman].raceCount > 0
                                    ? c->hookmen[hookman].followRaces[0]
                                    : -1;
        // Picks up a hookman already under way, for example after a load, which leaves kIdle with
        // the saved record. With currentHookman 2 and racesWon[2] at 1, the cruise is skipped and
        // his entry 1 comes next. A beaten first follow race counts as a start too, even with no
        // race won.
        if (hookman >= 0 && (mRecord.racesWon[hookman] > 0 || (firstFollow >= 0 && IsRaceBeaten(city, firstFollow)))) {
            mState = kHookmanRace;
            SetupNextCareerRace();
            return;
        }
        // When the movie is taken, the state is kPreCityMovie and the next call goes on to the
        // cruise.
        if (!AnyHookmanStarted(city) && PlayPreCityMovie())
            return;
        SetupHookmanCruise(city);
        return;
    }
    case kChoosingHookman:
    case kPreCityMovie:
        SetupHookmanCruise(city);
        return;
    case kHookmanRace:
        // A movie moves the state to kPreRaceMovie, and the call after it sets up the race
        // directly, so the movie is not offered twice.
        if (!PlayPreRaceMovie())
            SetupHookmanRace(city, hookman, NextRaceEntry(city, hookman));
        return;
    case kPreRaceMovie:
        SetupHookmanRace(city, hookman, NextRaceEntry(city, hookman));
        return;
    case kPostRaceMovie:
        ContinueCareer();
        return;
    case kCareerOverAfterMovie:
        // EndCareer has already reset the record; this step only makes RequestGameState ask for
        // the front end instead of the movie again.
        mState = kCareerOver;
        return;
    default:
        coreFatalf("vlProgressManager::SetupNextCareerRace(): Not a valid career game state for this function: %d",
                   mState);
    }
}

// Entry is a position in the hookman's race list, not a race number; the city's race index is read
// from that list. An entry of -1, which NextRaceEntry gives when all his races are won, leads to
// the cruise.
void vlProgressManager::SetupHookmanRace(int city, int hookman, int entry)
{
    const vlCityData::City* c = CityOf(city);
    if (!c || hookman < 0 || hookman >= c->hookmanCount || entry < 0) {
        // A hookman without a race left: back to choosing one.
        SetupHookmanCruise(city);
        return;
    }
    const int race = c->hookmen[hookman].races[entry];
    vlRaceConfig& config = Race();
    config.SetCityRace(city, race);
    const std::int32_t forced = c->races[race].forcedVehicle;
    // A race can prescribe the car; kNoCar leaves the player's own choice in place.
    config.mPlayers[0].mCar = forced == kNoCar ? config.mPlayers[0].mChosenCar : forced;
    coreDisplayf("rC loaded: %d", c->races[race].raceType);
    config.SetLoadingScreen("");
    mRaceCity = city;
    mRace = race;
    mState = kHookmanRace;
    if (hookman != mRecord.currentHookman) {
        mRecord.currentHookman = static_cast<std::uint8_t>(hookman);
        mDirty = true;
    }
}

// Sets up the free drive in which the player picks a hookman. Each open hookman takes a slot, up
// to kHookmanSlots, with his own race and next follow race. No open hookman, or one with neither
// kind of race, turns the call into another career step.
void vlProgressManager::SetupHookmanCruise(int city)
{
    vlRaceConfig& config = Race();
    config.mCity = city;
    config.mRaceType = kRaceFindHook;
    config.SetRaceName("");
    config.mTimeOfDay = kTodMidnight;
    config.mWeather = kWeatherClear;
    config.mPlayers[0].mCar = config.mPlayers[0].mChosenCar;
    mRaceCity = city;

    const vlCityData::City* c = CityOf(city);
    int slots = 0;
    int noWayIn = -1;
    for (int h = 0; c && h < c->hookmanCount && slots < vlRaceConfig::kHookmanSlots; ++h) {
        if (!IsHookmanOpen(city, h))
            continue;
        coreDisplayf("vlProgressManager - hookman '%s' unlocked", c->hookmanNames[h].c_str());
        const int own = c->hookmen[h].ownRace;
        const int follow = NextFollowRace(city, h);
        config.SetHookmanSlot(slots++, h, own, follow);
        // Without an own race or a follow race there is nothing in the cruise that leads to this
        // hookman. If several are like that, the last one found is kept.
        if (own < 0 && follow < 0)
            noWayIn = h;
    }
    if (slots == 0) {
        // Borrows the state whose step is ContinueCareer, which ends the career when no hookman is
        // open any more.
        mState = kPostRaceMovie;
        SetupNextCareerRace();
        return;
    }
    if (noWayIn >= 0) {
        // Skips the cruise: the hookman becomes current and his next race, or its movie, is set up
        // at once. IsHookmanOpen has already checked that he has a race left.
        mRecord.currentHookman = static_cast<std::uint8_t>(noWayIn);
        mDirty = true;
        mState = kHookmanRace;
        SetupNextCareerRace();
        return;
    }
    config.mHookmanSlotCount = slots;
    // No race is chosen until SelectHookmanSlot sets one, and with -1 a reported win marks no race
    // as beaten.
    mRace = -1;
    mState = kChoosingHookman;
    // True when the only slot is hookman 0 with a follow race and no own race; that case has its
    // own loading screen.
    const bool firstFollow = slots == 1 && config.mHookmanSlotHookman[0] == 0 && config.mHookmanSlotRace[0] < 0 &&
                             config.mHookmanSlotFollowRace[0] >= 0;
    config.SetLoadingScreen(city != kCityLosAngeles ? ""
                            : firstFollow           ? "tovan_first_follow_ls"
                                                    : "kerbish_Arcade_Cruise_ls");
}

// Ends the career when no hookman is open, goes on with the current hookman while he is unbeaten,
// and otherwise returns to the cruise. A career city that differs from the one found is started
// afresh.
void vlProgressManager::ContinueCareer()
{
    const int city = FindCityWithOpenHookman();
    if (city == kCityNone) {
        EndCareer(false);
        return;
    }
    if (city == mRecord.careerCity) {
        const int hookman = CurrentHookman();
        if (hookman >= 0 && !IsHookmanBeaten(city, hookman, true)) {
            mState = kHookmanRace;
            SetupNextCareerRace();
        } else {
            SetupHookmanCruise(city);
        }
        return;
    }
    // Must precede the movie, because PlayPreCityMovie takes its city from the record.
    StartCity(city);
    if (!PlayPreCityMovie())
        SetupHookmanCruise(city);
}

// On false nothing has changed, neither configuration nor state, so the caller can go straight to
// the step the movie would have preceded.
bool vlProgressManager::PlayMovie(const std::string& movie, State state)
{
    if (IsNoMovies() || movie.empty())
        return false;
    vlRaceConfig& config = Race();
    config.SetMovie(movie.c_str());
    config.SetLoadingScreen("");
    config.SetRaceName("");
    mState = state;
    return true;
}

bool vlProgressManager::PlayPreRaceMovie()
{
    const vlCityData::City* c = CityOf(mRecord.careerCity);
    const int hookman = CurrentHookman();
    const int entry = NextRaceEntry(mRecord.careerCity, hookman);
    // Entry is also -1 when there is no current hookman, so this test guards the hookmen index
    // below.
    if (mState == kPreRaceMovie || !c || entry < 0)
        return false;
    return PlayMovie(c->preRaceMovies[c->hookmen[hookman].races[entry]], kPreRaceMovie);
}

bool vlProgressManager::PlayPostRaceMovie()
{
    const vlCityData::City* c = CityOf(mRecord.careerCity);
    if (mState == kPostRaceMovie || !c || mRace < 0 || mRace >= c->raceCount)
        return false;
    bool alternative = false;
    // AdvanceHookman clears the current hookman once he is beaten, so the alternative movie is
    // considered only then, and only if an open hookman has no own race. An empty alternative
    // falls back to the normal movie.
    if (CurrentHookman() < 0)
        for (int h = 0; h < c->hookmanCount && !alternative; ++h)
            alternative = IsHookmanOpen(mRecord.careerCity, h) && c->hookmen[h].ownRace < 0;
    const std::string& movie = alternative && !c->altPostRaceMovies[mRace].empty() ? c->altPostRaceMovies[mRace]
                                                                                  : c->postRaceMovies[mRace];
    return PlayMovie(movie, kPostRaceMovie);
}

bool vlProgressManager::PlayPreCityMovie()
{
    const vlCityData::City* c = CityOf(mRecord.careerCity);
    if (!c || AnyHookmanStrictlyBeaten(mRecord.careerCity))
        return false;
    return PlayMovie(c->preCityMovie, kPreCityMovie);
}

// First records a won race as beaten, then moves the career on according to the state. In kArcade
// only the recording happens. The movie and career-over states are fatal here.
void vlProgressManager::ReportRaceResult(int result)
{
    if (Disabled())
        return;
    if (result == kLeftCareer) {
        // Leaving during the cruise drops the selected hookman; leaving from a hookman's race
        // keeps him, so kIdle can resume with him.
        if (mState == kChoosingHookman) {
            mRecord.currentHookman = vlProgressRecord::kNoHookman;
            mDirty = true;
        }
        mState = kIdle;
        return;
    }
    if (result == kWon && mState != kIdle && mRace >= 0) {
        const vlRaceConfig&     loaded = VLCONFIG.mLoadedRaceConfig;
        const vlCityData::City* c = CityOf(mRaceCity);
        // MarkRaceAsBeaten is fatal for an unbeatable race type, so the type is tested first.
        // Races with more than one player do not count.
        if (loaded.mNumPlayers == 1 && loaded.mCity == kCityLosAngeles && c && mRace < c->raceCount &&
            vlConfig::IsBeatableRaceType(c->races[mRace].raceType))
            MarkRaceAsBeaten(mRaceCity, mRace);
    }
    switch (mState) {
    case kIdle:
    case kArcade:
        return;
    case kChoosingHookman:
        // A won follow race goes on to the selected hookman's own list through ContinueCareer; any
        // other result sets up the cruise again.
        if (result == kWon)
            ContinueCareer();
        else
            SetupNextCareerRace();
        return;
    case kHookmanRace:
        if (result == kWon) {
            // Has to run before the search for an open hookman, since the win may have just beaten
            // this one.
            AdvanceHookman();
            const int next = FindCityWithOpenHookman();
            const int nextCity = next == kCityNone ? 0 : next;
            if (nextCity != mRecord.careerCity)
                mDirty = true;
            mRecord.nextCity = nextCity;
            if (PlayPostRaceMovie()) {
                // EndCareer comes after PlayPostRaceMovie because it replaces kPostRaceMovie with
                // kCareerOverAfterMovie. The movie still plays, and the step after it closes the
                // career. Without a movie, ContinueCareer finds no open hookman and ends the
                // career itself.
                if (next == kCityNone)
                    EndCareer(true);
            } else {
                ContinueCareer();
            }
        } else if (result == kGaveUp) {
            // Giving up returns to the cruise with no hookman selected, but his races won stay
            // counted. A plain loss changes nothing, so the same race remains set up.
            mState = kChoosingHookman;
            mRecord.currentHookman = vlProgressRecord::kNoHookman;
            mDirty = true;
            SetupNextCareerRace();
        }
        return;
    default:
        coreFatalf("vlProgressManager::ReportRaceResult: the gamestate (%d) is not valid for calling this function",
                   mState);
    }
}
