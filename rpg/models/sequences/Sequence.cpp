/*
 * Manages an animation in memory: fills it from a cache file, picks frames by clock or by
 * fraction, shifts them by a shared offset and reloads it after an edit. Load builds the path with
 * MakeSequenceFileName, lets ReadBinary fill in properties and frames, then takes over the file
 * image. SetBlitTypeIndex and SetLoadOption store a changed value and call the function from
 * GetReloadFunction, which by default saves the sequence and runs Load again. The frame array is
 * walked by m_nFrameSlots, its real length.
 */
#include "rpg/models/sequences/Sequence.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/properties/BlitTypeProperty.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

IMPLEMENT_CLASS_INFO(CSequence, CObject, 119.0f)

namespace {

// The setter signature carries only the object and the on state, so the bit is a template argument
// and each option gets its own instance.
template <std::uint32_t Bit>
void LoadOptionSetter(CObject& sequence, bool on)
{
    static_cast<CSequence&>(sequence).SetLoadOption(Bit, on);
}

// One reload at a time in the whole program: saving the source file may read other sequences.
bool g_bReloading = false;

void BroadcastChangedDrawing()
{
    CMessage changed("CChangedAntiAliasingMessage");
    GetGlobalKeyHandlers().Dispatch(changed);
}

}  // namespace

