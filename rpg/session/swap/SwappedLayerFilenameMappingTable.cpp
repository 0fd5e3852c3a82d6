/*
 * Keeps one mapping per swapped or expired map and decides from it where that map is read and
 * written. Requests to expire or flush a loaded map only queue its name; ProcessPendingMaps later
 * unloads the maps, writing flushed ones first, and then takes a requested snapshot. A snapshot
 * turns current files into mission files and writes a marker save. Reverting drops what came after
 * it and loads that marker. Names are resolved to loaded maps again at each step, so a map that
 * has gone in the meantime is skipped.
 */
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/TempFile.h"
#include "rpg/session/swap/TempFileProperty.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Set by RegisterProperties and used to grow and shrink the mapping array, so the class must be
// registered before a mapping is added or removed.
const CArrayProperty* g_pMappingsProperty = nullptr;  // the class descriptor's

constexpr char kCurrentMapFlushError[] = "Scripting error! Trying to flush the current visable layer. --Oskell [07-06-2001]";

// The name without its extension (the part after the last '.' that follows the last separator).
CStr WithoutExtension(const char* name)
{
    // A dot counts only after the last separator of either kind. "Town/Inn.kiv" gives "Town/Inn",
    // but "v1.2/Inn" stays whole because its dot belongs to the folder.
    const char* slash = std::max(std::strrchr(name, '/'), std::strrchr(name, '\\'));
    const char* dot = std::strrchr(name, '.');
    return dot && (!slash || dot > slash) ? CStr(name).Mid(0, static_cast<int>(dot - name)) : CStr(name);
}

bool SameName(const CStr& a, const CStr& b) { return a.CompareNoCase(b) == 0; }

void AddOnce(std::vector<CStr>& list, const CStr& name)
{
    if (std::none_of(list.begin(), list.end(), [&](const CStr& entry) { return SameName(entry, name); }))
        list.push_back(name);
}

void RemoveName(std::vector<CStr>& list, const CStr& name)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const CStr& entry) { return SameName(entry, name); }),
               list.end());
}

}  // namespace

IMPLEMENT_CLASS_INFO(CSwappedLayerFilenameMappingTable, CObject, 1.0f)

void CSwappedLayerFilenameMappingTable::RegisterProperties(CClassInfo& info)
{
    using C = CSwappedLayerFilenameMappingTable;
    // The count, capacity and array members are handed over by offset, so AppendElement and
    // RemoveAt work on them directly. The name lists, the flags and the session are not
    // registered.
    auto* mappings = new CArrayProperty(
        "Layer Mapping Array", MemberOffset(&C::m_nMappings), 16, MemberOffset(&C::m_nMappingsCapacity),
        MemberOffset(&C::m_MapLocationInfo), MemberOffset(&C::m_MapLocationInfo), true,
        new CObjectPointerProperty("Layer Mapping", 0, sizeof(CObject*), 1,
                                   CSwappedLayerFilenameMapping::GetStaticClassInfo(),
                                   CSwappedLayerFilenameMapping::GetStaticClassInfo(), nullptr),
        1, nullptr);
    info.AddProperty(mappings);
    g_pMappingsProperty = mappings;
    info.AddProperty(new CTempFileProperty("Mission Marker Temp File", MemberOffset(&C::m_pszMissionMarkerTempFile)));
}

CSwappedLayerFilenameMappingTable::~CSwappedLayerFilenameMappingTable() { DestroyOwnFields(); }

void CSwappedLayerFilenameMappingTable::SetSession(CLayerHolder* session, SnapshotOperation saveGame,
                                                   SnapshotOperation loadGame)
{
    m_pSession = session;
    m_SaveGame = std::move(saveGame);
    m_LoadGame = std::move(loadGame);
}

// ---- keys and paths ----------------------------------------------------------------------------

CStr CSwappedLayerFilenameMappingTable::MakeKey(const char* name)
{
    // Replacing the extension gives each spelling one form: "Inn", "Inn.kiv" and "Inn.tmp" all
    // become "Inn.kiv". Null gives ".kiv".
    CStr key = WithoutExtension(name ? name : "");
    key.Append(".kiv");
    return key;
}

