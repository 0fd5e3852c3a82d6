/*
 * Draws one car pass by pass from its simulation: glows and reflection, shadows, the solid body
 * with its wheels, panels and lamps, then the lamp and exhaust glows and the headlight cones.
 * Setup ties the model to a vlCarSim and to a model type from the type list; without a sim, Draw
 * returns at once. The glows pass picks the detail level in m_lod that the later passes reuse, so
 * it has to come first in a frame. The solid pass also moves state along: it emits the particle
 * effects and steps the brake heat and the brake lights' fade once per draw.
 */
#include "racing/vlcar/model/CarModel.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/PackColor.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/driver/Driver.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Suspension.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

// The vertex format of every part of a car's model.
constexpr DWORD kPartFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// The highest level that draws wheels, and the highest that spins them.
constexpr int kLastWheelLevel = 2, kLastSpinLevel = 1;
// The highest level that casts shadows and shows exhaust flames.
constexpr int kLastShadowLevel = 1;
// The city lights that cast a car's shadows, and how the shadows fall from them.
constexpr int   kShadowLights = 2;
constexpr float kShadowRaise = 0.1f, kShadowStrength = 0.5f, kShadowReach = 6.0f;
constexpr float kStandInLightHeight = 10.0f, kStandInLightStrength = 8.0f;
// A suspension limit beyond this is not a car's.
constexpr float kMaxSuspensionLimit = 10.0f;
// The icon over a car stays within this many metres of it, at most this many times its size.
constexpr float kMaxIconReach = 100.0f;
// The trunk's panel, which opens on its hinge by the lid's angle once damaged.
constexpr float kRadiansPerDegree = 0.017453292f;
// The sounds of the missile in flight and of the trunk lid slamming shut.
constexpr const char* kMissileSound = "HUD:cheat_missle";
constexpr const char* kTrunkSound = "trunk_slam:trunk_slam";
// Every car carries its missile and gun.
constexpr bool kWeapons = true;
// The ground shadow darkens as the car comes down to the ground.
constexpr float kGroundShadowAlpha = 0.5f;
// The highest level that runs the car's particle effects.
constexpr int kLastEffectsLevel = 2;
// The police light within this much of the flash's phase shines.
constexpr float kCopFlashWidth = 0.5f;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
// The light on the lamps' geometry: a city's light level lifted towards white by 35%; the city
// has no light level, which gives this grey.
constexpr float kLampLight[4] = {0.75f, 0.75f, 0.75f, 1.0f};
// The brake lights go 0.65 of the way to on or off each drawn frame.
constexpr float kBrakeLightFollow = 0.65f;
// The reflection shows the low body, this far deeper than the car's mirror image.
constexpr int   kReflectionLevel = 2;
constexpr float kReflectionDrop = 0.2f;
// The city lights nearest to the car light its reflection, each as far as this.
constexpr int   kReflectionLights = 2;
// Passed as the range of a Direct3D point light, beyond which the light has no effect at all.
constexpr float kReflectionLightReach = 100.0f;
const Matrix34 kIdentity{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
// The font of the name label under the icon.
constexpr const char* kLabelFont = "popup";

// Brake heat, per drawn frame: braking above this speed heats the discs; they cool slowly above
// the second speed, faster below it. Hot discs glow towards orange.
constexpr float kBrakeHeatSpeed = 10.0f, kHeatPerBrake = 0.012f;
// The steps are per draw, not per second, so the frame rate sets the real time: from full heat
// about 834 draws at the slow rate or 200 at the fast one, while a full brake of 1 heats a cold
// disc through in about 84.
constexpr float kSlowCoolSpeed = 5.0f, kSlowCooling = 0.0012f, kFastCooling = 0.005f;
constexpr float kHotDisc[3] = {1.0f, 0.4f, 0.2f};
// The light at the car is the mean of the city lights nearest to it.
constexpr int kLightsAtCar = 5;

// The brake discs' ambient colour: from the light at the car towards orange by the heat.
D3DCOLOR DiscGlow(const Vector3& light, float heat)
{
    // A quarter sine makes the glow rise quickly at first and level off: heat 0 gives the plain
    // light, 0.5 already about 0.71 of the way to the hot colour, and 1 the hot colour itself.
    const float t = std::sin(heat * std::numbers::pi_v<float> * 0.5f);
    const float colour[4] = {light.x + (kHotDisc[0] - light.x) * t, light.y + (kHotDisc[1] - light.y) * t,
                             light.z + (kHotDisc[2] - light.z) * t, 1.0f};
    return PackColorARGB(colour);
}

// A null model draws nothing, so callers can hand over a type's optional parts untested. The
// part's world matrix stays set afterwards; code that needs another one has to set it itself.
void DrawPart(gfxModel* part, const Matrix34& world)
{
    if (!part)
        return;
    gfxSetWorldMatrix(world);
    part->Draw(part->shaders);
}

} // namespace

