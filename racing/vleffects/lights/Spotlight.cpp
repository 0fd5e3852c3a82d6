/*
 * Queues lamps on one intrusive list shared by the whole module and draws their light cones from
 * it. QueueCone stores the owner's matrix and inserts the lamp by level. DrawQueuedCones then pops
 * each lamp, draws its cone if the player count allows, and draws its spots in any case. Lamps
 * link themselves through m_next, so a lamp is in the queue at most once, and its destructor must
 * unlink it.
 */
#include "racing/vleffects/lights/Spotlight.h"

#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

struct ConeModule {
    bool         conesAllowed = false;
    vlSpotlight* queue = nullptr;   // borrowed: lamps leave it when destroyed
};
ConeModule g_cones;

// The level's share of the layers.
float LevelFactor(int level)
{
    switch (level) {
    case 0: return 1.0f;
    case 1: return 0.66f;
    case 2: return 0.33f;
    default: return 0.0f;
    }
}

} // namespace

void vlSpotlightSettings::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "falloff", &falloff);
    parser.AddField(parFloat, "sharpness", &sharpness);
    parser.AddField(parFloat, "yscale", &yscale);
    parser.AddField(parFloat, "m_hiBeamYScale", &hiBeamYScale);
    parser.AddField(parFloat, "m_aimTweak", &aimTweak.x);
    parser.AddField(parFloat, "m_hiBeamTweak", &hiBeamTweak.x);
    parser.AddField(parFloat, "brightness", &brightness);
    parser.AddField(parFloat, "colorr", &colorr);
    parser.AddField(parFloat, "colorg", &colorg);
    parser.AddField(parFloat, "colorb", &colorb);
}

vlSpotlight::vlSpotlight()
{
    m_local.Identity();
    m_queuedWorld.Identity();
    g_cones.conesAllowed = true;
}

