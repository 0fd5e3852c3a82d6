/*
 * Runs breakable props from placement to break to reset. Init puts the prop in the level as a
 * static and keeps that index in m_home; after a break a loose body, parts or a hinge move instead
 * while the static stays parked, and Reset brings it back. Break reports the outcome through its
 * code argument, Update then sprays, counts down to disappearance and moves animations and hinges,
 * and Deactivate hides what is left. Spawn rules and sounds belong to the vlBangerType, so props
 * of one type share them, and a rule changed for one spray is set back at once.
 */
#include "racing/vlgame/world/props/Banger.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/vehicle/ImpactSoundFx.h"
#include "racing/vlcar/Car.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/impacts/GlassPane.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/props/BangerArchetype.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/TrafficLightProps.h"
#include "racing/vlgame/world/props/sprays/BangerParticles.h"
#include "racing/vlgame/world/props/sprays/SpawnRule.h"
#include "racing/vlgame/world/props/sprays/SprayLighting.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceField.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/particles/PtxBuffer.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr float kHitRadius = 1.5f, kStillRadius = 0.5f, kFieldRadius = 5.0f;
constexpr float kHitterShare = 0.6f;
constexpr float kFieldPush = 17.0f, kFieldFalloff = 0.05f;
constexpr float kDefaultPartMass = 10.0f;
// The explosion of a type that explodes as it breaks: small, at the usual speed, its force
// field pushing what is near; fireball, burst and glow.
constexpr float         kExplosionSize = 0.2f, kExplosionSpeed = 4.0f, kExplosionForce = 24000.0f;
constexpr std::uint32_t kExplosionLooks = vlExplosion::kFireball | vlExplosion::kBurst | vlExplosion::kGlow;
// Sounds: an impulse past the floor plays, its pitch falling with (impulse - floor) x scale.
constexpr float kScrapeFloor = 500.0f;
constexpr float kScrapeStrengthScale = 0.00001f;   // of the squared impulse, for the sprays
constexpr float kBumpFloor = 3000.0f, kBumpScale = 0.00025f;
constexpr float kImpactFloor = 1000.0f, kImpactScale = 0.001f;

// Prepares an archetype for a banger or its parts: a banger that collides with everything but
// the game's marked objects.
void MarkBangerArchetype(phArchetype& archetype, bool solid)
{
    archetype.SetTypeFlag(vlBanger::kBangerTypeFlag, true);
    if (solid)
        archetype.SetTypeFlag(vlBanger::kSolidTypeFlag, true);
    archetype.SetIncludeFlag(vlBanger::kIncludeClear, false);
    archetype.SetIncludeFlag(vlBanger::kIncludeSet, true);
}

// Null for a missing archetype or one of another kind; callers then use their defaults.
const vlBangerArchetype* AsBangerArchetype(const phArchetype* archetype)
{
    return archetype && archetype->GetKind() == vlBangerArchetype::kKind
               ? static_cast<const vlBangerArchetype*>(archetype)
               : nullptr;
}

