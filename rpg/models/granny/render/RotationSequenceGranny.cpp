/*
 * Serves the frames of a skeletal rotation sequence, rendering them when asked and keeping them in
 * one cache per appearance. A request enters at GetFrame, which hands over to FetchFrame; this
 * finds the cache through FindOrMakeCache, then answers with the cached frame, a rendered
 * neighbour from Substitute, a newly rendered frame or the empty frame. The appearance is not a
 * parameter: it is read from the current entity, the current model plug-in and the render scale,
 * so these must be set before a frame is requested. Speeds, layout, triggers and blit type are
 * copied from the borrowed animation, and a registry of named sequences lets the speeds be copied
 * again later.
 */
#include "rpg/models/granny/render/RotationSequenceGranny.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include "platform/granny/Granny.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The registry of living sequences, walked to refresh their speeds.
std::vector<std::pair<CStr, CRotationSequenceGranny*>>& Registry()
{
    // Allocated once and not deleted, so a sequence destroyed late in program shutdown can still
    // take itself off the list.
    static auto* records = new std::vector<std::pair<CStr, CRotationSequenceGranny*>>;
    return *records;
}

std::int32_t TransparentMaskIndex()
{
    // Looked up on the first call and kept from then on, so the position of the blit type in the
    // list must not change afterwards.
    static const std::uint32_t index = GetBlitTypeList()->FindIndexOfBlitType(GetTransparentMaskBlitType());
    return static_cast<std::int32_t>(index);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CRotationSequenceGranny, CRotationSequence, 1.0f)

void CRotationSequenceGranny::RegisterProperties(CClassInfo& info)
{
    using C = CRotationSequenceGranny;
    // The default kSpeedNotSet (8999999488) lies above the 8e9 limit tested in
    // SetImagePlaybackSpeedType, which is how an unset speed is told from a real one.
    auto* speed = new CFloatProperty("Image/Playback Speed", "(depends on Playback Speed Type)",
                                     MemberOffset(&C::m_fImagePlaybackSpeed), 4, 1, kSpeedNotSet,
                                     &SetterOf<&C::SetImagePlaybackSpeed>, 0.0f, 9.9e9f, 0.1f);
    info.AddProperty(speed);
    info.AddProperty(new CVirtualArrayItemProperty("Image/Playback Speed Type", MemberOffset(&C::m_nImagePlaybackSpeedType),
                                                   4, 1, &GetPlaybackSpeedTypeTable(), GetDefaultPlaybackSpeedTypeName(),
                                                   &SetterOf<&C::SetImagePlaybackSpeedType>));
}

// The animation must not be null here, as it is read without a check. The order matters: the
// layout gives the frames per rotation that the move offsets and the trigger slots are sized by,
// so SetRotationLayout comes before both. BuildTriggers may end the program, in which case the
// sequence is not registered.
CRotationSequenceGranny::CRotationSequenceGranny(CGrannyAnimationFile* animation, const char* name)
    : m_pAnimation(animation)
{
    CopySpeedFromAnimation();
    SetRotationLayout(animation->GetNumRotations(), animation->GetImageFrameCount());
    UpdateFramesPerSecond();
    RebuildMoveOffsets(*this);
    BuildTriggers();
    Registry().emplace_back(CStr(name), this);
    m_nBlitType = static_cast<std::int32_t>(animation->GetBlitType());
}

// The registry holds plain pointers, so the entry has to go with the object or
// RefreshGrannySequenceSpeeds would write through a dangling one. A default-constructed sequence
// was not registered, and the erase then removes nothing.
CRotationSequenceGranny::~CRotationSequenceGranny()
{
    ReleaseTriggerSlots();
    auto& records = Registry();
    records.erase(std::remove_if(records.begin(), records.end(), [this](const auto& r) { return r.second == this; }),
                  records.end());
    DestroyOwnFields();
}

// ---- speeds ---------------------------------------------------------------------------------------

void CRotationSequenceGranny::CopySpeedFromAnimation()
{
    // A sequence made by the default constructor has no animation; it keeps the speed pair it has.
    if (m_pAnimation == nullptr) return;
    m_fImagePlaybackSpeed = m_pAnimation->GetPlaybackSpeed();
    m_nImagePlaybackSpeedType = m_pAnimation->GetPlaybackSpeedType();
}

// Stores the speed and passes the unchanged type to the other setter, so that a change of either
// property takes the same path to the animation and its source file.
void CRotationSequenceGranny::SetImagePlaybackSpeed(float speed)
{
    m_fImagePlaybackSpeed = speed;
    SetImagePlaybackSpeedType(m_nImagePlaybackSpeedType);
}

