/*
 * Turns collisions into sound: an impact in one of three size classes chosen by force, short
 * filler sounds after it, a looping scrape and an explosion. Trigger and SetPosition only note
 * what happened and where; Update, run once a frame, works out what to play and then clears the
 * notes. A scrape that lasts must therefore be triggered again for every frame. Init has to run
 * first, as it fills the sound sets and the default limits, which AddFields then opens to tuning.
 */
#include "racing/vlaudio/vehicle/ImpactSound.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <initializer_list>

namespace {
// Indexed by size class, so the order has to match the enumerators.
constexpr const char* kClassNames[vlImpactSound::kSizeCount] = {"Small", "Medium", "Large"};

// The initializer_list refers to its names without owning them, so a SetSpec is to be used where
// it is built and not stored.
struct SetSpec {
    std::initializer_list<const char*> sounds;
    float                              inner, outer;
};

void Build(vlImpactSoundFx& set, const SetSpec& spec)
{
    // The slots come first, because AddSound only fills slots that exist.
    set.SetNumSounds(static_cast<int>(spec.sounds.size()));
    for (const char* name : spec.sounds)
        set.AddSound(name);
    set.SetRadii(spec.inner, spec.outer);
}

// Where value lies between low and high, held to 0..1: 15 between 10 and 20 gives 0.5. Testing
// high first means that equal limits never reach the division.
float Ratio(float value, float low, float high)
{
    return value >= high ? 1.0f : value <= low ? 0.0f : (value - low) / (high - low);
}
}  // namespace

vlImpactSound::vlImpactSound(bool impactsFlag) : m_impactsFlag(impactsFlag) {}

// Defined here, where sndControl3D is a complete type, so that m_scrape can delete it.
vlImpactSound::~vlImpactSound() = default;

// Writes the class limits anew, so values tuned earlier through AddFields are lost if it runs
// again.
void vlImpactSound::Init()
{
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        m_group = audio->GetGroup(m_impactsFlag ? vlAudioManager::kImpactsGroup : vlAudioManager::kCarImpactsGroup);
    const SetSpec classes[kSizeCount] = {
        {{"impacts:impact_small", "impacts:impact_small_02"}, 10.0f, 40.0f},
        {{"impacts:impact_med", "impacts:impact_med_02"}, 15.0f, 50.0f},
        {{"impacts:impact_large", "impacts:impact_large_02", "impacts:impact_large_03"}, 20.0f, 50.0f},
    };
    const float third = 1.0f / 3.0f;
    // The classes cover volumes of 0.2 to 0.33, 0.53 to 0.67 and 0.87 to 1, so by default a
    // heavier class starts louder than the one below it ends.
    const float minVolumes[kSizeCount] = {0.2f, 0.2f + third, 0.2f + 2.0f * third};
    const float maxVolumes[kSizeCount] = {third, 2.0f * third, 1.0f};
    const float maxForces[kSizeCount] = {20000.0f, 50000.0f, 80000.0f};
    for (int size = 0; size < kSizeCount; ++size) {
        SizeClass& sizeClass = m_classes[size];
        Build(sizeClass.set, classes[size]);
        sizeClass.MinVolume = minVolumes[size];
        sizeClass.MaxVolume = maxVolumes[size];
        sizeClass.MaxForce = maxForces[size];
        // Small impacts get no filler, medium ones one and large ones two.
        sizeClass.NumFillers = size;
    }
    Build(m_sweetener, {{"impacts:impact_sweetner_01", "impacts:impact_sweetner_02", "impacts:impact_sweetner_03",
                         "impacts:impact_sweetner_04"},
                        15.0f, 50.0f});
    Build(m_glass, {{"impacts:impact_sweetner_glass_01", "impacts:impact_sweetner_glass_02"}, 15.0f, 50.0f});
    Build(m_carTopSet, {{"impacts:car_top"}, 10.0f, 40.0f});
    Build(m_explosion, {{"impacts:explosion_1"}, 15.0f, 50.0f});
    m_scrape = std::make_unique<sndControl3D>("surfaces:scrape_center");
    m_scrape->SetVolumeGroup(m_group);
    m_impactPending = false;
}

