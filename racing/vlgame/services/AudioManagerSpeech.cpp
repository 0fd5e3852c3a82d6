// What the audio manager tells the race speech of the race: the race being loaded, its state each
// frame, the standings at its end, and the incidents reported by the game.
#include "racing/vlgame/services/AudioManager.h"

#include "racing/vlai/Opponent.h"
#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"

#include <algorithm>

namespace {
// The burnout level must exceed this, so a level of exactly 0.5 does not count as burning.
constexpr float kBurningStart = 0.5f;

// Null both when there is no race manager and when the manager holds no race, so callers need one
// check for either case.
vlRaceBase* CurrentRace()
{
    vlRaceManager* races = vlRaceManager::GetInstance();
    return races ? races->GetRace() : nullptr;
}

// Passes a null car through as a null simulation, which lets callers chain lookups and test once
// at the end.
const vlCarSim* SimOf(const vlCar* car) { return car ? car->GetCarSim() : nullptr; }

// The car of opponent `i`, none when the AI has no such opponent.
const vlCar* OpponentCar(int i)
{
    // The index may be -1 or lie past the AI's list, so it is checked against both ends before the
    // opponent is read.
    aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    return opponents && i >= 0 && i < opponents->Count() ? opponents->Opponent(i).GetCar() : nullptr;
}

// The name of the city's hookman the career has the player look for; empty when none.
std::string CareerHookmanName(int city)
{
    const vlProgressManager* career = vlProgressManager::GetInstance();
    const vlCityData*        cities = vlCityData::GetInstance();
    int                      hookman = -1;
    // The career is asked last, so it is called only once both services exist and the city is a
    // valid index. If it names no hookman, the result is empty.
    if (!career || !cities || city < 0 || city >= vlCityData::kCityCount || !career->GetCurrentHookman(&hookman))
        return {};
    const vlCityData::City& data = cities->GetCity(city);
    return hookman >= 0 && hookman < data.hookmanCount ? data.hookmanNames[hookman] : std::string();
}
}  // namespace

// Fills the configuration part first and the part that needs a live race last, so a call without a
// race still returns the names, speaker and hookmen.
vlSpeechRace vlAudioManager::SpeechRace()
{
    const vlRaceConfig& config = VLCONFIG.mLoadedRaceConfig;
    vlSpeechRace race;
    race.careerSolo = VLCONFIG.mGameMode == kModeAdventure && !config.mNetworkRace;
    race.raceType = config.mRaceType;
    // The lookup can give null for a value that has no name; it is replaced by an empty string
    // here and for the city, time of day and weather below.
    const char* type = vlNameOf(vlRaceTypeNames, config.mRaceType);
    race.raceTypeName = type ? type : "";
    race.speaker = config.mRaceName;
    // In this race type the hookman being looked for speaks in place of the race's own name. If
    // the career gives no name, the race name set above stays.
    if (config.mRaceType == kRaceFindHook) {
        const std::string hookman = CareerHookmanName(config.mCity);
        if (!hookman.empty())
            race.speaker = hookman;
    }
    const char* city = vlNameOf(vlCityNames, config.mCity);
    race.city = city ? city : "";
    const char* tod = vlNameOf(vlTimeOfDayNames, config.mTimeOfDay);
    race.timeOfDay = tod ? tod : "";
    const char* weather = vlNameOf(vlWeatherNames, config.mWeather);
    race.weather = weather ? weather : "";
    // Uses the same hookman list as the music, so an index means the same hookman to both.
    race.hookmen = MusicRace().hookmen;
    const int local = VLCONFIG.mRaceConfig.LocalPlayer();
    race.playerOnBike = local < vlRaceConfig::kMaxPlayers && vlConfig::IsBike(config.mPlayers[local].mCar);
    const vlRaceBase* current = CurrentRace();
    race.raceExists = current != nullptr;
    if (!current)
        return race;
    // Adds one entry per hookman to keep the two lists parallel. With three hookmen and two
    // opponents, index 2 fails the count test and gets false without the opponent being read.
    for (std::size_t i = 0; i < race.hookmen.size(); ++i)
        race.hookmenOnBikes.push_back(static_cast<int>(i) < current->GetOpponentCount() &&
                                      vlConfig::IsBike(current->GetOpponent(static_cast<int>(i)).car));
    race.breakInSpeaker = current->mBreakinHookmanName;
    race.trafficDensity = current->mTrafficDensity;
    for (int i = 0; i < vlSpeechRace::kSpeechFlags; ++i)
        race.speechFlags[static_cast<std::size_t>(i)] = current->mRaceAudio[i] != 0;
    for (int i = 0; i < vlSpeechRace::kPreFlags; ++i)
        race.preRaceFlags[static_cast<std::size_t>(i)] = current->mPreRaceAudio[i] != 0;
    return race;
}

