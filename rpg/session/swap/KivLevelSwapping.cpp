// The game object's side of level swapping: its table, made on first use and bound to this
// session's maps and saved games, and the map paths it gives.
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"

#include <cstring>

CSwappedLayerFilenameMappingTable& CKivLayerHolder::GetLayerSwapTable() const
{
    if (!m_pLayerSwapTable) {
        auto* self = const_cast<CKivLayerHolder*>(this);
        m_pLayerSwapTable = std::make_unique<CSwappedLayerFilenameMappingTable>();
        m_pLayerSwapTable->SetSession(
            // The snapshot is written also when a save asks for it (the session is busy then).
            self, [self](const char* path) { return self->SaveGameWhileBusy(path); },
            [self](const char* path) { return self->LoadGame(path); });
    }
    return *m_pLayerSwapTable;
}

void CKivLayerHolder::FlushMap(const char* mapFileName) { GetLayerSwapTable().FlushMap(mapFileName); }

void CKivLayerHolder::ExpireMapIfNotExpired(const char* mapFileName)
{
    CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
    if (!table.IsMapExpired(mapFileName)) table.ExpireMap(mapFileName);
}

bool CKivLayerHolder::GetMapFilePath(const char* name, int flag, CStr& path)
{
    path = "";
    if (!name || !*name || std::strlen(name) > static_cast<std::size_t>(kMaxMapNameLength)) return false;
    // A map name is a path below "Levels": it must not lead anywhere else.
    if (!CSwappedLayerFilenameMappingTable::IsMapKeyInsideLevels(name)) return false;
    const CStr key = CSwappedLayerFilenameMappingTable::MakeKey(name);
    switch (flag) {
    case 0:
        return CSwappedLayerFilenameMappingTable::GetLevelFilePath(key.GetCString(), path);
    case 1:
        return GetLayerSwapTable().GetMapSavePath(key.GetCString(), path);
    case 2:
        return GetLayerSwapTable().GetMapLoadPath(key.GetCString(), path);
    default:
        return false;
    }
}
