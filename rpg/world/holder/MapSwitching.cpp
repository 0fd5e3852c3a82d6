// The session's map list: map file paths, loading maps by name or from a stream (a fresh map is
// brought up to date and, on a network client, cut down to its client-side parts), listing and
// removing maps, starting a map's first load, putting players on maps and writing maps without
// their player characters.
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/script/Action.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <algorithm>

namespace {

// What LoadLayerFromFile is reading; null otherwise.
struct SMapLoadContext {
    CLayer* map;
    CStr    path;
    CStr    name;   // without its extension
    bool    fresh;  // read from its map file as designed, not from a saved map state
};

// Points at a local of the running LoadLayerFromFile, so it may be set only through
// CLoadContextScope; left set after that call returns, it would dangle.
SMapLoadContext* g_pLoadContext = nullptr;

// Remembers the context it replaces rather than clearing to null, so that a load started inside
// another one gives the outer load its context back.
class CLoadContextScope {
public:
    explicit CLoadContextScope(SMapLoadContext& context) : m_pPrevious(g_pLoadContext) { g_pLoadContext = &context; }
    ~CLoadContextScope() { g_pLoadContext = m_pPrevious; }
    CLoadContextScope(const CLoadContextScope&) = delete;
    CLoadContextScope& operator=(const CLoadContextScope&) = delete;

private:
    SMapLoadContext* m_pPrevious;
};

// Closing the section in the destructor keeps the log's begin and end calls paired on the early
// returns of the load functions.
class CLogSection {
public:
    explicit CLogSection(const char* title) { LogBeginSection(title); }
    ~CLogSection() { LogEndSection(); }
    CLogSection(const CLogSection&) = delete;
    CLogSection& operator=(const CLogSection&) = delete;
};

// A dot counts only after the last slash of either kind. "Caves/Deep.kiv" has its dot at 10 and
// its slash at 5 and gives "Caves/Deep"; "v1.2/Deep" has them at 2 and 4 and stays whole.
CStr WithoutExtension(const char* name)
{
    CStr text(name);
    const int dot = text.FindChar('.', text.GetLength() - 1, false);
    const int slash = std::max(text.FindChar('/', text.GetLength() - 1, false),
                               text.FindChar('\\', text.GetLength() - 1, false));
    return dot > slash ? text.Mid(0, dot) : text;
}

}  // namespace

bool CLayerHolder::IsMapBeingLoaded(const CLayer* map) { return g_pLoadContext && g_pLoadContext->map == map; }

CStr CLayerHolder::GetLoadingMapName() { return g_pLoadContext ? g_pLoadContext->name : CStr(); }

bool CLayerHolder::IsLoadingFreshMap() { return g_pLoadContext && g_pLoadContext->fresh; }

// Returns true exactly when it leaves a path behind: "Caves/Deep.txt" becomes
// "Levels/Caves/Deep.kiv". The path is emptied before the name is checked, so a refused name can't
// leave an earlier path in place, and callers may test either the result or the path. The unnamed
// number has no effect here.
bool CLayerHolder::GetMapFilePath(const char* name, int, CStr& path)
{
    path = "";
    // A map name is a path below "Levels": it must not lead anywhere else.
    if (!name || !*name || !IsPathInsideRoot(name)) return false;
    path = "Levels/";
    path.Append(WithoutExtension(name)).Append(".kiv");
    return true;
}

// Without a current map the caller's string keeps its old content, since only GetMapFilePath
// empties it.
void CLayerHolder::GetCurrentMapFilePath(CStr& path)
{
    if (const CLayer* map = GetCurrentActiveLayer()) GetMapFilePath(map->GetName(), 0, path);
}

bool CLayerHolder::MapFileExists(const char* name)
{
    CStr path;
    return GetMapFilePath(name, 0, path) && FileExists(path.GetCString(), 0);
}

// The caller owns the map returned. It isn't in the session's list yet: AddLayer or SetPlayerLayer
// puts it there. A map that fails to load is deleted here and null comes back.
CLayer* CLayerHolder::LoadMap(const char* name, int flag)
{
    CStr path;
    const bool fresh = GetMapFilePath(name, flag, path);
    if (path.IsEmpty()) return nullptr;
    auto* map = new CLayer(GetBackBuffer());
    if (!LoadLayerFromFile(map, path.GetCString(), name, fresh)) {
        delete map;
        return nullptr;
    }
    return map;
}

