/*
 * Loads a city's props and their types from one text file, adds a race's own bangers, and keeps
 * them all updated around the local player. Types are read before props, because each prop finds
 * its type by name and keeps a borrowed pointer to it. The manager owns both, so props must be
 * freed before types. Update and ResetAll share a squared activation distance, while
 * DeactivateFarProps walks the dynamic props in slices with a cursor kept between calls.
 */
#include "racing/vlgame/world/props/BangerManager.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlcar/Car.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/PropColliderPool.h"
#include "racing/vlgame/world/props/TrafficLightProps.h"
#include "racing/vlgame/world/props/sprays/BangerParticles.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

vlBangerManager* g_bangers = nullptr;

constexpr float kRotationTolerance = 1e-3f;   // files keep a few decimals

// The count after the key, or -1 (with a report) when it lies outside 0..limit.
int ReadCount(datAsciiTokenizer& tokenizer, const char* key, int limit)
{
    // A valid count is never negative, so -1 can mark a refusal for the callers.
    const int count = tokenizer.MatchInt(key);
    if (count >= 0 && count <= limit)
        return count;
    coreErrorf("%s(%d): %s %d outside 0..%d", tokenizer.GetName(), tokenizer.GetLineNumber(), key, count, limit);
    return -1;
}

// Stops at the first refused count, leaving -1 in that field and the later ones unread, so the
// counts are usable only when this returns true.
bool ReadCountsFrom(datAsciiTokenizer& tokenizer, vlBangerManager::Counts& counts)
{
    counts.dynamic = ReadCount(tokenizer, "prop_count:", vlBangerManager::kMaxProps);
    if (counts.dynamic < 0)
        return false;
    counts.fixed = ReadCount(tokenizer, "fixed_prop_count:", vlBangerManager::kMaxProps);
    if (counts.fixed < 0)
        return false;
    counts.gfx = ReadCount(tokenizer, "gfx_prop_count:", vlBangerManager::kMaxProps);
    return counts.gfx >= 0;
}

// The city's prop file, or null (with a report) when the name has a folder part or the file
// cannot be opened.
Stream* OpenPropFile(const char* cityName)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    char folder[300];
    // An overlong name is cut to fit the buffer rather than written past its end.
    std::snprintf(folder, sizeof folder, "city/%s", cityName);
    Stream* stream = assets && IsPlainFileName(cityName) ? assets->Open(folder, cityName, "prop") : nullptr;
    if (!stream)
        coreErrorf("could not open prop file: city/%s.prop", cityName);
    return stream;
}

// The particle manager's enabled flag: its throttle's emitting frames, none without a manager.
bool ParticlesEnabled()
{
    const vlSwPtxManager* particles = vlSwPtxManager::GetInstance();
    return particles && particles->UpdateFrame();
}

} // namespace

vlBangerManager* vlBangerManager::CreateInstance()
{
    if (!g_bangers)
        g_bangers = new ("vlBangerManager", 1) vlBangerManager;
    return g_bangers;
}

void vlBangerManager::DestroyInstance()
{
    delete g_bangers;
    // Cleared so that GetInstance gives null and CreateInstance can make a new manager.
    g_bangers = nullptr;
}

vlBangerManager* vlBangerManager::GetInstance() { return g_bangers; }

// Defined here, where vlBangerType is a complete type: the header only declares it, and the vector
// of unique_ptr needs the full type to destroy its elements.
vlBangerManager::vlBangerManager() = default;
vlBangerManager::~vlBangerManager() = default;

bool vlBangerManager::Load(const char* cityName, const vlPropModelList& models, phLevel* level)
{
    // Runs before the file is opened, so a failed load leaves no props of the previous city.
    Unload();
    m_level = level;
    // Closed however the read ends, a fatal report included.
    const StreamHolder stream(OpenPropFile(cityName));
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(cityName, stream.get());
    return Read(tokenizer, models, level);
}

bool vlBangerManager::ReadCounts(const char* cityName, Counts& counts)
{
    const StreamHolder stream(OpenPropFile(cityName));
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(cityName, stream.get());
    return ReadCountsFrom(tokenizer, counts);
}