bool CSwappedLayerFilenameMappingTable::GetLevelFilePath(const char* name, CStr& path)
{
    path = "Levels/";
    path.Append(name ? MakeKey(name) : CStr());
    return true;
}

bool CSwappedLayerFilenameMappingTable::IsMapKeyInsideLevels(const char* name)
{
    CStr level;
    GetLevelFilePath(name, level);
    // The bare name is tested as well as the joined path, because joining hides a leading
    // separator: "/x" would become "Levels//x.kiv". Null and empty names fail before either test.
    return name && *name && IsPathInsideRoot(name) && IsPathInsideRoot(level.GetCString());
}

bool CSwappedLayerFilenameMappingTable::GetMapLoadPath(const char* key, CStr& path)
{
    const CSwappedLayerFilenameMapping* mapping = FindMapping(key);
    if (!mapping || mapping->IsInvalid()) return GetLevelFilePath(key, path);
    // Expiry is tested before the files, since an expired map may still have a mission file, kept
    // for a revert. The path given instead is "Levels/Expired Error.kiv".
    if (mapping->HasExpired()) {
        ReportNote("Attempting to load expired map... (--Oskell)");
        return GetLevelFilePath("Expired Error", path);
    }
    // The current file is newer than the mission file, so it wins when both exist.
    path = mapping->HasCurrentFile() ? mapping->m_pszCurrentTempFile : mapping->m_pszMissionTempFile;
    return false;
}

bool CSwappedLayerFilenameMappingTable::GetMapSavePath(const char* key, CStr& path)
{
    path = "";
    CSwappedLayerFilenameMapping* mapping = FindMutableMapping(key);
    // A save to an expired map starts it afresh rather than ending the program.
    if (mapping && mapping->HasExpired()) {
        ReportError("Attempting to save to expired map... This shouldn't happen... (--Oskell)");
        // Both flags must go, or the state saved now could not be loaded again: GetMapLoadPath
        // would keep answering with the expired path.
        mapping->m_bHasExpired = mapping->m_bExpiredThisMission = 0;
    }
    if (!mapping) mapping = AppendMapping(MakeKey(key));
    // An existing current file is reused, and the mission file is left alone so that a revert can
    // still find it. If no file can be made, the path stays empty and a newly added mapping stays
    // invalid, which loads treat like no mapping.
    if (!mapping->HasCurrentFile()) NewTempFile(mapping->m_pszCurrentTempFile);
    if (mapping->HasCurrentFile()) path = mapping->m_pszCurrentTempFile;
    return false;
}

// ---- mappings ----------------------------------------------------------------------------------

CSwappedLayerFilenameMapping* CSwappedLayerFilenameMappingTable::Mapping(std::uint32_t index) const
{
    return static_cast<CSwappedLayerFilenameMapping*>(m_MapLocationInfo[index]);
}

const CSwappedLayerFilenameMapping* CSwappedLayerFilenameMappingTable::GetMapping(std::uint32_t index) const
{
    return index < m_nMappings ? Mapping(index) : nullptr;
}

const CSwappedLayerFilenameMapping* CSwappedLayerFilenameMappingTable::FindMapping(const char* key) const
{
    return FindMutableMapping(key);
}

// Const although it returns a mutable mapping, because the table holds only pointers. The search
// is linear, skips null entries and returns the first match.
CSwappedLayerFilenameMapping* CSwappedLayerFilenameMappingTable::FindMutableMapping(const char* key) const
{
    const CStr wanted = MakeKey(key);
    for (std::uint32_t i = 0; i < m_nMappings; ++i)
        if (CSwappedLayerFilenameMapping* mapping = Mapping(i); mapping && wanted.CompareNoCase(mapping->GetKey()) == 0)
            return mapping;
    return nullptr;
}