bool CLayerHolder::LoadLayerFromFile(CLayer* map, const char* path, const char* name, bool fresh)
{
    // Declared before the scope that publishes it, so it is destroyed after the scope has
    // withdrawn the pointer.
    SMapLoadContext context{map, CStr(path), WithoutExtension(name), fresh};
    const CLoadContextScope loading(context);
    const CCurrentFileNameScope fileName(path);
    const CLogSection section("Loading a map");
    map->SetPartialFileName(name);
    CObjectFileStream stream;
    if (!OpenMapFile(stream, path, fresh)) return false;
    if (!LoadNewLayerFP(map, stream, fresh, name)) return false;
    // Comes last, when the map has its final name and its data has been fixed and prepared for the
    // client side.
    if (fresh) map->ResetBegin();
    return true;
}

bool CLayerHolder::OpenMapFile(CObjectFileStream& stream, const char* path, bool fresh)
{
    return stream.Open(path, kOpenRead | kOpenIntoMemory, fresh);
}

// On failure the map may be partly read and m_bMapLoaded keeps its value; deleting the map is left
// to the caller.
bool CLayerHolder::LoadNewLayerFP(CLayer* map, CFileStream& stream, bool fresh, const char* name)
{
    const CLogSection section("LoadNewLayerFP");
    if (!map->LoadFromStream(stream)) return false;
    m_bMapLoaded = true;
    if (fresh) {
        FixLegacyData(map);
        // Set again after the read, so that a fresh map bears the name it was asked for by,
        // whatever the stream held. A map from a saved state keeps the name the read left it with.
        map->SetPartialFileName(name);
        map->PrepareClientSideData();
    }
    GetResourceListIndex().UnloadIdle(kIdleSecondsAfterMapLoad);
    return true;
}

// The action runs at most once per map: it is taken out of the save data and deleted after
// running, so a later call finds none. Parts that don't belong to the game type go first, so the
// action runs on the map without them.
void CLayerHolder::RunFirstLoadAction(CLayer* map)
{
    if (!map) return;
    map->RemovePartsNotInGameType();
    CLayerSaveData& data = map->GetSaveData();
    if (CAction* action = data.GetFirstLoadAction()) {
        // The save data still owns the action while it runs, and is itself passed along; ownership
        // is taken only afterwards, for the delete.
        action->ExecuteFromOwner(map, nullptr, nullptr, nullptr, &data, nullptr);
        delete data.TakeFirstLoadAction();
    }
    // Sent whether or not there was an action to run; only a null map skips it.
    CClientReadyBlockReader::Get().BeginBlockToServer();
}

// Players refer to maps by their index in this list, so entries never move: {A, null, B} plus C
// becomes {A, C, B}. A map already listed isn't added twice. Null passes that check, and with no
// empty entry to match it appends one.
void CLayerHolder::AddLayer(CLayer* map)
{
    std::vector<CLayer*>& maps = m_Record.m_Maps;
    if (map && std::find(maps.begin(), maps.end(), map) != maps.end()) return;
    const auto empty = std::find(maps.begin(), maps.end(), nullptr);
    if (empty != maps.end())
        *empty = map;
    else
        maps.push_back(map);
}

// Empties the entry instead of erasing it, as erasing would shift the indices players hold.
// Removing B from {A, B, C} leaves {A, null, C}; removing C then trims the tail to {A}. A null or
// unlisted map is left alone and not deleted.
void CLayerHolder::RemoveLayer(CLayer* map)
{
    std::vector<CLayer*>& maps = m_Record.m_Maps;
    const auto entry = std::find(maps.begin(), maps.end(), map);
    if (!map || entry == maps.end()) return;
    *entry = nullptr;
    while (!maps.empty() && !maps.back()) maps.pop_back();
    delete map;
}

// Each map leaves the list before it is deleted, so the list never names a dead map. Players' map
// indices aren't touched; ReadSaveGame sets them to -1 itself.
void CLayerHolder::DeleteAllLayers()
{
    std::vector<CLayer*>& maps = m_Record.m_Maps;
    while (!maps.empty()) {
        CLayer* map = maps.back();
        maps.pop_back();
        delete map;
    }
}