bool vlBangerManager::Read(datAsciiTokenizer& tokenizer, const vlPropModelList& models, phLevel* level)
{
    // Read can be called directly, so it clears for itself; coming from Load this is a second,
    // empty pass. The level is stored afterwards because Unload sets it to null.
    Unload();
    m_level = level;
    Counts counts;
    if (!ReadCountsFrom(tokenizer, counts))
        return false;
    const int types = ReadCount(tokenizer, "num_prop_types:", kMaxTypes);
    if (types < 0)
        return false;
    // Dynamic props are counted against the static limit, since they stand as statics until they
    // break. Checked before any array is made; without a level there is no limit to meet.
    if (level && (counts.dynamic > level->Limit(phLevel::kStatic) || counts.fixed > level->Limit(phLevel::kFixed))) {
        coreErrorf("%s: %d dynamic and %d fixed props do not fit the level, props dropped", tokenizer.GetName(),
                   counts.dynamic, counts.fixed);
        return false;
    }
    ReadTypes(tokenizer, types, models);
    // Allocated once at full size and never grown: the props must not move in memory, because the
    // level and their own members refer to them by address.
    m_dynamic = std::make_unique<vlBanger[]>(static_cast<std::size_t>(counts.dynamic));
    m_dynamicCount = counts.dynamic;
    for (int i = 0; i < counts.dynamic; ++i) {
        vlBanger& prop = m_dynamic[i];
        // The matrix is read straight into the prop, so it is in place before Init uses it. A
        // refused prop keeps its slot without a type, and the index of the props after it does not
        // change.
        if (const vlBangerType* type = ReadProp(tokenizer, prop.OwnMatrix())) {
            prop.Init(*type, level);
            prop.Reset();
        }
    }
    m_fixed = std::make_unique<vlBangerFixed[]>(static_cast<std::size_t>(counts.fixed));
    m_fixedCount = counts.fixed;
    for (int i = 0; i < counts.fixed; ++i) {
        vlBangerFixed& prop = m_fixed[i];
        if (const vlBangerType* type = ReadProp(tokenizer, prop.OwnMatrix())) {
            prop.Init(*type, level);
            prop.Reset();
        }
    }
    m_gfx = std::make_unique<vlBangerGfx[]>(static_cast<std::size_t>(counts.gfx));
    m_gfxCount = counts.gfx;
    for (int i = 0; i < counts.gfx; ++i)
        if (const vlBangerType* type = ReadProp(tokenizer, m_gfx[i].matrix))
            m_gfx[i].Init(*type);
    return true;
}

void vlBangerManager::ReadTypes(datAsciiTokenizer& tokenizer, int count, const vlPropModelList& models)
{
    for (int i = 0; i < count; ++i) {
        auto type = std::make_unique<vlBangerType>();
        // A dropped template leaves m_types shorter than count; props naming it later find no type
        // and stay inert.
        if (!type->ReadTemplate(tokenizer, models))
            continue;
        type->LoadData("tune", "banger");
        // The count only keeps track of use: m_types owns the type, and reaching zero frees
        // nothing here.
        ++type->references;
        m_types.push_back(std::move(type));
    }
}

vlBangerType* vlBangerManager::ReadProp(datAsciiTokenizer& tokenizer, Matrix34& matrix)
{
    tokenizer.MatchToken("prop");
    tokenizer.GetInt();   // the prop's index, unused
    tokenizer.MatchToken("{");
    tokenizer.MatchToken("matrix");
    tokenizer.MatchToken("{");
    tokenizer.GetVector3(matrix.a);
    tokenizer.GetVector3(matrix.b);
    tokenizer.GetVector3(matrix.c);
    tokenizer.GetVector3(matrix.d);
    tokenizer.MatchToken("}");
    char name[vlBangerType::kNameSize];
    tokenizer.MatchToken("prop_template:");
    tokenizer.GetToken(name, sizeof name);
    tokenizer.MatchToken("}");
    // Tested only after the whole block is read, so a refused prop leaves the tokenizer at the
    // start of the next one.
    if (!vlIsRotationMatrix(matrix)) {
        coreErrorf("%s(%d): prop %s refused: its matrix is not a rotation", tokenizer.GetName(),
                   tokenizer.GetLineNumber(), name);
        return nullptr;
    }
    vlBangerType* type = FindType(name);
    if (type)
        ++type->references;
    return type;
}

bool vlBangerManager::AllocRaceBangers(int count)
{
    // Earlier race bangers go even when the new count is then refused.
    FreeRaceBangers();
    if (count < 0 || count > kMaxProps) {
        coreErrorf("vlBangerManager: %d race bangers outside 0..%d", count, kMaxProps);
        return false;
    }
    // The slots start as null pointers; AddRaceBanger fills them one by one, in whatever order the
    // indices come.
    m_race.resize(static_cast<std::size_t>(count));
    return true;
}

