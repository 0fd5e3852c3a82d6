/*
 * Registers a directional sequence's properties and looks after its per-frame movement table and
 * trigger slots. ReadCustomBinary fills the table whole, ReadCustomProperties pair by pair through
 * SetFrameDelta; ApplyOffsets then shifts the frames by it, provided its length equals the frame
 * count. SetRotationCount and ApplyOffsets keep the frames per rotation in step with the rotation
 * count. No property describes the table, so the destructor, the reset and the custom read and
 * write methods handle it explicitly.
 */
#include "rpg/models/sequences/RotationSequence.h"

#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/VerticalCut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS_INFO(CRotationSequence, CSequence, 32.0f)

namespace {

constexpr float kTwoPi         = 6.2831855f;
constexpr float kDegreeToRadian = 0.017453292f;

const char* const kAutoAnimateHelp =
    "Automatic, but uncontrollable animation:  This option makes a sequence animate even when no AI or script is "
    "telling it to animate.  This is useful for looping animations that are not a function part of the game but just "
    "add detail to a scene such as the flame on a torch or the twinkle on a crystal.  This box should NOT be checked "
    "for any animation that is part of a puzzle or is controlled by an AI or script or interacted with by a player.  "
    "It should NOT be used for explosions, walk cycles, doors, switches, or any animation that needs to start and "
    "stop.";
const char* const kSyncHelp =
    "This setting only has meaning if auto-animate is enabled.  Checking this box causes all instance of this "
    "animation to be in sync with each other.  In other words, they will all be on the same frame at the same time "
    "and they will all loop at the same time.";

CObjectArrayProperty* TriggerProperty()
{
    // Looked up once, at the first call, and kept for all instances. "Trigger" must be registered
    // by then, since the callers use the pointer directly.
    static CObjectArrayProperty* property = static_cast<CObjectArrayProperty*>(
        CRotationSequence::GetStaticClassInfo()->FindProperty("Trigger"));
    return property;
}

}  // namespace

void CRotationSequence::RegisterProperties(CClassInfo& info)
{
    using C = CRotationSequence;
    // The setter goes through SetRotationCount, so an edited count is checked against the frame
    // count and m_nFramesPerRotation changes along with it.
    auto* rotations = new CEnumProperty("Num Rotations", "Rotations", MemberOffset(&C::m_nRotations), 4, 1, 1,
                                        [](CObject& o, std::uint32_t n) { static_cast<C&>(o).SetRotationCount(n); },
                                        0, 0xFFFFFFFFu);
    info.AddProperty(rotations);
    info.AddProperty(new CIntProperty("Editor Display Offset", MemberOffset(&C::m_nEditorDisplayOffset), 4, 0, -100,
                                      nullptr, 0, 0));
    info.AddProperty(new CEnumProperty("", MemberOffset(&C::m_nFramesPerRotation), 4, 0, 0, nullptr, 0, 0));
    const struct {
        const char*   name;
        std::uint32_t bit;
        const char*   oldName;
        const char*   help;
    } flags[] = {
        {"Render/Render On Ground", SequenceRenderOnGround, nullptr, nullptr},
        {"Render/Is Shadow", SequenceIsShadow, nullptr, nullptr},
        {"Auto-Animate", SequenceAutoAnimate, "Animated", kAutoAnimateHelp},
        {"Sync The Auto Animation", SequenceSyncAutoAnimate, nullptr, kSyncHelp},
        {"Editor Only", SequenceEditorOnly, nullptr, nullptr},
        {"Load/Always Visible", SequenceAlwaysVisible, "Always Visable", nullptr},
    };
    for (const auto& flag : flags) {
        auto* property = new CBitFlagProperty(flag.name, MemberOffset(&C::m_nLoadFlags), 4, 1, flag.bit, false, nullptr);
        if (flag.oldName != nullptr)
            property->SetDisplayName(flag.oldName);
        if (flag.help != nullptr)
            property->SetHelpText(flag.help);
        info.AddProperty(property);
    }
    info.AddProperty(new CEnumProperty("", MemberOffset(&C::m_nFollowOn), 4, 0, 0xFFFFFFFFu, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Rotational Offset", "Radians", MemberOffset(&C::m_fRotationalOffset), 4, 1,
                                        0.0f, nullptr, -kTwoPi, kTwoPi, 0.0174533f));
    info.AddProperty(new CFloatProperty("Rotational Range", "Radians", MemberOffset(&C::m_fRotationalRange), 4, 1,
                                        kTwoPi, nullptr, 0.0f, kTwoPi, 0.0174533f));
    info.AddProperty(new CIntProperty("Sort/Sorting Y Offset", MemberOffset(&C::m_nSortingYOffset), 4, 1, 0, nullptr,
                                      0, 0));
    info.AddProperty(new CObjectArrayProperty("Sort/Cutting Lines", MemberOffset(&C::m_nCuts),
                                              sizeof(CVerticalCut*) + 4, MemberOffset(&C::m_pCuts),
                                              CVerticalCut::GetStaticClassInfo(), 1, nullptr));
    info.AddProperty(new CObjectArrayProperty("Trigger", MemberOffset(&C::m_nTriggers),
                                              sizeof(CAnimationTrigger*) + 4, MemberOffset(&C::m_pTriggers),
                                              CAnimationTrigger::GetStaticClassInfo(), 0, nullptr));
}

