/*
 * Keeps one looping sound in step with the distance between its parent part and the session's view
 * centre. Update drives the rest: it takes a buffer if there is none, lets Pause silence a sound
 * that cannot be heard, and otherwise has ApplyDistance set the levels before playing. m_bMuted
 * records that Pause silenced the sound, and m_bShouldBePlaying that a buffer found idle is to be
 * played again. Notify drops the parent pointer when the parent reports its end, leaving Update to
 * stop the sound.
 */
#include "rpg/world/map/sounds/AmbientSound.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr LONG  kSilent = CSoundBuffer::kQuietestVolume;  // -3333
constexpr float kFullPan = 10000.0f;

// The parent's offset from the session's view centre; false without a session.
bool OffsetFromView(const CLayerPart& parent, float& dx, float& dy)
{
    const CLayerHolder* session = CLayerHolder::GetSession();
    if (!session) return false;
    float x = 0.0f, y = 0.0f;
    session->GetViewCentre(x, y);
    SFloatPoint at;
    parent.GetMapPosition(at);
    dx = at.x - x;
    dy = at.y - y;
    return true;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAmbientSound, CObject, 3.0f)

void CAmbientSound::RegisterProperties(CClassInfo& info)
{
    using C = CAmbientSound;
    auto radius = [&](const char* name, std::uint32_t offset) {
        info.AddProperty(new CFloatProperty(name, offset, 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    };
    // The default -1 means no sound, and Update then makes no buffer. Buffer, loaded index and
    // owning map are not registered here, so they have to be rebuilt after a load.
    info.AddProperty(new CIntProperty("Ambient Sound Index", MemberOffset(&C::m_nSoundIndex), 4, 0, -1, nullptr, 0, 0));
    info.AddProperty(new CObjectReferenceProperty("Parent Actor", MemberOffset(&C::m_pParent), sizeof(CObject*), 0,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    radius("Abient Radius", MemberOffset(&C::m_fAmbientRadius));
    radius("Abient Radius Sqrd", MemberOffset(&C::m_fAmbientRadiusSquared));
    radius("Fully Positional Radius", MemberOffset(&C::m_fFullyPositionalRadius));
    radius("Fade Out Radius", MemberOffset(&C::m_fFadeOutRadius));
    info.AddProperty(new CBoolProperty("Muted", MemberOffset(&C::m_bMuted), 1, 0, false, nullptr));
    info.AddProperty(new CBoolProperty("ShouldBePlaying", MemberOffset(&C::m_bShouldBePlaying), 1, 0, false, nullptr));
}

// Unsubscribing here keeps the parent from notifying a sound that no longer exists.
CAmbientSound::~CAmbientSound()
{
    ReleaseBuffer();
    SetParentActor(nullptr);
    DestroyOwnFields();
}

// Clearing the parent leaves m_pOwningMap as it was, so on the active map Update still gets past
// its map check and reaches the Stop for a sound without a parent.
void CAmbientSound::SetParentActor(CLayerPart* part)
{
    if (m_pParent) m_pParent->RemoveSubscriber(this);
    m_pParent = part;
    if (!part) return;
    m_pOwningMap = part->GetMap();
    part->AddSubscriber(this, -1, "");
}

void CAmbientSound::Notify(CObject* sender, const char* eventName)
{
    if (!sender || sender != m_pParent || !eventName) return;
    if (std::strcmp(eventName, "Leaving Scope") == 0 || std::strcmp(eventName, "Delete") == 0 ||
        std::strcmp(eventName, "Dying") == 0)
        SetParentActor(nullptr);
}

// A parent restored through its property has not passed through SetParentActor, so its map and the
// subscription are made up for here.
void CAmbientSound::ResolveReferences()
{
    CObject::ResolveReferences();
    if (!m_pParent) return;
    m_pOwningMap = m_pParent->GetMap();
    m_pParent->SubscribeOnce(this);
}

void CAmbientSound::ReleaseBuffer()
{
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->Unload();
        delete m_pBuffer;
        m_pBuffer = nullptr;
    }
    // Releases by the index the instance was taken for, since m_nSoundIndex is public and may have
    // changed since. The reset to -1 keeps a second call from releasing twice.
    if (m_nLoadedIndex >= 0) GetSoundList().ReleaseInstance(static_cast<std::uint32_t>(m_nLoadedIndex));
    m_nLoadedIndex = -1;
}

bool CAmbientSound::LoadBuffer(std::int32_t soundIndex)
{
    ReleaseBuffer();
    if (soundIndex < 0) return false;
    m_pBuffer = GetSoundList().CreateInstance(static_cast<std::uint32_t>(soundIndex));
    if (!m_pBuffer) return false;
    m_nLoadedIndex = soundIndex;
    m_nSoundIndex = soundIndex;
    m_pBuffer->SetLoop(true);
    return true;
}

// The early return makes this act once per silence, so Update may call it every frame.
// m_bShouldBePlaying is left alone.
void CAmbientSound::Pause()
{
    if (m_bMuted) return;
    if (m_pBuffer) m_pBuffer->SetPaused(true);
    m_bMuted = true;
}

// Off the active map this only sets the flag, and Update does the playing later.
void CAmbientSound::Start()
{
    if (!m_pBuffer) return;
    if (m_pOwningMap && m_pOwningMap == CLayer::GetActiveMap()) {
        ApplyDistance();
        m_pBuffer->Play(0);
    }
    m_bShouldBePlaying = true;
}

void CAmbientSound::Stop()
{
    if (m_pBuffer) m_pBuffer->Stop();
    m_bShouldBePlaying = false;
}

void CAmbientSound::Update()
{
    if (!m_pBuffer && m_nSoundIndex != -1) {
        if (LoadBuffer(m_nSoundIndex)) {
            // A sound loaded as muted gets a paused buffer to match its flag; the last branch
            // below resumes it once it is in range.
            m_pBuffer->SetPaused(m_bMuted);
            m_bShouldBePlaying = true;
        } else {
            // Forgetting the index stops a failed load from being tried again every frame.
            m_nSoundIndex = -1;
            SetParentActor(nullptr);
        }
    }
    if (!m_pOwningMap && m_pParent) m_pOwningMap = m_pParent->GetMap();
    if (!m_pOwningMap || m_pOwningMap != CLayer::GetActiveMap()) {
        Pause();
        return;
    }
    if (!m_pBuffer) return;
    if (!m_pParent) {
        Stop();
        return;
    }
    float dx = 0.0f, dy = 0.0f;
    // Compares squares to save the root. A fade-out radius of 0 keeps the sound paused at any
    // distance.
    if (!OffsetFromView(*m_pParent, dx, dy) || dx * dx + dy * dy >= m_fFadeOutRadius * m_fFadeOutRadius) {
        Pause();
        return;
    }
    ApplyDistance();
    if (m_bShouldBePlaying && !m_bMuted && !m_pBuffer->IsPlaying()) m_pBuffer->Play(0);
    if (m_bMuted) {
        m_pBuffer->SetPaused(false);
        if (!m_pBuffer->IsPlaying()) m_pBuffer->Play(0);
        m_bShouldBePlaying = true;
        m_bMuted = false;
    }
}

void CAmbientSound::ApplyDistance()
{
    float dx = 0.0f, dy = 0.0f;
    if (!m_pBuffer || !m_pParent || !OffsetFromView(*m_pParent, dx, dy)) return;
    const float distance = FastSqrt(dx * dx + dy * dy);
    const float full = m_fFullyPositionalRadius, fade = m_fFadeOutRadius, ambient = m_fAmbientRadius;
    // Beyond this return distance is below fade, so when it is also above full, fade - full is
    // positive and the division below is sound.
    if (distance >= fade) {
        m_pBuffer->SetVolumeLevel(kSilent);
        return;
    }
    LONG volume = 0;
    // With full 100, fade 300 and distance 200, half of 3333 rounds to 1667, giving 1667 - 3333 =
    // -1666.
    if (distance > full)
        volume = static_cast<LONG>(std::lround((fade - distance) / (fade - full) * -kSilent)) + kSilent;
    m_pBuffer->SetVolumeLevel(volume);
    LONG pan = 0;
    // Pan starts from 0 at the edge of the ambient radius, so it does not jump there. With ambient
    // 50, full 250 and dx -150, x is -100 and range 200, giving -5000.
    if (std::fabs(dx) > ambient) {
        const float x = dx > 0.0f ? dx - ambient : dx + ambient;
        const float range = full - ambient;
        // Map data keeps F above R; without a range left the sound sits fully to its side.
        pan = range > 0.0f ? static_cast<LONG>(std::lround(std::clamp(x, -range, range) / range * kFullPan))
                           : static_cast<LONG>(x > 0.0f ? kFullPan : -kFullPan);
    }
    m_pBuffer->SetPan(pan);
}
