// Saved games and map files of the game object: one file holding the summary for the load and
// save windows, the level-swap table with its temporary files, and a compressed object block
// with the session's maps, players, save-game data and actions waiting for other maps.
//
// A save is made whole in memory and then written as a new file renamed over the old one, so a
// stream, zlib or disk failure answers false and keeps the old save. A load reads the whole file
// and replaces the running game only when everything read: a damaged save answers false with
// the message "Error Reading SaveGame.  Unable to restore save game." and the game goes on. A
// save of this program ends in a check line of its bytes (SavedGameChecksum.h), which a load
// checks before it reads anything; a saved game without one is read as it is. The body is read
// in either form: the compressed object block, or its objects written straight into the file, in
// saved-game mode, so the file is read in saved-game mode (the head, written in file mode, reads
// the same in either).
// Clients are told to load the save's map only after its body read.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/saves/SavedGameChecksum.h"
#include "rpg/session/swap/CompressedObjectBlock.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/session/swap/TempFile.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SaveGameData.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <memory>
#include <vector>

namespace {

constexpr int kInnerStreamCapacity = 1000000;
// The largest save read: what a stream can address.
constexpr std::size_t kMaxSaveBytes = 0x7FFFFFF0u;

// Sets a flag for a scope and puts back what it was.
class CFlagScope {
public:
    CFlagScope(bool& flag, bool value) : m_Flag(flag), m_bWas(flag) { flag = value; }
    ~CFlagScope() { m_Flag = m_bWas; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_Flag;
    bool  m_bWas;
};

// The whole file: a temporary file of this program's own, else a game path inside the data
// folder. Null when it cannot be read.
CFileBuf* ReadWholeFile(const char* path)
{
    if (!IsTempFilePath(path)) return LoadFileIntoMemoryStream(path, kOpenRead);
    std::vector<std::uint8_t> bytes;
    if (!ReadTempFile(path, bytes, kMaxSaveBytes)) return nullptr;
    void* data = ::operator new(bytes.empty() ? 1 : bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
    return new CFileBuf(data, static_cast<int>(bytes.size()), true);
}

bool WriteWholeFile(const char* path, CFileBuf& buffer)
{
    if (IsTempFilePath(path)) return WriteTempFile(path, buffer.GetData(), static_cast<std::size_t>(buffer.GetSize()));
    return ReplaceDiskFile(path, buffer.GetData(), buffer.GetSize(), kOpenMakeFolders | kOpenClearReadOnly);
}

// Writes what `write` puts into an in-memory object stream (file mode or saved-game mode) to
// the stream as a compressed object block.
template <typename Write>
bool WriteAsBlock(CFileStream& stream, bool fileMode, Write write)
{
    auto* buffer = new CFileBuf;
    buffer->Reserve(kInnerStreamCapacity);
    CObjectFileStream inner;
    if (!inner.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, fileMode)) return false;
    const bool written = write(inner);
    inner.FinishReferences();
    return written &&
           WriteCompressedObjectBlock(stream, buffer->GetData(), static_cast<std::uint32_t>(buffer->GetSize()));
}

// Opens an object stream for reading on a block's bytes.
void OpenOnBytes(CObjectFileStream& stream, std::vector<std::uint8_t>& bytes, bool fileMode)
{
    void* data = ::operator new(bytes.empty() ? 1 : bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
    stream.OpenOnBuffer(new CFileBuf(data, static_cast<int>(bytes.size()), true), kOpenRead, fileMode);
}

void PlayErrorSound() { GetSoundList().PlayByName("Player Error.wav"); }

}  // namespace

bool CKivLayerHolder::SaveGame(const char* path)
{
    if (IsBusy()) {
        PlayErrorSound();
        return false;
    }
    const bool saved = SaveGameWhileBusy(path);
    CKeyboardState::GetInstance().ClearAll(false);
    return saved;
}

bool CKivLayerHolder::SaveGameWhileBusy(const char* path)
{
    const bool wasBusy = IsBusy();
    SetBusy(true);
    CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
    for (CLayer* map : std::vector<CLayer*>(GetMaps()))
        if (map && map != GetCurrentActiveLayer() && !table.IsMapExpired(map->GetName())) table.FlushMap(map->GetName());
    // A mission snapshot requested meanwhile is written here too, inside this save.
    table.ProcessPendingMaps();

    if (!table.IsReverting()) {
        BankPlayTimeSinceSave();
        ShowOverlayTextNow(false, "Game Saving...", 1.5f, false);
    }
    m_pSaveGameStats->Fill();
    CObjectFileStream file;
    auto* buffer = new CFileBuf;
    bool saved = false;
    if (file.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true) && WriteSavedGame(file, false, true) &&
        AppendSavedGameChecksum(*buffer))
        saved = WriteWholeFile(path, *buffer);
    SetBusy(wasBusy);
    return saved;
}

bool CKivLayerHolder::WriteSavedGame(CFileStream& stream, bool binary, bool compressed)
{
    bool written = true;
    {
        const CFlagScope inBlock(m_InSavedGameBlock, compressed);
        CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
        if (!table.IsReverting()) {
            table.FlushAllFlushableMaps();
            table.ProcessPendingMaps();
            if (binary) {
                m_pSaveGameStats->WriteBinary(stream);
                table.WriteBinary(stream);
            } else {
                m_pSaveGameStats->WriteText(stream, true);
                table.WriteText(stream, true);
            }
        }
        if (compressed)
            written = WriteAsBlock(stream, false, [&](CObjectFileStream& inner) {
                WriteSessionState(inner, binary);
                return true;
            });
        else
            WriteSessionState(stream, binary);
    }
    m_InSavedGameBlock = false;
    m_TimeAtLastSave = static_cast<float>(GetSimulationRunningTime());
    return written;
}

bool CKivLayerHolder::LoadGame(const char* path)
{
    if (m_PlayerPaused) SetPlayerPaused(false);
    if (IsBusy()) {
        PlayErrorSound();
        return false;
    }
    bool loaded = false;
    {
        const bool wasBusy = IsBusy();
        SetBusy(true);
        CFileBuf* file = ReadWholeFile(path);
        if (CFileBuf* buffer = file ? TakeCheckedSavedGame(file) : nullptr) {
            CObjectFileStream stream;
            stream.OpenOnBuffer(buffer, kOpenRead, false);
            const std::uint32_t before = GetUniqueID();
            loaded = ReadSavedGame(stream, false);
            if (GetUniqueID() != before) ForgetPlayTimeSinceSave();
        } else if (file) {
            ReportUnreadableSave();
        }
        SetBusy(wasBusy);
    }
    if (loaded) {
        SpawnAfterLoad();
        CSavedGameLoadedMessage message;
        GetGlobalKeyHandlers().Dispatch(message);
        BeginGame();
    }
    CKeyboardState::GetInstance().ClearAll(false);
    return loaded;
}

bool CKivLayerHolder::ReadSavedGame(CFileStream& stream, bool binary)
{
    // The save's game type when the data has one; a data set without it keeps the current one.
    const std::uint32_t quest = GetGameTypeList().FindIndexByName("QuestMode", 0);
    if (quest < GetGameTypeList().GetCount()) SetGameType(static_cast<std::int32_t>(quest));

    // The summary and the table are read into objects of their own, taken only when the whole
    // save read.
    CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
    auto stats = std::make_unique<CSaveGameStats>();
    auto readTable = std::make_unique<CSwappedLayerFilenameMappingTable>();
    const bool withHead = !table.IsReverting();
    if (withHead) {
        bool head = false;
        {
            // Faults of the save are refused, never fatal.
            const CRefusingReadScope refusing;
            head = binary ? stats->ReadBinary(stream) && readTable->ReadBinary(stream)
                          : stats->LoadFromStream(stream) && readTable->LoadFromStream(stream);
            head = head && !refusing.HasRefused();
        }
        if (!head) {
            ReportUnreadableSave();
            return false;
        }
        readTable->DropUnusableMappings();
    }

    bool read = false;
    std::vector<std::uint8_t> body;
    switch (ReadCompressedObjectBlock(stream, body)) {
    case EObjectBlock::kDamaged:
        ReportUnreadableSave();
        return false;
    case EObjectBlock::kRead: {
        const CFlagScope inBlock(m_InSavedGameBlock, true);
        CObjectFileStream inner;
        OpenOnBytes(inner, body, false);
        read = ReadSaveGame(inner, binary);
        break;
    }
    case EObjectBlock::kAbsent:
        read = ReadSaveGame(stream, binary);
        break;
    }
    if (!read) return false;

    if (withHead) {
        m_pSaveGameStats = std::move(stats);
        table.DeleteAllTempFiles();
        table.ClearMapLists();
        table.TakeMappingsFrom(*readTable);
        // Clients load the save's map now that its body has read.
        TellClientsToLoadMap(m_pSaveGameStats->m_MapFileName.GetCString(), true);
    }
    m_TimeAtLastSave = static_cast<float>(GetSimulationRunningTime());
    return true;
}

bool CKivLayerHolder::WriteMapFile(CLayer* map, const char* path, bool fileMode, bool plain)
{
    // The party is not written with the map.
    std::vector<CLayerPart*> party;
    DetachPlayerCharacters(map, party);
    bool written = false;
    if (plain) {
        written = map->SaveToFile(path, fileMode);
    } else {
        CObjectFileStream file;
        auto* buffer = new CFileBuf;
        written = file.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true) &&
                  WriteAsBlock(file, fileMode, [&](CObjectFileStream& inner) { return map->WriteText(inner); }) &&
                  WriteWholeFile(path, *buffer);
    }
    ReattachPlayerCharacters(map, party, false);
    return written;
}