// A negative player means every player, one call each. An unlisted map is added on the way, and
// the session then holds it in its list.
void CLayerHolder::SetPlayerLayer(CLayer* map, std::int32_t player)
{
    if (!map) return;
    if (player < 0) {
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) SetPlayerLayer(map, static_cast<std::int32_t>(i));
        return;
    }
    CNetPlayerInfo* record = GetPlayer(static_cast<std::uint32_t>(player));
    if (!record) return;
    std::vector<CLayer*>& maps = m_Record.m_Maps;
    if (std::find(maps.begin(), maps.end(), map) == maps.end()) AddLayer(map);
    // Looked up after AddLayer, which may have filled an empty entry in the middle or grown the
    // list.
    record->m_nCurrentMap = static_cast<std::int32_t>(std::find(maps.begin(), maps.end(), map) - maps.begin());
    // Only player 0's map becomes the active one; other players may stand on maps that aren't.
    if (player == 0) CLayer::SetActiveMap(map);
    // The map's own music: its three mixes take the mixer's tracks, and switching again to the
    // current track lets the new songs take effect.
    if (const CMusicMixerData* mix = map->GetSaveData().GetMusicMix()) {
        CMusicMixer& music = *CMusicMixer::GetInstance();
        for (const std::uint32_t track : {CMusicMixerData::kAmbient, CMusicMixerData::kMediumMix, CMusicMixerData::kFullMix})
            music.SetTrackSong(track, mix->m_Songs[track]);
        music.SwitchToTrack(music.GetCurrentTrack());
    }
    map->GetSaveData().GetTerrain()->ForceFullRedraw();
}

// Collects just the characters this map holds, so that ReattachPlayerCharacters brings in none
// from other maps. Whatever the list held before is dropped.
void CLayerHolder::DetachPlayerCharacters(CLayer* map, std::vector<CLayerPart*>& list)
{
    list.clear();
    for (std::uint32_t i = 0; i < m_Characters.GetCount(); ++i) {
        CLayerPart* character = m_Characters.GetAt(i);
        if (!character || !map->GetSortList().Contains(character, true)) continue;
        character->OnMapChanged(nullptr);
        RemovePartFromLayer(character, map);
        list.push_back(character);
    }
}

// Entries that AsCharacter turns down are skipped. With notify false the characters return without
// OnEnteredMap, as after a save, where they never really left.
void CLayerHolder::ReattachPlayerCharacters(CLayer* map, const std::vector<CLayerPart*>& list, bool notify)
{
    for (CLayerPart* entry : list) {
        CEntityCharacter* character = AsCharacter(entry);
        if (!character) continue;
        AddPartToLayer(character, map);
        if (notify) character->OnEnteredMap(map);
    }
}

void CLayerHolder::RemovePartFromLayer(CLayerPart* part, CLayer* map)
{
    if (map) map->RemoveLayerPart(part);
}

void CLayerHolder::AddPartToLayer(CLayerPart* part, CLayer* map)
{
    if (map) map->AddLayerPart(part);
}

// The characters are put back whether or not the write succeeded. The list is a member shared by
// all saves, so one save must finish before another begins.
bool CLayerHolder::SaveLayer(CLayer* map, const char* path, bool fresh)
{
    DetachPlayerCharacters(map, m_DetachedCharacters);
    const bool saved = map->SaveToFile(path, fresh);
    ReattachPlayerCharacters(map, m_DetachedCharacters, false);
    return saved;
}

bool CLayerHolder::SaveLayerToMapFile(CLayer* map, int flag)
{
    CStr path;
    const bool fresh = GetMapFilePath(map->GetName(), flag, path);
    if (path.IsEmpty()) return false;
    // The file about to be overwritten is backed up only for flag 0, and only if it exists and can
    // be written. The save itself is attempted in any case.
    if (flag == 0 && FileExists(path.GetCString(), 0) && !IsReadOnly(GetDiskPath(path.GetCString(), 0).GetCString()))
        MakeBackupInDataFolder(path.GetCString());
    return SaveLayer(map, path.GetCString(), fresh);
}