vlSpotlight::~vlSpotlight()
{
    // Walks the links rather than the lamps, so removing the head needs no special case. A lamp
    // that is not queued changes nothing.
    for (vlSpotlight** link = &g_cones.queue; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
    gfxModel::Release(m_cone);
}

// Leaves the lamp with no layers, so EnableCone has to come after this call for a cone to show.
void vlSpotlight::Init(float, float, int, int, const char* settingsName)
{
    m_settings.SetName(settingsName);
    m_settings.Load();
    m_layers = 0;
}

void vlSpotlight::SetConeModel(gfxModel* model)
{
    if (model != m_cone)
        gfxModel::Release(m_cone);
    m_cone = model;
}

void vlSpotlight::QueueCone(const Matrix34& world, int level)
{
    m_queuedWorld = world;
    Enqueue(level);
}

// Searches the list because m_next cannot tell: it is null both for an unqueued lamp and for the
// last one queued.
bool vlSpotlight::InQueue() const
{
    for (const vlSpotlight* lamp = g_cones.queue; lamp; lamp = lamp->m_next)
        if (lamp == this)
            return true;
    return false;
}

// Unlinks first, since inserting a lamp still in the list would corrupt the links. The strict
// comparison stops ahead of equal levels: queueing a at 1, b at 0, c at 1 gives b, c, a.
void vlSpotlight::Enqueue(int level)
{
    m_level = level;
    // Already queued this view: it moves to its new place.
    for (vlSpotlight** link = &g_cones.queue; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
    vlSpotlight** link = &g_cones.queue;
    while (*link && (*link)->m_level < level)
        link = &(*link)->m_next;
    m_next = *link;
    *link = this;
}

void vlSpotlight::GetAimedFrame(Matrix34& out) const
{
    out = m_local;
    out.RotateX(m_settings.aimTweak.x + (m_highBeam ? m_settings.hiBeamTweak.x : 0.0f));
}

int vlSpotlight::LayersAt(int level) const
{
    // The cast truncates: 4 layers give 4, 2 (from 2.64) and 1 (from 1.32) at levels 0, 1 and 2.
    return static_cast<int>(static_cast<float>(m_layers) * LevelFactor(level));
}

void vlSpotlight::DrawCone()
{
    if (!g_cones.conesAllowed || m_level == kNoConeLevel || !m_cone)
        return;
    const int layers = LayersAt(m_level);
    if (layers == 0)
        return;
    Matrix34 lamp = m_local;
    lamp.Multiply(m_queuedWorld);

    gfxSetZWrite(false);
    gfxSetAlphaBlend(true);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetFog(false);
    gfxSetLighting(false);
    gfxSetTexture(nullptr);
    gfxSetZFunc(D3DCMP_GREATEREQUAL);
    gfxSetBlendMode(gfxBlendAdditive, 0);
    // The layer loop changes the cull mode, so the caller's is kept here and put back at the end.
    const DWORD cull = gfxState().cullMode;
    gfxSetCullMode(D3DCULL_CW);

    Matrix34 shape;
    shape.Identity();
    shape.RotateX(m_settings.aimTweak.x + (m_highBeam ? m_settings.hiBeamTweak.x : 0.0f));
    if (m_highBeam)
        shape.ScaleXYZ(2.0f, m_settings.yscale + m_settings.hiBeamYScale, 2.0f);
    else
        shape.ScaleXYZ(1.0f, m_settings.yscale, 1.0f);

    const float fog = vlParticleFog::InsideAny(lamp.d) ? 0.01f : 0.0f;
    // Shared among the layers so their sum stays the same at any level: with colorg 1, four layers
    // take 0.075 each and one takes 0.3. The early return above keeps the divisor from being zero.
    const float alpha = 0.3f * m_settings.colorg / static_cast<float>(layers);
    const float tint[4] = {fog + alpha, fog + alpha, fog + alpha, alpha};
    gfxSetTintColor(PackColorARGB(tint));
    for (int i = 0; i < layers; ++i) {
        // Scales build up from layer to layer, and the first is already shrunk: at sharpness 0.95
        // the fourth is about 0.81 as wide.
        shape.ScaleXYZ(m_settings.sharpness, m_settings.sharpness, m_settings.falloff);
        Matrix34 world = shape;
        world.Multiply(lamp);
        gfxSetWorldMatrix(world);
        // One set of faces is added and the opposite set subtracted, so they cancel where both
        // pass the depth test and light remains where only the added one does.
        gfxSetCullMode(D3DCULL_CCW);
        gfxSetBlendOp(D3DBLENDOP_ADD);
        m_cone->Draw(m_cone->shaders);
        gfxSetCullMode(D3DCULL_CW);
        gfxSetBlendOp(D3DBLENDOP_REVSUBTRACT);
        m_cone->Draw(m_cone->shaders);
    }
    gfxSetTintColor(0);
    gfxSetBlendOp(D3DBLENDOP_ADD);
    gfxSetCullMode(cull);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
}

void vlSpotlight::DrawQueuedCones()
{
    const bool draw = VLCONFIG.mLoadedRaceConfig.mNumPlayers < 2;
    while (vlSpotlight* lamp = g_cones.queue) {
        // Unlinked before drawing, so the lamp is free to be queued again for the next view.
        g_cones.queue = lamp->m_next;
        lamp->m_next = nullptr;
        if (draw)
            lamp->DrawCone();
        lamp->DrawSpots();
    }
}

int vlSpotlight::QueuedCount()
{
    int count = 0;
    for (const vlSpotlight* lamp = g_cones.queue; lamp; lamp = lamp->m_next)
        ++count;
    return count;
}

// Null when i is past the end; a negative i gives the head.
const vlSpotlight* vlSpotlight::Queued(int i)
{
    const vlSpotlight* lamp = g_cones.queue;
    while (lamp && i-- > 0)
        lamp = lamp->m_next;
    return lamp;
}
