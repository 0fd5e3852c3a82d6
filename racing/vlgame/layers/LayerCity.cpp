// The city layer: the city's resources and textures, the city level, its effects, rail network
// and pickups, and the city's physics world (the archetype manager, the game's level over the
// city's extents with its object limits, the simulator, and the fixed instances carrying the
// city's collision bounds).

#include "racing/vlaudio/vehicle/SurfaceSound.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/physics/Simulator.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/NameTables.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/particles/Particles.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char*   kResourceFolder = "resource_x";
constexpr float         kRoomSize = 50.0f;
constexpr float         kRoomMargin = 50.0f;
constexpr std::uint32_t kFixedTypeFlag = 0x10000;
constexpr float         kRestThreshold = 0.05f;
// The largest value of the 16-bit limits that InitPhys hands to the level.
constexpr int           kLimitMax = 0xFFFF;
constexpr int           kSurfaceCapacity = 100;
constexpr int           kQuadtreeScratch = 2000;   // polygons, edges and vertices alike

const vlRaceConfig& Loaded() { return VLCONFIG.mLoadedRaceConfig; }
const char*         CityName() { return vlNameOf(vlCityNames, Loaded().mCity); }
const char*         TimeOfDayName(int tod) { return vlNameOf(vlTimeOfDayNames, tod); }
const char*         WeatherName() { return vlNameOf(vlWeatherNames, Loaded().mWeather); }

// The city's impact sounds: the bank "impact_" followed by the first letter of its name.
std::string ImpactBankName()
{
    // A city "harbor" gives "impact_h"; a null or empty name gives just "impact_".
    const char* city = CityName();
    return std::string("impact_") + (city && *city ? std::string(1, city[0]) : std::string());
}

// "key: integer" in 0..kMax; anything else is reported and answers 0.
int ReadLimit(datAsciiTokenizer& tokenizer, const char* key)
{
    const int value = tokenizer.MatchInt(key);
    // The limit itself is accepted; -1 or kMax + 1 is reported and becomes 0, and reading goes on
    // with the next key.
    if (value < 0 || value > vlOctreeLimits::kMax) {
        coreErrorf("vlLayerCity:LoadOctreeLimits - '%s' %d is out of range in '%s'", key, value, tokenizer.GetName());
        return 0;
    }
    return value;
}

// A fixed instance with an archetype around the bound, added to the level.
phInst* AddFixedBound(phLevelSimple& level, phBound* bound)
{
    auto* archetype = new ("vlLayerCity", 1) phArchetype;
    archetype->SetBound(bound);
    archetype->SetTypeFlag(kFixedTypeFlag, true);
    auto* instance = new ("vlLayerCity", 2) phInst;
    instance->SetArchetype(archetype);
    // The identity matrix places the bound at its own coordinates, so these must already be world
    // coordinates. The instance joins the level only when its archetype and matrix are set.
    instance->OwnMatrix().Identity();
    level.AddFixedObject(instance);
    return instance;
}

// Takes the pointer by reference and clears it, so a second call does nothing. The instance leaves
// the level before it is deleted; otherwise the level would keep a pointer to freed memory.
void DeleteFixed(phLevelSimple* level, phInst*& instance)
{
    if (!instance)
        return;
    if (level)
        level->DeleteObject(instance);
    delete instance;
    instance = nullptr;
}

} // namespace

// Covers a layer destroyed while its physics is still there. After an Unload the pointers are null
// and the instances are skipped.
vlLayerCity::~vlLayerCity() { ReleasePhysics(); }

vlOctreeLimits vlLayerCity::LoadOctreeLimits(const char* city)
{
    vlOctreeLimits limits;
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("bound", city, "bndmax") : nullptr;
    if (!stream) {
        coreErrorf("vlLayerCity:LoadOctreeLimits - failed to load limits for city '%s'", city);
        // Without the file the caller gets the defaults of vlOctreeLimits and the load goes on.
        return limits;
    }
    datAsciiTokenizer tokenizer(city, stream);
    limits.edges = ReadLimit(tokenizer, "maxOtEdges:");
    limits.polygons = ReadLimit(tokenizer, "maxOtPolys:");
    limits.vertices = ReadLimit(tokenizer, "maxOtVerts:");
    stream->Close();
    return limits;
}