// Describes the player against one opponent, the hookman the speech is in contact with. Without a
// contact only the police car flag is filled in and the rest keeps its defaults.
vlSpeechFrame vlAudioManager::SpeechFrame() const
{
    vlSpeechFrame frame;
    const int   local = VLCONFIG.mRaceConfig.LocalPlayer();
    const bool  police = local < vlRaceConfig::kMaxPlayers && vlConfig::IsCopCar(VLCONFIG.mRaceConfig.mPlayers[local].mCar);
    frame.playerInPoliceCar = police;
    vlRaceBase*                race = CurrentRace();
    const vlRaceStateDerived*  state = vlRaceStateDerived::GetInstance();
    const int                  hookman = m_speech ? m_speech->GetContact() : -1;
    // Progress is stored per participant while the contact is an opponent index, so it is
    // converted first. It stays -1 without a race or contact, which the test below turns into an
    // early return.
    const int                  participant = race && hookman >= 0 ? race->OpponentParticipant(hookman) : -1;
    if (!race || !state || participant < 0 || participant >= race->GetParticipantCount() ||
        local >= race->GetParticipantCount())
        return frame;
    // The race still counts as running after the first finisher, while others are on the road.
    frame.raceRunning = state->GetState() == vlRaceStateDerived::kRacing ||
                        state->GetState() == vlRaceStateDerived::kFirstFinished;
    // Progress is counted in checkpoints: a boost is remarked on while one leads by a checkpoint,
    // charging in the frames in which a checkpoint is passed.
    frame.playerProgress = race->GetProgress(local).checkpointsHit;
    frame.hookmanProgress = race->GetProgress(participant).checkpointsHit;
    const vlPlayer* player = vlGetPlayer(local);
    const vlCar*    playerCar = player ? player->GetCar() : nullptr;
    const vlCar*    hookmanCar = OpponentCar(hookman);
    if (const vlCarSim* sim = SimOf(playerCar)) {
        if (const vlSSTurbo* turbo = sim->GetTurbo()) {
            // The car is tested for null first; otherwise a turbo without a source would match a
            // missing hookman car.
            frame.playerChargesOnHookman = hookmanCar && turbo->Source() == hookmanCar;
            frame.playerCharge = turbo->Charge();
            frame.playerTurbo = turbo->IsFiring();
        }
        frame.playerNitro = sim->GetNitro() && sim->GetNitro()->IsFiring();
    }
    // The same values seen from the other side: here the hookman's charge counts when it is drawn
    // from the player's car.
    if (const vlCarSim* sim = SimOf(hookmanCar)) {
        if (const vlSSTurbo* turbo = sim->GetTurbo()) {
            frame.hookmanChargesOnPlayer = playerCar && turbo->Source() == playerCar;
            frame.hookmanCharge = turbo->Charge();
            frame.hookmanTurbo = turbo->IsFiring();
        }
        frame.hookmanNitro = sim->GetNitro() && sim->GetNitro()->IsFiring();
    }
    return frame;
}

// Builds one time per participant, by participant index, and leaves the ordering to Rank. Without
// a race the standings are default ones.
vlSpeechStandings vlAudioManager::SpeechStandings()
{
    vlRaceBase* race = CurrentRace();
    if (!race)
        return {};
    float      times[vlRaceBase::kMaxParticipants];
    const int  racers = std::min(race->GetParticipantCount(), vlRaceBase::kMaxParticipants);
    // Players come before opponents among the participants, so the first opponent's index is also
    // the number of players. If it is 2, indices 0 and 1 are players.
    const int  players = std::min(race->OpponentParticipant(0), racers);
    bool       arrested = false;
    for (int i = 0; i < racers; ++i) {
        const vlRaceProgress& progress = race->GetProgress(i);
        // A participant who is busted gets no time even if marked finished, the same as one still
        // driving.
        times[i] = progress.finished && !progress.busted ? progress.finishTime : vlSpeechStandings::kNoTime;
        // Once set it stays set, and only players count: a busted opponent loses its time but does
        // not make this true.
        arrested = arrested || (i < players && progress.busted);
    }
    return vlSpeechStandings::Rank(times, racers, players, arrested);
}