// An empty type stands in until Setup, so m_type can be used without a null test. The reference
// taken on the type list is held for the model's whole life and given back in the destructor.
vlCarModel::vlCarModel() : m_type(std::make_unique<vlCarModelType>())
{
    m_shadow.SetSize({2.5f, 5.0f, 5.0f});
    // No car name yet: the lamps read the settings every car shares.
    for (vlSpotlight& lamp : m_headlights)
        lamp.Settings().Load();
    vlCarModelTypeList::AddRef();
    m_labelFont = txtGetFontTex(kLabelFont, false);
}

// The order matters: the model leaves its type while the type still exists, and the type goes
// before the reference on the list that created it is released.
vlCarModel::~vlCarModel()
{
    m_type->RemoveModel(*this);
    m_type.reset();
    txtFreeFontTex(m_labelFont);
    vlCarModelTypeList::Release();
}

// Puts back the lights, stealth and missile for a new start. The effects exist only once Setup has
// run, hence the test.
void vlCarModel::Reset()
{
    lightFlags = kAllLights;
    stealth = false;
    m_missile.flying = m_missile.hit = false;
    if (m_effects)
        m_effects->Reset();
}

// May run again for another car: the model leaves its former type before joining the new one, and
// the effects and sounds are replaced. The sim may be null, in which case the car counts as not
// being a two-wheeler and no previous matrix is taken.
void vlCarModel::Setup(vlCarSim* sim, const char* name, bool damage, bool highLods)
{
    m_sim = sim;
    for (int i = 0; i < 2; ++i) {
        // Eight characters hold "hlight0" and its terminator exactly; a two-digit index would be
        // cut short by snprintf.
        char     locator[8];
        Matrix34 frame;
        std::snprintf(locator, sizeof locator, "hlight%d", i);
        // Init runs even for a lamp whose locator is not found; such a lamp just gets no placement
        // and no cone model.
        m_headlights[i].Init(20.0f, 35.0f, 32, 4, name);
        if (!GetPivot(frame, name, locator))
            continue;
        m_headlights[i].SetPlacement(frame);
        m_headlights[i].SetConeModel(gfxModel::GetFrom("model", "vp_shared_headlight", 0, kPartFormat));
    }
    // The exhaust is set up before its pipes are added below. A pipe without a locator is skipped,
    // so the numbers in use may have gaps.
    m_exhaust.Setup(sim, name);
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
    const bool twoWheeler = sim && sim->GetNumWheels() == 2;
    m_type->RemoveModel(*this);
    // This takes a second reference just for the call and drops it right after; the constructor's
    // own reference still holds the list.
    m_type = vlCarModelTypeList::AddRef().CreateType("model", name, damage, highLods, !twoWheeler);
    vlCarModelTypeList::Release();
    m_type->AddModel(*this);
    // Variant 0 is the model's own paint; one variant alone would leave no choice to draw from.
    const int variants = m_type->PaintVariantCount();
    // With 4 variants the draw is 1 + (0 to 2), so 1, 2 or 3; with 2 it can only be 1, and with 1
    // or none it stays 0.
    paintVariant = variants > 1 ? 1 + vlModelRandom().Next() % (variants - 1) : 0;
    m_effects = std::make_unique<vlCarEffects>(kWeapons);
    const std::vector<vlCarModelType::LightPart>& copLights = m_type->Lights(vlCarModelType::kCopLights);
    // The shells over the police lights start at the lights' own places in car space. The second
    // bound keeps a type with more lights than the array has room for from writing past its end.
    for (std::size_t i = 0; i < copLights.size() && i < std::size(copLightMatrices); ++i)
        copLightMatrices[i] = copLights[i].at;
    // Without its body the car drives unseen: say which model is missing.
    if (!m_type->Body(0) && !m_type->OnePieceBody())
        coreWarningf("vlCarModel: no body model '%s_body_h'", name);
    // The sounds play in the player car's group.
    vlAudioManager* audio = vlAudioManager::GetInstance();
    // Without an audio manager the group is null and is handed on as such.
    sndVolumeGroup* group = audio ? audio->GetGroup(vlAudioManager::kPlayerCarGroup) : nullptr;
    if (kWeapons) {
        m_missileSound = std::make_unique<sndControl3D>(kMissileSound);
        m_missileSound->SetVolumeGroup(group);
    }
    if (damage) {
        m_trunkSound = std::make_unique<sndControl3D>(kTrunkSound);
        m_trunkSound->SetVolumeGroup(group);
    }
    // The previous placement starts at the present one, so there is no jump from a default matrix.
    // CarMatrix reads m_sim, hence the test.
    if (sim)
        m_previousMatrix = CarMatrix();
    SetName(name);
    Load();
}