CSwappedLayerFilenameMapping* CSwappedLayerFilenameMappingTable::AppendMapping(const CStr& key)
{
    // AppendElement may leave the new slot null, in which case the mapping is created here. The
    // key's buffer holds 255 characters and the terminator.
    void* slot = g_pMappingsProperty->AppendElement(static_cast<CObject*>(this));
    auto*& object = *static_cast<CObject**>(slot);
    if (!object) object = new CSwappedLayerFilenameMapping;
    auto* mapping = static_cast<CSwappedLayerFilenameMapping*>(object);
    delete[] mapping->m_pszPartialLayerName;
    mapping->m_pszPartialLayerName = new char[256];
    std::snprintf(mapping->m_pszPartialLayerName, 256, "%s", key.GetCString());
    return mapping;
}

void CSwappedLayerFilenameMappingTable::RemoveMapping(std::uint32_t index)
{
    g_pMappingsProperty->RemoveAt(static_cast<CObject*>(this), index);
}

void CSwappedLayerFilenameMappingTable::DropUnusableMappings()
{
    // Runs from the end, so removing an entry does not shift those still to be checked. The null
    // test comes first because the others read the mapping.
    for (std::uint32_t i = m_nMappings; i-- > 0;) {
        const CSwappedLayerFilenameMapping* mapping = Mapping(i);
        if (!mapping || mapping->IsInvalid() || !IsMapKeyInsideLevels(mapping->GetKey())) RemoveMapping(i);
    }
}

void CSwappedLayerFilenameMappingTable::TakeMappingsFrom(CSwappedLayerFilenameMappingTable& other)
{
    // Swapping rather than copying leaves each temporary file with a single owner; the other table
    // becomes responsible for the old ones. The map lists, flags and session stay where they are.
    std::swap(m_MapLocationInfo, other.m_MapLocationInfo);
    std::swap(m_nMappings, other.m_nMappings);
    std::swap(m_nMappingsCapacity, other.m_nMappingsCapacity);
    std::swap(m_pszMissionMarkerTempFile, other.m_pszMissionMarkerTempFile);
}

// ---- loaded maps -------------------------------------------------------------------------------

CLayer* CSwappedLayerFilenameMappingTable::FindLoadedMap(const char* name) const
{
    if (!m_pSession || !name) return nullptr;
    // Folders count in the comparison: "Inn" does not match a loaded "Town/Inn". Without a session
    // nothing is found, which the callers rely on before they use m_pSession.
    const CStr wanted = WithoutExtension(name);
    for (CLayer* map : m_pSession->GetMaps())
        if (map && SameName(WithoutExtension(map->GetName()), wanted)) return map;
    return nullptr;
}

bool CSwappedLayerFilenameMappingTable::IsCurrentMap(const CLayer* map) const
{
    return map && m_pSession && m_pSession->GetCurrentActiveLayer() == map;
}

void CSwappedLayerFilenameMappingTable::ReportNote(const char* text) const
{
    if (m_pSession) m_pSession->ReportInfo(text);
}

void CSwappedLayerFilenameMappingTable::ReportError(const char* text) const
{
    if (m_pSession) m_pSession->ReportWarning(text);
}

// ---- map state ---------------------------------------------------------------------------------

bool CSwappedLayerFilenameMappingTable::IsMapExpired(const char* name) const
{
    const CSwappedLayerFilenameMapping* mapping = FindMapping(name);
    return mapping && mapping->HasExpired();
}

void CSwappedLayerFilenameMappingTable::ExpireMap(const char* name)
{
    const CStr key = MakeKey(name);
    CSwappedLayerFilenameMapping* mapping = FindMutableMapping(key.GetCString());
    if (!mapping) {
        // A map that was never swapped needs a mapping too, as the expiry is recorded nowhere
        // else.
        mapping = AppendMapping(key);
        mapping->m_bHasExpired = mapping->m_bExpiredThisMission = 1;
    } else if (mapping->HasExpired()) {
        ReportNote("Expiring map that was already expired... (--Oskell)");
    } else {
        mapping->m_bHasExpired = mapping->m_bExpiredThisMission = 1;
        // Only the current file goes. The mission file stays until the next snapshot, so that a
        // revert can undo an expiry of this mission.
        DeleteTempFile(mapping->m_pszCurrentTempFile);
    }
    // A loaded map is only queued here and is unloaded by ProcessPendingMaps. It leaves the
    // flushable list so that it is not also picked for flushing.
    if (CLayer* map = FindLoadedMap(name)) {
        RemoveName(m_LRUListOfLayerSaveDatasThatAreFlushable, map->GetName());
        AddOnce(m_MapsToExpire, map->GetName());
    }
}

