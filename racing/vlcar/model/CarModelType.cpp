/*
 * Loads the models, locators, colours and textures that cars of one kind share, and keeps the
 * state of their body panels. Load runs once and fills the object part by part, giving a missing
 * detail level another reference to a neighbouring one, and registers the painted models last.
 * Since each filled slot holds its own reference, the destructor can release slot by slot without
 * looking for duplicates. Panel states are set by one group of methods and acted on by
 * UpdatePanel, which launches a knocked-off panel as a flying body or lands it again. The car
 * models drawn through the type are only pointed to, so they have to be removed before they are
 * destroyed.
 */
#include "racing/vlcar/model/CarModelType.h"

#include "racing/vlcar/model/CarModel.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

// The panels' name parts, by index: the front bumper, the left and right front fenders, the
// hood, the left and right middle and rear panels, the rear bumper, the trunk and the roof.
constexpr const char* kPanelParts[vlCarModelType::kPanels] = {
    "bmp_frt", "lft_frt", "rgt_frt", "hd", "lft_mid", "rgt_mid", "lft_bck", "rgt_bck", "bmp_bck", "tnk", "top"};
// Knocked off when the car explodes; these and the rear bumper fly off when they have a
// physics form.
constexpr int kFlyingPanels = 4, kRearBumper = 8;
// The panels with a physics form: all but the rear bumper and the roof.
constexpr bool kHasArchetype[vlCarModelType::kPanels] = {true, true, true, true, true, true,
                                                         true, true, false, true, false};
// A knocked-off panel leaves from a little outside its place on the car, thrown outwards and up,
// carried partly by the car, spinning.
constexpr float kLaunchSpread = 1.5f, kLaunchSpeed = 6.0f, kLaunchLift = 0.5f, kCarsShare = 0.6f;
// Spin is the full width of the range about zero, so each axis gets between -2.5 and 2.5; kDegrees
// turns degrees into radians.
constexpr float kLaunchSpin = 5.0f, kDegrees = 0.01745f, kMinSideTorque = 2.0f, kMaxSideTorque = 5.0f;
constexpr int   kArchetypeCapacity = 400;

// Uniform in [lo, hi) from the shared generator: a flying panel is a body in the level, so its
// throw draws from the stream that a replay reseeds, never from the effects' own.
float SharedRange(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(coreRand()) / 32768.0f; }

// The model named by the format, or null; a name too long for the buffer is cut.
gfxModel* LoadModel(const char* folder, const char* format, ...) CORE_PRINTF_FORMAT(2, 3);
gfxModel* LoadModel(const char* folder, const char* format, ...)
{
    char    name[128];
    va_list args;
    va_start(args, format);
    // The reference returned belongs to the caller, who keeps it in a slot that the destructor
    // releases or hands it to FirstMaterialColour.
    std::vsnprintf(name, sizeof name, format, args);
    va_end(args);
    return gfxModel::GetFrom(folder, name);
}

