#pragma once
// CSwappedLayerFilenameMappingTable
//
// Level swapping: which maps the game keeps in memory, which it has written to temporary files
// and unloaded (flushed), which it has thrown away for good (expired), and the mission snapshot
// from which a mission restarts. One mapping per map that has a temporary file or has expired;
// the loaded maps that may be flushed, least recently used first (at most 3 stay: each
// ProcessPendingMaps flushes one more); the maps waiting to be expired or flushed. The session
// owns one table, asks it where to read and write maps (GetMapLoadPath, GetMapSavePath), and
// saves it with every saved game, temporary files included.
//
// Bad input: a key from a saved game that would leave "Levels/" gives no path; a mapping with
// neither file nor expiry is refused where it is read (the table drops it) and answers the
// level file, a save to an expired map gets a new mapping instead of ending the program. Keys
// compare without regard to case and to the extension the caller gave. Requests about the
// current map are refused with a developer report.
//
// Contract: the lists hold map names, never pointers to maps another owner may delete; a name
// that no longer names a loaded map is passed over. The session is borrowed and outlives the
// table; the snapshot writer and loader are the session's saved-game operations. Main thread
// only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <functional>
#include <vector>

class CLayer;
class CLayerHolder;
class CSwappedLayerFilenameMapping;

class CSwappedLayerFilenameMappingTable : public CObject {
    DECLARE_CLASS_INFO(CSwappedLayerFilenameMappingTable)

public:
    using SnapshotOperation = std::function<bool(const char* path)>;

    static constexpr std::uint32_t kMostFlushableMaps = 3;

    CSwappedLayerFilenameMappingTable() = default;
    ~CSwappedLayerFilenameMappingTable() override;

    // The session whose maps the table swaps, and its saved-game write and load.
    void SetSession(CLayerHolder* session, SnapshotOperation saveGame, SnapshotOperation loadGame);

    // ---- paths (true: a level file, false: a temporary file) ----
    // "Levels/" + the key of the name ("" for null).
    static bool GetLevelFilePath(const char* name, CStr& path);
    // The name with its extension replaced by ".kiv".
    static CStr MakeKey(const char* name);
    // Whether the name is a relative path whose level file stays inside "Levels/" (no leading
    // separator, drive or "..").
    static bool IsMapKeyInsideLevels(const char* name);
    // Where the map of the key is read from: its level file without a mapping, the level file of
    // "Expired Error" once expired, else its current file, else its mission file.
    bool GetMapLoadPath(const char* key, CStr& path);
    // Where the map of the key is written: its current file, made when missing.
    bool GetMapSavePath(const char* key, CStr& path);

    // ---- map state ----
    bool IsMapExpired(const char* name) const;
    void ExpireMap(const char* name);
    void FlushMap(const char* name);
    void AddFlushableMap(const char* name);
    void RemoveFlushableMap(const char* name);
    void DropMapChanges(const char* name);
    void FlushAllFlushableMaps();
    void ProcessPendingMaps();
    void RevertToMissionStart();
    void DeleteAllTempFiles();
    // Empties the three map lists.
    void ClearMapLists();

    bool IsReverting() const { return m_bReverting != 0; }
    void RequestSnapshot() { m_bSnapshotRequested = 1; }
    bool IsSnapshotRequested() const { return m_bSnapshotRequested != 0; }

    // Read access for the session and tests.
    std::uint32_t                       GetMappingCount() const { return m_nMappings; }
    const CSwappedLayerFilenameMapping* GetMapping(std::uint32_t index) const;
    const CSwappedLayerFilenameMapping* FindMapping(const char* key) const;
    const std::vector<CStr>&            GetFlushableMaps() const { return m_LRUListOfLayerSaveDatasThatAreFlushable; }
    const std::vector<CStr>&            GetMapsToFlush() const { return m_MapsToFlush; }
    const std::vector<CStr>&            GetMapsToExpire() const { return m_MapsToExpire; }
    const char*                         GetMissionMarkerFile() const { return m_pszMissionMarkerTempFile; }

    // Drops the mappings a saved game brought that no load could use: a key outside "Levels/" or
    // a mapping with neither file nor expiry. Called after the table is read.
    void DropUnusableMappings();
    // Takes the other table's mappings and mission snapshot file in place of its own (which the
    // other table then holds).
    void TakeMappingsFrom(CSwappedLayerFilenameMappingTable& other);

private:
    CSwappedLayerFilenameMapping* Mapping(std::uint32_t index) const;
    CSwappedLayerFilenameMapping* FindMutableMapping(const char* key) const;
    CSwappedLayerFilenameMapping* AppendMapping(const CStr& key);
    void                          RemoveMapping(std::uint32_t index);
    // The loaded map of the name (extension and case ignored); null when none.
    CLayer*                       FindLoadedMap(const char* name) const;
    bool                          IsCurrentMap(const CLayer* map) const;
    // DropMapChanges steps 2 to 4 for one mapping; true when it was removed.
    bool                          DropChanges(std::uint32_t index);
    void                          TakeSnapshot();
    void                          ReportNote(const char* text) const;
    void                          ReportError(const char* text) const;

    CObject**     m_MapLocationInfo = nullptr;  // "Layer Mapping Array", owned
    std::uint32_t m_nMappings = 0;
    std::uint32_t m_nMappingsCapacity = 0;
    std::uint8_t  m_bReverting = 0;
    std::uint8_t  m_bSnapshotRequested = 0;
    char*         m_pszMissionMarkerTempFile = nullptr;  // "Mission Marker Temp File"
    std::vector<CStr> m_MapsToExpire;
    std::vector<CStr> m_MapsToFlush;
    // The flushable maps' names (never pointers to maps), least recently used first.
    std::vector<CStr> m_LRUListOfLayerSaveDatasThatAreFlushable;
    CLayerHolder*     m_pSession = nullptr;
    SnapshotOperation m_SaveGame;
    SnapshotOperation m_LoadGame;
};