void CRotationSequenceGranny::SetImagePlaybackSpeedType(std::uint32_t type)
{
    m_nImagePlaybackSpeedType = type;
    if (m_pAnimation == nullptr) return;
    // An unset speed means that the animation decides: both values are copied from it, and the
    // type stored just above is replaced as well. With a real speed such as 1.5 the pair goes the
    // other way, from the sequence into the animation.
    if (m_fImagePlaybackSpeed > 8e9f) {
        CopySpeedFromAnimation();
        return;
    }
    // The animation is shared, so this changes the speed for its other sequences too; their own
    // copies stay as they were until RefreshGrannySequenceSpeeds runs.
    m_pAnimation->SetPlaybackSpeedAndType(m_fImagePlaybackSpeed, m_nImagePlaybackSpeedType);
    SaveObjectToSourceFile(m_pAnimation);
}

float CRotationSequenceGranny::GetFramesPerSecond() const
{
    // Written so that NaN also fails the test: negative, NaN and too large rates all answer 100.
    return m_fFramesPerSecond >= 0.0f && m_fFramesPerSecond <= 9999.9f ? m_fFramesPerSecond : 100.0f;
}

void CRotationSequenceGranny::UpdateFramesPerSecond()
{
    // The rate depends on the model scale, which can differ between the characters that share the
    // sequence, so FetchFrame calls this again for each request that has a cache.
    if (m_pAnimation != nullptr) m_fFramesPerSecond = m_pAnimation->GetPlaybackFramesPerSecond(GetAnimationModelScale(*this));
}

float CRotationSequenceGranny::GetInterruptPercent() const
{
    return m_pAnimation != nullptr ? m_pAnimation->GetInterruptPercent() : 0.0f;
}

float CRotationSequenceGranny::GetQuickReplayPercent() const
{
    return m_pAnimation != nullptr ? m_pAnimation->GetQuickReplayPercent() : 0.0f;
}

void CRotationSequenceGranny::SetInterruptPercent(float value)
{
    if (m_pAnimation != nullptr) m_pAnimation->SetInterruptPercent(value);
}

void CRotationSequenceGranny::SetQuickReplayPercent(float value)
{
    if (m_pAnimation != nullptr) m_pAnimation->SetQuickReplayPercent(value);
}

void RefreshGrannySequenceSpeeds()
{
    // Copies the speed pair alone; the frame rate follows at the next UpdateFramesPerSecond.
    for (auto& record : Registry()) record.second->CopySpeedFromAnimation();
}

bool GetSkeletalSequenceLength(const CSequence* sequence, float& seconds)
{
    // The class check must come before the cast below, since a model can hold other kinds of
    // sequence. `seconds` is left untouched when the answer is false.
    if (sequence == nullptr || !sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo())) return false;
    const CGrannyAnimationFile* animation = static_cast<const CRotationSequenceGranny*>(sequence)->GetGrannyAnimation();
    const granny_animation* data = animation != nullptr ? animation->GetAnimation() : nullptr;
    if (data == nullptr) return false;
    seconds = data->Duration;
    return true;
}

// ---- triggers -------------------------------------------------------------------------------------

void CRotationSequenceGranny::ReleaseTriggerSlots()
{
    // Lets go of the shared actions but keeps the slots, so it may be called again on slots that
    // are already empty, as BuildTriggers does after the constructor.
    for (std::uint32_t i = 0; i < GetTriggerCount(); ++i) GetTriggerSlots()[i].ReleaseSharedAction();
}