void CSwappedLayerFilenameMappingTable::FlushMap(const char* name)
{
    CLayer* map = FindLoadedMap(name);
    if (!map) return;
    if (IsCurrentMap(map)) {
        ReportError(kCurrentMapFlushError);
        return;
    }
    // Once queued, the map must no longer count towards the limit of flushable maps.
    RemoveName(m_LRUListOfLayerSaveDatasThatAreFlushable, map->GetName());
    AddOnce(m_MapsToFlush, map->GetName());
}

void CSwappedLayerFilenameMappingTable::AddFlushableMap(const char* name)
{
    const CLayer* map = FindLoadedMap(name);
    if (!map) return;
    // Removing before appending moves a known map to the most recent end: adding A to [A, B, C]
    // gives [B, C, A].
    RemoveName(m_LRUListOfLayerSaveDatasThatAreFlushable, map->GetName());
    m_LRUListOfLayerSaveDatasThatAreFlushable.emplace_back(map->GetName());
}

void CSwappedLayerFilenameMappingTable::RemoveFlushableMap(const char* name)
{
    if (const CLayer* map = FindLoadedMap(name)) RemoveName(m_LRUListOfLayerSaveDatasThatAreFlushable, map->GetName());
}

// Takes one mapping back to its state at the last snapshot. An expiry from before it stands; a
// later one is cleared, and a current file is deleted. With a mission file the mapping stays and
// loads use that file; without one it is removed and the map comes from its level file again. True
// tells the caller that the entries after the index have moved down.
bool CSwappedLayerFilenameMappingTable::DropChanges(std::uint32_t index)
{
    CSwappedLayerFilenameMapping* mapping = Mapping(index);
    if (mapping->HasExpired()) {
        if (!mapping->m_bExpiredThisMission) return false;
        mapping->m_bHasExpired = mapping->m_bExpiredThisMission = 0;
    } else {
        DeleteTempFile(mapping->m_pszCurrentTempFile);
    }
    if (mapping->HasMissionFile()) return false;
    RemoveMapping(index);
    return true;
}

void CSwappedLayerFilenameMappingTable::DropMapChanges(const char* name)
{
    const CStr key = MakeKey(name);
    for (std::uint32_t i = 0; i < m_nMappings; ++i)
        if (key.CompareNoCase(Mapping(i)->GetKey()) == 0) {
            DropChanges(i);
            // Stops at once, as DropChanges may have removed the entry and shifted the rest.
            return;
        }
}

void CSwappedLayerFilenameMappingTable::FlushAllFlushableMaps()
{
    // Only queues; the writing happens in ProcessPendingMaps. Both loops take from the back, so
    // with an empty queue [A, B, C] is queued as [C, B, A] and A, the least recently used, is
    // written first.
    while (!m_LRUListOfLayerSaveDatasThatAreFlushable.empty()) {
        const CStr name = m_LRUListOfLayerSaveDatasThatAreFlushable.back();
        m_LRUListOfLayerSaveDatasThatAreFlushable.pop_back();
        CLayer* map = FindLoadedMap(name.GetCString());
        if (map && !IsCurrentMap(map))
            AddOnce(m_MapsToFlush, map->GetName());
        else if (map)
            ReportError(kCurrentMapFlushError);
    }
}

