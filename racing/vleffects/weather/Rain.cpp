#include "racing/vleffects/weather/Rain.h"

#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/camera/BaseCS.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kCoverProbe = 0x11;
constexpr std::uint32_t kGroundProbe = 0x1f;
constexpr float         kCoverHeight = 20.0f;
constexpr float         kCoverStep = 1.4f;   // times twice the emit radius
constexpr float         kDropHeight = 10.0f;
constexpr float         kFlatGround = 0.9f;
constexpr int           kSplashBatch = 32;

struct Zone {
    Vector3 centre;
    float   radius;
    float   factor;
};

// The water-spray settings every rain shares and registers; read and kept for the cars' spray.
struct SprayValues {
    int   maxParticles = 16;
    float life = 0.33f, particleSize = 0.06f, sizeRate1 = 5.53f, sizeRate2 = 0.567f, startAlpha = 0.15f,
          endAlpha = 0.05f, dropSize = 0.01f, dropRandVel = 2.0f, emitMod = 0.1f, dropAlpha = 0.15f,
          dropAlphaRate = -0.009f;
};

struct RainModule {
    vlRain*     current = nullptr;   // borrowed: cleared by its destructor
    Zone        zones[vlRain::kMaxZones] = {};
    int         zoneCount = 0;
    bool        gustsStarted = false;
    float       gustHeading = 0.0f;
    float       gustTarget = 0.0f;
    gfxTexture* spray = nullptr;   // one reference
    SprayValues sprayValues;
};
RainModule g_rain;

// 2 x (r / 32768 - 0.5): in [-1, 1).
float RandomSign() { return 2.0f * (static_cast<float>(vlEffectsRandom().Next()) / 32768.0f - 0.5f); }

bool Probe(const Vector3& start, const Vector3& end, std::uint32_t kinds, phIntersection& hit)
{
    phLevel* level = phLevel::GetCurrent();
    if (!level)
        return false;
    phProbe probe;
    probe.start = start;
    probe.end = end;
    hit = phIntersection{};
    return level->TestProbe(probe, hit, nullptr, kinds);
}

bool ProbeBothWays(const Vector3& a, const Vector3& b, std::uint32_t kinds)
{
    phIntersection hit;
    return Probe(a, b, kinds, hit) || Probe(b, a, kinds, hit);
}

// The bound whose polygons a hit names: the hit bound itself when it holds polygons, the hit cell
// of a grid bound, else none.
const phBoundPolyhedron* PolygonsOf(const phIntersection& hit)
{
    const phArchetype* archetype = hit.instance ? hit.instance->GetArchetype() : nullptr;
    const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
    if (!bound)
        return nullptr;
    if (bound->GetKind() == phBound::kOTGrid)
        return static_cast<const phBoundOTGrid*>(bound)->GetCell(hit.part);
    return dynamic_cast<const phBoundPolyhedron*>(bound);
}

} // namespace

vlRain::vlRain(int slot) : m_slot(slot)
{
    m_groundFrame.Identity();
    g_rain.current = this;
    // The gusts start again from the wind heading of the first rain updated.
    g_rain.gustsStarted = false;
    m_splashTexture = gfxGetTexture("fx_splash", true, false);
    m_streakTexture = gfxGetTexture("fx_stealth", true, false);
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    if (race.mWeather == kWeatherRainy) {
        active = true;
        if (sndSystem* system = sndSystem::GetInstance()) {
            system->BankMgr().LoadBank("rain", sndBank::kWave, false, false);
            m_sound = std::make_unique<sndControl>("rain:rain");
        }
    }
    const char* city = vlNameOf(vlCityNames, race.mCity);
    const char* time = vlNameOf(vlTimeOfDayNames, race.mTimeOfDay);
    const char* weather = vlNameOf(vlWeatherNames, race.mWeather);
    char name[128];
    std::snprintf(name, sizeof name, "%s_%s_%s", city ? city : "", time ? time : "", weather ? weather : "");
    SetName(name);
    Load();
}