// The quoted names are what the parser knows the values by. A member can be renamed freely, but
// changing a string cuts existing data off from its field.
void vlCarModel::AddFields(datParser& parser)
{
    parser.AddField(parVector4, "m_lightningStartColor", &m_lightningStartColor);
    parser.AddField(parVector4, "m_lightningEndColor", &m_lightningEndColor);
    parser.AddField(parInt, "m_lightningDetailLevel", &m_lightningDetailLevel);
    parser.AddField(parInt, "m_lightningNumberOfForks", &m_lightningNumberOfForks);
    parser.AddField(parBool, "m_lightningForkShape", &m_lightningForkShape);
    parser.AddField(parFloat, "SuspensionLimitFront", &SuspensionLimitFront);
    parser.AddField(parFloat, "SuspensionLimitRear", &SuspensionLimitRear);
    parser.AddField(parFloat, "m_iconHeight", &m_iconHeight);
    parser.AddField(parFloat, "m_iconScale", &m_iconScale);
    parser.AddField(parFloat, "m_iconStartHeight", &m_iconStartHeight);
}

// Checks the loaded values against their ranges: suspension limits 0 to 10, where 0 means no limit
// in UnspunWheel; the icon's heights up to 100 either way; its scale 0 to 100.
void vlCarModel::PostLoad()
{
    coreCheckFloat(SuspensionLimitFront, 0.0f, 0.0f, kMaxSuspensionLimit, "vehModel", "SuspensionLimitFront");
    coreCheckFloat(SuspensionLimitRear, 0.0f, 0.0f, kMaxSuspensionLimit, "vehModel", "SuspensionLimitRear");
    coreCheckFloat(m_iconHeight, 1.0f, -kMaxIconReach, kMaxIconReach, "vehModel", "m_iconHeight");
    coreCheckFloat(m_iconScale, 1.0f, 0.0f, kMaxIconReach, "vehModel", "m_iconScale");
    coreCheckFloat(m_iconStartHeight, 1.0f, -kMaxIconReach, kMaxIconReach, "vehModel", "m_iconStartHeight");
}

// Needs m_sim and its instance, so callers test m_sim first. The result refers to the instance's
// own matrix and is not a copy.
const Matrix34& vlCarModel::CarMatrix() const { return *m_sim->GetInstance()->GetMatrix(); }

// Returns a reference, so a model without a sim answers with a static origin that outlives the
// call.
const Vector3& vlCarModel::GetPosition() const
{
    static const Vector3 kOrigin{0.0f, 0.0f, 0.0f};
    return m_sim ? CarMatrix().d : kOrigin;
}

// Level 0 is the finest and 3 the coarsest. A replay, or a model without a sim, gets level 0 at
// any distance.
int vlCarModel::ChooseLod(const Vector3& camera) const
{
    if (datReplay::IsPlaying() || !m_sim)
        return 0;
    // Measured from the car's bounding sphere, not its centre: with a radius of 3, a camera 50
    // away counts as 47. Inside the sphere the distance is negative, which gives level 0. At
    // exactly Medium_Lod the level is still 0, at exactly Low_Lod it is already 2.
    const float distance = std::sqrt(GetPosition().Dist2(camera)) - GetRadius();
    if (distance <= m_sim->Medium_Lod)
        return 0;
    if (distance < m_sim->Low_Lod)
        return 1;
    return distance >= m_sim->Very_Low_Lod ? 3 : 2;
}

// True only for a car that is no opponent and whose player index is the current player's. Without
// a game car or a player manager it is false, and the car is treated as someone else's.
bool vlCarModel::IsOwnCar() const
{
    const vlCar*            car = m_sim ? m_sim->GetGameCar() : nullptr;
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    return car && players && !car->opponent && car->playerIndex == players->CurrentPlayer();
}