// The first material colour of a model, which then is released; white without one.
Vector4 FirstMaterialColour(gfxModel* model)
{
    // Each pointer on the way to the material is tested, so a model without packets, shaders or a
    // material leaves the colour white.
    Vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    if (model && model->packetListCount > 0 && model->shaders && model->shaders[0] && model->shaders[0]->material) {
        const D3DCOLORVALUE& diffuse = model->shaders[0]->material->Diffuse;
        colour.Set(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    }
    // The caller's reference ends here, so the model must not be used after the call; the colour
    // has been copied out by now.
    gfxModel::Release(model);
    return colour;
}

// Another reference to a model kept twice.
gfxModel* Share(gfxModel* model)
{
    // Every slot that holds the model must count as one reference, or the destructor would release
    // it more often than it was taken.
    if (model)
        ++model->refCount;
    return model;
}

// Each missing level takes its coarser neighbour's model, then its finer one's.
void FillLevels(gfxModel* (&levels)[vlCarModelType::kLevels])
{
    // Going from coarse to fine lets one model spread over several gaps. With only levels 1 and 3
    // loaded, level 2 takes 3 and level 0 takes 1.
    for (int level = vlCarModelType::kLevels - 2; level >= 0; --level)
        if (!levels[level])
            levels[level] = Share(levels[level + 1]);
    // This pass matters only when the coarsest levels are missing: with level 0 alone, level 1
    // takes it, then level 2 takes it from level 1, and so on. If nothing was loaded, all levels
    // stay null.
    for (int level = 1; level < vlCarModelType::kLevels; ++level)
        if (!levels[level])
            levels[level] = Share(levels[level - 1]);
}

// The physics form of a panel, "<car>_pnl_<part>_dmg"; the registry is made when there is none.
phArchetype* LoadArchetype(const char* car, const char* part)
{
    if (!phArchetypeMgr::Instance)
        phArchetypeMgr::Create(kArchetypeCapacity);
    char name[128];
    std::snprintf(name, sizeof name, "%s_pnl_%s_dmg", car, part);
    // Null when the registry could not be made; UpdatePanel then leaves the panel where it is, as
    // it launches only panels with an archetype.
    return phArchetypeMgr::Instance ? phArchetypeMgr::Instance->GetArchetype(name, true, nullptr, phArchetype::kPhys)
                                    : nullptr;
}

// While a car loads, the model loader draws the materials named "..._dmg" (the scratches and
// dents painted over a car) after the car's other materials, so that they lie on the paint; the
// loader's earlier setting is put back afterwards.
class DamageMaterialsDrawnLast {
public:
    // The suffix is a global of the model loader, so it holds for every model loaded while this
    // object lives.
    DamageMaterialsDrawnLast() : m_previous(gfxModelDrawLastSuffix) { gfxModelDrawLastSuffix = "_dmg"; }
    ~DamageMaterialsDrawnLast() { gfxModelDrawLastSuffix = m_previous; }
    // A copy would put the earlier setting back a second time, perhaps after someone else had
    // changed it.
    DamageMaterialsDrawnLast(const DamageMaterialsDrawnLast&) = delete;
    DamageMaterialsDrawnLast& operator=(const DamageMaterialsDrawnLast&) = delete;

private:
    const char* m_previous;
};

} // namespace

std::string vlCarModelType::Key(const char* car, bool damage, bool high)
{
    // The car "vp_pariscop" in high detail with damage gives "vp_pariscop_high_dmg", and without
    // either "vp_pariscop_nodmg".
    return std::string(car) + (high ? "_high" : "") + (damage ? "_dmg" : "_nodmg");
}

// The visitor is also called for empty slots, with null, and once for each slot of a shared model,
// so it must cope with both. Registering and painting both walk this same set; a new kind of
// painted model belongs here.
template <typename Visit> void vlCarModelType::ForEachPaintedModel(Visit visit) const
{
    visit(m_onePiece);
    for (gfxModel* body : m_bodies)
        visit(body);
    for (const vlCarPanel& panel : m_panels)
        for (const vlCarPanel::Models& models : panel.models) {
            visit(models.medium);
            visit(models.high);
        }
}

void vlCarModelType::ApplyPaint(int variant)
{
    if (m_paint.TextureCount() == 0)
        return;
    // The variant must be selected before the walk, since WriteInto is given only the model.
    m_paint.Select(variant);
    ForEachPaintedModel([this](gfxModel* model) { m_paint.WriteInto(model); });
}