// The length of the velocity vector, so reversing or sliding counts as speed too; a missing player
// counts as standing still.
float vlAudioManager::PlayerSpeed(int player)
{
    const vlPlayer* p = vlGetPlayer(player);
    return p ? p->GetVelocity().Mag() : 0.0f;
}

void vlAudioManager::SayForPlayer(int player, vlRaceSpeech::Cue cue, int value)
{
    if (m_speech)
        m_speech->Say(cue, value, PlayerSpeed(player));
}

void vlAudioManager::Say(vlRaceSpeech::Cue cue, int value) { SayForPlayer(VLCONFIG.mRaceConfig.LocalPlayer(), cue, value); }

// The contact is tested first, so a contact driving a police car gets the hookman's line and not
// the police one. Any other opponent is spoken of only if its car is a police car.
void vlAudioManager::RacerDamagedOut(int opponent)
{
    if (!m_speech)
        return;
    if (opponent == m_speech->GetContact()) {
        m_speech->Say(vlRaceSpeech::kRacerDamageOut, opponent);
        return;
    }
    const vlRaceBase* race = CurrentRace();
    if (race && opponent >= 0 && opponent < race->GetOpponentCount() && vlConfig::IsCopCar(race->GetOpponent(opponent).car))
        m_speech->Say(vlRaceSpeech::kPoliceDamageOut, opponent);
}

float vlAudioManager::RaceCountdown()
{
    if (!m_speech)
        return 0.0f;
    const vlPlayer* first = vlGetPlayer(0);
    const vlCarSim* sim = SimOf(first ? first->GetCar() : nullptr);
    // A missing player, car or simulation counts as not burning; the line is requested all the
    // same and its result returned.
    return m_speech->PlayPre(sim && sim->GetBurnoutLevel() > kBurningStart);
}

void vlAudioManager::HookmanSelected(int hookman)
{
    if (m_music)
        m_music->OnFollow(hookman);
    if (!m_speech)
        return;
    // The race's hookmen are the career's hookmen of the race's slots.
    const vlRaceConfig&      config = VLCONFIG.mLoadedRaceConfig;
    const vlProgressManager* career = vlProgressManager::GetInstance();
    // The race's slot index is translated to the career's hookman number before asking. If slot 1
    // holds hookman 6, the career is asked about 6. Both the slot count in use and the array size
    // bound the index, and a failed test means not met.
    const bool met = career && hookman >= 0 && hookman < config.mHookmanSlotCount &&
                     hookman < vlRaceConfig::kHookmanSlots &&
                     career->HasMetHookman(config.mCity, config.mHookmanSlotHookman[hookman]);
    // Takes the slot index, not the career's number, because the contact is later compared with
    // and used as an opponent index.
    m_speech->StartContact(hookman, met);
}

// The music is told before the speech is tested, so it reacts even when speech is absent. Without
// an AI the speech gets a competitor count of 0.
void vlAudioManager::PlayerWon()
{
    if (m_music)
        m_music->OnPlayerWon();
    if (!m_speech)
        return;
    const aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    m_speech->PlayerWon(opponents ? opponents->CompetitorCount() : 0);
}

void vlAudioManager::OpponentWon()
{
    if (m_music)
        m_music->OnOpponentWon();
    // The standings are worked out at this moment, so participants still driving have no time in
    // them.
    if (m_speech)
        m_speech->OpponentWon(SpeechStandings());
}

void vlAudioManager::RaceDone()
{
    if (m_raceDoneReported)
        return;
    // Set before anything is passed on and whether or not music or speech exists, so repeated
    // reports end at the test above.
    m_raceDoneReported = true;
    if (m_music)
        m_music->ScriptEvent("RaceDone");
    if (m_speech)
        m_speech->RaceDone(SpeechStandings());
}