vlRain::~vlRain()
{
    if (g_rain.current == this)
        g_rain.current = nullptr;
    if (m_sound) {
        m_sound.reset();
        if (sndSystem* system = sndSystem::GetInstance())
            system->BankMgr().UnloadBank("rain");
    }
    gfxReleaseTexture(m_splashTexture);
    gfxReleaseTexture(m_streakTexture);
}

void vlRain::AddFields(datParser& parser)
{
    SprayValues& spray = g_rain.sprayValues;
    parser.AddField(parBool, "m_active", &active);
    parser.AddField(parFloat, "m_cameraVelocityMax", &cameraVelocityMax);
    parser.AddField(parFloat, "m_moveForward", &moveForward);
    parser.AddField(parVector4, "m_color", &color);
    parser.AddField(parFloat, "m_windDir", &windDir);
    parser.AddField(parFloat, "m_windStrength", &windStrength);
    parser.AddField(parFloat, "m_emitRate", &emitRate);
    parser.AddField(parFloat, "m_emitRadius", &emitRadius);
    parser.AddField(parFloat, "m_emitSpeed", &emitSpeed);
    parser.AddField(parVector3, "m_randVel", &randVel);
    parser.AddField(parFloat, "m_length", &length);
    parser.AddField(parVector3, "m_emitRand", &emitRand);
    parser.AddField(parFloat, "m_gustStrength", &gustStrength);
    parser.AddField(parInt, "m_gustRate", &gustRate);
    parser.AddField(parFloat, "m_gustWidth", &gustWidth);
    parser.AddField(parFloat, "m_splashRate", &splashRate);
    parser.AddField(parFloat, "m_splashStartSize", &splashStartSize);
    parser.AddField(parFloat, "m_splashEndSize", &splashEndSize);
    parser.AddField(parFloat, "m_splashSizeRate", &splashSizeRate);
    parser.AddField(parFloat, "m_splashAlphaRate", &splashAlphaRate);
    parser.AddField(parFloat, "m_splashStartAlpha", &splashStartAlpha);
    parser.AddField(parFloat, "m_splashYScale", &splashYScale);
    parser.AddField(parInt, "m_maxParticles", &spray.maxParticles);
    parser.AddField(parFloat, "m_life", &spray.life);
    parser.AddField(parFloat, "m_particleSize", &spray.particleSize);
    parser.AddField(parFloat, "m_sizeRate1", &spray.sizeRate1);
    parser.AddField(parFloat, "m_sizeRate2", &spray.sizeRate2);
    parser.AddField(parFloat, "m_startAlpha", &spray.startAlpha);
    parser.AddField(parFloat, "m_endAlpha", &spray.endAlpha);
    parser.AddField(parFloat, "m_dropSize", &spray.dropSize);
    parser.AddField(parFloat, "m_dropRandVel", &spray.dropRandVel);
    parser.AddField(parFloat, "m_emitMod", &spray.emitMod);
    parser.AddField(parFloat, "m_dropAlpha", &spray.dropAlpha);
    parser.AddField(parFloat, "m_dropAlphaRate", &spray.dropAlphaRate);
}

void vlRain::PostLoad()
{
    const char* o = "vlRain";
    // The spawn distance divides by it.
    coreCheckDivisor(cameraVelocityMax, 100.0f, o, "m_cameraVelocityMax");
    const struct {
        float*      value;
        float       fallback;
        const char* name;
    } kFields[] = {
        {&moveForward, 15.0f, "m_moveForward"},            {&windDir, 0.0f, "m_windDir"},
        {&windStrength, 14.0f, "m_windStrength"},          {&emitRate, 71.0f, "m_emitRate"},
        {&emitRadius, 10.0f, "m_emitRadius"},              {&emitSpeed, 50.0f, "m_emitSpeed"},
        {&length, 0.7f, "m_length"},                       {&gustStrength, 20.0f, "m_gustStrength"},
        {&gustWidth, 4.0f, "m_gustWidth"},                 {&splashRate, 15.0f, "m_splashRate"},
        {&splashStartSize, 0.0f, "m_splashStartSize"},     {&splashEndSize, 1.07f, "m_splashEndSize"},
        {&splashSizeRate, 0.23f, "m_splashSizeRate"},      {&splashAlphaRate, -0.2f, "m_splashAlphaRate"},
        {&splashStartAlpha, 0.155f, "m_splashStartAlpha"}, {&splashYScale, 0.5f, "m_splashYScale"},
    };
    for (const auto& field : kFields)
        coreCheckFloat(*field.value, field.fallback, o, field.name);
    coreCheckVector(randVel, Vector3{10.0f, 10.0f, 10.0f}, o, "m_randVel");
    coreCheckVector(emitRand, Vector3{0.0f, 0.0f, 0.0f}, o, "m_emitRand");
}