vlCarModelType::~vlCarModelType()
{
    // The paint is undone first, while the models it was written into still exist.
    RestorePaint();
    gfxModel::Release(m_onePiece);
    for (int level = 0; level < kLevels; ++level) {
        gfxModel::Release(m_bodies[level]);
        for (auto& wheel : m_wheels)
            gfxModel::Release(wheel[level]);
    }
    for (int slot = 0; slot < kWheels; ++slot) {
        gfxModel::Release(m_hubs[slot]);
        gfxModel::Release(m_discs[slot]);
    }
    for (int i = 0; i < kSuspensionLinks; ++i) {
        gfxModel::Release(m_shocks[i]);
        gfxModel::Release(m_arms[i]);
    }
    for (gfxModel* model : {m_axles[0], m_axles[1], m_drivers[0], m_drivers[1], m_engine})
        gfxModel::Release(model);
    gfxModel::Release(m_groundShadow);
    gfxModel::Release(m_missile);
    // Parts are stored by value and have no releasing of their own, so each part's model is let go
    // here.
    for (const std::vector<LightPart>& group : m_lights)
        for (const LightPart& part : group)
            gfxModel::Release(part.model);
    for (gfxTexture* texture : m_glowTextures)
        if (texture)
            gfxReleaseTexture(texture);
    // The index serves as feather row, piston kind and side in turn; there are two of each.
    for (int i = 0; i < 2; ++i) {
        gfxModel::Release(m_feathers.featherParts[i]);
        gfxModel::Release(m_feathers.pistonParts[i]);
        for (gfxModel* flap : m_feathers.flapParts[i])
            gfxModel::Release(flap);
    }
}

void vlCarModelType::Load(const char* folder, const char* car, bool damage, bool high, bool onePiece)
{
    if (m_loaded)
        return;
    // Set before anything is loaded, so a second call does nothing, even with other arguments.
    // Loading twice would overwrite held references and append the lights and glows again.
    m_loaded = true;
    m_name = Key(car, damage, high);
    // Must stay alive until the last model is loaded; the loader's setting returns when Load ends.
    const DamageMaterialsDrawnLast damageLast;
    LoadBodies(folder, car, high, onePiece);
    LoadWheels(folder, car, high);
    LoadMechanics(folder, car, high);
    // Only a high-detail car has separate panels. Otherwise their slots stay null and
    // GetPanelModel returns null.
    if (high)
        LoadPanels(folder, car, damage, high);
    LoadEffectParts(folder, car);
    LoadLights(folder, car);
    LoadGlows(car);
    LoadFeathers(folder, car);
    // Comes last because it needs the body and panel slots filled, shared ones included.
    ForEachPaintedModel([this](const gfxModel* model) { m_paint.Register(model); });
}

void vlCarModelType::LoadBodies(const char* folder, const char* car, bool high, bool onePiece)
{
    // Level 0 is the finest and level 3 the coarsest; the two coarse bodies are tried for every
    // car.
    m_bodies[3] = LoadModel(folder, "%s_body_vl", car);
    m_bodies[2] = LoadModel(folder, "%s_body_l", car);
    if (high) {
        m_bodies[1] = LoadModel(folder, "%s_body_m", car);
        m_bodies[0] = LoadModel(folder, "%s_body_h", car);
    } else if (onePiece) {
        // Kept apart from the levels. Levels 1 and 0 are not loaded in this case, so FillLevels
        // gives them the coarser body.
        m_onePiece = LoadModel(folder, "%s_body_one_m", car);
    } else {
        m_bodies[1] = LoadModel(folder, "%s_body_m", car);
    }
    FillLevels(m_bodies);
}