// Game time in 1/30 s, held within the 32-bit range.
std::int32_t ToTicks(float seconds)
{
    // Worked in double, which holds both 32-bit limits exactly. 2.5 s gives 75 ticks; a part tick
    // is rounded downwards.
    const double ticks = std::floor(static_cast<double>(seconds) * vlBanger::kTicksPerSecond);
    // Written as a negated comparison so that NaN also ends here instead of reaching the cast.
    if (!(ticks > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (ticks >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ticks);
}

// The particles a spray of `amount` gives: truncated and held to the buffer's size; a spray of 3
// or more is shared among the views (and a network game's peer, and two more while the city's
// glow effect is on), at least 1 each.
int SprayCount(float amount)
{
    // NaN fails this comparison too and gives no particles.
    if (!(amount >= 1.0f))
        return 0;
    // The size is compared before the cast, as converting a float too large for int is undefined.
    int count = amount < static_cast<float>(vlBangerParticles::kCapacity) ? static_cast<int>(amount)
                                                                         : vlBangerParticles::kCapacity;
    if (count >= 3) {
        const vlRaceConfig& race = VLCONFIG.mRaceConfig;
        const vlCityLevel*  city = vlCityLevel::GetInstance();
        // A count of 10 with two views and the glow on has share 4 and gives 2; a count of 3 would
        // give 0 there and is raised to 1. At least one view is counted, so the divisor is never
        // zero.
        const int share = std::max(race.mNumViews, 1) + (race.mNetworkRace ? 1 : 0) + (city && city->GlowOn() ? 2 : 0);
        count = std::max(count / share, 1);
    }
    return count;
}

// Whether a rule that sprays after the break still does, that long after it.
bool SpraysAfterBreak(const vlSpawnRule& rule, float sinceBreak)
{
    // A time limit of 0 means no limit; with 4, spraying stops once 4 seconds have passed.
    return rule.m_sprayAfterBroken && (rule.m_spewTimeLimit == 0.0f || sinceBreak < rule.m_spewTimeLimit);
}

sndVolumeGroup* ImpactsGroup()
{
    vlAudioManager* audio = vlAudioManager::GetInstance();
    return audio ? audio->GetGroup(vlAudioManager::kImpactsGroup) : nullptr;
}

// Sprays the particles `amount` gives at the point, oriented by the frame and lit by the city's
// lights there, with the type's particle sound when it is not playing.
void SprayAt(const vlBangerType& type, vlSpawnRule& rule, float amount, const Matrix34& frame, const Vector3& at)
{
    swPtxBuffer* buffer = vlBangerParticles::Get();
    const int    count = SprayCount(amount);
    if (!buffer || count == 0)
        return;
    if (vlSoundFx3D* sound = type.SparkSound(); sound && !sound->IsPlaying())
        sound->Play(at, ImpactsGroup());
    // Built before the emission and alive until the function returns, so the emission happens
    // under its lighting.
    const vlLitSpray lit(rule, at);
    buffer->EmitOriented(at, count, frame, &rule);
}

// Sprays from the rule's position in the prop's frame: the prop's matrix, or upright at its
// placement when the rule does not follow the prop.
void SprayFromProp(const vlBangerType& type, vlSpawnRule& rule, float amount, const Matrix34& matrix,
                   const Vector3& placement)
{
    Matrix34 frame = matrix;
    // Without the prop's matrix, the rule's position is a plain world offset from the placement,
    // so a prop that has fallen over still sprays upright from where it was placed.
    if (!rule.m_inheritMatrix) {
        frame.Identity();
        frame.d = placement;
    }
    Vector3 at;
    frame.Transform(rule.m_position, at);
    SprayAt(type, rule, amount, frame, at);
}

// The particles an emitter gives at that strength: its emit rate, scaled when the rule says so.
float EmitAmount(const vlSpawnRule& rule, float strength)
{
    return rule.m_emitRate * (rule.m_bImpactStrengthAffectsSpawnRate ? strength : 1.0f);
}

} // namespace

float vlNearestViewSquared(const Vector3& point)
{
    // Stays at FLT_MAX when no car with a view is found, which makes the point count as far from
    // everyone.
    float nearest = FLT_MAX;
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    const int count = players ? std::min(players->PlayerCount(), vlRaceConfig::kMaxPlayers) : 0;
    for (int i = 0; i < count; ++i) {
        const vlPlayer* player = players->GetPlayer(i);
        if (!player || !player->GetCar() || VLCONFIG.mRaceConfig.mPlayers[i].mView < 0)
            continue;
        const Vector3& at = player->GetCar()->GetMatrix()->d;
        // Height is left out: a car on a bridge right above the point is at distance 0.
        const float dx = at.x - point.x, dz = at.z - point.z;
        nearest = std::min(nearest, dx * dx + dz * dz);
    }
    return nearest;
}

vlBangerPart::~vlBangerPart()
{
    // The instance lets go before its archetype is deleted; m_ownBound, a member, is freed after
    // this body, so the sphere outlasts the archetype that points at it.
    SetArchetype(nullptr);
    delete m_ownArchetype;
}

void vlBangerPart::SetUp(vlBanger& banger, const char* name, const Vector3& partOffset, const gfxModel* model)
{
    owner = &banger;
    drawable.Init(model);
    offset = partOffset;
    OwnMatrix() = banger.WorldMatrix();
    banger.WorldMatrix().Transform(partOffset, OwnMatrix().d);
    phArchetype* archetype = vlGetBangerArchetype(name);
    // With no usable archetype by that name, the part gets its own: mass 10 and a sphere of radius
    // 1, so that it still has a shape to collide with.
    if (!archetype || !archetype->GetBound()) {
        coreErrorf("Can't find bound file: %s", name);
        auto* made = new phArchetypePhys;
        made->SetMass(kDefaultPartMass);
        made->SetAngInertia(Vector3{kDefaultPartMass, kDefaultPartMass, kDefaultPartMass});
        // The part keeps the archetype and its sphere itself, with or without reference
        // counting: its own hold on each means no release ever deletes them, whichever way
        // counting stood when they were made.
        m_ownBound = std::make_unique<phBoundSphere>(1.0f);
        m_ownBound->AddRef();
        made->SetBound(m_ownBound.get());
        made->AddRef();
        m_ownArchetype = made;
        archetype = made;
    }
    MarkBangerArchetype(*archetype, true);
    SetArchetype(archetype);
}

void vlBangerPart::OnActivate(phLevel* level) { vlBanger::CheckPartExtents(*this, level); }

vlBanger::vlBanger() = default;

bool vlBanger::CheckPartExtents(phInst& instance, phLevel* level)
{
    const phArchetype* archetype = instance.GetArchetype();
    const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
    if (!bound || !level)
        return false;
    const Vector3 size = bound->GetBoxMax() - bound->GetBoxMin();
    // All three sides must exceed the limit; a long thin part does not qualify. A qualifying
    // instance returns true even when it has no sleep tracker to mark.
    if (!(size.x > kLargePart && size.y > kLargePart && size.z > kLargePart))
        return false;
    const phCollider* collider = level->GetCollider(instance.levelIndex);
    if (phSleepTracker* tracker = collider ? collider->GetSleepTracker() : nullptr)
        tracker->keepTesting = 1;
    return true;
}

vlBanger::~vlBanger()
{
    // Needs the level still alive. A moving copy has an index other than m_home and is deleted
    // apart from the static; m_home is kNoIndex when the prop never entered the level or was taken
    // out.
    m_parts.reset();
    if (m_level && m_home != kNoIndex) {
        if (levelIndex != kNoIndex && levelIndex != m_home)
            m_level->DeleteObject(levelIndex);
        m_level->DeleteObject(m_home);
    }
    ReturnHinge();
    SetArchetype(nullptr);
}

float vlBanger::GetBreakThreshold() const
{
    if (m_type && m_type->GetConstraint().present)
        return 0.0f;
    const phArchetype* archetype = GetArchetype();
    if (!archetype)
        return kThreshold * kThreshold;
    const vlBangerArchetype* banger = AsBangerArchetype(archetype);
    const float threshold = banger ? banger->impactThreshold : kThreshold;
    // The limit grows with mass and with the square of the threshold: mass 50 and threshold 2 give
    // 200.
    return archetype->GetMass() * threshold * threshold;
}

// The caller must have placed OwnMatrix beforehand, as the animation and the reset pose start from
// it. False means the prop is not in the level: no archetype, no bound, no level given, or the
// level refused it.
bool vlBanger::Init(const vlBangerType& type, phLevel* level)
{
    m_type = &type;
    m_level = level;
    m_drawable.Init(type.GetModel());
    if (!type.IsAnimated()) {
        partCount = static_cast<std::uint8_t>(type.PlainPartCount());
        m_parts = partCount > 0 ? std::make_unique<vlBangerPart[]>(partCount) : nullptr;
        for (int i = 0; i < partCount; ++i) {
            const vlBangerType::PlainPart& part = type.GetPlainPart(i);
            m_parts[i].SetUp(*this, part.name.c_str(), part.offset, part.model);
        }
    } else {
        m_animation = std::make_unique<vlBangerAnimation>(OwnMatrix());
        // The first pose of the animation goes into the matrix before resetPose stores it below.
        SetAnimation(0);
        m_animation->GetMatrix(OwnMatrix());
    }
    glass = type.GetGlass();
    if (vlGlassManager* panes = vlGlassManager::GetInstance(); panes && glass)
        panes->AddPane(*this);
    resetPose.Store(OwnMatrix());

    phArchetype* archetype = vlGetBangerArchetype(type.GetName());
    if (!archetype) {
        coreErrorf("vlBanger::Init(): Archetype %s not found", type.GetName());
        return false;
    }
    if (!archetype->GetBound()) {
        coreErrorf("vlBanger::Init(): Archetype %s bound is null", type.GetName());
        return false;
    }
    MarkBangerArchetype(*archetype, (type.GetFlags() & vlBangerType::kParticleExplosion) == 0);
    SetArchetype(archetype);
    if (level && level->AddStaticObject(this, false) != kNoIndex)
        m_home = levelIndex;
    if (m_home != kNoIndex && vlTrafficLightProps::Controls(type.GetName()))
        vlTrafficLightProps::Instance().Register(GetPosition());
    return m_home != kNoIndex;
}

void vlBanger::MarkBroken(float clock)
{
    state = kBroken;
    breakTicks = ToTicks(clock);
}

float vlBanger::TimeSinceBreak() const
{
    // The break time was rounded down to a tick: a break at 10.02 s is kept as 300, or 10.0 s, so
    // at 12 s this gives 2.0. A clock behind the stored time gives 0.
    const double since = static_cast<double>(datFrameTimer::ElapsedTime()) - breakTicks / double(kTicksPerSecond);
    return static_cast<float>(std::max(since, 0.0));
}

// Decides the outcome in a fixed order: vanish when far from every view, then parts, then hinge,
// and last a free body or vanishing. False means no outcome was chosen (an animated prop, or no
// hinge to be had) and code is not written; the prop is by then marked broken and its effects have
// run.
bool vlBanger::Break(phImpactList& list, phLevel* level, int& code)
{
    const bool keepsPlace = glass || (m_type && m_type->GetConstraint().present);
    // Out here the prop goes straight to kGone, with no sound, spray or pieces. Panes and hinged
    // props are exempt.
    if (!keepsPlace && vlNearestViewSquared(GetPosition()) > kDropDistance * kDropDistance) {
        code = kOutcomeVanish;
        m_drawable.SetActive(false);
        state = kGone;
        return true;
    }
    MarkBroken(datFrameTimer::ElapsedTime());
    if (m_type && (m_type->GetFlags() & vlBangerType::kParticleExplosion))
        vlExplosions::Spawn(WorldMatrix(), kExplosionSize, kExplosionSpeed, kExplosionForce, kExplosionLooks);
    if (m_type && m_type->BreakSound())
        m_type->BreakSound()->Play(GetPosition(), ImpactsGroup());

    phInst* hitter = nullptr;
    // The hitter is whichever side is not this prop; an empty list has none, and the code below
    // copes with null.
    if (list.Count() > 0)
        hitter = list.GetInstance(-1) == this ? list.InstanceB() : list.GetInstance(-1);
    if (m_type && (m_type->GetFlags() & vlBangerType::kSparks))
        SpawnSparks(1.0f);
    if (glass)
        ShatterPane(list, hitter);
    const phCollider*  hitterCollider = hitter ? list.GetCollider(hitter) : nullptr;
    const phRigidBody* hitterBody = hitterCollider ? hitterCollider->GetRigidBody() : nullptr;
    for (int i = 0; m_type && i < m_type->ParticlePartCount(); ++i) {
        vlSpawnRule* rule = m_type->GetParticlePart(i).rule;
        if (!rule)
            continue;
        // The hitter's velocity, in the prop's frame, joins the rule's for this spray.
        const Vector3 velocity = rule->Velocity;
        if (rule->m_inheritCollisionVelocity && hitterBody) {
            const Vector3& v = hitterBody->GetVelocity();
            const Matrix34& m = WorldMatrix();
            rule->Velocity.Add(Vector3{v.Dot(m.a), v.Dot(m.b), v.Dot(m.c)});
        }
        SpawnParticles(i, 1.0f);
        // The rule is shared by the type, so without this the added velocity would pile up from
        // break to break.
        rule->Velocity = velocity;
    }

    if (partCount > 0) {
        code = kOutcomeParts;
        BreakIntoParts();
        return true;
    }
    if (m_type && m_type->GetConstraint().present) {
        if (!SwingOnHinge(level))
            return false;
        code = kOutcomeHinge;
        return true;
    }
    if (m_type && m_type->IsAnimated())
        return false;
    flags |= kBorrowsPoolSet;
    const vlBangerArchetype* banger = AsBangerArchetype(GetArchetype());
    // A value of 1 without parts means gone at once; larger values are seconds that Update counts.
    code = banger && banger->disappearsAfterBreak == 1 ? kOutcomeVanish : kOutcomeFreeBody;
    m_drawable.SetActive(code != kOutcomeVanish);
    return true;
}

bool vlBanger::SwingOnHinge(phLevel* level)
{
    auto* simple = dynamic_cast<vlLevelSimple*>(level);
    // A level of another class yields no hinge. A hinge taken here has to go back on every failure
    // below, and m_hinge is set only after both steps succeed, so ReturnHinge gives back just what
    // is held.
    const int joint = simple ? simple->TakeHinge() : -1;
    if (joint < 0)
        return false;
    vlPropHinge& hinge = simple->Hinge(joint);
    const vlBangerType::Constraint& c = m_type->GetConstraint();
    if (!hinge.Attach(*this, GetResetMatrix(), c.rotationAxis, c.rotationLimit, c.rotationRestore) ||
        simple->AddActiveObject(&hinge.Collider(), false) == kNoIndex) {
        simple->ReturnHinge(joint);
        return false;
    }
    m_hinge = joint;
    phBreakPieces::listedColliders[0] = &hinge.Collider();
    phBreakPieces::listedCount = 1;
    return true;
}

void vlBanger::ReturnHinge()
{
    if (m_hinge < 0)
        return;
    if (auto* simple = dynamic_cast<vlLevelSimple*>(m_level))
        simple->ReturnHinge(m_hinge);
    // Cleared so that a second call does nothing; the destructor, Deactivate and Reset all call
    // this without checking.
    m_hinge = -1;
}

bool vlBanger::FilterImpact(phImpactList& list, phInst* other)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (net && net->InNetworkGame() && other && other->GetClassType() != kKind)
        list.RemovePartner(other);
    return false;
}

