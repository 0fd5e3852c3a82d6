/*
 * Binds the particle system's settings, and some of its running state, to named properties through
 * which they are read and set. Many of the members bound here are declared by CParticleSystemAI,
 * which this class extends; the overrides in the header hand the remaining values back to it. When
 * a name from an older file arrives, ReadCustomProperties stores its value under the current name.
 * ResetToDefaults drops the held start position before the base class resets its share.
 */
#include "rpg/ai/particles/GenericParticleSystemAI.h"

#include "rpg/ai/particles/ParticleInfo.h"
#include "rpg/ai/particles/PointParticleStartPositionType.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/sound/SoundList.h"

#include <strings.h>

IMPLEMENT_CLASS_INFO(CGenericParticleSystemAI, CParticleSystemAI, 13.0f)

namespace {

// Size and class info come from the same Envelope type, so those two cannot disagree. The offset
// is a plain number, though, and the compiler does not check that the member there really is an
// Envelope; each caller must name the member's own type.
template <typename Envelope>
CAliasProperty* EnvelopeProperty(const char* name, std::uint32_t offset)
{
    return new CAliasProperty(name, offset, sizeof(Envelope), 1, Envelope::GetStaticClassInfo(), "Start Value");
}

}  // namespace

// The names are the keys under which values are found again. Renaming one leaves existing files
// with the old key, so the old name then needs an entry in the table in ReadCustomProperties, as
// the cone, speed and age names have.
void CGenericParticleSystemAI::RegisterProperties(CClassInfo& info)
{
    using C = CGenericParticleSystemAI;
    info.AddProperty(EnvelopeProperty<CConeAngleEnvelope>("Outer Cone Angle", MemberOffset(&C::m_OuterConeAngle)));
    info.AddProperty(EnvelopeProperty<CConeAngleEnvelope>("Inner Cone Angle", MemberOffset(&C::m_InnerConeAngle)));
    info.AddProperty(EnvelopeProperty<CFacingAngleEnvelope>("Face Angle", MemberOffset(&C::m_FaceAngle)));
    info.AddProperty(EnvelopeProperty<CTrajectoryEnvelope>("Cone Trajectory", MemberOffset(&C::m_ConeTrajectory)));
    info.AddProperty(new CFloatProperty("Burst Frequency", "Bursts/Sec", MemberOffset(&C::m_fBurstFrequency), 4, 1,
                                        1.0f, nullptr, 0.0f, 0.0f));
    auto* variance = new CFloatProperty("Burst Frequency Variance", "Bursts/Sec", MemberOffset(&C::m_fBurstVariance), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f);
    variance->SetDisplayName("Plus or Minus");
    info.AddProperty(variance);
    auto* stopAfter = new CIntProperty("Num Bursts To Stop After", "Bursts", MemberOffset(&C::m_nStopAfter), 4, 1, 0,
                                       nullptr, 0, 50000);
    stopAfter->SetHelpText("0: Don't Stop");
    info.AddProperty(stopAfter);
    // The member is a pointer to a separate object, unlike the envelopes, which are embedded. The
    // first class is the kind of object it may hold; the second is the default, a point.
    info.AddProperty(new CObjectPointerProperty("Start Point Type", MemberOffset(&C::m_pStartPosition),
                                                sizeof(CObject*), 1, CParticleStartPositionType::GetStaticClassInfo(),
                                                CPointParticleStartPositionType::GetStaticClassInfo(), nullptr));
    info.AddProperty(
        new CBoolProperty("Orient To Parent's Rotation", MemberOffset(&C::m_bOrientToParent), 1, 1, false, nullptr));
    info.AddProperty(
        new CIntProperty("Position/X Offset", MemberOffset(&C::m_nXOffset), 4, 1, 0, nullptr, -500, 500));
    info.AddProperty(
        new CIntProperty("Position/Y Offset", MemberOffset(&C::m_nYOffset), 4, 1, 0, nullptr, -500, 500));
    info.AddProperty(
        new CIntProperty("Position/Height", MemberOffset(&C::m_nHeightOffset), 4, 1, 0, nullptr, -500, 500));
    info.AddProperty(EnvelopeProperty<CSpeedEnvelope>("Particles Params/Speed", MemberOffset(&C::m_Speed)));
    info.AddProperty(new CFloatProperty("Particles Params/Speed Variance", "Pixels/Sec",
                                        MemberOffset(&C::m_fSpeedVariance), 4, 1, 0.0f, nullptr, 0.0f, 1000.0f));
    info.AddProperty(EnvelopeProperty<CTimeEnvelope>("Particles Params/Age", MemberOffset(&C::m_Lifetime)));
    info.AddProperty(new CFloatProperty("Particles Params/Age Variance", "Seconds",
                                        MemberOffset(&C::m_fLifetimeVariance), 4, 1, 0.0f, nullptr, 0.0f, 100.0f));
    // The default equals the upper bound, so travel is in practice unlimited until a smaller
    // distance is set.
    info.AddProperty(new CFloatProperty("Particles Params/Max Travel Distance", "Pixels", MemberOffset(&C::m_fMaxTravel),
                                        4, 1, 999999.0f, nullptr, 0.0f, 999999.0f));
    info.AddProperty(new CFloatProperty("Particles Params/Min Travel Distance", "Pixels", MemberOffset(&C::m_fMinTravel),
                                        4, 1, 0.0f, nullptr, 0.0f, 999999.0f));
    info.AddProperty(new CBoolProperty("Particles/Use Particle As Shot", MemberOffset(&C::m_bParticleAsShot), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Particles/Make Child of Generator", MemberOffset(&C::m_bMakeChild), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Particles/Limit Duration To First Collision",
                                       MemberOffset(&C::m_bLimitToFirstCollision), 1, 1, false, nullptr));
    // Count, capacity and data pointer are separate members, and the array property needs the
    // offset of each. The item property describes one element, a pointer to a CParticleInfo, so
    // its own offset is 0. It names no default class, unlike the start position above.
    auto* kinds = new CArrayProperty("Particles/Particles", MemberOffset(&C::m_nKinds), 16,
                                     MemberOffset(&C::m_nKindsCapacity), MemberOffset(&C::m_ppKinds),
                                     MemberOffset(&C::m_ppKinds), true,
                                     new CObjectPointerProperty("Particles", 0, sizeof(CObject*), 1,
                                                                CParticleInfo::GetStaticClassInfo(), nullptr, nullptr),
                                     1, nullptr);
    kinds->SetSecondaryName("m_ParticleList");
    info.AddProperty(kinds);
    // The property's name differs from its member: "NumBursts" is the fractional m_fAccumulator,
    // not a burst limit. The limit is m_nStopAfter, bound above.
    info.AddProperty(new CFloatProperty("NumBursts", MemberOffset(&C::m_fAccumulator), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("CurFrequency", "Particles/Sec", MemberOffset(&C::m_fCurrentFrequency), 4, 1,
                                        0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Enabled", MemberOffset(&C::m_bEnabled), 1, 1, true, nullptr));
    info.AddProperty(new CBoolProperty("Sounds/Choose Sound Based On Burst", MemberOffset(&C::m_bSoundByBurst), 1, 1,
                                       false, nullptr));
    // Laid out like the particle array, but the elements are 4-byte indices into the sound list
    // rather than pointers to objects.
    auto* sounds = new CArrayProperty(
        "Sounds/Sounds", MemberOffset(&C::m_nSounds), 16, MemberOffset(&C::m_nSoundsCapacity),
        MemberOffset(&C::m_pSounds), MemberOffset(&C::m_pSounds), true,
        new CVirtualArrayItemProperty("Sounds", 0, 4, 0, &GetSoundList(), nullptr, nullptr), 1, nullptr);
    sounds->SetSecondaryName("m_SoundList");
    info.AddProperty(sounds);
    info.AddIgnoredPropertyName("Broadcaster");
    OnTypeId();
    OffTypeId();
}

void CGenericParticleSystemAI::ResetToDefaults()
{
    delete m_pStartPosition;
    // Cleared before the base class runs, so that nothing called from there can reach or free the
    // deleted object again. On an object that holds no start position yet, the delete does
    // nothing.
    m_pStartPosition = nullptr;
    m_bParticleAsShot = 0;
    CParticleSystemAI::ResetToDefaults();
}

void CGenericParticleSystemAI::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // Built anew on each call because the holders are addresses inside this object; a static table
    // would keep writing to the first object that loaded an old file. Envelope entries set "Start
    // Value" on the envelope itself, while the two variances are plain floats and go through this
    // object's own properties.
    const struct {
        const char* oldName;
        CObject*    holder;
        const char* newName;
    } legacy[] = {
        {"Cone Angle", &m_OuterConeAngle, "Start Value"},
        {"Cone Angle Spread", &m_InnerConeAngle, "Start Value"},
        {"Facing Angle", &m_FaceAngle, "Start Value"},
        {"Trajectory", &m_ConeTrajectory, "Start Value"},
        {"Particle Speed", &m_Speed, "Start Value"},
        {"Particle Age", &m_Lifetime, "Start Value"},
        {"Particle Speed Variance", this, "Particles Params/Speed Variance"},
        {"Particle Age Variance", this, "Particles Params/Age Variance"},
    };
    for (const auto& entry : legacy) {
        // Whole names are compared, without regard to case, so "Cone Angle" does not catch "Cone
        // Angle Spread" and the order of the entries does not matter.
        if (strcasecmp(name, entry.oldName) != 0) continue;
        // For example, "Trajectory" with the text "45" sets the start value of m_ConeTrajectory to
        // 45. The return keeps the base class from seeing a name already dealt with.
        entry.holder->SetPropertyFromText(entry.newName, value, nullptr);
        return;
    }
    CParticleSystemAI::ReadCustomProperties(name, value, stream);
}