void vlCarModelType::LoadWheels(const char* folder, const char* car, bool high)
{
    // The count is used only to tell a two-wheeler, whose two wheels each have models of their
    // own.
    const int pivots = CountPivots(car, "whl", 6);
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        // Files are numbered by wheel but slots by m_wheelCount, which grows only when a wheel is
        // found. The slots in use therefore have no gaps, and the count never runs ahead of the
        // loop.
        gfxModel* (&slot)[kLevels] = m_wheels[m_wheelCount];
        // A pair's right wheel reuses its left wheel's models, except on a two-wheeler.
        if (m_wheelCount % 2 == 1 && pivots != 2) {
            // With four wheels, wheel 0 is loaded and wheel 1 shares it, then wheel 2 is loaded
            // and wheel 3 shares that. Wheels 4 and 5 find no models and leave the count at 4.
            for (int level = 0; level < kLevels; ++level)
                slot[level] = Share(m_wheels[m_wheelCount - 1][level]);
            m_discs[m_wheelCount] = Share(m_discs[m_wheelCount - 1]);
        } else {
            slot[2] = LoadModel(folder, "%s_whl%d_l", car, wheel);
            slot[1] = LoadModel(folder, "%s_whl%d_m", car, wheel);
            // A low-detail car loads the fine wheel only when both coarser ones are missing, so
            // that it still has a wheel to draw.
            if (high || (!slot[1] && !slot[2]))
                slot[0] = LoadModel(folder, "%s_whl%d_h", car, wheel);
            m_discs[m_wheelCount] = LoadModel(folder, "%s_brakedisc%d_h", car, wheel);
        }
        // Hubs are loaded for each wheel, right ones too, unlike the wheels and discs.
        m_hubs[m_wheelCount] = LoadModel(folder, "%s_hub%d_h", car, wheel);
        if (!slot[0] && !slot[1] && !slot[2]) {
            // No wheel here: the slot stays free for the next one.
            gfxModel::Release(m_discs[m_wheelCount]);
            gfxModel::Release(m_hubs[m_wheelCount]);
            // Cleared because the next wheel reuses the slot, and the destructor would otherwise
            // release the same pointers again.
            m_discs[m_wheelCount] = m_hubs[m_wheelCount] = nullptr;
            continue;
        }
        FillLevels(slot);
        ++m_wheelCount;
    }
}

void vlCarModelType::LoadMechanics(const char* folder, const char* car, bool high)
{
    for (int i = 0; i < kSuspensionLinks; ++i) {
        m_shocks[i] = LoadModel(folder, "%s_shock%d_h", car, i);
        m_arms[i] = LoadModel(folder, "%s_arm%d_h", car, i);
    }
    for (int i = 0; i < kAxles; ++i)
        m_axles[i] = LoadModel(folder, "%s_axle%d_h", car, i);
    // Index 0 is the fine driver and index 1 the medium one. The fine one is loaded for a
    // low-detail car only in place of a missing medium one, and neither is copied into the other's
    // slot.
    m_drivers[1] = LoadModel(folder, "%s_driver_m", car);
    if (high || !m_drivers[1])
        m_drivers[0] = LoadModel(folder, "%s_driver_h", car);
    m_engine = LoadModel(folder, "%s_engine_h", car);
}

void vlCarModelType::LoadPanels(const char* folder, const char* car, bool damage, bool high)
{
    for (int panel = 0; panel < kPanels; ++panel) {
        const char*  part = kPanelParts[panel];
        vlCarPanel&  target = m_panels[panel];
        vlCarPanel::Models& intact = target.models[0];
        vlCarPanel::Models& damaged = target.models[1];
        char         pivot[32];
        std::snprintf(pivot, sizeof pivot, "pnl_%s_udmg", part);
        GetPivot(target.pivot, car, pivot);
        intact.medium = LoadModel(folder, "%s_pnl_%s_udmg_m", car, part);
        if (high || !intact.medium)
            intact.high = LoadModel(folder, "%s_pnl_%s_udmg_h", car, part);
        // With damage the second set has models of its own. Without it the second set shares the
        // intact ones, so a panel marked damaged still draws, looking whole.
        if (damage) {
            damaged.medium = LoadModel(folder, "%s_pnl_%s_dmg_m", car, part);
            if (high || !damaged.medium)
                damaged.high = LoadModel(folder, "%s_pnl_%s_dmg_h", car, part);
            // A panel the car does not have has no physics form to look for either.
            if (kHasArchetype[panel] && (intact.medium || intact.high || damaged.medium || damaged.high))
                target.SetArchetype(LoadArchetype(car, part));
        } else {
            damaged.medium = Share(intact.medium);
            damaged.high = Share(intact.high);
        }
        // Afterwards each set has both details or neither: a panel with only a high model uses it
        // for medium too, and the other way round.
        for (vlCarPanel::Models& models : target.models) {
            if (!models.medium)
                models.medium = Share(models.high);
            if (!models.high)
                models.high = Share(models.medium);
        }
    }
}