void vlCarModel::Draw(int pass)
{
    if (!m_sim)
        return;
    // The missile is drawn before the tests on the car's visibility and range, since it may be in
    // view when its car is not.
    if (pass == kCarPassBody && m_missile.flying)
        DrawMissile();
    if (pass == kCarPassLights && m_missile.flying)
        DrawMissileGlow();
    const Vector3& position = GetPosition();
    const Vector3  camera = gfxCameraPosition();
    const float    distance2 = camera.Dist2(position);
    // The projection pass skips the sphere test, so a car outside the view can still queue its
    // headlight cone; the range test below holds for it too.
    if (pass != kCarPassProjection) {
        const gfxViewport* view = gfxGetCurrentViewport();
        if (view && !view->SphereVisible(position.x, position.y, position.z, GetRadius(), nullptr))
            return;
    }
    if (distance2 > kDrawRange * kDrawRange)
        return;
    // The level changes only here. A car culled in this pass keeps the one from its last glows
    // pass.
    if (pass == kCarPassGlows)
        m_lod = static_cast<std::int16_t>(ChooseLod(camera));
    // Paint is applied to the type, not to the model, so each car sets its own variant just before
    // its reflection and its body are drawn.
    if ((pass == kCarPassGlows || pass == kCarPassBody) && m_type->PaintVariantCount() > 0)
        m_type->ApplyPaint(paintVariant);
    const bool own = IsOwnCar();
    // The current player's own car needs both flags, another car only the first.
    const bool shown = visible && (!own || visibleToOwnPlayer);
    switch (pass) {
    case kCarPassGlows:
        if (stealth)
            break;
        if (m_lod == 0 && reflectionEnabled)
            DrawReflection();
        DrawGlowSprites();
        break;
    case kCarPassShadows:
        // Another car casts its shadow even while hidden.
        if (m_lod <= kLastShadowLevel && (shown || !own))
            DrawShadows(own);
        break;
    case kCarPassBody:
        // A car that is not shown skips DrawSolid as a whole, so its effects, brake heat and
        // FollowInputs pause as well.
        if (shown)
            DrawSolid();
        break;
    case kCarPassLights:
        // Stealth hides the lamps and exhaust flames of other cars but leaves the player's own; an
        // exploded car loses them either way.
        if ((stealth && !own) || m_type->Exploded())
            break;
        DrawLampGlows();
        if (m_lod <= kLastShadowLevel)
            m_exhaust.Draw();
        break;
    case kCarPassProjection:
        // Where the headlights cannot be projected, a lit lamp shows its cone instead.
        if (headlights && (!stealth || own) && !vlSpotlight::ShadersAvailable())
            m_headlights[0].QueueCone(CarMatrix(), m_lod);
        break;
    default:
        break;
    }
}

void vlCarModel::DrawMissile()
{
    gfxModel* rocket = m_type->Missile();
    if (!rocket)
        return;
    gfxSetBlendMode(gfxBlendAlpha, 0);
    DrawPart(rocket, m_missile.matrix);
}

void vlCarModel::DrawShadows(bool own)
{
    // Holds the state from before the setters below, for both ways out of this method.
    const gfxRenderStateRecord saved = gfxState();
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    // Shadows are tested against the depth buffer but not written to it, so they do not hide what
    // is drawn later at the same place.
    gfxSetZWrite(false);
    gfxSetAlphaBlend(true);
    DrawGroundShadow();
    // A stealthy car keeps only the ground shadow. This exit restores the same four states as the
    // end of the method; a state newly changed above has to be restored in both places.
    if (stealth) {
        gfxSetBlendMode(saved.blendMode, saved.blendValue);
        gfxSetZFunc(saved.zFunc);
        gfxSetZWrite(saved.zWrite);
        gfxSetAlphaBlend(saved.alphaBlend);
        return;
    }
    const bool   ownBike = own && m_sim->GetNumWheels() == 2;
    Matrix34     raised = CarMatrix();
    raised.d.y += kShadowRaise;
    const vlCityLight* lights[kShadowLights] = {};
    if (const vlCityLevel* city = vlCityLevel::GetInstance())
        city->FindNearestLights(raised.d, lights, kShadowLights);
    // Slots the city did not fill stay null and are skipped.
    for (const vlCityLight* light : lights)
        if (light)
            m_shadow.DrawForLight(0, 0, 0, raised, 0, light->position, kShadowStrength, kShadowReach, ownBike);
    // Until the city has lights of its own, one stands above every car.
    if (!lights[0]) {
        // Reached without a city, or when the city found no light, so a car outside stealth still
        // casts one shadow from above.
        const Matrix34& world = CarMatrix();
        m_shadow.DrawForLight(0, 0, 0, world, 0, {world.d.x, world.d.y + kStandInLightHeight, world.d.z},
                              kStandInLightStrength, kShadowReach, ownBike);
    }
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
    gfxSetZFunc(saved.zFunc);
    gfxSetZWrite(saved.zWrite);
    gfxSetAlphaBlend(saved.alphaBlend);
}