void vlBanger::BreakIntoParts()
{
    // Parts past phBreakPieces::kMax are still placed and shown but not listed as broken pieces.
    const int listed = std::min<int>(partCount, phBreakPieces::kMax);
    phBreakPieces::listedCount = listed;
    m_drawable.SetActive(false);
    for (int i = 0; i < partCount; ++i) {
        vlBangerPart& part = m_parts[i];
        part.OwnMatrix() = WorldMatrix();
        // Uses the prop's matrix at the moment of the break, so parts appear where the prop
        // stands, however it has moved since SetUp.
        WorldMatrix().Transform(part.offset, part.OwnMatrix().d);
        part.drawable.SetActive(true);
        part.flags |= kLoosePart;
        part.owner = this;
        if (i < listed)
            phBreakPieces::listedInstances[i] = &part;
    }
}

void vlBanger::ShatterPane(phImpactList& list, phInst* hitter)
{
    vlGlassManager* panes = vlGlassManager::GetInstance();
    vlGlassPane*    pane = panes ? panes->FindPane(this) : nullptr;
    if (!pane)
        return;
    // These values stay for a break with neither a force field nor a contact.
    pane->impactPoint.Zero();
    pane->impactVelocity.Zero();
    pane->shatterRadius = kStillRadius;
    if (hitter && hitter->GetClassType() == vlForceField::kClassType) {
        // Pushed away from the field, harder the nearer it is.
        Vector3 away = GetPosition() - hitter->GetMatrix()->d;
        // At distance 0 there is no direction, and away stays zero.
        const float distance = away.Mag();
        if (distance > 0.0f)
            away = away * (1.0f / distance);
        // At 10 m the push is 17 x (1 - 0.5) = 8.5; from 20 m on it is 0.
        const float push = kFieldPush * std::clamp(1.0f - distance * kFieldFalloff, 0.0f, 1.0f);
        const Matrix34& m = WorldMatrix();
        pane->impactVelocity = Vector3{away.Dot(m.a), away.Dot(m.b), away.Dot(m.c)} * push;
        pane->shatterRadius = kFieldRadius;
    } else if (list.Count() > 0) {
        Vector3 hit;
        list.GetCenter(hit);
        // The hit in the pane's own frame: the glass frame on the prop.
        Matrix34 paneFrame = glass->frame;
        paneFrame.Multiply(WorldMatrix());
        paneFrame.UnTransform(hit, pane->impactPoint);
        const phCollider*  collider = hitter ? list.GetCollider(hitter) : nullptr;
        const phRigidBody* body = collider ? collider->GetRigidBody() : nullptr;
        if (body)
            pane->impactVelocity = body->GetVelocity() * kHitterShare;
        pane->shatterRadius = kHitRadius;
    }
    pane->Shatter();
}