void vlCarModelType::LoadEffectParts(const char* folder, const char* car)
{
    m_groundShadow = LoadModel(folder, "%s_shadow_l", car);
    // The missile is one common model, whatever the car.
    m_missile = gfxModel::GetFrom("model", "rocket");
    for (int side = 0; side < 2; ++side) {
        char     locator[16];
        Matrix34 at;
        std::snprintf(locator, sizeof locator, "enginefire_%d", side);
        // Without the locator the point keeps the value it had before.
        if (GetPivot(at, car, locator))
            m_engineFire[side] = at.d;
    }
}

void vlCarModelType::LoadLights(const char* folder, const char* car)
{
    // Each part's locator "<base><i>" and model "<car>_<model base><i>_h".
    struct Group {
        const char* base;
        const char* modelBase;
        int         most;
    };
    // The rows are indexed by light group, so their order must match the group constants, such as
    // kCopLights and kRearCopLights.
    static constexpr Group kGroups[kLightGroups] = {
        {"hlightgeom", "hlightgeom", 2},     {"tlightgeom", "tlightgeom", 2},
        {"blightgeom", "blightgeom", 2},     {"rlightgeom", "rlightgeom", 2},
        {"coplightgeom", "coplightgeom", 4}, {"coplightshellgeom", "coplightshellgeom", 2},
        {"coplightrear", "coplightreargeom", 8},
    };
    // The police lights face a quarter turn apart; this car's face front, back, back, front.
    constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
    const bool      paris = std::strcmp(car, "vp_pariscop") == 0;
    // Counted in quarter turns: usually 0, 90, 180 and 270 degrees, for this car 0, 180, 180 and
    // 0.
    const float     turns[4] = {0.0f, paris ? 2.0f : 1.0f, 2.0f, paris ? 0.0f : 3.0f};
    for (int group = 0; group < kLightGroups; ++group) {
        for (int i = 0; i < kGroups[group].most; ++i) {
            char locator[32];
            std::snprintf(locator, sizeof locator, "%s%d", kGroups[group].base, i);
            LightPart part;
            // A missing locator is passed over without ending the search, so the list is packed.
            // With locators 0 and 2 only, light 2 becomes entry 1 but keeps the turn of number 2.
            if (!GetPivot(part.at, car, locator))
                continue;
            if (group == kCopLights) {
                // Only the position of the locator is wanted. It is set aside while the matrix is
                // rebuilt as a plain turn about the vertical axis, then put back.
                const Vector3 place = part.at.d;
                part.at.MakeRotateY(turns[i] * kQuarter);
                part.at.d = place;
            } else if (group == kRearCopLights) {
                // The first locator only tells whether the light exists; its placing comes from
                // this second one, or is that of a fresh LightPart when there is none.
                std::snprintf(locator, sizeof locator, "coplightreargeom%d", i);
                if (!GetPivot(part.at, car, locator))
                    part.at = LightPart{}.at;
            }
            part.model = LoadModel(folder, "%s_%s%d_h", car, kGroups[group].modelBase, i);
            // This model is loaded for its colour alone and released inside the call; the one
            // drawn is part.model.
            if (group == kCopLights)
                part.colour = FirstMaterialColour(LoadModel(folder, "%s_coplight%d_h", car, i));
            m_lights[group].push_back(part);
        }
    }
}

void vlCarModelType::LoadGlows(const char* car)
{
    constexpr int kMostHeadlightGlows = 8, kMostTaillights = 2;
    for (int i = 0; i < kMostHeadlightGlows; ++i) {
        char     locator[32];
        Matrix34 at;
        std::snprintf(locator, sizeof locator, "hlightglow%d", i);
        if (!GetPivot(at, car, locator))
            continue;
        // Matrix and colour are added together, so both lists have the same length and order,
        // which DrawLamps needs as it gets them as bare arrays.
        m_headlightGlows.push_back(at);
        m_headlightGlowColours.push_back(FirstMaterialColour(LoadModel("model", "%s_hlightglow%d_l", car, i)));
    }
    for (int i = 0; i < kMostTaillights; ++i) {
        char     locator[32];
        Matrix34 at;
        std::snprintf(locator, sizeof locator, "tlight%d", i);
        if (GetPivot(at, car, locator))
            m_taillightPoints.push_back(at.d);
    }
    static constexpr const char* kGlowTextureNames[kGlowTextures] = {"fx_hlight_glow", "fx_hlight_star",
                                                                      "fx_rearlight_glow"};
    for (int i = 0; i < kGlowTextures; ++i)
        m_glowTextures[i] = gfxGetTexture(kGlowTextureNames[i], true, false);
}