// Turns each trigger's percentage into a slot of the rotation and shares its action there. A slot
// holds one trigger; a later trigger that meets a taken slot moves by one at most, so the order in
// the animation decides who keeps the wanted slot.
void CRotationSequenceGranny::BuildTriggers()
{
    ReleaseTriggerSlots();
    const std::uint32_t count = GetFramesPerRotation();
    ResetTriggerSlots(count);
    if (m_pAnimation == nullptr) return;
    CAnimationTrigger* slots = GetTriggerSlots();
    std::vector<bool> taken(count, false);
    for (std::uint32_t t = 0; t < m_pAnimation->GetTriggerCount(); ++t) {
        const CGrannyAnimationTrigger* trigger = m_pAnimation->GetTrigger(t);
        if (trigger == nullptr) continue;
        // With 20 frames, 50 % gives slot 10 and 2 % gives 0.4, rounded to slot 0.
        const float at = std::nearbyint(static_cast<float>(count) * trigger->GetTriggerTimePercentage() * 0.01f);
        // A trigger at 100 % lands one past the last slot; it takes the last slot.
        std::int64_t i = std::clamp<std::int64_t>(static_cast<std::int64_t>(at), 0, std::int64_t{count} - 1);
        if (taken[static_cast<std::size_t>(i)]) {
            const std::int64_t n = count;
            // A trigger that collides in slot 0, slot 1 or the last slot is not moved and counts
            // as not fitting. For the others both neighbours exist, so the lookups at i + 1 and i
            // - 1 stay inside `taken`. The later slot is tried first: with 20 frames, three
            // triggers at 50 % take slots 10, 11 and 9, and a fourth finds no place.
            if (i <= 1 || n - i <= 1) i = -1;
            else if (!taken[static_cast<std::size_t>(i + 1)]) ++i;
            else if (!taken[static_cast<std::size_t>(i - 1)]) --i;
            else i = -1;
            if (i < 0) {
                // Done before the box and the exit, because control does not come back here to
                // release the slots placed so far.
                ReleaseTriggerSlots();
                CStr text("There are not enough physical frames in the RotationSequenceGranny to fit all the "
                          "AnimationTriggers into the RotationSequenceGranny, you should use a multi action.\n"
                          "Granny animation file in error:\n\n    ");
                CStr name;
                if (GetGrannyAnimationList().GetEntryName(m_pAnimation, name)) text.Append(name);
                ShowErrorBox("Granny Wrapper (RotationSequenceGranny) Error", text.GetCString());
                ExitProcess(static_cast<UINT>(-1));
            }
        }
        taken[static_cast<std::size_t>(i)] = true;
        // The slot shares the action with the animation's trigger, which is why slots are emptied
        // through ReleaseTriggerSlots.
        slots[i].ShareActionOf(*trigger);
    }
}

void CRotationSequenceGranny::RebuildTriggersIfNeeded()
{
    // BuildTriggers makes one slot per frame, so differing counts show that the layout changed. A
    // trigger moved within an unchanged layout is not noticed here.
    if (GetTriggerCount() != GetFramesPerRotation()) BuildTriggers();
}

// ---- movement and bounds ----------------------------------------------------------------------

const SGrannyMoveOffset* CRotationSequenceGranny::GetMoveOffsets(std::uint32_t rotation) const
{
    // The offsets lie rotation after rotation, so with 20 frames rotation 2 starts at element 40.
    // The stride is the present frames per rotation; after a layout change the offsets must be
    // rebuilt before they are read.
    if (rotation >= m_nMoveOffsetRotations || GetFramesPerRotation() == 0) return nullptr;
    return m_MoveOffsets.data() + static_cast<std::size_t>(rotation) * GetFramesPerRotation();
}

// Element 0 of a rotation holds the delta of the whole cycle, which GetCycleDelta reads, so frame
// 0 has no delta of its own and answers zero, as do frames and rotations out of range.
void CRotationSequenceGranny::GetFrameDelta(float* x, float* y, std::uint32_t rotation, std::uint32_t frame) const
{
    const SGrannyMoveOffset* offsets = GetMoveOffsets(rotation);
    if (frame == 0 || offsets == nullptr || frame >= GetFramesPerRotation()) {
        *x = *y = 0.0f;
        return;
    }
    // Stored offsets are unscaled. At model scale 1 a stored 8 becomes 4, because
    // kGrannyMoveOffsetScale is one half.
    const float scale = GetAnimationModelScale(const_cast<CRotationSequenceGranny&>(*this)) * kGrannyMoveOffsetScale;
    *x = offsets[frame].x * scale;
    *y = offsets[frame].y * scale;
}

void CRotationSequenceGranny::GetCycleDelta(float* x, float* y, std::uint32_t rotation) const
{
    const SGrannyMoveOffset* offsets = GetMoveOffsets(rotation);
    if (offsets == nullptr) {
        *x = *y = 0.0f;
        return;
    }
    const float scale = GetAnimationModelScale(const_cast<CRotationSequenceGranny&>(*this)) * kGrannyMoveOffsetScale;
    *x = offsets[0].x * scale;
    *y = offsets[0].y * scale;
}

void CRotationSequenceGranny::UnionFrameBounds(const CFrame& frame)
{
    RECT rect;
    frame.GetRect(&rect);
    m_Bounds.left = std::min(m_Bounds.left, rect.left);
    m_Bounds.top = std::min(m_Bounds.top, rect.top);
    m_Bounds.right = std::max(m_Bounds.right, rect.right);
    m_Bounds.bottom = std::max(m_Bounds.bottom, rect.bottom);
}