// Draws the low body upside down beneath the road. Any wheel off the ground, a camera below it, a
// car without wheels or a missing low body means no reflection.
void vlCarModel::DrawReflection()
{
    gfxModel* body = m_type->Body(kReflectionLevel);
    const int wheels = m_sim->GetNumWheels();
    if (!body || wheels == 0)
        return;
    // The ground is taken as the lowest point under any wheel; starting at the largest float lets
    // the first wheel set it.
    float ground = std::numeric_limits<float>::max();
    for (int i = 0; i < wheels; ++i) {
        const vehWheel& wheel = m_sim->GetWheel(i);
        if (!wheel.HasContact())
            return;
        ground = std::min(ground, wheel.GetMatrix().d.y - wheel.GetRadius());
    }
    if (gfxCameraPosition().y < ground)
        return;
    Matrix34 mirror = CarMatrix();
    mirror.b = -mirror.b;
    // Mirrors the height at the ground, then lowers it: with the ground at 10 and the car's origin
    // at 10.5, the mirrored origin is 10 - 0.5 - 0.2 = 9.3.
    mirror.d.y = ground - (mirror.d.y - ground) - kReflectionDrop;
    const gfxRenderStateRecord saved = gfxState();
    const Vector3              light = LightAtCar();
    const float                ambient[4] = {light.x, light.y, light.z, 1.0f};
    gfxSetAmbient(PackColorARGB(ambient));
    // The count tells whether scene lights were overwritten. With 0 they were left alone, and the
    // restoring step below is skipped.
    const int lit = LightReflectionFromCity();
    gfxSetWorldMatrix(mirror);
    BeginEnvMap();
    body->Draw(body->shaders);
    EndEnvMap();
    if (lit > 0)
        RestoreSceneLights(saved.lights);
    // Blending and depth are left at these fixed values; the cull mode and ambient colour go back
    // to what was saved.
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetZWrite(true);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetCullMode(saved.cullMode);
    gfxSetAmbient(saved.ambient);
    gfxSetWorldMatrix(kIdentity);
}

// Relies on the blend and depth states set by DrawShadows, and leaves the tint at 0 and the world
// matrix at identity for the shadows that follow.
void vlCarModel::DrawGroundShadow()
{
    gfxModel* shadow = m_type->GroundShadow();
    if (!shadow)
        return;
    // The alpha falls as the ground fraction grows: 0 gives 0.5, 0.5 gives 0.25, and 1 makes the
    // shadow vanish.
    const float colour[4] = {1.0f, 1.0f, 1.0f, (1.0f - m_groundFraction) * kGroundShadowAlpha};
    gfxSetTintColor(PackColorARGB(colour));
    DrawPart(shadow, m_groundMatrix);
    gfxSetTintColor(0);
    gfxSetWorldMatrix(kIdentity);
}

// Works at levels 0 to 2 once Setup has made the effects. The filled record holds pointers into
// the sim and serves only for this one call.
void vlCarModel::EmitEffects()
{
    if (!m_effects || m_lod > kLastEffectsLevel)
        return;
    vlCarEffects::Car car;
    car.matrix = &CarMatrix();
    car.sim = m_sim;
    // May be null, in which case the effects leave out engine damage and the explosion.
    car.damage = m_sim->GetDamageModel();
    // The type gives the fire's point in car space, for the side chosen by damageSide; the effects
    // expect it in the world.
    CarMatrix().Transform(m_type->EngineFirePoint(damageSide == 1), car.engineFire);
    car.dt = datFrameTimer::Seconds();
    m_effects->Emit(car);
}

// Effects and FollowInputs run for a stealthy car too; only its geometry is left out, and its
// brake heat stands still meanwhile.
void vlCarModel::DrawSolid()
{
    const DWORD cull = gfxState().cullMode;
    gfxSetLighting(true);
    gfxSetCullMode(D3DCULL_NONE);
    EmitEffects();
    gfxSetBlendMode(gfxBlendAlpha, 128);
    gfxSetFog(true);
    if (!stealth) {
        DrawDriver();
        gfxModel* onePiece = m_type->OnePieceBody();
        // A one-piece body covers levels 0 and 1; further away the type's ordinary body for the
        // level is used. The loose panels below are drawn only for a type without a one-piece
        // body.
        gfxModel* body = onePiece && m_lod <= 1 ? onePiece : m_type->Body(m_lod);
        if (body) {
            gfxSetWorldMatrix(CarMatrix());
            BeginEnvMap();
            body->Draw(body->shaders);
            EndEnvMap();
        }
        gfxSetZWrite(true);
        // Stepped before DrawWheels, which colours the discs by it.
        m_brakeHeat = NextBrakeHeat(m_brakeHeat, m_sim->brake, m_sim->GetSpeed());
        DrawWheels();
        DrawMechanics();
        if (!onePiece)
            DrawPanels();
    }
    FollowInputs();
    if (!stealth)
        DrawLightGeometry();
    gfxSetCullMode(cull);
}