CRotationSequence::~CRotationSequence()
{
    ResizeDeltas(0);
    DestroyOwnFields();
}

void CRotationSequence::ResizeDeltas(std::uint32_t count)
{
    if (count == 0) {
        delete[] m_pDeltas;
        m_pDeltas = nullptr;
        m_nDeltas = 0;
        return;
    }
    // Value-initialised, so slots past the old length start as {0, 0}: growing from 2 to 5 keeps
    // two pairs and adds three zero ones. The old table is the source of the copy and is deleted
    // only after it.
    auto* deltas = new SDelta[count]();
    std::copy(m_pDeltas, m_pDeltas + std::min(count, m_nDeltas), deltas);
    delete[] m_pDeltas;
    m_pDeltas = deltas;
    m_nDeltas = count;
}

CRotationSequence::SDelta CRotationSequence::DeltaAt(std::uint32_t index) const
{
    return index < m_nDeltas ? m_pDeltas[index] : SDelta{0, 0};
}

void CRotationSequence::SetFrameDelta(std::uint32_t index, std::int32_t dx, std::int32_t dy)
{
    // Text input brings pairs one line at a time, so the table grows to whatever index arrives;
    // skipped indexes hold zero pairs until their own line is read.
    if (index >= m_nDeltas)
        ResizeDeltas(index + 1);
    m_pDeltas[index] = {dx, dy};
}

void CRotationSequence::ResetToDefaults()
{
    ResizeDeltas(0);
    CSequence::ResetToDefaults();
}

void CRotationSequence::SetRotationCount(std::uint32_t count)
{
    const std::uint32_t frames = GetFrameCount();
    // With 48 frames, a count of 8 is taken and gives 6 frames per rotation, while 7 leaves a
    // remainder and changes nothing. Without frames, any count but 0 passes and the frames per
    // rotation become 0.
    if (count == 0 || frames % count != 0)
        return;
    m_nRotations         = count;
    m_nFramesPerRotation = frames / count;
}

void CRotationSequence::ApplyOffsets()
{
    const std::uint32_t frames = GetFrameCount();
    // Recomputed from the current frame count, which relies on a rotation count of at least 1. For
    // example, 50 frames in 8 rotations give 6 each, and frames 48 and 49 belong to none.
    m_nFramesPerRotation       = frames / m_nRotations;
    if (m_nDeltas == frames) {
        // A rotation count from a file may be far larger than the frames there are; with fewer
        // than two frames a rotation there is no delta to apply, and no walk over billions of
        // empty rotations.
        const std::uint32_t rotations = m_nFramesPerRotation > 1 ? m_nRotations : 0;
        // k starts at 1 because a rotation's first slot holds the movement of the whole cycle, not
        // an offset of that frame. The index stays below rotations times frames per rotation,
        // which never exceeds the frame count, so it is inside the table.
        for (std::uint32_t r = 0; r < rotations; ++r)
            for (std::uint32_t k = 1; k < m_nFramesPerRotation; ++k) {
                const std::uint32_t index = r * m_nFramesPerRotation + k;
                if (CFrame* frame = GetFrame(index))
                    frame->MoveOffset(static_cast<std::int16_t>(-std::int64_t{m_pDeltas[index].dx}),
                                      static_cast<std::int16_t>(-std::int64_t{m_pDeltas[index].dy}));
            }
    } else {
        // Pairs from a table of another length cannot be matched to the frames. Going through 0
        // first drops them, where a direct resize would copy them over, so the new table is all
        // zeros.
        ResizeDeltas(0);
        ResizeDeltas(frames);
    }
    CSequence::ApplyOffsets();
}

void CRotationSequence::WriteCustomBinary(CFileStream& stream) const
{
    CSequence::WriteCustomBinary(stream);
    for (std::uint32_t i = 0; i < GetFrameCount(); ++i) {
        // DeltaAt supplies {0, 0} where the table is short, so the file holds exactly 8 bytes per
        // frame, the size ReadCustomBinary checks for.
        const SDelta  delta = DeltaAt(i);
        std::uint8_t bytes[8];
        // Low byte first, whatever the machine's byte order. Shifting the value as unsigned keeps
        // the two's complement bits of a negative number: a dx of -2 is written as FE FF FF FF.
        for (int b = 0; b < 4; ++b) {
            bytes[b]     = static_cast<std::uint8_t>(static_cast<std::uint32_t>(delta.dx) >> (8 * b));
            bytes[4 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(delta.dy) >> (8 * b));
        }
        stream.Write(bytes, sizeof bytes);
    }
}