void vlBanger::SpawnParticles(int index, float strength)
{
    if (!m_type || index < 0 || index >= m_type->ParticlePartCount())
        return;
    if (vlSpawnRule* rule = m_type->GetParticlePart(index).rule)
        SprayFromProp(*m_type, *rule, EmitAmount(*rule, strength), WorldMatrix(), GetResetMatrix().d);
}

void vlBanger::SpawnSparks(float strength)
{
    if (vlSpawnRule* rule = m_type ? m_type->GetSparkRule() : nullptr)
        SprayFromProp(*m_type, *rule, rule->Rate * strength, WorldMatrix(), GetResetMatrix().d);
}

// m_type must be set, which Update checks. Rules marked always-on spray whatever the state; the
// others need a break and must be within their time limit. Sparks that follow a break come at half
// strength.
void vlBanger::SprayNear()
{
    const bool  broken = state == kBroken;
    const float since = broken ? TimeSinceBreak() : 0.0f;
    for (int i = 0; i < m_type->ParticlePartCount(); ++i)
        if (const vlSpawnRule* rule = m_type->GetParticlePart(i).rule;
            rule && (rule->m_alwaysOn || (broken && SpraysAfterBreak(*rule, since))))
            SpawnParticles(i, 1.0f);
    if (const vlSpawnRule* sparks = m_type->GetSparkRule()) {
        if (sparks->m_alwaysOn)
            SpawnSparks(1.0f);
        else if (broken && SpraysAfterBreak(*sparks, since))
            SpawnSparks(0.5f);
    }
}