// The parser is handed the addresses of the fields, so this object must stay in place while the
// parser is in use.
void vlImpactSound::AddFields(datParser& parser)
{
    for (int size = 0; size < kSizeCount; ++size) {
        datParser* block = parser.AddParser(kClassNames[size]);
        SizeClass& sizeClass = m_classes[size];
        block->AddField(parFloat, "MaxForce", &sizeClass.MaxForce);
        block->AddField(parFloat, "MinVolume", &sizeClass.MinVolume);
        block->AddField(parFloat, "MaxVolume", &sizeClass.MaxVolume);
        block->AddField(parInt, "NumFillers", &sizeClass.NumFillers);
    }
    datParser* fillers = parser.AddParser("Fillers");
    fillers->AddField(parFloat, "MinDelay", &MinDelay);
    fillers->AddField(parFloat, "MaxDelay", &MaxDelay);
}

// Keeps one event: a second call before the next Update replaces the first, whatever their forces.
void vlImpactSound::Trigger(float force, bool scrape, bool extraFiller, bool carTop)
{
    m_force = force;
    m_scraping = scrape;
    m_extraFiller = extraFiller;
    m_carTop = carTop;
    m_impactPending = true;
}

void vlImpactSound::SetPosition(const Vector3& position)
{
    m_position = position;
    // Only the scrape follows the position while it plays; the other sounds take it when they
    // start.
    if (m_scrape)
        m_scrape->SetPosition(position);
}

// Sounds already playing go on, and a running scrape fades out over the next updates.
void vlImpactSound::Reset()
{
    m_impactPending = m_scraping = explosionPending = false;
    m_fillersLeft = 0;
    m_fillerTimer = 0.0f;
}

bool vlImpactSound::IsBusy() const
{
    if (m_fillerTimer > 0.0f)
        return true;
    // Neither the scrape nor the explosion is counted.
    for (const vlImpactSoundFx* set : {&m_sweetener, &m_classes[kSmall].set, &m_classes[kMedium].set,
                                       &m_classes[kLarge].set, &m_glass, &m_carTopSet})
        if (set->IsPlaying())
            return true;
    return false;
}

void vlImpactSound::UpdateScrape(bool& impact, float speed)
{
    if (!m_scraping) {
        if (m_scrapeRelease > 0.3f) {
            // The fade goes by updates, not by time: from 1 in steps of 0.1 to 0.3, about seven of
            // them. The frame count is cleared only at its end, so a scrape that breaks off for a
            // frame or two carries on without a new impact.
            m_scrapeRelease -= 0.1f;
            if (m_scrapeRelease <= 0.3f) {
                if (m_scrape)
                    m_scrape->Stop();
                m_scrapeFrames = 0;
            } else if (m_scrape) {
                m_scrape->SetVolume(m_scrapeRelease * m_scrapeVolumeScale);
            }
        }
        return;
    }
    if (m_scrapeFrames == 0)
        impact = true;   // the start of a scrape sounds as an impact
    ++m_scrapeFrames;
    m_scrapeRelease = 1.0f;
    if (!m_scrape)
        return;
    if (m_scrape->IsInactive())
        m_scrape->Play();
    // Volume and pitch both rise from the minimum speed but reach their tops at speeds of their
    // own.
    m_scrape->SetVolume(m_volumeMin + (m_volumeMax - m_volumeMin) * Ratio(speed, m_minSpeed, m_fullVolumeSpeed));
    m_scrape->SetFrequency(m_pitchMin + (m_pitchMax - m_pitchMin) * Ratio(speed, m_minSpeed, m_fullPitchSpeed));
}