// A driver not flagged kDrawnByCar draws itself at levels 0 and 1. Otherwise the type's driver
// model is drawn, only at level 0 and only with a one-piece body. No game car or no driver draws
// nothing.
void vlCarModel::DrawDriver() const
{
    const vlCar* car = m_sim->GetGameCar();
    vehDriver*   driver = car ? car->GetDriver() : nullptr;
    if (!driver)
        return;
    // A rider draws itself, skinned over its own skeleton.
    if (m_lod <= 1 && !(driver->GetFlags() & vehDriver::kDrawnByCar)) {
        // The driver is drawn with no car matrix in place; one left over from an earlier part
        // would move it.
        gfxSetWorldMatrix(kIdentity);
        driver->Draw();
        return;
    }
    if (m_lod == 0 && m_type->OnePieceBody())
        DrawPart(m_type->Driver(0), driver->GetWorldMatrix());
}

void vlCarModel::DrawMechanics() const
{
    // Slots are reached by adding an index to kShock0 or kArm0, so the slots of each kind have to
    // stay consecutive in the enum.
    const auto link = [this](int slot) { return m_sim->GetLinkSlot(static_cast<vehChassis::LinkSlot>(slot)); };
    // Two-wheelers keep their suspension and axles one level further than other cars.
    if (m_lod == 0 || (m_lod == 1 && m_sim->GetNumWheels() == 2)) {
        for (int i = 0; i < vlCarModelType::kSuspensionLinks; ++i) {
            // The sim's link is tested because its matrix is read; it may be missing even where
            // the type has a model for it.
            if (const vehSuspension* shock = link(vehChassis::kShock0 + i); shock && m_type->Shock(i))
                DrawPart(m_type->Shock(i), shock->GetMatrix());
            if (const vehSuspension* arm = link(vehChassis::kArm0 + i); arm && m_type->Arm(i))
                DrawPart(m_type->Arm(i), arm->GetMatrix());
        }
        const vehAxle* axles[vlCarModelType::kAxles] = {m_sim->GetFrontAxle(), m_sim->GetBackAxle()};
        for (int i = 0; i < vlCarModelType::kAxles; ++i)
            if (axles[i])
                DrawPart(m_type->Axle(i), axles[i]->GetMatrix());
    }
    // The engine shows at levels 0 and 1 for every car, unlike the links above.
    if (const vehEngine* engine = m_lod <= 1 ? m_sim->GetEngine() : nullptr)
        DrawPart(m_type->Engine(), engine->GetOutputMatrix());
}

// Brightness is steered through the ambient colour and the lighting switch, so the order of groups
// and state changes belongs together: moving a group changes how it is lit or blended.
void vlCarModel::DrawLightGeometry()
{
    using Group = vlCarModelType::LightGroup;
    const gfxRenderStateRecord saved = gfxState();
    const Matrix34&            car = CarMatrix();
    const auto drawGroup = [&](Group group, const Matrix34* frames) {
        const std::vector<vlCarModelType::LightPart>& parts = m_type->Lights(group);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Matrix34 world;
            // The part's place in car space comes first, then the car's matrix takes it into the
            // world.
            world.Product(frames ? frames[i] : parts[i].at, car);
            DrawPart(parts[i].model, world);
        }
    };
    // The police lights: the one the flash is at shines unlit.
    const std::vector<vlCarModelType::LightPart>& copLights = m_type->Lights(vlCarModelType::kCopLights);
    for (std::size_t i = 0; i < copLights.size(); ++i) {
        // At phase 1.2 light 1 is 0.2 away and shines, while lights 0 and 2 are 1.2 and 0.8 away
        // and stay lit normally. At exactly 0.5 neither neighbour shines.
        gfxSetLighting(!(copLightsOn && std::fabs(static_cast<float>(i) - copLightPhase) < kCopFlashWidth));
        Matrix34 world;
        world.Product(copLights[i].at, car);
        DrawPart(copLights[i].model, world);
    }
    gfxSetLighting(true);
    // While the police lights run, the shells and the rear police lights get full ambient light;
    // otherwise they keep the scene's.
    if (copLightsOn)
        gfxSetAmbient(kWhite);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    // Shells are placed by copLightMatrices, so their number is held to the array's size as well
    // as the type's.
    const std::size_t shells = std::min(m_type->Lights(vlCarModelType::kCopShells).size(), std::size(copLightMatrices));
    for (std::size_t i = 0; i < shells; ++i) {
        Matrix34 world;
        world.Product(copLightMatrices[i], car);
        DrawPart(m_type->Lights(vlCarModelType::kCopShells)[i].model, world);
    }
    gfxSetBlendMode(gfxBlendAdd, 0);
    drawGroup(vlCarModelType::kRearCopLights, nullptr);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetAmbient(PackColorARGB(kLampLight));
    drawGroup(vlCarModelType::kHeadlights, nullptr);
    // Any brake input other than 0 counts as fully on. From dark the value goes 0.65, 0.8775,
    // 0.957 over three draws, and it fades out the same way.
    m_brakeLights += ((m_sim->brake != 0.0f ? 1.0f : 0.0f) - m_brakeLights) * kBrakeLightFollow;
    const float lit = m_brakeLights;
    // Scales between the lamps' grey and white: unlit gives 0.75, half lit 0.875 and fully lit 1.
    const float rear[4] = {kLampLight[0] + (1.0f - kLampLight[0]) * lit, kLampLight[1] + (1.0f - kLampLight[1]) * lit,
                           kLampLight[2] + (1.0f - kLampLight[2]) * lit, 1.0f};
    gfxSetAmbient(PackColorARGB(rear));
    drawGroup(vlCarModelType::kTaillights, nullptr);
    drawGroup(vlCarModelType::kBrakeLights, nullptr);
    gfxSetAmbient(kWhite);
    drawGroup(vlCarModelType::kReverseLights, nullptr);
    gfxSetAmbient(saved.ambient);
    gfxSetLighting(saved.lighting);
    gfxSetAlphaBlend(saved.alphaBlend);
    gfxSetBlendMode(saved.blendMode, saved.blendValue);
}