void vlBanger::Update(bool nearPlayer)
{
    if (nearPlayer && m_type)
        SprayNear();
    if (state == kBroken) {
        const vlBangerArchetype* banger = AsBangerArchetype(GetArchetype());
        const int after = banger ? banger->disappearsAfterBreak : 0;
        // Value 1 is left to Break unless there are parts, which then go after 1 second; 5 hides
        // the pieces after 5 seconds, and 0 keeps them. Deactivate leaves the state at kGone, so
        // this runs once per break.
        if (after > 0 && (after > 1 || partCount == 0) && TimeSinceBreak() >= static_cast<float>(after))
            Deactivate(false);
    }
    if (m_animation && m_animation->IsPlaying() && state != kGone) {
        m_animation->Advance(datFrameTimer::Seconds());
        m_animation->GetMatrix(OwnMatrix());
        // The level has to be told of the new place, or it would keep the prop filed at the old
        // one.
        if (m_level && levelIndex != kNoIndex)
            m_level->UpdateObjectLocation(levelIndex);
    }
    // Runs after the countdown, which may just have given the hinge back.
    if (m_hinge >= 0)
        if (auto* simple = dynamic_cast<vlLevelSimple*>(m_level))
            simple->Hinge(m_hinge).Restore(datFrameTimer::Seconds());
}

