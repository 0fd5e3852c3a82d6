/*
 * Loads a sequence from a cache file held in memory and manages the frames it owns. Load empties
 * the sequence, builds a path for the screen depth, reads the object and takes over the file
 * buffer if anything was mapped from it. Frames may point into that buffer, so the two are
 * released together, frames first.
 */
#include "rpg/models/Sequence.h"

#include "rpg/core/files/FileBuf.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/EnumProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/IntProperty.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/BlitTypeList.h"
#include "rpg/graphics2d/BlitTypeProperty.h"
#include "rpg/graphics2d/Frame.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CSequence, CObject, 119.0f)

void CSequence::RegisterProperties(CClassInfo& info)
{
    // The order of registration is the order of the values in sequence files.
    info.AddProperty(new CEnumProperty("", MemberOffset(&CSequence::m_nFrameCount), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("Image/Frames Per Second", MemberOffset(&CSequence::m_fFramesPerSecond), 4, 0,
                                        15.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        NewBlitTypeProperty("Render/Blit Type", MemberOffset(&CSequence::m_nBlitType), "Transparent Mask", nullptr));
    info.AddProperty(
        new CIntProperty("Render/X Offset", MemberOffset(&CSequence::m_nXOffset), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(
        new CIntProperty("Render/Y Offset", MemberOffset(&CSequence::m_nYOffset), 4, 0, 0, nullptr, 0, 0));
    const struct {
        const char*   name;
        std::uint32_t bit;
        bool          on;
    } options[] = {
        {"Load/Center Hot Spot", SequenceLoadCenterHotSpot, true},
        {"Load/Blended With Black", SequenceLoadBlendedWithBlack, true},
        {"Load/Crop Clor 0", SequenceLoadCropColor0, true},
        {"Load/Use 8 Bit Alpha", SequenceLoad8BitAlpha, false},
        {"Load/Do Dither", SequenceLoadDither, true},
    };
    // All five options share one member, a bit each; those marked on make 0x1 + 0x2 + 0x4 + 0x10 =
    // 0x17.
    for (const auto& option : options)
        info.AddProperty(new CBitFlagProperty(option.name, MemberOffset(&CSequence::m_nLoadFlags), 4, 0, option.bit,
                                              option.on, nullptr));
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

void CSequence::DeleteFrames()
{
    for (std::uint32_t i = 0; i < m_nFrameSlots; ++i)
        delete m_ppFrames[i];
    delete[] m_ppFrames;
    m_ppFrames    = nullptr;
    // Pointers and slot count are reset because a later Load and the destructor run this again,
    // and must then find nothing to free.
    m_nFrameSlots = 0;
    ::operator delete(m_pFileImage);
    m_pFileImage = nullptr;
}

bool CSequence::Load(const char* folder, const char* name)
{
    Clear();
    const char* extension = GetSequenceFileExtension();
    // A screen depth without an extension ends the load here, with the sequence already emptied.
    if (extension == nullptr)
        return false;
    CStr below, path;
    below.AssignConcat("Cache", folder);
    path.AssignConcat(below.GetCString(), name);
    path.AppendChar('.');
    path.Append(extension);

    CFileBuf* image = LoadFileIntoMemoryStream(path.GetCString(), kOpenRead);
    if (image == nullptr)
        return false;
    CObjectFileStream stream;
    if (!stream.OpenOnBuffer(image, kOpenRead, true))
        return false;
    // Has to precede ReadBinary, since it decides whether the data read may stay in the buffer.
    stream.SetMapInPlace(true);
    if (!ReadBinary(stream)) {
        // Drops the frames read before the failure while the stream, and the buffer they may point
        // into, still exist.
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
    // The initial index -1 arrives here as 0xFFFFFFFF, so the list's own handling of that index
    // decides the answer.
    return GetBlitTypeList()->GetBlitType(static_cast<std::uint32_t>(m_nBlitType));
}

void CSequence::AppendFrame(CFrame* frame)
{
    const std::uint32_t count  = m_nFrameSlots;
    // Each call makes a new array one entry longer and copies the pointers over; the frames
    // themselves do not move.
    auto**              frames = new CFrame*[count + 1];
    std::copy(m_ppFrames, m_ppFrames + count, frames);
    frames[count] = frame;
    delete[] m_ppFrames;
    m_ppFrames    = frames;
    m_nFrameSlots = m_nFrameCount = count + 1;
    // An absent frame takes up a slot and counts, but leaves the bounds alone.
    if (frame == nullptr)
        return;
    RECT rect;
    frame->GetRect(&rect);
    // Bounds without width and height count as unset and are replaced: a first frame at {10, 10,
    // 30, 40} gives just that, where a plain minimum with 0 would pull in the origin.
    const bool first = m_Bounds.left == m_Bounds.right && m_Bounds.top == m_Bounds.bottom;
    m_Bounds.left    = first ? rect.left : std::min(m_Bounds.left, rect.left);
    m_Bounds.top     = first ? rect.top : std::min(m_Bounds.top, rect.top);
    m_Bounds.right   = first ? rect.right : std::max(m_Bounds.right, rect.right);
    m_Bounds.bottom  = first ? rect.bottom : std::max(m_Bounds.bottom, rect.bottom);
}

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