void vlLayerCity::Load()
{
    const char* city = CityName();
    const vlOctreeLimits limits = LoadOctreeLimits(city);
    coreDisplayf("vlLayerCity:Load - octree scratch: %d polygons, %d edges, %d vertices", limits.polygons,
                 limits.edges, limits.vertices);
    // The scratch space and the surface manager are set up before InitPhys loads the city's
    // bounds, and Unload takes them down only after the physics is gone.
    phBoundOctree::InitScratch(limits.polygons, limits.edges, limits.vertices);
    phBoundQuadtree::InitScratch(kQuadtreeScratch, kQuadtreeScratch, kQuadtreeScratch);
    phSurfaceMgr::Create(kSurfaceCapacity);

    char name[256];
    if (Loaded().mResources) {
        char original[256];
        std::snprintf(original, sizeof original, "%s/%s/textures_original", kResourceFolder, city);
        std::snprintf(name, sizeof name, "%s/%s/textures_%s_%s", kResourceFolder, city,
                      TimeOfDayName(VLCONFIG.mRaceConfig.mTimeOfDay), WeatherName());
        // The textures for this time of day and weather are tried first, with the original set as
        // the third argument. If that load fails, the original set is loaded under its own name,
        // so a city without a variant for these conditions still gets its textures.
        if (!m_textureResources.Load(name, 0, original))
            m_textureResources.Load(original, 0, original);
        std::snprintf(name, sizeof name, "%s/%s/%s", kResourceFolder, city, city);
        m_cityResources.Load(name, 1, name);
    }

    const char* path = ".";
    argGetString("path", 0, &path);
    // The separate texture archive is used only when files are already being read from a zip
    // archive. If it cannot be opened, the pointer goes back to null and the load continues
    // without it.
    if (Stream::GetReadOnlyDevice() == &zipFile::GetDevice()) {
        std::snprintf(name, sizeof name, "%s/texture_x/%s_%s_%s.dat", path, city, TimeOfDayName(Loaded().mTimeOfDay),
                      WeatherName());
        m_textureArchive = new ("vlLayerCity", 3) zipFile;
        if (!m_textureArchive->Init(name)) {
            delete m_textureArchive;
            m_textureArchive = nullptr;
        }
    }

    vlCityWorldCall("vlScreenGlow::Create");
    // Has to come before InitPhys, which takes the extents of the world from the city level, and
    // before the rail and pickup counts are read below.
    vlCityLevel::Create()->Load(city);
    vlWorldPresent().cityLevel = true;
    corePrintf("-- Loading City --\n");
    fxParticlesManager::Create();
    fxTrackList::Create();
    fxLoadTrackTextures();
    vehWheelPtx::LoadRules(nullptr);
    vehWheelPtx::SetDefaultTexture("ptx_wheel");
    vlSurfaceSoundList::Create();

    InitPhys();

    coreWarningf("***********************************");
    coreWarningf("*** Begin Load Occluder Dataset ***");
    coreWarningf("***********************************");
    // The city world has no occluders: the city plays without occlusion culling.
    coreWarningf(" Failed to load occluder dataset for city %s ", city);
    coreWarningf(" Occluder data Version %d ", 0);
    coreWarningf("***********************************");
    coreWarningf("*** End Load Occluder Dataset ***");
    coreWarningf("***********************************");

    vlCityWorldCall("vlLightGlows::Create");
    vlSwPtxManager::Create();
    vlSpotlight::CreateProjectionResources();
    vlExplosions::Init();
    vlChunks::Create()->Init();
    coreDisplayf("aiRailNetwork:Load - %d rails", vlCityLevel::GetInstance()->World().rails);
    coreDisplayf("vlPickups:Load - %d pickups", vlCityLevel::GetInstance()->World().pickups);
    // The index goes only after the loading steps above; the resources themselves stay until
    // Unload.
    m_cityResources.UnloadIndex();
    gfxPruneNameTables();
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->CreateCityWalla();
    // The result decides whether Unload has a bank to give back.
    if (sndSystem* system = sndSystem::GetInstance())
        m_impactBank = system->BankMgr().LoadBank(ImpactBankName().c_str(), sndBank::kWave, false, false) != nullptr;
    vlLayer::Load();
}