bool CKivLayerHolder::ReadMapFile(CLayer* map, CFileStream& stream, bool fresh, const char* name)
{
    std::vector<std::uint8_t> body;
    switch (ReadCompressedObjectBlock(stream, body)) {
    case EObjectBlock::kDamaged:
        return false;
    case EObjectBlock::kAbsent:
        return CLayerHolder::LoadNewLayerFP(map, stream, fresh, name);
    case EObjectBlock::kRead:
        break;
    }
    const CObjectFileStream* outer = AsObjectFileStream(&stream);
    const bool fileMode = !outer || !outer->IsSavedGameMode();
    CObjectFileStream inner;
    OpenOnBytes(inner, body, fileMode);
    const bool read = CLayerHolder::LoadNewLayerFP(map, inner, fresh, name);
    // A saved state's references are filled in when its stream finishes.
    inner.Close();
    if (read && !fileMode) map->GetSaveData().ResolveReferences();
    return read;
}

bool CKivLayerHolder::LoadNewLayerFP(CLayer* map, CFileStream& stream, bool fresh, const char* name)
{
    return ReadMapFile(map, stream, fresh, name);
}

bool CKivLayerHolder::OpenMapFile(CObjectFileStream& stream, const char* path, bool fresh)
{
    if (!IsTempFilePath(path)) return CLayerHolder::OpenMapFile(stream, path, fresh);
    CFileBuf* buffer = ReadWholeFile(path);
    return buffer && stream.OpenOnBuffer(buffer, kOpenRead, fresh);
}

bool CKivLayerHolder::SaveLayer(CLayer* map, const char* path, bool fresh)
{
    if (!IsTempFilePath(path)) return CLayerHolder::SaveLayer(map, path, fresh);
    return WriteMapFile(map, path, fresh, false);
}
