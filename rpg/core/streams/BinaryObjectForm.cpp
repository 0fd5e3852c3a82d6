// The binary form of objects: a format tag, in saved-game streams the reference-list location
// (first object only) and the object's id, the class version, each property's binary form in
// the class's order, then the class's custom data. All values little-endian 32-bit; the tag and
// the version are IEEE single-precision floats. Data of another tag or class version is refused.

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/streams/ObjectFileStream.h"

#include <bit>

namespace {

constexpr float kFormatTag        = 27.0f;
constexpr float kOldTagWithExtra  = 24.0f;  // followed by a word that is skipped
constexpr float kOldestTag        = 4.0f;

bool ReadFloat(CFileStream& stream, float& value)
{
    std::uint32_t bits = 0;
    if (!stream.ReadDword(bits)) return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool TakesPart(const CProperty& property, bool savedGame)
{
    return property.IsInBinaryForm() && (savedGame ? property.IsInSavedGameMode() : property.IsInFileMode());
}

}  // namespace

void CObject::WriteBinary(CFileStream& stream) const
{
    stream.WriteDword(std::bit_cast<std::uint32_t>(kFormatTag));
    CReferenceTable* references = GetSavedGameReferences(&stream);
    if (references) {
        if (!references->HasListLocation()) references->WriteBinaryListPlaceholder();
        references->AddSavedObject(this);
        stream.WriteDword(references->GetObjectId(this));
    }

    const CClassInfo* classInfo = GetClassInfo();
    stream.WriteDword(std::bit_cast<std::uint32_t>(classInfo->GetVersion()));
    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (TakesPart(*property, references != nullptr)) property->WriteBinary(this, stream);
    }
    WriteCustomBinary(stream);
}

bool CObject::ReadBinary(CFileStream& stream)
{
    if (ReadHook hook = GetReadHook()) hook();
    const CReadNesting nesting;
    if (nesting.IsTooDeep()) return false;
    float tag = 0.0f;
    if (!ReadFloat(stream, tag)) return false;

    CReferenceTable* references = GetSavedGameReferences(&stream);
    if (references) {
        if (!references->HasListLocation()) references->ReadBinaryList();
        std::uint32_t id = 0;
        if (!stream.ReadDword(id)) return false;
        references->RegisterLoadedObject(id, this);
        if (tag < kOldestTag) return false;
    } else if (tag == kOldTagWithExtra) {
        std::uint32_t skipped = 0;
        if (!stream.ReadDword(skipped)) return false;
        tag = 25.0f;
    } else if (tag < kOldestTag) {
        return false;
    }

    const CClassInfo* classInfo = GetClassInfo();
    float version = 0.0f;
    if (!ReadFloat(stream, version)) return false;
    if (tag != kFormatTag || version != classInfo->GetVersion()) return false;

    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (TakesPart(*property, references != nullptr) && !property->ReadBinary(this, stream)) return false;
    }
    return ReadCustomBinary(stream);
}