void vlRain::Update(const Matrix34& car)
{
    if (!active)
        return;
    vlPlayer*       player = vlGetPlayer(m_slot);
    vlPlayerCamera* camera = player ? player->GetCamera() : nullptr;
    const camBaseCS* view = camera ? camera->View().current : nullptr;
    if (!view) {
        coreWarningf("vlRain::Update - no camera");
        return;
    }
    UpdateView(view->matrix, car);
}

void vlRain::UpdateView(const Matrix34& camera, const Matrix34& car)
{
    if (!active)
        return;
    const float dt = datFrameTimer::Seconds();
    // More than a ring of drops a frame would only overwrite itself; a rate from the file that is
    // not a number emits nothing.
    const float wanted = m_zoneFactor * emitRate * dt * 30.0f;
    const int   count = wanted > 0.0f ? static_cast<int>(wanted < float(kDrops) ? wanted : float(kDrops)) : 0;

    const Vector3& position = camera.d;
    const Vector3& back = camera.c;
    const float    ratio = m_carSpeed / cameraVelocityMax;
    m_spawn = position - back * (emitRadius + moveForward * ratio);
    if (m_spawn.y < position.y)
        m_spawn.y = position.y;

    m_coverSeen = false;
    m_covered = TestCover(position, back);
    FindGround(car.c);
    if (!m_covered)
        Emit(count);
    UpdateSound(dt);
    UpdateGusts();
    for (Drop& drop : m_drops)
        drop.position = drop.position + drop.velocity * dt;
    UpdateSplashes(dt, !m_coverSeen && m_groundFound && m_groundFrame.b.y >= kFlatGround);
}

bool vlRain::TestCover(const Vector3& camera, const Vector3& back)
{
    const Vector3 up{0.0f, kCoverHeight, 0.0f};
    for (int tries = 0; tries < kCoverTries; ++tries) {
        if (!ProbeBothWays(m_spawn + up, m_spawn, kCoverProbe))
            break;
        m_coverSeen = true;
        m_spawn = m_spawn - back * (2.0f * emitRadius * kCoverStep);
        if (tries == kCoverTries - 1)
            return true;
    }
    // Between the camera and the spawn point: a wall or a tunnel mouth covers too.
    if (ProbeBothWays(camera, m_spawn, kCoverProbe)) {
        m_coverSeen = true;
        return true;
    }
    return false;
}

void vlRain::FindGround(const Vector3& carForward)
{
    const float   e = emitRadius;
    const Vector3 offsets[kGroundProbes] = {{0, 0, 0}, {-e, 1, -e}, {e, 1, -e}, {-e, 1, e}, {e, 1, e}};
    m_groundFrame.Identity();
    m_groundFrame.d = m_spawn;
    m_groundFound = false;
    for (int i = 0; i < kGroundProbes; ++i) {
        m_ground[i] = Ground{};
        const Vector3  start = m_spawn + offsets[i];
        phIntersection hit;
        if (!Probe(start, start - Vector3{0.0f, 20.0f, 0.0f}, kGroundProbe, hit) || !hit.instance)
            continue;
        if (const phBoundPolyhedron* bound = PolygonsOf(hit); bound && hit.element >= 0) {
            m_ground[i].polygon = &bound->GetPolygons()[hit.element];
            m_ground[i].vertices = bound->GetVertices();
        }
        if (i == 0) {
            m_groundFrame.d = hit.position;
            m_groundFrame.b = hit.normal;
            m_groundFrame.a = Cross(hit.normal, carForward);
            m_groundFrame.c = Cross(m_groundFrame.a, hit.normal);
            m_groundFound = m_ground[0].polygon != nullptr;
        }
    }
}

