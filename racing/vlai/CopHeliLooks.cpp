/*
 * Turns a helicopter's flight and aim into two matrices, a light spot and a rotor sound. Show
 * writes the matrices and the hit, and the drawable holds references to them, so whatever was
 * shown last is what each later draw uses. Hide switches off the drawable and the sound but leaves
 * the matrices as they were.
 */
#include "racing/vlai/CopHeliLooks.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlgame/services/AudioManager.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/snd_control/Bank.h"
#include "racing/zel/src/snd_control/BankMgr.h"
#include "racing/zel/src/snd_control/Control3D.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include <cmath>

namespace {

constexpr const char* kBank = "helicopter";
constexpr const char* kRotorSound = "helicopter:helicopter";
// The beam's half-width at its far end, per metre of its length.
constexpr float kBeamSpread = 0.13333334f;
// The spot colour's alpha, which also brightens it.
constexpr float kSpotAlpha = 1.0f;
// A beam shorter than this has no direction; the last one stays.
constexpr float kShortestBeam = 0.001f;

} // namespace

void aiCopHeliLooks::Drawable::Draw(int pass)
{
    vlPropDrawable::Draw(pass);
    m_light.QueueCone(m_beam, 0);
    m_light.Project(m_hit.point, m_hit.normal, 2.0f * m_hit.sweepRadius, SpotColour());
}

const Vector4& aiCopHeliLooks::SpotColour()
{
    // With an alpha of 1 the factor is 1.25, which makes the colour 0.65, 0.75, 1.25.
    static constexpr float kIntensity = kSpotAlpha + 0.25f;
    static const Vector4   colour{0.52f * kIntensity, 0.6f * kIntensity, 1.0f * kIntensity, kSpotAlpha};
    return colour;
}

aiCopHeliLooks::aiCopHeliLooks()
{
    m_body.Identity();
    m_beam.Identity();
    m_light.Init(8.0f, 80.0f, 32, 4, "searchlight");
    m_light.EnableCone();
    m_light.SetConeModel(gfxModel::GetFrom("model", "searchlight_cone"));
    Matrix34 lamp;
    lamp.Identity();
    m_light.SetPlacement(lamp);
    m_model = gfxModel::GetFrom("model", "heli");
    m_drawable.Init(m_model);
    if (sndSystem* system = sndSystem::GetInstance())
        m_bank = system->BankMgr().LoadBank(kBank, sndBank::kWave, false, false) != nullptr;
    m_rotor = std::make_unique<sndControl3D>(kRotorSound);
    m_rotor->SetRange(kRotorNear, kRotorFar);
    if (const vlAudioManager* audio = vlAudioManager::GetInstance())
        m_rotor->SetVolumeGroup(audio->GetGroup(vlAudioManager::kTrafficGroup));
}

// Takes things down in reverse: the rotor goes before the bank its sound comes from, and the
// drawable lets go of the model before the model is released.
aiCopHeliLooks::~aiCopHeliLooks()
{
    m_rotor.reset();
    if (m_bank)
        if (sndSystem* system = sndSystem::GetInstance())
            system->BankMgr().UnloadBank(kBank);
    m_drawable.Init(nullptr);
    gfxModel::Release(m_model);
}

void aiCopHeliLooks::Show(const Vector3& position, const Vector3& direction, float speed, const Vector3& beamEnd,
                          const LightHit& hit)
{
    m_hit = hit;
    m_body.LookAt(position, position + direction);
    const float lean = speed * kLeanPerSpeed, cosine = std::cos(lean), sine = std::sin(lean);
    // Both axes are copied first because each new axis needs both old ones. Tilting the back axis
    // upwards drops the nose: 50 m/s gives about 0.34 rad.
    const Vector3 back = m_body.c, up = m_body.b;
    m_body.c = back * cosine + up * sine;
    m_body.b = up * cosine - back * sine;

    const float length = (beamEnd - position).Mag();
    if (length > kShortestBeam) {
        // The axes are scaled after LookAt has set them. A 60 m beam becomes 60 long with a
        // half-width of 8 m.
        m_beam.LookAt(position, beamEnd);
        m_beam.a.Scale(kBeamSpread * length);
        m_beam.b.Scale(kBeamSpread * length);
        m_beam.c.Scale(length);
    }
    m_drawable.SetActive(true);

    // Started only when silent, so that a call each frame does not restart the loop.
    if (!m_rotor->IsPlaying())
        m_rotor->Play();
    m_rotor->SetPosition(position);
}

void aiCopHeliLooks::Hide()
{
    m_drawable.SetActive(false);
    m_rotor->Stop();
}
