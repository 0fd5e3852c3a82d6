/*
 * Animates and draws a motorcycle's rider and turns collisions into flinches, limb movements or an
 * ejection. Init loads the model, skins, skeleton and clips, and only a full load clears the
 * drawn-by-car flag that keeps Draw from running. Impact and Eject don't pose the bones
 * themselves: they record a pending state or a one-shot, and a running one-shot makes Impact leave
 * further hits without a new reaction. Since the model is shared between riders, the skin pointers
 * in its shaders are swapped around each draw, while the character holds its own references to the
 * textures.
 */
#include "racing/vlcar/rider/Character.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/texture/PaletteVariant.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/vehicle/driver/Controls.h"

namespace {

// The slots' clip names after the model name, base poses 0 to 15 then one-shots 0 to 35; a
// name given twice shares its clip, played mirrored in one of its uses.
const char* const kSlotNames[vlCharacter::kSlots] = {
    "steer_stop", "steer_slow", "steer_med", "steer_fast", "steer_duck", "steer_brake", "steer_wheelie",
    "steer_burnout", "steer_lookright", "steer_lookright", "steer_reverse", "steer_forward", "steer_right",
    "steer_right", "steer_brake", "air_roll",
    "reverse", "idle_leanback", "idle_turnright", "idle_turnright", "idle_flipoff", "reset", "shift", "brake",
    "handbrake", "impact_armright", "impact_armright", "impact_legflail", "eject_over", "eject_front", "eject_back",
    "eject_right", "eject_left", "fly_over", "fly_front", "fly_back", "fly_right", "fly_right", "impact_over",
    "impact_front", "impact_back", "impact_right", "impact_right", "finish_over", "finish_front", "finish_back",
    "finish_right", "finish_right", "crash_flying", "crash_twitch", "crash_cringe", "crash_situp",
};

constexpr int kModelFlags = 274;
// An index among the one-shots, not a slot: 5 is slot 16 + 5 = 21, "reset".
constexpr int kResetOneShot = 5;

// A colour variant of the rider's skin. While resources are looked up by name the variants are
// the palettes listed there, drawn over the skin's own image: a name without a palette entry is
// no variant, and a texture file or a remembered texture of a listed name does not stand in for
// its palette. Otherwise the variants are textures of their own.
gfxTexture* LoadVariant(const char* name)
{
    if (!datResourceIndex::AnyLoaded())
        return gfxGetTexture(name, true, true);
    if (!datResourceIndex::Find(name, datFourCC('P', 'A', 'L', '0')))
        return nullptr;
    // The index is searched with the name as given, but the palette is fetched by its normalised
    // form.
    char key[80];
    gfxNormaliseTextureName(key, sizeof key, name);
    return gfxGetPaletteVariant(key, true);
}

} // namespace

bool vlCharacterInst::OnImpact(phImpactList& impacts, phInst* other) { return m_owner.Impact(impacts, other); }

int vlCharacter::UpdatesPerFrame() { return gfxPresentation().interval == 1 ? 6 : 3; }

vlCharacter::vlCharacter()
{
    m_ragdollRoot.Identity();
    // No clips are loaded yet, so this first Reset starts no one-shot. It reads m_slots, which
    // must therefore be null by now.
    vlCharacter::Reset();
}

vlCharacter::~vlCharacter()
{
    RestoreSkin();
    StopRagdoll();
    if (crRagdollType* type = RagdollType())
        type->Release();
    for (crAnimation*& slot : m_slots)
        if (slot) {
            // Slots that share a clip hold one reference each, so releasing it once per slot
            // balances the count.
            slot->Release();
            slot = nullptr;
        }
    delete m_wipeouts;
    delete m_inst;
    // The skeleton was initialised over the skeleton data, so it goes before the data is released.
    delete m_skeleton;
    if (m_skeletonData)
        m_skeletonData->Release();
    FreeSkins();
    gfxModel::Release(m_model);
}

