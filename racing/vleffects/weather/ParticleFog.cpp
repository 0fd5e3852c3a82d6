#include "racing/vleffects/weather/ParticleFog.h"

#include "racing/vleffects/Halton.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kSpriteSize = 7.5f;
constexpr float kLightReach = 30.0f;
constexpr float kBaseLight = 0.25f;

struct FogModule {
    vlParticleFog* fogs[vlParticleFog::kMaxFogs] = {};
    int            count = 0;
    vlCullList*    list = nullptr;   // owned while references > 0
    int            references = 0;
};
FogModule g;

std::uint32_t FogColour(const float colour[3])
{
    const auto channel = [](float c) { return static_cast<std::uint32_t>(c * 255.0f); };
    return channel(vlParticleFog::kAlpha) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 |
           channel(colour[2]);
}

}  // namespace

vlParticleFog::vlParticleFog()
{
    if (g.references++ == 0)
        g.list = new vlCullList(7, static_cast<std::uint32_t>(kPass), 100.0f);
    SetOwner(g.list);
    if (g.count == kMaxFogs) {
        coreErrorf("vlParticleFog - more than %d fogs, this one is not drawn", kMaxFogs);
        SetOwner(nullptr);
        return;
    }
    g.fogs[g.count++] = this;
}

vlParticleFog::~vlParticleFog()
{
    SetActive(false);
    SetOwner(nullptr);
    delete[] m_particles;
    gfxReleaseTexture(m_texture);
    for (int i = 0; i < g.count; ++i) {
        if (g.fogs[i] == this) {
            std::copy(g.fogs + i + 1, g.fogs + g.count, g.fogs + i);
            --g.count;
            break;
        }
    }
    if (--g.references == 0) {
        delete g.list;
        g.list = nullptr;
    }
}

void vlParticleFog::Init(std::int32_t, const Vector3& centre, const Vector3& radii, float angle)
{
    ClearLinks();
    if (m_texture == nullptr)
        m_texture = gfxGetTexture("fx_smoke_particle", false, false);
    m_heading = angle + kHalfPi;
    m_centre = centre;
    m_radii = {radii.x, 10.0f, radii.z};
    const float product = std::fabs(radii.z) * std::fabs(radii.x) * 0.025f;
    const bool  finite = centre.IsFinite() && std::isfinite(product) && std::isfinite(angle);
    m_count = finite ? static_cast<int>(std::min(product, static_cast<float>(kMaxSprites))) : 0;
    delete[] m_particles;
    m_particles = new Particle[static_cast<std::size_t>(std::max(m_count, 1))];
    SetActive(true);
}

void vlParticleFog::Spawn()
{
    rtHalton h2, h3, h5;
    h2.Init(1, 2);
    h3.Init(1, 3);
    h5.Init(1, 5);
    for (int i = 0; i < m_count; ++i) {
        const float a = h2.GetNum(), b = h3.GetNum(), c = h5.GetNum();
        Vector2     disc;
        rtDiskSample(a, b, disc);
        Vector3 p{disc.x * m_radii.x, c * m_radii.y, disc.y * m_radii.z};
        p.RotateY(m_heading);
        p = p + m_centre;
        Particle& particle = m_particles[i];
        particle.flags = 0;
        particle.position = particle.home = p;
        m_sprites[i].x = p.x;
        m_sprites[i].y = p.y;
        m_sprites[i].z = p.z;
        m_sprites[i].size = kSpriteSize;
        m_spriteBytes[i * 2] = m_spriteBytes[i * 2 + 1] = 0;
    }
}

void vlParticleFog::UpdateLighting()
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    for (int i = 0; i < m_count; ++i) {
        Particle&          particle = m_particles[i];
        const vlCityLight* light = nullptr;
        if (city != nullptr)
            city->FindNearestLights(particle.position, &light, 1);
        const float d = light != nullptr ? std::sqrt(particle.position.Dist2(light->position)) : kLightReach;
        const float f = d < kLightReach ? 1.0f - d * (1.0f / kLightReach) : 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float lit = light != nullptr ? f * light->colour[c] : 0.0f;
            particle.colour[c] = std::clamp(lit + kBaseLight, 0.0f, 1.0f);
        }
        m_sprites[i].colour = FogColour(particle.colour);
    }
}

void vlParticleFog::Draw(int)
{
    if (m_count == 0)
        return;
    gfxSetTexture(m_texture);
    gfxSetFog(false);
    gfxSetLighting(false);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(false);
    gfxSetTintColor(0xFFFFFFFFu);
    gfxSetTextureCoordGen(0, 0, false, 0, 0);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
    gfxBeginSprites();
    // Records past the particle count were never placed: only placed ones are submitted.
    gfxDrawSprites(1, m_sprites, m_spriteBytes, std::min(m_count, kDrawnSprites));
    gfxEndSprites();
}

bool vlParticleFog::Contains(const Vector3& point) const
{
    Vector3 d = point - m_centre;
    d.RotateY(-m_heading);
    const float x = d.x / m_radii.x, y = d.y / m_radii.y, z = d.z / m_radii.z;
    return x * x + y * y + z * z <= 1.0f;
}

void vlParticleFog::UpdateAllLighting()
{
    for (int i = 0; i < g.count; ++i)
        g.fogs[i]->UpdateLighting();
}

bool vlParticleFog::InsideAny(const Vector3& point)
{
    for (int i = 0; i < g.count; ++i) {
        if (g.fogs[i]->Contains(point))
            return true;
    }
    return false;
}

void vlParticleFog::DeleteAll()
{
    // Each destructor takes its fog out of the list.
    while (g.count > 0)
        delete g.fogs[g.count - 1];
}

int vlParticleFog::Count() { return g.count; }

const vlParticleFog* vlParticleFog::Get(int index) { return index >= 0 && index < g.count ? g.fogs[index] : nullptr; }

vlCullList* vlParticleFog::SharedList() { return g.list; }