void CRotationSequenceGranny::ComputeBounds()
{
    // The rectangle starts inside out so that the first frame sets all four sides. When no cache
    // holds a rendered frame it stays inside out.
    m_Bounds = {99999, 999999, -999999, -999999};
    const float now = GetGrannyCacheClock();
    for (const auto& cache : m_Caches)
        for (std::uint32_t i = 0; i < cache->GetEntryCount(); ++i) {
            CGrannyFrameCacheEntry* entry = cache->GetEntry(i);
            if (entry->GetFrame() == nullptr) continue;
            UnionFrameBounds(*entry->GetFrame());
            // Counts as a use of the frame, so computing the bounds also makes the cached frames
            // look recent to the purge.
            entry->Touch(now);
        }
}

void CRotationSequenceGranny::MoveFrameOffsets(std::int64_t dx, std::int64_t dy)
{
    // Leaving early matters, because the loop asks GetFrame for each frame and that may render it.
    if (dx == 0 && dy == 0) return;
    for (std::uint32_t i = 0; i < GetFrameCount(); ++i)
        if (CFrame* frame = GetFrame(i))
            frame->MoveOffset(static_cast<std::int16_t>(-dx), static_cast<std::int16_t>(-dy));
}

void CRotationSequenceGranny::PrepareToDraw()
{
    // Without a current entity the plug-in selected earlier stays in force, and FindOrMakeCache
    // builds its key from that one.
    if (CEntityBase* entity = CEntityBase::GetCurrentEntity()) SelectModelPlugin(entity->GetModel());
}

// ---- frames ---------------------------------------------------------------------------------------

CGrannyFrameCache* CRotationSequenceGranny::FindOrMakeCache()
{
    // The key covers the model plug-in, the entity plug-in and the render scale. A character with
    // another hue or another scale therefore gets a cache of its own, instead of being shown with
    // frames drawn for someone else.
    CGrannyFrameCacheKey key;
    if (!key.Build(CGrannyPluginForCModel::GetCurrent(), GetGrannyEntityPlugin(CEntityBase::GetCurrentEntity()),
                   GetGrannyRenderScale()))
        return nullptr;
    for (const auto& cache : m_Caches)
        if (cache->GetKey().Matches(key)) return cache.get();
    // The vector owns the caches through pointers, so a cache returned earlier keeps its address
    // when the vector grows.
    m_Caches.push_back(std::make_unique<CGrannyFrameCache>(key));
    return m_Caches.back().get();
}

CFrame* CRotationSequenceGranny::EmptyFrame()
{
    // Changes the blit type of the sequence, not just of this answer; FetchFrame sets the
    // animation's type again when it next returns a cached or newly rendered frame.
    m_nBlitType = TransparentMaskIndex();
    return GetEmptyGrannyFrame();
}

CFrame* CRotationSequenceGranny::GetFrame(std::uint32_t index) const
{
    // Frames are made on demand behind the const query: the cache is this object's own state.
    return const_cast<CRotationSequenceGranny*>(this)->FetchFrame(index, false);
}

CFrame* CRotationSequenceGranny::Substitute(CGrannyFrameCache& cache, std::uint32_t index)
{
    const std::uint32_t perRotation = GetFramesPerRotation();
    if (perRotation == 0) return nullptr;
    const std::uint32_t first = index - index % perRotation;
    const std::uint32_t f = index % perRotation;
    // The window in frames is rounded up after adding 0.1: at 20 frames per second and 0.2
    // seconds, 4.1 becomes 5.
    const auto window = static_cast<std::uint32_t>(
        std::ceil(GetFramesPerSecond() * GetGrannyCacheSettings().substitutionWindow + 0.1f));
    auto tryFrame = [&](std::uint32_t frame) -> CFrame* {
        CGrannyFrameCacheEntry* entry = cache.GetEntry(first + frame);
        if (entry == nullptr || entry->GetFrame() == nullptr) return nullptr;
        entry->Touch(GetGrannyCacheClock());
        ++GetGrannyCacheCounters().substitutions;
        return entry->GetFrame();
    };
    for (std::uint32_t step = 1; step <= window && step <= f; ++step)
        if (CFrame* frame = tryFrame(f - step)) return frame;
    for (std::uint32_t step = 1; step <= window && f + step < perRotation; ++step)
        if (CFrame* frame = tryFrame(f + step)) return frame;
    return nullptr;
}