void vlCharacter::Init(vlCarSim& sim, const vehControls* controls, const char* name, const char* model, bool player)
{
    vehDriver::Init(sim, name);
    // A null model or a skeleton that doesn't fit ends Init early. Whatever was created by then
    // stays with the object for the destructor to free, and Draw tests both the model and the
    // skeleton before using them.
    m_sim = &sim;
    m_controls = controls;
    std::snprintf(m_modelName, sizeof m_modelName, "%s", model);
    char modelName[32];
    std::snprintf(modelName, sizeof modelName, "%s_h", model);
    m_model = gfxModel::Get(modelName, 0, kModelFlags);
    LoadSkins(name, player);
    if (!m_model)
        return;
    m_inst = new vlCharacterInst(*this);
    m_skeletonData = crSkeletonData::Create(model);
    m_skeleton = new crSkeleton(kBones, false);
    if (!m_skeletonData || !m_skeleton->Init(m_skeletonData, &GetWorldMatrix())) {
        coreWarningf("vlCharacter::Init(): the skeleton %s has no room in %d bones", model, kBones);
        delete m_skeleton;
        m_skeleton = nullptr;
        return;
    }
    // Three values for each bone and three more: 20 bones give 63. LoadAnimations demands at least
    // as many channels of a clip, so a clip can fill these frames.
    const int values = 3 * (m_skeletonData->boneCount + 1);
    for (crFrame* frame : {&m_base, &m_pendingPose, &m_shot, &m_next})
        frame->Init(values);
    LoadAnimations(model);
    m_wipeouts = new vlSoundFx;
    m_wipeouts->SetNumSounds(3);
    for (const char* sound : {"wipeout:wipeout_01", "wipeout:wipeout_02", "wipeout:wipeout_03"})
        m_wipeouts->AddSound(sound);
    m_wipeouts->SetVolume(1.0f);
    SetFlags(GetFlags() & ~kDrawnByCar);
    SetUpRagdollType(model);
    // Runs again now that the clips are loaded and the flag is cleared; both are needed for the
    // "reset" one-shot to start.
    Reset();
}

void vlCharacter::LoadAnimations(const char* model)
{
    char name[96];
    for (int slot = 0; slot < kSlots; ++slot) {
        std::snprintf(name, sizeof name, "%s_%s", model, kSlotNames[slot]);
        // A name listed twice shares the first slot's clip.
        for (int earlier = 0; earlier < slot && !m_slots[slot]; ++earlier)
            if (std::strcmp(kSlotNames[earlier], kSlotNames[slot]) == 0 && m_slots[earlier]) {
                // For example, slot 14 takes the "steer_brake" clip of slot 5. If the earlier slot
                // is empty because its clip failed, this slot tries to load the clip itself.
                m_slots[slot] = m_slots[earlier];
                ++m_slots[slot]->refCount;
            }
        if (!m_slots[slot])
            m_slots[slot] = crAnimation::Create(name);
        // A clip that cannot pose this skeleton counts as missing.
        if (m_slots[slot] && m_slots[slot]->channelCount < 3 * (m_skeletonData->boneCount + 1)) {
            m_slots[slot]->Release();
            m_slots[slot] = nullptr;
        }
    }
}

void vlCharacter::Reset()
{
    vehDriver::Reset();
    StopRagdoll();
    SetOneShot(kNone, kOnce);
    m_idle = 0.0f;
    m_visible = true;
    m_state = 0;
    m_pending = kNone;
    m_leanValue = 0.0f;
    m_blendTimer = 0.0f;
    m_leanRate = 5.0f;
    m_impactDirection = {0.0f, 1.0f, 0.0f};
    // The clip is tested first because SetOneShot records the index even when its slot is empty,
    // and Impact would then take a one-shot to be running.
    if (!(GetFlags() & kDrawnByCar) && m_slots[kBaseSlots + kResetOneShot])
        SetOneShot(kResetOneShot, kOnce);
}

// Starts one-shot 0 to 35 from its first frame, or from its last when played backwards: a clip of
// 30 frames starts at 29. Any index outside that range stops the current one, which is how Reset
// clears it with kNone.
void vlCharacter::SetOneShot(int index, int mode)
{
    m_oneShot = static_cast<std::int16_t>(index);
    if (index < 0 || index >= kOneShots) {
        m_oneShot = kNone;
        m_playing = nullptr;
        return;
    }
    m_playing = m_slots[kBaseSlots + index];
    m_mode = static_cast<std::int16_t>(mode);
    m_subFrame = 0;
    m_frame = static_cast<std::int16_t>(mode == kBackwards && m_playing ? m_playing->frameCount - 1 : 0);
}

