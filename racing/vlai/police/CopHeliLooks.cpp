/*
 * Keeps the pose, beam end and light hit that the helicopter reported last, and draws the body and
 * searchlight from them. Show stores them once a frame and keeps the rotor sounding; the draw
 * calls then read them for whichever view is current, so they can run several times between two
 * calls of Show. The quad is built anew for the camera in use.
 */
#include "racing/vlai/police/CopHeliLooks.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/lights/AdditiveWorldPass.h"
#include "racing/vlgame/services/AudioManager.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cmath>

namespace {

constexpr const char* kBank = "helicopter";
constexpr const char* kRotorSound = "helicopter:helicopter";
// The spot colour's alpha, which also brightens it.
constexpr float kSpotAlpha = 1.0f;

} // namespace

const Vector4& aiCopHeliLooks::BeamColour()
{
    static constexpr Vector4 colour{0.52f, 0.6f, 1.0f, 0.26f};
    return colour;
}

const Vector4& aiCopHeliLooks::SpotColour()
{
    // With an alpha of 1 the intensity is 1.25, which gives (0.65, 0.75, 1.25, 1).
    static constexpr float kIntensity = kSpotAlpha + 0.25f;
    static const Vector4   colour{0.52f * kIntensity, 0.6f * kIntensity, 1.0f * kIntensity, kSpotAlpha};
    return colour;
}

aiCopHeliLooks::aiCopHeliLooks()
{
    m_body.Identity();
    m_light.Init(8.0f, 80.0f, 32, 4, "searchlight");
    m_light.SetConeModel(gfxModel::GetFrom("model", "searchlight_cone"));
    m_model = gfxModel::GetFrom("model", "heli");
    m_glow = gfxGetTexture("fx_glowcone", true, false);
    // Remembers whether the bank was really loaded, so that the destructor unloads it only then.
    if (sndSystem* system = sndSystem::GetInstance())
        m_bank = system->BankMgr().LoadBank(kBank, sndBank::kWave, false, false) != nullptr;
    // The control is made even without a sound system, which is why Show and Hide use it without a
    // null test.
    m_rotor = std::make_unique<sndControl3D>(kRotorSound);
    m_rotor->SetRange(kRotorNear, kRotorFar);
    if (const vlAudioManager* audio = vlAudioManager::GetInstance())
        m_rotor->SetVolumeGroup(audio->GetGroup(vlAudioManager::kTrafficGroup));
}

aiCopHeliLooks::~aiCopHeliLooks()
{
    // The rotor has to go before the bank that holds its sound.
    m_rotor.reset();
    if (m_bank)
        if (sndSystem* system = sndSystem::GetInstance())
            system->BankMgr().UnloadBank(kBank);
    gfxReleaseTexture(m_glow);
    gfxModel::Release(m_model);
}

void aiCopHeliLooks::Show(const Vector3& position, const Vector3& direction, float speed, const Vector3& beamEnd,
                          const LightHit& hit)
{
    m_lamp = position;
    m_beamEnd = beamEnd;
    m_hit = hit;
    m_body.LookAt(position, position + direction);
    const float lean = speed * kLeanPerSpeed, cosine = std::cos(lean), sine = std::sin(lean);
    // Both old axes are copied first, because each new one is mixed from the two. This turns them
    // together about the sideways axis, so they stay at right angles; at 60 m/s the lean is about
    // 0.4 rad.
    const Vector3 back = m_body.c, up = m_body.b;
    m_body.c = back * cosine + up * sine;
    m_body.b = up * cosine - back * sine;
    m_shown = true;

    // Play is called only when the sound is not running, so the loop does not start over each
    // frame.
    if (!m_rotor->IsPlaying())
        m_rotor->Play();
    m_rotor->SetPosition(position);
}

void aiCopHeliLooks::Hide()
{
    m_shown = false;
    m_rotor->Stop();
}

bool aiCopHeliLooks::BeamFrom(const Vector3& camera, aiSearchlightBeam& out) const
{
    return aiSearchlightBeam::Build(m_lamp, m_beamEnd, m_hit.fraction, camera, BeamColour(), out);
}

void aiCopHeliLooks::DrawBody() const
{
    if (!Shown() || !m_model)
        return;
    const gfxRenderStateRecord saved = gfxState();
    gfxSetLighting(true);
    gfxSetAlphaBlend(false);
    gfxSetZWrite(true);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetWorldMatrix(m_body);
    m_model->Draw(m_model->shaders);
    // Puts back the four states changed above; the world matrix stays at the body, so later
    // drawing has to set its own.
    gfxSetCullMode(saved.cullMode);
    gfxSetZWrite(saved.zWrite);
    gfxSetAlphaBlend(saved.alphaBlend);
    gfxSetLighting(saved.lighting);
}

void aiCopHeliLooks::DrawSearchlight()
{
    if (!Shown())
        return;
    aiSearchlightBeam beam;
    if (BeamFrom(gfxCameraPosition(), beam))
        DrawBeam(beam);
    // The spot is projected even when this camera gets no beam quad. Its size is 14 m across while
    // searching and 8 m while tracking.
    m_light.Project(m_hit.point, m_hit.normal, 2.0f * m_hit.sweepRadius, SpotColour());
}

void aiCopHeliLooks::DrawBeam(const aiSearchlightBeam& beam) const
{
    const vlAdditiveWorldPass pass;
    const bool                fog = gfxState().fog;
    gfxSetFog(false);
    gfxSetTexture(m_glow);
    vglBegin(D3DPT_TRIANGLESTRIP, aiSearchlightBeam::kCorners);
    for (const aiSearchlightBeam::Corner& corner : beam.corners) {
        vglColor4f(corner.colour.x, corner.colour.y, corner.colour.z, corner.colour.w);
        vglTexCoord2f(corner.u, corner.v);
        vglVertex(corner.position.x, corner.position.y, corner.position.z);
    }
    vglEnd();
    gfxSetTexture(nullptr);
    gfxSetFog(fog);
}