// Builds the physics in order of dependence: archetype manager, level with its rooms and limits,
// simulator on that level, then the fixed instances. It needs the city level to be loaded.
// ReleasePhysics takes the same objects down.
void vlLayerCity::InitPhys()
{
    phArchetypeMgr::Create(kArchetypeCapacity);
    // The manager's name table takes its memory at its first look-up: made here, it belongs to
    // this layer, which owns the manager, and not to the first layer that asks for an archetype.
    phArchetypeMgr::Instance->Find(CityName());
    vlWorldPresent().archetypeManager = true;
    phArchetypeSettings::density = 0.15f;
    phArchetypeSettings::gravityFactor = 2.0f;
    phArchetypeSettings::SetFolder("tune/phys");

    const vlCityWorldFile& world = vlCityLevel::GetInstance()->World();
    m_level = new ("vlLayerCity", 4) vlLevelSimple;
    // Only x and z get the margin; the height is left as it is. A world from -200 to 300 in x is
    // covered from -250 to 350, which leaves a border one room wide around the city.
    const Vector3 low{world.worldMin.x - kRoomMargin, world.worldMin.y, world.worldMin.z - kRoomMargin};
    const Vector3 high{world.worldMax.x + kRoomMargin, world.worldMax.y, world.worldMax.z + kRoomMargin};
    m_level->InitRooms(low, high, kRoomSize);

    // The limits are 16-bit: props that would wrap a sum are refused, not given a short table.
    vlBangerManager::Counts props;
    // A failed read may have filled in part of the counts, so both are set back to their defaults.
    if (!vlBangerManager::ReadCounts(CityName(), props))
        props = {};
    // The extra objects count too: with kExtraFixed added, a sum of 65535 still fits, while 65536
    // would become 0 in the cast below. If either sum is too large, both counts are dropped, and
    // the level keeps room for the extra objects alone.
    if (props.fixed + kExtraFixed > kLimitMax || props.dynamic + kExtraStatic > kLimitMax) {
        coreErrorf("vlLayerCity:InitPhys - %d fixed and %d static props do not fit the level, props dropped",
                   props.fixed, props.dynamic);
        props = {};
    }
    const int fixed = props.fixed + kExtraFixed;
    // Dynamic props count towards the static limit; the active and inactive limits are constants
    // that do not depend on the city.
    const int statics = props.dynamic + kExtraStatic;
    coreDisplayf("vlLayerCity:InitPhys - object limits: fixed %d, static %d, active %d, inactive %d", fixed, statics,
                 kActive, kInactive);
    m_level->SetLimits(static_cast<std::uint16_t>(fixed), kActive, kInactive, static_cast<std::uint16_t>(statics));
    m_level->Init();
    // Published once the level has its rooms and limits, so code that goes through these globals
    // finds a level ready for use.
    vlPhysWorld::level = m_level;
    phLevel::SetCurrent(m_level);   // the engine's cars probe it and join it

    m_simulator = new ("vlLayerCity", 5) vlSimulator;
    vlPhysWorld::simulator = m_simulator;
    m_simulator->Init(m_level);

    const char* city = CityName();
    char quad[128];
    std::snprintf(quad, sizeof quad, "%s_quad_0", city);
    // A city without a quad bound is usual: its missing file is not reported.
    const std::uint32_t warnings = phBoundFile::WarningMask();
    // Only the missing-file bit is switched off, and only for this one load. The old mask is back
    // before the city's own bound is loaded, so a missing city file is reported as the caller's
    // mask demands.
    phBoundFile::SetWarningMask(warnings & ~phBoundFile::kWarnMissingFile);
    phBound* quadBound = phBoundFile::Load(quad);
    phBoundFile::SetWarningMask(warnings);
    // Without a quad bound the instance stays null, which DeleteFixed accepts.
    if (quadBound)
        m_quadInstance = AddFixedBound(*m_level, quadBound);
    m_cityInstance = AddFixedBound(*m_level, phBoundFile::Load(city));

    phSleepSettings::linearThreshold = kRestThreshold;
    phSleepSettings::angularThreshold = kRestThreshold;
}