void vlRain::Emit(int count)
{
    const float e = emitRadius;
    for (int i = 0; i < count; ++i) {
        Drop& drop = m_drops[m_nextDrop];
        m_nextDrop = (m_nextDrop + 1) % kDrops;
        drop.position = {m_spawn.x + RandomSign() * e, m_spawn.y + kDropHeight, m_spawn.z + RandomSign() * e};
        drop.velocity = m_wind - Vector3{0.0f, emitSpeed, 0.0f};
        drop.velocity.x += RandomSign() * randVel.x;
        drop.velocity.y += RandomSign() * randVel.y;
        drop.velocity.z += RandomSign() * randVel.z;
        drop.velocity = drop.velocity * (0.9f + static_cast<float>(vlEffectsRandom().Next()) / 327680.0f);
    }
}

void vlRain::UpdateSound(float dt)
{
    m_coverFade += m_covered ? -dt : dt;
    m_coverFade = m_coverFade < 0.0f ? 0.0f : (m_coverFade > 1.0f ? 1.0f : m_coverFade);
    m_volume = 0.1f + 0.15f * m_coverFade;
    if (!m_sound)
        return;
    if (!m_sound->IsPlaying()) {
        m_sound->SetPan(2.0f);
        m_sound->Play();
    }
    m_sound->SetVolume(m_volume);
}

void vlRain::UpdateGusts()
{
    if (!g_rain.gustsStarted) {
        g_rain.gustHeading = g_rain.gustTarget = windDir;
        g_rain.gustsStarted = true;
    }
    const int r = vlEffectsRandom().Next();
    if (gustRate > 0 && r % gustRate == 0) {
        const float g = static_cast<float>(vlEffectsRandom().Next()) / 16384.0f - 1.0f;
        g_rain.gustTarget = g * gustStrength + windDir;
    }
    g_rain.gustHeading += (g_rain.gustTarget - g_rain.gustHeading) * 0.07f;
    m_wind = {windStrength, 0.0f, 0.0f};
    m_wind.RotateY(g_rain.gustHeading * 0.017453292f);
}

bool vlRain::OnGround(const Vector3& p) const
{
    for (const Ground& ground : m_ground) {
        if (!ground.polygon)
            continue;
        const std::uint16_t* v = ground.polygon->vertex;
        const Vector3&       q0 = ground.vertices[v[0]];
        const Vector3&       q1 = ground.vertices[v[1]];
        const Vector3&       q2 = ground.vertices[v[2]];
        Vector4              plane;
        plane.PlaneFromPoints(q0, q1, q2);
        const float height = plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
        if (height >= 0.5f)
            continue;
        if (PointInTriangleXZ(p - q0, q0 - q0, q1 - q0, q2 - q0))
            return true;
        if (ground.polygon->IsQuad()) {
            const Vector3& q3 = ground.vertices[v[3]];
            if (PointInTriangleXZ(p - q0, q0 - q0, q2 - q0, q3 - q0))
                return true;
        }
    }
    return false;
}

