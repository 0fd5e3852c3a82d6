/*
 * Runs one car's siren from a row of the table below. The constructor loads the row's bank and
 * takes a variant, Init builds the control, and from then on Update works frame by frame from
 * `active` and `dying`. The pattern timer drives the changes of sound: at zero, Update calls
 * NextPattern, which attaches another sound and draws a new time. Stop sets the pattern and timer
 * so that the next active Update goes back to the first sound. Calls that need the control do
 * nothing before Init.
 */
#include "racing/vlaudio/vehicle/SirenSound.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cstdint>
#include <cstdio>

// With two or more variants, patterns[0] is only a prefix that Init completes with the variant's
// number. A null patterns[1] means the row never changes pattern.
struct vlSirenSound::Row {
    const char* bank;
    int         variants;
    const char* patterns[3];
};

namespace {
constexpr int kRowCount = 12;
// Rows without an initializer are zero: no bank, no variants and null patterns, which is why the
// code below tests each of these before use.
constexpr vlSirenSound::Row kRows[kRowCount] = {
    {"sirensla", 1, {"sirens:siren_long", "sirens:siren_rapid", "sirens:siren_hilow"}},
    {"p_sirens", 3, {"sirens:p_siren_0", nullptr, nullptr}},
    {"t_sirens", 1, {"sirens:siren_long", "sirens:siren_rapid", "sirens:siren_hilow"}},
};
constexpr float kMinRange = 30.0f, kMaxRange = 250.0f;
constexpr int   kReverbPreset = 4;

// Shared by every siren: successive sirens of a row with variants take the next variant.
int g_variantCounter = 0;

float RandomRange(float lo, float hi) { return vlAudioRandom().Range(lo, hi); }
}  // namespace

vlSirenSound::vlSirenSound(int type) : m_row(&kRows[type >= 0 && type < kRowCount ? type : 0])
{
    if (m_row->bank)
        if (sndSystem* system = sndSystem::GetInstance())
            system->BankMgr().LoadBank(m_row->bank, sndBank::kWave, false, false);
    // The counter moves on for every siren, whatever its row. With three variants, counts 0, 1, 2
    // and 3 give variants 0, 1, 2 and 0; the test for zero avoids a modulo by zero.
    m_variant = m_row->variants > 0 ? g_variantCounter % m_row->variants : 0;
    ++g_variantCounter;
}

vlSirenSound::~vlSirenSound()
{
    // The control goes first. Left to the member destructors it would outlive the UnloadBank below
    // and the sounds it was attached to.
    m_control.reset();
    if (m_row->bank)
        if (sndSystem* system = sndSystem::GetInstance())
            system->BankMgr().UnloadBank(m_row->bank);
}

void vlSirenSound::Init(vlVolumeGroup* group)
{
    const char* first = m_row->patterns[0] ? m_row->patterns[0] : "";
    if (m_row->variants < 2)
        std::snprintf(m_name, sizeof m_name, "%s", first);
    else
        std::snprintf(m_name, sizeof m_name, "%s%d", first, m_variant + 1);
    m_control = std::make_unique<sndControl3D>(m_name);
    m_control->SetModeFlags(sndControl3D::kDoppler);
    m_control->SetVolume(m_patternVolume[0]);
    m_control->SetRange(kMinRange, kMaxRange);
    m_control->SetVolumeGroup(group);
    m_patternTimer = 0.0f;
    m_pattern = 0;
}

void vlSirenSound::SetPosition(const Vector3& position)
{
    if (m_control)
        m_control->SetPosition(position);
}

void vlSirenSound::SetDoppler(bool on)
{
    if (m_control)
        m_control->SetModeFlags(on ? std::uint32_t{sndControl3D::kDoppler} : 0u);
}

void vlSirenSound::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "ReverbClosest", &ReverbClosest);
    parser.AddField(parFloat, "ReverbFurthest", &ReverbFurthest);
}

void vlSirenSound::Stop()
{
    active = dying = false;
    m_pattern = 1;   // the next choice returns to the long pattern
    m_patternTimer = 0.0f;
    m_pitch = RandomRange(0.9f, 1.1f);
    if (m_control)
        m_control->Stop();
}

void vlSirenSound::NextPattern(float& volume)
{
    // From the first pattern the low random bit picks 1 or 2; from either of those it is back to
    // 0, so 1 and 2 never follow each other.
    m_pattern = m_pattern != 0 ? 0 : 1 + (vlAudioRandom().Next() & 1);
    m_control->Stop();
    const char* name = m_pattern == 0 ? m_name : m_row->patterns[m_pattern];
    m_control->AttachByName(name);
    volume = m_patternVolume[m_pattern];
    m_patternTimer = m_pattern == 0 ? RandomRange(6.0f, 15.0f) : m_pattern == 1 ? RandomRange(2.0f, 6.0f) : 2.0f;
    m_patternTimer += RandomRange(0.0f, 1.0f);
    m_control->SetVolume(volume);
    m_control->SetFrequency(m_pitch);
}

void vlSirenSound::Update()
{
    if (!m_control)
        return;
    if (!active) {
        // The timer and pitch keep their values here; only Stop resets them.
        if (!m_control->IsInactive())
            m_control->Stop();
        return;
    }
    float volume = m_patternVolume[0];
    const float frameTime = datClock::GetFrameTime();
    if (dying) {
        // The fall is proportional, so it slows as the pitch drops: with frames of 0.5 s, 1 goes
        // to 0.5, 0.25 and 0.125, and the frame after that sets volume 0.
        if (m_pitch > kDeadPitch)
            m_pitch -= m_pitch * frameTime;
        else
            volume = 0.0f;
    } else if (m_pitch < 0.9f) {
        // A siren that stops dying without a Stop still has its lowered pitch, so a new one is
        // drawn.
        m_pitch = RandomRange(0.9f, 1.1f);
    }
    // The exact comparison works because the countdown below clamps to 0 and never goes negative.
    if (m_row->patterns[1] && m_patternTimer == 0.0f)
        NextPattern(volume);
    else if (m_patternTimer > 0.0f)
        m_patternTimer = m_patternTimer > frameTime ? m_patternTimer - frameTime : 0.0f;

    if (m_control->IsInactive()) {
        m_control->SetVolume(volume);
        m_control->Play();
        return;
    }
    const float gain = m_control->GetDistanceGain();
    // With the default fields, gain 1 gives 0.2, gain 0.5 gives 0.5 and gain 0 gives 0.8. Tuned
    // fields can exceed 1, hence the clamp.
    float reverb = ReverbFurthest + (ReverbClosest - ReverbFurthest) * gain;
    if (reverb > 1.0f)
        reverb = 1.0f;
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->RequestReverb(gain, reverb, kReverbPreset, -1, -1);
    m_control->SetVolume(volume);
    m_control->SetFrequency(m_pitch);
}