void vlBanger::SetAnimation(int index)
{
    if (!m_animation)
        return;
    if (index == 0 && m_type)
        m_animation->Play(m_type->GetAnimation(), m_type->defaultAnimSpeed, 0.0f);
    else
        m_animation->Stop();
}

void vlBanger::Deactivate(bool removeFromLevel)
{
    if (m_level) {
        if (removeFromLevel && levelIndex != kNoIndex) {
            // Taking the prop out clears m_home, so Reset no longer restores it to the level.
            m_level->DeleteObject(static_cast<phInst*>(this));
            m_home = kNoIndex;
        } else if (m_home != kNoIndex && levelIndex != m_home && levelIndex != kNoIndex) {
            // The moving copy goes; the static stays parked for the reset.
            m_level->DeleteObject(levelIndex);
            levelIndex = staticIndex = m_home;
        }
        for (int i = 0; i < partCount; ++i)
            if (m_parts[i].levelIndex != kNoIndex)
                m_level->DeleteObject(m_parts[i].levelIndex);
    }
    ReturnHinge();
    m_drawable.SetActive(false);
    for (int i = 0; i < partCount; ++i)
        m_parts[i].drawable.SetActive(false);
    state = kGone;
}

Matrix34 vlBanger::GetResetMatrix() const
{
    Matrix34 matrix;
    resetPose.ToMatrix(matrix);
    return matrix;
}

