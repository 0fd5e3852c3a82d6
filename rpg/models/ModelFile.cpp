// Compiled model files: the model's binary object form, then its sequences (count, compiled
// name, and per entry a presence byte, the counted name with a zero byte after it, and the
// rotation sequence's binary object form). Files come from data: every count and length is
// checked against the bytes left before anything is made.

#include "rpg/ai/plugins/objects/PluginForCModel.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/EntityBase.h"

#include <memory>

namespace {

std::int64_t BytesLeft(CFileStream& stream)
{
    return static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
}

}  // namespace

void CModel::Clear()
{
    delete m_pDefaultEntity;
    m_pDefaultEntity = nullptr;
    m_compiledName.Empty();
    m_Sequences.DeleteAll();
    ::operator delete(m_pFileImage);
    m_pFileImage = nullptr;
}

bool CModel::Load(const char* folder, const char* name)
{
    CStr path;
    const bool named = MakeModelFileName(path, folder, name, nullptr);
    Clear();
    bool result = true;
    if (CFileBuf* image = named ? LoadFileIntoMemoryStream(path.GetCString(), kOpenRead) : nullptr) {
        CObjectFileStream stream;
        if (stream.OpenOnBuffer(image, kOpenRead, true)) {
            CCurrentFileNameScope current(path);
            stream.SetMapInPlace(true);
            result = ReadBinary(stream);
            if (stream.GetMappedByteCount() > 0)
                m_pFileImage = stream.DetachData();
            if (!result)
                Clear();
        }
    }
    if (CPluginForCModel* plugin = GetPlugin()) {
        plugin->MakeCurrent();
        plugin->SetUpModel(this);
    }
    UpdateFidgetSettings();
    return result;
}

void CModel::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(m_Sequences.GetCount());
    WriteCountedCStr(stream, m_compiledName);
    for (std::uint32_t i = 0; i < m_Sequences.GetCount(); ++i) {
        const auto* record = m_Sequences.GetRecord(i);
        stream.WriteByte(record->sequence != nullptr ? 1 : 0);
        if (record->sequence == nullptr)
            continue;
        WriteCountedCStr(stream, record->name);
        stream.WriteByte(0);
        record->sequence->WriteBinary(stream);
    }
}

bool CModel::ReadCustomBinary(CFileStream& stream)
{
    std::uint32_t count = 0;
    // Every entry takes at least its presence byte: a count beyond the bytes left is refused
    // before the list grows.
    if (!stream.ReadDword(count) || count == 0 || !ReadCountedCStr(stream, m_compiledName) ||
        static_cast<std::int64_t>(count) > BytesLeft(stream))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t present = 0;
        if (!stream.ReadByte(present))
            return false;
        if (present == 0)
            continue;
        CStr          name;
        std::uint8_t  zero = 0;
        if (BytesLeft(stream) < 4)
            return false;
        if (!ReadCountedCStr(stream, name) || !stream.ReadByte(zero))
            return false;
        auto sequence = std::make_unique<CRotationSequence>();
        if (!sequence->ReadBinary(stream))
            return false;
        sequence->ApplyOffsets();
        m_Sequences.Append(name.GetCString(), sequence.release());
    }
    return true;
}

bool MakeModelFileName(CStr& out, const char* folder, const char* name, const CFrameInterface* frame)
{
    const std::uint32_t bits = frame != nullptr ? frame->GetBitsPerPixel() : GetScreenBitsPerPixel();
    return MakeCacheFileName(out, folder, name, "mdl", bits);
}

const char* GetModelCacheExtension()
{
    switch (GetScreenBitsPerPixel()) {
    case 8: return "mdl";
    case 16: return "mdl16";
    case 24: return "mdl24";
    case 32: return "mdl32";
    default: return nullptr;
    }
}
