/*
 * Turns character files into saved characters and back, and lists the files in the folder. Loading
 * runs through three steps, each of which can end it with an empty result: the file is read whole
 * into memory, the bytes are unpacked to text, and the text is parsed into an object whose profile
 * is then checked. Bytes that did not come from disk can enter at the second step. Saving wraps
 * the profile in a temporary saved character and leaves packing to the object writer.
 */
#include "rpg/screens/creation/CharacterFile.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/text/StringList.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t  kBlockLead   = 1;
// One lead byte plus two 4-byte lengths; the packed stream starts at this offset.
constexpr std::uint32_t kBlockHeader = 9;
constexpr char          kExtension[] = "RPG";
// Unlike kCharacterFolder this ends in a slash, because the search takes it as a folder prefix.
constexpr char          kFolderSpec[] = "Characters/";

// Without a running session the reason is dropped and the caller only sees the empty result.
void Refuse(const char* why)
{
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->ReportWarning(why);
}

std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    // The lowest byte comes first whatever the machine's own order: 00 01 00 00 reads as 256.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

CStr MakeCharacterFilePath(const char* name)
{
    CStr path(kCharacterFolder);
    path.Append("/");
    path.Append(name);
    path.Append(".");
    path.Append(kExtension);
    return path;
}

std::string UnpackCharacterFile(const std::uint8_t* bytes, std::uint32_t size)
{
    if (!bytes || size == 0 || size > kMaxCharacterFileBytes) return {};
    if (bytes[0] != kBlockLead) return std::string(reinterpret_cast<const char*>(bytes), size);
    if (size < kBlockHeader) return {};
    const std::uint32_t packed = ReadU32(bytes + 1);
    const std::uint32_t unpacked = ReadU32(bytes + 5);
    // The size was checked against the header above, so the subtraction cannot wrap: a 109-byte
    // file may claim at most 100 packed bytes.
    if (packed == 0 || packed > size - kBlockHeader || unpacked == 0 || unpacked > kMaxCharacterFileBytes) return {};
    std::uint8_t* out = nullptr;
    std::string text;
    // The text stays empty when inflating fails, and the buffer is freed on both paths.
    if (UncompressBuffer(out, unpacked, bytes + kBlockHeader, packed)) text.assign(reinterpret_cast<char*>(out), unpacked);
    ::operator delete(out);
    return text;
}

std::unique_ptr<CSavedCharacter> ReadCharacterFile(const std::uint8_t* bytes, std::uint32_t size)
{
    std::string text = UnpackCharacterFile(bytes, size);
    if (text.empty()) {
        Refuse("A character file is refused: its lengths do not match its bytes or it does not inflate.");
        return nullptr;
    }
    CFileBuf buffer(text.data(), static_cast<int>(text.size()), false);
    std::unique_ptr<CObject> object(LoadPeerObjectFromBuffer(buffer, *CSavedCharacter::GetStaticClassInfo()));
    auto* saved = static_cast<CSavedCharacter*>(object.get());
    // A root without a profile is refused here, while the first pointer still owns the object and
    // deletes it on return.
    if (!saved || !saved->GetProfile()) {
        Refuse("A character file is refused: it holds no saved character with a \"Character Profile\".");
        return nullptr;
    }
    // Ownership moves to the typed pointer; without the release both would delete the object.
    object.release();
    return std::unique_ptr<CSavedCharacter>(saved);
}

std::unique_ptr<CSavedCharacter> LoadCharacterFile(const char* path)
{
    CFileStream file;
    if (!file.Open(path, kOpenRead)) return nullptr;
    const int size = file.GetSize();
    if (size <= 0 || static_cast<std::uint32_t>(size) > kMaxCharacterFileBytes) {
        Refuse("A character file is refused: it is empty or too large.");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read gives null without a warning, as does a failed open.
    if (file.Read(bytes.data(), size) != size) return nullptr;
    return ReadCharacterFile(bytes.data(), static_cast<std::uint32_t>(size));
}

bool SaveCharacterFile(const CAICharacterProfile& profile, const char* path)
{
    CSavedCharacter saved;
    saved.ResetToDefaults();
    saved.SetCharacterProfile(&profile);
    return SaveObjectToFile(saved, path, kOpenMakeFolders | kOpenCompressed | kOpenClearReadOnly);
}

void ListCharacterFiles(CStringList& names)
{
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(kFolderSpec, kExtension);
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    names.Fill(spec, 0);
    // Folder and extension both come off, so a listed name can go straight back into
    // MakeCharacterFilePath.
    names.StripFolder(spec);
    names.StripExtensions(spec);
}
