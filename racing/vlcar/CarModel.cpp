/*
 * Loads what a car is drawn with and draws its body under the headlight projection and the
 * cube-map reflection. The constructor gives the shadow and lamps values that need no car; Setup
 * then finds lamps, flame pipes and body by the car's name, and until it has run DrawBody has no
 * body to show. DrawBody sets its own render states and wraps the draw in BeginEnvMap and
 * EndEnvMap, which share one set of saved states, so the pairs must not nest.
 */
#include "racing/vlcar/CarModel.h"

#include "racing/zel/src/core/Output.h"

#include "racing/zel/src/gfx/CubeMapReflection.h"
#include "racing/zel/src/gfx/RenderState.h"
#include "racing/zel/src/gfx/Transform.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include <cstdio>

namespace {

// The vertex format of every part of a car's model.
constexpr DWORD kPartFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

} // namespace

vlCarModel::vlCarModel()
{
    m_shadow.SetSize({2.5f, 5.0f, 5.0f});
    // No car name yet: the lamps read the settings every car shares.
    for (vlSpotlight& lamp : m_headlights)
        lamp.Settings().Load();
}

vlCarModel::~vlCarModel() = default;

void vlCarModel::Setup(vehChassis* owner, const char* name)
{
    for (int i = 0; i < 2; ++i) {
        // "hlight0" is seven characters and the terminator, so it fills these eight bytes exactly.
        char     locator[8];
        Matrix34 frame;
        std::snprintf(locator, sizeof locator, "hlight%d", i);
        m_headlights[i].Init(20.0f, 35.0f, 32, 4, name);
        if (!GetPivot(frame, name, locator))
            continue;
        m_headlights[i].SetLocalFrame(frame);
        m_headlights[i].SetConeModel(gfxModel::GetFrom("model", "vp_shared_headlight", 0, kPartFormat));
    }
    m_exhaust.Setup(owner, name);
    for (int i = 0; i < vlExhaust::kMaxPipes; ++i) {
        char     locator[8];
        Matrix34 pipe;
        std::snprintf(locator, sizeof locator, "flame%d", i);
        if (!GetPivot(pipe, name, locator))
            continue;
        char model[96];
        std::snprintf(model, sizeof model, "%s_flame%d_h", name, i);
        m_exhaust.AddEmitter(pipe, gfxModel::GetFrom("model", model));
    }
    // The flags are damage, high detail and one piece, in the order vlCarModelTypeList::CreateType
    // passes them.
    m_type.Load("model", name, true, true, false);
    // Without its body the car drives unseen: say which model is missing.
    if (!m_type.Body(0))
        coreWarningf("vlCarModel: no body model '%s_body_h'", name);
}

void vlCarModel::DrawBody(const Matrix34& world)
{
    gfxModel* body = m_type.Body(0);
    if (!body || stealth)
        return;
    // BeginEnvMap does not save the cull mode, so it is kept here and put back after the draw.
    const DWORD cull = gfxState().cullMode;
    gfxSetLighting(true);
    gfxSetCullMode(D3DCULL_NONE);
    // Set before BeginEnvMap, which records the blend it finds: EndEnvMap returns to this preset,
    // not to the caller's.
    gfxSetBlendMode(gfxBlendAlpha, 128);
    gfxSetFog(true);
    gfxSetWorldMatrix(world);
    BeginEnvMap();
    body->Draw(body->shaders);
    EndEnvMap();
    gfxSetZWrite(true);
    gfxSetCullMode(cull);
}

void vlCarModel::BeginEnvMap()
{
    // A reference to the current states, so the four values are copied before the calls below
    // change them.
    const gfxRenderStateRecord& state = gfxState();
    m_savedAlphaBlend = state.alphaBlend;
    m_savedZWrite = state.zWrite;
    m_savedBlendMode = state.blendMode;
    m_savedBlendValue = state.blendValue;
    gfxSetZWrite(true);
    vlSpotlight::BeginProjection(vlSpotlight::kModeCar);
    gfxBeginCubeMapReflection(true);
}

void vlCarModel::EndEnvMap()
{
    gfxEndCubeMapReflection();
    vlSpotlight::EndProjection();
    gfxSetAlphaBlend(m_savedAlphaBlend);
    gfxSetZWrite(m_savedZWrite);
    gfxSetBlendMode(m_savedBlendMode, m_savedBlendValue);
}