// Changes only the conditions' textures, in place; the city, its physics and its sounds stay. The
// time of day comes from mRaceConfig, the city and weather from mLoadedRaceConfig. The base Reload
// is not called, as it does nothing but report an error.
void vlLayerCity::Reload()
{
    // There is nothing to exchange when the race runs without resource files or no texture
    // resource was loaded.
    if (!Loaded().mResources || !m_textureResources.IsLoaded())
        return;
    const char* city = CityName();
    char name[256];
    std::snprintf(name, sizeof name, "%s/%s/textures_%s_%s", kResourceFolder, city,
                  TimeOfDayName(VLCONFIG.mRaceConfig.mTimeOfDay), WeatherName());
    m_textureResources.Reload(name, 3);
    datAssetManager* assets = datAssetManager::GetCurrent();
    // The name table is opened and closed without being read; a failure brings a warning and
    // leaves the reloaded textures as they are.
    Stream* names = assets ? assets->Open("", name, "rnt") : nullptr;
    if (names)
        names->Close();
    else
        coreWarningf("vlLayerCity::Reload -- dummy nametable open didn't work right?");
}

// Works from the users down to what they use: the instances leave a level that still exists, the
// simulator goes before the level it was set up with, and the archetype manager goes last. Every
// pointer is cleared, the shared ones included, so Unload and the destructor can both call this.
void vlLayerCity::ReleasePhysics()
{
    DeleteFixed(m_level, m_cityInstance);
    DeleteFixed(m_level, m_quadInstance);
    delete m_simulator;
    m_simulator = nullptr;
    delete m_level;   // no longer the engine's current level either
    m_level = nullptr;
    vlPhysWorld::simulator = nullptr;
    // Other layers test this pointer before they touch the level, so it must not keep its old
    // value.
    vlPhysWorld::level = nullptr;
    delete phArchetypeMgr::Instance;
    phArchetypeMgr::Instance = nullptr;
    vlWorldPresent().archetypeManager = false;
}

void vlLayerCity::Unload()
{
    vlCityWorldCall("aiRailNetwork::Delete");
    datReplay::Stop();
    vlCityWorldCall("vlWorldPickups::Unload");
    vlCityWorldCall("vlOccluders::Shutdown");
    // Comes before the scratch space, the surface manager and the city level are released, because
    // the physics was built on top of them.
    ReleasePhysics();
    phBoundOctree::ShutdownScratch();
    phBoundQuadtree::ShutdownScratch();
    phSurfaceMgr::Delete();
    if (vlGlassManager* glass = vlGlassManager::GetInstance())
        glass->DeleteAll();
    vlChunks::Destroy();
    vlSpotlight::ReleaseProjectionResources();
    vlExplosions::Shutdown();
    vlSwPtxManager::Destroy();
    fxReleaseTrackTextures();
    fxTrackList::Destroy();
    fxParticlesManager::Destroy();
    vehWheelPtx::FreeRules();
    vlCityLevel::Destroy();
    // Cleared together with the city level, so that the flag does not announce a level that is
    // gone.
    vlWorldPresent().cityLevel = false;
    vlCityWorldCall("vlScreenGlow::Delete");
    // The textures are freed before the archive that was opened for them is closed.
    m_textureResources.Free();
    delete m_textureArchive;
    m_textureArchive = nullptr;
    m_cityResources.Free();
    if (sndSystem* system = sndSystem::GetInstance(); system && m_impactBank)
        system->BankMgr().UnloadBank(ImpactBankName().c_str());
    m_impactBank = false;
    vlSurfaceSoundList::Destroy();
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->DeleteCityWalla();
    gfxFreeTextureMovies();
    // Last, so the heap check in the base class sees the heap after everything above has been
    // freed.
    vlLayer::Unload();
}