CFrame* CRotationSequenceGranny::FetchFrame(std::uint32_t index, bool ahead)
{
    CGrannyFrameCache* cache = FindOrMakeCache();
    if (cache == nullptr) return EmptyFrame();
    CGrannyPluginForCEntityBase* entity = GetGrannyEntityPlugin(CEntityBase::GetCurrentEntity());
    // The renderer takes the hue from program-wide state, so it is set before any render and reset
    // to 0 for an entity without a plug-in.
    SetGrannyCurrentHue(entity != nullptr ? entity->GetHueRemapper() : 0);
    UpdateFramesPerSecond();
    // Entries are addressed by frame index, so a cache with another number of entries does not fit
    // the present layout. The entry pointer is fetched only after this step.
    if (cache->GetEntryCount() != GetFrameCount()) cache->Reset(GetFrameCount());
    CGrannyFrameCacheEntry* entry = cache->GetEntry(index);
    if (entry == nullptr) {
        ReportGrannySequenceError(*this, "\nA frame past the rendered frames of the sequence was asked for, this is NOT a "
                                         "fatal error, the empty frame is shown in its place.\nGranny animation in "
                                         "error:\n\n    ");
        return EmptyFrame();
    }
    SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    if (entry->GetFrame() != nullptr) {
        ++counters.hits;
    } else {
        ++counters.misses;
        // A miss that finds no neighbour still renders. The render-ahead pass skips the search, as
        // its purpose is to make new frames.
        if (!ahead && counters.misses > GetGrannyCacheSettings().missesBeforeSubstituting)
            if (CFrame* stand = Substitute(*cache, index)) return stand;
        // Counted before the render, so failed attempts are included.
        ++counters.rendered;
        auto frame = std::make_unique<CFrame>();
        // ShrinkGrannyFrame reads the scratch frame that RenderGrannyFrame has just drawn, so
        // nothing may render between the two. On failure the new frame is dropped and the entry
        // stays empty; a later request tries again.
        if (!RenderGrannyFrame(*this, index, CGrannyPluginForCModel::GetCurrent(), entity) ||
            !ShrinkGrannyFrame(*frame, HasFlag(SequenceIsShadow) ? 0.6f : 1.0f))
            return EmptyFrame();
        // Must come before the move below, which leaves `frame` null.
        UnionFrameBounds(*frame);
        entry->SetFrame(std::move(frame), GetGrannyCacheClock());
    }
    m_nBlitType = m_pAnimation != nullptr ? static_cast<std::int32_t>(m_pAnimation->GetBlitType()) : m_nBlitType;
    entry->Touch(GetGrannyCacheClock());
    return entry->GetFrame();
}

// ---- bone positions -------------------------------------------------------------------------------

bool GetGrannyBonePosition(CEntityBase* entity, std::uint32_t bone, float screen[2], float ground[2],
                           const CSequence* sequence, std::uint32_t frame, bool quiet, const float* localOffset)
{
    // Bone 0 stands for no bone.
    if (bone == 0 || entity == nullptr) return false;
    if (sequence == nullptr) sequence = entity->GetCurrentSequence();
    if (sequence == nullptr || !sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo())) return false;
    auto& granny = const_cast<CRotationSequenceGranny&>(static_cast<const CRotationSequenceGranny&>(*sequence));
    if (granny.GetGrannyAnimation() == nullptr) return false;  // made by class name from data
    // The bone is looked up in the models of the current plug-in, so the entity's own has to be
    // selected first.
    SelectEntityModelPlugin(entity);
    if (frame == kCurrentGrannyFrame) {
        // "Rotate Offset" is in degrees; the facing angle in radians.
        const float angle = entity->GetFacingAngle() + granny.GetGrannyAnimation()->m_fRotateOffset * 0.017453292f;
        const CEntityAnimated* animated = AsAnimatedEntity(entity);
        const float current = animated != nullptr ? animated->GetCurFrame() : 0.0f;
        // Negative, NaN and huge values become frame 0, because converting them to an unsigned
        // integer would be undefined. Others lose their fraction: 7.9 is frame 7.
        const auto inRotation = current > 0.0f && current < 1e9f ? static_cast<std::uint32_t>(current) : 0u;
        const std::int32_t index = granny.GetFrameIndex(inRotation, angle, 0, 0);
        // A negative index means that no frame belongs to this angle, and as an unsigned number it
        // would turn into a huge one.
        if (index < 0) return false;
        frame = static_cast<std::uint32_t>(index);
    }
    return GetBoneScreenPosition(granny, frame, bone, screen, ground, quiet, localOffset);
}
