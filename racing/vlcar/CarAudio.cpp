/*
 * Turns a car's motion, impacts and horn button into sounds and race speech. The car calls
 * SetMotion before Update, since the siren's placement and the airborne probe both use the stored
 * position. Impacts always reach the impact sound, while only the stronger hits are passed to the
 * audio manager as speech. The player field selects between player and opponent cues throughout,
 * through its opponent bit.
 */
#include "racing/vlcar/CarAudio.h"

#include "racing/vlaudio/SirenSound.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <string>

namespace {
// Every city of this build has the first siren row's police.
constexpr int kCitySirenType = 0;
// Impacts below this force say nothing; a crash into the scenery above the second is remarked on.
constexpr float kSpokenImpact = 5000.0f;
constexpr float kSpokenCrash = 20000.0f;
// The car flies when nothing of these kinds lies within this distance below it.
constexpr float         kAirProbeDepth = 3.0f;
constexpr std::uint32_t kAirProbeKinds = 17;

bool IsPoliceCar(const char* name)
{
    return name && vlConfig::IsCopCar(vlFindName(vlCarNames, name));
}
}  // namespace

vlCarAudio::vlCarAudio(bool reduced) : reduced(reduced) { impactSound.Init(); }

vlCarAudio::~vlCarAudio() = default;

// A null name sets the car but gives it neither siren nor tune.
void vlCarAudio::Init(const vlCar* car, const char* name, vlVolumeGroup* group)
{
    m_car = car;
    if (IsPoliceCar(name)) {
        // The siren must exist before Load, because AddFields offers the "Siren" block only when
        // there is one.
        m_siren = std::make_unique<vlSirenSound>(kCitySirenType);
        m_siren->Init(group);
    }
    if (!name)
        return;
    const std::string overview = std::string(name) + "_o";
    SetName(overview.c_str());
    Load();
    SetName(reduced ? overview.c_str() : name);
    Load();
}

void vlCarAudio::AddFields(datParser& parser)
{
    impactSound.AddFields(*parser.AddParser("Impact"));
    if (m_siren)
        m_siren->AddFields(*parser.AddParser("Siren"));
}

void vlCarAudio::Reset()
{
    if (m_siren)
        m_siren->Stop();
    impactSound.Reset();
}

void vlCarAudio::Update()
{
    // The cue is sent on every update spent in the air; nothing here limits repeats.
    if (IsAirborne())
        Say(vlRaceSpeech::kAir, vlRaceSpeech::kHookmanAir);
    impactSound.Update();
    if (m_siren) {
        m_siren->SetPosition(m_position);
        m_siren->Update();
    }
}

void vlCarAudio::SetMotion(const Vector3& position, const Vector3& velocity)
{
    m_position = position;
    impactSound.SetPosition(position);
    impactSound.SetVelocity(velocity);
}

void vlCarAudio::SetHornButton(bool held)
{
    // Only the change from released to held counts: held, held, released, held switches twice, not
    // three times.
    if (held && !m_hornHeld) {
        if (m_siren)
            m_siren->active = !m_siren->active;
        else
            horn = !horn;
    }
    m_hornHeld = held;
}

void vlCarAudio::SetSiren(bool on)
{
    if (m_siren)
        m_siren->active = on;
}

void vlCarAudio::Impact(float strength, ImpactKind kind, bool scenery, bool upsideDown, int other)
{
    impactSound.Trigger(strength, kind == kScrape, false, upsideDown);
    // The sound has already been triggered; this holds back only the speech. A hit of exactly 5000
    // stays unspoken, and one of 12000 is spoken against a car but not against scenery, which
    // needs more than 20000.
    if (strength <= kSpokenImpact || kind == kScrape)
        return;
    if (scenery) {
        if (strength > kSpokenCrash)
            Say(vlRaceSpeech::kDamage, vlRaceSpeech::kHookmanDamage);
    } else if (other < 0) {
        Say(vlRaceSpeech::kHits, vlRaceSpeech::kHookmanHitTraffic);
    } else if (!(player & kOpponentBit) && (other & kOpponentBit)) {
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->Say(vlRaceSpeech::kHitHookman, other & ~kOpponentBit);
    }
}

void vlCarAudio::Wipeout()
{
    if (m_siren)
        m_siren->dying = true;
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    if (player & kOpponentBit)
        audio->RacerDamagedOut(player & ~kOpponentBit);
    else
        audio->Say(vlRaceSpeech::kDamageOut, player);
}

void vlCarAudio::Say(vlRaceSpeech::Cue playerCue, vlRaceSpeech::Cue opponentCue) const
{
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    // The bit is stripped before the index is handed on, so 0x82 speaks as opponent 2.
    if (player & kOpponentBit)
        audio->Say(opponentCue, player & ~kOpponentBit);
    else
        audio->Say(playerCue, player);
}

bool vlCarAudio::IsAirborne() const
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    phLevel*        level = phLevel::GetCurrent();
    // A wheel on the ground settles the answer without the cost of a probe; a missing simulation
    // or level counts as not flying.
    if (!sim || !level || sim->NumWheelsOnGround() > 0)
        return false;
    phProbe        probe;
    phIntersection hit;
    probe.start = m_position;
    probe.end.Set(m_position.x, m_position.y - kAirProbeDepth, m_position.z);
    // The car's own instance is passed to the probe so that it is left out; otherwise the car
    // could register as the ground below itself.
    return !level->TestProbe(probe, hit, sim->GetInstance(), kAirProbeKinds);
}