void vlRain::UpdateSplashes(float dt, bool allowed)
{
    if (!m_covered && allowed) {
        const int   views = VLCONFIG.mLoadedRaceConfig.mNumViews > 0 ? VLCONFIG.mLoadedRaceConfig.mNumViews : 1;
        const float count = dt * (splashRate / static_cast<float>(views)) * m_zoneFactor * 30.0f;
        for (int attempts = 0; count > 0.0f && attempts < kSplashes && (attempts == 0 || static_cast<float>(attempts) < count);
             ++attempts) {
            const float   u = RandomSign() * emitRadius;
            const float   v = RandomSign() * emitRadius;
            const Vector3 p = m_groundFrame.d + m_groundFrame.a * u + m_groundFrame.c * v;
            if (!OnGround(p))
                continue;
            Splash& splash = m_splashes[m_nextSplash];
            m_nextSplash = (m_nextSplash + 1) % kSplashes;
            splash = {p, splashStartSize, splashStartAlpha};
        }
    }
    const Vector3 drift = m_wind * (dt * 0.25f);
    const Vector3 move = m_groundFrame.a * drift.x + m_groundFrame.b * drift.y + m_groundFrame.c * drift.z;
    for (Splash& splash : m_splashes) {
        splash.alpha += dt * splashAlphaRate;
        splash.alpha = splash.alpha < 0.0f ? 0.0f : (splash.alpha > 1.0f ? 1.0f : splash.alpha);
        splash.position = splash.position + move;
        splash.size += (splashEndSize - splash.size) * splashSizeRate;
    }
}

void vlRain::Draw()
{
    m_zoneFactor = ZoneFactorAt(gfxCameraPosition());
    if (!active)
        return;
    gfxSetTexture(nullptr);
    gfxSetLighting(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(false);
    const float scale = datFrameTimer::TimeScale();
    const float k = (scale > 0.0f ? datFrameTimer::Seconds() / scale : 0.0f) * length * 2.5f;

    gfxSetTexture(m_streakTexture);
    const float streak[4] = {color.x, color.y, color.z, 3.0f * color.w};
    vglCurrentColor(PackColorARGB(streak));
    vglBegin(D3DPT_LINELIST, 2 * kDrops);
    for (const Drop& drop : m_drops) {
        const Vector3 tail = drop.position - drop.velocity * k;
        vglTexCoord2f(0.2f, 0.2f);
        vglVertex(tail.x, tail.y, tail.z);
        vglTexCoord2f(0.8f, 0.8f);
        vglVertex(drop.position.x, drop.position.y, drop.position.z);
    }
    vglEnd();

    gfxSetTexture(m_splashTexture);
    fxBillboardSetFrames(1);
    for (int first = 0; first < kSplashes; first += kSplashBatch) {
        const int n = kSplashes - first < kSplashBatch ? kSplashes - first : kSplashBatch;
        fxBillboardBegin(n);
        for (int i = first; i < first + n; ++i) {
            const Splash& s = m_splashes[i];
            const float   c[4] = {color.x, color.y, color.z, s.alpha};
            fxBillboardQuad(0, 0.0f, s.position.x, s.position.y + s.size * splashYScale, s.position.z, s.size,
                            s.size * splashYScale, PackColorARGB(c));
        }
        vglEnd();
    }
}

void vlRain::ClearZones() { g_rain.zoneCount = 0; }

bool vlRain::AddZone(const Vector3& centre, float radius, float factor)
{
    if (g_rain.zoneCount == kMaxZones || !centre.IsFinite() || !std::isfinite(radius) || !std::isfinite(factor))
        return false;
    g_rain.zones[g_rain.zoneCount++] = {centre, radius, factor};
    return true;
}

int vlRain::ZoneCount() { return g_rain.zoneCount; }

float vlRain::ZoneFactorAt(const Vector3& point)
{
    float factor = 1.0f;
    for (int i = 0; i < g_rain.zoneCount; ++i) {
        const Zone& zone = g_rain.zones[i];
        if ((zone.centre - point).Mag2() < zone.radius * zone.radius)
            factor = zone.factor;
    }
    return factor;
}

void vlRain::LoadSprayTexture()
{
    if (!g_rain.spray)
        g_rain.spray = gfxGetTexture("fx_water_spraying", true, false);
}

void vlRain::ReleaseSprayTexture()
{
    gfxReleaseTexture(g_rain.spray);
    g_rain.spray = nullptr;
}

vlRain* vlRain::Current() { return g_rain.current; }

bool vlRain::CurrentActive() { return g_rain.current && g_rain.current->active; }