// Returns the new heat and leaves storing it to the caller. Braking at speed 10 or below still
// cools: at 8 with the brake on, 0.5 becomes 0.4988. The ends are held at 0 and 1.
float vlCarModel::NextBrakeHeat(float heat, float brake, float speed)
{
    if (brake != 0.0f && speed > kBrakeHeatSpeed)
        return std::min(heat + brake * kHeatPerBrake, 1.0f);
    return std::max(heat - (speed > kSlowCoolSpeed ? kSlowCooling : kFastCooling), 0.0f);
}

// Overwrites the device's lights from slot 0 up and returns how many. When the result is above 0,
// the caller has to call RestoreSceneLights after drawing.
int vlCarModel::LightReflectionFromCity() const
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    if (!city)
        return 0;
    const vlCityLight* nearest[kReflectionLights] = {};
    city->FindNearestLights(GetPosition(), nearest, kReflectionLights);
    int lit = 0;
    // Stops at the first empty slot, so the count is also the number of lights in unbroken order
    // from 0.
    for (; lit < kReflectionLights && nearest[lit]; ++lit) {
        gfxLight light;
        light.type = D3DLIGHT_POINT;
        light.diffuse = {nearest[lit]->colour[0], nearest[lit]->colour[1], nearest[lit]->colour[2], 1.0f};
        light.position = {nearest[lit]->position.x, nearest[lit]->position.y, nearest[lit]->position.z};
        light.range = kReflectionLightReach;
        light.attenuation0 = 1.0f;
        gfxSetLight(lit, light);
        gfxEnableLight(lit, true);
    }
    return lit;
}

// Puts fixed contents back, the default light in slot 0 and a black one in slot 1, and takes only
// the on/off bits from the saved mask: a mask of 1 leaves light 0 on and light 1 off.
void vlCarModel::RestoreSceneLights(unsigned enabled)
{
    gfxSetLight(0, gfxDefaultLight());
    gfxLight dark;
    dark.diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
    dark.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
    gfxSetLight(1, dark);
    for (int i = 0; i < kReflectionLights; ++i)
        gfxEnableLight(i, (enabled & (1u << i)) != 0);
}

// Black without a city, so the reflection's ambient is then black and the discs show only their
// heat.
Vector3 vlCarModel::LightAtCar() const
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    return city ? city->GetLightColor(GetPosition(), kLightsAtCar) : Vector3{0.0f, 0.0f, 0.0f};
}