void CSwappedLayerFilenameMappingTable::ProcessPendingMaps()
{
    // At most one map over the limit is handled per call: five names need two calls to come down
    // to three. If the oldest is the current map, it keeps its place and nothing is queued.
    if (m_LRUListOfLayerSaveDatasThatAreFlushable.size() > kMostFlushableMaps) {
        CLayer* oldest = FindLoadedMap(m_LRUListOfLayerSaveDatasThatAreFlushable.front().GetCString());
        if (!oldest) {
            m_LRUListOfLayerSaveDatasThatAreFlushable.erase(m_LRUListOfLayerSaveDatasThatAreFlushable.begin());  // a name no longer loaded
        } else if (!IsCurrentMap(oldest)) {
            m_LRUListOfLayerSaveDatasThatAreFlushable.erase(m_LRUListOfLayerSaveDatasThatAreFlushable.begin());
            AddOnce(m_MapsToFlush, oldest->GetName());
        }
    }
    // Expired maps are unloaded before the flush loop, so a name in both lists is no longer found
    // there. Saving it would go through GetMapSavePath, which clears the expiry.
    while (!m_MapsToExpire.empty()) {
        const CStr name = m_MapsToExpire.back();
        m_MapsToExpire.pop_back();
        if (CLayer* map = FindLoadedMap(name.GetCString()); map && !IsCurrentMap(map)) m_pSession->RemoveLayer(map);
    }
    while (!m_MapsToFlush.empty()) {
        const CStr name = m_MapsToFlush.back();
        m_MapsToFlush.pop_back();
        CLayer* map = FindLoadedMap(name.GetCString());
        if (!map) continue;
        if (IsCurrentMap(map)) {
            ReportError("Trying to flush the current visible layer. (Get a programmer) -- Oskell[07-06-2001]");
            continue;
        }
        // A map that could not be written stays loaded: unloading it would lose its state.
        if (m_pSession->SaveLayerToMapFile(map, 1)) m_pSession->RemoveLayer(map);
    }
    // Comes last so that the files written by the flushes above become part of the snapshot.
    if (m_bSnapshotRequested) TakeSnapshot();
}

// Makes the present state the one a revert returns to. IsReverting answers true during this too,
// including while the marker save is written.
void CSwappedLayerFilenameMappingTable::TakeSnapshot()
{
    m_bReverting = 1;
    m_bSnapshotRequested = 0;
    for (std::uint32_t i = 0; i < m_nMappings; ++i) {
        CSwappedLayerFilenameMapping* mapping = Mapping(i);
        // From here on an expiry counts as older than the mission, so DropChanges will leave it in
        // place.
        mapping->m_bExpiredThisMission = 0;
        if (mapping->HasExpired()) {
            DeleteTempFile(mapping->m_pszMissionTempFile);
        } else if (mapping->HasCurrentFile()) {
            DeleteTempFile(mapping->m_pszMissionTempFile);
            // The path moves from one field to the other, and the old field is nulled so that only
            // one of them owns the file. A mapping without a current file keeps its earlier
            // mission file, which is still its latest state.
            mapping->m_pszMissionTempFile = mapping->m_pszCurrentTempFile;
            mapping->m_pszCurrentTempFile = nullptr;
        }
    }
    // NewTempFile discards the previous marker. If it fails, the field is null and
    // RevertToMissionStart does nothing until a later snapshot succeeds.
    if (NewTempFile(m_pszMissionMarkerTempFile) && m_SaveGame) m_SaveGame(m_pszMissionMarkerTempFile);
    m_bReverting = 0;
}

void CSwappedLayerFilenameMappingTable::RevertToMissionStart()
{
    if (!m_pszMissionMarkerTempFile) return;
    // A snapshot still waiting is cancelled, or it would replace the very state being restored.
    m_bSnapshotRequested = 0;
    m_bReverting = 1;
    // The index advances only when the mapping stays. After a removal the next mapping has moved
    // into the same place and must be looked at too.
    for (std::uint32_t i = 0; i < m_nMappings;)
        if (!DropChanges(i)) ++i;
    // The marker is loaded after the changes are dropped, so that maps read during the load come
    // from mission or level files rather than from discarded current ones.
    if (m_LoadGame) m_LoadGame(m_pszMissionMarkerTempFile);
    m_bReverting = 0;
}

void CSwappedLayerFilenameMappingTable::DeleteAllTempFiles()
{
    while (m_nMappings > 0) RemoveMapping(m_nMappings - 1);
    // Also nulls the field, so there is no mission start to revert to until another snapshot is
    // taken.
    DeleteTempFile(m_pszMissionMarkerTempFile);
}

void CSwappedLayerFilenameMappingTable::ClearMapLists()
{
    m_MapsToExpire.clear();
    m_MapsToFlush.clear();
    m_LRUListOfLayerSaveDatasThatAreFlushable.clear();
}