void CSequence::RegisterProperties(CClassInfo& info)
{
    // The order of registration is the order of the values in sequence files.
    info.AddProperty(new CEnumProperty("", MemberOffset(&CSequence::m_nFrameCount), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Image/Frames Per Second", MemberOffset(&CSequence::m_fFramesPerSecond), 4, 0,
                                        15.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(NewBlitTypeProperty("Render/Blit Type", MemberOffset(&CSequence::m_nBlitType), "Transparent Mask",
                                         &SetterOf<&CSequence::SetBlitTypeIndex>));
    info.AddProperty(
        new CIntProperty("Render/X Offset", MemberOffset(&CSequence::m_nXOffset), 4, 0, 0,
                         [](CObject& o, std::int32_t x) { static_cast<CSequence&>(o).SetXOffset(x); }, 0, 0));
    info.AddProperty(
        new CIntProperty("Render/Y Offset", MemberOffset(&CSequence::m_nYOffset), 4, 0, 0,
                         [](CObject& o, std::int32_t y) { static_cast<CSequence&>(o).SetYOffset(y); }, 0, 0));
    // All these options live in m_nLoadFlags, one bit per property. The defaults that are on
    // combine to 0x17 (0x1 + 0x2 + 0x4 + 0x10); 0x8 is off.
    const struct {
        const char*              name;
        std::uint32_t            bit;
        bool                     on;
        CBitFlagProperty::Setter setter;
    } options[] = {
        {"Load/Center Hot Spot", SequenceLoadCenterHotSpot, true, &LoadOptionSetter<SequenceLoadCenterHotSpot>},
        {"Load/Blended With Black", SequenceLoadBlendedWithBlack, true, &LoadOptionSetter<SequenceLoadBlendedWithBlack>},
        {"Load/Crop Clor 0", SequenceLoadCropColor0, true, &LoadOptionSetter<SequenceLoadCropColor0>},
        {"Load/Use 8 Bit Alpha", SequenceLoad8BitAlpha, false, &LoadOptionSetter<SequenceLoad8BitAlpha>},
        {"Load/Do Dither", SequenceLoadDither, true, &LoadOptionSetter<SequenceLoadDither>},
    };
    for (const auto& option : options)
        info.AddProperty(new CBitFlagProperty(option.name, MemberOffset(&CSequence::m_nLoadFlags), 4, 0, option.bit,
                                              option.on, option.setter));
}

CSequence::~CSequence()
{
    Clear();
    DestroyOwnFields();
}

void CSequence::Clear()
{
    DeleteFrames();
    m_nFrameCount = 0;
}

// Leaves m_nFrameCount alone: ReadCustomBinary calls this when the count has already been read and
// still needs it to size the new array. Clear is the variant that also zeroes the count.
void CSequence::DeleteFrames()
{
    for (std::uint32_t i = 0; i < m_nFrameSlots; ++i)
        delete m_ppFrames[i];
    delete[] m_ppFrames;
    m_ppFrames    = nullptr;
    m_nFrameSlots = 0;
    ::operator delete(m_pFileImage);
    m_pFileImage = nullptr;
}

bool CSequence::Load(const char* folder, const char* name)
{
    Clear();
    CStr path;
    if (!MakeSequenceFileName(path, folder, name))
        return false;

    CFileBuf* image = LoadFileIntoMemoryStream(path.GetCString(), kOpenRead);
    if (image == nullptr)
        return false;
    CObjectFileStream stream;
    if (!stream.OpenOnBuffer(image, kOpenRead, true))
        return false;
    // Has to precede ReadBinary, because it lets the frames point into the buffer while they are
    // being read.
    stream.SetMapInPlace(true);
    // A read can fail after the property values have set the frame count, so Clear is needed to
    // zero it. m_pFileImage is still null here, so Clear does not touch the stream's buffer.
    if (!ReadBinary(stream)) {
        Clear();
        return false;
    }
    // The frames point into the image now: the sequence keeps it.
    if (stream.GetMappedByteCount() > 0)
        m_pFileImage = stream.DetachData();
    return true;
}

CBlitType* CSequence::GetBlitType() const
{
    return GetBlitTypeList()->GetBlitType(static_cast<std::uint32_t>(m_nBlitType));
}

// Reallocates the array by one entry per call, so adding many frames copies the pointers each
// time. A null frame takes a slot but leaves the bounds as they were.
void CSequence::AppendFrame(CFrame* frame)
{
    const std::uint32_t count  = m_nFrameSlots;
    auto**              frames = new CFrame*[count + 1];
    std::copy(m_ppFrames, m_ppFrames + count, frames);
    frames[count] = frame;
    delete[] m_ppFrames;
    m_ppFrames    = frames;
    m_nFrameSlots = m_nFrameCount = count + 1;
    if (frame == nullptr)
        return;
    RECT rect;
    frame->GetRect(&rect);
    // Bounds with neither width nor height count as not set yet, so the frame's rectangle replaces
    // them instead of being merged with the point 0,0. Otherwise (0,0,10,10) and (5,-2,20,8) give
    // (0,-2,20,10).
    const bool first = m_Bounds.left == m_Bounds.right && m_Bounds.top == m_Bounds.bottom;
    m_Bounds.left    = first ? rect.left : std::min(m_Bounds.left, rect.left);
    m_Bounds.top     = first ? rect.top : std::min(m_Bounds.top, rect.top);
    m_Bounds.right   = first ? rect.right : std::max(m_Bounds.right, rect.right);
    m_Bounds.bottom  = first ? rect.bottom : std::max(m_Bounds.bottom, rect.bottom);
}

CFrame* CSequence::GetAutoFrame() const
{
    const std::uint32_t count = GetFrameCount();
    // AutoFrameIndexAt takes a remainder by the count, so zero must be turned away first.
    if (count == 0)
        return nullptr;
    return GetFrame(AutoFrameIndexAt(GetTickCount24(), GetFramesPerSecond(), count));
}

CFrame* CSequence::GetFrameAtFraction(float fraction) const
{
    const std::uint32_t count = GetFrameCount();
    if (count == 0)
        return nullptr;
    // Truncated toward zero and compared unsigned: a negative index lands on the last frame.
    const float         scaled = static_cast<float>(count) * fraction;
    // With 8 frames, 0.5 gives index 4, while 1.0 gives 8 and falls back to 7. -0.5 gives -4, a
    // huge unsigned value, so also 7, but -0.1 scales to -0.8 and truncates to 0. The range test
    // keeps NaN and oversized values away from the integer cast, where the result would be
    // undefined.
    const std::uint32_t index  = scaled >= 4294967296.0f || scaled <= -2147483648.0f || std::isnan(scaled)
                                     ? count
                                     : static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
    return GetFrame(index < count ? index : count - 1);
}

// Callers pass the shared offset to apply it and its negative to take it back.
void CSequence::MoveFrameOffsets(std::int64_t dx, std::int64_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (std::uint32_t i = 0; i < m_nFrameSlots; ++i)
        if (m_ppFrames[i] != nullptr)
            m_ppFrames[i]->MoveOffset(static_cast<std::int16_t>(-dx), static_cast<std::int16_t>(-dy));
}

void CSequence::ComputeBounds()
{
    // Starts inside out, so that the first present frame's edges replace these values for ordinary
    // coordinates.
    RECT bounds = {99999, 999999, -999999, -999999};
    for (std::uint32_t i = 0; i < m_nFrameSlots; ++i) {
        if (m_ppFrames[i] == nullptr)
            continue;
        RECT rect;
        m_ppFrames[i]->GetRect(&rect);
        bounds.left   = std::min(bounds.left, rect.left);
        bounds.top    = std::min(bounds.top, rect.top);
        bounds.right  = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    m_Bounds = bounds;
}

// Each call shifts the frames again, since nothing records that the offset was applied; call it
// once per load.
void CSequence::ApplyOffsets()
{
    MoveFrameOffsets(m_nXOffset, m_nYOffset);
    ComputeBounds();
}

// Takes the old offset off the frames, then applies the new one: going from 5 to 8 moves them by
// +5 and then -8, a net -3. The field must change between the two moves, and the message goes out
// last so that handlers find the new bounds.
void CSequence::SetXOffset(std::int32_t x)
{
    MoveFrameOffsets(-std::int64_t{m_nXOffset}, -std::int64_t{m_nYOffset});
    m_nXOffset = x;
    MoveFrameOffsets(m_nXOffset, m_nYOffset);
    ComputeBounds();
    BroadcastChangedDrawing();
}

void CSequence::SetYOffset(std::int32_t y)
{
    MoveFrameOffsets(-std::int64_t{m_nXOffset}, -std::int64_t{m_nYOffset});
    m_nYOffset = y;
    MoveFrameOffsets(m_nXOffset, m_nYOffset);
    ComputeBounds();
    BroadcastChangedDrawing();
}

// The new index is stored before the reload because the reload writes the sequence to its source
// file first. An unchanged index costs no file work.
void CSequence::SetBlitTypeIndex(std::uint32_t index)
{
    const auto value = static_cast<std::int32_t>(index);
    if (value == m_nBlitType) return;
    m_nBlitType = value;
    GetReloadFunction()(*this);
}

void CSequence::SetLoadOption(std::uint32_t bit, bool on)
{
    // Clearing 0x4 in 0x17 leaves 0x13; clearing it again changes nothing and skips the reload.
    const std::uint32_t flags = on ? m_nLoadFlags | bit : m_nLoadFlags & ~bit;
    if (flags == m_nLoadFlags) return;
    m_nLoadFlags = flags;
    GetReloadFunction()(*this);
}

void CSequence::ResetToDefaults()
{
    // The previous guard is put back rather than zeroed, so a reset inside an already guarded
    // section does not lift the outer guard.
    const std::uint8_t guard = m_bReloadGuard;
    m_bReloadGuard = 1;
    CObject::ResetToDefaults();
    m_bReloadGuard = guard;
}

// Saving comes before loading, since Load clears the frames and reads the property values anew.
// Frame pointers obtained earlier are invalid afterwards, and a failed Load leaves the sequence
// empty.
void CSequence::Reload(CSequence& sequence)
{
    if (sequence.m_bReloadGuard || g_bReloading) return;
    g_bReloading = true;
    SaveObjectToSourceFile(&sequence);
    CStr source;
    if (GetObjectSourceFileName(&sequence, source)) {
        // "Resources/-Pointer/Properties.txt": the folder "Resources", the name "Pointer".
        CStr folder, parent, last;
        // The first split drops the file name, leaving "Resources/-Pointer"; the second separates
        // "Resources" from "-Pointer", whose leading dash is then deleted.
        source.SplitPath(&folder, nullptr);
        folder.SplitPath(&parent, &last);
        if (last.GetLength() > 0) last.Delete(0, 1);
        sequence.Load(parent.GetCString(), last.GetCString());
    }
    g_bReloading = false;
}

void CSequence::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (CStr(name).CompareNoCase("Load Black Bias") != 0) {
        CObject::ReadCustomProperties(name, value, stream);
        return;
    }
    // Text that does not start with a number also parses as 0 and leaves the blit type alone.
    if (std::strtol(value, nullptr, 10) == 0)
        return;
    const std::uint32_t index = GetBlitTypeList()->FindIndexByName("Blend Black Bias", 0);
    // Writes the field directly instead of calling SetBlitTypeIndex, which would start a reload in
    // the middle of reading properties.
    if (index != kNoIndex)
        m_nBlitType = static_cast<std::int32_t>(index);
}

std::uint32_t CSequence::GetMemorySize() const
{
    std::uint32_t size = sizeof(*this) + m_nFrameSlots * sizeof(CFrame*);
    for (std::uint32_t i = 0; i < m_nFrameSlots; ++i)
        if (m_ppFrames[i] != nullptr)
            size += m_ppFrames[i]->GetMemorySize();
    return size;
}

std::uint32_t AutoFrameIndexAt(std::uint32_t tick, float framesPerSecond, std::uint32_t count)
{
    // Tick 1000 at 15 frames per second gives 15; with 10 frames that shows index 5.
    const float frame = static_cast<float>(tick) * framesPerSecond * 0.001f;
    const float rounded = std::nearbyint(frame);
    // Out of the 32-bit range (a rate from data) wraps like the unsigned conversion would.
    const std::uint32_t index = std::isfinite(rounded) && std::fabs(rounded) < 9.2e18f
                                    ? static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded))
                                    : 0u;
    return index % count;
}