bool CRotationSequence::ReadCustomBinary(CFileStream& stream)
{
    ResizeDeltas(0);
    // A rotation count of 0 would divide by zero in every look-up: such a file is refused.
    if (m_nRotations == 0 || !CSequence::ReadCustomBinary(stream))
        return false;
    const std::uint32_t frames = GetFrameCount();
    const std::int64_t  left   = static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
    // Checked before allocating, so a damaged frame count cannot ask for a huge table. The 64-bit
    // product matters: 536870912 frames times 8 would wrap to 0 in 32 bits and pass.
    if (static_cast<std::int64_t>(frames) * 8 > left) {
        Clear();
        return false;
    }
    ResizeDeltas(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::uint8_t bytes[8];
        if (stream.Read(bytes, sizeof bytes) != sizeof bytes) {
            // A short read discards the pairs read so far, so a failed load does not leave a
            // half-filled table.
            Clear();
            ResizeDeltas(0);
            return false;
        }
        std::uint32_t dx = 0, dy = 0;
        for (int b = 0; b < 4; ++b) {
            dx |= static_cast<std::uint32_t>(bytes[b]) << (8 * b);
            dy |= static_cast<std::uint32_t>(bytes[4 + b]) << (8 * b);
        }
        m_pDeltas[i] = {static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)};
    }
    return true;
}

void CRotationSequence::WriteCustomProperties(CFileStream& stream) const
{
    CSequence::WriteCustomProperties(stream);
    // Every slot is written, zero pairs included, because the highest index read back sets the
    // table's length, and ApplyOffsets drops a table whose length does not match. A line looks
    // like "Frame Delta 3=5, -2".
    for (std::uint32_t i = 0; i < m_nDeltas; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "Frame Delta %u=%d, %d", i, m_pDeltas[i].dx, m_pDeltas[i].dy);
        stream.WriteLine(line);
    }
}

void CRotationSequence::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    static const char kDeltaPrefix[] = "Frame Delta ";
    if (CStr(name).CompareNoCaseN(kDeltaPrefix, sizeof kDeltaPrefix - 1) == 0) {
        char*      end   = nullptr;
        // strtol saturates on overflow, so an index with too many digits still fails the upper
        // bound below. An end pointer left at the start means that no number followed the prefix.
        const long index = std::strtol(name + sizeof kDeltaPrefix - 1, &end, 10);
        // A negative or huge index from data would grow the table without bound.
        if (end == name + sizeof kDeltaPrefix - 1 || index < 0 || index > static_cast<long>(kMaxDeltaIndex))
            return;
        std::int32_t dx = 0, dy = 0;
        if (std::sscanf(value, "%d, %d", &dx, &dy) != 2)
            return;
        SetFrameDelta(static_cast<std::uint32_t>(index), dx, dy);
        return;
    }
    if (CStr(name).CompareNoCase("Rotation Offset") == 0) {
        // This key is in degrees while the member holds radians: 90 becomes about 1.5708. Text
        // without a number reads as 0, and an infinite or NaN value is replaced by 0.
        const float degrees = static_cast<float>(std::strtod(value, nullptr));
        m_fRotationalOffset = std::isfinite(degrees) ? degrees * kDegreeToRadian : 0.0f;
        return;
    }
    CSequence::ReadCustomProperties(name, value, stream);
}

std::uint32_t CRotationSequence::GetMemorySize() const
{
    std::uint32_t size = CSequence::GetMemorySize();
    if (m_pDeltas != nullptr)
        size += GetFrameCount() * sizeof(SDelta);
    return size + m_nCuts * sizeof(CVerticalCut) + m_nTriggers * sizeof(CAnimationTrigger);
}

// ---- triggers ---------------------------------------------------------------------------------

void CRotationSequence::RebuildTriggersIfNeeded()
{
    // Slots are per frame of a rotation, not per frame of the sequence, so all rotations share
    // them: 48 frames in 8 rotations need 6.
    if (m_nTriggers != m_nFramesPerRotation)
        TriggerProperty()->Resize(this, m_nFramesPerRotation);
}

void CRotationSequence::ResetTriggerSlots(std::uint32_t count)
{
    // Passing through 0 first discards the existing slots, so no old action survives into the new
    // ones.
    TriggerProperty()->Resize(this, 0);
    TriggerProperty()->Resize(this, count);
}

CAnimationTrigger* CRotationSequence::GetTrigger(std::uint32_t frame)
{
    // The resize comes first because the bounds test below uses m_nTriggers. The result points
    // into m_pTriggers, which a later resize may replace, so fetch it again rather than store it.
    RebuildTriggersIfNeeded();
    return frame < m_nTriggers ? &m_pTriggers[frame] : nullptr;
}