// The wheel as the simulation places it, but with its upward travel held to the limit for its end
// of the car. Hubs use it as it is; WheelPlacement adds the spin.
Matrix34 vlCarModel::UnspunWheel(int wheel) const
{
    const vehWheel& simWheel = m_sim->GetWheel(wheel);
    Matrix34        placed = simWheel.GetMatrix();
    // The car's front is towards negative z, so a pivot below 0 belongs to a front wheel.
    const float     limit = simWheel.GetPivot().z < 0.0f ? SuspensionLimitFront : SuspensionLimitRear;
    const float     overshoot = limit - simWheel.GetCompression();
    // With a limit of 0.1 and a compression of 0.15 the overshoot is -0.05, which moves the wheel
    // 0.05 down its own up axis. A limit of 0 leaves the wheel alone.
    if (limit > 0.0f && overshoot < 0.0f)
        placed.d.AddScaled(placed.b, overshoot);
    return placed;
}

Matrix34 vlCarModel::WheelPlacement(int wheel, int level) const
{
    Matrix34 placed = UnspunWheel(wheel);
    if (level <= kLastSpinLevel) {
        // Copied first, because the rotation changes the matrix this axis comes from.
        const Vector3 axle = placed.a;
        placed.RotateUnitAxis(axle, m_sim->GetWheel(wheel).GetRollAngle());
    }
    // The wheel models are made for the left side.
    if (m_sim->GetNumWheels() == 4 && wheel % 2 == 1) {
        // This up axis has already been spun, but it is still square to the axle, so a half turn
        // about it just reverses the other two axes and the wheel's outer face points to the other
        // side.
        const Vector3 up = placed.b;
        placed.RotateUnitAxis(up, std::numbers::pi_v<float>);
    }
    return placed;
}

// Levels above 2 draw no wheels. A wheel without a model at this level also loses its hub and
// disc.
void vlCarModel::DrawWheels()
{
    if (m_lod > kLastWheelLevel)
        return;
    const int wheels = std::min(m_sim->GetNumWheels(), static_cast<int>(vlCarModelType::kWheels));
    for (int wheel = 0; wheel < wheels; ++wheel) {
        gfxModel* part = m_type->Wheel(wheel, m_lod);
        if (!part)
            continue;
        // The hub takes the unspun placement, so it follows the suspension without rolling with
        // the wheel.
        if (m_lod == 0)
            DrawPart(m_type->Hub(wheel), UnspunWheel(wheel));
        const Matrix34 placed = WheelPlacement(wheel, m_lod);
        if (gfxModel* disc = m_lod == 0 ? m_type->BrakeDisc(wheel) : nullptr) {
            const D3DCOLOR ambient = gfxState().ambient;
            // The glow is given as ambient light, which is put back at once so that it does not
            // tint the wheel drawn next.
            gfxSetAmbient(DiscGlow(LightAtCar(), m_brakeHeat));
            DrawPart(disc, placed);
            gfxSetAmbient(ambient);
        }
        DrawPart(part, placed);
    }
}

// One reflection bracket covers all the panels; a panel without a model for its state or level is
// skipped.
void vlCarModel::DrawPanels()
{
    BeginEnvMap();
    for (int panel = 0; panel < vlCarModelType::kPanels; ++panel) {
        gfxModel* part = m_type->GetPanelModel(panel, m_lod);
        if (!part)
            continue;
        DrawPart(part, PanelPlacement(panel));
    }
    EndEnvMap();
}

Matrix34 vlCarModel::PanelPlacement(int panel) const
{
    Matrix34 placed = m_type->PanelMatrix(panel, CarMatrix());
    // An intact lid ignores the angle. Otherwise it turns about the panel's own side axis: 45
    // degrees give about -0.785 radians.
    if (panel == kTrunkPanel && m_type->PanelState(panel) != vlCarModelType::kIntact) {
        const Vector3 hinge = placed.a;
        placed.RotateUnitAxis(hinge, -m_trunkAngle * kRadiansPerDegree);
    }
    return placed;
}

// The saved states live in members, so these brackets cannot be nested: a second begin would
// overwrite what the first one saved. Each begin needs its EndEnvMap.
void vlCarModel::BeginEnvMap()
{
    const gfxRenderStateRecord& state = gfxState();
    m_savedAlphaBlend = state.alphaBlend;
    m_savedZWrite = state.zWrite;
    m_savedBlendMode = state.blendMode;
    m_savedBlendValue = state.blendValue;
    gfxSetZWrite(true);
    vlSpotlight::BeginProjection(vlSpotlight::kModeCar);
    gfxBeginCubeMapReflection(true);
}

// Closes in reverse order, the reflection before the spotlight projection, and then restores the
// states, so changes made by either do not last.
void vlCarModel::EndEnvMap()
{
    gfxEndCubeMapReflection();
    vlSpotlight::EndProjection();
    gfxSetAlphaBlend(m_savedAlphaBlend);
    gfxSetZWrite(m_savedZWrite);
    gfxSetBlendMode(m_savedBlendMode, m_savedBlendValue);
}