void vlCarModelType::LoadFeathers(const char* folder, const char* car)
{
    // Every locator must be there; the first one missing leaves the car without feathers.
    const auto locate = [car](Matrix34& at, const char* format, auto... args) {
        // Side 1, row 0, feather 2 gives "tfeather_bo2"; side 0, flap 0, upper piston, end 1 gives
        // "airbrake_a0_pistonupper1".
        char locator[48];
        std::snprintf(locator, sizeof locator, format, args...);
        return GetPivot(at, car, locator);
    };
    constexpr char kSide[2] = {'a', 'b'}, kRow[2] = {'o', 'i'};
    static constexpr const char* kPiston[2] = {"upper", "lower"};
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < kFeathersPerRow; ++i)
                if (!locate(m_feathers.feathers[side][row * kFeathersPerRow + i], "tfeather_%c%c%d", kSide[side], kRow[row], i))
                    return;
        for (int flap = 0; flap < kFlaps; ++flap) {
            if (!locate(m_feathers.flaps[side][flap], "airbrake_%c%d", kSide[side], flap))
                return;
            for (int piston = 0; piston < 2; ++piston)
                for (int end = 0; end < 2; ++end)
                    if (!locate(m_feathers.pistons[side][flap][piston][end], "airbrake_%c%d_piston%s%d", kSide[side], flap,
                                kPiston[piston], end))
                        return;
        }
    }
    // Reached only with every locator found, and models are loaded only from here on, so an early
    // return leaves none behind. DrawFeathers relies on the full set of matrices.
    m_hasFeathers = true;
    // One model per row, taken from side a, serves all feathers of that row on both sides;
    // DrawFeathers picks it by the row.
    for (int row = 0; row < 2; ++row)
        m_feathers.featherParts[row] = LoadModel(folder, "%s_tfeather_a%c0_h", car, kRow[row]);
    for (int side = 0; side < 2; ++side)
        for (int flap = 0; flap < kFlaps; ++flap)
            m_feathers.flapParts[side][flap] = LoadModel(folder, "%s_airbrake_%c%d_h", car, kSide[side], flap);
    // Likewise two piston models serve every flap: the upper from flap a0 and the lower from flap
    // b0.
    m_feathers.pistonParts[0] = LoadModel(folder, "%s_airbrake_a0_pistonupper0_h", car);
    m_feathers.pistonParts[1] = LoadModel(folder, "%s_airbrake_b0_pistonlower0_h", car);
}

gfxModel* vlCarModelType::Body(int level) const { return Valid(level, kLevels) ? m_bodies[level] : nullptr; }

gfxModel* vlCarModelType::Wheel(int slot, int level) const
{
    // The slot is the packed one from LoadWheels, not the number in the model's name. Null for an
    // index out of range.
    return Valid(slot, kWheels) && Valid(level, kLevels) ? m_wheels[slot][level] : nullptr;
}

gfxModel* vlCarModelType::GetPanelModel(int panel, int level) const
{
    if (!Valid(panel, kPanels))
        return nullptr;
    // A knocked-off panel uses the damaged set as well; any level but 0 gives the medium model.
    const vlCarPanel::Models& models = m_panels[panel].models[m_panelStates[panel] == kIntact ? 0 : 1];
    return level == 0 ? models.high : models.medium;
}

void vlCarModelType::SetPanelState(int panel, std::int32_t state)
{
    // Only records the state; the panel is launched or landed at the next UpdatePanel. Anything
    // out of range is ignored.
    if (Valid(panel, kPanels) && state >= kIntact && state <= kKnockedOff)
        m_panelStates[panel] = state;
}