const Matrix34* vlCharacter::GetRiderMatrix() const
{
    return m_model && !(GetFlags() & kDrawnByCar) ? &GetWorldMatrix() : nullptr;
}

void vlCharacter::Draw()
{
    // Selects the variant afresh for each draw, replacing a current skin that RestoreSkin may have
    // set.
    SetVariant(m_variant);
    if (!m_model || !m_skeleton || (GetFlags() & kDrawnByCar))
        return;
    Matrix34 identity;
    // The skeleton is tied to the rider's world matrix, so the bones already carry its position;
    // another world transform would apply it twice.
    identity.Identity();
    gfxSetWorldMatrix(identity);
    Matrix34 bones[kBones];
    m_skeleton->CopyMatrices(bones);
    // The model is shared by every rider of its name: each shows its skin only while it draws.
    ShowSkin(m_currentSkin ? m_currentSkin : m_riderSkin);
    m_model->DrawSkinned(bones, m_model->shaders);
    ShowSkin(m_ownSkin);
}

// Picks the ejection one-shot, 12 to 16, from the given direction or, without one, from how the
// vehicle lies. Does nothing during a ragdoll or without a body.
void vlCharacter::Eject(const Vector3* direction)
{
    if (Ragdoll() || !m_sim || !m_sim->GetBody())
        return;
    const Matrix34& m = m_sim->GetBody()->GetMatrix();
    int shot = 14;
    if (direction) {
        const float length = direction->Mag();
        // Cosine between the direction and the vehicle's rear axis, so the direction needn't be of
        // unit length. A direction along that axis gives 1 and picks 13 up to speed 40 and 12
        // above it; one straight across gives 0 and picks 15 or 16 by side. A zero or non-finite
        // length counts as 0, so it also ends up sideways.
        const float q = length > 0.0f && std::isfinite(length) ? m.c.Dot(*direction) / length : 0.0f;
        if (q > 0.6f)
            shot = m_sim->GetSpeed() <= 40.0f ? 13 : 12;
        else if (q >= -0.45f)
            shot = m.a.Dot(*direction) <= 0.0f ? 16 : 15;
    } else if (m.c.y > 0.79f) {
        // Forward is -c, so c.y above 0.79 means the nose points more than about 52 degrees down.
        // An upright, level vehicle falls through to 14.
        shot = 12;
    } else if (m.c.y >= -0.79f) {
        shot = m.a.y > 0.79f ? 15 : (m.a.y < -0.79f ? 16 : 14);
    }
    SetOneShot(shot, kOnce);
}

bool vlCharacter::Impact(phImpactList& impacts, phInst* other)
{
    if (Ragdoll()) {
        if (m_oneShot != kNone)
            ImpactWhileThrown(impacts, other);
        return true;
    }
    // One reaction at a time, and only while driving.
    if (m_oneShot != kNone || !m_sim || m_sim->GetState() != vlCarSim::kDriving)
        return true;
    Vector3 j;
    impacts.GetTotalImpulse(m_sim->GetInstance(), j);
    const float size = j.Mag();
    // Written as a negated comparison so that a NaN impulse is rejected too.
    if (!(size >= 500.0f) || m_sim->GetSpeed() < 5.0f)
        return false;
    const Matrix34& m = m_sim->GetBody()->GetMatrix();
    const float lateral = j.Dot(m.a);
    const bool flinching = m_pending == 11 || m_pending == 12 || m_pending == 13;
    // Above 700 the impulse also sets a pending state. With 300 along a and 700 along c the size
    // is about 762 and the push to the rear exceeds 560, giving 11; 800 along a alone gives 13. A
    // flinch already pending, 11 to 13, isn't replaced.
    if (size > 700.0f) {
        if (j.Dot(m.c) <= 560.0f) {
            if (lateral > 70.0f && !flinching)
                SetPending(13, 4.0f);
            else if (lateral < -70.0f && !flinching)
                SetPending(12, 4.0f);
            else if (lateral >= -70.0f && lateral <= 70.0f && !flinching && m_pending != 1)
                SetPending(1, 4.0f);
        } else if (m_state != 11 && !flinching) {
            SetPending(11, 6.0f);
        }
    }
    const phArchetype* archetype = other ? other->GetArchetype() : nullptr;
    // Separate from the test above: an impulse of 500 to 700 can still start a one-shot here. A
    // sideways part of 200 gives 9, -200 gives 10, and beyond 350 either way gives 11.
    if (archetype && (archetype->TypeFlags() & 0x200)) {
        if (std::fabs(lateral) > 350.0f)
            SetOneShot(11, kOnce);
        else if (lateral > 70.0f)
            SetOneShot(9, kOnce);
        else if (lateral < -70.0f)
            SetOneShot(10, kOnce);
    }
    return true;
}