void vlBanger::Reset()
{
    // The matrix comes back first, because UpdateObjectLocation below must see the restored place.
    OwnMatrix() = GetResetMatrix();
    if (m_animation) {
        SetAnimation(0);
        m_animation->GetMatrix(OwnMatrix());
    }
    if (m_level && m_home != kNoIndex && m_level->GetState(m_home) == phLevel::STATE_STATIC) {
        // A loose prop's moving copy (if it still has one) goes and the static comes back.
        const bool moved = levelIndex != kNoIndex && levelIndex != m_home &&
                           m_level->GetState(levelIndex) != phLevel::STATE_NONEXISTANT;
        // Without a moving copy, m_home is passed for both indices.
        m_level->Reset(moved ? levelIndex : m_home, m_home);
        levelIndex = m_home;
        staticIndex = m_home;
        m_level->UpdateObjectLocation(m_home);
    }
    ReturnHinge();
    for (int i = 0; i < partCount; ++i) {
        vlBangerPart& part = m_parts[i];
        if (m_level && part.levelIndex != kNoIndex)
            m_level->DeleteObject(part.levelIndex);
        part.drawable.SetActive(false);
        part.flags = 0;
    }
    m_drawable.SetActive(true);
    flags &= static_cast<std::uint16_t>(~kBorrowsPoolSet);
    state = kIntact;
    breakTicks = 0;
}

bool vlBanger::IsNearPlayer(float squaredDistance) const { return vlNearestViewSquared(GetPosition()) <= squaredDistance; }

bool vlBanger::IsFarFromPlayers() const
{
    // An intact or gone prop does not count as far, whatever the distance.
    return state == kBroken && vlNearestViewSquared(GetPosition()) > kDropDistance * kDropDistance;
}

float vlBanger::ImpulseToPitch(float size, float floor, float scale)
{
    // Size must not be below the floor. With floor 3000 and scale 0.00025, 3000 gives 1.5, 5000
    // gives 1.25, and 7000 or more gives 1.0: harder hits sound lower.
    const float strength = std::min((size - floor) * scale, 1.0f);
    return 1.5f - 0.5f * strength;
}

void vlBanger::OnScrape(const vlBangerType& type, const Matrix34& matrix, const Vector3& contact, float impulse)
{
    // An impulse of 200 gives 0.4; from about 316 the strength stays at 1.
    const float strength = std::min(impulse * impulse * kScrapeStrengthScale, 1.0f);
    vlSpawnRule* sparks = type.GetSparkRule();
    if ((type.GetFlags() & vlBangerType::kSparks) && sparks && impulse > sparks->m_minForceToSpawn)
        SprayAt(type, *sparks, sparks->Rate * strength, matrix, contact);   // the prop never moves
    if (impulse > kScrapeFloor)
        PlayBumpSound(type, contact, impulse);
    // matrix.d serves as the placement as well, so rules that do not inherit the matrix spray
    // upright from the prop's place.
    for (int i = 0; i < type.ParticlePartCount(); ++i)
        if (vlSpawnRule* rule = type.GetParticlePart(i).rule; rule && rule->m_minForceToSpawn < impulse)
            SprayFromProp(type, *rule, EmitAmount(*rule, strength), matrix, matrix.d);
}

void vlBanger::PlayBumpSound(const vlBangerType& type, const Vector3& at, float impulse)
{
    vlImpactSoundFx* sound = type.BumpSound();
    // The sound belongs to the type, so while it plays for one prop the others of that type stay
    // silent.
    if (!sound || sound->IsPlaying() || !(impulse > kBumpFloor))
        return;
    // The pitch is set before Play; a locked type keeps the frequency the sound has.
    if ((type.GetLockPitch() & vlBangerType::kLockBump) == 0)
        sound->SetFrequency(ImpulseToPitch(impulse, kBumpFloor, kBumpScale));
    sound->Play(at, ImpactsGroup());
}

void vlBanger::PlayImpactSound(const phImpactList& list, const phInst* instance)
{
    vlImpactSoundFx* sound = m_type ? m_type->ImpactSound() : nullptr;
    if (!sound || sound->IsPlaying())
        return;
    Vector3 total;
    // Impulses are summed for the given instance, the prop or one of its parts, so several light
    // contacts can pass the floor together.
    list.GetTotalImpulse(instance, total);
    const float impulse = total.Mag();
    if (!(impulse > kImpactFloor))
        return;
    if ((m_type->GetLockPitch() & vlBangerType::kLockImpact) == 0)
        sound->SetFrequency(ImpulseToPitch(impulse, kImpactFloor, kImpactScale));
    // A prop with parts sounds from its first part, others from their own position.
    const bool atPart = m_type->PlainPartCount() > 0 && partCount > 0;
    sound->Play(atPart ? m_parts[0].OwnMatrix().d : GetPosition(), ImpactsGroup());
}