bool vlBangerManager::AddRaceBanger(int index, const Matrix34& matrix, const char* name)
{
    if (index < 0 || index >= static_cast<int>(m_race.size()) || !vlIsRotationMatrix(matrix)) {
        coreErrorf("vlBangerManager: race banger %d (%s) refused", index, name);
        return false;
    }
    vlBangerType* type = FindType(name);
    // The new type joins m_types, so the next race banger of this name finds it instead of making
    // another.
    if (!type) {
        auto made = std::make_unique<vlBangerType>();
        made->InitFromName(name, m_cityModels);
        made->LoadData("tune", "banger");
        type = made.get();
        m_types.push_back(std::move(made));
    }
    std::unique_ptr<vlBanger>& banger = m_race[static_cast<std::size_t>(index)];
    // An occupied slot gives back its type reference before it is replaced. Adding the same type
    // twice at one index takes its count from 1 to 0 and back to 1. The cast is needed because
    // GetType returns a const pointer.
    if (banger && banger->GetType())
        --const_cast<vlBangerType*>(banger->GetType())->references;
    ++type->references;
    banger = std::make_unique<vlBanger>();
    banger->OwnMatrix() = matrix;
    // Race bangers stand in the game's level even when the city's props are off.
    banger->Init(*type, m_level ? m_level : vlPhysWorld::level);
    banger->Reset();
    banger->SetAnimation(-1);
    return true;
}

void vlBangerManager::FreeRaceBangers()
{
    // The references are given back while the bangers still exist to name their types. Types made
    // for the race stay in m_types until Unload.
    for (const std::unique_ptr<vlBanger>& banger : m_race)
        if (banger && banger->GetType())
            --const_cast<vlBangerType*>(banger->GetType())->references;
    m_race.clear();
}

void vlBangerManager::Unload()
{
    // The order matters from here on: colliders and particles go while the props and types still
    // exist, then the props, then the types they point to, and last the city models the types were
    // made with.
    vlPropColliderPool::Instance().ReleaseAll();
    // Its particles hold the types' spawn rules: they go first.
    vlBangerParticles::Remove();
    // No references are counted down here, since the types themselves are cleared below.
    m_race.clear();
    m_dynamic.reset();
    m_dynamicCount = 0;
    m_fixed.reset();
    m_fixedCount = 0;
    m_gfx.reset();
    m_gfxCount = 0;
    m_types.clear();
    m_cityModels.Clear();
    m_cursor = 0;
    m_level = nullptr;
    vlTrafficLightProps::Instance().Clear();
}

float vlBangerManager::ActivationDistance(int views)
{
    // Zero or fewer views are treated as one.
    return views <= 1 ? 160.0f : views == 2 ? 150.0f : views == 3 ? 130.0f : 120.0f;
}

void vlBangerManager::ResetAll()
{
    for (auto banger = m_race.rbegin(); banger != m_race.rend(); ++banger) {
        if (*banger) {
            (*banger)->Reset();
            (*banger)->SetAnimation(-1);
        }
    }
    // Dynamic props are tested for a type here, while the fixed and graphics props test their own
    // in Reset.
    for (int i = m_dynamicCount - 1; i >= 0; --i)
        if (m_dynamic[i].GetType())
            m_dynamic[i].Reset();
    for (int i = m_fixedCount - 1; i >= 0; --i)
        m_fixed[i].Reset();
    for (int i = m_gfxCount - 1; i >= 0; --i)
        m_gfx[i].Reset();
    vlPropColliderPool::Instance().ReleaseAll();
    m_cursor = 0;
    const float distance = ActivationDistance(VLCONFIG.mRaceConfig.mNumViews);
    // Kept squared so that distance tests need no root: one view gives 25600, four give 14400.
    m_activationSquared = distance * distance;
}