void vlImpactSound::PlayImpact()
{
    int playing = -1;
    // Runs through all the classes without stopping, so the largest one playing is kept. A new
    // impact must exceed that class's MaxForce to be heard over it.
    for (int size = 0; size < kSizeCount; ++size)
        if (m_classes[size].set.IsPlaying())
            playing = size;
    const float floor = playing < 0 ? 0.0f : m_classes[playing].MaxForce;
    // Comes before the check below, so an impact too weak to play still adds its filler.
    if (m_extraFiller)
        ++m_fillersLeft;
    if (!(m_force > floor) || playing == kLarge)
        return;
    int chosen = playing + 1;
    float lower = floor;
    // With the default limits and nothing playing, a force of 60000 passes 20000 and 50000 and
    // ends in the large class with lower = 50000. The ratio is 10000 / 30000 = 0.33 and the volume
    // about 0.91. A force equal to a limit goes to the next class.
    while (chosen < kLarge && !(m_classes[chosen].MaxForce > m_force)) {
        lower = m_classes[chosen].MaxForce;
        ++chosen;
    }
    SizeClass& sizeClass = m_classes[chosen];
    const float span = sizeClass.MaxForce - lower;
    // A force above the top of the large class, or a class without any span, gives 1 and avoids a
    // division by zero.
    const float ratio = span > 0.0f && m_force - lower < span ? (m_force - lower) / span : 1.0f;
    const float volume = sizeClass.MinVolume + (sizeClass.MaxVolume - sizeClass.MinVolume) * ratio;
    if (sizeClass.set.IsPlaying())
        return;
    sizeClass.set.SetVolume(volume);
    sizeClass.set.PlayAt(m_position, m_group, true);
    // The sweetener is played later as a filler and so matches the loudness of its impact.
    m_sweetener.SetVolume(volume);
    m_fillersLeft = sizeClass.NumFillers;
    m_fillerTimer = vlAudioRandom().Range(MinDelay, MaxDelay);
}

void vlImpactSound::PlayFiller()
{
    if (m_fillersLeft <= 0)
        return;
    m_fillerTimer -= datClock::GetFrameTime();
    if (m_fillerTimer > 0.0f)
        return;
    // Both numbers are drawn whatever is chosen below, so a filler takes two from the generator
    // each time. The first sets the delay, 16384 giving the midpoint of the two limits.
    const int first = vlAudioRandom().Next();
    const int second = vlAudioRandom().Next();
    --m_fillersLeft;
    // After the last filler none is due: the timer stops, so that the set is no longer busy.
    const float delay = MinDelay + (MaxDelay - MinDelay) * (static_cast<float>(first) / 32768.0f);
    m_fillerTimer = m_fillersLeft > 0 ? delay : 0.0f;
    // The car-top set comes before the others. With glass allowed the low two bits of second
    // decide: 8 gives 0 and the sweetener, 5 gives 1 and glass, so glass comes three times in
    // four.
    vlImpactSoundFx& set = m_carTop ? m_carTopSet : !glassAllowed || (second & 3) == 0 ? m_sweetener : m_glass;
    set.PlayAt(m_position, m_group, false);
}

void vlImpactSound::Update()
{
    bool impact = m_impactPending;
    if (explosionPending)
        m_scraping = false;
    // A lasting scrape would otherwise sound as an impact in every frame; UpdateScrape sets the
    // flag again for the first frame only.
    if (explosionPending || m_scraping)
        impact = false;
    const float speed = m_velocity.Mag();
    // Below the minimum speed the scrape counts as ended and UpdateScrape takes the fading branch.
    if (speed <= m_minSpeed)
        m_scraping = false;
    UpdateScrape(impact, speed);
    if (impact)
        PlayImpact();
    // Runs in every update, with or without a new impact, as fillers come due some time after
    // theirs.
    PlayFiller();
    if (explosionPending)
        m_explosion.PlayAt(m_position, m_group, false);
    m_impactPending = m_scraping = explosionPending = false;
}