void vlCharacter::LoadSkins(const char* name, bool player)
{
    char riderName[80];
    std::snprintf(riderName, sizeof riderName, player ? "%s_player" : "%s_rider", name);
    m_riderSkin = gfxGetTexture(riderName, true, true);
    if (!m_model || !m_model->shaders)
        return;
    for (int i = 0; i < m_model->packetListCount; ++i) {
        gfxShader* shader = m_model->shaders[i];
        if (!shader || !shader->texture0)
            continue;
        if (!m_ownSkin) {
            m_ownSkin = shader->texture0;
            // The model's first texture is about to be replaced in its shader, so a reference
            // keeps it for ShowSkin to put back.
            ++m_ownSkin->refCount;
        }
        if (m_riderSkin)
            shader->texture0 = m_riderSkin;
        if (m_variantCount > 0 || !shader->texture0->name)
            continue;
        char base[64];
        std::snprintf(base, sizeof base, "%s", shader->texture0->name);
        // The variant base is the name up to the caret: "x^y" becomes "x". It comes from the
        // rider's skin when that loaded, since the shader already shows it.
        if (char* caret = std::strchr(base, '^'))
            *caret = '\0';
        int found = 0;
        // Letters run from "a" and the first gap ends the search: with -a, -b and -d present, two
        // variants are found.
        for (; found < kMaxVariants; ++found) {
            char variant[80];
            std::snprintf(variant, sizeof variant, "%s-%c", base, 'a' + found);
            m_variants[found] = LoadVariant(variant);
            if (!m_variants[found])
                break;
        }
        if (found > 0) {
            std::snprintf(m_variantBase, sizeof m_variantBase, "%s", base);
            m_variantCount = found;
            m_currentSkin = m_variants[0];
        }
    }
    // The shared model keeps its own skin between draws, for the next rider that loads it.
    ShowSkin(m_ownSkin);
}

// Only selects; the shaders change when Draw shows the skin. With three variants, 5 gives 2 and -1
// also gives 2.
void vlCharacter::SetVariant(int index)
{
    if (m_variantCount <= 0 || !m_model || !m_model->shaders)
        return;
    // A vehicle's paint may have more variants than the rider: the index wraps round.
    m_variant = ((index % m_variantCount) + m_variantCount) % m_variantCount;
    m_currentSkin = m_variants[m_variant];
}

void vlCharacter::RestoreSkin()
{
    if (m_ownSkin)
        m_currentSkin = m_ownSkin;
}

// Puts one skin on each shader that has a texture and leaves the others bare. Reference counts
// don't change, so the caller must keep the skin alive while it is shown.
void vlCharacter::ShowSkin(gfxTexture* skin)
{
    if (!skin || !m_model || !m_model->shaders)
        return;
    for (int i = 0; i < m_model->packetListCount; ++i)
        if (gfxShader* shader = m_model->shaders[i]; shader && shader->texture0)
            shader->texture0 = skin;
}

void vlCharacter::FreeSkins()
{
    for (gfxTexture*& variant : m_variants) {
        gfxReleaseTexture(variant);
        variant = nullptr;
    }
    gfxReleaseTexture(m_riderSkin);
    gfxReleaseTexture(m_ownSkin);
    // m_currentSkin only borrows one of the textures just released, so it is cleared without a
    // release of its own.
    m_riderSkin = m_ownSkin = m_currentSkin = nullptr;
}

float vlCharacter::ForwardSpeed() const
{
    const phRigidBody* body = m_sim ? m_sim->GetBody() : nullptr;
    // Vehicles face -c: with an identity matrix, a velocity of -20 along z gives 20. Rolling
    // backwards is negative, and no body gives 0.
    return body ? -body->GetVelocity().Dot(body->GetMatrix().c) : 0.0f;
}