void vlBangerManager::Update()
{
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    // Outside a network race the reference is player 0. In one, it is the first slot with a local
    // controller: controllers of -1, -1, 0 give slot 2. With none it stays -1 and the update ends
    // in the report below.
    int reference = race.mNetworkRace ? -1 : 0;
    for (int i = 0; race.mNetworkRace && i < vlRaceConfig::kMaxPlayers && reference < 0; ++i)
        if (race.mPlayers[i].mLocalController != -1)
            reference = i;
    const vlPlayer* player = reference >= 0 ? vlGetPlayer(reference) : nullptr;
    if (!player || !player->GetCar()) {
        coreErrorf("vlBangerManager:Update - no player found to update");
        return;
    }
    const Vector3& centre = player->GetCar()->GetMatrix()->d;
    UpdateNear(centre);
    for (const std::unique_ptr<vlBanger>& banger : m_race) {
        // Far types are left to UpdateNear, which takes them at any distance its query returns.
        if (!banger || !banger->GetType() || banger->GetType()->far)
            continue;
        const float dx = banger->GetPosition().x - centre.x, dz = banger->GetPosition().z - centre.z;
        // The strict comparison complements the <= in UpdateNear, so a banger exactly at the limit
        // is updated there and not a second time here. Height plays no part in either test.
        if (dx * dx + dz * dz > m_activationSquared)
            banger->Update(true);
    }
}

void vlBangerManager::UpdateNear(const Vector3& centre)
{
    if (!m_level)
        return;
    // The query's centre, radius and kinds are fields of the level and must be set before the
    // iteration begins.
    m_level->queryCentre = centre;
    m_level->queryRadius = std::sqrt(m_activationSquared);
    m_level->queryKinds = phLevel::kActiveBit | phLevel::kInactiveBit | phLevel::kStaticBit;
    for (phInst* object = m_level->BeginBoxIteration(); object; object = m_level->NextObjectInBox()) {
        const int kind = object->GetClassType();
        // Other objects share the level; the class type has to be known before the casts below.
        if (kind != vlBanger::kKind && kind != vlBangerPart::kKind)
            continue;
        const Vector3& at = object->OwnMatrix().d;
        const float dx = at.x - centre.x, dz = at.z - centre.z;
        if (kind == vlBanger::kKind) {
            auto* banger = static_cast<vlBanger*>(object);
            // The box reaches beyond the circle: an object 150 away on both axes lies inside a box
            // of 160, but 45000 exceeds 25600, so only a far type is updated there.
            if (dx * dx + dz * dz <= m_activationSquared || (banger->GetType() && banger->GetType()->far))
                banger->Update(ParticlesEnabled());
        } else if (dx * dx + dz * dz <= m_activationSquared) {
            auto* part = static_cast<vlBangerPart*>(object);
            // Several parts of one broken banger can turn up in the query; only part 0 passes the
            // call on, so the owner is updated once.
            if (part->owner && &part->owner->Part(0) == part)
                part->owner->Update(true);
        }
    }
}

void vlBangerManager::DeactivateFarProps()
{
    vlPropColliderPool& pool = vlPropColliderPool::Instance();
    if (pool.UseCount() > 0)
        pool.ReleaseSleeping();
    // With 1200 props the calls cover 0 to 499, 500 to 999 and 1000 to 1199, then the cursor
    // returns to 0. A prop can therefore wait several frames for its turn.
    const int end = std::min(m_cursor + kDeactivationsPerFrame, m_dynamicCount);
    for (int i = m_cursor; i < end; ++i) {
        vlBanger& prop = m_dynamic[i];
        if (prop.GetType() && !prop.GetType()->GetConstraint().present && prop.IsFarFromPlayers())
            prop.Deactivate(false);
    }
    m_cursor = end >= m_dynamicCount ? 0 : end;
}

vlBangerType* vlBangerManager::FindType(const char* name) const
{
    // The comparison is case-sensitive, and of two types with the same name the one read first
    // wins.
    for (const auto& type : m_types)
        if (std::strcmp(type->GetName(), name) == 0)
            return type.get();
    return nullptr;
}

bool vlIsRotationMatrix(const Matrix34& matrix)
{
    const Vector3* rows[] = {&matrix.a, &matrix.b, &matrix.c};
    for (int i = 0; i < 3; ++i) {
        // The finite test must come first: a NaN makes every > comparison false and would pass the
        // length test. The tolerance applies to the squared length, so a row of length 1.0004
        // passes (1.0008) and one of 1.001 does not (1.002).
        if (!rows[i]->IsFinite() || std::fabs(rows[i]->Mag2() - 1.0f) > kRotationTolerance)
            return false;
        // The index wraps, so the pairs tested are a with b, b with c, and c with a.
        if (std::fabs(rows[i]->Dot(*rows[(i + 1) % 3])) > kRotationTolerance)
            return false;
    }
    // A mirrored matrix, such as the identity with c negated, passes the length and angle tests;
    // its determinant of -1 refuses it.
    return matrix.d.IsFinite() && matrix.Determinant3x3() > 0.0f;
}