// For folder "Resources", name "Units/Walk" and kind "seq", 32 bits ends in
// "Resources/Units/-Walk.seq32", 16 bits in "Walk.seq16" and 8 bits in "Walk.seq". An unsupported
// depth returns before out is touched.
bool MakeCacheFileName(CStr& out, const char* folder, const char* name, const char* kind, std::uint32_t bits)
{
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    CStr inFolder, last;
    CStr::SplitPath(name, &inFolder, &last);
    CStr nested(GetCacheFolderName());
    // Null or empty parts are skipped. The path so far is copied for each join, because nested is
    // both source and target.
    for (const char* part : {folder, inFolder.GetCString()})
        if (part != nullptr && *part != 0)
            nested.AssignConcat(CStr(nested).GetCString(), part);
    CStr file;
    if (bits >= 24)
        file.AppendChar('-');
    file.Append(last.GetCString());
    file.AppendChar('.');
    file.Append(kind);
    if (bits != 8) {
        // Room for two digits and the terminator is enough, as the depth was checked above.
        char depth[4];
        std::snprintf(depth, sizeof depth, "%u", bits);
        file.Append(depth);
    }
    out.AssignConcat(nested.GetCString(), file.GetCString());
    return true;
}

bool MakeSequenceFileName(CStr& out, const char* folder, const char* name)
{
    return MakeCacheFileName(out, folder, name, "seq", GetScreenBitsPerPixel());
}

// These suffixes must stay in step with the ones MakeCacheFileName builds.
const char* GetSequenceFileExtension()
{
    switch (GetScreenBitsPerPixel()) {
    case 8: return "seq";
    case 16: return "seq16";
    case 24: return "seq24";
    case 32: return "seq32";
    default: return nullptr;
    }
}