void vlCarModelType::SetAllPanelsDamaged()
{
    // Stays set until RepairPanels.
    m_exploded = true;
    // Panels 0 to 3, the front bumper, front fenders and hood, are knocked off; the rest stay on
    // the car with their damaged models.
    for (int panel = 0; panel < kPanels; ++panel)
        m_panelStates[panel] = panel < kFlyingPanels ? kKnockedOff : kDamaged;
}

Matrix34 vlCarModelType::PanelMatrix(int panel, const Matrix34& car) const
{
    const vlCarPanel& target = Panel(panel);
    // A flying panel has its own matrix in the world and no longer follows the car.
    if (target.Flying())
        return target.FlightMatrix();
    Matrix34 placed;
    placed.Product(target.pivot, car);
    return placed;
}

void vlCarModelType::UpdatePanel(int panel, const Matrix34& car, const Vector3& velocity)
{
    if (!Valid(panel, kPanels))
        return;
    vlCarPanel& target = m_panels[panel];
    if (m_panelStates[panel] != kKnockedOff) {
        // Any state but knocked off ends a flight, so a panel that is set back returns to its
        // place on the car.
        target.Land();
        return;
    }
    const bool flies = panel < kFlyingPanels || panel == kRearBumper;
    // A panel already in flight must not be launched again, since this runs on with the state
    // still knocked off.
    if (!flies || target.Flying() || !target.Archetype())
        return;
    Matrix34 local = target.pivot;
    // Only sideways and lengthwise: a pivot at (0.8, 0.3, -1.6) starts from (1.2, 0.3, -2.4), at
    // its old height.
    local.d.x *= kLaunchSpread;
    local.d.z *= kLaunchSpread;
    Matrix34 start;
    start.Product(local, car);
    const Vector3& p = target.pivot.d;
    Vector3        launch;
    // The throw follows the pivot's own offset from the car's origin, so panels further out leave
    // faster. The pivot (0.8, 0.3, -1.6) gives (4.8, 4.8, -9.6), turned by the car but not moved
    // by its position.
    car.Transform3x3(Vector3{p.x, p.y + kLaunchLift, p.z} * kLaunchSpeed, launch);
    const float   halfSpin = kLaunchSpin / 2.0f;
    // Braces fix the order of the draws from left to right. Three for the spin, three for the turn
    // and one for the torque come from the shared stream, and changing their number or order
    // changes everything drawn after them.
    const Vector3 spin{SharedRange(-halfSpin, halfSpin), SharedRange(-halfSpin, halfSpin), SharedRange(-halfSpin, halfSpin)};
    const Vector3 turn{SharedRange(0.0f, 360.0f) * kDegrees, SharedRange(0.0f, 360.0f) * kDegrees,
                       SharedRange(0.0f, 360.0f) * kDegrees};
    // Three fifths of the car's velocity is added: at 20 metres per second the panel carries 12 of
    // them.
    target.Launch(start, launch + velocity * kCarsShare, spin, turn, SharedRange(kMinSideTorque, kMaxSideTorque));
}

void vlCarModelType::RepairPanels()
{
    for (int panel = 0; panel < kPanels; ++panel) {
        m_panelStates[panel] = kIntact;
        // Landing here puts flying panels back at once, without waiting for the next UpdatePanel.
        m_panels[panel].Land();
        m_panels[panel].health = vlCarPanel::kStartHealth;
    }
    m_exploded = false;
}

void vlCarModelType::AddModel(vlCarModel& model)
{
    // A model added twice is kept once, or Draw would draw it twice in a pass.
    if (std::find(m_models.begin(), m_models.end(), &model) == m_models.end())
        m_models.push_back(&model);
}

void vlCarModelType::RemoveModel(const vlCarModel& model)
{
    // Does nothing for a model that is not in the list.
    std::erase(m_models, &model);
}

void vlCarModelType::Draw(int pass)
{
    // Models are drawn in the order they were added; their Draw must not add or remove models,
    // which would upset this walk.
    for (vlCarModel* model : m_models)
        model->Draw(pass);
}
